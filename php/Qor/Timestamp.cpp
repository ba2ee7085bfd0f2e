/*
 * Keeps one signed 64-bit count of milliseconds in each object and gives it back to scripts as
 * seconds, a microtime, a DateTime or decimal text. Arguments from a script come in through
 * php_driver_timestamp_from_args, which checks for overflow before it picks the object to write;
 * C++ code with a ready count uses php_driver_timestamp_new instead. Registration has to run
 * before either, as it sets the class entry, the create hook and the handler table that new
 * objects point to.
 */
#include "Qor/Timestamp.hpp"

#include "Qor/Exception.hpp"
#include "Qor/Value.hpp"
#include "util/date_time.hpp"
#include "util/hash.hpp"
#include "util/value_object.hpp"

#include "Qor/Timestamp_arginfo.h"

#include <Zend/zend_exceptions.h>

#include <cinttypes>

zend_class_entry* php_driver_timestamp_ce = nullptr;

namespace {

php_driver_value_handlers timestamp_handlers;

int64_t milliseconds_of(zend_object* object) {
  return php_driver_fetch<php_driver_timestamp>(object)->timestamp;
}

zend_object* timestamp_create_object(zend_class_entry* ce) {
  auto* self =
      static_cast<php_driver_timestamp*>(zend_object_alloc(sizeof(php_driver_timestamp), ce));
  // Zero is the epoch, so an object whose constructor threw still holds a definite instant.
  self->timestamp = 0;
  zend_object_std_init(&self->std, ce);
  object_properties_init(&self->std, ce);
  self->std.handlers = &timestamp_handlers.std;
  return &self->std;
}

HashTable* timestamp_get_properties(zend_object* object) {
  HashTable* properties = php_driver_value_properties(object);
  int64_t milliseconds = milliseconds_of(object);
  zval value;
  php_driver_value_type(CASS_VALUE_TYPE_TIMESTAMP, &value);
  php_driver_value_property(properties, "type", &value);
  // Both divisions truncate toward zero, so the parts share a sign and add up again: -1500 gives
  // seconds -1 and microseconds -500000.
  ZVAL_LONG(&value, milliseconds / 1000);
  php_driver_value_property(properties, "seconds", &value);
  ZVAL_LONG(&value, (milliseconds % 1000) * 1000);
  php_driver_value_property(properties, "microseconds", &value);
  return properties;
}

int timestamp_compare(zval* a, zval* b) {
  PHP_DRIVER_COMPARE_VALUE_OBJECTS(a, b);
  int64_t x = milliseconds_of(Z_OBJ_P(a));
  int64_t y = milliseconds_of(Z_OBJ_P(b));
  // Comparing avoids x - y, which could overflow for instants far apart.
  return x < y ? -1 : (x > y ? 1 : 0);
}

uint32_t timestamp_hash(zval* object) {
  return php_driver_hash_int64(milliseconds_of(Z_OBJ_P(object)));
}

} // namespace

void php_driver_timestamp_from_args(INTERNAL_FUNCTION_PARAMETERS) {
  zend_long seconds = 0;
  zend_long microseconds = 0;
  PHP_DRIVER_PARSE_ARGS("|ll", &seconds, &microseconds);
  // An explicit 0 is not the same as no argument: it means the epoch, not the current time.
  if (ZEND_NUM_ARGS() == 0) seconds = php_driver_now_seconds();
  // Sub-millisecond digits are dropped; an instant past the 64-bit milliseconds is refused
  // rather than wrapped around.
  int64_t milliseconds;
  // Seconds 1 and microseconds 500999 give 1000 + 500 = 1500. The sum needs its own check:
  // 9223372036854775 seconds still fit after the multiplication, but 808000 microseconds more do
  // not.
  if (__builtin_mul_overflow(static_cast<int64_t>(seconds), INT64_C(1000), &milliseconds) ||
      __builtin_add_overflow(milliseconds, static_cast<int64_t>(microseconds / 1000),
                             &milliseconds)) {
    zend_throw_exception_ex(php_driver_range_exception_ce, 0,
                            "Value is too small or too big for timestamp: " ZEND_LONG_FMT
                            " seconds and " ZEND_LONG_FMT " microseconds",
                            seconds, microseconds);
    return;
  }
  // The target is chosen after the checks, so a refused call changes no object.
  php_driver_value_target<php_driver_timestamp>(execute_data, return_value, php_driver_timestamp_ce)
      ->timestamp = milliseconds;
}

void php_driver_timestamp_new(cass_int64_t milliseconds, zval* out) {
  object_init_ex(out, php_driver_timestamp_ce);
  php_driver_fetch<php_driver_timestamp>(out)->timestamp = milliseconds;
}

ZEND_METHOD(Qor_Timestamp, __construct) {
  php_driver_timestamp_from_args(INTERNAL_FUNCTION_PARAM_PASSTHRU);
}

ZEND_METHOD(Qor_Timestamp, type) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_value_type(CASS_VALUE_TYPE_TIMESTAMP, return_value);
}

ZEND_METHOD(Qor_Timestamp, time) {
  PHP_DRIVER_PARSE_NO_ARGS();
  // Truncates as the seconds property does: -1500 gives -1, while toDateTime floors to -2.
  RETURN_LONG(milliseconds_of(Z_OBJ_P(ZEND_THIS)) / 1000);
}

ZEND_METHOD(Qor_Timestamp, microtime) {
  bool as_float = false;
  PHP_DRIVER_PARSE_ARGS("|b", &as_float);
  int64_t milliseconds = milliseconds_of(Z_OBJ_P(ZEND_THIS));
  if (as_float) RETURN_DOUBLE(static_cast<double>(milliseconds) / 1000.0);
  int64_t seconds = milliseconds / 1000;
  // The remainder keeps the sign of the count: 1500 prints as "0.50000000 1", -1500 as
  // "-0.50000000 -1".
  double fraction = static_cast<double>(milliseconds - seconds * 1000) / 1000.0;
  // The engine's formatter prints %F without the C library's locale.
  RETURN_STR(zend_strpprintf(0, "%.8F " ZEND_LONG_FMT, fraction, static_cast<zend_long>(seconds)));
}

ZEND_METHOD(Qor_Timestamp, toDateTime) {
  PHP_DRIVER_PARSE_NO_ARGS();
  // The second that holds the instant: -1500 ms lies in 1969-12-31 23:59:58.
  php_driver_datetime_from_seconds(php_driver_floor_div(milliseconds_of(Z_OBJ_P(ZEND_THIS)), 1000),
                                   return_value);
}

ZEND_METHOD(Qor_Timestamp, __toString) {
  PHP_DRIVER_PARSE_NO_ARGS();
  // The text is the raw millisecond count, not seconds.
  RETURN_STR(zend_strpprintf(0, ZEND_LONG_FMT,
                             static_cast<zend_long>(milliseconds_of(Z_OBJ_P(ZEND_THIS)))));
}

void php_driver_define_timestamp() {
  php_driver_timestamp_ce = register_class_Qor_Timestamp(php_driver_value_ce);
  php_driver_timestamp_ce->create_object = timestamp_create_object;
  php_driver_init_value_handlers<php_driver_timestamp>(&timestamp_handlers, timestamp_hash);
  // These slots are set after the general initialisation of the table so that they are the ones
  // that stay.
  timestamp_handlers.std.get_properties = timestamp_get_properties;
  timestamp_handlers.std.get_gc = php_driver_value_get_gc;
  timestamp_handlers.std.compare = timestamp_compare;
}
