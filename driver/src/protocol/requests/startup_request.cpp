/*
 * Collects the options that are not empty in a map and encodes it as the whole body. The map sorts
 * its keys, which makes their order fixed.
 */
#include "protocol/requests/startup_request.hpp"

#include <map>

namespace cass {

EncodeResult StartupRequest::encode(int, const EncodeContext&, BufferVec* bufs) const {
  std::map<std::string, std::string> options;
  if (!compression_.empty()) options["COMPRESSION"] = compression_;
  if (!cql_version_.empty()) options["CQL_VERSION"] = cql_version_;

  size_t size = encoded_string_map_size(options);
  Buffer buffer(size);
  buffer.encode_string_map(0, options);
  bufs->push_back(std::move(buffer));
  return EncodeResult::of_size(size);
}

} // namespace cass
