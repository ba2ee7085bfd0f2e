// Qor\Function: the interface of a user-defined function.
#ifndef QOR_PHP_QOR_FUNCTION_HPP
#define QOR_PHP_QOR_FUNCTION_HPP

#include "php_driver.hpp"

extern "C" {
extern PHP_DRIVER_API zend_class_entry* php_driver_function_ce;
}

void php_driver_define_function();

#endif
