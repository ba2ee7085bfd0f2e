// Qor\Schema: the interface of a schema snapshot.
#ifndef QOR_PHP_QOR_SCHEMA_HPP
#define QOR_PHP_QOR_SCHEMA_HPP

#include "php_driver.hpp"

extern "C" {
extern PHP_DRIVER_API zend_class_entry* php_driver_schema_ce;
}

void php_driver_define_schema();

#endif
