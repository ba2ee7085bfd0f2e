// READY: the answer to STARTUP when no authentication is needed. Its body is not read.
#ifndef QOR_READY_RESPONSE_HPP
#define QOR_READY_RESPONSE_HPP

#include "protocol/response.hpp"

namespace cass {

class ReadyResponse : public Response {
public:
  ReadyResponse() : Response(CQL_OPCODE_READY) {}
  bool decode(int /*protocol_version*/, const char* /*data*/, size_t /*size*/) override {
    return true;
  }
};

} // namespace cass

#endif
