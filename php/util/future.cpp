/*
 * Blocks the calling thread on a driver future, with or without a limit, and turns a failed future
 * into a PHP exception. The wait reports only completion, so a caller asks for the future's error
 * afterwards. Timeouts pass through one conversion to microseconds that refuses whatever cannot be
 * counted.
 */
#include "util/future.hpp"

#include "Qor/Exception.hpp"

#include <Zend/zend_exceptions.h>

#include <cmath>

namespace {

// The largest whole number of seconds whose microsecond count fits in 64 bits.
constexpr zend_long max_whole_seconds = static_cast<zend_long>(UINT64_MAX / 1000000u);

} // namespace

bool php_driver_seconds_to_us(const zval* seconds, uint64_t* out) {
  if (Z_TYPE_P(seconds) == IS_LONG) {
    zend_long value = Z_LVAL_P(seconds);
    // On a 64-bit build the limit is 18446744073709 seconds; one more would wrap the product.
    if (value <= 0 || value > max_whole_seconds) return false;
    *out = static_cast<uint64_t>(value) * 1000000u;
    return true;
  }
  if (Z_TYPE_P(seconds) == IS_DOUBLE) {
    double value = Z_DVAL_P(seconds);
    // NaN fails the first test; infinity and anything past 2^64 microseconds the second.
    if (!(value > 0.0)) return false;
    // Rounding up keeps a tiny timeout from becoming zero: 0.0000001 s is 0.1 microseconds and
    // waits 1.
    double us = std::ceil(value * 1000000.0);
    if (!(us < 18446744073709551616.0)) return false;
    *out = static_cast<uint64_t>(us);
    return true;
  }
  return false;
}

int php_driver_future_wait_timed(CassFuture* future, zval* timeout) {
  if (cass_future_ready(future)) return 0;
  if (timeout == nullptr || Z_TYPE_P(timeout) == IS_UNDEF || Z_TYPE_P(timeout) == IS_NULL) {
    cass_future_wait(future);
    return 0;
  }
  uint64_t us = 0;
  if (!php_driver_seconds_to_us(timeout, &us)) {
    php_driver_throw_bad_argument(timeout, "timeout", "an positive number of seconds or null");
    return -1;
  }
  if (cass_future_wait_timed(future, us)) return 0;
  zend_throw_exception_ex(php_driver_timeout_exception_ce, 0,
                          "Future hasn't resolved within %f seconds",
                          static_cast<double>(us) / 1000000.0);
  return -1;
}

int php_driver_future_is_error(CassFuture* future) {
  CassError rc = cass_future_error_code(future);
  if (rc == CASS_OK) return 0;
  const char* message = nullptr;
  size_t length = 0;
  cass_future_error_message(future, &message, &length);
  // The message is the server's bytes, all of them: a formatted text would end at a NUL byte.
  zend_object* exception =
      zend_throw_exception(php_driver_exception_ce_for_error(rc), "", static_cast<zend_long>(rc));
  zval text;
  // Copies the bytes, since the message belongs to the future.
  ZVAL_STRINGL(&text, message != nullptr ? message : "", message != nullptr ? length : 0);
  zend_update_property_ex(exception->ce, exception, ZSTR_KNOWN(ZEND_STR_MESSAGE), &text);
  // The property took its own reference, so this one is dropped.
  zval_ptr_dtor(&text);
  return -1;
}

int php_driver_compare_same_class(zval* a, zval* b) {
  // Leaves the function when either side is not an object, so the class reads below see objects
  // only. Different classes give 1 in both directions: unequal, with no order.
  ZEND_COMPARE_OBJECTS_FALLBACK(a, b);
  return Z_OBJCE_P(a) == Z_OBJCE_P(b) ? 0 : 1;
}
