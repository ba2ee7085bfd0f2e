// Timestamp generators: the client-side write timestamp of a request, in microseconds since
// 1970, or INT64_MIN when the server should assign it. The session asks its configuration's
// generator on the session loop thread for every request without a timestamp of its own; one
// generator may be shared by several clusters and sessions, so next() may run on several threads
// at once.
#ifndef QOR_TIMESTAMP_GENERATOR_HPP
#define QOR_TIMESTAMP_GENERATOR_HPP

#include "cass.h"
#include "core/ref_counted.hpp"

#include <atomic>
#include <cstdint>

namespace cass {

class TimestampGenerator : public RefCounted<TimestampGenerator> {
public:
  using Ptr = SharedRefPtr<TimestampGenerator>;

  enum Type { SERVER_SIDE = 0, MONOTONIC = 1 };

  explicit TimestampGenerator(Type type) : type_(type) {}
  virtual ~TimestampGenerator() {}

  TimestampGenerator(const TimestampGenerator&) = delete;
  TimestampGenerator& operator=(const TimestampGenerator&) = delete;

  Type type() const { return type_; }

  // Microseconds since 1970, or INT64_MIN: no client timestamp is sent.
  virtual int64_t next() = 0;

private:
  const Type type_;
};

class ServerSideTimestampGenerator : public TimestampGenerator {
public:
  ServerSideTimestampGenerator() : TimestampGenerator(SERVER_SIDE) {}
  int64_t next() override { return INT64_MIN; }
};

// Values never decrease and up to 1000 distinct values are handed out per millisecond: a fresh
// millisecond starts at now * 1000, later calls in the same millisecond add one each. When the
// sub-millisecond counter is used up, or the clock steps back, the generator goes on from its
// last millisecond until the clock catches up. Lock-free.
class MonotonicTimestampGenerator : public TimestampGenerator {
public:
  // Wall-clock milliseconds since 1970; replaceable for tests.
  using Clock = uint64_t (*)();

  MonotonicTimestampGenerator();
  explicit MonotonicTimestampGenerator(Clock clock)
      : TimestampGenerator(MONOTONIC), clock_(clock), last_(0) {}

  int64_t next() override;

private:
  // The value that follows last; sets *overflowed when the sub-millisecond counter is used up.
  int64_t compute_next(int64_t last, bool* overflowed) const;

  const Clock clock_;
  std::atomic<int64_t> last_;
};

inline TimestampGenerator* to_timestamp_gen(CassTimestampGen* generator) {
  return reinterpret_cast<TimestampGenerator*>(generator);
}
inline CassTimestampGen* to_cass_timestamp_gen(TimestampGenerator* generator) {
  return reinterpret_cast<CassTimestampGen*>(generator);
}

} // namespace cass

#endif
