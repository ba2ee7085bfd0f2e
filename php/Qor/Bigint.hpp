// Qor\Bigint: the CQL bigint and counter values.
#ifndef QOR_PHP_QOR_BIGINT_HPP
#define QOR_PHP_QOR_BIGINT_HPP

#include "php_driver.hpp"

extern "C" {
extern PHP_DRIVER_API zend_class_entry* php_driver_bigint_ce;
}

void php_driver_define_bigint();

// Builds the number from the call's one argument (int, float, numeric string or Qor\Bigint) into
// this when the call has a Qor\Bigint this (the constructor), else into a new object in
// return_value. On failure an exception is pending.
void php_driver_bigint_from_args(zend_execute_data* execute_data, zval* return_value);

// The signed decimal text of the number as a new string.
zend_string* php_driver_bigint_to_string(int64_t value);

#endif
