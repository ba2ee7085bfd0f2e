/*
 * Implements a PHP date value held as one unsigned 32-bit day number with 1970-01-01 in the middle
 * of the range. Seconds from the constructor or a DateTime pass through day_from_seconds, which
 * checks the range and drops the time of day; seconds_of goes the other way and gives the start of
 * the day. Comparing and hashing use the raw day number. php_driver_define_date must run before
 * any object is created.
 */
#include "Qor/Date.hpp"

#include "Qor/Exception.hpp"
#include "Qor/Time.hpp"
#include "Qor/Value.hpp"
#include "util/date_time.hpp"
#include "util/hash.hpp"
#include "util/value_object.hpp"

#include "Qor/Date_arginfo.h"

#include <Zend/zend_exceptions.h>

zend_class_entry* php_driver_date_ce = nullptr;

namespace {

php_driver_value_handlers date_handlers;

const int64_t SECONDS_PER_DAY = 86400;
const int64_t EPOCH_DAY = int64_t(1) << 31; // the day number of 1970-01-01
// The seconds whose days the 32-bit day number can hold: day 0 to day 2^32 - 1.
const int64_t MIN_SECONDS = -EPOCH_DAY * SECONDS_PER_DAY;
// Ends one second before the day after the last one, so the whole last day is accepted.
const int64_t MAX_SECONDS = EPOCH_DAY * SECONDS_PER_DAY - 1;

// The day of an instant: the day that began at or before it, so that 1969-12-31 23:59:59 is
// 1969-12-31. Throws for seconds past the days that a date can hold, instead of keeping the low
// 32 bits of the day.
bool day_from_seconds(int64_t seconds, cass_uint32_t* date) {
  // Checked before the cast below, which would silently wrap. As an example, -1 second floors to
  // day -1 and is stored as 2147483647, while 0 is stored as 2147483648.
  if (seconds < MIN_SECONDS || seconds > MAX_SECONDS) {
    zval given;
    ZVAL_LONG(&given, seconds);
    php_driver_throw_bad_argument(&given, "seconds",
                                  "between -185542587187200 and 185542587187199");
    return false;
  }
  *date = static_cast<cass_uint32_t>(php_driver_floor_div(seconds, SECONDS_PER_DAY) + EPOCH_DAY);
  return true;
}

// Passes a time of day of 0, so the result is midnight UTC: day number 2147483649 gives 86400.
int64_t seconds_of(const php_driver_date* self) {
  return cass_date_time_to_epoch(self->date, 0);
}

zend_object* date_create_object(zend_class_entry* ce) {
  auto* self = static_cast<php_driver_date*>(zend_object_alloc(sizeof(php_driver_date), ce));
  // Day number 0 is the earliest date, not 1970-01-01; an object whose constructor never ran holds
  // it.
  self->date = 0;
  zend_object_std_init(&self->std, ce);
  object_properties_init(&self->std, ce);
  self->std.handlers = &date_handlers.std;
  return &self->std;
}

HashTable* date_get_properties(zend_object* object) {
  HashTable* properties = php_driver_value_properties(object);
  zval value;
  php_driver_value_type(CASS_VALUE_TYPE_DATE, &value);
  php_driver_value_property(properties, "type", &value);
  ZVAL_LONG(&value, seconds_of(php_driver_fetch<php_driver_date>(object)));
  php_driver_value_property(properties, "seconds", &value);
  return properties;
}

int date_compare(zval* a, zval* b) {
  PHP_DRIVER_COMPARE_VALUE_OBJECTS(a, b);
  cass_uint32_t x = php_driver_fetch<php_driver_date>(a)->date;
  cass_uint32_t y = php_driver_fetch<php_driver_date>(b)->date;
  // Compared and not subtracted, because an unsigned difference would wrap when x is smaller.
  return x < y ? -1 : (x > y ? 1 : 0);
}

uint32_t date_hash(zval* object) {
  // Unsigned addition wraps past 2^32, which is harmless for a hash; equal dates still get equal
  // hashes.
  return php_driver_fetch<php_driver_date>(object)->date + 527;
}

} // namespace

// Reads an optional number of seconds and stores its day. The constructor forwards its own call
// frame here.
void php_driver_date_from_args(INTERNAL_FUNCTION_PARAMETERS) {
  zval* seconds = nullptr;
  PHP_DRIVER_PARSE_ARGS("|z", &seconds);
  cass_uint32_t date;
  // Only a missing argument means the current time. An explicit null arrives as a non-null pointer
  // to a null value and is refused below, as are floats and numeric strings.
  if (seconds == nullptr) {
    if (!day_from_seconds(php_driver_now_seconds(), &date)) return;
  } else if (Z_TYPE_P(seconds) == IS_LONG) {
    if (!day_from_seconds(Z_LVAL_P(seconds), &date)) return;
  } else {
    php_driver_throw_bad_argument(seconds, "seconds", "a number of seconds since the Unix Epoch");
    return;
  }
  // The target is fetched only after the day is known to be valid, so a failed call leaves it
  // untouched.
  php_driver_value_target<php_driver_date>(execute_data, return_value, php_driver_date_ce)->date =
      date;
}

// Takes a raw day number, not seconds. Every 32-bit value is a valid day, so there is nothing to
// check.
void php_driver_date_new(cass_uint32_t date, zval* out) {
  object_init_ex(out, php_driver_date_ce);
  php_driver_fetch<php_driver_date>(out)->date = date;
}

ZEND_METHOD(Qor_Date, __construct) {
  php_driver_date_from_args(INTERNAL_FUNCTION_PARAM_PASSTHRU);
}

ZEND_METHOD(Qor_Date, type) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_value_type(CASS_VALUE_TYPE_DATE, return_value);
}

ZEND_METHOD(Qor_Date, seconds) {
  PHP_DRIVER_PARSE_NO_ARGS();
  RETURN_LONG(seconds_of(php_driver_fetch<php_driver_date>(ZEND_THIS)));
}

// Joins the date with an optional Qor\Time; a missing or null one means midnight. Day 2147483649
// with 1500000000 nanoseconds gives 86400 + 1 = 86401 seconds, and the half second is dropped.
ZEND_METHOD(Qor_Date, toDateTime) {
  zval* time = nullptr;
  PHP_DRIVER_PARSE_ARGS("|O!", &time, php_driver_time_ce);
  // The time of day counts in whole seconds; it lies within the day, so the sum cannot go wrong.
  int64_t nanoseconds = time != nullptr ? php_driver_fetch<php_driver_time>(time)->time : 0;
  int64_t seconds = seconds_of(php_driver_fetch<php_driver_date>(ZEND_THIS)) +
                    php_driver_floor_div(nanoseconds, 1000000000);
  php_driver_datetime_from_seconds(seconds, return_value);
}

ZEND_METHOD(Qor_Date, fromDateTime) {
  zval* datetime;
  PHP_DRIVER_PARSE_ARGS("O", &datetime, php_driver_datetime_ce());
  int64_t seconds;
  if (!php_driver_datetime_timestamp(datetime, &seconds)) {
    // A failure without a pending exception becomes null; with one, the method just returns and
    // lets it propagate.
    if (!EG(exception)) RETURN_NULL();
    return;
  }
  cass_uint32_t date;
  // Discards the time of day, so toDateTime() without a time gives back midnight, not the original
  // instant.
  if (!day_from_seconds(seconds, &date)) return;
  php_driver_date_new(date, return_value);
}

ZEND_METHOD(Qor_Date, __toString) {
  PHP_DRIVER_PARSE_NO_ARGS();
  RETURN_STR(zend_strpprintf(
      0, "Qor\\Date(seconds=" ZEND_LONG_FMT ")",
      static_cast<zend_long>(seconds_of(php_driver_fetch<php_driver_date>(ZEND_THIS)))));
}

// Qor\Value has to be registered first, as its class entry is passed by value. Creating a date
// before this has finished would give it an incomplete handler table.
void php_driver_define_date() {
  php_driver_date_ce = register_class_Qor_Date(php_driver_value_ce);
  php_driver_date_ce->create_object = date_create_object;
  php_driver_init_value_handlers<php_driver_date>(&date_handlers, date_hash);
  date_handlers.std.get_properties = date_get_properties;
  date_handlers.std.get_gc = php_driver_value_get_gc;
  date_handlers.std.compare = date_compare;
}
