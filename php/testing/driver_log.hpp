// The test hooks' way into the driver's logger. Kept apart from the engine's headers, whose
// syslog.h claims the names LOG_INFO and LOG_DEBUG that the driver's log macros use.
#ifndef QOR_PHP_TESTING_DRIVER_LOG_HPP
#define QOR_PHP_TESTING_DRIVER_LOG_HPP

// Logs text through the driver's LOG_* path at level, on this thread or on a new thread that is
// joined before returning. May throw std::system_error when no thread can be started.
void php_driver_test_log(int level, const char* text, bool on_other_thread);

// Starts `threads` threads that each log text `lines` times at ERROR, runs between() on the
// calling thread while they do, then joins them. May throw std::system_error.
void php_driver_test_log_from_threads(int threads, int lines, const char* text,
                                      void (*between)(void* data), void* data);

// The driver's current log level.
int php_driver_test_log_level();

#endif
