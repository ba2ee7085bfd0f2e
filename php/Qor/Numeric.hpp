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

// Helpers of the number classes' handlers.

// A new object of class ce with its record zero-filled (the GNU MP members not yet initialised)
// and the given handlers.
php_driver_numeric* php_driver_numeric_new(zend_class_entry* ce,
                                           const zend_object_handlers* handlers);

// The record of the object that the method was called on, when it is an instance of ce (a
// constructor); otherwise a new object of ce placed in return_value (a factory).
php_driver_numeric* php_driver_numeric_target(zend_execute_data* execute_data, zval* return_value,
                                              zend_class_entry* ce);

// get_gc of every number class: no references beyond the standard properties.
HashTable* php_driver_numeric_get_gc(zend_object* object, zval** table, int* count);

// Sets the "type" property (the cached Type of the value type) and the "value" property (taking
// over value's reference) of a number object and returns the property table.
HashTable* php_driver_numeric_properties(zend_object* object, CassValueType type, zval* value);

// The request's cached scalar Type of the value type, with a reference for out.
void php_driver_numeric_type(CassValueType type, zval* out);

// Throws Qor\Exception\RangeException with the message.
void php_driver_throw_range(const char* message);

// Converts a float to a 64-bit integer toward zero, refusing NaN, the infinities and values
// outside [minimum, maximum] with Qor\Exception\RangeException. Returns 0 after throwing.
int php_driver_double_to_integer(double value, int64_t minimum, int64_t maximum, int64_t* out);

#endif
