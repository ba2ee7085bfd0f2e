// The process-wide log sink: a level and a callback with its user data. There is no queue and no
// log thread: a message is formatted on the thread that logs it and handed to the callback there.
#ifndef QOR_LOGGER_HPP
#define QOR_LOGGER_HPP

#include "cass.h"

#include <atomic>

namespace cass {

class Logger {
public:
  static CassLogLevel log_level() {
    return static_cast<CassLogLevel>(level_.load(std::memory_order_relaxed));
  }
  static void set_log_level(CassLogLevel level) {
    level_.store(static_cast<int>(level), std::memory_order_relaxed);
  }

  // The callback and its data are swapped as one record, so no thread ever calls a new callback
  // with an old user data pointer. A null callback installs the no-op callback.
  static void set_callback(CassLogCallback callback, void* data);

  // Formats and dispatches one message. Call sites test the level first (through the LOG_*
  // macros) so that a disabled message costs one comparison; this tests it again.
  static void log(CassLogLevel severity, const char* file, int line, const char* function,
                  const char* format, ...) __attribute__((format(printf, 5, 6)));

  static void default_callback(const CassLogMessage* message, void* data);
  static void noop_callback(const CassLogMessage* message, void* data);

private:
  static std::atomic<int> level_;
};

} // namespace cass

#define QOR_LOG(severity, ...)                                                          \
  do {                                                                                  \
    if (::cass::Logger::log_level() >= (severity)) {                                    \
      ::cass::Logger::log((severity), __FILE__, __LINE__, __PRETTY_FUNCTION__, __VA_ARGS__); \
    }                                                                                   \
  } while (0)

#define LOG_CRITICAL(...) QOR_LOG(CASS_LOG_CRITICAL, __VA_ARGS__)
#define LOG_ERROR(...) QOR_LOG(CASS_LOG_ERROR, __VA_ARGS__)
#define LOG_WARN(...) QOR_LOG(CASS_LOG_WARN, __VA_ARGS__)
#define LOG_INFO(...) QOR_LOG(CASS_LOG_INFO, __VA_ARGS__)
#define LOG_DEBUG(...) QOR_LOG(CASS_LOG_DEBUG, __VA_ARGS__)
#define LOG_TRACE(...) QOR_LOG(CASS_LOG_TRACE, __VA_ARGS__)

#endif
