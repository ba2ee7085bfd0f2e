// The bridge from the driver's log to a file named by "qor.log", or to the standard error stream.
#ifndef QOR_PHP_UTIL_LOG_HPP
#define QOR_PHP_UTIL_LOG_HPP

#include "php_driver.hpp"

// Creates the lock around the log path, sets the driver's level to ERROR and installs the
// callback. Runs once per module load, from the globals constructor (PHP thread).
void php_driver_log_setup();

// Installs the driver's no-op callback, waits until no driver thread is still inside ours, then
// destroys the lock and the stored path. Runs from the globals destructor (PHP thread).
void php_driver_log_teardown();

// The driver's log callback. Runs on any thread, several at once; it never calls into the engine.
void php_driver_log_callback(const CassLogMessage* message, void* data);

ZEND_INI_MH(php_driver_on_update_log);
ZEND_INI_MH(php_driver_on_update_log_level);

#endif
