// Rules as the control channel writes them (POST /rules).
#include "control_bodies.hpp"
#include "values.hpp"

namespace qorsim {

namespace {

// A value of a scripted row: null, {"hex": ...}, a text (its bytes), a number or a boolean
// (encoded for the column's type), or for a map column an object of its entries (keys as texts,
// values as cells of the value type), in the v3/v4 form.
std::optional<Bytes> cell(const Json& v, const Type& type) {
  // Encodes by the JSON type first; the column's type matters only for numbers and maps. nullopt
  // stands for a null cell, which is distinct from an empty one such as "" or {"hex": ""}.
  switch (v.type) {
  case Json::kNull: return std::nullopt;
  case Json::kString: return v.text;
  case Json::kBool: return Bytes(1, v.boolean ? 1 : 0);
  case Json::kObject: {
    // An object with a "hex" member is read as raw bytes even in a map column, so a map that has
    // the key "hex" must be given whole in hex form.
    if (type.kind == Kind::kMap && type.params.size() == 2 && !v.get("hex")) {
      // An entry count comes first, then a length and bytes for each key and value. For a map of
      // text to int, {"a": 1} gives count 1, length 1, 'a', length 4 and the int 1: 4+4+1+4+4 = 17
      // bytes.
      Bytes out = be32(static_cast<int32_t>(v.members.size()));
      for (const auto& m : v.members) {
        out += be32(static_cast<int32_t>(m.first.size())) + m.first;
        std::optional<Bytes> value = cell(m.second, *type.params[1]);
        // A null value is written as length -1 with no bytes after it. The recursive call uses the
        // map's value type, so maps inside maps work too.
        out += value ? be32(static_cast<int32_t>(value->size())) + *value : be32(-1);
      }
      return out;
    }
    const Json* h = v.get("hex");
    std::optional<Bytes> b;
    if (h && h->type == Json::kString) b = from_hex(h->text);
    if (!b) throw BadRequest{"a cell object must be {\"hex\": ...}"};
    return *b;
  }
  case Json::kNumber: {
    // Tested before the cast because converting a double outside int64_t's range is undefined. The
    // bounds lie just inside that range, and the negated form also refuses NaN.
    if (!(v.number > -9.2e18 && v.number < 9.2e18)) throw BadRequest{"number out of range"};
    auto n = static_cast<int64_t>(v.number);
    switch (type.kind) {
    case Kind::kBigint:
    case Kind::kCounter:
    case Kind::kTimestamp: return be64(n);
    case Kind::kSmallint: return be16(static_cast<int16_t>(n));
    case Kind::kTinyint: return Bytes(1, static_cast<char>(n));
    case Kind::kInt: return be32(static_cast<int32_t>(n));
    default: throw BadRequest{"a number cell needs an int, bigint, smallint or tinyint column"};
    }
  }
  default: throw BadRequest{"bad cell value"};
  }
}

std::vector<RuleCondition> condition_list(const Json& j, const std::string& key) {
  std::vector<RuleCondition> out;
  const Json* list = list_field(j, key);
  if (!list) return out;
  // An empty list would give the same vector as an absent key and so go unnoticed; it is refused
  // instead.
  if (list->items.empty()) throw BadRequest{"\"" + key + "\" needs at least one condition"};
  for (const auto& item : list->items) {
    if (item.type != Json::kObject) throw BadRequest{"\"" + key + "\" must be a list of objects"};
    // Calls back into condition_from_json, so lists can nest. Passing true marks the condition as
    // nested, which forbids an attempt range in it.
    out.push_back(condition_from_json(item, true));
  }
  return out;
}

// Reads all fields whatever the code is; those that the body leaves out get the fallbacks given
// here. A wrong type is refused even in a field that the chosen error would not use.
void error_from_json(const Json& e, CqlError* x) {
  x->code = int_field(e, "code", 0, 0, 0xFFFF);
  x->message = text_field(e, "message", "scripted error");
  x->keyspace = text_field(e, "keyspace");
  x->table = text_field(e, "table");
  // Guarded because hex_field has no fallback and would refuse every error without an id.
  if (e.get("prepared_id")) x->prepared_id = hex_field(e, "prepared_id");
  x->consistency = static_cast<uint16_t>(int_field(e, "consistency", 0, 0, 0xFFFF));
  x->required = int_field(e, "required", 0, 0, 1 << 30);
  x->alive = int_field(e, "alive", 0, 0, 1 << 30);
  x->received = int_field(e, "received", 0, 0, 1 << 30);
  x->block_for = int_field(e, "block_for", 0, 0, 1 << 30);
  x->num_failures = int_field(e, "num_failures", 0, 0, 1 << 30);
  x->data_present = flag_field(e, "data_present");
  x->write_type = text_field(e, "write_type");
  x->function = text_field(e, "function");
  x->arg_types = text_list(e, "arg_types");
}

// Columns must be read before rows, since each row is checked and encoded against r->columns.
// Without columns only empty rows pass.
void rows_from_json(const Json& then, Reaction* r) {
  if (const Json* cols = list_field(then, "columns")) {
    for (const auto& c : cols->items) {
      if (c.type != Json::kObject) throw BadRequest{"\"columns\" must be a list of objects"};
      std::string error;
      const std::string keyspace = text_field(c, "keyspace");
      TypePtr t = parse_type(text_field(c, "type", "text"), keyspace, nullptr, &error);
      if (!t) throw BadRequest{"column type: " + error};
      r->columns.push_back(ColumnSpec{text_field(c, "keyspace", "ks"), text_field(c, "table", "t"),
                                      text_field(c, "name"), t});
    }
  }
  if (const Json* rows = list_field(then, "rows")) {
    for (const auto& row : rows->items) {
      // With two columns, [1] and [1, 2, 3] are both refused. This check also keeps the index into
      // r->columns below within bounds.
      if (row.type != Json::kArray || row.items.size() != r->columns.size())
        throw BadRequest{"every row needs one value per column"};
      Row out;
      for (size_t i = 0; i < row.items.size(); ++i)
        out.push_back(cell(row.items[i], *r->columns[i].type));
      r->rows.push_back(std::move(out));
    }
  }
}

void frame_from_json(const Json& f, Reaction* r) {
  const int opcode = opcode_field(f);
  r->frame_opcode = opcode >= 0 ? opcode : Reaction::kOpResultCode;
  // Stream and length are set only when given, so otherwise the Reaction keeps its own initial
  // values for them.
  if (f.get("stream"))
    r->frame_stream = static_cast<int16_t>(int_field(f, "stream", 0, -32768, 32767));
  // The one required member: a frame without body_hex is refused. An empty text is accepted and
  // gives an empty body.
  r->frame_body = hex_field(f, "body_hex");
  // Not compared with the body's size, so a rule can announce a length of 100 over a body of 3
  // bytes.
  if (f.get("length"))
    r->frame_length = static_cast<uint32_t>(int_field(f, "length", 0, 0, 0x7FFFFFFF));
  r->frame_flags = static_cast<uint8_t>(int_field(f, "flags", 0, 0, 255));
}

Reaction::Kind kind_from_json(const Json& then) {
  static const std::pair<const char*, Reaction::Kind> kKinds[] = {
      {"pass", Reaction::kPass},          {"rows", Reaction::kRows},   {"void", Reaction::kVoid},
      {"error", Reaction::kError},        {"frame", Reaction::kFrame}, {"raw", Reaction::kRaw},
      {"no_answer", Reaction::kNoAnswer}, {"close", Reaction::kClose}};
  // An absent kind means "pass", so a rule without "then" gets this kind too. Names are compared
  // exactly, and an unknown one is refused.
  const std::string kind = text_field(then, "kind", "pass");
  for (const auto& k : kKinds) {
    if (kind == k.first) return k.second;
  }
  throw BadRequest{"unknown reaction kind " + kind};
}

// The members are read whatever the kind is, so a malformed "rows" or "frame" refuses the rule
// even when its kind is "void".
Reaction reaction_from_json(const Json& then) {
  Reaction r;
  r.kind = kind_from_json(then);
  if (const Json* e = object_field(then, "error")) error_from_json(*e, &r.error);
  rows_from_json(then, &r);
  if (const Json* f = object_field(then, "frame")) frame_from_json(*f, &r);
  if (then.get("raw_hex")) r.raw = hex_field(then, "raw_hex");
  r.delay_ms = int_field(then, "delay_ms", 0, 0, 600000);
  r.split = static_cast<size_t>(int_field(then, "split", 0, 0, 1 << 20));
  // Set only when given, because 0 is itself an accepted value and int_field's fallback could not
  // be told from it.
  if (then.get("close_after"))
    r.close_after = static_cast<size_t>(int_field(then, "close_after", 0, 0, 1 << 30));
  r.out_of_order = flag_field(then, "out_of_order");
  r.with_next = flag_field(then, "with_next");
  r.omit_metadata = flag_field(then, "omit_metadata");
  r.warnings = text_list(then, "warnings");
  if (const Json* p = object_field(then, "payload")) {
    for (const auto& m : p->members) {
      // Starts empty for each entry, so a value that is not a text and a text that is not hex both
      // end in the refusal below.
      std::optional<Bytes> b;
      if (m.second.type == Json::kString) b = from_hex(m.second.text);
      if (!b) throw BadRequest{"payload values are hex texts"};
      r.custom_payload.emplace_back(m.first, *b);
    }
  }
  return r;
}

} // namespace

// The fields of a condition, and its combinations: {"and": [cond, ...]}, {"or": [cond, ...]},
// {"not": cond}, which may stand beside fields ({"node": 2, "not": {...}}: node 2 and not ...).
// The attempt range counts the rule's requests, so only the rule's own condition has one.
RuleCondition condition_from_json(const Json& j, bool nested) {
  RuleCondition w;
  w.node = int_field(j, "node", 0, 0, 9);
  // Here and for the consistency below, -1 marks an absent field, since 0 is a value that a
  // request can really have.
  w.opcode = opcode_field(j);
  // "match" is looked at only together with a query; without one it is neither applied nor
  // checked.
  if (j.get("query")) {
    w.query = text_field(j, "query");
    std::string m = text_field(j, "match", "exact");
    w.query_match = m == "exact"    ? RuleCondition::kExact
                    : m == "prefix" ? RuleCondition::kPrefix
                    : m == "regex"  ? RuleCondition::kRegex
                                    : throw BadRequest{"\"match\" is exact, prefix or regex"};
  }
  if (j.get("prepared_id")) w.prepared_id = hex_field(j, "prepared_id");
  w.consistency = int_field(j, "consistency", -1, 0, 0xFFFF);
  // Refused openly instead of ignored. In a nested condition the two reads below therefore give
  // their fallbacks, 1 and 0.
  if (nested && (j.get("first_attempt") || j.get("last_attempt")))
    throw BadRequest{"\"first_attempt\" and \"last_attempt\" belong to the rule's own condition"};
  w.first_attempt = int_field(j, "first_attempt", 1, 1, 1 << 30);
  w.last_attempt = int_field(j, "last_attempt", 0, 0, 1 << 30);
  w.all_of = condition_list(j, "and");
  w.any_of = condition_list(j, "or");
  // Takes a single object, unlike "and" and "or", so none_of gets at most one condition from here.
  // Several exclusions can be written as an "or" inside the "not".
  if (const Json* n = object_field(j, "not")) w.none_of.push_back(condition_from_json(*n, true));
  return w;
}

Rule rule_from_json(const Json& j) {
  // An object without members, on which the optional readers give their fallbacks. It is built
  // once and only read, so the rules can share it.
  static const Json kEmpty = [] {
    Json e;
    e.type = Json::kObject;
    return e;
  }();
  const Json* when = object_field(j, "when");
  const Json* then = object_field(j, "then");
  Rule rule;
  // A missing "when" is read like {}, giving a condition with no fields set. Passing false marks
  // it as the rule's own condition, the one that may have an attempt range.
  rule.when = condition_from_json(when ? *when : kEmpty, false);
  rule.then = reaction_from_json(then ? *then : kEmpty);
  return rule;
}

} // namespace qorsim
