// A log-linear histogram of non-negative integer values from 0 to 3600000000 with 3 significant
// decimal digits: values are grouped into buckets that double in width, each split into 2048 equal
// sub-buckets, so any value is known to within 1/1024 of itself (and exactly below 2048).
//
// Counts are atomic, so several threads may record into one histogram at once; readers that need
// a consistent view (the metrics snapshot) make sure writers have left first.
//
// The counts are kept in chunks of one bucket's sub-buckets, each allocated (zeroed) by the
// first value recorded into it, so a histogram costs only its chunk table until it is used and
// then only the magnitudes it has seen. A chunk, once there, stays until the histogram goes.
#ifndef QOR_HISTOGRAM_HPP
#define QOR_HISTOGRAM_HPP

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace cass {

class LogLinearHistogram {
public:
  static constexpr int64_t HIGHEST_TRACKABLE_VALUE = 3600000000LL;
  static constexpr int SIGNIFICANT_DIGITS = 3;

  LogLinearHistogram();
  ~LogLinearHistogram();

  LogLinearHistogram(const LogLinearHistogram&) = delete;
  LogLinearHistogram& operator=(const LogLinearHistogram&) = delete;

  // False, and nothing recorded, for a value below 0 or above the highest trackable value.
  bool record(int64_t value);

  // Adds every count of `other` into this one.
  void add(const LogLinearHistogram& other);
  void reset();

  int64_t total_count() const;
  // The statistics use each sub-bucket's range: min is the lowest value equivalent to the
  // smallest recorded one, max and the percentiles the highest equivalent value, mean and
  // standard deviation the middle of each range. All are 0 when nothing was recorded.
  int64_t min() const;
  int64_t max() const;
  double mean() const;
  double stddev() const;
  // percentile in [0, 100].
  int64_t value_at_percentile(double percentile) const;

  // The range of values that share `value`'s sub-bucket.
  static int64_t lowest_equivalent_value(int64_t value);
  static int64_t highest_equivalent_value(int64_t value);

  static size_t counts_length();
  // The chunks allocated so far (at most chunk_count()).
  size_t allocated_chunks() const;
  static size_t chunk_count();

private:
  using Chunk = std::atomic<int64_t>;

  // The count at a counts index: 0 where its chunk is not there yet.
  int64_t count_at(size_t index) const;
  // The chunk holding a counts index, allocated on first use; null only when out of memory.
  Chunk* chunk_for(size_t index);

  std::atomic<Chunk*>* chunks_;
};

} // namespace cass

#endif
