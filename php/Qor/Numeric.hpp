// The Qor\Numeric interface and the record that the six number classes share.
#ifndef QOR_PHP_QOR_NUMERIC_HPP
#define QOR_PHP_QOR_NUMERIC_HPP

#include "php_driver.hpp"

#include <gmp.h>

#include <cstdint>

extern "C" {
extern PHP_DRIVER_API zend_class_entry* php_driver_numeric_ce;
}

// Registered after Qor\Value and before the number classes.
void php_driver_define_numeric();

// The record of Qor\Tinyint, Qor\Smallint, Qor\Bigint, Qor\Float, Qor\Varint and Qor\Decimal: one
// number, whose member the object's class names. The number never changes after construction.
// Varint and Decimal own their GNU MP integer: the create handler initialises it and the free
// handler clears it.
struct php_driver_numeric {
  union {
    int8_t tinyint;
    int16_t smallint;
    int64_t bigint;
    float floating;
    mpz_t varint;
    // The number is unscaled * 10^-scale; the scale may be negative.
    struct {
      mpz_t unscaled;
      int32_t scale;
    } decimal;
  };
  zend_object std;
};

#endif
