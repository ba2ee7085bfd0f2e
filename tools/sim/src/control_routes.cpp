// The control channel's endpoints (listed in control_server.hpp): a table of method, path pattern
// and handler. Every JSON body is read by control_bodies' strict readers.
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "control_bodies.hpp"
#include "control_server.hpp"
#include "values.hpp"

namespace qorsim {

namespace {

// Ends a request with its status and reason.
struct Refusal {
  // ControlServer::handle returns this as the request's status and puts the message in the JSON
  // error body.
  int code;
  std::string message;
};

// One request as a handler sees it: the numbers of the path's "{n}" segments in order, the query
// string (after '?'), the body and the response to fill.
struct Call {
  // Filled by match_path before the handler runs. handle initialises this struct by position, so
  // the order of the members matters.
  std::vector<uint64_t> numbers;
  std::string query;
  // A reference to handle's argument, not a copy, so a Call must not outlive the request it was
  // made for.
  const std::string& body;
  std::string* response;

  // Parses anew at each call and throws BadRequest for anything but an object. Handlers that read
  // several fields keep the result in a local.
  Json json() const { return object_body(body); }
  // Writes the plain success body and returns the status, so a handler can end with "return
  // call.ok()".
  int ok() const {
    *response = "{\"ok\":true}";
    return 200;
  }
};

// Matches "/nodes/{n}/log" against a path: "{n}" takes a decimal number.
bool match_path(const char* pattern, const std::string& path, std::vector<uint64_t>* numbers) {
  size_t at = 0;
  for (const char* p = pattern; *p;) {
    if (std::strncmp(p, "{n}", 3) == 0) {
      // At most 18 digits are taken, which keeps the value below 10^18 and so within uint64_t.
      size_t end = at;
      while (end < path.size() && end - at < 18 &&
             std::isdigit(static_cast<unsigned char>(path[end])))
        ++end;
      // A number needs at least one digit and must fill its whole segment: "/nodes/2x/log" fails
      // at the 'x', and a 19-digit number fails because a digit, not '/', follows the 18th.
      if (end == at || (end < path.size() && path[end] != '/')) return false;
      numbers->push_back(std::strtoull(path.c_str() + at, nullptr, 10));
      at = end;
      p += 3;
      continue;
    }
    if (at >= path.size() || path[at] != *p) return false;
    ++at;
    ++p;
  }
  // The pattern is used up, so anything left in the path, even a trailing '/', means no match.
  return at == path.size();
}

std::string rule_json(const RuleStatus& st) {
  return "{\"id\":" + std::to_string(st.id) + ",\"attempts\":" + std::to_string(st.attempts) +
         ",\"matches\":" + std::to_string(st.matches) + "}";
}

} // namespace

// Nested in ControlServer so that the handlers can reach its members, such as cluster_, whatever
// their access. Handlers are static functions that fill call.response and return the status, or
// throw Refusal, BadRequest or CqlError for handle to turn into an error answer.
struct ControlServer::Routes {
  using Handler = int (*)(ControlServer& s, Call& call);
  struct Route {
    const char* method;
    const char* pattern;
    Handler handler;
  };
  static const Route kRoutes[];

  // Dereferences cluster_ at each call. A reference taken before replace_cluster must not be used
  // after it; new_cluster therefore lets status() fetch its own.
  static Cluster& cluster(ControlServer& s) { return *s.cluster_; }

  // The node named by the path's first number; 404 when there is no such node.
  static int node(ControlServer& s, const Call& call) {
    uint64_t n = call.numbers.at(0);
    // The comparison is made in 64 bits before the cast to int. Narrowing first would turn
    // 4294967297 into 1 and pick an existing node.
    if (n < 1 || n > static_cast<uint64_t>(s.cluster_->size())) throw Refusal{404, "no such node"};
    return static_cast<int>(n);
  }

  static int status(ControlServer& s, Call& call) {
    Cluster& c = cluster(s);
    std::string o = "{\"port\":" + std::to_string(c.port()) + ",\"nodes\":[";
    for (int i = 1; i <= c.size(); ++i) {
      // The std::string makes this a string concatenation; two C string pointers cannot be added.
      // The comma goes before each node but the first.
      o += (i > 1 ? "," : "") + std::string("{\"node\":") + std::to_string(i) +
           ",\"address\":" + json_str(c.address(i)) +
           ",\"running\":" + (c.is_running(i) ? "true" : "false") +
           ",\"connections\":" + std::to_string(c.connection_count(i)) +
           ",\"accepted\":" + std::to_string(c.accepted_count(i)) + "}";
    }
    *call.response = o + "]}";
    return 200;
  }

  static int shutdown(ControlServer& s, Call& call) {
    s.stop();
    return call.ok();
  }

  static int new_cluster(ControlServer& s, Call& call) {
    const Json j = call.json();
    const Json* nodes = j.get("nodes");
    // Checked here so that a missing or non-numeric count gets a message showing the expected
    // body, instead of int_field's fallback of 0. int_field then enforces a whole number from 1 to
    // 9.
    if (!nodes || nodes->type != Json::kNumber)
      throw BadRequest{"body must be {\"nodes\": N} with N from 1 to 9"};
    const int n = int_field(j, "nodes", 0, 1, 9);
    std::string e;
    if (!s.replace_cluster(n, &e)) {
      // When the replacement fails the control server is stopped as well, and this request is
      // answered with the reason and status 500.
      s.stop();
      throw Refusal{500, "cannot start the new cluster: " + e};
    }
    return status(s, call);
  }

  static int query(ControlServer& s, Call& call) {
    // The body is the statement's text itself.
    try {
      Result r = cluster(s).execute(call.body);
      // Indexed by the result kind, which follows the CQL protocol's codes: 1 is void, 2 is rows,
      // up to 5 for schema_change. The empty text fills index 0 so that the codes can be used
      // without a shift.
      static const char* kinds[] = {"",         "void",         "rows", "set_keyspace",
                                    "prepared", "schema_change"};
      *call.response = std::string("{\"kind\":\"") + kinds[r.kind] +
                       "\",\"rows\":" + std::to_string(r.rows.size()) + "}";
      return 200;
    } catch (const CqlError& e) {
      *call.response =
          "{\"error\":" + json_str(e.message) + ",\"code\":" + std::to_string(e.code) + "}";
      return 400;
    }
  }

  // ---- rules ----

  static int add_rule(ControlServer& s, Call& call) {
    uint64_t id = cluster(s).add_rule(rule_from_json(call.json()));
    // The body was well formed if control gets here; an id of 0 is how add_rule reports that it
    // did not take the rule. Real rules therefore have nonzero ids, which existing_rule relies on.
    if (id == 0) throw BadRequest{"the rule's regular expression does not compile"};
    *call.response = rule_json(cluster(s).rule_status(id));
    return 200;
  }

  static int list_rules(ControlServer& s, Call& call) {
    std::string o = "[";
    for (const auto& st : cluster(s).rules())
      o += (o.size() > 1 ? "," : "") + rule_json(st);
    *call.response = o + "]";
    return 200;
  }

  static int clear_rules(ControlServer& s, Call& call) {
    cluster(s).clear_rules();
    return call.ok();
  }

  // Looks up the rule named by the path and turns the id 0 of an unknown rule into a 404, so
  // get_rule and remove_rule can use the result without a check.
  static RuleStatus existing_rule(ControlServer& s, const Call& call) {
    RuleStatus st = cluster(s).rule_status(call.numbers.at(0));
    if (st.id == 0) throw Refusal{404, "no such rule"};
    return st;
  }

  static int get_rule(ControlServer& s, Call& call) {
    *call.response = rule_json(existing_rule(s, call));
    return 200;
  }

  static int remove_rule(ControlServer& s, Call& call) {
    // The status is copied before the rule is removed, so the answer can still give its final
    // attempts and matches.
    RuleStatus st = existing_rule(s, call);
    cluster(s).remove_rule(st.id);
    *call.response = rule_json(st);
    return 200;
  }

  // ---- schema objects and events ----

  static int add_node(ControlServer& s, Call& call) {
    std::string e;
    int n = cluster(s).add_node(node_from_json(call.json()), &e);
    if (n == 0) throw BadRequest{"cannot add a node: " + e};
    *call.response =
        "{\"node\":" + std::to_string(n) + ",\"address\":" + json_str(cluster(s).address(n)) + "}";
    return 200;
  }

  static int push_event(ControlServer& s, Call& call) {
    const Json j = call.json();
    Cluster& c = cluster(s);
    // The first form found wins: raw_hex, then body_hex, then an event about a node. Presence is
    // tested with get, so a null raw_hex still selects this branch and is then refused by
    // hex_field.
    if (j.get("raw_hex")) {
      c.push_raw(int_field(j, "node", 0, 0, 9), hex_field(j, "raw_hex"));
    } else if (j.get("body_hex")) {
      const int opcode = opcode_field(j);
      // Without an opcode, opcode_field gives -1 and the frame goes out as an EVENT. The default
      // stream of -1 is the one the CQL protocol uses for events.
      c.push_event_body(int_field(j, "node", 0, 0, 9), hex_field(j, "body_hex"),
                        static_cast<uint8_t>(opcode >= 0 ? opcode : kOpEvent),
                        static_cast<int16_t>(int_field(j, "stream", -1, -32768, 32767)));
    } else {
      // An absent "about" gives the fallback 0, which the next line refuses with 404. A number
      // outside 1 to 9 is refused earlier, with 400.
      int about = int_field(j, "about", 0, 1, 9);
      if (about < 1 || about > c.size()) throw Refusal{404, "no such node"};
      c.push_node_event(about, text_field(j, "type", "STATUS_CHANGE"),
                        text_field(j, "change", "UP"), flag_field(j, "others_only", true));
    }
    return call.ok();
  }

  static int add_function(ControlServer& s, Call& call) {
    cluster(s).add_function(function_from_json(call.json()));
    return call.ok();
  }

  static int add_aggregate(ControlServer& s, Call& call) {
    cluster(s).add_aggregate(aggregate_from_json(call.json()));
    return call.ok();
  }

  static int add_view(ControlServer& s, Call& call) {
    cluster(s).add_view(view_from_json(call.json()));
    return call.ok();
  }

  // ---- one node ----

  static int stop_node(ControlServer& s, Call& call) {
    cluster(s).stop_node(node(s, call));
    return status(s, call);
  }

  static int start_node(ControlServer& s, Call& call) {
    std::string e;
    if (!cluster(s).start_node(node(s, call), &e)) throw Refusal{500, e};
    return status(s, call);
  }

  static int log(ControlServer& s, Call& call) {
    const int n = node(s, call);
    std::vector<LogEntry> entries;
    if (call.query.empty()) {
      entries = cluster(s).log(n);
    } else {
      std::vector<uint64_t> id;
      // The path matcher also serves for the query string: "connection=7" gives id 7, while a
      // further parameter after the number is refused. A bare '?' leaves the query empty and
      // returns the whole log.
      if (!match_path("connection={n}", call.query, &id))
        throw BadRequest{"the log takes ?connection=<id>"};
      entries = cluster(s).log(n, id[0]);
    }
    std::string o = "[";
    for (const auto& entry : entries)
      o += (o.size() > 1 ? "," : "") + log_entry_json(entry);
    *call.response = o + "]";
    return 200;
  }

  static int clear_log(ControlServer& s, Call& call) {
    cluster(s).clear_log(node(s, call));
    return call.ok();
  }

  static int connections(ControlServer& s, Call& call) {
    std::string o = "[";
    for (uint64_t id : cluster(s).connection_ids(node(s, call)))
      o += (o.size() > 1 ? "," : "") + std::to_string(id);
    *call.response = o + "]";
    return 200;
  }

  static int close_connections(ControlServer& s, Call& call) {
    *call.response =
        "{\"closed\":" + std::to_string(cluster(s).close_connections(node(s, call))) + "}";
    return 200;
  }

  static int accept(ControlServer& s, Call& call) {
    // The node is looked up before the body is parsed, so an unknown node gives 404 even when the
    // body is bad. The other handlers that keep n in a local use the same order.
    const int n = node(s, call);
    const std::string mode = text_field(call.json(), "mode", "normal");
    // The throw is allowed as the last operand of the conditional and leaves its type as
    // AcceptMode, so an unknown mode cannot fall through to a default.
    Cluster::AcceptMode m = mode == "refuse"   ? Cluster::AcceptMode::kRefuse
                            : mode == "silent" ? Cluster::AcceptMode::kSilent
                            : mode == "normal"
                                ? Cluster::AcceptMode::kNormal
                                : throw BadRequest{"mode is normal, refuse or silent"};
    std::string e;
    if (!cluster(s).set_accept_mode(n, m, &e)) throw Refusal{409, "node is not running " + e};
    return status(s, call);
  }

  static int pause(ControlServer& s, Call& call) {
    const int n = node(s, call);
    const Json j = call.json();
    // int_field works in int, so connection ids given here can go up to 2147483647.
    const auto connection = static_cast<uint64_t>(int_field(j, "connection", 0, 0, 0x7FFFFFFF));
    if (!cluster(s).pause_reading(n, connection, flag_field(j, "paused", true)))
      throw Refusal{404, "no such connection"};
    return call.ok();
  }

  static int remove_node(ControlServer& s, Call& call) {
    if (!cluster(s).remove_node(node(s, call))) throw Refusal{409, "already removed"};
    return status(s, call);
  }

  static int move_node(ControlServer& s, Call& call) {
    const int n = node(s, call);
    // Absent tokens reach move_node as an empty list, since text_list does not tell the two apart;
    // its false result becomes the 400 below.
    if (!cluster(s).move_node(n, text_list(call.json(), "tokens")))
      throw BadRequest{"\"tokens\" must be a non-empty list"};
    return call.ok();
  }

  static int location(ControlServer& s, Call& call) {
    const int n = node(s, call);
    const Json j = call.json();
    // A field left out is sent as its default and does not keep the node's current value: a body
    // with only a rack also sets the data center to dc1.
    cluster(s).set_location(n, text_field(j, "data_center", "dc1"), text_field(j, "rack", "rack1"));
    return call.ok();
  }

  static int schema_version(ControlServer& s, Call& call) {
    const int n = node(s, call);
    const Json j = call.json();
    const Json* v = j.get("version");
    // An absent version and a null one both pass nullopt, so an empty body is enough to drop an
    // earlier setting.
    if (!v || v->is_null()) {
      cluster(s).set_schema_version(n, std::nullopt);
      return call.ok();
    }
    // A value that is not a text becomes empty Bytes, so the length test below refuses it together
    // with texts that do not give 16 bytes.
    Bytes uuid = v->type == Json::kString ? uuid_from_text(v->text) : Bytes();
    if (uuid.size() != 16) throw BadRequest{"version must be a uuid text"};
    cluster(s).set_schema_version(n, uuid);
    return call.ok();
  }

  static int faults(ControlServer& s, Call& call) {
    const int n = node(s, call);
    // The faults are built from this body alone, so each one left out is passed as off; {} passes
    // a set with none.
    cluster(s).set_system_faults(n, faults_from_json(call.json()));
    return call.ok();
  }
};

// Searched from the top by handle, and the first row whose method and pattern both fit is used. A
// handler that reads numbers.at(0), directly or through node() or existing_rule(), needs a pattern
// with "{n}", as at() throws std::out_of_range otherwise.
const ControlServer::Routes::Route ControlServer::Routes::kRoutes[] = {
    {"GET", "/status", status},
    {"POST", "/shutdown", shutdown},
    {"POST", "/cluster", new_cluster},
    {"POST", "/query", query},
    {"POST", "/rules", add_rule},
    {"GET", "/rules", list_rules},
    {"DELETE", "/rules", clear_rules},
    {"GET", "/rules/{n}", get_rule},
    {"DELETE", "/rules/{n}", remove_rule},
    {"POST", "/nodes", add_node},
    {"POST", "/events", push_event},
    {"POST", "/functions", add_function},
    {"POST", "/aggregates", add_aggregate},
    {"POST", "/views", add_view},
    {"POST", "/nodes/{n}/stop", stop_node},
    {"POST", "/nodes/{n}/start", start_node},
    {"GET", "/nodes/{n}/log", log},
    {"DELETE", "/nodes/{n}/log", clear_log},
    {"GET", "/nodes/{n}/connections", connections},
    {"POST", "/nodes/{n}/close-connections", close_connections},
    {"POST", "/nodes/{n}/accept", accept},
    {"POST", "/nodes/{n}/pause", pause},
    {"POST", "/nodes/{n}/remove", remove_node},
    {"POST", "/nodes/{n}/move", move_node},
    {"POST", "/nodes/{n}/location", location},
    {"POST", "/nodes/{n}/schema-version", schema_version},
    {"POST", "/nodes/{n}/faults", faults},
};

int ControlServer::handle(const std::string& method, const std::string& target,
                          const std::string& body, std::string* response) {
  auto err = [&](int code, const std::string& msg) {
    *response = "{\"error\":" + json_str(msg) + "}";
    return code;
  };
  const size_t q = target.find('?');
  // Without a '?' q is npos, and substr then gives the whole target.
  const std::string path = target.substr(0, q);
  for (const auto& route : Routes::kRoutes) {
    // Made anew for each route, so numbers collected by a pattern that failed halfway do not reach
    // the next one.
    Call call{{}, q == std::string::npos ? "" : target.substr(q + 1), body, response};
    // A known path with the wrong method is skipped like any other mismatch and ends in the 404
    // below.
    if (method != route.method || !match_path(route.pattern, path, &call.numbers)) continue;
    try {
      return route.handler(*this, call);
    } catch (const Refusal& r) {
      return err(r.code, r.message);
    } catch (const BadRequest& b) {
      return err(400, b.message);
    } catch (const CqlError& e) {
      return err(400, e.message);
    }
  }
  return err(404, "unknown endpoint " + method + " " + target);
}

} // namespace qorsim
