// Qor\Varint: the CQL varint values.
#ifndef QOR_PHP_QOR_VARINT_HPP
#define QOR_PHP_QOR_VARINT_HPP

#include "php_driver.hpp"

#include <gmp.h>

extern "C" {
extern PHP_DRIVER_API zend_class_entry* php_driver_varint_ce;
}

void php_driver_define_varint();

// Builds the number from the call's one argument (int, finite float, integer text or Qor\Varint)
// into this when the call has a Qor\Varint this (the constructor), else into a new object in
// return_value. On failure an exception is pending.
void php_driver_varint_from_args(zend_execute_data* execute_data, zval* return_value);

// The base-10 text as a new string.
zend_string* php_driver_varint_to_string(const mpz_t value);

// Within 32 bits, or within the doubles, else Qor\Exception\RangeException and 0.
int php_driver_varint_to_long(const mpz_t value, zend_long* out);
int php_driver_varint_to_double(const mpz_t value, double* out);

#endif
