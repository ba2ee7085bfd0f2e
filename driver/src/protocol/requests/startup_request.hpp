// STARTUP: the options a connection starts with, as a [string map]. No compression is ever
// offered, so with the defaults the body names the CQL version alone.
#ifndef QOR_STARTUP_REQUEST_HPP
#define QOR_STARTUP_REQUEST_HPP

#include "protocol/request.hpp"

#include <string>

namespace cass {

class StartupRequest : public Request {
public:
  StartupRequest() : Request(CQL_OPCODE_STARTUP), cql_version_("3.0.0") {}

  const std::string& cql_version() const { return cql_version_; }
  const std::string& compression() const { return compression_; }

  // Appends one buffer: "COMPRESSION" when the compression text is not empty, then
  // "CQL_VERSION" when that text is not empty. Any protocol version.
  EncodeResult encode(int protocol_version, const EncodeContext& context,
                      BufferVec* bufs) const override;

private:
  std::string cql_version_;
  std::string compression_;
};

} // namespace cass

#endif
