// REGISTER: the server events a connection (the control connection) asks to be sent, as a
// [string list] of event names.
#ifndef QOR_REGISTER_REQUEST_HPP
#define QOR_REGISTER_REQUEST_HPP

#include "protocol/request.hpp"

namespace cass {

// The event bits; the same numbers are the event types of EVENT responses.
enum {
  CASS_EVENT_TOPOLOGY_CHANGE = 0x01,
  CASS_EVENT_STATUS_CHANGE = 0x02,
  CASS_EVENT_SCHEMA_CHANGE = 0x04
};

class RegisterRequest : public Request {
public:
  explicit RegisterRequest(int event_types)
      : Request(CQL_OPCODE_REGISTER), event_types_(event_types) {}

  int event_types() const { return event_types_; }

  // Appends one buffer: the names of the set bits in the order "TOPOLOGY_CHANGE",
  // "STATUS_CHANGE", "SCHEMA_CHANGE" (other bits are ignored). Any protocol version.
  EncodeResult encode(int protocol_version, const EncodeContext& context,
                      BufferVec* bufs) const override;

private:
  int event_types_;
};

} // namespace cass

#endif
