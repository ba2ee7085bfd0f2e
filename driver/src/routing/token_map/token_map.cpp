/*
 * Turns token texts and routing keys into ring tokens for the three partitioners, and picks the
 * map type that fits the cluster's partitioner name. Each from_string parses a ring token as text,
 * and the matching hash computes a routing key's token. Both must agree on value and order,
 * because the map searches its parsed tokens for the first one above the hash. The parsers report
 * no errors: they stop at the first character they cannot use and return what they have so far.
 */
#include "routing/token_map/token_map.hpp"

#include "core/logger.hpp"
#include "core/md5.hpp"
#include "core/utils.hpp"
#include "routing/token_map/token_map_impl.hpp"
#include "values/iterator.hpp"
#include "values/value.hpp"

#include <cstring>

namespace cass {

namespace {

// r must lie between 1 and 63, as a shift by 64 is undefined; the callers pass 27, 31 and 33.
inline uint64_t rotl64(uint64_t x, int r) {
  return (x << r) | (x >> (64 - r));
}

// Each step can be undone, so different inputs give different outputs; zero stays zero.
inline uint64_t fmix64(uint64_t k) {
  k ^= k >> 33;
  k *= 0xff51afd7ed558ccdULL;
  k ^= k >> 33;
  k *= 0xc4ceb9fe1a85ec53ULL;
  k ^= k >> 33;
  return k;
}

// Assembled byte by byte, so the result depends on neither the machine's byte order nor the
// alignment of p. Bytes 01 00 00 00 00 00 00 00 give 1.
inline uint64_t load_le64(const uint8_t* p) {
  uint64_t value = 0;
  for (int i = 7; i >= 0; --i)
    value = (value << 8) | p[i];
  return value;
}

inline uint64_t load_be64(const uint8_t* p) {
  uint64_t value = 0;
  for (int i = 0; i < 8; ++i)
    value = (value << 8) | p[i];
  return value;
}

// A tail byte as the server reads it: signed, sign-extended to 64 bits.
inline uint64_t tail_byte(const uint8_t* tail, int i) {
  // Byte 0x80 becomes 0xFFFFFFFFFFFFFF80, so after the shift it also flips every bit above its own
  // byte. An unsigned read would give other tokens for such keys, and lookups would pick the wrong
  // replicas.
  return static_cast<uint64_t>(static_cast<int64_t>(static_cast<int8_t>(tail[i])));
}

size_t skip_space(StringRef text) {
  size_t i = 0;
  while (i < text.size() && ascii_isspace(text[i]))
    ++i;
  return i;
}

} // namespace

int64_t MurmurHash3_x64_128(const void* key, int32_t length, uint32_t seed) {
  const uint8_t* data = static_cast<const uint8_t*>(key);
  const int32_t nblocks = length / 16;
  uint64_t h1 = seed;
  uint64_t h2 = seed;
  const uint64_t c1 = 0x87c37b91114253d5ULL;
  const uint64_t c2 = 0x4cf5ad432745937fULL;

  for (int32_t i = 0; i < nblocks; ++i) {
    uint64_t k1 = load_le64(data + i * 16);
    uint64_t k2 = load_le64(data + i * 16 + 8);

    k1 *= c1;
    k1 = rotl64(k1, 31);
    k1 *= c2;
    h1 ^= k1;
    h1 = rotl64(h1, 27);
    h1 += h2;
    h1 = h1 * 5 + 0x52dce729;

    k2 *= c2;
    k2 = rotl64(k2, 33);
    k2 *= c1;
    h2 ^= k2;
    h2 = rotl64(h2, 31);
    h2 += h1;
    h2 = h2 * 5 + 0x38495ab5;
  }

  // For length 35 there are two blocks, and the tail is the three bytes from offset 32.
  const uint8_t* tail = data + nblocks * 16;
  uint64_t k1 = 0;
  uint64_t k2 = 0;
  // Length 10 enters at case 10: bytes 9 and 8 go into k2, then bytes 7 to 0 into k1. The parts
  // are joined by XOR because sign-extended bytes overlap. A multiple of 16 has no tail.
  switch (length & 15) {
  case 15: k2 ^= tail_byte(tail, 14) << 48; // fall through
  case 14: k2 ^= tail_byte(tail, 13) << 40; // fall through
  case 13: k2 ^= tail_byte(tail, 12) << 32; // fall through
  case 12: k2 ^= tail_byte(tail, 11) << 24; // fall through
  case 11: k2 ^= tail_byte(tail, 10) << 16; // fall through
  case 10: k2 ^= tail_byte(tail, 9) << 8;   // fall through
  case 9:
    k2 ^= tail_byte(tail, 8);
    k2 *= c2;
    k2 = rotl64(k2, 33);
    k2 *= c1;
    h2 ^= k2;
    // fall through
  case 8: k1 ^= tail_byte(tail, 7) << 56; // fall through
  case 7: k1 ^= tail_byte(tail, 6) << 48; // fall through
  case 6: k1 ^= tail_byte(tail, 5) << 40; // fall through
  case 5: k1 ^= tail_byte(tail, 4) << 32; // fall through
  case 4: k1 ^= tail_byte(tail, 3) << 24; // fall through
  case 3: k1 ^= tail_byte(tail, 2) << 16; // fall through
  case 2: k1 ^= tail_byte(tail, 1) << 8;  // fall through
  case 1:
    k1 ^= tail_byte(tail, 0);
    k1 *= c1;
    k1 = rotl64(k1, 31);
    k1 *= c2;
    h1 ^= k1;
    break;
  default: break;
  }

  // Zero tail bytes leave h1 and h2 unchanged, so the length is what separates an empty key from a
  // single zero byte.
  const uint64_t len = static_cast<uint64_t>(static_cast<int64_t>(length));
  h1 ^= len;
  h2 ^= len;
  h1 += h2;
  h2 += h1;
  h1 = fmix64(h1);
  h2 = fmix64(h2);
  h1 += h2;
  return static_cast<int64_t>(h1);
}

Murmur3Partitioner::Token Murmur3Partitioner::from_string(StringRef text) {
  size_t i = skip_space(text);
  bool negative = false;
  if (i < text.size() && text[i] == '-') {
    negative = true;
    ++i;
  }
  uint64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + static_cast<uint64_t>(text[i] - '0');
  }
  // Unsigned arithmetic wraps, so "-9223372036854775808" works: its digits give 2^63, which is its
  // own negation modulo 2^64 and has the bits of INT64_MIN.
  if (negative) value = 0 - value;
  return static_cast<int64_t>(value);
}

Murmur3Partitioner::Token Murmur3Partitioner::hash(StringRef key) {
  // Routing keys are far below 2 GiB; a larger one is hashed over its first INT32_MAX bytes
  // rather than with a wrapped (negative) length.
  size_t size = key.size() > INT32_MAX ? static_cast<size_t>(INT32_MAX) : key.size();
  return MurmurHash3_x64_128(key.data(), static_cast<int32_t>(size), 0);
}

RandomPartitioner::Token RandomPartitioner::from_string(StringRef text) {
  uint64_t hi = 0;
  uint64_t lo = 0;
  for (size_t i = skip_space(text); i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // (hi, lo) = (hi, lo) * 10 + digit, modulo 2^128, in 32-bit limbs.
    uint64_t limbs[4] = {lo & 0xFFFFFFFFu, lo >> 32, hi & 0xFFFFFFFFu, hi >> 32};
    uint64_t carry = static_cast<uint64_t>(text[i] - '0');
    for (int j = 0; j < 4; ++j) {
      // At most (2^32 - 1) * 10 + 9, so the product fits in 64 bits and the carry stays at 9 or
      // below. The carry out of the last limb is dropped, which gives the modulo.
      uint64_t product = limbs[j] * 10 + carry;
      limbs[j] = product & 0xFFFFFFFFu;
      carry = product >> 32;
    }
    lo = limbs[0] | (limbs[1] << 32);
    hi = limbs[2] | (limbs[3] << 32);
  }
  return Token(hi, lo);
}

RandomPartitioner::Token RandomPartitioner::hash(StringRef key) {
  Md5 md5;
  md5.update(key.data(), key.size());
  uint8_t digest[Md5::DIGEST_SIZE];
  md5.final(digest);
  uint64_t hi = load_be64(digest);
  uint64_t lo = load_be64(digest + 8);
  // The top bit is the sign of the digest. A digest of sixteen 0xFF bytes is -1 and becomes (0,
  // 1); the lowest value, -2^127, becomes 2^127, which still fits the unsigned token.
  if (hi & 0x8000000000000000ULL) {
    // Two's complement negation of the 128-bit value.
    hi = ~hi;
    lo = ~lo;
    lo += 1;
    // The low word wraps to zero only if it was zero before the inversion, and then the carry
    // belongs to the high word.
    if (lo == 0) hi += 1;
  }
  return Token(hi, lo);
}

ByteOrderedPartitioner::Token ByteOrderedPartitioner::from_string(StringRef text) {
  Token token;
  token.reserve(text.size() / 2);
  // Written as i + 1 < size, since size - 1 would wrap on an empty text.
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    int high = hex_value(text[i]);
    int low = hex_value(text[i + 1]);
    if (high < 0 || low < 0) break;
    token.push_back(static_cast<uint8_t>((high << 4) | low));
  }
  return token;
}

ByteOrderedPartitioner::Token ByteOrderedPartitioner::hash(StringRef key) {
  const uint8_t* data = reinterpret_cast<const uint8_t*>(key.data());
  return Token(data, data + key.size());
}

void TokenMap::append_token_texts(const Value& tokens, TokenTexts* texts) {
  if (tokens.is_null() || !tokens.is_collection()) return;
  CollectionIterator items(&tokens);
  while (items.next())
    texts->push_back(items.value()->to_string_ref());
}

TokenMap* TokenMap::from_partitioner(StringRef partitioner) {
  // Matching the end accepts both bare and package-qualified names. None of the three names ends
  // with another, so the order of the tests does not matter.
  if (partitioner.ends_with("Murmur3Partitioner")) {
    return new TokenMapImpl<Murmur3Partitioner>();
  }
  if (partitioner.ends_with("RandomPartitioner")) {
    return new TokenMapImpl<RandomPartitioner>();
  }
  if (partitioner.ends_with("ByteOrderedPartitioner")) {
    return new TokenMapImpl<ByteOrderedPartitioner>();
  }
  LOG_WARN("Unsupported partitioner class '%s'", partitioner.to_string().c_str());
  return nullptr;
}

} // namespace cass
