/*
 * Implements Qor\Varint, an integer of unlimited size held as a GMP number in the
 * php_driver_numeric record. The create hook initialises the number and the free hook clears it;
 * in between, methods borrow pointers to it through number_of. Arithmetic reads this and one
 * checked operand and writes to a new object, so existing values don't change. The conversions to
 * int and double are shared by the methods and the cast handler, and throw when the number is out
 * of range. php_driver_define_varint needs the Value and Numeric class entries registered first.
 */
#include "Qor/Varint.hpp"

#include "Qor/Exception.hpp"
#include "Qor/Numeric.hpp"
#include "Qor/Value.hpp"
#include "util/hash.hpp"
#include "util/math.hpp"
#include "util/object.hpp"

#include "Qor/Varint_arginfo.h"

#include <Zend/zend_exceptions.h>

#include <cfloat>
#include <cmath>

zend_class_entry* php_driver_varint_ce = nullptr;

namespace {

php_driver_value_handlers php_driver_varint_handlers;

// The pointer is borrowed: it is valid while the object lives and must not be cleared by the
// caller.
mpz_ptr number_of(zval* object) {
  return php_driver_fetch<php_driver_numeric>(object)->varint;
}

// The same for handlers that get the bare object instead of a zval.
mpz_ptr number_of(zend_object* object) {
  return php_driver_fetch<php_driver_numeric>(object)->varint;
}

// A new Qor\Varint in return_value; the caller sets its number.
mpz_ptr new_varint(zval* return_value) {
  // The create hook has already initialised the number, so GMP can write the result straight into
  // it.
  object_init_ex(return_value, php_driver_varint_ce);
  return number_of(return_value);
}

// The Qor\Varint argument of an operation, or null after throwing.
mpz_ptr operand(zend_execute_data* execute_data) {
  zval* num;
  // "z" takes any type, so a wrong one reaches the check below and gets the driver's own
  // exception.
  if (zend_parse_parameters(ZEND_NUM_ARGS(), "z", &num) == FAILURE) {
    return nullptr;
  }
  // The type test must come first, because Z_OBJCE_P may only be read from an object.
  if (Z_TYPE_P(num) != IS_OBJECT || !instanceof_function(Z_OBJCE_P(num), php_driver_varint_ce)) {
    php_driver_throw_bad_argument(num, "num", "an instance of Qor\\Varint");
    return nullptr;
  }
  return number_of(num);
}

zend_object* php_driver_varint_create_object(zend_class_entry* ce) {
  php_driver_numeric* self = php_driver_numeric_new(ce, &php_driver_varint_handlers.std);
  // Done at creation, not in the constructor, so the free hook has a valid number to clear even if
  // the constructor threw.
  mpz_init(self->varint);
  return &self->std;
}

void php_driver_varint_free_obj(zend_object* object) {
  // GMP keeps the digits in its own allocation, which the standard destructor knows nothing about.
  mpz_clear(number_of(object));
  zend_object_std_dtor(object);
}

HashTable* php_driver_varint_get_properties(zend_object* object) {
  zval value;
  // Shown as text because the number may not fit a PHP int.
  ZVAL_STR(&value, php_driver_varint_to_string(number_of(object)));
  return php_driver_numeric_properties(object, CASS_VALUE_TYPE_VARINT, &value);
}

int php_driver_varint_compare_objects(zval* a, zval* b) {
  PHP_DRIVER_COMPARE_VALUE_OBJECTS(a, b);
  int result = mpz_cmp(number_of(a), number_of(b));
  // mpz_cmp promises only the sign, so the result is reduced to -1, 0 or 1.
  return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

uint32_t php_driver_varint_hash_value(zval* object) {
  return php_driver_hash_mpz(0, number_of(object));
}

// An int or double cast that is out of range returns FAILURE with the range exception already
// pending.
zend_result php_driver_varint_cast_object(zend_object* object, zval* result, int type) {
  mpz_ptr value = number_of(object);
  switch (type) {
  case IS_LONG: {
    zend_long number;
    if (!php_driver_varint_to_long(value, &number)) {
      return FAILURE;
    }
    ZVAL_LONG(result, number);
    return SUCCESS;
  }
  case IS_DOUBLE: {
    double number;
    if (!php_driver_varint_to_double(value, &number)) {
      return FAILURE;
    }
    ZVAL_DOUBLE(result, number);
    return SUCCESS;
  }
  case IS_STRING: ZVAL_STR(result, php_driver_varint_to_string(value)); return SUCCESS;
  // A boolean cast looks at the object, not the number: a Varint holding 0 is true as well.
  case _IS_BOOL: ZVAL_TRUE(result); return SUCCESS;
  default: return FAILURE;
  }
}

} // namespace

zend_string* php_driver_varint_to_string(const mpz_t value) {
  char* text;
  size_t length;
  // The helper allocates the text, so it is copied into the PHP string and then freed here.
  php_driver_varint_to_text(value, &text, &length);
  zend_string* result = zend_string_init(text, length, 0);
  efree(text);
  return result;
}

int php_driver_varint_to_long(const mpz_t value, zend_long* out) {
  // The limit is 32 bits even where zend_long has 64: 2147483647 passes, 2147483648 throws.
  if (mpz_cmp_si(value, INT32_MIN) < 0) {
    php_driver_throw_range("Value is too small");
    return 0;
  }
  if (mpz_cmp_si(value, INT32_MAX) > 0) {
    php_driver_throw_range("Value is too big");
    return 0;
  }
  *out = static_cast<zend_long>(mpz_get_si(value));
  return 1;
}

// Inside the range precision can still be lost, as mpz_get_d cuts toward zero: 9007199254740993
// becomes 9007199254740992.0.
int php_driver_varint_to_double(const mpz_t value, double* out) {
  if (mpz_cmp_d(value, -DBL_MAX) < 0) {
    php_driver_throw_range("Value is too small");
    return 0;
  }
  if (mpz_cmp_d(value, DBL_MAX) > 0) {
    php_driver_throw_range("Value is too big");
    return 0;
  }
  *out = mpz_get_d(value);
  return 1;
}

void php_driver_varint_from_args(zend_execute_data* execute_data, zval* return_value) {
  zval* value;
  if (zend_parse_parameters(ZEND_NUM_ARGS(), "z", &value) == FAILURE) {
    return;
  }
  // The number is built in a local first, so a bad argument leaves the target untouched. From
  // mpz_init on, every exit has to clear it.
  mpz_t number;
  mpz_init(number);
  switch (Z_TYPE_P(value)) {
  case IS_LONG: mpz_set_si(number, Z_LVAL_P(value)); break;
  case IS_DOUBLE:
    // GMP has no form for NaN or infinity, so they must be stopped before mpz_set_d.
    if (!std::isfinite(Z_DVAL_P(value))) {
      zend_throw_exception_ex(php_driver_invalid_argument_exception_ce, 0,
                              "Value of NaN or +/- infinity is not supported");
      mpz_clear(number);
      return;
    }
    // Drops the fraction: 3.9 gives 3 and -3.9 gives -3.
    mpz_set_d(number, Z_DVAL_P(value));
    break;
  case IS_STRING:
    if (!php_driver_text_to_varint(Z_STRVAL_P(value), Z_STRLEN_P(value), number)) {
      mpz_clear(number);
      return;
    }
    break;
  case IS_OBJECT:
    if (instanceof_function(Z_OBJCE_P(value), php_driver_varint_ce)) {
      // Copies the digits, so the two objects stay independent.
      mpz_set(number, number_of(value));
      break;
    }
    // An object of another class is refused like any other unsupported type.
    [[fallthrough]];
  default:
    php_driver_throw_bad_argument(value, "value",
                                  "a long, double, numeric string or a Qor\\Varint instance");
    mpz_clear(number);
    return;
  }
  // The swap moves the new number in without copying and brings the target's old one out, so the
  // clear below frees the old value. For 7 on a fresh object, 7 goes in and 0 comes out.
  mpz_swap(php_driver_numeric_target(execute_data, return_value, php_driver_varint_ce)->varint,
           number);
  mpz_clear(number);
}

ZEND_METHOD(Qor_Varint, __construct) {
  php_driver_varint_from_args(execute_data, return_value);
}

ZEND_METHOD(Qor_Varint, __toString) {
  PHP_DRIVER_PARSE_NO_ARGS();
  RETURN_STR(php_driver_varint_to_string(number_of(ZEND_THIS)));
}

ZEND_METHOD(Qor_Varint, type) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_numeric_type(CASS_VALUE_TYPE_VARINT, return_value);
}

ZEND_METHOD(Qor_Varint, value) {
  PHP_DRIVER_PARSE_NO_ARGS();
  RETURN_STR(php_driver_varint_to_string(number_of(ZEND_THIS)));
}

ZEND_METHOD(Qor_Varint, add) {
  mpz_ptr num = operand(execute_data);
  // On null an exception is pending and no result object is made.
  if (num != nullptr) {
    mpz_add(new_varint(return_value), number_of(ZEND_THIS), num);
  }
}

ZEND_METHOD(Qor_Varint, sub) {
  mpz_ptr num = operand(execute_data);
  if (num != nullptr) {
    mpz_sub(new_varint(return_value), number_of(ZEND_THIS), num);
  }
}

ZEND_METHOD(Qor_Varint, mul) {
  mpz_ptr num = operand(execute_data);
  if (num != nullptr) {
    mpz_mul(new_varint(return_value), number_of(ZEND_THIS), num);
  }
}

ZEND_METHOD(Qor_Varint, div) {
  mpz_ptr num = operand(execute_data);
  if (num == nullptr) {
    return;
  }
  // GMP aborts on a zero divisor, so this must be caught before the division.
  if (mpz_sgn(num) == 0) {
    zend_throw_exception_ex(php_driver_divide_by_zero_exception_ce, 0, "Cannot divide by zero");
    return;
  }
  // Rounds toward minus infinity, unlike PHP's intdiv: -7 by 2 gives -4, not -3.
  mpz_fdiv_q(new_varint(return_value), number_of(ZEND_THIS), num);
}

ZEND_METHOD(Qor_Varint, mod) {
  mpz_ptr num = operand(execute_data);
  if (num == nullptr) {
    return;
  }
  if (mpz_sgn(num) == 0) {
    zend_throw_exception_ex(php_driver_divide_by_zero_exception_ce, 0, "Cannot modulo by zero");
    return;
  }
  // The result is never negative, whatever the signs: -7 mod 3 is 2 and 7 mod -3 is 1.
  mpz_mod(new_varint(return_value), number_of(ZEND_THIS), num);
}

ZEND_METHOD(Qor_Varint, abs) {
  PHP_DRIVER_PARSE_NO_ARGS();
  mpz_abs(new_varint(return_value), number_of(ZEND_THIS));
}

ZEND_METHOD(Qor_Varint, neg) {
  PHP_DRIVER_PARSE_NO_ARGS();
  mpz_neg(new_varint(return_value), number_of(ZEND_THIS));
}

ZEND_METHOD(Qor_Varint, sqrt) {
  PHP_DRIVER_PARSE_NO_ARGS();
  // GMP can't take the root of a negative number either; zero passes and gives 0.
  if (mpz_sgn(number_of(ZEND_THIS)) < 0) {
    php_driver_throw_range("Cannot take a square root of a negative number");
    return;
  }
  // Keeps the whole part only: the root of 10 is 3.
  mpz_sqrt(new_varint(return_value), number_of(ZEND_THIS));
}

ZEND_METHOD(Qor_Varint, toInt) {
  PHP_DRIVER_PARSE_NO_ARGS();
  zend_long number;
  // On failure return_value is left alone and the pending exception reaches the script.
  if (php_driver_varint_to_long(number_of(ZEND_THIS), &number)) {
    RETURN_LONG(number);
  }
}

ZEND_METHOD(Qor_Varint, toDouble) {
  PHP_DRIVER_PARSE_NO_ARGS();
  double number;
  if (php_driver_varint_to_double(number_of(ZEND_THIS), &number)) {
    RETURN_DOUBLE(number);
  }
}

void php_driver_define_varint() {
  php_driver_varint_ce = register_class_Qor_Varint(php_driver_value_ce, php_driver_numeric_ce);
  php_driver_varint_ce->create_object = php_driver_varint_create_object;
  // Fills the table first, since the assignments below override entries in it.
  php_driver_init_value_handlers<php_driver_numeric>(&php_driver_varint_handlers,
                                                     php_driver_varint_hash_value);
  zend_object_handlers& handlers = php_driver_varint_handlers.std;
  // Without this override the GMP digits of each freed object would leak.
  handlers.free_obj = php_driver_varint_free_obj;
  handlers.get_properties = php_driver_varint_get_properties;
  handlers.get_gc = php_driver_numeric_get_gc;
  handlers.compare = php_driver_varint_compare_objects;
  handlers.cast_object = php_driver_varint_cast_object;
}
