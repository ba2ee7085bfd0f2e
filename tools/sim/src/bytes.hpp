// Big-endian readers and writers for the native protocol's notations ([int], [string],
// [bytes], [value], ...). The simulator's codec is self-contained: nothing here is shared with
// the driver, so a misreading of the protocol on one side cannot hide on the other.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qorsim {

using Bytes = std::string; // raw bytes; std::string keeps them contiguous and comparable

// Raised by Reader on any length or bound violation; the node answers it with a protocol error.
struct DecodeError {
  std::string message;
};

class Writer {
public:
  explicit Writer(Bytes* out) : out_(out) {}

  void byte(uint8_t v) { out_->push_back(static_cast<char>(v)); }
  void u16(uint16_t v);
  void i32(int32_t v);
  void i64(int64_t v);
  void raw(const Bytes& b) { out_->append(b); }
  void raw(const char* p, size_t n) { out_->append(p, n); }
  void string(const std::string& s);      // [string]: u16 length
  void long_string(const std::string& s); // [long string]: i32 length
  void bytes(const Bytes& b);             // [bytes]: i32 length
  void null_bytes() { i32(-1); }
  void opt_bytes(const std::optional<Bytes>& b);
  void short_bytes(const Bytes& b); // [short bytes]: u16 length
  void string_list(const std::vector<std::string>& l);
  void string_map(const std::vector<std::pair<std::string, std::string>>& m);
  void string_multimap(const std::vector<std::pair<std::string, std::vector<std::string>>>& m);
  void bytes_map(const std::vector<std::pair<std::string, Bytes>>& m);
  void inet(const Bytes& addr4or16, int32_t port); // [inet]: size byte, address, port

  size_t size() const { return out_->size(); }
  void patch_i32(size_t at, int32_t v);

private:
  Bytes* out_;
};

// A value as received: absent (null, -1), unset (-2, v4 only) or bytes.
struct WireValue {
  enum Kind { kValue, kNull, kUnset } kind = kNull;
  Bytes data;
  std::string name; // with the names-for-values flag
};

class Reader {
public:
  Reader(const char* data, size_t size) : p_(data), end_(data + size) {}
  explicit Reader(const Bytes& b) : Reader(b.data(), b.size()) {}

  uint8_t byte();
  uint16_t u16();
  int32_t i32();
  int64_t i64();
  std::string string();
  std::string long_string();
  std::optional<Bytes> bytes(); // nullopt for a negative length
  Bytes short_bytes();
  WireValue value(bool allow_unset);
  std::vector<std::string> string_list();
  std::vector<std::pair<std::string, std::string>> string_map();
  std::vector<std::pair<std::string, Bytes>> bytes_map();
  Bytes raw(size_t n);

  size_t remaining() const { return static_cast<size_t>(end_ - p_); }
  bool empty() const { return p_ == end_; }

private:
  void need(size_t n, const char* what);
  const char* p_;
  const char* end_;
};

// Helpers for fixed-size big-endian values inside column values.
Bytes be32(int32_t v);
Bytes be64(int64_t v);
Bytes be16(int16_t v);
int64_t read_be(const Bytes& b); // sign-extended, for 1..8 bytes

std::string hex(const Bytes& b);

} // namespace qorsim
