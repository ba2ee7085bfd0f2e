/*
 * Decodes the options a server announces and keeps two of their lists; a body that cannot be read
 * fails before either is changed.
 */
#include "protocol/responses/supported_response.hpp"

namespace cass {

bool SupportedResponse::decode(int /*protocol_version*/, const char* data, size_t size) {
  BodyReader reader(data, size);
  StringMultimapVec options;
  if (!reader.read_string_multimap(&options)) return false;
  for (const auto& option : options) {
    // Should a key occur twice, the later list replaces the earlier.
    if (option.first == StringRef("COMPRESSION")) {
      compression_ = option.second;
    } else if (option.first == StringRef("CQL_VERSION")) {
      cql_versions_ = option.second;
    }
  }
  return true;
}

} // namespace cass
