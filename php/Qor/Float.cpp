/*
 * Keeps a 32-bit number in the floating member of a php_driver_numeric record and gives it PHP
 * behaviour. Input passes through php_driver_float_from_args, which settles the number before it
 * picks the object to fill. Arithmetic takes its argument from operand and puts the result into a
 * new object through return_float, so neither side changes. Comparison and hash share
 * canonical_bits, so objects that compare equal hash alike. php_driver_define_float must run after
 * the two interfaces it passes on exist and before the first object is made.
 */
#include "Qor/Float.hpp"

#include "Qor/Exception.hpp"
#include "Qor/Numeric.hpp"
#include "Qor/Value.hpp"
#include "util/hash.hpp"
#include "util/math.hpp"
#include "util/object.hpp"

#include "Qor/Float_arginfo.h"

#include <Zend/zend_exceptions.h>
#include <Zend/zend_smart_str.h>
#include <Zend/zend_strtod.h>

#include <cfloat>
#include <cmath>
#include <cstring>

zend_class_entry* php_driver_float_ce = nullptr;

namespace {

php_driver_value_handlers php_driver_float_handlers;

// Gives a reference into the record, so one function serves reading and writing. The class is not
// checked: the object must already be known to be a Qor\Float.
float& number_of(zval* object) {
  return php_driver_fetch<php_driver_numeric>(object)->floating;
}

float& number_of(zend_object* object) {
  return php_driver_fetch<php_driver_numeric>(object)->floating;
}

void return_float(zval* return_value, float value) {
  object_init_ex(return_value, php_driver_float_ce);
  number_of(return_value) = value;
}

uint32_t bits_of(float value) {
  uint32_t bits;
  // memcpy reads the representation without breaking the aliasing rules, as a pointer cast would.
  memcpy(&bits, &value, sizeof(bits));
  return bits;
}

float from_bits(uint32_t bits) {
  float value;
  memcpy(&value, &bits, sizeof(value));
  return value;
}

// The bit pattern with every NaN as one, as a signed 32-bit integer: the order past < and >, and
// the hash.
int32_t canonical_bits(float value) {
  // 0x7fc00000 lies above +INF (0x7f800000), so NaN sorts last and equals itself. -0.0 has only
  // the top bit set, which reads as INT32_MIN and puts it below 0.0.
  uint32_t bits = std::isnan(value) ? 0x7fc00000u : bits_of(value);
  int32_t signed_bits;
  memcpy(&signed_bits, &bits, sizeof(signed_bits));
  return signed_bits;
}

// The nearest float; beyond the largest float (by at least half a unit in its last place) an
// infinity, which a plain conversion leaves undefined.
float narrow(double value) {
  // At exactly this value the tie between FLT_MAX and 2^128 goes to the even side, 2^128, hence >=
  // below. Doubles between FLT_MAX and this bound still round down to FLT_MAX.
  constexpr double overflow = 3.4028235677973366e38; // FLT_MAX + half an ulp, 2^128 - 2^103
  if (value >= overflow) {
    return HUGE_VALF;
  }
  if (value <= -overflow) {
    return -HUGE_VALF;
  }
  // NaN fails both tests above and stays NaN here.
  return static_cast<float>(value);
}

// The Qor\Float argument of an operation, or null after throwing.
php_driver_numeric* operand(zend_execute_data* execute_data) {
  zval* num;
  if (zend_parse_parameters(ZEND_NUM_ARGS(), "z", &num) == FAILURE) {
    return nullptr;
  }
  // Nothing is converted: a plain PHP int or float is refused too and has to be wrapped first.
  if (Z_TYPE_P(num) != IS_OBJECT || !instanceof_function(Z_OBJCE_P(num), php_driver_float_ce)) {
    php_driver_throw_bad_argument(num, "num", "an instance of Qor\\Float");
    return nullptr;
  }
  // The record still belongs to the argument, which may be the same object as this.
  return php_driver_fetch<php_driver_numeric>(num);
}

// Truncation toward zero into 32 bits; NaN, the infinities and numbers outside the range are
// refused.
int to_int32(float value, zend_long* out) {
  // 3.9 gives 3 and -3.9 gives -3. The function returns 1 or 0, not a zend_result, and writes out
  // only with 1.
  int64_t number;
  if (!php_driver_double_to_integer(static_cast<double>(value), INT32_MIN, INT32_MAX, &number)) {
    return 0;
  }
  *out = static_cast<zend_long>(number);
  return 1;
}

// The fewest significant digits (at most 9) that read back as the same float, in fixed notation.
zend_string* shortest_text(float value) {
  // value must be finite; php_driver_float_to_string deals with NaN and the infinities before it
  // calls this.
  double wide = static_cast<double>(value);
  int point = 0;
  bool negative = false;
  char* end = nullptr;
  char* digits = nullptr;
  // Nine digits identify any float, so the last pass matches at the latest. For 1600 one digit
  // gives 2e3, which differs, and two give 16e2, which matches.
  for (int count = 1; count <= 9; ++count) {
    if (digits != nullptr) {
      zend_freedtoa(digits);
    }
    // Mode 2 yields at most count digits, without sign or trailing zeros; point tells how many of
    // them stand before the decimal point. Each result has to go back through zend_freedtoa, the
    // last one after the text is built.
    digits = zend_dtoa(wide, 2, count, &point, &negative, &end);
    smart_str probe = {};
    smart_str_appendl(&probe, digits, end - digits);
    smart_str_append_printf(&probe, "e%d", point - static_cast<int>(end - digits));
    smart_str_0(&probe);
    float back = narrow(zend_strtod(ZSTR_VAL(probe.s), nullptr));
    smart_str_free(&probe);
    // The digits are those of the magnitude, so the sign is put back before comparing.
    if ((negative ? -back : back) == value) {
      break;
    }
  }
  smart_str text = {};
  if (negative) {
    smart_str_appendc(&text, '-');
  }
  int length = static_cast<int>(end - digits);
  // Digits 5 with point -1 give 0.05, 16 with 4 give 1600, and 125 with 2 give 12.5. Zero arrives
  // as digit 0 with point 1 and prints as 0, or as -0 when negative.
  if (point <= 0) {
    smart_str_appendl(&text, "0.", 2);
    for (int i = point; i < 0; ++i) {
      smart_str_appendc(&text, '0');
    }
    smart_str_appendl(&text, digits, length);
  } else if (point >= length) {
    smart_str_appendl(&text, digits, length);
    for (int i = length; i < point; ++i) {
      smart_str_appendc(&text, '0');
    }
  } else {
    smart_str_appendl(&text, digits, point);
    smart_str_appendc(&text, '.');
    smart_str_appendl(&text, digits + point, length - point);
  }
  zend_freedtoa(digits);
  return smart_str_extract(&text);
}

zend_object* php_driver_float_create_object(zend_class_entry* ce) {
  return &php_driver_numeric_new(ce, &php_driver_float_handlers.std)->std;
}

HashTable* php_driver_float_get_properties(zend_object* object) {
  zval value;
  // The value is handed on as text, the same text that a string cast gives.
  ZVAL_STR(&value, php_driver_float_to_string(number_of(object)));
  return php_driver_numeric_properties(object, CASS_VALUE_TYPE_FLOAT, &value);
}

int php_driver_float_compare_objects(zval* a, zval* b) {
  // Both objects are read as Float records below, so the macro has to return first for other
  // pairs.
  PHP_DRIVER_COMPARE_VALUE_OBJECTS(a, b);
  float x = number_of(a);
  float y = number_of(b);
  if (x < y) {
    return -1;
  }
  if (x > y) {
    return 1;
  }
  // Reached when neither < nor > holds: equal numbers, zeros of either sign, or a NaN. -0.0
  // against 0.0 gives -1, NaN against INF gives 1.
  int32_t p = canonical_bits(x);
  int32_t q = canonical_bits(y);
  return p < q ? -1 : (p > q ? 1 : 0);
}

uint32_t php_driver_float_hash_value(zval* object) {
  // 1.0 hashes to 0x3f800000. The two zeros hash differently, in line with the comparison, which
  // tells them apart.
  return static_cast<uint32_t>(canonical_bits(number_of(object)));
}

zend_result php_driver_float_cast_object(zend_object* object, zval* result, int type) {
  float value = number_of(object);
  switch (type) {
  case IS_LONG: {
    zend_long number;
    if (!to_int32(value, &number)) {
      return FAILURE;
    }
    ZVAL_LONG(result, number);
    return SUCCESS;
  }
  case IS_DOUBLE: ZVAL_DOUBLE(result, static_cast<double>(value)); return SUCCESS;
  case IS_STRING: ZVAL_STR(result, php_driver_float_to_string(value)); return SUCCESS;
  // PHP treats objects as true, so even 0.0 gives true.
  case _IS_BOOL: ZVAL_TRUE(result); return SUCCESS;
  default: return FAILURE;
  }
}

} // namespace

zend_string* php_driver_float_to_string(float value) {
  // As the engine prints such doubles; its "%F" would drop the sign of -INF.
  if (std::isnan(value)) {
    return zend_string_init("NAN", 3, 0);
  }
  if (std::isinf(value)) {
    return value > 0 ? zend_string_init("INF", 3, 0) : zend_string_init("-INF", 4, 0);
  }
  zend_long precision = EG(precision);
  // With precision 14 the float 0.1 prints as 0.10000000149012, since its binary value is not
  // quite 0.1; the shortest form prints 0.1.
  if (precision < 0) {
    return shortest_text(value);
  }
  // "F" prints "." whatever the locale.
  return zend_strpprintf(0, "%.*F", static_cast<int>(precision), static_cast<double>(value));
}

void php_driver_float_from_args(zend_execute_data* execute_data, zval* return_value) {
  zval* value;
  if (zend_parse_parameters(ZEND_NUM_ARGS(), "z", &value) == FAILURE) {
    return;
  }
  float number = 0;
  switch (Z_TYPE_P(value)) {
  // A 64-bit integer is always within float range but may be rounded: 16777217 becomes 16777216.
  case IS_LONG: number = static_cast<float>(Z_LVAL_P(value)); break;
  case IS_DOUBLE: number = narrow(Z_DVAL_P(value)); break;
  case IS_STRING:
    if (!php_driver_text_to_float(Z_STRVAL_P(value), Z_STRLEN_P(value), &number)) {
      return;
    }
    break;
  case IS_OBJECT:
    if (instanceof_function(Z_OBJCE_P(value), php_driver_float_ce)) {
      number = number_of(value);
      break;
    }
    // An object of another class is refused just like null, a boolean or an array.
    [[fallthrough]];
  default:
    php_driver_throw_bad_argument(value, "value",
                                  "a long, double, numeric string or a Qor\\Float instance");
    return;
  }
  // The target is asked for only once the input is accepted, so a refused value leaves this as it
  // was.
  php_driver_numeric_target(execute_data, return_value, php_driver_float_ce)->floating = number;
}

ZEND_METHOD(Qor_Float, __construct) {
  php_driver_float_from_args(execute_data, return_value);
}

ZEND_METHOD(Qor_Float, __toString) {
  PHP_DRIVER_PARSE_NO_ARGS();
  RETURN_STR(php_driver_float_to_string(number_of(ZEND_THIS)));
}

ZEND_METHOD(Qor_Float, type) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_numeric_type(CASS_VALUE_TYPE_FLOAT, return_value);
}

ZEND_METHOD(Qor_Float, value) {
  PHP_DRIVER_PARSE_NO_ARGS();
  // Widening is exact, so the float 0.1 comes back as 0.10000000149011612.
  RETURN_DOUBLE(static_cast<double>(number_of(ZEND_THIS)));
}

ZEND_METHOD(Qor_Float, isInfinite) {
  PHP_DRIVER_PARSE_NO_ARGS();
  RETURN_BOOL(std::isinf(number_of(ZEND_THIS)));
}

ZEND_METHOD(Qor_Float, isFinite) {
  PHP_DRIVER_PARSE_NO_ARGS();
  RETURN_BOOL(std::isfinite(number_of(ZEND_THIS)));
}

ZEND_METHOD(Qor_Float, isNaN) {
  PHP_DRIVER_PARSE_NO_ARGS();
  RETURN_BOOL(std::isnan(number_of(ZEND_THIS)));
}

ZEND_METHOD(Qor_Float, add) {
  php_driver_numeric* num = operand(execute_data);
  if (num != nullptr) {
    // Overflow gives an infinity, and INF plus -INF gives NaN; neither throws.
    return_float(return_value, number_of(ZEND_THIS) + num->floating);
  }
}

ZEND_METHOD(Qor_Float, sub) {
  php_driver_numeric* num = operand(execute_data);
  if (num != nullptr) {
    return_float(return_value, number_of(ZEND_THIS) - num->floating);
  }
}

ZEND_METHOD(Qor_Float, mul) {
  php_driver_numeric* num = operand(execute_data);
  if (num != nullptr) {
    return_float(return_value, number_of(ZEND_THIS) * num->floating);
  }
}

ZEND_METHOD(Qor_Float, div) {
  php_driver_numeric* num = operand(execute_data);
  if (num == nullptr) {
    return;
  }
  // -0.0 equals 0.0f, so both zeros throw. A NaN divisor passes and gives NaN.
  if (num->floating == 0.0f) {
    zend_throw_exception_ex(php_driver_divide_by_zero_exception_ce, 0, "Cannot divide by zero");
    return;
  }
  return_float(return_value, number_of(ZEND_THIS) / num->floating);
}

ZEND_METHOD(Qor_Float, mod) {
  php_driver_numeric* num = operand(execute_data);
  if (num == nullptr) {
    return;
  }
  if (num->floating == 0.0f) {
    zend_throw_exception_ex(php_driver_divide_by_zero_exception_ce, 0, "Cannot divide by zero");
    return;
  }
  // fmod keeps the sign of the dividend: -5.5 mod 2.0 gives -1.5. An infinite dividend gives NaN.
  return_float(return_value, narrow(std::fmod(static_cast<double>(number_of(ZEND_THIS)),
                                              static_cast<double>(num->floating))));
}

ZEND_METHOD(Qor_Float, abs) {
  PHP_DRIVER_PARSE_NO_ARGS();
  // Clearing the sign bit also turns -0.0 into 0.0, which a test for value < 0 would miss.
  return_float(return_value, from_bits(bits_of(number_of(ZEND_THIS)) & 0x7fffffffu));
}

ZEND_METHOD(Qor_Float, neg) {
  PHP_DRIVER_PARSE_NO_ARGS();
  // Flipping the sign bit turns 0.0 into -0.0; subtracting from zero would give 0.0.
  return_float(return_value, from_bits(bits_of(number_of(ZEND_THIS)) ^ 0x80000000u));
}

ZEND_METHOD(Qor_Float, sqrt) {
  PHP_DRIVER_PARSE_NO_ARGS();
  float value = number_of(ZEND_THIS);
  // -0.0 and NaN are not below zero, so they pass and give -0.0 and NaN.
  if (value < 0.0f) {
    php_driver_throw_range("Cannot take a square root of a negative number");
    return;
  }
  return_float(return_value, std::sqrt(value));
}

ZEND_METHOD(Qor_Float, toInt) {
  PHP_DRIVER_PARSE_NO_ARGS();
  zend_long number;
  if (to_int32(number_of(ZEND_THIS), &number)) {
    RETURN_LONG(number);
  }
}

ZEND_METHOD(Qor_Float, toDouble) {
  PHP_DRIVER_PARSE_NO_ARGS();
  RETURN_DOUBLE(static_cast<double>(number_of(ZEND_THIS)));
}

ZEND_METHOD(Qor_Float, min) {
  PHP_DRIVER_PARSE_NO_ARGS();
  // FLT_MIN is the smallest positive normal float, about 1.18e-38, not the most negative number.
  return_float(return_value, FLT_MIN);
}

ZEND_METHOD(Qor_Float, max) {
  PHP_DRIVER_PARSE_NO_ARGS();
  return_float(return_value, FLT_MAX);
}

void php_driver_define_float() {
  php_driver_float_ce = register_class_Qor_Float(php_driver_value_ce, php_driver_numeric_ce);
  php_driver_float_ce->create_object = php_driver_float_create_object;
  // Runs before the assignments below, which put the class's own functions into the table it
  // fills.
  php_driver_init_value_handlers<php_driver_numeric>(&php_driver_float_handlers,
                                                     php_driver_float_hash_value);
  zend_object_handlers& handlers = php_driver_float_handlers.std;
  handlers.get_properties = php_driver_float_get_properties;
  handlers.get_gc = php_driver_numeric_get_gc;
  handlers.compare = php_driver_float_compare_objects;
  handlers.cast_object = php_driver_float_cast_object;
}
