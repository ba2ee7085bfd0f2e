// Qor\DefaultColumn: a column of a table or view of a schema snapshot.
// The record and the factory are in util/schema.hpp, with the rest of the family.
#ifndef QOR_PHP_QOR_DEFAULTCOLUMN_HPP
#define QOR_PHP_QOR_DEFAULTCOLUMN_HPP

#include "php_driver.hpp"

extern "C" {
extern PHP_DRIVER_API zend_class_entry* php_driver_default_column_ce;
}

void php_driver_define_default_column();

#endif
