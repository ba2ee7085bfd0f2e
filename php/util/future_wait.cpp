/*
 * Waits for a driver future within an optional limit in seconds, and throws the error a completed
 * future holds. The two steps are separate: a future that completed with an error still counts as
 * a successful wait.
 */
#include "util/future_wait.hpp"

#include "Qor/Exception.hpp"

#include <Zend/zend_exceptions.h>

#include <cmath>

int php_driver_future_wait_timed(CassFuture* future, zval* timeout) {
  if (cass_future_ready(future)) return 0;
  if (timeout == nullptr || Z_TYPE_P(timeout) == IS_UNDEF || Z_TYPE_P(timeout) == IS_NULL) {
    cass_future_wait(future);
    return 0;
  }
  cass_duration_t microseconds;
  // Whole seconds are bounded by division before the multiplication, so the product cannot
  // overflow.
  if (Z_TYPE_P(timeout) == IS_LONG && Z_LVAL_P(timeout) > 0 &&
      Z_LVAL_P(timeout) <= ZEND_LONG_MAX / 1000000) {
    microseconds = static_cast<cass_duration_t>(Z_LVAL_P(timeout)) * 1000000;
  } else if (Z_TYPE_P(timeout) == IS_DOUBLE && Z_DVAL_P(timeout) > 0 &&
             Z_DVAL_P(timeout) < 1.8e13) {
    // The bound of 1.8e13 s gives 1.8e19 microseconds, below 2^64, so the cast is defined; NaN
    // fails both comparisons and is refused. Rounding up turns 0.0000015 s into 2 microseconds.
    microseconds = static_cast<cass_duration_t>(std::ceil(Z_DVAL_P(timeout) * 1000000));
  } else {
    php_driver_throw_bad_argument(timeout, "timeout", "an positive number of seconds or null");
    return -1;
  }
  if (cass_future_wait_timed(future, microseconds)) return 0;
  zend_throw_exception_ex(php_driver_timeout_exception_ce, 0,
                          "Future hasn't resolved within %f seconds",
                          static_cast<double>(microseconds) / 1000000.0);
  return -1;
}

int php_driver_future_is_error(CassFuture* future) {
  CassError rc = cass_future_error_code(future);
  if (rc == CASS_OK) return 0;
  const char* message = nullptr;
  size_t length = 0;
  cass_future_error_message(future, &message, &length);
  php_driver_throw_error_message(rc, message, length);
  return -1;
}
