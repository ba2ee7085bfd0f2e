/*
 * Parses a version by alternating number and dot reads over one shared position, then orders and
 * prints the three parts. Each read advances the position only on success.
 */
#include "core/version_number.hpp"

#include <cstdint>

namespace cass {

namespace {

// One scanf-style %d at *pos: optional white space, an optional sign, at least one digit.
bool read_int(StringRef text, size_t* pos, int* out) {
  size_t i = *pos;
  while (i < text.size() && ascii_isspace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  size_t digits_start = i;
  int64_t value = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    value = value * 10 + (text[i] - '0');
    // Allows one above INT32_MAX so that -2147483648 can be read, and stops long digit runs before
    // value overflows. The check after the sign rejects a positive 2147483648.
    if (value > static_cast<int64_t>(INT32_MAX) + 1) return false;
    ++i;
  }
  if (i == digits_start) return false;
  if (negative) value = -value;
  if (value > INT32_MAX || value < INT32_MIN) return false;
  *out = static_cast<int>(value);
  *pos = i;
  return true;
}

bool read_dot(StringRef text, size_t* pos) {
  if (*pos < text.size() && text[*pos] == '.') {
    ++*pos;
    return true;
  }
  return false;
}

} // namespace

bool VersionNumber::parse(StringRef version) {
  size_t pos = 0;
  int count = 0;
  // Parts are stored as they are read, so "3.x" returns false yet leaves major at 3. "3.11"
  // succeeds and keeps the old patch.
  if (read_int(version, &pos, &major_version_)) {
    ++count;
    if (read_dot(version, &pos) && read_int(version, &pos, &minor_version_)) {
      ++count;
      if (read_dot(version, &pos) && read_int(version, &pos, &patch_version_)) ++count;
    }
  }
  return count >= 2;
}

int VersionNumber::compare(const VersionNumber& other) const {
  // The first differing part decides, so 3.9.0 is below 3.11.0.
  if (major_version_ != other.major_version_) return major_version_ < other.major_version_ ? -1 : 1;
  if (minor_version_ != other.minor_version_) return minor_version_ < other.minor_version_ ? -1 : 1;
  if (patch_version_ != other.patch_version_) return patch_version_ < other.patch_version_ ? -1 : 1;
  return 0;
}

std::string VersionNumber::to_string() const {
  return std::to_string(major_version_) + "." + std::to_string(minor_version_) + "." +
         std::to_string(patch_version_);
}

} // namespace cass
