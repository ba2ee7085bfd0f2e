// The shared body of Qor\Smallint and Qor\Tinyint: checked arithmetic over a narrow signed integer.
// Each class supplies a traits struct:
//   using type = int16_t;               the stored integer
//   static constexpr int64_t min, max;  its range
//   static CassValueType value_type;
//   static zend_class_entry* ce();
//   static php_driver_value_handlers* handlers();
//   static type& number(php_driver_numeric*);
//   static const char *expected_value, *expected_range, *expected_num;
#ifndef QOR_PHP_UTIL_SMALL_INT_HPP
#define QOR_PHP_UTIL_SMALL_INT_HPP

#include "Qor/Exception.hpp"
#include "Qor/Numeric.hpp"
#include "util/hash.hpp"
#include "util/math.hpp"
#include "util/object.hpp"

#include <Zend/zend_exceptions.h>

#include <cmath>

// No instance of this struct is made here: it is a set of static functions, and the number itself
// lives in a php_driver_numeric object reached through of(). A binary operation takes one path:
// operand() reads and checks the argument, the arithmetic runs in int64_t, checked() tests the
// result against the range, and put() builds a new object for it. Neither operand is changed. A
// function that fails throws or returns early and leaves return_value as it was.
template <typename Traits> struct php_driver_small_int {
  using type = typename Traits::type;
  // The method macro below receives Body but not the traits, so it reads the two limits through
  // these copies for min() and max().
  static constexpr int64_t traits_min = Traits::min;
  static constexpr int64_t traits_max = Traits::max;

  // Returns a reference into the object, so the same call serves to read the number and, in put(),
  // to store it. The zval must hold an object built on php_driver_numeric; nothing is checked
  // here.
  static type& of(zval* object) {
    return Traits::number(php_driver_fetch<php_driver_numeric>(object));
  }

  // The same access for the engine handlers that are given a bare zend_object, such as
  // get_properties() and cast().
  static type& of(zend_object* object) {
    return Traits::number(php_driver_fetch<php_driver_numeric>(object));
  }

  // Stores without a range check, so the caller must already know that the value fits. With
  // int16_t, 40000 would be narrowed to -25536.
  static void put(zval* return_value, int64_t value) {
    // object_init_ex goes through the class's create_object but runs no PHP constructor, so the
    // number has to be written on the next line.
    object_init_ex(return_value, Traits::ce());
    of(return_value) = static_cast<type>(value);
  }

  static zend_object* create_object(zend_class_entry* ce) {
    // The engine wants the address of the zend_object embedded in the larger structure. The
    // handler table passed in is the one that define() fills, so define() must have run before the
    // first object is made.
    return &php_driver_numeric_new(ce, &Traits::handlers()->std)->std;
  }

  static HashTable* get_properties(zend_object* object) {
    // Text, as for Qor\Bigint, although value() gives an int.
    zval value;
    ZVAL_STR(&value, zend_long_to_str(of(object)));
    return php_driver_numeric_properties(object, Traits::value_type, &value);
  }

  static int compare(zval* a, zval* b) {
    // The lines after this macro read both zvals as objects of this body, so they rely on it to
    // deal with other pairs first.
    PHP_DRIVER_COMPARE_VALUE_OBJECTS(a, b);
    type x = of(a);
    type y = of(b);
    // Compares instead of subtracting, which gives exactly -1, 0 or 1: -5 against 3 gives -1.
    return x < y ? -1 : (x > y ? 1 : 0);
  }

  // The number, sign-extended, plus 527.
  static uint32_t hash(zval* object) {
    // The sum is made in int32_t, where a narrow number plus 527 cannot overflow, and only then
    // turned unsigned. So -1 gives 526, while -600 gives -73, which becomes 4294967223. Numbers
    // that compare equal have equal hashes.
    return static_cast<uint32_t>(static_cast<int32_t>(of(object)) + 527);
  }

  static zend_result cast(zend_object* object, zval* result, int target) {
    type value = of(object);
    switch (target) {
    case IS_LONG: ZVAL_LONG(result, value); return SUCCESS;
    case IS_DOUBLE: ZVAL_DOUBLE(result, value); return SUCCESS;
    case IS_STRING: ZVAL_STR(result, zend_long_to_str(value)); return SUCCESS;
    // An object is true whatever number it holds, zero included, as PHP objects are by default.
    // Code that needs a test for zero has to look at the number.
    case _IS_BOOL: ZVAL_TRUE(result); return SUCCESS;
    default: return FAILURE;
    }
  }

  // Reads one int, float, string or object of the same class into a 64-bit number first and
  // narrows it only at the end, so that a value too large for the type is still seen whole when
  // the range is tested.
  static void from_args(zend_execute_data* execute_data, zval* return_value) {
    zval* value;
    if (zend_parse_parameters(ZEND_NUM_ARGS(), "z", &value) == FAILURE) {
      return;
    }
    int64_t number = 0;
    // Starts as true because the object case does not set it: a number taken from the same class
    // already fits.
    bool in_range = true;
    switch (Z_TYPE_P(value)) {
    case IS_LONG:
      number = Z_LVAL_P(value);
      in_range = number >= Traits::min && number <= Traits::max;
      break;
    case IS_DOUBLE: {
      // The fraction is dropped before the range test, so with a maximum of 127 the float 127.9 is
      // accepted as 127, while 128.0 is refused.
      double d = std::trunc(Z_DVAL_P(value));
      // NaN fails both tests.
      in_range = d >= static_cast<double>(Traits::min) && d <= static_cast<double>(Traits::max);
      // Converting a double that int64_t cannot hold is undefined in C++, so the conversion waits
      // for the test. NaN and the infinities never reach it.
      if (in_range) {
        number = static_cast<int64_t>(d);
      }
      break;
    }
    case IS_STRING: {
      int32_t parsed;
      // When the text does not parse, this function returns without raising anything itself;
      // reporting is left to the helper.
      if (!php_driver_text_to_int(Z_STRVAL_P(value), Z_STRLEN_P(value), &parsed)) {
        return;
      }
      number = parsed;
      // The helper yields 32 bits, so a text can parse and still be too large here. For int16_t,
      // "40000" parses as a number and then gets the range message, not the type message.
      in_range = number >= Traits::min && number <= Traits::max;
      break;
    }
    case IS_OBJECT:
      // Copying from an object of this class, or of a subclass, needs no range test. An object of
      // another class falls through to the same message as null, a bool or an array.
      if (instanceof_function(Z_OBJCE_P(value), Traits::ce())) {
        number = of(value);
        break;
      }
      [[fallthrough]];
    default: php_driver_throw_bad_argument(value, "value", Traits::expected_value); return;
    }
    if (!in_range) {
      php_driver_throw_bad_argument(value, "value", Traits::expected_range);
      return;
    }
    // The target is asked for only after every check has passed, so a refused argument stores no
    // number.
    Traits::number(php_driver_numeric_target(execute_data, return_value, Traits::ce())) =
        static_cast<type>(number);
  }

  // The argument of an operation, by the name that the message gives it; false after throwing.
  static bool operand(zend_execute_data* execute_data, const char* name, int64_t* out) {
    zval* num;
    if (zend_parse_parameters(ZEND_NUM_ARGS(), "z", &num) == FAILURE) {
      return false;
    }
    // Operands are strict: a plain PHP int such as 5 is refused, and only an object of this class
    // will do. The type test has to come first, because Z_OBJCE_P reads the zval as an object
    // pointer.
    if (Z_TYPE_P(num) != IS_OBJECT || !instanceof_function(Z_OBJCE_P(num), Traits::ce())) {
      php_driver_throw_bad_argument(num, name, Traits::expected_num);
      return false;
    }
    *out = of(num);
    return true;
  }

  // The exact result of the operation, kept when it fits the range.
  static void checked(zval* return_value, int64_t result, const char* message) {
    // The test must see the 64-bit result, before put() narrows it. For a range of -128 to 127,
    // 127 + 1 arrives as 128 and throws; narrowed first, it would pass as -128.
    if (result < Traits::min || result > Traits::max) {
      php_driver_throw_range(message);
      return;
    }
    put(return_value, result);
  }

  static void add(zend_execute_data* execute_data, zval* return_value) {
    int64_t num;
    if (operand(execute_data, "addend", &num)) {
      // The stored number is widened to int64_t because num has that type, so the sum of two
      // narrow numbers is exact.
      checked(return_value, of(ZEND_THIS) + num, "Sum is out of range");
    }
  }

  static void sub(zend_execute_data* execute_data, zval* return_value) {
    int64_t num;
    if (operand(execute_data, "difference", &num)) {
      checked(return_value, of(ZEND_THIS) - num, "Difference is out of range");
    }
  }

  static void mul(zend_execute_data* execute_data, zval* return_value) {
    int64_t num;
    if (operand(execute_data, "multiplier", &num)) {
      // The largest product of two int16_t numbers is -32768 * -32768 = 1073741824, far inside
      // int64_t, so checked() sees the true product.
      checked(return_value, of(ZEND_THIS) * num, "Product is out of range");
    }
  }

  static void div(zend_execute_data* execute_data, zval* return_value) {
    int64_t num;
    if (!operand(execute_data, "divisor", &num)) {
      return;
    }
    // Integer division by zero is undefined in C++, so it must be caught before the division
    // below.
    if (num == 0) {
      zend_throw_exception_ex(php_driver_divide_by_zero_exception_ce, 0, "Cannot divide by zero");
      return;
    }
    // The quotient is cut toward zero: -7 / 2 gives -3. The range can be left only by dividing the
    // minimum by -1; for int16_t, -32768 / -1 is 32768, which checked() refuses.
    checked(return_value, of(ZEND_THIS) / num, "Quotient is out of range");
  }

  static void mod(zend_execute_data* execute_data, zval* return_value) {
    int64_t num;
    if (!operand(execute_data, "divisor", &num)) {
      return;
    }
    if (num == 0) {
      zend_throw_exception_ex(php_driver_divide_by_zero_exception_ce, 0, "Cannot modulo by zero");
      return;
    }
    // Goes straight to put(), since a remainder is never larger in size than the dividend. Its
    // sign follows the dividend: -7 % 2 gives -1. The minimum modulo -1 is worked out in 64 bits
    // and gives 0.
    put(return_value, of(ZEND_THIS) % num);
  }

  static void abs(zend_execute_data* execute_data, zval* return_value) {
    PHP_DRIVER_PARSE_NO_ARGS();
    int64_t value = of(ZEND_THIS);
    // A two's complement range has one more negative number than positive ones: with -128 to 127
    // there is no 128 to return. Past this test the result fits, so put() needs no further check.
    if (value == Traits::min) {
      php_driver_throw_range("Value doesn't exist");
      return;
    }
    put(return_value, value < 0 ? -value : value);
  }

  static void neg(zend_execute_data* execute_data, zval* return_value) {
    PHP_DRIVER_PARSE_NO_ARGS();
    int64_t value = of(ZEND_THIS);
    // The same gap as in abs(): the minimum has no opposite in the range, while every other number
    // has one.
    if (value == Traits::min) {
      php_driver_throw_range("Value doesn't exist");
      return;
    }
    put(return_value, -value);
  }

  static void sqrt(zend_execute_data* execute_data, zval* return_value) {
    PHP_DRIVER_PARSE_NO_ARGS();
    int64_t value = of(ZEND_THIS);
    // std::sqrt of a negative number is NaN, and converting NaN to an integer is undefined, so the
    // test comes first.
    if (value < 0) {
      php_driver_throw_range("Cannot take a square root of a negative number");
      return;
    }
    // The root is cut to a whole number: 10 gives 3 and 32767 gives 181. A root is never larger
    // than the number itself here, so it fits the range.
    put(return_value, static_cast<int64_t>(std::sqrt(static_cast<double>(value))));
  }

  // Wires the class to this body. It has to run once the class entry exists and before any object
  // of the class is created.
  static void define(zend_class_entry* ce) {
    ce->create_object = create_object;
    php_driver_value_handlers* table = Traits::handlers();
    // The shared setup comes first and the handlers below are assigned after it, so these are the
    // ones that stay in the table.
    php_driver_init_value_handlers<php_driver_numeric>(table, hash);
    table->std.get_properties = get_properties;
    table->std.get_gc = php_driver_numeric_get_gc;
    table->std.compare = compare;
    table->std.cast_object = cast;
  }
};

// The methods of a small integer class, each handing over to the shared body.
#define PHP_DRIVER_SMALL_INT_METHODS(Class, Body, value_type)                                      \
  ZEND_METHOD(Class, __construct) {                                                                \
    Body::from_args(execute_data, return_value);                                                   \
  }                                                                                                \
  ZEND_METHOD(Class, __toString) {                                                                 \
    PHP_DRIVER_PARSE_NO_ARGS();                                                                    \
    RETURN_STR(zend_long_to_str(Body::of(ZEND_THIS)));                                             \
  }                                                                                                \
  ZEND_METHOD(Class, type) {                                                                       \
    PHP_DRIVER_PARSE_NO_ARGS();                                                                    \
    php_driver_numeric_type(value_type, return_value);                                             \
  }                                                                                                \
  ZEND_METHOD(Class, value) {                                                                      \
    PHP_DRIVER_PARSE_NO_ARGS();                                                                    \
    RETURN_LONG(Body::of(ZEND_THIS));                                                              \
  }                                                                                                \
  ZEND_METHOD(Class, add) {                                                                        \
    Body::add(execute_data, return_value);                                                         \
  }                                                                                                \
  ZEND_METHOD(Class, sub) {                                                                        \
    Body::sub(execute_data, return_value);                                                         \
  }                                                                                                \
  ZEND_METHOD(Class, mul) {                                                                        \
    Body::mul(execute_data, return_value);                                                         \
  }                                                                                                \
  ZEND_METHOD(Class, div) {                                                                        \
    Body::div(execute_data, return_value);                                                         \
  }                                                                                                \
  ZEND_METHOD(Class, mod) {                                                                        \
    Body::mod(execute_data, return_value);                                                         \
  }                                                                                                \
  ZEND_METHOD(Class, abs) {                                                                        \
    Body::abs(execute_data, return_value);                                                         \
  }                                                                                                \
  ZEND_METHOD(Class, neg) {                                                                        \
    Body::neg(execute_data, return_value);                                                         \
  }                                                                                                \
  ZEND_METHOD(Class, sqrt) {                                                                       \
    Body::sqrt(execute_data, return_value);                                                        \
  }                                                                                                \
  ZEND_METHOD(Class, toInt) {                                                                      \
    PHP_DRIVER_PARSE_NO_ARGS();                                                                    \
    RETURN_LONG(Body::of(ZEND_THIS));                                                              \
  }                                                                                                \
  ZEND_METHOD(Class, toDouble) {                                                                   \
    PHP_DRIVER_PARSE_NO_ARGS();                                                                    \
    RETURN_DOUBLE(Body::of(ZEND_THIS));                                                            \
  }                                                                                                \
  ZEND_METHOD(Class, min) {                                                                        \
    PHP_DRIVER_PARSE_NO_ARGS();                                                                    \
    Body::put(return_value, Body::traits_min);                                                     \
  }                                                                                                \
  ZEND_METHOD(Class, max) {                                                                        \
    PHP_DRIVER_PARSE_NO_ARGS();                                                                    \
    Body::put(return_value, Body::traits_max);                                                     \
  }

#endif
