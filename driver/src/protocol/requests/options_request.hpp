// OPTIONS: the connection's first message (its answer, SUPPORTED, is the cue to send STARTUP)
// and its heartbeat. The body is empty in every protocol version.
#ifndef QOR_OPTIONS_REQUEST_HPP
#define QOR_OPTIONS_REQUEST_HPP

#include "protocol/request.hpp"

namespace cass {

class OptionsRequest : public Request {
public:
  OptionsRequest() : Request(CQL_OPCODE_OPTIONS) {}

  // Appends one empty buffer; 0.
  EncodeResult encode(int protocol_version, const EncodeContext& context,
                      BufferVec* bufs) const override;
};

} // namespace cass

#endif
