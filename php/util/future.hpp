// Waiting on a driver future from the request thread, and turning its error into the module's
// exception. Every synchronous method of the session, the pages and the futures goes through here.
#ifndef QOR_PHP_UTIL_FUTURE_HPP
#define QOR_PHP_UTIL_FUTURE_HPP

#include "php_driver.hpp"

#include <cstdint>

// Reads a timeout in seconds (an integer or float greater than 0) as whole microseconds, a float
// rounded up. False for any other value, and for values too large to count in 64 bits, so no
// conversion can wrap; the caller throws its own bad-argument message.
bool php_driver_seconds_to_us(const zval* seconds, uint64_t* out);

// Waits for the future. A null or undefined timeout (or none) waits without limit. Returns 0 once
// the future has completed, or -1 with an exception pending: the bad-argument exception for a
// timeout that is not a positive number of seconds, or Qor\Exception\TimeoutException when the
// future does not complete in time (the driver request goes on; a later wait may succeed). A
// completed future never looks at the timeout.
int php_driver_future_wait_timed(CassFuture* future, zval* timeout);

// For a completed future: 0 when it holds no error, else -1 after throwing the class mapped from
// its code, with the code and the future's message.
int php_driver_future_is_error(CassFuture* future);

// The compare handler of the classes whose objects are all alike: equal to any object of the same
// class, unequal to anything else.
int php_driver_compare_same_class(zval* a, zval* b);

#endif
