/*
 * Implements Qor\Bigint, a signed 64-bit integer held in the bigint field of a php_driver_numeric.
 * Input is converted by php_driver_bigint_from_args, and the arithmetic methods leave their
 * operands alone and return new objects. Sums, differences and products wrap around, while a zero
 * divisor throws. Conversion to a PHP integer is limited to 32 bits. The class must be registered
 * with its handlers before an object is made.
 */
#include "Qor/Bigint.hpp"

#include "Qor/Exception.hpp"
#include "Qor/Numeric.hpp"
#include "Qor/Value.hpp"
#include "util/hash.hpp"
#include "util/math.hpp"
#include "util/object.hpp"

#include "Qor/Bigint_arginfo.h"

#include <Zend/zend_exceptions.h>

#include <cmath>

zend_class_entry* php_driver_bigint_ce = nullptr;

namespace {

// Filled in by php_driver_define_bigint; new objects are given its address.
php_driver_value_handlers php_driver_bigint_handlers;

php_driver_numeric* self_of(zval* object) {
  return php_driver_fetch<php_driver_numeric>(object);
}

// 64-bit arithmetic that wraps around: done on the unsigned bits, where overflow is defined.
int64_t from_bits(uint64_t bits) {
  // Copying the bytes keeps the bit pattern: 2^63, one above INT64_MAX, comes out as INT64_MIN.
  int64_t value;
  memcpy(&value, &bits, sizeof(value));
  return value;
}

uint64_t to_bits(int64_t value) {
  return static_cast<uint64_t>(value);
}

// No constructor runs for this object, so the value is put into its field directly.
void return_bigint(zval* return_value, int64_t value) {
  object_init_ex(return_value, php_driver_bigint_ce);
  self_of(return_value)->bigint = value;
}

// The Qor\Bigint argument of an operation, or null after throwing.
php_driver_numeric* operand(zend_execute_data* execute_data) {
  zval* num;
  if (zend_parse_parameters(ZEND_NUM_ARGS(), "z", &num) == FAILURE) {
    return nullptr;
  }
  // PHP integers and numeric strings are not converted here, unlike in the constructor; both sides
  // of an operation must be Bigint objects.
  if (Z_TYPE_P(num) != IS_OBJECT || !instanceof_function(Z_OBJCE_P(num), php_driver_bigint_ce)) {
    php_driver_throw_bad_argument(num, "num", "a Qor\\Bigint");
    return nullptr;
  }
  return self_of(num);
}

zend_object* php_driver_bigint_create_object(zend_class_entry* ce) {
  return &php_driver_numeric_new(ce, &php_driver_bigint_handlers.std)->std;
}

HashTable* php_driver_bigint_get_properties(zend_object* object) {
  zval value;
  ZVAL_STR(&value,
           php_driver_bigint_to_string(php_driver_fetch<php_driver_numeric>(object)->bigint));
  return php_driver_numeric_properties(object, CASS_VALUE_TYPE_BIGINT, &value);
}

// Compares instead of returning the difference, which could overflow, as for INT64_MIN and 1.
int php_driver_bigint_compare_objects(zval* a, zval* b) {
  PHP_DRIVER_COMPARE_VALUE_OBJECTS(a, b);
  int64_t x = self_of(a)->bigint;
  int64_t y = self_of(b)->bigint;
  return x < y ? -1 : (x > y ? 1 : 0);
}

// Depends on the number alone, so equal values get equal hashes.
uint32_t php_driver_bigint_hash_value(zval* object) {
  return php_driver_hash_int64(self_of(object)->bigint);
}

// Within 32 bits, else Qor\Exception\RangeException.
int to_int32(int64_t value, zend_long* out) {
  // 2147483647 still passes, while 2147483648 throws. The output is written only on success, so
  // callers must test the result before they use it.
  if (value < INT32_MIN) {
    php_driver_throw_range("Value is too small");
    return 0;
  }
  if (value > INT32_MAX) {
    php_driver_throw_range("Value is too big");
    return 0;
  }
  *out = static_cast<zend_long>(value);
  return 1;
}

// On failure result is left alone, and for an integer out of range the exception has already been
// thrown.
zend_result php_driver_bigint_cast_object(zend_object* object, zval* result, int type) {
  int64_t value = php_driver_fetch<php_driver_numeric>(object)->bigint;
  switch (type) {
  case IS_LONG: {
    zend_long number;
    if (!to_int32(value, &number)) {
      return FAILURE;
    }
    ZVAL_LONG(result, number);
    return SUCCESS;
  }
  // Large values are rounded to the nearest double: 9007199254740993 becomes 9007199254740992.
  case IS_DOUBLE: ZVAL_DOUBLE(result, static_cast<double>(value)); return SUCCESS;
  case IS_STRING: ZVAL_STR(result, php_driver_bigint_to_string(value)); return SUCCESS;
  // Zero is true as well, as PHP objects are by default.
  case _IS_BOOL: ZVAL_TRUE(result); return SUCCESS;
  default: return FAILURE;
  }
}

} // namespace

// Makes a new string that belongs to the caller; RETURN_STR passes that ownership on to the
// script.
zend_string* php_driver_bigint_to_string(int64_t value) {
  return zend_strpprintf(0, "%" PRId64, value);
}

// Converts the argument completely before it asks for the target object, so a refused value stores
// nothing.
void php_driver_bigint_from_args(zend_execute_data* execute_data, zval* return_value) {
  zval* value;
  if (zend_parse_parameters(ZEND_NUM_ARGS(), "z", &value) == FAILURE) {
    return;
  }
  int64_t number = 0;
  switch (Z_TYPE_P(value)) {
  case IS_LONG: number = Z_LVAL_P(value); break;
  case IS_DOUBLE:
    if (!php_driver_double_to_integer(Z_DVAL_P(value), INT64_MIN, INT64_MAX, &number)) {
      return;
    }
    break;
  case IS_STRING:
    if (!php_driver_text_to_bigint(Z_STRVAL_P(value), Z_STRLEN_P(value), &number)) {
      return;
    }
    break;
  case IS_OBJECT:
    // Takes over the number of another Bigint. Objects of other classes fall through to the error
    // below.
    if (instanceof_function(Z_OBJCE_P(value), php_driver_bigint_ce)) {
      number = self_of(value)->bigint;
      break;
    }
    [[fallthrough]];
  default:
    php_driver_throw_bad_argument(value, "value",
                                  "a long, a double, a numeric string or a Qor\\Bigint");
    return;
  }
  php_driver_numeric_target(execute_data, return_value, php_driver_bigint_ce)->bigint = number;
}

ZEND_METHOD(Qor_Bigint, __construct) {
  php_driver_bigint_from_args(execute_data, return_value);
}

ZEND_METHOD(Qor_Bigint, __toString) {
  PHP_DRIVER_PARSE_NO_ARGS();
  RETURN_STR(php_driver_bigint_to_string(self_of(ZEND_THIS)->bigint));
}

ZEND_METHOD(Qor_Bigint, type) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_numeric_type(CASS_VALUE_TYPE_BIGINT, return_value);
}

ZEND_METHOD(Qor_Bigint, value) {
  PHP_DRIVER_PARSE_NO_ARGS();
  RETURN_STR(php_driver_bigint_to_string(self_of(ZEND_THIS)->bigint));
}

// INT64_MAX plus 1 gives INT64_MIN, without an exception.
ZEND_METHOD(Qor_Bigint, add) {
  php_driver_numeric* num = operand(execute_data);
  if (num != nullptr) {
    return_bigint(return_value,
                  from_bits(to_bits(self_of(ZEND_THIS)->bigint) + to_bits(num->bigint)));
  }
}

ZEND_METHOD(Qor_Bigint, sub) {
  php_driver_numeric* num = operand(execute_data);
  if (num != nullptr) {
    return_bigint(return_value,
                  from_bits(to_bits(self_of(ZEND_THIS)->bigint) - to_bits(num->bigint)));
  }
}

// The low 64 bits of a product are the same for signed and unsigned factors, so negative numbers
// multiply correctly: -2 times 3 gives -6.
ZEND_METHOD(Qor_Bigint, mul) {
  php_driver_numeric* num = operand(execute_data);
  if (num != nullptr) {
    return_bigint(return_value,
                  from_bits(to_bits(self_of(ZEND_THIS)->bigint) * to_bits(num->bigint)));
  }
}

ZEND_METHOD(Qor_Bigint, div) {
  php_driver_numeric* num = operand(execute_data);
  if (num == nullptr) {
    return;
  }
  int64_t dividend = self_of(ZEND_THIS)->bigint;
  int64_t divisor = num->bigint;
  // Must come before the division, which is undefined for zero in C++. Other quotients are cut
  // toward zero, so -7 divided by 2 gives -3.
  if (divisor == 0) {
    zend_throw_exception_ex(php_driver_divide_by_zero_exception_ce, 0, "Cannot divide by zero");
    return;
  }
  // The one quotient beyond 64 bits wraps around to the minimum, as the sums do.
  return_bigint(return_value,
                divisor == -1 ? from_bits(0 - to_bits(dividend)) : dividend / divisor);
}

ZEND_METHOD(Qor_Bigint, mod) {
  php_driver_numeric* num = operand(execute_data);
  if (num == nullptr) {
    return;
  }
  int64_t dividend = self_of(ZEND_THIS)->bigint;
  int64_t divisor = num->bigint;
  if (divisor == 0) {
    zend_throw_exception_ex(php_driver_divide_by_zero_exception_ce, 0, "Cannot modulo by zero");
    return;
  }
  // The remainder has the sign of the dividend: -7 modulo 3 is -1. For -1 the result is known to
  // be 0 and no division is made, because INT64_MIN % -1 overflows in C++.
  return_bigint(return_value, divisor == -1 ? 0 : dividend % divisor);
}

ZEND_METHOD(Qor_Bigint, abs) {
  PHP_DRIVER_PARSE_NO_ARGS();
  int64_t value = self_of(ZEND_THIS)->bigint;
  // The positive counterpart, 2^63, is one above INT64_MAX. This method throws where neg wraps
  // around.
  if (value == INT64_MIN) {
    php_driver_throw_range("Value doesn't exist");
    return;
  }
  return_bigint(return_value, value < 0 ? -value : value);
}

ZEND_METHOD(Qor_Bigint, neg) {
  PHP_DRIVER_PARSE_NO_ARGS();
  // The minimum negates to itself.
  return_bigint(return_value, from_bits(0 - to_bits(self_of(ZEND_THIS)->bigint)));
}

ZEND_METHOD(Qor_Bigint, sqrt) {
  PHP_DRIVER_PARSE_NO_ARGS();
  int64_t value = self_of(ZEND_THIS)->bigint;
  if (value < 0) {
    php_driver_throw_range("Cannot take a square root of a negative number");
    return;
  }
  // The fraction is dropped, so the root of 10 is 3.
  return_bigint(return_value, static_cast<int64_t>(std::sqrt(static_cast<double>(value))));
}

ZEND_METHOD(Qor_Bigint, toInt) {
  PHP_DRIVER_PARSE_NO_ARGS();
  zend_long number;
  // When the value does not fit, to_int32 has thrown and no return value is set.
  if (to_int32(self_of(ZEND_THIS)->bigint, &number)) {
    RETURN_LONG(number);
  }
}

ZEND_METHOD(Qor_Bigint, toDouble) {
  PHP_DRIVER_PARSE_NO_ARGS();
  RETURN_DOUBLE(static_cast<double>(self_of(ZEND_THIS)->bigint));
}

ZEND_METHOD(Qor_Bigint, min) {
  PHP_DRIVER_PARSE_NO_ARGS();
  return_bigint(return_value, INT64_MIN);
}

ZEND_METHOD(Qor_Bigint, max) {
  PHP_DRIVER_PARSE_NO_ARGS();
  return_bigint(return_value, INT64_MAX);
}

// Needs the two interfaces passed in to be registered already. The handlers special to this class
// are set after php_driver_init_value_handlers, so that it cannot overwrite them.
void php_driver_define_bigint() {
  php_driver_bigint_ce = register_class_Qor_Bigint(php_driver_value_ce, php_driver_numeric_ce);
  php_driver_bigint_ce->create_object = php_driver_bigint_create_object;
  php_driver_init_value_handlers<php_driver_numeric>(&php_driver_bigint_handlers,
                                                     php_driver_bigint_hash_value);
  zend_object_handlers& handlers = php_driver_bigint_handlers.std;
  handlers.get_properties = php_driver_bigint_get_properties;
  handlers.get_gc = php_driver_numeric_get_gc;
  handlers.compare = php_driver_bigint_compare_objects;
  handlers.cast_object = php_driver_bigint_cast_object;
}
