// UUID generation (time-based version 1 and random version 4) and the UUID text and byte forms.
#ifndef QOR_UUIDS_HPP
#define QOR_UUIDS_HPP

#include "cass.h"
#include "core/buffer.hpp"
#include "core/random.hpp"

#include <atomic>
#include <cstdint>
#include <mutex>

namespace cass {

// 100-ns intervals between 1582-10-15 (the UUID epoch) and 1970-01-01.
const uint64_t UUID_EPOCH_OFFSET = 122192928000000000ULL;

// A version 1 timestamp word for a time in 100-ns intervals since 1582-10-15.
inline uint64_t set_version1(uint64_t timestamp) {
  return (timestamp & 0x0FFFFFFFFFFFFFFFULL) | 0x1000000000000000ULL;
}
inline uint64_t from_unix_ms(uint64_t ms) {
  return ms * 10000 + UUID_EPOCH_OFFSET;
}

// The 16-byte form shared by the text form and the CQL uuid/timeuuid value: time_low, time_mid
// and time_hi_and_version big-endian, then clock_seq_and_node big-endian.
void encode_uuid(const CassUuid& uuid, uint8_t* output);
inline CassUuid decode_uuid(const uint8_t* input) {
  // Both halves read as big-endian words: the first holds time_low, time_mid and
  // time_hi_and_version in that order, which the time word stores the other way round.
  uint64_t high = decode_uint64_be(reinterpret_cast<const char*>(input));
  uint64_t low = decode_uint64_be(reinterpret_cast<const char*>(input) + 8);
  CassUuid uuid;
  uuid.time_and_version = (high >> 32) | ((high >> 16) & 0xFFFF) << 32 | (high & 0xFFFF) << 48;
  uuid.clock_seq_and_node = low;
  return uuid;
}

class UuidGen {
public:
  // Wall-clock milliseconds; replaceable so that tests can hold time still.
  using Clock = uint64_t (*)(void* data);

  // The node is derived from the host's interface names and addresses and its processor models
  // (MD5), or drawn at random when none is found.
  UuidGen();
  // Exactly this node (the low 48 bits of the argument), with a random clock sequence.
  explicit UuidGen(uint64_t node);

  void set_clock(Clock clock, void* data) {
    clock_ = clock;
    clock_data_ = data;
  }

  // Version 1 for now. Lock-free and strictly increasing per generator: at most 10000 per
  // millisecond, after which callers wait for the clock to move on.
  void generate_time(CassUuid* output);
  // Version 1 for the given time, without the monotonic adjustment.
  void from_time(uint64_t epoch_ms, CassUuid* output) const;
  // Version 4 from the operating system's random source.
  void generate_random(CassUuid* output);

  uint64_t clock_seq_and_node() const { return clock_seq_and_node_; }

private:
  uint64_t monotonic_timestamp();
  uint64_t now_ms() { return clock_(clock_data_); }
  static uint64_t make_clock_seq(uint64_t draw);

  uint64_t clock_seq_and_node_;
  std::atomic<uint64_t> last_timestamp_;
  std::mutex mutex_; // guards mt_
  MT19937_64 mt_;
  Clock clock_;
  void* clock_data_;
};

} // namespace cass

#endif
