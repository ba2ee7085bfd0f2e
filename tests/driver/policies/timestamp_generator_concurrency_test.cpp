#include "policies/timestamp_generator.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace {

// A clock that moves on one millisecond every 100 reads. Every attempt of next() reads it at
// least once, so no millisecond can hand out more than 100 values and the sub-millisecond counter
// never runs out: every value must be distinct.
std::atomic<uint64_t> g_reads(0);
uint64_t counting_clock() {
  return 1700000000000ULL + g_reads.fetch_add(1) / 100;
}

TEST(MonotonicTimestampConcurrencyTest, EightThreadsGetDistinctIncreasingValues) {
  const int kThreads = 8;
  const int kPerThread = 20000;
  cass::SharedRefPtr<cass::MonotonicTimestampGenerator> gen(
      new cass::MonotonicTimestampGenerator(counting_clock));
  std::vector<std::vector<int64_t>> values(kThreads);
  std::atomic<bool> go(false);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      values[t].reserve(kPerThread);
      while (!go.load())
        std::this_thread::yield();
      for (int i = 0; i < kPerThread; ++i)
        values[t].push_back(gen->next());
    });
  }
  go.store(true);
  for (std::thread& thread : threads)
    thread.join();

  std::vector<int64_t> all;
  for (const std::vector<int64_t>& v : values) {
    // Each thread sees its own values strictly increase.
    EXPECT_TRUE(std::adjacent_find(v.begin(), v.end(),
                                   [](int64_t a, int64_t b) { return a >= b; }) == v.end());
    all.insert(all.end(), v.begin(), v.end());
  }
  std::sort(all.begin(), all.end());
  EXPECT_TRUE(std::adjacent_find(all.begin(), all.end()) == all.end());
  EXPECT_EQ(static_cast<size_t>(kThreads * kPerThread), all.size());
}

// The real clock shared by eight threads: values never go backwards for any thread. (Many calls
// may fall into one millisecond here, so the overflow warning is silenced.)
TEST(MonotonicTimestampConcurrencyTest, RealClockNeverGoesBackwards) {
  cass_log_set_level(CASS_LOG_DISABLED);
  CassTimestampGen* handle = cass_timestamp_gen_monotonic_new();
  cass::TimestampGenerator* gen = cass::to_timestamp_gen(handle);
  std::vector<std::thread> threads;
  std::atomic<int> failures(0);
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      int64_t previous = 0;
      for (int i = 0; i < 500; ++i) {
        int64_t value = gen->next();
        if (value < previous) failures.fetch_add(1);
        previous = value;
      }
    });
  }
  for (std::thread& thread : threads)
    thread.join();
  EXPECT_EQ(0, failures.load());
  cass_timestamp_gen_free(handle);
  cass_log_set_level(CASS_LOG_WARN);
}

} // namespace
