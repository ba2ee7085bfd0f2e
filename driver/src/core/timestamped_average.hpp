// A host's latency record: an exponentially decaying average of request latencies that the
// latency-aware policy compares across hosts. Written by IO worker threads (one sample per ROWS
// result) and read by plans and by the policy's minimum computation on the thread pool; every
// read and update holds the record's spin lock from the process-wide lock pool.
#ifndef QOR_TIMESTAMPED_AVERAGE_HPP
#define QOR_TIMESTAMPED_AVERAGE_HPP

#include <cstdint>

namespace cass {

class TimestampedAverage {
public:
  // What a reader sees of the record, copied under the lock.
  struct Snapshot {
    int64_t average;       // nanoseconds; -1 until the first counted sample
    uint64_t timestamp;    // monotonic nanoseconds of the last change
    uint64_t num_measured; // samples seen, warm-up included
  };

  // The first (min_measured x 30 / 100) samples only warm the record up.
  TimestampedAverage(uint64_t scale_ns, uint64_t min_measured);

  TimestampedAverage(const TimestampedAverage&) = delete;
  TimestampedAverage& operator=(const TimestampedAverage&) = delete;

  // One sample taken at monotonic time now_ns. A sample whose time is not after the last
  // change is dropped once the average has started (the decay needs a positive delay).
  void update(uint64_t latency_ns, uint64_t now_ns);

  Snapshot snapshot() const;

  uint64_t scale_ns() const { return scale_ns_; }
  uint64_t threshold_to_account() const { return threshold_to_account_; }

private:
  const uint64_t scale_ns_;
  const uint64_t threshold_to_account_;
  int64_t average_;
  uint64_t timestamp_;
  uint64_t num_measured_;
};

} // namespace cass

#endif
