// Qor\DefaultTable: a table of a schema snapshot.
// The record and the factory are in util/schema.hpp, with the rest of the family.
#ifndef QOR_PHP_QOR_DEFAULTTABLE_HPP
#define QOR_PHP_QOR_DEFAULTTABLE_HPP

#include "php_driver.hpp"

extern "C" {
extern PHP_DRIVER_API zend_class_entry* php_driver_default_table_ce;
}

void php_driver_define_default_table();

#endif
