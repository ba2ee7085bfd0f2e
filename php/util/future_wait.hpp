// The wait on a driver future with a timeout in seconds, and the conversion of a future's error
// into its exception.
#ifndef QOR_PHP_UTIL_FUTURE_WAIT_HPP
#define QOR_PHP_UTIL_FUTURE_WAIT_HPP

#include "php_driver.hpp"

// timeout: null/absent (no limit) or seconds greater than zero. 0 when the future completed, -1
// with Qor\Exception\TimeoutException or a bad-argument error pending.
int php_driver_future_wait_timed(CassFuture* future, zval* timeout);

// 0 when the completed future holds no error; -1 after throwing its error.
int php_driver_future_is_error(CassFuture* future);

#endif
