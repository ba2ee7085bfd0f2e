#include "Qor/Time.hpp"

#include "Qor/Exception.hpp"
#include "Qor/Value.hpp"
#include "util/date_time.hpp"
#include "util/hash.hpp"
#include "util/math.hpp"
#include "util/value_object.hpp"

#include "Qor/Time_arginfo.h"

zend_class_entry* php_driver_time_ce = nullptr;

namespace {

php_driver_value_handlers time_handlers;

const int64_t NANOSECONDS_PER_DAY = INT64_C(86400000000000);

// Throws the range message for nanoseconds outside the day, showing given.
bool check_range(int64_t nanoseconds, zval* given) {
  if (nanoseconds >= 0 && nanoseconds < NANOSECONDS_PER_DAY) return true;
  zval number;
  if (given == nullptr) {
    ZVAL_LONG(&number, nanoseconds);
    given = &number;
  }
  php_driver_throw_bad_argument(given, "nanoseconds", "nanoseconds since midnight");
  return false;
}

zend_object* time_create_object(zend_class_entry* ce) {
  auto* self = static_cast<php_driver_time*>(zend_object_alloc(sizeof(php_driver_time), ce));
  self->time = 0;
  zend_object_std_init(&self->std, ce);
  object_properties_init(&self->std, ce);
  self->std.handlers = &time_handlers.std;
  return &self->std;
}

HashTable* time_get_properties(zend_object* object) {
  HashTable* properties = php_driver_value_properties(object);
  zval value;
  php_driver_value_type(CASS_VALUE_TYPE_TIME, &value);
  php_driver_value_property(properties, "type", &value);
  ZVAL_STR(&value, php_driver_time_to_string(php_driver_fetch<php_driver_time>(object)));
  php_driver_value_property(properties, "nanoseconds", &value);
  return properties;
}

int time_compare(zval* a, zval* b) {
  PHP_DRIVER_COMPARE_VALUE_OBJECTS(a, b);
  int64_t x = php_driver_fetch<php_driver_time>(a)->time;
  int64_t y = php_driver_fetch<php_driver_time>(b)->time;
  return x < y ? -1 : (x > y ? 1 : 0);
}

uint32_t time_hash(zval* object) {
  return php_driver_hash_int64(php_driver_fetch<php_driver_time>(object)->time);
}

} // namespace

zend_string* php_driver_time_to_string(const php_driver_time* time) {
  return zend_strpprintf(0, ZEND_LONG_FMT, static_cast<zend_long>(time->time));
}

void php_driver_time_from_args(INTERNAL_FUNCTION_PARAMETERS) {
  zval* nanoseconds = nullptr;
  PHP_DRIVER_PARSE_ARGS("|z", &nanoseconds);
  int64_t value;
  if (nanoseconds == nullptr) {
    value = php_driver_floor_mod(php_driver_now_nanoseconds(), NANOSECONDS_PER_DAY);
  } else if (Z_TYPE_P(nanoseconds) == IS_LONG) {
    value = Z_LVAL_P(nanoseconds);
    if (!check_range(value, nanoseconds)) return;
  } else if (Z_TYPE_P(nanoseconds) == IS_STRING) {
    int64_t parsed;
    if (!php_driver_text_to_bigint(Z_STRVAL_P(nanoseconds), Z_STRLEN_P(nanoseconds), &parsed)) {
      return;
    }
    value = parsed;
    if (!check_range(value, nanoseconds)) return;
  } else {
    php_driver_throw_bad_argument(
        nanoseconds, "nanoseconds",
        "a string or int representing a number of nanoseconds since midnight");
    return;
  }
  php_driver_value_target<php_driver_time>(execute_data, return_value, php_driver_time_ce)->time =
      value;
}

bool php_driver_time_new(cass_int64_t nanoseconds, zval* out) {
  if (!check_range(nanoseconds, nullptr)) {
    ZVAL_UNDEF(out);
    return false;
  }
  object_init_ex(out, php_driver_time_ce);
  php_driver_fetch<php_driver_time>(out)->time = nanoseconds;
  return true;
}

ZEND_METHOD(Qor_Time, __construct) {
  php_driver_time_from_args(INTERNAL_FUNCTION_PARAM_PASSTHRU);
}

ZEND_METHOD(Qor_Time, type) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_value_type(CASS_VALUE_TYPE_TIME, return_value);
}

ZEND_METHOD(Qor_Time, seconds) {
  PHP_DRIVER_PARSE_NO_ARGS();
  RETURN_LONG(php_driver_fetch<php_driver_time>(ZEND_THIS)->time / 1000000000);
}

ZEND_METHOD(Qor_Time, fromDateTime) {
  zval* datetime;
  PHP_DRIVER_PARSE_ARGS("O", &datetime, php_driver_datetime_ce());
  int64_t seconds;
  if (!php_driver_datetime_timestamp(datetime, &seconds)) {
    if (!EG(exception)) RETURN_NULL();
    return;
  }
  // The time of day since the midnight at or before the instant: never negative, also before
  // 1970.
  php_driver_time_new(cass_time_from_epoch(seconds), return_value);
}

ZEND_METHOD(Qor_Time, __toString) {
  PHP_DRIVER_PARSE_NO_ARGS();
  RETURN_STR(php_driver_time_to_string(php_driver_fetch<php_driver_time>(ZEND_THIS)));
}

void php_driver_define_time() {
  php_driver_time_ce = register_class_Qor_Time(php_driver_value_ce);
  php_driver_time_ce->create_object = time_create_object;
  php_driver_init_value_handlers<php_driver_time>(&time_handlers, time_hash);
  time_handlers.std.get_properties = time_get_properties;
  time_handlers.std.get_gc = php_driver_value_get_gc;
  time_handlers.std.compare = time_compare;
}
