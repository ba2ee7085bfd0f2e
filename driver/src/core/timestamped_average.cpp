#include "core/timestamped_average.hpp"

#include "core/lock_pool.hpp"

#include <cmath>
#include <cstdint>
#include <limits>

namespace cass {

TimestampedAverage::TimestampedAverage(uint64_t scale_ns, uint64_t min_measured)
    : scale_ns_(scale_ns), threshold_to_account_((min_measured * 30) / 100), average_(-1),
      timestamp_(0), num_measured_(0) {}

void TimestampedAverage::update(uint64_t latency_ns, uint64_t now_ns) {
  // Averages are signed (-1 = none); a latency beyond the signed range is held at its top.
  const uint64_t max_latency = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  int64_t latency = static_cast<int64_t>(latency_ns < max_latency ? latency_ns : max_latency);

  ScopedSpinLock lock(this);
  if (num_measured_ < threshold_to_account_) {
    average_ = -1;
  } else if (average_ < 0) {
    average_ = latency;
  } else {
    if (now_ns <= timestamp_) return;
    uint64_t delay = now_ns - timestamp_;
    if (scale_ns_ == 0) {
      // No time constant: the decay is instant and the newest sample is the average. (The
      // formula below would divide by zero and truncate a NaN.)
      average_ = latency;
    } else {
      double s = static_cast<double>(delay) / static_cast<double>(scale_ns_);
      double w = std::log(s + 1.0) / s;
      double next = (1.0 - w) * static_cast<double>(latency) + w * static_cast<double>(average_);
      // Both inputs are in [0, INT64_MAX] and w in (0, 1], so next stays in range; the guard
      // keeps a rounding at the very top from overflowing the conversion.
      average_ = next >= 9.2233720368547748e18 ? std::numeric_limits<int64_t>::max()
                                               : static_cast<int64_t>(next);
    }
  }
  timestamp_ = now_ns;
  ++num_measured_;
}

TimestampedAverage::Snapshot TimestampedAverage::snapshot() const {
  ScopedSpinLock lock(this);
  Snapshot result = {average_, timestamp_, num_measured_};
  return result;
}

} // namespace cass
