/*
 * Turns an EVENT body into enum values, names and an address. decode reads two strings, the event
 * type and the change, and maps both through the name tables. The type then decides what is left
 * to read: a node address, or a schema target, which decode_schema_change takes from the same
 * reader at the point already reached.
 */
#include "protocol/responses/event_response.hpp"

namespace cass {

namespace {

struct Name {
  const char* text;
  int value;
};

// The value of the name equal to text, or 0.
template <size_t N> int lookup(const Name (&names)[N], StringRef text) {
  for (const Name& name : names) {
    if (text.equals(StringRef(name.text))) return name.value;
  }
  // 0 can mean "not found" because the enum values in the tables start at 1. An entry with the
  // value 0 would be refused as unknown.
  return 0;
}

const Name kEventTypes[] = {{"TOPOLOGY_CHANGE", EventResponse::TOPOLOGY_CHANGE},
                            {"STATUS_CHANGE", EventResponse::STATUS_CHANGE},
                            {"SCHEMA_CHANGE", EventResponse::SCHEMA_CHANGE}};
const Name kTopologyChanges[] = {{"NEW_NODE", EventResponse::NEW_NODE},
                                 {"REMOVED_NODE", EventResponse::REMOVED_NODE},
                                 {"MOVED_NODE", EventResponse::MOVED_NODE}};
const Name kStatusChanges[] = {{"UP", EventResponse::UP}, {"DOWN", EventResponse::DOWN}};
const Name kSchemaChanges[] = {{"CREATED", EventResponse::CREATED},
                               {"UPDATED", EventResponse::UPDATED},
                               {"DROPPED", EventResponse::DROPPED}};
const Name kTargets[] = {{"KEYSPACE", EventResponse::KEYSPACE},
                         {"TABLE", EventResponse::TABLE},
                         {"TYPE", EventResponse::TYPE},
                         {"FUNCTION", EventResponse::FUNCTION},
                         {"AGGREGATE", EventResponse::AGGREGATE}};

} // namespace

bool EventResponse::decode(int protocol_version, const char* data, size_t size) {
  BodyReader reader(data, size);
  StringRef type;
  StringRef change;
  if (!reader.read_string(&type) || !reader.read_string(&change)) return false;
  event_type_ = lookup(kEventTypes, type);
  switch (event_type_) {
  case TOPOLOGY_CHANGE:
    topology_change_ = lookup(kTopologyChanges, change);
    // An unknown change ends the decode before the address is read.
    return topology_change_ != 0 && reader.read_inet(&affected_node_);
  case STATUS_CHANGE:
    status_change_ = lookup(kStatusChanges, change);
    return status_change_ != 0 && reader.read_inet(&affected_node_);
  case SCHEMA_CHANGE:
    schema_change_ = lookup(kSchemaChanges, change);
    return schema_change_ != 0 && decode_schema_change(protocol_version, &reader);
  default: return false;
  }
}

bool EventResponse::decode_schema_change(int protocol_version, BodyReader* reader) {
  if (protocol_version < 3) {
    // <keyspace><table>: an empty table names a keyspace change.
    if (!reader->read_string(&keyspace_) || !reader->read_string(&target_)) return false;
    // "ks" and "" give KEYSPACE, while "ks" and "users" give TABLE.
    schema_change_target_ = target_.empty() ? KEYSPACE : TABLE;
    return true;
  }
  StringRef target;
  if (!reader->read_string(&target)) return false;
  schema_change_target_ = lookup(kTargets, target);
  // The keyspace follows the target kind for all five kinds, so it is read once here and the
  // switch reads only what a kind adds.
  if (schema_change_target_ == 0 || !reader->read_string(&keyspace_)) return false;
  switch (schema_change_target_) {
  case TABLE:
  case TYPE: return reader->read_string(&target_);
  case FUNCTION:
  case AGGREGATE: return reader->read_string(&target_) && reader->read_string_list(&arg_types_);
  // Only KEYSPACE gets here, since 0 has already returned; target_ is not written.
  default: return true;
  }
}

} // namespace cass
