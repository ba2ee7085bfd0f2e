/*
 * Generates, encodes, parses and prints UUIDs. A generator fixes its clock sequence and node when
 * it is constructed, and time UUIDs join that half to a timestamp which an atomic counter keeps
 * strictly rising, so threads can share one generator without a lock. Random UUIDs use the
 * operating system's random source and take a mutex only for the fallback generator. In a CassUuid
 * the version sits in the top four bits of time_and_version and the variant at the top of
 * clock_seq_and_node. The C functions at the end wrap the generator or work on a UUID alone.
 */
#include "values/uuids.hpp"

#include "core/c_boundary.hpp"
#include "core/logger.hpp"
#include "core/loop/get_time.hpp"
#include "core/md5.hpp"
#include "core/utils.hpp"

#include <uv.h>

#include <unistd.h>

#include <cstring>
#include <new>

namespace cass {

namespace {

// The default clock; it ignores its argument, which is why the constructors can store a null
// clock_data_.
uint64_t system_clock(void*) {
  return get_time_since_epoch_ms();
}

const uint64_t VARIANT_BIT = 0x8000000000000000ULL;
// The lowest bit of the node's first byte. Real network card addresses have it clear, so setting
// it marks a node value that was made up.
const uint64_t MULTICAST_BIT = 0x0000010000000000ULL;
const uint64_t NODE_MASK = 0x0000FFFFFFFFFFFFULL;

// MD5 of the interface names and addresses, then of the processor models. False when no
// interface has an address (nothing that tells this host apart).
bool derive_node(uint64_t* node) {
  Md5 md5;
  bool has_unique = false;

  uv_interface_address_t* interfaces = nullptr;
  int count = 0;
  if (uv_interface_addresses(&interfaces, &count) == 0) {
    for (int i = 0; i < count; ++i) {
      const uv_interface_address_t& iface = interfaces[i];
      // The name is hashed even for an interface without an IP address, but only an address sets
      // has_unique.
      if (iface.name != nullptr) md5.update(iface.name, std::strlen(iface.name));
      char text[INET6_ADDRSTRLEN] = {0};
      if (iface.address.address4.sin_family == AF_INET) {
        uv_ip4_name(&iface.address.address4, text, sizeof(text));
        md5.update(text, std::strlen(text));
        has_unique = true;
      } else if (iface.address.address4.sin_family == AF_INET6) {
        uv_ip6_name(&iface.address.address6, text, sizeof(text));
        md5.update(text, std::strlen(text));
        has_unique = true;
      }
    }
    uv_free_interface_addresses(interfaces, count);
  }

  // Processor models are shared by many machines, so they only add to a hash that already has an
  // address in it.
  if (has_unique) {
    uv_cpu_info_t* cpus = nullptr;
    int cpu_count = 0;
    if (uv_cpu_info(&cpus, &cpu_count) == 0) {
      for (int i = 0; i < cpu_count; ++i) {
        if (cpus[i].model != nullptr) md5.update(cpus[i].model, std::strlen(cpus[i].model));
      }
      uv_free_cpu_info(cpus, cpu_count);
    }
  }

  uint8_t digest[Md5::DIGEST_SIZE];
  md5.final(digest);
  if (!has_unique) return false;

  // The first six digest bytes form the 48-bit node, lowest byte first: 01 02 03 04 05 06 becomes
  // 0x060504030201.
  uint64_t value = 0;
  for (int i = 0; i < 6; ++i)
    value |= static_cast<uint64_t>(digest[i]) << (8 * i);
  *node = value;
  return true;
}

} // namespace

// output must have room for 16 bytes. A time_and_version of 0x1122334455667788 is written as 55 66
// 77 88 33 44 11 22, because the low part of the time comes first; the other half is written
// plainly from its highest byte down.
void encode_uuid(const CassUuid& uuid, uint8_t* output) {
  uint64_t t = uuid.time_and_version;
  // time_low (bits 0-31), time_mid (bits 32-47), time_hi_and_version (bits 48-63), each BE.
  output[0] = static_cast<uint8_t>(t >> 24);
  output[1] = static_cast<uint8_t>(t >> 16);
  output[2] = static_cast<uint8_t>(t >> 8);
  output[3] = static_cast<uint8_t>(t);
  output[4] = static_cast<uint8_t>(t >> 40);
  output[5] = static_cast<uint8_t>(t >> 32);
  output[6] = static_cast<uint8_t>(t >> 56);
  output[7] = static_cast<uint8_t>(t >> 48);
  for (int i = 0; i < 8; ++i) {
    output[8 + i] = static_cast<uint8_t>(uuid.clock_seq_and_node >> (56 - 8 * i));
  }
}

// The process id is mixed in so that two processes on one host whose draws happen to agree
// (both seeds fell back to the clock, say) still hand out different time UUIDs.
uint64_t UuidGen::make_clock_seq(uint64_t draw) {
  // Keeps 14 bits, so that after the shift by 48 the sequence fills bits 48 to 61 and leaves the
  // top two for the variant.
  return (draw ^ static_cast<uint64_t>(getpid())) & 0x3FFF;
}

UuidGen::UuidGen()
    : clock_seq_and_node_(0), last_timestamp_(0), mt_(get_random_seed(5489)), clock_(system_clock),
      clock_data_(nullptr) {
  uint64_t node = 0;
  if (!derive_node(&node)) {
    LOG_INFO("Unable to determine unique data for this node. Generating a random node value.");
    node = mt_() & NODE_MASK;
  }
  uint64_t clock_seq = make_clock_seq(mt_());
  // With clock sequence 0x1234 and node 0x060504030201 this gives 0x9234070504030201: the variant
  // bit turns 1234 into 9234, and the multicast bit turns 06 into 07.
  clock_seq_and_node_ = (clock_seq << 48) | (node & NODE_MASK) | VARIANT_BIT | MULTICAST_BIT;
}

UuidGen::UuidGen(uint64_t node)
    : clock_seq_and_node_(0), last_timestamp_(0), mt_(get_random_seed(5489)), clock_(system_clock),
      clock_data_(nullptr) {
  uint64_t clock_seq = make_clock_seq(mt_());
  // The multicast bit is not forced here, so the caller's node is kept as given, apart from bits
  // above 48, which are cut off.
  clock_seq_and_node_ = (clock_seq << 48) | (node & NODE_MASK) | VARIANT_BIT;
}

// Returns a 100 ns tick greater than any this generator has handed out before. The clock gives
// whole milliseconds, so the 10000 ticks inside one are used as a counter. With the clock at tick
// 50000 and last at 50003 the answer is 50004; with last at 59999 the next tick would belong to a
// later millisecond, so the loop spins until the clock moves on.
uint64_t UuidGen::monotonic_timestamp() {
  for (;;) {
    uint64_t now = from_unix_ms(now_ms());
    uint64_t last = last_timestamp_.load();
    if (now > last) {
      // A failed exchange means that another thread took a tick, or that the weak form failed for
      // no reason; either way both clock and last are read afresh.
      if (last_timestamp_.compare_exchange_weak(last, now)) return now;
      continue;
    }
    uint64_t millis_now = now / 10000;
    uint64_t millis_last = last / 10000;
    // With the clock at 50000 and last at 70003 the result is 70004. The atomic add keeps results
    // distinct even if last has moved since it was loaded.
    if (millis_now < millis_last) {
      // The clock went back: keep counting up from the last value handed out.
      return last_timestamp_.fetch_add(1) + 1;
    }
    uint64_t candidate = last + 1;
    if (candidate / 10000 != millis_now) continue; // this millisecond is used up: wait
    if (last_timestamp_.compare_exchange_weak(last, candidate)) return candidate;
  }
}

void UuidGen::generate_time(CassUuid* output) {
  output->time_and_version = set_version1(monotonic_timestamp());
  output->clock_seq_and_node = clock_seq_and_node_;
}

// Leaves last_timestamp_ alone, so two calls with the same time on one generator give equal UUIDs.
void UuidGen::from_time(uint64_t epoch_ms, CassUuid* output) const {
  output->time_and_version = set_version1(from_unix_ms(epoch_ms));
  output->clock_seq_and_node = clock_seq_and_node_;
}

void UuidGen::generate_random(CassUuid* output) {
  // Random UUIDs often serve as unguessable keys, so their bits come from the operating system.
  // The twister is only a last resort should the system source fail.
  uint64_t words[2];
  if (!get_random_bytes(words, sizeof(words))) {
    // Shared by all generators, so the error is logged once per process and not for each UUID.
    static std::atomic<bool> warned(false);
    if (!warned.exchange(true)) {
      LOG_ERROR("Unable to read the system random source; random UUIDs fall back to a "
                "pseudo-random generator");
    }
    // The twister changes its state on each draw and is not made for concurrent use.
    std::lock_guard<std::mutex> lock(mutex_);
    words[0] = mt_();
    words[1] = mt_();
  }
  // Clears the top four bits and writes version 4 there.
  output->time_and_version = (words[0] & 0x0FFFFFFFFFFFFFFFULL) | 0x4000000000000000ULL;
  // Clears the top two bits and sets the upper one, giving the variant pattern 10.
  output->clock_seq_and_node = (words[1] & 0x3FFFFFFFFFFFFFFFULL) | VARIANT_BIT;
}

} // namespace cass

// ---------------------------------------------------------------------------------------------
// C interface
// ---------------------------------------------------------------------------------------------

namespace {

inline cass::UuidGen* to_impl(CassUuidGen* gen) {
  return reinterpret_cast<cass::UuidGen*>(gen);
}
inline CassUuidGen* to_handle(cass::UuidGen* gen) {
  return reinterpret_cast<CassUuidGen*>(gen);
}

} // namespace

extern "C" {

CASS_EXPORT CassUuidGen* cass_uuid_gen_new(void) {
  QOR_C_BEGIN
  return to_handle(new (std::nothrow) cass::UuidGen());
  QOR_C_END(nullptr)
}

CASS_EXPORT CassUuidGen* cass_uuid_gen_new_with_node(cass_uint64_t node) {
  QOR_C_BEGIN
  return to_handle(new (std::nothrow) cass::UuidGen(node));
  QOR_C_END(nullptr)
}

CASS_EXPORT void cass_uuid_gen_free(CassUuidGen* uuid_gen) {
  QOR_C_BEGIN
  delete to_impl(uuid_gen);
  QOR_C_END()
}

CASS_EXPORT void cass_uuid_gen_time(CassUuidGen* uuid_gen, CassUuid* output) {
  QOR_C_BEGIN
  if (uuid_gen == nullptr || output == nullptr) return;
  to_impl(uuid_gen)->generate_time(output);
  QOR_C_END()
}

CASS_EXPORT void cass_uuid_gen_random(CassUuidGen* uuid_gen, CassUuid* output) {
  QOR_C_BEGIN
  if (uuid_gen == nullptr || output == nullptr) return;
  to_impl(uuid_gen)->generate_random(output);
  QOR_C_END()
}

CASS_EXPORT void cass_uuid_gen_from_time(CassUuidGen* uuid_gen, cass_uint64_t timestamp,
                                         CassUuid* output) {
  QOR_C_BEGIN
  if (uuid_gen == nullptr || output == nullptr) return;
  to_impl(uuid_gen)->from_time(timestamp, output);
  QOR_C_END()
}

CASS_EXPORT void cass_uuid_min_from_time(cass_uint64_t time, CassUuid* output) {
  QOR_C_BEGIN
  if (output == nullptr) return;
  output->time_and_version = cass::set_version1(cass::from_unix_ms(time));
  // Cassandra compares these bytes as signed when it orders time UUIDs, so 0x80 (-128) in each is
  // the lowest value. The result is a bound for range queries, not a unique id.
  output->clock_seq_and_node = 0x8080808080808080ULL;
  QOR_C_END()
}

CASS_EXPORT void cass_uuid_max_from_time(cass_uint64_t time, CassUuid* output) {
  QOR_C_BEGIN
  if (output == nullptr) return;
  output->time_and_version = cass::set_version1(cass::from_unix_ms(time));
  // As signed bytes, 0x7F (127) is the highest value, the counterpart of the lower bound above.
  output->clock_seq_and_node = 0x7F7F7F7F7F7F7F7FULL;
  QOR_C_END()
}

// Meaningful only for version 1, where the low 60 bits are a tick count. Removing the epoch offset
// and dividing by 10000 gives Unix milliseconds, rounded down: 15000 ticks past the offset give 1.
CASS_EXPORT cass_uint64_t cass_uuid_timestamp(CassUuid uuid) {
  QOR_C_BEGIN
  return ((uuid.time_and_version & 0x0FFFFFFFFFFFFFFFULL) - cass::UUID_EPOCH_OFFSET) / 10000;
  QOR_C_END(0)
}

CASS_EXPORT cass_uint8_t cass_uuid_version(CassUuid uuid) {
  QOR_C_BEGIN
  return static_cast<cass_uint8_t>(uuid.time_and_version >> 60);
  QOR_C_END(0)
}

// output must have room for 37 chars: 32 hex digits, 4 dashes and the closing NUL. The dashes
// before bytes 4, 6, 8 and 10 give the usual 8-4-4-4-12 groups.
CASS_EXPORT void cass_uuid_string(CassUuid uuid, char* output) {
  QOR_C_BEGIN
  if (output == nullptr) return;
  static const char kHex[] = "0123456789abcdef";
  uint8_t bytes[16];
  cass::encode_uuid(uuid, bytes);
  char* out = output;
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) *out++ = '-';
    *out++ = kHex[bytes[i] >> 4];
    *out++ = kHex[bytes[i] & 0x0F];
  }
  *out = '\0';
  QOR_C_END()
}

CASS_EXPORT CassError cass_uuid_from_string(const char* str, CassUuid* output) {
  QOR_C_BEGIN
  if (str == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  return cass_uuid_from_string_n(str, std::strlen(str), output);
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError cass_uuid_from_string_n(const char* str, size_t str_length,
                                              CassUuid* output) {
  QOR_C_BEGIN
  if (str == nullptr || str_length != 36) return CASS_ERROR_LIB_BAD_PARAMETERS;
  uint8_t bytes[16];
  size_t pos = 0;
  for (int i = 0; i < 16; ++i) {
    // At most one dash is skipped before a byte. Sixteen bytes use 32 digits, so only a text with
    // exactly four such dashes ends at position 36.
    if (pos < str_length && str[pos] == '-') ++pos;
    // Keeps both digit reads below inside the text, which need not end in a NUL.
    if (pos + 2 > str_length) return CASS_ERROR_LIB_BAD_PARAMETERS;
    int high = cass::hex_value(str[pos]);
    int low = cass::hex_value(str[pos + 1]);
    // Also refuses a dash between the two digits of a byte. output is not written until the whole
    // text has been accepted.
    if (high < 0 || low < 0) return CASS_ERROR_LIB_BAD_PARAMETERS;
    bytes[i] = static_cast<uint8_t>((high << 4) | low);
    pos += 2;
  }
  // Every character must have been used: 36 hex digits are not a UUID with 4 to spare.
  if (pos != str_length) return CASS_ERROR_LIB_BAD_PARAMETERS;
  *output = cass::decode_uuid(bytes);
  return CASS_OK;
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

} // extern "C"
