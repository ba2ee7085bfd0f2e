/*
 * Reads the system clock and converts between Unix seconds and the date extension's DateTime
 * objects. Seconds become an object by way of a timestamp text that the extension parses, and an
 * object gives its seconds back through its own method.
 */
#include "util/date_time.hpp"

#include "Qor/Exception.hpp"

#include <Zend/zend_exceptions.h>
#include <Zend/zend_interfaces.h>
// The date extension's header has no C++ linkage block of its own.
extern "C" {
#include <ext/date/php_date.h>
}

#include <cinttypes>
#include <cstdio>
#include <ctime>

int64_t php_driver_now_seconds() {
  return static_cast<int64_t>(time(nullptr));
}

int64_t php_driver_now_nanoseconds() {
  struct timespec now;
  // Seconds are widened before scaling: 5 s and 7 ns give 5000000007.
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

zend_class_entry* php_driver_datetime_ce() {
  return php_date_get_date_ce();
}

bool php_driver_datetime_from_seconds(int64_t seconds, zval* out) {
  // "@<seconds>" is the date extension's Unix-timestamp notation: the zone is UTC.
  char text[32];
  // The sign, 19 digits, "@" and the closing NUL need 22 bytes at most.
  int length = snprintf(text, sizeof(text), "@%" PRId64, seconds);
  php_date_instantiate(php_date_get_date_ce(), out);
  if (!php_date_initialize(Z_PHPDATE_P(out), text, static_cast<size_t>(length), nullptr, nullptr,
                           0)) {
    zval_ptr_dtor(out);
    ZVAL_NULL(out);
    // An exception already pending is kept; the range exception is thrown only when there is none.
    if (!EG(exception)) {
      zend_throw_exception_ex(php_driver_range_exception_ce, 0,
                              "%" PRId64 " seconds cannot be represented as a DateTime", seconds);
    }
    return false;
  }
  return true;
}

bool php_driver_datetime_timestamp(zval* datetime, int64_t* seconds) {
  zval result;
  // Undefined from the start, so the release below is harmless when the call throws.
  ZVAL_UNDEF(&result);
  zend_call_method_with_0_params(Z_OBJ_P(datetime), Z_OBJCE_P(datetime), nullptr, "gettimestamp",
                                 &result);
  bool ok = !EG(exception) && Z_TYPE(result) == IS_LONG;
  if (ok) *seconds = Z_LVAL(result);
  zval_ptr_dtor(&result);
  return ok;
}
