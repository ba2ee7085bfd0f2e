// The control channel's request bodies: strict reads of JSON fields (a field of the wrong type is
// refused, never read as its default) and the objects built from them.
#pragma once

#include <string>
#include <vector>

#include "cluster.hpp"
#include "json.hpp"
#include "rules.hpp"

namespace qorsim {

// Refuses a request with status 400 and its reason.
struct BadRequest {
  std::string message;
};

// The body as a JSON object (an empty body is {}); BadRequest when it is not one.
Json object_body(const std::string& body);

// Reads of one member of an object. An absent member (or a JSON null) gives the fallback; a
// member of another type, or out of range, throws BadRequest naming it.
std::string text_field(const Json& j, const std::string& key, const std::string& fallback = "");
bool flag_field(const Json& j, const std::string& key, bool fallback = false);
int int_field(const Json& j, const std::string& key, int fallback, int lo, int hi);
Bytes hex_field(const Json& j, const std::string& key);
std::vector<std::string> text_list(const Json& j, const std::string& key);
const Json* object_field(const Json& j, const std::string& key); // null when absent
const Json* list_field(const Json& j, const std::string& key);   // null when absent
// "opcode" as a name ("QUERY") or a number; -1 when absent.
int opcode_field(const Json& j);

std::optional<Bytes> from_hex(const std::string& text);
std::string json_str(const std::string& s);

Rule rule_from_json(const Json& j);
RuleCondition condition_from_json(const Json& j, bool nested);
SystemFaults faults_from_json(const Json& j);
NodeConfig node_from_json(const Json& j);
FunctionDef function_from_json(const Json& j);
AggregateDef aggregate_from_json(const Json& j);
ViewDef view_from_json(const Json& j);

} // namespace qorsim
