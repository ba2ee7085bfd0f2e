// Qor\Tinyint: the CQL tinyint values.
#ifndef QOR_PHP_QOR_TINYINT_HPP
#define QOR_PHP_QOR_TINYINT_HPP

#include "php_driver.hpp"

extern "C" {
extern PHP_DRIVER_API zend_class_entry* php_driver_tinyint_ce;
}

void php_driver_define_tinyint();

// Builds the number from the call's one argument (int, float, numeric string or Qor\Tinyint,
// -128 to 127) into this when the call has a Qor\Tinyint this (the constructor), else into a
// new object in return_value. On failure an exception is pending.
void php_driver_tinyint_from_args(zend_execute_data* execute_data, zval* return_value);

#endif
