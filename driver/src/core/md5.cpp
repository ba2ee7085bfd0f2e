/*
 * Turns input given in pieces into a 16-byte digest. total_size_ doubles as the position in the
 * stream: modulo 64 it is the number of bytes waiting in buffer_. update hands full blocks to
 * process, which folds them into a_ to d_ in stream order, and final sends its padding down the
 * same path before it writes those four words. Afterwards they are zero, not the constructor's
 * starting values, so a finished object can't begin another digest.
 */
#include "core/md5.hpp"

#include <cstring>

namespace cass {

namespace {

// Per-round shift amounts and the sine-derived constants of RFC 1321.
const uint32_t kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                             5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                             4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                             6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

const uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// n must lie in 1 to 31: at 0 the right shift would be by 32, which is undefined for a 32-bit
// value. The kShift entries run from 4 to 23.
inline uint32_t rotate_left(uint32_t x, uint32_t n) {
  return (x << n) | (x >> (32 - n));
}

inline void store_le32(uint8_t* out, uint32_t v) {
  out[0] = static_cast<uint8_t>(v);
  out[1] = static_cast<uint8_t>(v >> 8);
  out[2] = static_cast<uint8_t>(v >> 16);
  out[3] = static_cast<uint8_t>(v >> 24);
}

} // namespace

Md5::Md5() : a_(0x67452301), b_(0xefcdab89), c_(0x98badcfe), d_(0x10325476), total_size_(0) {}

void Md5::update(const void* data, size_t size) {
  const uint8_t* input = static_cast<const uint8_t*>(data);
  // Read before total_size_ grows: this is the fill level left by earlier calls. After 70 bytes it
  // is 6.
  size_t used = static_cast<size_t>(total_size_ % 64);
  total_size_ += size;

  if (used > 0) {
    size_t room = 64 - used;
    if (size < room) {
      std::memcpy(buffer_ + used, input, size);
      return;
    }
    std::memcpy(buffer_ + used, input, room);
    process(buffer_);
    input += room;
    size -= room;
  }
  while (size >= 64) {
    process(input);
    input += 64;
    size -= 64;
  }
  // The buffer is empty by now, either from the start or because its block was just processed, so
  // the tail goes to its beginning.
  if (size > 0) std::memcpy(buffer_, input, size);
}

void Md5::final(uint8_t* digest) {
  // Taken before the padding goes through update, which raises total_size_ as well.
  uint64_t bit_count = total_size_ * 8;
  size_t used = static_cast<size_t>(total_size_ % 64);

  // 0x80, zeros up to 56 mod 64, then the bit count little-endian.
  uint8_t padding[72];
  std::memset(padding, 0, sizeof(padding));
  padding[0] = 0x80;
  // The 0x80 byte always needs a place: used 55 gives 1 byte of padding and one last block, while
  // used 56 gives 64, which together with the count fills the 72-byte array.
  size_t pad_size = used < 56 ? 56 - used : 120 - used;
  for (int i = 0; i < 8; ++i) {
    padding[pad_size + i] = static_cast<uint8_t>(bit_count >> (8 * i));
  }
  update(padding, pad_size + 8);

  store_le32(digest, a_);
  store_le32(digest + 4, b_);
  store_le32(digest + 8, c_);
  store_le32(digest + 12, d_);

  // Wipe: nothing of the input stays behind in this object.
  volatile uint8_t* wipe = reinterpret_cast<volatile uint8_t*>(buffer_);
  for (size_t i = 0; i < sizeof(buffer_); ++i)
    wipe[i] = 0;
  a_ = b_ = c_ = d_ = 0;
  total_size_ = 0;
}

void Md5::process(const uint8_t* block) {
  uint32_t m[16];
  for (int i = 0; i < 16; ++i) {
    // Built from single bytes, so the words are read as little-endian on every host and block
    // needs no alignment.
    m[i] = static_cast<uint32_t>(block[i * 4]) | (static_cast<uint32_t>(block[i * 4 + 1]) << 8) |
           (static_cast<uint32_t>(block[i * 4 + 2]) << 16) |
           (static_cast<uint32_t>(block[i * 4 + 3]) << 24);
  }

  uint32_t a = a_, b = b_, c = c_, d = d_;
  for (uint32_t i = 0; i < 64; ++i) {
    uint32_t f;
    uint32_t g;
    if (i < 16) {
      f = (b & c) | (~b & d);
      g = i;
    } else if (i < 32) {
      f = (d & b) | (~d & c);
      g = (5 * i + 1) % 16;
    } else if (i < 48) {
      f = b ^ c ^ d;
      g = (3 * i + 5) % 16;
    } else {
      f = c ^ (b | ~d);
      g = (7 * i) % 16;
    }
    uint32_t next_d = c;
    c = b;
    b = b + rotate_left(a + f + kSine[i] + m[g], kShift[i]);
    a = d;
    d = next_d;
  }
  a_ += a;
  b_ += b;
  c_ += c;
  d_ += d;
}

} // namespace cass
