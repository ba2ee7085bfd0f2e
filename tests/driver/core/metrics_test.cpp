#include "core/histogram.hpp"
#include "core/metrics.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// The histogram knows every value to within 1/1024 of itself (3 significant digits).
const double kPrecision = 1.0 / 1024.0;

void expect_near_value(double expected, double actual) {
  EXPECT_NEAR(expected, actual, expected * kPrecision + 1.0) << "expected about " << expected;
}

TEST(LogLinearHistogramTest, UniformDistribution) {
  cass::LogLinearHistogram histogram;
  const int64_t n = 1000000;
  for (int64_t v = 1; v <= n; ++v)
    ASSERT_TRUE(histogram.record(v));
  EXPECT_EQ(n, histogram.total_count());
  EXPECT_EQ(1, histogram.min());
  expect_near_value(n, histogram.max());
  expect_near_value(n / 2.0, histogram.mean());
  expect_near_value(n / std::sqrt(12.0), histogram.stddev());
  const double percentiles[] = {50.0, 75.0, 95.0, 98.0, 99.0, 99.9};
  for (double p : percentiles) {
    expect_near_value(p / 100.0 * n, histogram.value_at_percentile(p));
  }
}

TEST(LogLinearHistogramTest, RangeAndExactness) {
  cass::LogLinearHistogram histogram;
  EXPECT_EQ(0, histogram.min());
  EXPECT_EQ(0, histogram.max());
  EXPECT_EQ(0, histogram.value_at_percentile(50.0));
  EXPECT_FALSE(histogram.record(-1));
  EXPECT_FALSE(histogram.record(cass::LogLinearHistogram::HIGHEST_TRACKABLE_VALUE + 1));
  EXPECT_TRUE(histogram.record(cass::LogLinearHistogram::HIGHEST_TRACKABLE_VALUE));
  EXPECT_EQ(1, histogram.total_count());
  expect_near_value(3600000000.0, histogram.max());

  // Below 2048 every value has a sub-bucket of its own.
  for (int64_t v = 0; v < 2048; ++v) {
    ASSERT_EQ(v, cass::LogLinearHistogram::lowest_equivalent_value(v));
    ASSERT_EQ(v, cass::LogLinearHistogram::highest_equivalent_value(v));
  }
  // Above it, ranges cover each value and stay within the precision.
  const int64_t samples[] = {2048, 4095, 4096, 123456789, 3600000000LL};
  for (int64_t v : samples) {
    int64_t lo = cass::LogLinearHistogram::lowest_equivalent_value(v);
    int64_t hi = cass::LogLinearHistogram::highest_equivalent_value(v);
    EXPECT_LE(lo, v);
    EXPECT_GE(hi, v);
    EXPECT_LE(static_cast<double>(hi - lo), v * kPrecision);
  }

  cass::LogLinearHistogram other;
  other.record(7);
  other.record(7);
  histogram.add(other);
  EXPECT_EQ(3, histogram.total_count());
  EXPECT_EQ(7, histogram.min());
  histogram.reset();
  EXPECT_EQ(0, histogram.total_count());
}

// Counts live in chunks allocated by the first value of their magnitude: an unused histogram
// holds none, and values, merges and resets work the same over chunks that are not there.
TEST(LogLinearHistogramTest, AllocatesChunksByMagnitude) {
  cass::LogLinearHistogram histogram;
  EXPECT_EQ(0u, histogram.allocated_chunks());
  EXPECT_EQ(0, histogram.total_count());
  EXPECT_EQ(0.0, histogram.mean());
  histogram.reset();
  EXPECT_EQ(0u, histogram.allocated_chunks());

  const int64_t values[] = {5, 900, 1500, 3000, 250000, 3600000000LL};
  for (int64_t v : values)
    ASSERT_TRUE(histogram.record(v));
  // 5 and 900 share the first chunk; 1500 is in bucket 0's upper half, the rest one chunk each.
  EXPECT_EQ(5u, histogram.allocated_chunks());
  EXPECT_LT(histogram.allocated_chunks(), cass::LogLinearHistogram::chunk_count());
  EXPECT_EQ(5, histogram.min());
  expect_near_value(3600000000.0, histogram.max());
  expect_near_value(3000.0, histogram.value_at_percentile(60.0));

  cass::LogLinearHistogram merged;
  merged.record(250000);
  merged.add(histogram);
  EXPECT_EQ(7, merged.total_count());
  EXPECT_EQ(5u, merged.allocated_chunks());
  expect_near_value(250000.0, merged.value_at_percentile(80.0));

  histogram.reset();
  EXPECT_EQ(0, histogram.total_count());
  EXPECT_EQ(0, histogram.max());
  ASSERT_TRUE(histogram.record(42));
  EXPECT_EQ(42, histogram.min());
}

std::atomic<uint64_t> fake_now(1000000000ULL);
uint64_t fake_clock() {
  return fake_now.load();
}

const uint64_t kSecond = 1000000000ULL;

class MetricsTest : public ::testing::Test {
protected:
  void SetUp() override { fake_now = 1000 * kSecond; }
};

bool same_requests(const CassMetrics& a, const CassMetrics& b) {
  return std::memcmp(&a.requests, &b.requests, sizeof(a.requests)) == 0;
}

// Snapshots are cumulative and count each value once: two in a row agree, a later one adds only
// what was recorded in between.
TEST_F(MetricsTest, ConsecutiveSnapshotsAgree) {
  cass::Metrics metrics(2, fake_clock);
  for (uint64_t us = 1; us <= 1000; ++us)
    metrics.record_request(us * 1000);

  CassMetrics first, second;
  metrics.get_metrics(&first);
  metrics.get_metrics(&second);
  EXPECT_TRUE(same_requests(first, second));
  EXPECT_EQ(1u, first.requests.min);
  EXPECT_EQ(1000u, first.requests.max);
  EXPECT_EQ(500u, first.requests.median);
  EXPECT_EQ(999u, first.requests.percentile_999th);

  cass::Metrics::Snapshot snapshot;
  metrics.request_latencies.get_snapshot(&snapshot);
  EXPECT_EQ(1000, snapshot.count);
  metrics.record_request(5000 * 1000);
  metrics.request_latencies.get_snapshot(&snapshot);
  EXPECT_EQ(1001, snapshot.count);
  EXPECT_EQ(cass::LogLinearHistogram::highest_equivalent_value(5000), snapshot.max);
}

TEST_F(MetricsTest, NoRequestsGiveZeroRates) {
  cass::Metrics metrics(1, fake_clock);
  fake_now += 60 * kSecond;
  CassMetrics m;
  metrics.get_metrics(&m);
  EXPECT_EQ(0.0, m.requests.mean_rate);
  EXPECT_EQ(0.0, m.requests.one_minute_rate);
  EXPECT_EQ(0.0, m.requests.five_minute_rate);
  EXPECT_EQ(0.0, m.requests.fifteen_minute_rate);
  EXPECT_EQ(0u, m.requests.max);
  EXPECT_EQ(0u, m.stats.total_connections);
}

// Rates tick every 5 seconds, on the first mark after the interval, and use fractions.
TEST_F(MetricsTest, MeterRatesWithInjectedClock) {
  cass::Metrics metrics(1, fake_clock);
  cass::Metrics::Meter& meter = metrics.request_rates;
  for (int i = 0; i < 100; ++i)
    meter.mark();
  fake_now += 4 * kSecond;
  meter.mark();
  EXPECT_EQ(0.0, meter.one_minute_rate()); // still inside the first interval

  fake_now += 2 * kSecond; // 6 s after the start: one tick over 101 events
  meter.mark();
  EXPECT_DOUBLE_EQ(101.0 / 5.0, meter.one_minute_rate());
  EXPECT_DOUBLE_EQ(101.0 / 5.0, meter.five_minute_rate());
  EXPECT_DOUBLE_EQ(101.0 / 5.0, meter.fifteen_minute_rate());
  EXPECT_DOUBLE_EQ(102.0 / 6.0, meter.mean_rate());

  // 5 more seconds since the tick at 5 s and one more mark: the second tick sees the one event
  // marked after the first tick.
  fake_now += 5 * kSecond;
  meter.mark();
  const double alpha1 = 1.0 - std::exp(-5.0 / 60.0);
  const double alpha15 = 1.0 - std::exp(-5.0 / 900.0);
  EXPECT_DOUBLE_EQ(20.2 + alpha1 * (0.2 - 20.2), meter.one_minute_rate());
  EXPECT_DOUBLE_EQ(20.2 + alpha15 * (0.2 - 20.2), meter.fifteen_minute_rate());

  // A long silence is several ticks at once, each decaying the rate.
  fake_now += 60 * kSecond;
  double before = meter.one_minute_rate();
  meter.mark();
  double expected = before;
  expected = expected + alpha1 * (1.0 / 5.0 - expected);
  for (int i = 1; i < 12; ++i)
    expected = expected + alpha1 * (0.0 - expected);
  EXPECT_NEAR(expected, meter.one_minute_rate(), 1e-9);
}

// A latency beyond one hour is counted by the meter but not by the histogram.
TEST_F(MetricsTest, OutOfRangeLatencyIsOnlyMetered) {
  cass::Metrics metrics(1, fake_clock);
  metrics.record_request(2ULL * 3600 * kSecond);
  fake_now += kSecond;
  CassMetrics m;
  metrics.get_metrics(&m);
  EXPECT_EQ(0u, m.requests.max);
  EXPECT_DOUBLE_EQ(1.0, m.requests.mean_rate);
}

TEST_F(MetricsTest, CountersFillTheRecord) {
  cass::Metrics metrics(1, fake_clock);
  metrics.total_connections.inc();
  metrics.total_connections.inc();
  metrics.total_connections.dec();
  metrics.available_connections.inc();
  metrics.exceeded_pending_requests_water_mark.inc();
  for (int i = 0; i < 2; ++i)
    metrics.exceeded_write_bytes_water_mark.inc();
  for (int i = 0; i < 3; ++i)
    metrics.connection_timeouts.inc();
  for (int i = 0; i < 4; ++i)
    metrics.pending_request_timeouts.inc();
  for (int i = 0; i < 5; ++i)
    metrics.request_timeouts.inc();
  CassMetrics m;
  metrics.get_metrics(&m);
  EXPECT_EQ(1u, m.stats.total_connections);
  EXPECT_EQ(1u, m.stats.available_connections);
  EXPECT_EQ(1u, m.stats.exceeded_pending_requests_water_mark);
  EXPECT_EQ(2u, m.stats.exceeded_write_bytes_water_mark);
  EXPECT_EQ(3u, m.errors.connection_timeouts);
  EXPECT_EQ(4u, m.errors.pending_request_timeouts);
  EXPECT_EQ(5u, m.errors.request_timeouts);
}

} // namespace
