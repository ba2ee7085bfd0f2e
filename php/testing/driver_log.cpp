#include "testing/driver_log.hpp"

#include "logger.hpp"

#include <thread>

namespace {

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

int php_driver_test_log_level() {
  return cass::Logger::log_level();
}
