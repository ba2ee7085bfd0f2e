// Qor\Table: the interface of a table or materialized view of a schema snapshot.
#ifndef QOR_PHP_QOR_TABLE_HPP
#define QOR_PHP_QOR_TABLE_HPP

#include "php_driver.hpp"

extern "C" {
extern PHP_DRIVER_API zend_class_entry* php_driver_table_ce;
}

void php_driver_define_table();

#endif
