/*
 * Implements the big-endian encoding and decoding of the protocol's notations. Writer appends to a
 * byte string owned by the caller, building strings, lists and maps from the integer writers;
 * Reader walks a buffer it does not own and checks the remaining length before it takes bytes. A
 * violation throws DecodeError, so callers need no error checks between reads. The free functions
 * at the end reuse Writer for single column values.
 */
#include "bytes.hpp"

namespace qorsim {

void Writer::u16(uint16_t v) {
  byte(static_cast<uint8_t>(v >> 8));
  byte(static_cast<uint8_t>(v));
}

void Writer::i32(int32_t v) {
  // Shifting the unsigned copy gives the two's complement bytes without sign trouble: -2 goes out
  // as FF FF FF FE.
  uint32_t u = static_cast<uint32_t>(v);
  for (int s = 24; s >= 0; s -= 8)
    byte(static_cast<uint8_t>(u >> s));
}

void Writer::i64(int64_t v) {
  uint64_t u = static_cast<uint64_t>(v);
  for (int s = 56; s >= 0; s -= 8)
    byte(static_cast<uint8_t>(u >> s));
}

void Writer::string(const std::string& s) {
  // The length field has 16 bits, so the string may hold at most 65535 bytes; longer text belongs
  // in long_string.
  u16(static_cast<uint16_t>(s.size()));
  raw(s);
}

void Writer::long_string(const std::string& s) {
  i32(static_cast<int32_t>(s.size()));
  raw(s);
}

void Writer::bytes(const Bytes& b) {
  i32(static_cast<int32_t>(b.size()));
  raw(b);
}

void Writer::opt_bytes(const std::optional<Bytes>& b) {
  // Absent and empty stay distinct on the wire: nullopt is the length -1, an empty value the
  // length 0.
  if (b) {
    bytes(*b);
  } else {
    null_bytes();
  }
}

void Writer::short_bytes(const Bytes& b) {
  u16(static_cast<uint16_t>(b.size()));
  raw(b);
}

void Writer::string_list(const std::vector<std::string>& l) {
  u16(static_cast<uint16_t>(l.size()));
  for (const auto& s : l)
    string(s);
}

void Writer::string_map(const std::vector<std::pair<std::string, std::string>>& m) {
  // Pairs are written in the order given, and equal keys are not merged.
  u16(static_cast<uint16_t>(m.size()));
  for (const auto& kv : m) {
    string(kv.first);
    string(kv.second);
  }
}

void Writer::string_multimap(
    const std::vector<std::pair<std::string, std::vector<std::string>>>& m) {
  u16(static_cast<uint16_t>(m.size()));
  for (const auto& kv : m) {
    string(kv.first);
    string_list(kv.second);
  }
}

void Writer::bytes_map(const std::vector<std::pair<std::string, Bytes>>& m) {
  u16(static_cast<uint16_t>(m.size()));
  for (const auto& kv : m) {
    string(kv.first);
    bytes(kv.second);
  }
}

void Writer::inet(const Bytes& addr, int32_t port) {
  byte(static_cast<uint8_t>(addr.size()));
  raw(addr);
  i32(port);
}

// Overwrites four bytes already written, for a length known only after what follows it. At least
// four bytes must exist from `at` on; the size does not change.
void Writer::patch_i32(size_t at, int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i)
    (*out_)[at + i] = static_cast<char>(u >> (24 - 8 * i));
}

void Reader::need(size_t n, const char* what) {
  // Compares sizes instead of computing p_ + n, which could point past the buffer. The position
  // has not moved when this throws.
  if (remaining() < n) {
    throw DecodeError{std::string("Not enough bytes to read ") + what};
  }
}

uint8_t Reader::byte() {
  need(1, "a byte");
  return static_cast<uint8_t>(*p_++);
}

uint16_t Reader::u16() {
  need(2, "a short");
  // The casts keep a char with its high bit set from being sign-extended into the upper byte. The
  // bytes 01 F4 give 500.
  uint16_t v =
      static_cast<uint16_t>((static_cast<uint8_t>(p_[0]) << 8) | static_cast<uint8_t>(p_[1]));
  p_ += 2;
  return v;
}

int32_t Reader::i32() {
  need(4, "an int");
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i)
    v = (v << 8) | static_cast<uint8_t>(p_[i]);
  p_ += 4;
  return static_cast<int32_t>(v);
}

int64_t Reader::i64() {
  need(8, "a long");
  uint64_t v = 0;
  for (int i = 0; i < 8; ++i)
    v = (v << 8) | static_cast<uint8_t>(p_[i]);
  p_ += 8;
  return static_cast<int64_t>(v);
}

Bytes Reader::raw(size_t n) {
  need(n, "bytes");
  Bytes b(p_, n);
  p_ += n;
  return b;
}

std::string Reader::string() {
  uint16_t n = u16();
  // raw checks the length as well; this earlier check is there to name the string in the message.
  need(n, "a string");
  return raw(n);
}

std::string Reader::long_string() {
  int32_t n = i32();
  // Must come before the cast to size_t, which would turn -1 into a huge length.
  if (n < 0) throw DecodeError{"Negative length for a long string"};
  need(static_cast<size_t>(n), "a long string");
  return raw(static_cast<size_t>(n));
}

std::optional<Bytes> Reader::bytes() {
  int32_t n = i32();
  if (n < 0) return std::nullopt;
  need(static_cast<size_t>(n), "bytes");
  return raw(static_cast<size_t>(n));
}

Bytes Reader::short_bytes() {
  uint16_t n = u16();
  need(n, "short bytes");
  return raw(n);
}

WireValue Reader::value(bool allow_unset) {
  WireValue v;
  int32_t n = i32();
  if (n >= 0) {
    need(static_cast<size_t>(n), "a value");
    v.kind = WireValue::kValue;
    v.data = raw(static_cast<size_t>(n));
  } else if (n == -1) {
    // A null is accepted for any request, while -2 is valid only where the caller allows unset
    // values; other negative lengths are an error.
    v.kind = WireValue::kNull;
  } else if (n == -2 && allow_unset) {
    v.kind = WireValue::kUnset;
  } else {
    throw DecodeError{"Invalid value length " + std::to_string(n)};
  }
  return v;
}

std::vector<std::string> Reader::string_list() {
  uint16_t n = u16();
  std::vector<std::string> l;
  // A count larger than the data ends in a DecodeError at the first missing element, and the part
  // read so far is dropped.
  for (uint16_t i = 0; i < n; ++i)
    l.push_back(string());
  return l;
}

std::vector<std::pair<std::string, std::string>> Reader::string_map() {
  uint16_t n = u16();
  std::vector<std::pair<std::string, std::string>> m;
  for (uint16_t i = 0; i < n; ++i) {
    std::string k = string();
    m.emplace_back(k, string());
  }
  return m;
}

std::vector<std::pair<std::string, Bytes>> Reader::bytes_map() {
  uint16_t n = u16();
  std::vector<std::pair<std::string, Bytes>> m;
  for (uint16_t i = 0; i < n; ++i) {
    std::string k = string();
    auto v = bytes();
    // A null value is stored as empty bytes, so the two cannot be told apart afterwards.
    m.emplace_back(k, v ? *v : Bytes());
  }
  return m;
}

Bytes be16(int16_t v) {
  Bytes b;
  Writer(&b).u16(static_cast<uint16_t>(v));
  return b;
}

Bytes be32(int32_t v) {
  Bytes b;
  Writer(&b).i32(v);
  return b;
}

Bytes be64(int64_t v) {
  Bytes b;
  Writer(&b).i64(v);
  return b;
}

int64_t read_be(const Bytes& b) {
  if (b.empty()) return 0;
  // Only the first byte carries the sign. FF 85 starts as -1, becomes -256 and then -123.
  // Multiplying avoids shifting a negative number; bytes after the eighth are ignored.
  int64_t v = static_cast<int8_t>(b[0]);
  for (size_t i = 1; i < b.size() && i < 8; ++i)
    v = (v * 256) | static_cast<uint8_t>(b[i]);
  return v;
}

std::string hex(const Bytes& b) {
  static const char* digits = "0123456789abcdef";
  std::string s;
  s.reserve(b.size() * 2);
  // Unsigned, so that bytes from 80 up do not give a negative index into the digits.
  for (unsigned char c : b) {
    s.push_back(digits[c >> 4]);
    s.push_back(digits[c & 15]);
  }
  return s;
}

} // namespace qorsim
