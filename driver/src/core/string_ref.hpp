// A non-owning view of bytes, with the comparison rules that schema maps and name lookups use,
// and the ASCII character rules that name folding is built on.
#ifndef QOR_STRING_REF_HPP
#define QOR_STRING_REF_HPP

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace cass {

// ASCII-only character rules. Names from the server, from scripts and from configuration fold the
// same way whatever locale the host process has set, so these never consult the C library.
inline char ascii_toupper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
inline char ascii_tolower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
inline bool ascii_isspace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Bytes with a length: owns nothing, not NUL-terminated. The viewed bytes must outlive the view
// (decoded texts point into a response body that the response keeps alive).
class StringRef {
public:
  using const_iterator = const char*;
  using iterator = const char*;

  static constexpr size_t npos = static_cast<size_t>(-1);

  StringRef() : ptr_(""), length_(0) {}
  StringRef(const char* str) : ptr_(str != nullptr ? str : ""), length_(str != nullptr ? std::strlen(str) : 0) {}
  StringRef(const char* ptr, size_t length) : ptr_(length > 0 ? ptr : ""), length_(length) {}
  StringRef(const std::string& str) : ptr_(str.data()), length_(str.size()) {}

  const char* data() const { return ptr_; }
  size_t size() const { return length_; }
  size_t length() const { return length_; }
  bool empty() const { return length_ == 0; }

  const_iterator begin() const { return ptr_; }
  const_iterator end() const { return ptr_ + length_; }
  char front() const { return ptr_[0]; }
  char back() const { return ptr_[length_ - 1]; }
  char operator[](size_t index) const { return ptr_[index]; }

  std::string to_string() const { return std::string(ptr_, length_); }

  // The part from pos of at most length bytes; a pos past the end gives the empty view.
  StringRef substr(size_t pos, size_t length = npos) const {
    if (pos > length_) return StringRef();
    size_t rest = length_ - pos;
    return StringRef(ptr_ + pos, length < rest ? length : rest);
  }

  // Position of the first occurrence at or after pos, or npos.
  size_t find(StringRef needle, size_t pos = 0) const;
  size_t find(char c, size_t pos = 0) const;

  // Three-way order of schema maps: the shorter view first, then the first differing byte, the
  // bytes taken as signed 8-bit values.
  int compare(StringRef other) const;
  // Case-insensitive three-way compare: upper-cased bytes decide equality, but at the first
  // difference the bytes order as they stand (a length difference orders as in compare).
  int icompare(StringRef other) const;

  bool equals(StringRef other) const {
    return length_ == other.length_ && (length_ == 0 || std::memcmp(ptr_, other.ptr_, length_) == 0);
  }
  // Same length and the same bytes once both are upper-cased with ASCII rules.
  bool iequals(StringRef other) const;

  bool starts_with(StringRef prefix) const {
    return prefix.length_ <= length_ && StringRef(ptr_, prefix.length_).equals(prefix);
  }
  bool ends_with(StringRef suffix) const {
    return suffix.length_ <= length_ &&
           StringRef(ptr_ + (length_ - suffix.length_), suffix.length_).equals(suffix);
  }

private:
  const char* ptr_;
  size_t length_;
};

inline bool operator==(StringRef a, StringRef b) { return a.equals(b); }
inline bool operator!=(StringRef a, StringRef b) { return !a.equals(b); }
inline bool operator<(StringRef a, StringRef b) { return a.compare(b) < 0; }
inline bool operator>(StringRef a, StringRef b) { return a.compare(b) > 0; }
inline bool operator<=(StringRef a, StringRef b) { return a.compare(b) <= 0; }
inline bool operator>=(StringRef a, StringRef b) { return a.compare(b) >= 0; }

// Case-insensitive equality on whole texts, for finding names in plain containers.
inline bool iequals(StringRef a, StringRef b) { return a.iequals(b); }

using StringRefVec = std::vector<StringRef>;

} // namespace cass

#endif
