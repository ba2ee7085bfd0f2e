// Qor\Decimal: the CQL decimal values, unscaled * 10^-scale.
#ifndef QOR_PHP_QOR_DECIMAL_HPP
#define QOR_PHP_QOR_DECIMAL_HPP

#include "php_driver.hpp"

#include <gmp.h>

#include <cstdint>

extern "C" {
extern PHP_DRIVER_API zend_class_entry* php_driver_decimal_ce;
}

void php_driver_define_decimal();

// Builds the number from the call's one argument (int, finite float, decimal text or
// Qor\Decimal) into this when the call has a Qor\Decimal this (the constructor), else into a new
// object in return_value. On failure an exception is pending.
void php_driver_decimal_from_args(zend_execute_data* execute_data, zval* return_value);

// The decimal text form as a new string.
zend_string* php_driver_decimal_to_string(const mpz_t unscaled, int32_t scale);

// The exact value of a finite double: unscaled * 10^-scale with the smallest scale.
void php_driver_decimal_from_double(double value, mpz_t unscaled, int32_t* scale);

// The number truncated toward zero within 32 bits, or the double nearest it; outside the range
// Qor\Exception\RangeException and 0.
int php_driver_decimal_to_long(const mpz_t unscaled, int32_t scale, zend_long* out);
int php_driver_decimal_to_double(const mpz_t unscaled, int32_t scale, double* out);

// Brings a and b to the larger of their scales (the one with the smaller scale is multiplied by
// a power of 10), returning that scale.
int32_t php_driver_decimal_align_scales(mpz_t a, int32_t scale_a, mpz_t b, int32_t scale_b);

// The order of two decimals by numeric value: -1, 0 or 1 (1.0 equals 1.00).
int php_driver_decimal_compare(const mpz_t a, int32_t scale_a, const mpz_t b, int32_t scale_b);

// A hash that numerically equal decimals share.
uint32_t php_driver_decimal_hash(const mpz_t unscaled, int32_t scale);

#endif
