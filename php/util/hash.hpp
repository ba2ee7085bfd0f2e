// The one hash and the one total order over PHP values: Qor\Map keys and Qor\Set members are
// matched with them, and every value class builds its own hash and order from the pieces here.
// Values that compare equal (0) hash alike.
#ifndef QOR_PHP_UTIL_HASH_HPP
#define QOR_PHP_UTIL_HASH_HPP

#include "php_driver.hpp"
#include "util/object.hpp"

#include <gmp.h>

#include <cstdint>

// A value class's hash of one of its objects (the zval holds an object of the class).
using php_driver_value_hash_func = uint32_t (*)(zval* object);

// The handler table of a value class: the engine's handlers, then the class's hash. Objects of
// the class point at `std`; php_driver_hash_zval finds the hash behind it.
struct php_driver_value_handlers {
  zend_object_handlers std;
  php_driver_value_hash_func hash_value;
};

// Records a table as a value handler table, so that php_driver_hash_zval may read its hash slot.
// Called once per class at module start-up.
void php_driver_register_value_handlers(php_driver_value_handlers* handlers);

// Fills a value class's table: the module's base handlers (no cloning) with the record offset of
// Record, and the hash. The class then sets its create-time, free, compare and other slots.
template <typename Record>
inline void php_driver_init_value_handlers(php_driver_value_handlers* handlers,
                                           php_driver_value_hash_func hash) {
  php_driver_init_handlers<Record>(&handlers->std);
  handlers->hash_value = hash;
  php_driver_register_value_handlers(handlers);
}

// Opens the compare handler of every value class: operands that are not two objects with this
// compare handler go to the engine's standard comparison, and objects of two different classes
// are never equal (1).
#define PHP_DRIVER_COMPARE_VALUE_OBJECTS(a, b)                                                     \
  ZEND_COMPARE_OBJECTS_FALLBACK(a, b);                                                             \
  if (Z_OBJCE_P(a) != Z_OBJCE_P(b)) {                                                              \
    return 1;                                                                                      \
  }

// The hash of any PHP value: false and true 1, an int its low 32 bits, a float
// php_driver_hash_double, a string the signed-byte djb2 hash, an object its class's hash (a class
// without a value handler table hashes by its class name), anything else 0.
uint32_t php_driver_hash_zval(zval* value);

// The order of any two PHP values: by kind first (null < false < true < int < float < string <
// array < object ...), then by value within a kind; objects by a's compare handler. Arrays,
// resources and references compare 1. Only the sign of the result counts.
int php_driver_compare_zvals(zval* a, zval* b);

// a ^ (b + 0x9e3779b9 + (a << 6) + (a >> 2)), over unsigned 32 bits.
uint32_t php_driver_hash_combine(uint32_t seed, uint32_t value);

// The seed combined with each limb of n (least significant first, folded to 32 bits); the sign
// does not enter, and 0 hashes to the seed.
uint32_t php_driver_hash_mpz(uint32_t seed, const mpz_t n);

// The low 32 bits xor the high 32 bits.
uint32_t php_driver_hash_int64(int64_t value);

// The IEEE 754 bits of a double, every NaN as 0x7ff8000000000000.
int64_t php_driver_double_canonical_bits(double value);

uint32_t php_driver_hash_double(double value);

// -1, 0 or 1: by value, then by canonical bits when neither is less. So every NaN equals every
// other and sorts after +infinity, and -0.0 sorts before 0.0.
int php_driver_compare_doubles(double a, double b);

#endif
