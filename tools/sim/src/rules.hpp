// Scripted answers: a rule is a condition on a request and a reaction that replaces or changes the
// node's answer. Rules are installed on a cluster (for one node or all), tried in the order they
// were added (the first that matches wins) and count the requests they matched.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "cql.hpp"
#include "engine.hpp"

namespace qorsim {

// The facts of one request that a condition looks at.
struct RequestFacts {
  int node = 0; // 1-based
  int opcode = 0;
  const std::string* query = nullptr; // QUERY and PREPARE text, or what EXECUTE's id names
  const Bytes* prepared_id = nullptr; // EXECUTE only
  int consistency = -1;               // QUERY, EXECUTE and BATCH only; -1 otherwise
};

// A condition holds when every field that is set holds and, when conditions are combined, when
// every one of `all_of` holds, at least one of `any_of` does (if it is not empty) and none of
// `none_of` does. And(), Or() and Not() build the combinations.
struct RuleCondition {
  int node = 0;    // 1-based; 0: every node
  int opcode = -1; // request opcode; -1: any
  enum QueryMatch { kAnyQuery, kExact, kPrefix, kRegex } query_match = kAnyQuery;
  std::string query; // QUERY and PREPARE text; for EXECUTE the text the id was prepared from
  Bytes prepared_id; // EXECUTE only; empty: any
  int consistency = -1;
  // Attempts are the requests that met every other condition, counted from 1 per rule; the rule
  // reacts to attempts first_attempt .. last_attempt (0: no upper bound). Only the rule's own
  // condition counts attempts: in the parts of a combination these two are not looked at.
  int first_attempt = 1;
  int last_attempt = 0;

  std::vector<RuleCondition> all_of;
  std::vector<RuleCondition> any_of;
  std::vector<RuleCondition> none_of;

  static RuleCondition And(std::vector<RuleCondition> parts);
  static RuleCondition Or(std::vector<RuleCondition> parts);
  static RuleCondition Not(RuleCondition part);

  // Compiles every regular expression of the condition and its parts; false (with `error`) when
  // one does not compile. A kRegex condition that was not compiled never holds.
  bool compile(std::string* error);
  bool holds(const RequestFacts& request) const;

private:
  std::shared_ptr<const std::regex> regex_;
};

struct Reaction {
  enum Kind {
    kPass,     // the node answers as usual (the modifiers below still apply)
    kRows,     // a RESULT Rows of `columns` and `rows`
    kVoid,     // a RESULT Void
    kError,    // an ERROR with `error`'s full body
    kFrame,    // a frame of `frame_opcode` (stream: the request's unless `frame_stream`) around
               // `frame_body`, with `frame_length` as the header's length when set
    kRaw,      // exactly `raw`
    kNoAnswer, // the request is read and never answered
    kClose,    // the connection is closed without an answer
  } kind = kPass;

  CqlError error{kErrServer, "scripted error", "", "", ""};
  std::vector<ColumnSpec> columns;
  std::vector<Row> rows;
  int frame_opcode = kOpResultCode;
  std::optional<int16_t> frame_stream;
  Bytes frame_body;
  std::optional<uint32_t> frame_length;
  uint8_t frame_flags = 0;
  Bytes raw;

  // Modifiers of whatever answer is sent.
  int delay_ms = 0;
  size_t split = 0;                  // written in pieces of this many bytes, one per millisecond
  std::optional<size_t> close_after; // only the first N bytes go out, then the connection closes
  bool out_of_order = false;         // kept back and written right after the next answer
  bool with_next = false;            // kept back and written in one write with the next answer
  bool omit_metadata = false;        // RESULT Rows with NO_METADATA although not asked for
  std::vector<std::string> warnings; // v4
  std::vector<std::pair<std::string, Bytes>> custom_payload; // v4

  static constexpr int kOpResultCode = 0x08;
};

struct Rule {
  RuleCondition when;
  Reaction then;
};

struct RuleStatus {
  uint64_t id = 0;
  uint64_t attempts = 0; // requests that met the conditions other than the attempt range
  uint64_t matches = 0;  // requests the rule reacted to
};

} // namespace qorsim
