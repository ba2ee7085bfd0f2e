// The Qor\Value interface, which every value class implements.
#ifndef QOR_PHP_QOR_VALUE_HPP
#define QOR_PHP_QOR_VALUE_HPP

#include "php_driver.hpp"

extern "C" {
extern PHP_DRIVER_API zend_class_entry* php_driver_value_ce;
}

// Registered before any value class.
void php_driver_define_value();

#endif
