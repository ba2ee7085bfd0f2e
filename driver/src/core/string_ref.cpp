/*
 * Searches and orders byte views by plain scanning. Both ordering methods settle a length
 * difference before looking at any byte, so "b" sorts before "aa".
 */
#include "core/string_ref.hpp"

namespace cass {

namespace {

// Bytes order as signed 8-bit values on every platform, whatever the signedness of char.
inline int byte_order(char a, char b) {
  return static_cast<int8_t>(a) < static_cast<int8_t>(b) ? -1 : 1;
}

} // namespace

size_t StringRef::find(StringRef needle, size_t pos) const {
  // Checking pos first keeps length_ - pos from wrapping below zero.
  if (pos > length_ || needle.length_ > length_ - pos) return npos;
  // An empty needle matches at pos, even at the very end; leaving here also avoids reading its
  // first byte.
  if (needle.length_ == 0) return pos;
  for (size_t i = pos; i + needle.length_ <= length_; ++i) {
    if (ptr_[i] == needle.ptr_[0] && std::memcmp(ptr_ + i, needle.ptr_, needle.length_) == 0) {
      return i;
    }
  }
  return npos;
}

size_t StringRef::find(char c, size_t pos) const {
  for (size_t i = pos; i < length_; ++i) {
    if (ptr_[i] == c) return i;
  }
  return npos;
}

int StringRef::compare(StringRef other) const {
  if (length_ != other.length_) return length_ < other.length_ ? -1 : 1;
  for (size_t i = 0; i < length_; ++i) {
    if (ptr_[i] != other.ptr_[i]) return byte_order(ptr_[i], other.ptr_[i]);
  }
  return 0;
}

int StringRef::icompare(StringRef other) const {
  if (length_ != other.length_) return length_ < other.length_ ? -1 : 1;
  for (size_t i = 0; i < length_; ++i) {
    if (ascii_toupper(ptr_[i]) != ascii_toupper(other.ptr_[i])) {
      // The unfolded bytes decide: "a" against "B" gives 1, because 97 is above 66, although A
      // precedes B.
      return byte_order(ptr_[i], other.ptr_[i]);
    }
  }
  return 0;
}

bool StringRef::iequals(StringRef other) const {
  if (length_ != other.length_) return false;
  for (size_t i = 0; i < length_; ++i) {
    if (ascii_toupper(ptr_[i]) != ascii_toupper(other.ptr_[i])) return false;
  }
  return true;
}

} // namespace cass
