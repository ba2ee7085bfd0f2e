// SUPPORTED: the answer to OPTIONS, the server's compression algorithms and CQL versions.
#ifndef QOR_SUPPORTED_RESPONSE_HPP
#define QOR_SUPPORTED_RESPONSE_HPP

#include "protocol/response.hpp"

namespace cass {

class SupportedResponse : public Response {
public:
  SupportedResponse() : Response(CQL_OPCODE_SUPPORTED) {}

  // Reads the [string multimap]; keys other than "COMPRESSION" and "CQL_VERSION" are ignored
  // and absent ones leave their list empty.
  bool decode(int protocol_version, const char* data, size_t size) override;

  const StringRefVec& compression() const { return compression_; }
  const StringRefVec& cql_versions() const { return cql_versions_; }

private:
  StringRefVec compression_;
  StringRefVec cql_versions_;
};

} // namespace cass

#endif
