/*
 * Collects latencies, rates and counts from many threads and reads them out as one record.
 * thread_index picks the cell that Counter and Histogram update for the calling thread;
 * get_metrics sums or merges the cells. Histogram pairs two alternating histograms per cell with
 * epoch counters, so a reader can empty one while writers fill the other. Meter has no timer: mark
 * itself advances the moving averages once an interval has passed, so they stand still while no
 * requests arrive.
 */
#include "core/metrics.hpp"

#include <cmath>
#include <cstdint>
#include <limits>
#include <thread>

namespace cass {

namespace {

const uint64_t TICK_INTERVAL_NS =
    Metrics::ExponentiallyWeightedMovingAverage::INTERVAL_SECONDS * 1000000000ULL;

} // namespace

// thread_count_ and clock_ must be initialised before the histogram, meter and counters, whose
// constructors already call cell_count and now on this object. Thread numbers start at 1 because
// an unset slot reads as null, which thread_index takes for a thread without a number.
Metrics::Metrics(size_t thread_count, Clock clock)
    : thread_count_(thread_count), clock_(clock != nullptr ? clock : uv_hrtime),
      next_thread_index_(1), is_thread_key_created_(uv_key_create(&thread_key_) == 0),
      request_latencies(this), request_rates(this), total_connections(this),
      available_connections(this), exceeded_pending_requests_water_mark(this),
      exceeded_write_bytes_water_mark(this), connection_timeouts(this),
      pending_request_timeouts(this), request_timeouts(this) {}

Metrics::~Metrics() {
  if (is_thread_key_created_) uv_key_delete(&thread_key_);
}

size_t Metrics::thread_index() {
  // Without a slot every thread shares the last cell; slower, still correct.
  if (!is_thread_key_created_) return thread_count_;
  uintptr_t index = reinterpret_cast<uintptr_t>(uv_key_get(&thread_key_));
  if (index == 0) {
    // The slot holds the number itself, not a pointer to anything. With thread_count_ 3, numbers 1
    // to 3 map to cells 0 to 2, and 4 onwards to cell 3.
    index = static_cast<uintptr_t>(next_thread_index_.fetch_add(1, std::memory_order_relaxed));
    uv_key_set(&thread_key_, reinterpret_cast<void*>(index));
  }
  // Indexes are never reused; threads past the own-cell limit share the last cell.
  return index - 1 < thread_count_ ? static_cast<size_t>(index - 1) : thread_count_;
}

void Metrics::get_metrics(CassMetrics* metrics) {
  Snapshot snapshot;
  request_latencies.get_snapshot(&snapshot);
  metrics->requests.min = static_cast<cass_uint64_t>(snapshot.min);
  metrics->requests.max = static_cast<cass_uint64_t>(snapshot.max);
  metrics->requests.mean = static_cast<cass_uint64_t>(snapshot.mean);
  metrics->requests.stddev = static_cast<cass_uint64_t>(snapshot.stddev);
  metrics->requests.median = static_cast<cass_uint64_t>(snapshot.median);
  metrics->requests.percentile_75th = static_cast<cass_uint64_t>(snapshot.percentile_75th);
  metrics->requests.percentile_95th = static_cast<cass_uint64_t>(snapshot.percentile_95th);
  metrics->requests.percentile_98th = static_cast<cass_uint64_t>(snapshot.percentile_98th);
  metrics->requests.percentile_99th = static_cast<cass_uint64_t>(snapshot.percentile_99th);
  metrics->requests.percentile_999th = static_cast<cass_uint64_t>(snapshot.percentile_999th);
  metrics->requests.mean_rate = request_rates.mean_rate();
  metrics->requests.one_minute_rate = request_rates.one_minute_rate();
  metrics->requests.five_minute_rate = request_rates.five_minute_rate();
  metrics->requests.fifteen_minute_rate = request_rates.fifteen_minute_rate();

  metrics->stats.total_connections = static_cast<cass_uint64_t>(total_connections.sum());
  metrics->stats.available_connections = static_cast<cass_uint64_t>(available_connections.sum());
  metrics->stats.exceeded_pending_requests_water_mark =
      static_cast<cass_uint64_t>(exceeded_pending_requests_water_mark.sum());
  metrics->stats.exceeded_write_bytes_water_mark =
      static_cast<cass_uint64_t>(exceeded_write_bytes_water_mark.sum());

  metrics->errors.connection_timeouts = static_cast<cass_uint64_t>(connection_timeouts.sum());
  metrics->errors.pending_request_timeouts =
      static_cast<cass_uint64_t>(pending_request_timeouts.sum());
  metrics->errors.request_timeouts = static_cast<cass_uint64_t>(request_timeouts.sum());
}

// ---- Counter

Metrics::Counter::Counter(Metrics* metrics)
    : metrics_(metrics), cells_(new Cell[metrics->cell_count()]) {}

void Metrics::Counter::add(int64_t n) {
  cells_[metrics_->thread_index()].value.fetch_add(n, std::memory_order_relaxed);
}

int64_t Metrics::Counter::sum() const {
  int64_t total = 0;
  for (size_t i = 0; i < metrics_->cell_count(); ++i) {
    total += cells_[i].value.load(std::memory_order_relaxed);
  }
  return total;
}

int64_t Metrics::Counter::sum_and_reset() {
  int64_t total = 0;
  for (size_t i = 0; i < metrics_->cell_count(); ++i) {
    total += cells_[i].value.exchange(0, std::memory_order_relaxed);
  }
  return total;
}

// ---- Histogram

Metrics::Histogram::Cell::Cell()
    : active_index(0), start_epoch(0), even_end_epoch(0),
      odd_end_epoch(std::numeric_limits<int64_t>::min()) {}

Metrics::Histogram::Histogram(Metrics* metrics)
    : metrics_(metrics), cells_(new Cell[metrics->cell_count()]) {}

Metrics::Histogram::~Histogram() = default;

// The sign of start_epoch tells the phase: even phases count entries up from 0, odd ones from the
// smallest int64_t. The value before the increment decides which end counter to raise, so a writer
// leaves the phase it entered even if a reader flips it in between.
void Metrics::Histogram::record_value(int64_t value) {
  Cell& cell = cells_[metrics_->thread_index()];
  // Writer side of the phaser: entering marks the phase, leaving ends it for this writer.
  int64_t entered = cell.start_epoch.fetch_add(1, std::memory_order_seq_cst);
  // The index must be read after entering. A writer of the new phase then finds the new index,
  // while one of the old phase may find either, and the reader waits for it.
  cell.histograms[cell.active_index.load(std::memory_order_seq_cst)].record(value);
  if (entered < 0) {
    cell.odd_end_epoch.fetch_add(1, std::memory_order_seq_cst);
  } else {
    cell.even_end_epoch.fetch_add(1, std::memory_order_seq_cst);
  }
}

void Metrics::Histogram::get_snapshot(Snapshot* snapshot) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (size_t i = 0; i < metrics_->cell_count(); ++i) {
    Cell& cell = cells_[i];
    // Only snapshot readers, under the mutex, change the active index.
    int inactive = cell.active_index.load(std::memory_order_seq_cst);
    // Swapped before the phase flips; the other way round, a writer could enter the new phase,
    // still pick the old histogram and not be waited for.
    cell.active_index.store(inactive ^ 1, std::memory_order_seq_cst);

    // Flip the phase and wait for every writer that entered the old one to leave it; after that
    // no writer can touch the histogram that was active.
    bool next_phase_is_even = cell.start_epoch.load(std::memory_order_seq_cst) < 0;
    // The end counter of the coming phase is reset before the exchange opens that phase: a writer
    // may then enter and leave at once, and a later reset would lose its exit.
    int64_t initial;
    if (next_phase_is_even) {
      initial = 0;
      cell.even_end_epoch.store(initial, std::memory_order_seq_cst);
    } else {
      initial = std::numeric_limits<int64_t>::min();
      cell.odd_end_epoch.store(initial, std::memory_order_seq_cst);
    }
    // Closes the old phase and returns its final entry count. If three writers entered the first,
    // even phase, this is 3, and the loop below runs until even_end_epoch is 3 as well.
    int64_t started_in_old_phase = cell.start_epoch.exchange(initial, std::memory_order_seq_cst);
    std::atomic<int64_t>& old_end_epoch =
        next_phase_is_even ? cell.odd_end_epoch : cell.even_end_epoch;
    while (old_end_epoch.load(std::memory_order_seq_cst) != started_in_old_phase) {
      std::this_thread::yield();
    }

    // Counted once: merged, then cleared for its next turn.
    cumulative_.add(cell.histograms[inactive]);
    cell.histograms[inactive].reset();
  }

  snapshot->min = cumulative_.min();
  snapshot->max = cumulative_.max();
  snapshot->mean = static_cast<int64_t>(cumulative_.mean());
  snapshot->stddev = static_cast<int64_t>(cumulative_.stddev());
  snapshot->median = cumulative_.value_at_percentile(50.0);
  snapshot->percentile_75th = cumulative_.value_at_percentile(75.0);
  snapshot->percentile_95th = cumulative_.value_at_percentile(95.0);
  snapshot->percentile_98th = cumulative_.value_at_percentile(98.0);
  snapshot->percentile_99th = cumulative_.value_at_percentile(99.0);
  snapshot->percentile_999th = cumulative_.value_at_percentile(99.9);
  snapshot->count = cumulative_.total_count();
}

// ---- Moving averages and the meter

Metrics::ExponentiallyWeightedMovingAverage::ExponentiallyWeightedMovingAverage(Metrics* metrics,
                                                                                double alpha)
    : alpha_(alpha), uncounted_(metrics), initialized_(false), rate_(0.0) {}

void Metrics::ExponentiallyWeightedMovingAverage::tick() {
  // Only the thread that won the meter's tick gets here, so rate_ has a single writer.
  double count = static_cast<double>(uncounted_.sum_and_reset());
  double instant_rate = count / static_cast<double>(INTERVAL_SECONDS);
  if (initialized_.load(std::memory_order_relaxed)) {
    double rate = rate_.load(std::memory_order_relaxed);
    // Moves the rate by the share alpha_ towards the newest interval: with alpha_ 0.08, a rate of
    // 100 and 1000 events in 5 seconds (200 per second), the result is 108.
    rate_.store(rate + alpha_ * (instant_rate - rate), std::memory_order_release);
  } else {
    // The first tick takes the measured rate as it is; blending it with the initial 0 would start
    // the average far too low.
    rate_.store(instant_rate, std::memory_order_release);
    initialized_.store(true, std::memory_order_relaxed);
  }
}

// Each alpha is 1 - exp(-interval / window), about 0.080, 0.017 and 0.006 for 1, 5 and 15 minutes.
// The 5.0 is the tick interval in seconds and must change together with INTERVAL_SECONDS.
Metrics::Meter::Meter(Metrics* metrics)
    : metrics_(metrics), one_minute_rate_(metrics, 1.0 - std::exp(-5.0 / 60.0)),
      five_minute_rate_(metrics, 1.0 - std::exp(-5.0 / 60.0 / 5.0)),
      fifteen_minute_rate_(metrics, 1.0 - std::exp(-5.0 / 60.0 / 15.0)), count_(metrics),
      start_time_(metrics->now()), last_tick_(start_time_) {}

void Metrics::Meter::mark() {
  // Ticks come first so that this event falls into the new interval, not the one being closed.
  tick_if_necessary();
  count_.inc();
  one_minute_rate_.update();
  five_minute_rate_.update();
  fifteen_minute_rate_.update();
}

double Metrics::Meter::mean_rate() const {
  int64_t count = count_.sum();
  if (count <= 0) return 0.0;
  uint64_t elapsed = metrics_->now() - start_time_;
  if (elapsed == 0) return 0.0;
  return static_cast<double>(count) / (static_cast<double>(elapsed) / 1e9);
}

void Metrics::Meter::tick_if_necessary() {
  uint64_t old_tick = last_tick_.load(std::memory_order_acquire);
  uint64_t now = metrics_->now();
  // Guards the unsigned subtraction: a clock behind old_tick would wrap to a huge age and a huge
  // number of ticks.
  if (now < old_tick) return;
  uint64_t age = now - old_tick;
  if (age <= TICK_INTERVAL_NS) return;
  // Keeps the remainder for the next tick: at an age of 12 seconds the tick time moves on by 10,
  // and two ticks follow.
  uint64_t new_tick = now - age % TICK_INTERVAL_NS;
  // Whoever swaps the tick time does the ticks; the others go on.
  if (!last_tick_.compare_exchange_strong(old_tick, new_tick, std::memory_order_acq_rel)) return;
  uint64_t required_ticks = age / TICK_INTERVAL_NS;
  // The first tick drains the waiting events; the following ones find few or none and so let the
  // averages decay for the idle intervals.
  for (uint64_t i = 0; i < required_ticks; ++i) {
    one_minute_rate_.tick();
    five_minute_rate_.tick();
    fifteen_minute_rate_.tick();
  }
}

} // namespace cass
