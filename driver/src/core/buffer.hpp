// Encoded bytes: values of up to 16 bytes live inline, larger ones in a shared, immutable block.
#ifndef QOR_BUFFER_HPP
#define QOR_BUFFER_HPP

#include "core/block_pool.hpp"
#include "core/string_ref.hpp"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace cass {

// One block of the block pool: a 4-byte count immediately followed by the bytes. Copies of a
// Buffer share it; once written it is never changed, so readers on any thread may hold it.
class RefBuffer {
public:
  static RefBuffer* create(size_t size);
  // The same, answering null when there is no memory (for sizes a peer announced).
  static RefBuffer* try_create(size_t size);
  // A block of size bytes with the first `used` bytes of buffer (which must have no other holder
  // and hold at least that many); null (buffer unchanged) when there is no memory.
  static RefBuffer* try_resize(RefBuffer* buffer, size_t used, size_t size);

  char* data() { return reinterpret_cast<char*>(this) + sizeof(RefBuffer); }
  const char* data() const { return reinterpret_cast<const char*>(this) + sizeof(RefBuffer); }

  void inc_ref() { ref_count_.fetch_add(1, std::memory_order_relaxed); }
  void dec_ref();
  int ref_count() const { return ref_count_.load(std::memory_order_acquire); }

private:
  RefBuffer() : ref_count_(1) {}
  std::atomic<int32_t> ref_count_;
};
static_assert(sizeof(RefBuffer) == 4, "the count is the block's 4-byte header");

class Buffer {
public:
  static const size_t FIXED_BUFFER_SIZE = 16;

  Buffer() : size_(0) {}
  // Contents are not cleared.
  explicit Buffer(size_t size);
  Buffer(const char* data, size_t size);
  Buffer(const Buffer& other);
  Buffer(Buffer&& other) noexcept;
  Buffer& operator=(const Buffer& other);
  Buffer& operator=(Buffer&& other) noexcept;
  ~Buffer() { release(); }

  char* data() { return size_ > FIXED_BUFFER_SIZE ? data_.ref->data() : data_.fixed; }
  const char* data() const { return size_ > FIXED_BUFFER_SIZE ? data_.ref->data() : data_.fixed; }
  size_t size() const { return size_; }
  bool is_inline() const { return size_ <= FIXED_BUFFER_SIZE; }
  // The shared block, or null when the bytes are inline (tests look at sharing through it).
  const RefBuffer* ref_buffer() const { return is_inline() ? nullptr : data_.ref; }

  // Big-endian writers at a fixed offset. They return the offset after what they wrote; the
  // buffer never grows, so callers size it first (debug builds assert that the write fits).
  size_t encode_byte(size_t offset, uint8_t value);
  size_t encode_int16(size_t offset, int16_t value);
  size_t encode_uint16(size_t offset, uint16_t value);
  size_t encode_int32(size_t offset, int32_t value);
  size_t encode_int64(size_t offset, int64_t value);
  size_t encode_float(size_t offset, float value);
  size_t encode_double(size_t offset, double value);
  size_t copy(size_t offset, const char* source, size_t size);
  size_t copy(size_t offset, const uint8_t* source, size_t size) {
    return copy(offset, reinterpret_cast<const char*>(source), size);
  }

  // Writers of the protocol notations. Each returns the offset after what it wrote, or 0 when it
  // refuses: a [short] length or count above MAX_SHORT_LENGTH, an [int] length outside the 32-bit
  // range, or a value that does not fit in the rest of the buffer. A refused write writes nothing.
  // Every notation takes at least two bytes, so 0 is never a valid end offset. Callers size the
  // buffer with the encoded_*_size helpers below, which refuse the same values by answering 0;
  // a caller that sees a refusal fails the setter with CASS_ERROR_LIB_BAD_PARAMETERS or the
  // request with CASS_ERROR_LIB_UNABLE_TO_ENCODE_MESSAGE.
  //
  // [string]: [short] n, then n bytes.
  size_t encode_string(size_t offset, StringRef value);
  // [long string]: [int] n, then n bytes.
  size_t encode_long_string(size_t offset, StringRef value);
  // [bytes]: [int] size, then the bytes when size > 0. A negative size is written as is and no
  // bytes follow (-1 null, -2 unset); value may then be null.
  size_t encode_bytes(size_t offset, const char* value, int64_t size);
  // [string list]: [short] n, then n [string].
  size_t encode_string_list(size_t offset, const std::vector<std::string>& values);
  // [string map]: [short] n, then n pairs of [string] key and [string] value, in key order.
  size_t encode_string_map(size_t offset, const std::map<std::string, std::string>& values);

private:
  void release();
  bool fits(size_t offset, size_t count) const {
    return offset <= size_ && count <= size_ - offset;
  }

  union {
    char fixed[FIXED_BUFFER_SIZE];
    RefBuffer* ref;
  } data_;
  uint64_t size_;
};

// Every request collects its encoded pieces in one: from the block pool, like the request.
using BufferVec = std::vector<Buffer, PoolAllocator<Buffer>>;

// Limits of the length prefixes: [short] is unsigned 16-bit, [int] lengths are signed 32-bit.
const size_t MAX_SHORT_LENGTH = 65535;
const size_t MAX_INT_LENGTH = 2147483647;

// Encoded sizes of the notations, length prefix included, or 0 when the value cannot be encoded
// (see Buffer's writers). A sum of sizes is only meaningful when no term was 0.
size_t encoded_string_size(StringRef value);
size_t encoded_long_string_size(StringRef value);
// size < 0 (null, unset) encodes as the 4-byte length alone; below INT32_MIN is refused.
size_t encoded_bytes_size(int64_t size);
size_t encoded_string_list_size(const std::vector<std::string>& values);
size_t encoded_string_map_size(const std::map<std::string, std::string>& values);

// Big-endian readers and writers over raw memory, shared by encoders and decoders.
inline void encode_uint16_be(char* out, uint16_t v) {
  out[0] = static_cast<char>(v >> 8);
  out[1] = static_cast<char>(v);
}
inline void encode_uint32_be(char* out, uint32_t v) {
  out[0] = static_cast<char>(v >> 24);
  out[1] = static_cast<char>(v >> 16);
  out[2] = static_cast<char>(v >> 8);
  out[3] = static_cast<char>(v);
}
inline void encode_uint64_be(char* out, uint64_t v) {
  encode_uint32_be(out, static_cast<uint32_t>(v >> 32));
  encode_uint32_be(out + 4, static_cast<uint32_t>(v));
}
inline uint16_t decode_uint16_be(const char* in) {
  const uint8_t* p = reinterpret_cast<const uint8_t*>(in);
  return static_cast<uint16_t>((p[0] << 8) | p[1]);
}
inline uint32_t decode_uint32_be(const char* in) {
  const uint8_t* p = reinterpret_cast<const uint8_t*>(in);
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}
inline uint64_t decode_uint64_be(const char* in) {
  return (static_cast<uint64_t>(decode_uint32_be(in)) << 32) | decode_uint32_be(in + 4);
}

} // namespace cass

#endif
