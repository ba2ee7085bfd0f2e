// Qor\DefaultMaterializedView: a materialized view of a schema snapshot.
// The record and the factory are in util/schema.hpp, with the rest of the family.
#ifndef QOR_PHP_QOR_DEFAULTMATERIALIZEDVIEW_HPP
#define QOR_PHP_QOR_DEFAULTMATERIALIZEDVIEW_HPP

#include "php_driver.hpp"

extern "C" {
extern PHP_DRIVER_API zend_class_entry* php_driver_default_materialized_view_ce;
}

void php_driver_define_default_materialized_view();

#endif
