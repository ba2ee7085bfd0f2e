// Qor\MaterializedView: the abstract base of the materialized view class, a Qor\Table
// that also names its base table.
#ifndef QOR_PHP_QOR_MATERIALIZEDVIEW_HPP
#define QOR_PHP_QOR_MATERIALIZEDVIEW_HPP

#include "php_driver.hpp"

extern "C" {
extern PHP_DRIVER_API zend_class_entry* php_driver_materialized_view_ce;
}

void php_driver_define_materialized_view();

#endif
