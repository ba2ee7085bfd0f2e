/*
 * Reads both clocks; wall time drops fractions of a millisecond: 5 s plus 7999999 ns gives 5007.
 */
#include "core/loop/get_time.hpp"

#include <uv.h>

#include <time.h>

namespace cass {

uint64_t get_time_since_epoch_ms() {
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000 + static_cast<uint64_t>(now.tv_nsec) / 1000000;
}

uint64_t get_time_monotonic_ns() {
  return uv_hrtime();
}

} // namespace cass
