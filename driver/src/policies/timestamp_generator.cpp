/*
 * Produces write timestamps for threads that may ask at the same time, and defines the C functions
 * that create and free the generators. The monotonic generator shares one atomic value, the last
 * timestamp issued; next() works out its successor and publishes it by compare-and-swap, starting
 * over when another thread was first.
 */
#include "policies/timestamp_generator.hpp"

#include "core/c_boundary.hpp"
#include "core/logger.hpp"
#include "core/loop/get_time.hpp"

namespace cass {

MonotonicTimestampGenerator::MonotonicTimestampGenerator()
    : TimestampGenerator(MONOTONIC), clock_(get_time_since_epoch_ms), last_(0) {}

int64_t MonotonicTimestampGenerator::compute_next(int64_t last, bool* overflowed) const {
  int64_t now = static_cast<int64_t>(clock_());
  int64_t last_ms = last / 1000;
  *overflowed = false;
  // With the clock at 5 ms, a last value of 4999 gives 5000; the next calls give 5001, 5002 and so
  // on up to 5999.
  if (last_ms < now) return now * 1000;
  int64_t counter = last % 1000;
  if (counter < 999) return last_ms * 1000 + counter + 1;
  *overflowed = true;
  // The value repeats rather than running into a millisecond the clock has not reached: 5999 gives
  // 5999 again.
  return last_ms * 1000 + 999;
}

int64_t MonotonicTimestampGenerator::next() {
  int64_t last = last_.load(std::memory_order_acquire);
  int64_t candidate;
  bool overflowed;
  do {
    candidate = compute_next(last, &overflowed);
    // On failure `last` is reloaded with the value another thread stored.
  } while (!last_.compare_exchange_weak(last, candidate, std::memory_order_acq_rel,
                                        std::memory_order_acquire));
  // Logged after the swap, so a call that had to retry its swap still warns only once.
  if (overflowed) {
    LOG_WARN("Sub-millisecond counter overflowed, some query timestamps will not be distinct");
  }
  return candidate;
}

} // namespace cass

using namespace cass;

extern "C" {

CASS_EXPORT CassTimestampGen* cass_timestamp_gen_server_side_new(void) {
  QOR_C_BEGIN
  TimestampGenerator* generator = new ServerSideTimestampGenerator();
  // The application's reference, given back by cass_timestamp_gen_free.
  generator->inc_ref();
  return to_cass_timestamp_gen(generator);
  QOR_C_END(nullptr)
}

CASS_EXPORT CassTimestampGen* cass_timestamp_gen_monotonic_new(void) {
  QOR_C_BEGIN
  TimestampGenerator* generator = new MonotonicTimestampGenerator();
  generator->inc_ref();
  return to_cass_timestamp_gen(generator);
  QOR_C_END(nullptr)
}

CASS_EXPORT void cass_timestamp_gen_free(CassTimestampGen* timestamp_gen) {
  QOR_C_BEGIN
  if (timestamp_gen != nullptr) to_timestamp_gen(timestamp_gen)->dec_ref();
  QOR_C_END()
}

} // extern "C"
