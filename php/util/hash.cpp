/*
 * Hashes and orders PHP values by their type, handing objects over to the handlers of their class.
 * Value classes register their handler tables in one shared list, and hashing looks an object's
 * table up there before it reads the hash slot, so registration has to come before the first hash.
 * The number and byte helpers are shared between the general functions and the classes' own
 * hashes. A change to a comparison must be matched in the hash, so that equal values keep equal
 * hashes.
 */
#include "util/hash.hpp"

#include <cstring>

namespace {

// The value classes' handler tables. Only these carry the hash slot; module start-up fills the
// list before any request runs, so it never changes under a reader.
constexpr int max_value_handlers = 64;
const php_driver_value_handlers* value_handlers[max_value_handlers];
int value_handler_count = 0;

// Matches by address, not by content. Only a table found here is known to have a hash slot behind
// std; for others null is returned and that memory isn't read.
const php_driver_value_handlers* value_handlers_of(const zend_object_handlers* handlers) {
  for (int i = 0; i < value_handler_count; ++i) {
    if (&value_handlers[i]->std == handlers) {
      return value_handlers[i];
    }
  }
  return nullptr;
}

// 0x0000000100000002 folds to 3, and -1 folds to 0 because its halves are alike.
uint32_t fold64(uint64_t value) {
  return static_cast<uint32_t>(value) ^ static_cast<uint32_t>(value >> 32);
}

// Unsigned arithmetic wraps on overflow. An empty string gives 5381, and "a" gives 5381 * 33 + 97
// = 177670.
uint32_t hash_bytes(const char* bytes, size_t length) {
  uint32_t hash = 5381;
  size_t i = 0;
  // Each byte counts as a signed 8-bit number, 0x80 to 0xFF as -128 to -1.
  auto step = [&](size_t at) {
    hash = hash * 33u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(bytes[at])));
  };
  // Eight steps per round give the same hash as one at a time; the loop after it takes the last
  // zero to seven bytes.
  for (; i + 8 <= length; i += 8) {
    step(i);
    step(i + 1);
    step(i + 2);
    step(i + 3);
    step(i + 4);
    step(i + 5);
    step(i + 6);
    step(i + 7);
  }
  for (; i < length; ++i) {
    step(i);
  }
  return hash;
}

} // namespace

void php_driver_register_value_handlers(php_driver_value_handlers* handlers) {
  if (value_handlers_of(&handlers->std) != nullptr) {
    return;
  }
  ZEND_ASSERT(value_handler_count < max_value_handlers);
  // Without assertions a table beyond the list's size is left out, and its class then hashes by
  // class name.
  if (value_handler_count < max_value_handlers) {
    value_handlers[value_handler_count++] = handlers;
  }
}

uint32_t php_driver_hash_combine(uint32_t seed, uint32_t value) {
  // The order of the arguments matters: (0, 1) gives 0x9e3779ba, (1, 0) gives 0x9e3779f8.
  return seed ^ (value + 0x9e3779b9u + (seed << 6) + (seed >> 2));
}

uint32_t php_driver_hash_mpz(uint32_t seed, const mpz_t n) {
  uint32_t hash = seed;
  size_t limbs = mpz_size(n);
  for (size_t i = 0; i < limbs; ++i) {
    hash = php_driver_hash_combine(hash, fold64(static_cast<uint64_t>(mpz_getlimbn(n, i))));
  }
  return hash;
}

uint32_t php_driver_hash_int64(int64_t value) {
  return fold64(static_cast<uint64_t>(value));
}

int64_t php_driver_double_canonical_bits(double value) {
  // Only a NaN differs from itself.
  if (value != value) {
    return INT64_C(0x7ff8000000000000);
  }
  int64_t bits;
  memcpy(&bits, &value, sizeof(bits));
  return bits;
}

uint32_t php_driver_hash_double(double value) {
  return fold64(static_cast<uint64_t>(php_driver_double_canonical_bits(value)));
}

int php_driver_compare_doubles(double a, double b) {
  if (a < b) {
    return -1;
  }
  if (a > b) {
    return 1;
  }
  // Reached when the values are equal or one is a NaN. The bits of -0.0 are the lowest int64, so
  // it sorts before 0.0.
  int64_t x = php_driver_double_canonical_bits(a);
  int64_t y = php_driver_double_canonical_bits(b);
  return x < y ? -1 : (x > y ? 1 : 0);
}

uint32_t php_driver_hash_zval(zval* value) {
  switch (Z_TYPE_P(value)) {
  case IS_FALSE:
  case IS_TRUE: return 1;
  // Unlike the int64 helper, this drops the high half: 4294967296 hashes to 0 here and to 1 there.
  case IS_LONG: return static_cast<uint32_t>(static_cast<uint64_t>(Z_LVAL_P(value)));
  case IS_DOUBLE: return php_driver_hash_double(Z_DVAL_P(value));
  case IS_STRING: return hash_bytes(Z_STRVAL_P(value), Z_STRLEN_P(value));
  case IS_OBJECT: {
    const php_driver_value_handlers* handlers = value_handlers_of(Z_OBJ_HT_P(value));
    if (handlers != nullptr && handlers->hash_value != nullptr) {
      return handlers->hash_value(value);
    }
    // Objects of other classes (the geometry values among them) are equal only to objects of
    // their own class, so the class name is a hash that equal objects share.
    zend_string* name = Z_OBJCE_P(value)->name;
    return hash_bytes(ZSTR_VAL(name), ZSTR_LEN(name));
  }
  default: return 0;
  }
}

int php_driver_compare_zvals(zval* a, zval* b) {
  // Makes an array equal to itself, though two separate arrays compare 1.
  if (a == b) {
    return 0;
  }
  int kind_a = Z_TYPE_P(a);
  int kind_b = Z_TYPE_P(b);
  // No conversion between kinds takes place: int 1 sorts before float 1.0.
  if (kind_a != kind_b) {
    return kind_a < kind_b ? -1 : 1;
  }
  switch (kind_a) {
  case IS_NULL:
  case IS_FALSE:
  case IS_TRUE: return 0;
  case IS_LONG: {
    zend_long x = Z_LVAL_P(a);
    zend_long y = Z_LVAL_P(b);
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  case IS_DOUBLE: return php_driver_compare_doubles(Z_DVAL_P(a), Z_DVAL_P(b));
  case IS_STRING: {
    size_t length_a = Z_STRLEN_P(a);
    size_t length_b = Z_STRLEN_P(b);
    int result = memcmp(Z_STRVAL_P(a), Z_STRVAL_P(b), length_a < length_b ? length_a : length_b);
    if (result != 0) {
      return result;
    }
    // With an equal shared prefix the shorter string comes first, so "ab" sorts before "abc".
    return length_a < length_b ? -1 : (length_a > length_b ? 1 : 0);
  }
  case IS_OBJECT: return Z_OBJ_HANDLER_P(a, compare)(a, b);
  default: return 1;
  }
}
