// The CQL date and time helpers of the C interface.
#include "cass.h"

#include "core/c_boundary.hpp"

namespace {

const cass_int64_t SECONDS_PER_DAY = 86400;
const cass_int64_t NANOS_PER_SECOND = 1000000000;
// 2^31 days, the day number of 1970-01-01, in seconds.
const cass_int64_t EPOCH_DAY_SECONDS = (cass_int64_t(1) << 31) * SECONDS_PER_DAY;

// Division and remainder that round toward minus infinity: a moment before 1970 belongs to the
// day that began before it, and its time of day is never negative.
cass_int64_t floor_div(cass_int64_t a, cass_int64_t b) {
  cass_int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

cass_int64_t floor_mod(cass_int64_t a, cass_int64_t b) {
  return a - floor_div(a, b) * b;
}

} // namespace

extern "C" {

CASS_EXPORT cass_uint32_t cass_date_from_epoch(cass_int64_t epoch_secs) {
  QOR_C_BEGIN
  return static_cast<cass_uint32_t>(floor_div(epoch_secs, SECONDS_PER_DAY) +
                                    (cass_int64_t(1) << 31));
  QOR_C_END(0)
}

CASS_EXPORT cass_int64_t cass_time_from_epoch(cass_int64_t epoch_secs) {
  QOR_C_BEGIN
  return floor_mod(epoch_secs, SECONDS_PER_DAY) * NANOS_PER_SECOND;
  QOR_C_END(0)
}

CASS_EXPORT cass_int64_t cass_date_time_to_epoch(cass_uint32_t date, cass_int64_t time) {
  QOR_C_BEGIN
  return static_cast<cass_int64_t>(date) * SECONDS_PER_DAY + time / NANOS_PER_SECOND -
         EPOCH_DAY_SECONDS;
  QOR_C_END(0)
}

} // extern "C"
