// The one reader of response bodies. It carries the end of the bytes it was given and every read
// checks what is left first, so no length or count that a server sends can move it past the end.
// A failed read answers false and leaves the reader where it was; decoders give up on the whole
// body at the first failure.
//
// Strings and byte strings are views into the body (StringRef); nothing is copied.
#ifndef QOR_BODY_READER_HPP
#define QOR_BODY_READER_HPP

#include "core/address.hpp"
#include "core/buffer.hpp"
#include "core/string_ref.hpp"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace cass {

// A [string multimap] as views: keys with their [string list], in wire order.
using StringMultimapVec = std::vector<std::pair<StringRef, StringRefVec>>;

class BodyReader {
public:
  BodyReader() : pos_(nullptr), end_(nullptr) {}
  BodyReader(const char* data, size_t size) : pos_(data), end_(data + size) {}

  const char* position() const { return pos_; }
  size_t remaining() const { return static_cast<size_t>(end_ - pos_); }
  bool at_end() const { return pos_ == end_; }

  // n raw bytes: their start, then the reader moves past them.
  bool read_raw(size_t n, const char** out) {
    if (n > remaining()) return false;
    *out = pos_;
    pos_ += n;
    return true;
  }
  bool skip(size_t n) {
    const char* ignored;
    return read_raw(n, &ignored);
  }

  // [byte]
  bool read_byte(uint8_t* out) {
    if (remaining() < 1) return false;
    *out = static_cast<uint8_t>(*pos_++);
    return true;
  }
  // [short], unsigned.
  bool read_uint16(uint16_t* out) {
    if (remaining() < 2) return false;
    *out = decode_uint16_be(pos_);
    pos_ += 2;
    return true;
  }
  // [int]
  bool read_int32(int32_t* out) {
    if (remaining() < 4) return false;
    *out = static_cast<int32_t>(decode_uint32_be(pos_));
    pos_ += 4;
    return true;
  }
  // [long]
  bool read_int64(int64_t* out) {
    if (remaining() < 8) return false;
    *out = static_cast<int64_t>(decode_uint64_be(pos_));
    pos_ += 8;
    return true;
  }

  // [string]: [short] n, then n bytes.
  bool read_string(StringRef* out) {
    BodyReader saved(*this);
    uint16_t n;
    const char* data;
    if (!read_uint16(&n) || !read_raw(n, &data)) return restore(saved);
    *out = StringRef(data, n);
    return true;
  }
  // [long string]: [int] n, then n bytes; a negative n is refused.
  bool read_long_string(StringRef* out) {
    BodyReader saved(*this);
    int32_t n;
    const char* data;
    if (!read_int32(&n) || n < 0 || !read_raw(static_cast<size_t>(n), &data)) return restore(saved);
    *out = StringRef(data, static_cast<size_t>(n));
    return true;
  }
  // [bytes]: [int] n, then n bytes. A negative n is null: no bytes follow, the view is empty and
  // *size (when asked for) is negative.
  bool read_bytes(StringRef* out, int32_t* size = nullptr) {
    BodyReader saved(*this);
    int32_t n;
    if (!read_int32(&n)) return false;
    if (n < 0) {
      *out = StringRef();
    } else {
      const char* data;
      if (!read_raw(static_cast<size_t>(n), &data)) return restore(saved);
      *out = StringRef(data, static_cast<size_t>(n));
    }
    if (size != nullptr) *size = n;
    return true;
  }
  // [short bytes]: [short] n, then n bytes.
  bool read_short_bytes(StringRef* out) { return read_string(out); }

  // [string list]: [short] n, then n [string]; replaces the content of out.
  bool read_string_list(StringRefVec* out) {
    BodyReader saved(*this);
    uint16_t count;
    if (!read_uint16(&count)) return false;
    // Every [string] takes at least 2 bytes: a count the body cannot hold is refused before any
    // room is reserved for it.
    if (static_cast<size_t>(count) * 2 > remaining()) return restore(saved);
    StringRefVec items;
    items.reserve(count);
    for (uint16_t i = 0; i < count; ++i) {
      StringRef item;
      if (!read_string(&item)) return restore(saved);
      items.push_back(item);
    }
    out->swap(items);
    return true;
  }
  // [string multimap]: [short] n, then n pairs of [string] key and [string list].
  bool read_string_multimap(StringMultimapVec* out) {
    BodyReader saved(*this);
    uint16_t count;
    if (!read_uint16(&count)) return false;
    if (static_cast<size_t>(count) * 4 > remaining()) return restore(saved);
    StringMultimapVec entries;
    entries.reserve(count);
    for (uint16_t i = 0; i < count; ++i) {
      StringRef key;
      StringRefVec values;
      if (!read_string(&key) || !read_string_list(&values)) return restore(saved);
      entries.emplace_back(key, std::move(values));
    }
    out->swap(entries);
    return true;
  }
  // [inet]: a 1-byte address size (4 or 16), the address, then an [int] port of which the low
  // 16 bits are taken.
  bool read_inet(Address* out) {
    BodyReader saved(*this);
    uint8_t size;
    const char* address;
    int32_t port;
    if (!read_byte(&size) || (size != 4 && size != 16) || !read_raw(size, &address) ||
        !read_int32(&port)) {
      return restore(saved);
    }
    Address parsed;
    if (!Address::from_inet(address, size, static_cast<uint16_t>(port), &parsed)) {
      return restore(saved);
    }
    *out = parsed;
    return true;
  }

private:
  bool restore(const BodyReader& saved) {
    *this = saved;
    return false;
  }

  const char* pos_;
  const char* end_;
};

} // namespace cass

#endif
