#include "core/histogram.hpp"
#include "core/metrics.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Threads recording into one fresh histogram race to allocate the same chunks: each chunk is
// installed once and no count is lost.
TEST(LogLinearHistogramConcurrencyTest, RacingWritersShareNewChunks) {
  const int kThreads = 4;
  const int kValues = 2000;
  cass::LogLinearHistogram histogram;
  std::atomic<int> ready(0);
  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t) {
    writers.emplace_back([&] {
      ready.fetch_add(1);
      while (ready.load() < kThreads)
        std::this_thread::yield();
      // Every magnitude from 1 to 2^30, over and over.
      for (int i = 0; i < kValues; ++i)
        histogram.record(int64_t(1) << (i % 31));
    });
  }
  for (auto& w : writers)
    w.join();
  EXPECT_EQ(kThreads * kValues, histogram.total_count());
  EXPECT_EQ(1, histogram.min());
}

// More writing threads than cells of their own: the extra ones share the last cell, and every
// update is still counted. A reader takes snapshots while the writers run; the final snapshot
// holds every recorded latency exactly once.
TEST(MetricsConcurrencyTest, CountersAndLatenciesOverThreads) {
  const int kOwnCells = 3;
  const int kThreads = 6;
  const int kIterations = 20000;
  cass::Metrics metrics(kOwnCells);

  std::atomic<bool> writers_done(false);
  std::thread reader([&] {
    cass::Metrics::Snapshot snapshot;
    int64_t last_count = 0;
    while (!writers_done.load()) {
      metrics.request_latencies.get_snapshot(&snapshot);
      EXPECT_GE(snapshot.count, last_count);
      last_count = snapshot.count;
      std::this_thread::yield();
    }
  });

  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t) {
    writers.emplace_back([&metrics, t, kIterations] {
      for (int i = 0; i < kIterations; ++i) {
        metrics.total_connections.inc();
        if (i % 2 == 0) metrics.available_connections.inc();
        metrics.request_latencies.record_value(100 * (t + 1));
      }
      metrics.total_connections.dec();
    });
  }
  for (auto& w : writers)
    w.join();
  writers_done = true;
  reader.join();

  EXPECT_EQ(kThreads * (kIterations - 1), metrics.total_connections.sum());
  EXPECT_EQ(kThreads * kIterations / 2, metrics.available_connections.sum());
  cass::Metrics::Snapshot snapshot;
  metrics.request_latencies.get_snapshot(&snapshot);
  EXPECT_EQ(kThreads * kIterations, snapshot.count);
  EXPECT_EQ(100, snapshot.min);
  EXPECT_EQ(100 * kThreads, snapshot.max);
  metrics.request_latencies.get_snapshot(&snapshot);
  EXPECT_EQ(kThreads * kIterations, snapshot.count);
}

} // namespace
