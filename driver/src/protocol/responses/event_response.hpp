// EVENT: topology, status and schema changes pushed on the negative stream of a connection that
// registered for them.
#ifndef QOR_EVENT_RESPONSE_HPP
#define QOR_EVENT_RESPONSE_HPP

#include "core/address.hpp"
#include "protocol/response.hpp"

namespace cass {

class EventResponse : public Response {
public:
  // The event types are the bits a REGISTER request asks for.
  enum EventType { TOPOLOGY_CHANGE = 1, STATUS_CHANGE = 2, SCHEMA_CHANGE = 4 };
  enum TopologyChange { NEW_NODE = 1, REMOVED_NODE = 2, MOVED_NODE = 3 };
  enum StatusChange { UP = 1, DOWN = 2 };
  enum SchemaChange { CREATED = 1, UPDATED = 2, DROPPED = 3 };
  enum SchemaChangeTarget { KEYSPACE = 1, TABLE = 2, TYPE = 3, FUNCTION = 4, AGGREGATE = 5 };

  EventResponse()
      : Response(CQL_OPCODE_EVENT), event_type_(0), topology_change_(0), status_change_(0),
        schema_change_(0), schema_change_target_(0) {}

  // False for an unknown event type, change or target, and for a body cut short.
  bool decode(int protocol_version, const char* data, size_t size) override;

  int event_type() const { return event_type_; }
  int topology_change() const { return topology_change_; }
  int status_change() const { return status_change_; }
  const Address& affected_node() const { return affected_node_; }
  int schema_change() const { return schema_change_; }
  int schema_change_target() const { return schema_change_target_; }
  StringRef keyspace() const { return keyspace_; }
  // The table, type, function or aggregate name; empty for a keyspace change.
  StringRef target() const { return target_; }
  const StringRefVec& arg_types() const { return arg_types_; }

private:
  bool decode_schema_change(int protocol_version, BodyReader* reader);

  int event_type_;
  int topology_change_;
  int status_change_;
  Address affected_node_;
  int schema_change_;
  int schema_change_target_;
  StringRef keyspace_;
  StringRef target_;
  StringRefVec arg_types_;
};

} // namespace cass

#endif
