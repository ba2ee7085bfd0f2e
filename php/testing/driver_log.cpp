/*
 * Sends text through the driver's log macros, on the calling thread or on new ones, and joins
 * those threads before returning, so the caller's text outlives its readers.
 */
#include "testing/driver_log.hpp"

#include "core/logger.hpp"

#include <thread>
#include <vector>

namespace {

// A level outside these six logs nothing.
void log_at(int level, const char* text) {
  switch (level) {
  case CASS_LOG_CRITICAL: LOG_CRITICAL("%s", text); break;
  case CASS_LOG_ERROR: LOG_ERROR("%s", text); break;
  case CASS_LOG_WARN: LOG_WARN("%s", text); break;
  case CASS_LOG_INFO: LOG_INFO("%s", text); break;
  case CASS_LOG_DEBUG: LOG_DEBUG("%s", text); break;
  case CASS_LOG_TRACE: LOG_TRACE("%s", text); break;
  default: break;
  }
}

} // namespace

void php_driver_test_log(int level, const char* text, bool on_other_thread) {
  if (on_other_thread) {
    std::thread logger(log_at, level, text);
    logger.join();
  } else {
    log_at(level, text);
  }
}

void php_driver_test_log_from_threads(int threads, int lines, const char* text,
                                      void (*between)(void* data), void* data) {
  std::vector<std::thread> loggers;
  // Joins on each way out. If starting the third thread throws while two are running, destroying
  // the vector with joinable threads would otherwise terminate the process.
  struct Joiner {
    std::vector<std::thread>& threads;
    ~Joiner() {
      for (std::thread& thread : threads)
        thread.join();
    }
  } joiner{loggers};
  for (int i = 0; i < threads; ++i) {
    loggers.emplace_back([lines, text] {
      for (int line = 0; line < lines; ++line)
        LOG_ERROR("%s", text);
    });
  }
  between(data);
}

int php_driver_test_log_level() {
  return cass::Logger::log_level();
}
