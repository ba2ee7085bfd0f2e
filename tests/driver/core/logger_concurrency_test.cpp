#include "core/logger.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Two sinks, each with its own data. A callback that ever sees the other sink's data means the
// callback and data were not swapped together.
struct SinkData {
  std::atomic<int> calls{0};
  std::atomic<int> mismatched{0};
};

SinkData sink_a;
SinkData sink_b;

void callback_a(const CassLogMessage* message, void* data) {
  if (data != &sink_a || message->message[0] != 'm') sink_a.mismatched.fetch_add(1);
  sink_a.calls.fetch_add(1);
}

void callback_b(const CassLogMessage* message, void* data) {
  if (data != &sink_b || message->message[0] != 'm') sink_b.mismatched.fetch_add(1);
  sink_b.calls.fetch_add(1);
}

TEST(LoggerConcurrencyTest, LoggingWhileLevelAndCallbackChange) {
  cass_log_set_level(CASS_LOG_INFO);
  cass_log_set_callback(callback_a, &sink_a);

  const int kLoggers = 8;
  const int kMessages = 2000;
  std::atomic<int> running{kLoggers};
  std::vector<std::thread> loggers;
  for (int t = 0; t < kLoggers; ++t) {
    loggers.emplace_back([t, &running]() {
      for (int i = 0; i < kMessages; ++i) {
        LOG_ERROR("message %d from %d", i, t);
        LOG_DEBUG("message %d from %d", i, t); // passes only while the level allows it
      }
      running.fetch_sub(1);
    });
  }

  std::thread changer([&running]() {
    bool flip = false;
    while (running.load() > 0) {
      flip = !flip;
      if (flip) {
        cass_log_set_callback(callback_b, &sink_b);
        cass_log_set_level(CASS_LOG_TRACE);
      } else {
        cass_log_set_callback(callback_a, &sink_a);
        cass_log_set_level(CASS_LOG_ERROR);
      }
      std::this_thread::yield();
    }
  });

  for (std::thread& thread : loggers) thread.join();
  changer.join();

  cass_log_set_level(CASS_LOG_WARN);
  cass_log_set_callback(cass::Logger::default_callback, nullptr);

  EXPECT_EQ(sink_a.mismatched.load(), 0);
  EXPECT_EQ(sink_b.mismatched.load(), 0);
  int calls = sink_a.calls.load() + sink_b.calls.load();
  // Every ERROR message is logged (the level never drops below ERROR); DEBUG ones only sometimes.
  EXPECT_GE(calls, kLoggers * kMessages);
  EXPECT_LE(calls, 2 * kLoggers * kMessages);
}

} // namespace
