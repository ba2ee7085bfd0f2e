// Clocks: the wall clock for timestamps that leave the process (UUIDs, statement timestamps) and
// the event library's monotonic clock for durations and timers.
#ifndef QOR_GET_TIME_HPP
#define QOR_GET_TIME_HPP

#include <cstdint>

namespace cass {

// Wall-clock milliseconds since 1970-01-01 UTC.
uint64_t get_time_since_epoch_ms();
// Monotonic nanoseconds from an arbitrary origin; never goes back.
uint64_t get_time_monotonic_ns();

} // namespace cass

#endif
