/*
 * Turns the JSON of control requests into typed values. object_body parses the text and insists on
 * an object, the field readers take single members out of it, and the builders call those readers
 * to fill one struct each. Bad input leaves as a BadRequest thrown by the reader that met it, so a
 * builder returns a complete object or nothing. The readers go through member(), which makes a
 * JSON null count as absent. No state is kept between calls, but object_field and list_field
 * return pointers into the caller's Json, which must outlive them.
 */
#include "control_bodies.hpp"

#include <cstdio>

#include "values.hpp"

namespace qorsim {

namespace {

// Returns the exception instead of throwing it, so that the throw stays visible at the call. For
// "paused" and "true or false" the message reads: "paused" must be true or false.
BadRequest wrong_type(const std::string& key, const char* what) {
  return BadRequest{"\"" + key + "\" must be " + what};
}

// The member, or null when it is absent or a JSON null.
const Json* member(const Json& j, const std::string& key) {
  const Json* v = j.get(key);
  return v && !v->is_null() ? v : nullptr;
}

} // namespace

std::string json_str(const std::string& s) {
  std::string o = "\"";
  // The loop variable is unsigned so that UTF-8 bytes from 0x80 up are copied unchanged; as
  // negative chars they would pass the test below for control characters.
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      o.push_back('\\');
      o.push_back(static_cast<char>(c));
    } else if (c < 0x20) {
      char buf[8];
      snprintf(buf, sizeof buf, "\\u%04x", c);
      o += buf;
    } else {
      o.push_back(static_cast<char>(c));
    }
  }
  return o + "\"";
}

// Reads two digits per byte in either case, so "0aFF" gives the bytes 0x0A and 0xFF. An odd length
// or any other character gives nullopt, while an empty text is valid and gives empty Bytes. It
// does not throw; callers choose their own message.
std::optional<Bytes> from_hex(const std::string& text) {
  if (text.size() % 2 != 0) return std::nullopt;
  Bytes out;
  for (size_t i = 0; i < text.size(); i += 2) {
    int v = 0;
    for (size_t k = i; k < i + 2; ++k) {
      char c = text[k];
      // Makes room for the next digit: for "7f", v goes from 0 to 7, then to 0x70, and with 15
      // or-ed in to 0x7F.
      v <<= 4;
      if (c >= '0' && c <= '9')
        v |= c - '0';
      else if (c >= 'a' && c <= 'f')
        v |= c - 'a' + 10;
      else if (c >= 'A' && c <= 'F')
        v |= c - 'A' + 10;
      else
        return std::nullopt;
    }
    out.push_back(static_cast<char>(v));
  }
  return out;
}

Json object_body(const std::string& body) {
  std::string e;
  std::optional<Json> doc = parse_json(body.empty() ? "{}" : body, &e);
  if (!doc) throw BadRequest{"bad JSON: " + e};
  if (doc->type != Json::kObject) throw BadRequest{"the body must be a JSON object"};
  return std::move(*doc);
}

std::string text_field(const Json& j, const std::string& key, const std::string& fallback) {
  const Json* v = member(j, key);
  if (!v) return fallback;
  if (v->type != Json::kString) throw wrong_type(key, "a text");
  return v->text;
}

bool flag_field(const Json& j, const std::string& key, bool fallback) {
  const Json* v = member(j, key);
  if (!v) return fallback;
  if (v->type != Json::kBool) throw wrong_type(key, "true or false");
  return v->boolean;
}

int int_field(const Json& j, const std::string& key, int fallback, int lo, int hi) {
  const Json* v = member(j, key);
  // The fallback is returned without a range check, so a caller may pass a value outside lo to hi
  // to recognise an absent member, as opcode_field does with -1.
  if (!v) return fallback;
  // The range is tested before the cast, so the conversion to long long stays defined. The last
  // comparison refuses fractions: 2.5 becomes 2 and differs, while 2.0 passes.
  if (v->type != Json::kNumber || v->number < lo || v->number > hi ||
      v->number != static_cast<double>(static_cast<long long>(v->number))) {
    throw BadRequest{"\"" + key + "\" must be an integer from " + std::to_string(lo) + " to " +
                     std::to_string(hi)};
  }
  return static_cast<int>(v->number);
}

// There is no fallback here: an absent member, a null, another type and malformed hex are all
// refused alike. Callers with an optional field must test for it first.
Bytes hex_field(const Json& j, const std::string& key) {
  const Json* v = member(j, key);
  std::optional<Bytes> b;
  if (v && v->type == Json::kString) b = from_hex(v->text);
  if (!b) throw wrong_type(key, "hexadecimal text");
  return *b;
}

const Json* object_field(const Json& j, const std::string& key) {
  const Json* v = member(j, key);
  if (v && v->type != Json::kObject) throw wrong_type(key, "an object");
  return v;
}

const Json* list_field(const Json& j, const std::string& key) {
  const Json* v = member(j, key);
  if (v && v->type != Json::kArray) throw wrong_type(key, "a list");
  return v;
}

std::vector<std::string> text_list(const Json& j, const std::string& key) {
  std::vector<std::string> out;
  const Json* v = member(j, key);
  if (!v) return out;
  if (v->type != Json::kArray) throw wrong_type(key, "a list of texts");
  for (const auto& item : v->items) {
    // A null inside the list is refused too; only the list as a whole may be null or absent, which
    // gives the same empty result as [].
    if (item.type != Json::kString) throw wrong_type(key, "a list of texts");
    out.push_back(item.text);
  }
  return out;
}

int opcode_field(const Json& j) {
  const Json* v = member(j, "opcode");
  if (!v) return -1;
  // A number may be any byte value, including codes that the name search below does not cover.
  if (v->type == Json::kNumber) return int_field(j, "opcode", -1, 0, 255);
  if (v->type != Json::kString) throw wrong_type("opcode", "an opcode name or number");
  // Names are found by comparing with opcode_name for the codes 0 to 0x10, so the match is exact
  // and case-sensitive.
  for (int op = 0; op <= 0x10; ++op) {
    if (v->text == opcode_name(static_cast<uint8_t>(op))) return op;
  }
  throw BadRequest{"unknown opcode " + v->text};
}

SystemFaults faults_from_json(const Json& j) {
  SystemFaults f;
  f.empty_local = flag_field(j, "empty_local");
  std::string rpc = text_field(j, "rpc_address", "normal");
  f.rpc_address = rpc == "null"         ? SystemFaults::kNull
                  : rpc == "bind_any"   ? SystemFaults::kBindAny
                  : rpc == "bad_length" ? SystemFaults::kBadLength
                  : rpc == "normal"
                      ? SystemFaults::kNormal
                      : throw BadRequest{"rpc_address is normal, null, bind_any or bad_length"};
  f.peer_is_self = flag_field(j, "peer_is_self");
  f.peer_address_bad_length = flag_field(j, "peer_address_bad_length");
  f.ghost_peers = text_list(j, "ghost_peers");
  return f;
}

NodeConfig node_from_json(const Json& j) {
  // The release must be applied first: the reads below use the values already in n as fallbacks,
  // so a field in the body overrides what the release set and an absent one keeps it.
  NodeConfig n = member(j, "release_version")
                     ? NodeConfig::for_release(text_field(j, "release_version"))
                     : NodeConfig{};
  n.data_center = text_field(j, "data_center", n.data_center);
  n.rack = text_field(j, "rack", n.rack);
  n.partitioner = text_field(j, "partitioner", n.partitioner);
  n.max_protocol_version = int_field(j, "max_protocol_version", n.max_protocol_version, 1, 4);
  n.min_protocol_version = int_field(j, "min_protocol_version", n.min_protocol_version, 1, 4);
  n.schema_lag_ms = int_field(j, "schema_lag_ms", 0, 0, 600000);
  return n;
}

FunctionDef function_from_json(const Json& j) {
  FunctionDef f;
  f.keyspace = text_field(j, "keyspace");
  f.name = text_field(j, "name");
  f.argument_names = text_list(j, "argument_names");
  f.argument_types = text_list(j, "argument_types");
  // The struct's own initial value serves as the fallback, so its defaults are defined in one
  // place.
  f.return_type = text_field(j, "return_type", f.return_type);
  f.language = text_field(j, "language", f.language);
  f.body = text_field(j, "body", f.body);
  f.called_on_null_input = flag_field(j, "called_on_null_input");
  return f;
}

AggregateDef aggregate_from_json(const Json& j) {
  AggregateDef a;
  a.keyspace = text_field(j, "keyspace");
  a.name = text_field(j, "name");
  a.argument_types = text_list(j, "argument_types");
  a.state_func = text_field(j, "state_func");
  a.state_type = text_field(j, "state_type", a.state_type);
  a.final_func = text_field(j, "final_func");
  a.return_type = text_field(j, "return_type", a.return_type);
  if (member(j, "initcond")) a.initcond = text_field(j, "initcond");
  // The test is needed because hex_field refuses an absent member. The text and hex forms fill
  // separate fields, and one body may carry both.
  if (member(j, "initcond_hex")) a.initcond_value = hex_field(j, "initcond_hex");
  return a;
}

ViewDef view_from_json(const Json& j) {
  ViewDef v;
  v.keyspace = text_field(j, "keyspace");
  v.name = text_field(j, "name");
  v.base_table = text_field(j, "base_table");
  v.partition_key = text_list(j, "partition_key");
  v.clustering = text_list(j, "clustering");
  v.columns = text_list(j, "columns");
  // Depends on columns having been read just above: with no columns listed the default is true,
  // with ["a"] it is false, and an explicit flag overrides either.
  v.include_all_columns = flag_field(j, "include_all_columns", v.columns.empty());
  v.where_clause = text_field(j, "where_clause");
  return v;
}

} // namespace qorsim
