// A server release version such as 3.11.4, compared numerically part by part.
#ifndef QOR_VERSION_NUMBER_HPP
#define QOR_VERSION_NUMBER_HPP

#include "core/string_ref.hpp"

#include <string>

namespace cass {

class VersionNumber {
public:
  VersionNumber() : major_version_(0), minor_version_(0), patch_version_(0) {}
  VersionNumber(int major_version, int minor_version, int patch_version)
      : major_version_(major_version), minor_version_(minor_version), patch_version_(patch_version) {}

  // Reads "major.minor.patch" as scanf("%d.%d.%d") would: each number may follow white space and
  // carry a sign, text after the third number is ignored, and numbers that cannot be read keep
  // their previous values. Succeeds when at least major and minor were read. A number that does
  // not fit in 32 bits stops the reading there.
  bool parse(StringRef version);

  int major_version() const { return major_version_; }
  int minor_version() const { return minor_version_; }
  int patch_version() const { return patch_version_; }

  int compare(const VersionNumber& other) const;

  bool operator==(const VersionNumber& other) const { return compare(other) == 0; }
  bool operator!=(const VersionNumber& other) const { return compare(other) != 0; }
  bool operator<(const VersionNumber& other) const { return compare(other) < 0; }
  bool operator<=(const VersionNumber& other) const { return compare(other) <= 0; }
  bool operator>(const VersionNumber& other) const { return compare(other) > 0; }
  bool operator>=(const VersionNumber& other) const { return compare(other) >= 0; }

  std::string to_string() const;

private:
  int major_version_;
  int minor_version_;
  int patch_version_;
};

} // namespace cass

#endif
