/*
 * Implements an arbitrary-precision decimal as a GNU MP integer plus a 32-bit scale, and exposes
 * it to PHP as Qor\Decimal. Input is converted into scratch integers first and reaches an object
 * only once it has proved valid, while arithmetic writes its result to a new object and leaves
 * both operands as they were. The free functions work on bare integer and scale pairs, so the PHP
 * methods and the engine's compare, hash and cast handlers share one set of rules. Comparison and
 * hashing go by numeric value and must stay in agreement. php_driver_define_decimal has to run
 * before any object is made.
 */
#include "Qor/Decimal.hpp"

#include "Qor/Exception.hpp"
#include "Qor/Numeric.hpp"
#include "Qor/Value.hpp"
#include "util/hash.hpp"
#include "util/math.hpp"
#include "util/object.hpp"

#include "Qor/Decimal_arginfo.h"

#include <Zend/zend_exceptions.h>
#include <Zend/zend_strtod.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>

zend_class_entry* php_driver_decimal_ce = nullptr;

namespace {

// One table serves all decimals: php_driver_define_decimal fills it, and
// php_driver_decimal_create_object attaches it to each new object.
php_driver_value_handlers php_driver_decimal_handlers;

php_driver_numeric* self_of(zval* object) {
  return php_driver_fetch<php_driver_numeric>(object);
}

php_driver_numeric* self_of(zend_object* object) {
  return php_driver_fetch<php_driver_numeric>(object);
}

// The object comes out of php_driver_decimal_create_object, so its integer is already initialised
// and can be the target of GNU MP calls straight away. Callers fill in both the integer and the
// scale.
php_driver_numeric* new_decimal(zval* return_value) {
  object_init_ex(return_value, php_driver_decimal_ce);
  return self_of(return_value);
}

// One GNU MP integer for the length of a scope.
struct scoped_mpz {
  mpz_t value;
  scoped_mpz() { mpz_init(value); }
  ~scoped_mpz() { mpz_clear(value); }
  // A copied mpz_t would point at the same limbs, and both destructors would then free them.
  scoped_mpz(const scoped_mpz&) = delete;
  scoped_mpz& operator=(const scoped_mpz&) = delete;
};

// The Qor\Decimal argument of an operation, or null after throwing.
php_driver_numeric* operand(zend_execute_data* execute_data) {
  zval* num;
  if (zend_parse_parameters(ZEND_NUM_ARGS(), "z", &num) == FAILURE) {
    return nullptr;
  }
  // The type test comes first because Z_OBJCE_P may be read only from an object. Ints and numeric
  // strings are refused here, not converted.
  if (Z_TYPE_P(num) != IS_OBJECT || !instanceof_function(Z_OBJCE_P(num), php_driver_decimal_ce)) {
    php_driver_throw_bad_argument(num, "num", "a Qor\\Decimal");
    return nullptr;
  }
  return self_of(num);
}

// 10^(digits of |value|, maybe one too many, minus scale) bounds |value| from above and
// 10^(that - 2) from below: where two decimals' bounds lie apart, their order needs no
// multiplication (which, for scales far apart, could be enormous).
int64_t magnitude_bound(const mpz_t value, int32_t scale) {
  // For base 10 mpz_sizeinbase ignores the sign and is exact or one too big. For 12345 with scale
  // 2 it gives 5 or 6, so the bound is 3 or 4, and 123.45 is indeed below 10^3. The subtraction is
  // done in 64 bits because a scale near INT32_MIN would overflow 32.
  return static_cast<int64_t>(mpz_sizeinbase(value, 10)) - scale;
}

zend_object* php_driver_decimal_create_object(zend_class_entry* ce) {
  php_driver_numeric* self = php_driver_numeric_new(ce, &php_driver_decimal_handlers.std);
  // Initialising here, not in the constructor, means that free_obj has a valid integer to clear
  // even when the constructor throws.
  mpz_init(self->decimal.unscaled);
  return &self->std;
}

// Releases the limbs that create_object set up. The engine frees the object's own memory after
// this handler returns.
void php_driver_decimal_free_obj(zend_object* object) {
  mpz_clear(self_of(object)->decimal.unscaled);
  zend_object_std_dtor(object);
}

// The scale plays no part: 1.50 is held as 150 with scale 2 and gives "150". The converter hands
// over an allocated buffer, which is copied into a PHP string and then freed.
zend_string* unscaled_text(const mpz_t value) {
  char* text;
  size_t length;
  php_driver_varint_to_text(value, &text, &length);
  zend_string* result = zend_string_init(text, length, 0);
  efree(text);
  return result;
}

HashTable* php_driver_decimal_get_properties(zend_object* object) {
  php_driver_numeric* self = self_of(object);
  zval value;
  ZVAL_STR(&value, unscaled_text(self->decimal.unscaled));
  HashTable* properties = php_driver_numeric_properties(object, CASS_VALUE_TYPE_DECIMAL, &value);
  zval scale;
  ZVAL_LONG(&scale, self->decimal.scale);
  // An update, not an add, so that repeated calls on the same table replace the entry.
  zend_hash_str_update(properties, "scale", sizeof("scale") - 1, &scale);
  return properties;
}

int php_driver_decimal_compare_objects(zval* a, zval* b) {
  PHP_DRIVER_COMPARE_VALUE_OBJECTS(a, b);
  php_driver_numeric* x = self_of(a);
  php_driver_numeric* y = self_of(b);
  return php_driver_decimal_compare(x->decimal.unscaled, x->decimal.scale, y->decimal.unscaled,
                                    y->decimal.scale);
}

uint32_t php_driver_decimal_hash_value(zval* object) {
  php_driver_numeric* self = self_of(object);
  return php_driver_decimal_hash(self->decimal.unscaled, self->decimal.scale);
}

zend_result php_driver_decimal_cast_object(zend_object* object, zval* result, int type) {
  php_driver_numeric* self = self_of(object);
  switch (type) {
  case IS_LONG: {
    zend_long number;
    // On failure the helper has already thrown the range exception, so FAILURE is passed on
    // without another one.
    if (!php_driver_decimal_to_long(self->decimal.unscaled, self->decimal.scale, &number)) {
      return FAILURE;
    }
    ZVAL_LONG(result, number);
    return SUCCESS;
  }
  case IS_DOUBLE: {
    double number;
    if (!php_driver_decimal_to_double(self->decimal.unscaled, self->decimal.scale, &number)) {
      return FAILURE;
    }
    ZVAL_DOUBLE(result, number);
    return SUCCESS;
  }
  case IS_STRING:
    ZVAL_STR(result, php_driver_decimal_to_string(self->decimal.unscaled, self->decimal.scale));
    return SUCCESS;
  // Every decimal casts to true, zero included, as PHP objects do by default.
  case _IS_BOOL: ZVAL_TRUE(result); return SUCCESS;
  default: return FAILURE;
  }
}

void throw_not_implemented() {
  zend_throw_exception_ex(php_driver_runtime_exception_ce, 0, "Not implemented");
}

} // namespace

// Shared by __toString and the string cast, so both give the same text.
zend_string* php_driver_decimal_to_string(const mpz_t unscaled, int32_t scale) {
  char* text;
  size_t length;
  php_driver_decimal_to_text(unscaled, scale, &text, &length);
  zend_string* result = zend_string_init(text, length, 0);
  efree(text);
  return result;
}

// Splits the double into mantissa * 2^power, then turns the power of two into a power of ten. For
// 1.5 the mantissa is 3 * 2^51 and the power -52; dropping 51 zero bits leaves 3 and -1, and 3 * 5
// = 15 with scale 1. The value must be finite, since the exponent bits of NaN and infinity would
// be read as an ordinary exponent.
void php_driver_decimal_from_double(double value, mpz_t unscaled, int32_t* scale) {
  uint64_t bits;
  memcpy(&bits, &value, sizeof(bits));
  bool negative = (bits >> 63) != 0;
  int exponent = static_cast<int>((bits >> 52) & 0x7ff);
  uint64_t fraction = bits & ((UINT64_C(1) << 52) - 1);
  uint64_t mantissa;
  int power; // value = mantissa * 2^power
  // Exponent 0 marks zero and the subnormals, which have no implicit leading bit and share the
  // fixed power -1074. Other numbers get the bit added, and 1075 is the exponent bias 1023 plus
  // the 52 fraction bits.
  if (exponent == 0) {
    mantissa = fraction;
    power = -1074;
  } else {
    mantissa = fraction | (UINT64_C(1) << 52);
    power = exponent - 1075;
  }
  // Both 0.0 and -0.0 end here as plain 0, because an integer has no negative zero.
  if (mantissa == 0) {
    mpz_set_ui(unscaled, 0);
    *scale = 0;
    return;
  }
  // Once the mantissa is odd, its product with a power of 5 can't be divided by 10, which is what
  // makes the scale the smallest possible. Stopping at power 0 gives whole numbers scale 0.
  while (power < 0 && (mantissa & 1) == 0) {
    mantissa >>= 1;
    ++power;
  }
  mpz_set_ui(unscaled, static_cast<unsigned long>(mantissa));
  if (negative) {
    mpz_neg(unscaled, unscaled);
  }
  if (power < 0) {
    // m * 2^-p = m * 5^p / 10^p
    scoped_mpz five;
    mpz_ui_pow_ui(five.value, 5, static_cast<unsigned long>(-power));
    mpz_mul(unscaled, unscaled, five.value);
    *scale = -power;
  } else {
    mpz_mul_2exp(unscaled, unscaled, static_cast<mp_bitcnt_t>(power));
    *scale = 0;
  }
}

// Writes into a or b, so callers pass scratch copies and not an object's own integer. With 15 at
// scale 1 and 125 at scale 2, a becomes 150 and 2 is returned. The cost grows with the distance
// between the scales, so callers limit that distance first.
int32_t php_driver_decimal_align_scales(mpz_t a, int32_t scale_a, mpz_t b, int32_t scale_b) {
  if (scale_a == scale_b) {
    return scale_a;
  }
  scoped_mpz factor;
  if (scale_a < scale_b) {
    // Two 32-bit scales can differ by more than 32 bits can hold, hence the 64-bit subtraction.
    mpz_ui_pow_ui(factor.value, 10, static_cast<unsigned long>(int64_t{scale_b} - scale_a));
    mpz_mul(a, a, factor.value);
    return scale_b;
  }
  mpz_ui_pow_ui(factor.value, 10, static_cast<unsigned long>(int64_t{scale_a} - scale_b));
  mpz_mul(b, b, factor.value);
  return scale_a;
}

int php_driver_decimal_compare(const mpz_t a, int32_t scale_a, const mpz_t b, int32_t scale_b) {
  int sign_a = mpz_sgn(a);
  int sign_b = mpz_sgn(b);
  // Different signs settle the order at once. Past this test both numbers have the same sign, and
  // zeros are equal whatever their scales.
  if (sign_a != sign_b) {
    return sign_a < sign_b ? -1 : 1;
  }
  if (sign_a == 0) {
    return 0;
  }
  int result;
  if (scale_a == scale_b) {
    result = mpz_cmp(a, b);
  } else {
    int64_t bound_a = magnitude_bound(a, scale_a);
    int64_t bound_b = magnitude_bound(b, scale_b);
    // Two apart is enough: |a| is at least 10^(bound_a - 2), which is no less than 10^bound_b,
    // which is above |b|. For 1 with scale -5 against 7 with scale 0 the bounds are 6 and 1, so
    // the first is larger. Using the sign as the result reverses the order for negatives, where
    // the larger magnitude is the smaller number.
    if (bound_a - bound_b >= 2) {
      result = sign_a;
    } else if (bound_b - bound_a >= 2) {
      result = -sign_a;
    } else {
      // The scales now differ by little more than the digits of the operands.
      scoped_mpz x;
      scoped_mpz y;
      mpz_set(x.value, a);
      mpz_set(y.value, b);
      php_driver_decimal_align_scales(x.value, scale_a, y.value, scale_b);
      result = mpz_cmp(x.value, y.value);
    }
  }
  // mpz_cmp promises only the sign of its result, so it is reduced to -1, 0 or 1.
  return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

uint32_t php_driver_decimal_hash(const mpz_t unscaled, int32_t scale) {
  // Zero leaves early because 0 and 0.00 would otherwise put different scales into the seed.
  if (mpz_sgn(unscaled) == 0) {
    return 0;
  }
  // Without trailing zeros every number has one form: 1.0 and 1.00 become 1 with scale 0.
  scoped_mpz stripped;
  scoped_mpz ten;
  mpz_set_ui(ten.value, 10);
  // Divides out each factor of 10 and returns how many there were. 1200 with scale 2 becomes 12
  // with two zeros removed, so its scale is 0 and it hashes like a plain 12.
  mp_bitcnt_t zeros = mpz_remove(stripped.value, unscaled, ten.value);
  // May fall below INT32_MIN, so it is computed in 64 bits; the casts that follow keep its low 32
  // bits.
  int64_t normal_scale = int64_t{scale} - static_cast<int64_t>(zeros);
  uint32_t seed = static_cast<uint32_t>(static_cast<uint64_t>(normal_scale));
  return php_driver_hash_mpz(seed, stripped.value);
}

// Callers must test the result before reading *out, which is left unset when the range exception
// is thrown.
int php_driver_decimal_to_long(const mpz_t unscaled, int32_t scale, zend_long* out) {
  scoped_mpz quotient;
  // The quotient starts at 0, so a number below 1 in magnitude needs only its sign recorded here.
  // That avoids building 10^scale, which could be enormous.
  int remainder_sign = 0;
  if (mpz_sgn(unscaled) == 0) {
    *out = 0;
    return 1;
  }
  if (scale <= 0) {
    // Also keeps the power below at 10^18 or less, and keeps INT32_MIN from being negated.
    if (scale < -18) {
      // |value| >= 10^19.
      php_driver_throw_range(mpz_sgn(unscaled) < 0 ? "Value is too small" : "Value is too big");
      return 0;
    }
    mpz_ui_pow_ui(quotient.value, 10, static_cast<unsigned long>(-scale));
    mpz_mul(quotient.value, quotient.value, unscaled);
  } else if (static_cast<uint64_t>(scale) > mpz_sizeinbase(unscaled, 10)) {
    // |value| < 1.
    remainder_sign = mpz_sgn(unscaled);
  } else {
    scoped_mpz divisor;
    scoped_mpz remainder;
    mpz_ui_pow_ui(divisor.value, 10, static_cast<unsigned long>(scale));
    // Truncates toward zero, and the remainder takes the sign of the number: -1275 with scale 2
    // gives -12 and -75.
    mpz_tdiv_qr(quotient.value, remainder.value, unscaled, divisor.value);
    remainder_sign = mpz_sgn(remainder.value);
  }
  // The bounds hold for the exact value: -2147483648.5 is too small.
  int low = mpz_cmp_si(quotient.value, INT32_MIN);
  if (low < 0 || (low == 0 && remainder_sign < 0)) {
    php_driver_throw_range("Value is too small");
    return 0;
  }
  int high = mpz_cmp_si(quotient.value, INT32_MAX);
  // 2147483647.0 passes because its remainder is 0, while 2147483647.5 is refused although its
  // truncated part would fit.
  if (high > 0 || (high == 0 && remainder_sign > 0)) {
    php_driver_throw_range("Value is too big");
    return 0;
  }
  *out = static_cast<zend_long>(mpz_get_si(quotient.value));
  return 1;
}

int php_driver_decimal_to_double(const mpz_t unscaled, int32_t scale, double* out) {
  // Below 10^308 every number is within the doubles; above, compare with the largest exactly.
  if (mpz_sgn(unscaled) != 0 && magnitude_bound(unscaled, scale) > 308) {
    scoped_mpz largest;
    int32_t largest_scale;
    // DBL_MAX is a whole number, so this gives all its digits with scale 0.
    php_driver_decimal_from_double(DBL_MAX, largest.value, &largest_scale);
    scoped_mpz magnitude;
    // Comparing magnitudes lets one limit serve both signs.
    mpz_abs(magnitude.value, unscaled);
    if (php_driver_decimal_compare(magnitude.value, scale, largest.value, largest_scale) > 0) {
      php_driver_throw_range(mpz_sgn(unscaled) < 0 ? "Value is too small" : "Value is too big");
      return 0;
    }
  }
  // The digits with the exponent -scale, read by the engine's correctly rounding reader (which
  // takes no locale into account).
  std::string text(mpz_sizeinbase(unscaled, 10) + 2, '\0');
  // GNU MP needs room for the digits, a minus sign and the terminating null, which is why the
  // buffer is two longer than the digit count. The string is then cut at the null, since that
  // count may be one too many.
  mpz_get_str(&text[0], 10, unscaled);
  text.resize(strlen(text.c_str()));
  text += 'e';
  // 12345 with scale 2 is read as "12345e-2". The scale is widened before it is negated because
  // -INT32_MIN doesn't fit 32 bits.
  text += std::to_string(-int64_t{scale});
  *out = zend_strtod(text.c_str(), nullptr);
  return 1;
}

// The number is built in a local integer and the target is fetched last, so bad input throws
// before any object is changed or created.
void php_driver_decimal_from_args(zend_execute_data* execute_data, zval* return_value) {
  zval* value;
  if (zend_parse_parameters(ZEND_NUM_ARGS(), "z", &value) == FAILURE) {
    return;
  }
  scoped_mpz number;
  int32_t scale = 0;
  switch (Z_TYPE_P(value)) {
  case IS_LONG: mpz_set_si(number.value, Z_LVAL_P(value)); break;
  case IS_DOUBLE:
    if (!std::isfinite(Z_DVAL_P(value))) {
      zend_throw_exception_ex(php_driver_invalid_argument_exception_ce, 0,
                              "Value of NaN or +/- infinity is not supported");
      return;
    }
    php_driver_decimal_from_double(Z_DVAL_P(value), number.value, &scale);
    break;
  case IS_STRING:
    if (!php_driver_text_to_decimal(Z_STRVAL_P(value), Z_STRLEN_P(value), number.value, &scale)) {
      return;
    }
    break;
  case IS_OBJECT:
    if (instanceof_function(Z_OBJCE_P(value), php_driver_decimal_ce)) {
      // The digits are copied, so the two objects share no limbs and each can free its own.
      mpz_set(number.value, self_of(value)->decimal.unscaled);
      scale = self_of(value)->decimal.scale;
      break;
    }
    [[fallthrough]];
  default:
    php_driver_throw_bad_argument(value, "value",
                                  "a long, a double, a numeric string or a Qor\\Decimal");
    return;
  }
  php_driver_numeric* self =
      php_driver_numeric_target(execute_data, return_value, php_driver_decimal_ce);
  // Hands the digits over without copying; the target's former integer goes into the local, whose
  // destructor frees it.
  mpz_swap(self->decimal.unscaled, number.value);
  self->decimal.scale = scale;
}

ZEND_METHOD(Qor_Decimal, __construct) {
  php_driver_decimal_from_args(execute_data, return_value);
}

ZEND_METHOD(Qor_Decimal, __toString) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_numeric* self = self_of(ZEND_THIS);
  RETURN_STR(php_driver_decimal_to_string(self->decimal.unscaled, self->decimal.scale));
}

ZEND_METHOD(Qor_Decimal, type) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_numeric_type(CASS_VALUE_TYPE_DECIMAL, return_value);
}

// Text and not an int, because the number of digits has no fixed limit. Together with scale() it
// describes the number in full.
ZEND_METHOD(Qor_Decimal, value) {
  PHP_DRIVER_PARSE_NO_ARGS();
  RETURN_STR(unscaled_text(self_of(ZEND_THIS)->decimal.unscaled));
}

ZEND_METHOD(Qor_Decimal, scale) {
  PHP_DRIVER_PARSE_NO_ARGS();
  RETURN_LONG(self_of(ZEND_THIS)->decimal.scale);
}

namespace {

// The largest difference of scales that addition aligns: a factor of 10^1000000 (415 KB).
const int64_t kMaxScaleDistance = 1000000;

// With 1.5 and 1.25 the aligned integers are 150 and 125, and adding gives 275 with scale 2, or
// 2.75. The result takes the larger scale, and trailing zeros are kept.
void add_or_sub(zend_execute_data* execute_data, zval* return_value, bool add) {
  php_driver_numeric* num = operand(execute_data);
  if (num == nullptr) {
    return;
  }
  php_driver_numeric* self = self_of(ZEND_THIS);
  scoped_mpz x;
  scoped_mpz y;
  // Aligning multiplies in place, so it works on copies. This also keeps the operands intact when
  // both are the same object.
  mpz_set(x.value, self->decimal.unscaled);
  mpz_set(y.value, num->decimal.unscaled);
  int64_t apart = int64_t{self->decimal.scale} - num->decimal.scale;
  if (apart > kMaxScaleDistance || apart < -kMaxScaleDistance) {
    // Aligning the scales would multiply by 10 to that power: gigabytes for scales that differ
    // by billions, and GNU MP ends the process when an allocation fails. Adding zero needs no
    // alignment; anything else is refused.
    if (mpz_sgn(y.value) == 0 || mpz_sgn(x.value) == 0) {
      php_driver_numeric* result = new_decimal(return_value);
      // The result keeps the other operand's scale, not the larger one as in the aligned case.
      // When both are zero, this object's scale wins.
      if (mpz_sgn(y.value) == 0) {
        mpz_set(result->decimal.unscaled, x.value);
        result->decimal.scale = self->decimal.scale;
      } else {
        if (add) {
          mpz_set(result->decimal.unscaled, y.value);
        } else {
          // 0 - y is -y, so subtraction has to flip the sign here.
          mpz_neg(result->decimal.unscaled, y.value);
        }
        result->decimal.scale = num->decimal.scale;
      }
      return;
    }
    php_driver_throw_range("Decimal scales are too far apart");
    return;
  }
  int32_t scale =
      php_driver_decimal_align_scales(x.value, self->decimal.scale, y.value, num->decimal.scale);
  // Created only after the checks that can throw, so a refused operation leaves no result object
  // behind.
  php_driver_numeric* result = new_decimal(return_value);
  if (add) {
    mpz_add(result->decimal.unscaled, x.value, y.value);
  } else {
    mpz_sub(result->decimal.unscaled, x.value, y.value);
  }
  result->decimal.scale = scale;
}

} // namespace

ZEND_METHOD(Qor_Decimal, add) {
  add_or_sub(execute_data, return_value, true);
}

ZEND_METHOD(Qor_Decimal, sub) {
  add_or_sub(execute_data, return_value, false);
}

ZEND_METHOD(Qor_Decimal, mul) {
  php_driver_numeric* num = operand(execute_data);
  if (num == nullptr) {
    return;
  }
  php_driver_numeric* self = self_of(ZEND_THIS);
  // Multiplying adds the scales: 1.5 * 0.25 is 15 * 25 = 375 with scale 1 + 2 = 3, or 0.375. The
  // sum is taken in 64 bits so that the range test sees its true value.
  int64_t scale = int64_t{self->decimal.scale} + num->decimal.scale;
  if (scale < INT32_MIN || scale > INT32_MAX) {
    // The scale of a decimal is 32 bits wide, in the protocol too.
    php_driver_throw_range("Product is out of range");
    return;
  }
  php_driver_numeric* result = new_decimal(return_value);
  mpz_mul(result->decimal.unscaled, self->decimal.unscaled, num->decimal.unscaled);
  result->decimal.scale = static_cast<int32_t>(scale);
}

ZEND_METHOD(Qor_Decimal, div) {
  (void)return_value;
  (void)execute_data;
  throw_not_implemented();
}

ZEND_METHOD(Qor_Decimal, mod) {
  (void)return_value;
  (void)execute_data;
  throw_not_implemented();
}

ZEND_METHOD(Qor_Decimal, sqrt) {
  (void)return_value;
  (void)execute_data;
  throw_not_implemented();
}

ZEND_METHOD(Qor_Decimal, abs) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_numeric* self = self_of(ZEND_THIS);
  php_driver_numeric* result = new_decimal(return_value);
  mpz_abs(result->decimal.unscaled, self->decimal.unscaled);
  result->decimal.scale = self->decimal.scale;
}

ZEND_METHOD(Qor_Decimal, neg) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_numeric* self = self_of(ZEND_THIS);
  php_driver_numeric* result = new_decimal(return_value);
  mpz_neg(result->decimal.unscaled, self->decimal.unscaled);
  result->decimal.scale = self->decimal.scale;
}

ZEND_METHOD(Qor_Decimal, toInt) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_numeric* self = self_of(ZEND_THIS);
  zend_long number;
  // When the number is out of range nothing is returned, and the exception is already pending.
  if (php_driver_decimal_to_long(self->decimal.unscaled, self->decimal.scale, &number)) {
    RETURN_LONG(number);
  }
}

ZEND_METHOD(Qor_Decimal, toDouble) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_numeric* self = self_of(ZEND_THIS);
  double number;
  if (php_driver_decimal_to_double(self->decimal.unscaled, self->decimal.scale, &number)) {
    RETURN_DOUBLE(number);
  }
}

// The Value and Numeric interfaces must be registered first, as their class entries are passed in
// here.
void php_driver_define_decimal() {
  php_driver_decimal_ce = register_class_Qor_Decimal(php_driver_value_ce, php_driver_numeric_ce);
  php_driver_decimal_ce->create_object = php_driver_decimal_create_object;
  // Runs before the assignments below, so that the decimal's own handlers replace what it set up.
  php_driver_init_value_handlers<php_driver_numeric>(&php_driver_decimal_handlers,
                                                     php_driver_decimal_hash_value);
  zend_object_handlers& handlers = php_driver_decimal_handlers.std;
  // Without this handler the limbs of each destroyed decimal would leak.
  handlers.free_obj = php_driver_decimal_free_obj;
  handlers.get_properties = php_driver_decimal_get_properties;
  handlers.get_gc = php_driver_numeric_get_gc;
  handlers.compare = php_driver_decimal_compare_objects;
  handlers.cast_object = php_driver_decimal_cast_object;
}
