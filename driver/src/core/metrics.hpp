// Driver metrics of one session: request latencies, the request rate and seven counters.
//
// They are written at high frequency by the session loop thread and the IO worker threads and
// read rarely by an application thread, so every writing thread has cells of its own (found
// through a thread-local slot) and readers sum or merge the cells. Writers never lock; the
// histogram's mutex only serialises snapshot readers.
#ifndef QOR_METRICS_HPP
#define QOR_METRICS_HPP

#include "cass.h"
#include "core/histogram.hpp"
#include "core/loop/mpmc_queue.hpp"

#include <uv.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

namespace cass {

class Metrics {
public:
  // Monotonic nanoseconds; uv_hrtime unless a test injects its own clock.
  using Clock = uint64_t (*)();

  class Counter {
  public:
    explicit Counter(Metrics* metrics);

    Counter(const Counter&) = delete;
    Counter& operator=(const Counter&) = delete;

    void inc() { add(1); }
    void dec() { add(-1); }
    void add(int64_t n);
    // Not atomic as a whole: a concurrent update may or may not be seen.
    int64_t sum() const;
    // Takes every cell's value out, leaving 0; no update is lost or counted twice.
    int64_t sum_and_reset();

  private:
    struct alignas(QUEUE_CACHE_LINE_SIZE) Cell {
      Cell() : value(0) {}
      std::atomic<int64_t> value;
    };

    Metrics* metrics_;
    std::unique_ptr<Cell[]> cells_;
  };

  struct Snapshot {
    int64_t min;
    int64_t max;
    int64_t mean;
    int64_t stddev;
    int64_t median;
    int64_t percentile_75th;
    int64_t percentile_95th;
    int64_t percentile_98th;
    int64_t percentile_99th;
    int64_t percentile_999th;
    int64_t count; // values in the cumulative histogram
  };

  // Request latencies in microseconds. Each writing thread records into the active one of its
  // cell's two interval histograms; a snapshot swaps them, waits (through a writer/reader phaser)
  // until the writers of the old one have left, merges it into the cumulative histogram and
  // clears it, so every value is counted exactly once.
  class Histogram {
  public:
    explicit Histogram(Metrics* metrics);
    ~Histogram();

    Histogram(const Histogram&) = delete;
    Histogram& operator=(const Histogram&) = delete;

    // Values outside the histogram's range are not recorded.
    void record_value(int64_t value);
    void get_snapshot(Snapshot* snapshot);

  private:
    struct alignas(QUEUE_CACHE_LINE_SIZE) Cell {
      Cell();
      LogLinearHistogram histograms[2];
      std::atomic<int> active_index;
      std::atomic<int64_t> start_epoch;
      std::atomic<int64_t> even_end_epoch;
      std::atomic<int64_t> odd_end_epoch;
    };

    Metrics* metrics_;
    std::unique_ptr<Cell[]> cells_;
    LogLinearHistogram cumulative_;
    std::mutex mutex_;
  };

  // Exponentially weighted moving average of a rate, ticked every 5 seconds.
  class ExponentiallyWeightedMovingAverage {
  public:
    static constexpr uint64_t INTERVAL_SECONDS = 5;

    ExponentiallyWeightedMovingAverage(Metrics* metrics, double alpha);

    void update() { uncounted_.inc(); }
    void tick();
    // Events per second; 0 before the first tick.
    double rate() const { return rate_.load(std::memory_order_acquire); }

  private:
    const double alpha_;
    Counter uncounted_;
    std::atomic<bool> initialized_;
    std::atomic<double> rate_;
  };

  class Meter {
  public:
    explicit Meter(Metrics* metrics);

    void mark();
    // Events per second since construction; 0 when no event was counted.
    double mean_rate() const;
    double one_minute_rate() const { return one_minute_rate_.rate(); }
    double five_minute_rate() const { return five_minute_rate_.rate(); }
    double fifteen_minute_rate() const { return fifteen_minute_rate_.rate(); }

  private:
    void tick_if_necessary();

    Metrics* metrics_;
    ExponentiallyWeightedMovingAverage one_minute_rate_;
    ExponentiallyWeightedMovingAverage five_minute_rate_;
    ExponentiallyWeightedMovingAverage fifteen_minute_rate_;
    Counter count_;
    const uint64_t start_time_;
    std::atomic<uint64_t> last_tick_;
  };

  // `thread_count` threads get cells of their own (the IO threads plus the session loop thread);
  // any further writing thread shares one more cell, updated atomically like the others.
  explicit Metrics(size_t thread_count, Clock clock = uv_hrtime);
  ~Metrics();

  Metrics(const Metrics&) = delete;
  Metrics& operator=(const Metrics&) = delete;

  // A completed request: its latency in microseconds goes to the histogram, and the meter counts
  // it (even when the latency is out of the histogram's range).
  void record_request(uint64_t latency_ns) {
    request_latencies.record_value(static_cast<int64_t>(latency_ns / 1000));
    request_rates.mark();
  }

  // Fills the whole record: the latency snapshot, the rates as they stand (no tick) and the
  // counter sums.
  void get_metrics(CassMetrics* metrics);

  size_t thread_count() const { return thread_count_; }
  uint64_t now() const { return clock_(); }

private:
  // The calling thread's cell index in [0, thread_count]; thread_count is the shared cell.
  size_t thread_index();
  size_t cell_count() const { return thread_count_ + 1; }

  const size_t thread_count_;
  const Clock clock_;
  std::atomic<uint64_t> next_thread_index_;
  uv_key_t thread_key_;
  bool is_thread_key_created_;

public:
  Histogram request_latencies;
  Meter request_rates;

  Counter total_connections;
  Counter available_connections;
  Counter exceeded_pending_requests_water_mark;
  Counter exceeded_write_bytes_water_mark;
  Counter connection_timeouts;
  Counter pending_request_timeouts;
  Counter request_timeouts;
};

} // namespace cass

#endif
