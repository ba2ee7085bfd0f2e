// Clock reads and DateTime conversions of the date and time classes. Every division of a
// signed instant here rounds toward minus infinity: a moment before 1970 belongs to the second
// (and the day) that began before it.
#ifndef QOR_PHP_UTIL_DATE_TIME_HPP
#define QOR_PHP_UTIL_DATE_TIME_HPP

#include "php_driver.hpp"

#include <cstdint>

inline int64_t php_driver_floor_div(int64_t a, int64_t b) {
  int64_t q = a / b;
  if (a % b != 0 && ((a < 0) != (b < 0))) --q;
  return q;
}

inline int64_t php_driver_floor_mod(int64_t a, int64_t b) {
  return a - php_driver_floor_div(a, b) * b;
}

// The system clock: whole seconds, and nanoseconds, since the Unix epoch (UTC).
int64_t php_driver_now_seconds();
int64_t php_driver_now_nanoseconds();

// The date extension's DateTime class.
zend_class_entry* php_driver_datetime_ce();

// A new DateTime at the given second since the Unix epoch, in UTC. False with an exception
// thrown when the date extension refuses it.
bool php_driver_datetime_from_seconds(int64_t seconds, zval* out);

// Calls getTimestamp() on a DateTime. True with *seconds set when it answered an integer; false
// otherwise (an exception that the call threw stays pending).
bool php_driver_datetime_timestamp(zval* datetime, int64_t* seconds);

#endif
