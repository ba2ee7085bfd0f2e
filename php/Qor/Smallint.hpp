// Qor\Smallint: the CQL smallint values.
#ifndef QOR_PHP_QOR_SMALLINT_HPP
#define QOR_PHP_QOR_SMALLINT_HPP

#include "php_driver.hpp"

extern "C" {
extern PHP_DRIVER_API zend_class_entry* php_driver_smallint_ce;
}

void php_driver_define_smallint();

// Builds the number from the call's one argument (int, float, numeric string or Qor\Smallint,
// -32768 to 32767) into this when the call has a Qor\Smallint this (the constructor), else into a
// new object in return_value. On failure an exception is pending.
void php_driver_smallint_from_args(zend_execute_data* execute_data, zval* return_value);

#endif
