// Encoded bytes: values of up to 16 bytes live inline, larger ones in a shared, immutable block.
#ifndef QOR_BUFFER_HPP
#define QOR_BUFFER_HPP

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace cass {

// One heap block: a 4-byte count immediately followed by the bytes. Copies of a Buffer share it;
// once written it is never changed, so readers on any thread may hold it.
class RefBuffer {
public:
  static RefBuffer* create(size_t size);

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
  // buffer never grows, so callers size it first.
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

private:
  void release();

  union {
    char fixed[FIXED_BUFFER_SIZE];
    RefBuffer* ref;
  } data_;
  uint64_t size_;
};

typedef std::vector<Buffer> BufferVec;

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
