/*
 * Maps each value to one index in a flat array of counts, and maps indices back to value ranges to
 * compute statistics. Index order is value order, so min, max and percentiles are plain walks over
 * the counts. The array is split into chunks that recording threads install with a
 * compare-and-swap, and an absent chunk reads as zeros. Statistics make one or more passes without
 * locking, so they agree with each other only while nobody records.
 */
#include "core/histogram.hpp"

#include <cmath>
#include <new>

namespace cass {

namespace {

// 2 * 10^3 needs 11 bits: 2048 sub-buckets per bucket, of which the upper half is used by every
// bucket but the first (the lower half would repeat the previous bucket at half the width).
constexpr int SUB_BUCKET_COUNT_MAGNITUDE = 11;
// Shifting by this 10 multiplies or divides by 1024, the number of counts each bucket after the
// first adds.
constexpr int SUB_BUCKET_HALF_COUNT_MAGNITUDE = SUB_BUCKET_COUNT_MAGNITUDE - 1;
constexpr int64_t SUB_BUCKET_COUNT = 1LL << SUB_BUCKET_COUNT_MAGNITUDE;
constexpr int64_t SUB_BUCKET_HALF_COUNT = SUB_BUCKET_COUNT / 2;
constexpr int64_t SUB_BUCKET_MASK = SUB_BUCKET_COUNT - 1;

// The number of buckets that reach the highest trackable value: 2048 * 2^21 > 3.6e9.
constexpr int compute_bucket_count() {
  // Starts at 2048 with one bucket and doubles 21 times to 4294967296, the first power of two
  // above the limit, which gives 22 buckets.
  int64_t smallest_untrackable = SUB_BUCKET_COUNT;
  int buckets = 1;
  while (smallest_untrackable <= LogLinearHistogram::HIGHEST_TRACKABLE_VALUE) {
    smallest_untrackable <<= 1;
    ++buckets;
  }
  return buckets;
}

constexpr int BUCKET_COUNT = compute_bucket_count();
// One extra half is needed because bucket 0 uses both of its halves: (22 + 1) * 1024 = 23552
// counts, in 23 chunks.
constexpr size_t COUNTS_LENGTH = static_cast<size_t>((BUCKET_COUNT + 1) * SUB_BUCKET_HALF_COUNT);
// A chunk holds the counts of one half-bucket's worth of sub-buckets: bucket 0 takes two chunks,
// every further bucket one.
constexpr size_t CHUNK_LENGTH = static_cast<size_t>(SUB_BUCKET_HALF_COUNT);
constexpr size_t CHUNK_COUNT = COUNTS_LENGTH / CHUNK_LENGTH;

// Or-ing in the mask gives small values 11 bits, hence bucket 0, and keeps zero away from
// __builtin_clzll, which is undefined for it. For example, 5000 has 13 bits and falls in bucket 2.
int bucket_index_of(int64_t value) {
  // The position of the highest set bit, with every value below 2048 in bucket 0.
  int bits = 64 - __builtin_clzll(static_cast<uint64_t>(value | SUB_BUCKET_MASK));
  return bits - SUB_BUCKET_COUNT_MAGNITUDE;
}

// For 5000 the bucket is 2 and the sub-bucket 5000 >> 2 = 1250, so the index is 3 * 1024 + (1250 -
// 1024) = 3298. In bucket 0 the two halves cancel out and the index is the value itself. The value
// must be within the trackable range, or the index can leave the table.
size_t counts_index_of(int64_t value) {
  int bucket = bucket_index_of(value);
  int64_t sub_bucket = value >> bucket;
  return static_cast<size_t>(
      ((static_cast<int64_t>(bucket) + 1) << SUB_BUCKET_HALF_COUNT_MAGNITUDE) +
      (sub_bucket - SUB_BUCKET_HALF_COUNT));
}

// The lowest value of the sub-bucket at a counts index, and the width of its range.
void range_at(size_t index, int64_t* lowest, int64_t* width) {
  // Inverse of counts_index_of(): index 3298 gives bucket 3 - 1 = 2 and sub-bucket 226 + 1024 =
  // 1250, so the range starts at 5000 and is 4 wide.
  int bucket = static_cast<int>(index >> SUB_BUCKET_HALF_COUNT_MAGNITUDE) - 1;
  int64_t sub_bucket =
      static_cast<int64_t>(index & (SUB_BUCKET_HALF_COUNT - 1)) + SUB_BUCKET_HALF_COUNT;
  // Indices below 1024 are the lower half of bucket 0 and come out as bucket -1, so the added half
  // is taken off again.
  if (bucket < 0) {
    sub_bucket -= SUB_BUCKET_HALF_COUNT;
    bucket = 0;
  }
  *lowest = sub_bucket << bucket;
  *width = 1LL << bucket;
}

} // namespace

LogLinearHistogram::LogLinearHistogram() : chunks_(new std::atomic<Chunk*>[CHUNK_COUNT]) {
  for (size_t i = 0; i < CHUNK_COUNT; ++i)
    chunks_[i].store(nullptr, std::memory_order_relaxed);
}

// Relaxed loads suffice because no other thread may still use the histogram. Slots never filled
// are null, which delete[] accepts.
LogLinearHistogram::~LogLinearHistogram() {
  for (size_t i = 0; i < CHUNK_COUNT; ++i)
    delete[] chunks_[i].load(std::memory_order_relaxed);
  delete[] chunks_;
}

size_t LogLinearHistogram::counts_length() {
  return COUNTS_LENGTH;
}

size_t LogLinearHistogram::chunk_count() {
  return CHUNK_COUNT;
}

size_t LogLinearHistogram::allocated_chunks() const {
  size_t allocated = 0;
  for (size_t i = 0; i < CHUNK_COUNT; ++i) {
    if (chunks_[i].load(std::memory_order_acquire) != nullptr) ++allocated;
  }
  return allocated;
}

// The acquire load pairs with the release in chunk_for(), so a reader that sees the chunk also
// sees its zeroed counts.
int64_t LogLinearHistogram::count_at(size_t index) const {
  const Chunk* chunk = chunks_[index / CHUNK_LENGTH].load(std::memory_order_acquire);
  return chunk == nullptr ? 0 : chunk[index % CHUNK_LENGTH].load(std::memory_order_relaxed);
}

LogLinearHistogram::Chunk* LogLinearHistogram::chunk_for(size_t index) {
  std::atomic<Chunk*>& slot = chunks_[index / CHUNK_LENGTH];
  Chunk* chunk = slot.load(std::memory_order_acquire);
  if (chunk != nullptr) return chunk;
  // A failed allocation becomes a null result, which record() reports as false instead of
  // throwing.
  Chunk* fresh = new (std::nothrow) Chunk[CHUNK_LENGTH];
  if (fresh == nullptr) return nullptr;
  // The zeros must be in place before the exchange below publishes the chunk to other threads.
  for (size_t i = 0; i < CHUNK_LENGTH; ++i)
    fresh[i].store(0, std::memory_order_relaxed);
  // Two writers may race for an empty slot: the loser frees its chunk and uses the winner's.
  if (slot.compare_exchange_strong(chunk, fresh, std::memory_order_acq_rel,
                                   std::memory_order_acquire)) {
    return fresh;
  }
  // The failed exchange has loaded the winner's pointer into chunk.
  delete[] fresh;
  return chunk;
}

bool LogLinearHistogram::record(int64_t value) {
  // Checked before indexing, since the index arithmetic holds only for this range.
  if (value < 0 || value > HIGHEST_TRACKABLE_VALUE) return false;
  size_t index = counts_index_of(value);
  Chunk* chunk = chunk_for(index);
  if (chunk == nullptr) return false;
  // Relaxed is enough: the increment must be atomic but orders no other memory.
  chunk[index % CHUNK_LENGTH].fetch_add(1, std::memory_order_relaxed);
  return true;
}

void LogLinearHistogram::add(const LogLinearHistogram& other) {
  for (size_t c = 0; c < CHUNK_COUNT; ++c) {
    const Chunk* from = other.chunks_[c].load(std::memory_order_acquire);
    if (from == nullptr) continue;
    Chunk* to = nullptr;
    for (size_t i = 0; i < CHUNK_LENGTH; ++i) {
      int64_t n = from[i].load(std::memory_order_relaxed);
      if (n == 0) continue;
      // The target chunk is requested only at the first nonzero count, so a source chunk that was
      // reset to zeros allocates nothing here. c * CHUNK_LENGTH is the first index of chunk c.
      if (to == nullptr) to = chunk_for(c * CHUNK_LENGTH);
      if (to == nullptr) return;
      to[i].fetch_add(n, std::memory_order_relaxed);
    }
  }
}

// Chunks are zeroed in place rather than freed, as another thread may hold a pointer to one.
void LogLinearHistogram::reset() {
  for (size_t c = 0; c < CHUNK_COUNT; ++c) {
    Chunk* chunk = chunks_[c].load(std::memory_order_acquire);
    if (chunk == nullptr) continue;
    for (size_t i = 0; i < CHUNK_LENGTH; ++i)
      chunk[i].store(0, std::memory_order_relaxed);
  }
}

int64_t LogLinearHistogram::total_count() const {
  int64_t total = 0;
  for (size_t c = 0; c < CHUNK_COUNT; ++c) {
    const Chunk* chunk = chunks_[c].load(std::memory_order_acquire);
    if (chunk == nullptr) continue;
    for (size_t i = 0; i < CHUNK_LENGTH; ++i)
      total += chunk[i].load(std::memory_order_relaxed);
  }
  return total;
}

int64_t LogLinearHistogram::lowest_equivalent_value(int64_t value) {
  int64_t lowest, width;
  range_at(counts_index_of(value), &lowest, &width);
  return lowest;
}

int64_t LogLinearHistogram::highest_equivalent_value(int64_t value) {
  int64_t lowest, width;
  range_at(counts_index_of(value), &lowest, &width);
  // For 5001 the range is 5000 to 5003, so this gives 5000 + 4 - 1.
  return lowest + width - 1;
}

int64_t LogLinearHistogram::min() const {
  for (size_t i = 0; i < COUNTS_LENGTH; ++i) {
    if (count_at(i) != 0) {
      int64_t lowest, width;
      range_at(i, &lowest, &width);
      return lowest;
    }
  }
  return 0;
}

int64_t LogLinearHistogram::max() const {
  // The test comes before the decrement, so the unsigned index visits 0 and then stops.
  for (size_t i = COUNTS_LENGTH; i-- > 0;) {
    if (count_at(i) != 0) {
      int64_t lowest, width;
      range_at(i, &lowest, &width);
      return lowest + width - 1;
    }
  }
  return 0;
}

double LogLinearHistogram::mean() const {
  int64_t total = 0;
  double sum = 0.0;
  for (size_t i = 0; i < COUNTS_LENGTH; ++i) {
    int64_t n = count_at(i);
    if (n == 0) continue;
    int64_t lowest, width;
    range_at(i, &lowest, &width);
    // The range 5000 to 5003 counts as 5002. Below 2048 the width is 1 and the half rounds to 0,
    // so those values enter exactly.
    sum += static_cast<double>(lowest + width / 2) * static_cast<double>(n);
    total += n;
  }
  return total == 0 ? 0.0 : sum / static_cast<double>(total);
}

double LogLinearHistogram::stddev() const {
  int64_t total = total_count();
  if (total == 0) return 0.0;
  double m = mean();
  double sum = 0.0;
  for (size_t i = 0; i < COUNTS_LENGTH; ++i) {
    int64_t n = count_at(i);
    if (n == 0) continue;
    int64_t lowest, width;
    range_at(i, &lowest, &width);
    double dev = static_cast<double>(lowest + width / 2) - m;
    sum += dev * dev * static_cast<double>(n);
  }
  // Divides by the full count, not count - 1: this is the population deviation.
  return std::sqrt(sum / static_cast<double>(total));
}

int64_t LogLinearHistogram::value_at_percentile(double percentile) const {
  int64_t total = total_count();
  if (total == 0) return 0;
  if (percentile > 100.0) percentile = 100.0;
  if (percentile < 0.0) percentile = 0.0;
  // The rank is rounded to the nearest whole: the 99th percentile of 10 values gives 9.9 + 0.5,
  // cut to 10.
  int64_t wanted = static_cast<int64_t>(percentile / 100.0 * static_cast<double>(total) + 0.5);
  // With a rank of 0 the walk would stop at index 0 even if nothing was recorded there.
  if (wanted < 1) wanted = 1;
  int64_t seen = 0;
  for (size_t i = 0; i < COUNTS_LENGTH; ++i) {
    seen += count_at(i);
    if (seen >= wanted) {
      int64_t lowest, width;
      range_at(i, &lowest, &width);
      return lowest + width - 1;
    }
  }
  // Reached only if counts drop between the total and the walk, for instance through a concurrent
  // reset().
  return max();
}

} // namespace cass
