#include "control_server.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "json.hpp"
#include "values.hpp"

namespace qorsim {

namespace {

std::string json_str(const std::string& s) {
  std::string o = "\"";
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

const char* status_text(int code) {
  switch (code) {
  case 200: return "OK";
  case 400: return "Bad Request";
  case 404: return "Not Found";
  case 405: return "Method Not Allowed";
  case 413: return "Payload Too Large";
  default: return "Internal Server Error";
  }
}

bool write_all(int fd, const std::string& data) {
  size_t off = 0;
  while (off < data.size()) {
    ssize_t n = ::send(fd, data.data() + off, data.size() - off, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    off += static_cast<size_t>(n);
  }
  return true;
}

constexpr size_t kMaxRequest = 1 << 20;

std::optional<Bytes> from_hex(const std::string& text) {
  if (text.size() % 2 != 0) return std::nullopt;
  Bytes out;
  for (size_t i = 0; i < text.size(); i += 2) {
    int v = 0;
    for (size_t k = i; k < i + 2; ++k) {
      char c = text[k];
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

struct BadRequest {
  std::string message;
};

Bytes hex_member(const Json& j, const std::string& key) {
  auto b = from_hex(j.str(key));
  if (!b) throw BadRequest{"\"" + key + "\" must be hexadecimal text"};
  return *b;
}

int int_member(const Json& j, const std::string& key, int fallback, int lo, int hi) {
  const Json* v = j.get(key);
  if (!v) return fallback;
  if (v->type != Json::kNumber || v->number < lo || v->number > hi ||
      v->number != static_cast<double>(static_cast<long long>(v->number))) {
    throw BadRequest{"\"" + key + "\" must be an integer from " + std::to_string(lo) + " to " +
                     std::to_string(hi)};
  }
  return static_cast<int>(v->number);
}

int opcode_of(const Json& j) {
  const Json* v = j.get("opcode");
  if (!v) return -1;
  if (v->type == Json::kNumber) return int_member(j, "opcode", -1, 0, 255);
  for (int op = 0; op <= 0x10; ++op) {
    if (v->type == Json::kString && v->text == opcode_name(static_cast<uint8_t>(op))) return op;
  }
  throw BadRequest{"unknown opcode"};
}

std::vector<std::string> string_list(const Json& j, const std::string& key) {
  std::vector<std::string> out;
  const Json* v = j.get(key);
  if (!v) return out;
  if (v->type != Json::kArray) throw BadRequest{"\"" + key + "\" must be a list of texts"};
  for (const auto& item : v->items) {
    if (item.type != Json::kString) throw BadRequest{"\"" + key + "\" must be a list of texts"};
    out.push_back(item.text);
  }
  return out;
}

// A value of a scripted row: null, {"hex": ...}, a text (its bytes), a number or a boolean
// (encoded for the column's type), or for a map column an object of its entries (keys as texts,
// values as cells of the value type), in the v3/v4 form.
std::optional<Bytes> cell(const Json& v, const Type& type) {
  switch (v.type) {
  case Json::kNull: return std::nullopt;
  case Json::kString: return v.text;
  case Json::kBool: return Bytes(1, v.boolean ? 1 : 0);
  case Json::kObject: {
    if (type.kind == Kind::kMap && type.params.size() == 2 && !v.get("hex")) {
      Bytes out = be32(static_cast<int32_t>(v.members.size()));
      for (const auto& m : v.members) {
        out += be32(static_cast<int32_t>(m.first.size())) + m.first;
        std::optional<Bytes> value = cell(m.second, *type.params[1]);
        out += value ? be32(static_cast<int32_t>(value->size())) + *value : be32(-1);
      }
      return out;
    }
    auto b = from_hex(v.str("hex"));
    if (!b) throw BadRequest{"a cell object must be {\"hex\": ...}"};
    return *b;
  }
  case Json::kNumber: {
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

Rule rule_from_json(const Json& j) {
  Rule rule;
  static const Json kEmpty = [] {
    Json e;
    e.type = Json::kObject;
    return e;
  }();
  const Json& when = j.get("when") ? *j.get("when") : kEmpty;
  const Json& then = j.get("then") ? *j.get("then") : kEmpty;
  RuleCondition& w = rule.when;
  w.node = int_member(when, "node", 0, 0, 9);
  w.opcode = opcode_of(when);
  if (when.get("query")) {
    w.query = when.str("query");
    std::string m = when.str("match", "exact");
    w.query_match = m == "exact"    ? RuleCondition::kExact
                    : m == "prefix" ? RuleCondition::kPrefix
                    : m == "regex"  ? RuleCondition::kRegex
                                    : throw BadRequest{"\"match\" is exact, prefix or regex"};
  }
  if (when.get("prepared_id")) w.prepared_id = hex_member(when, "prepared_id");
  w.consistency = int_member(when, "consistency", -1, 0, 0xFFFF);
  w.first_attempt = int_member(when, "first_attempt", 1, 1, 1 << 30);
  w.last_attempt = int_member(when, "last_attempt", 0, 0, 1 << 30);

  Reaction& r = rule.then;
  std::string kind = then.str("kind", "pass");
  static const std::pair<const char*, Reaction::Kind> kKinds[] = {
      {"pass", Reaction::kPass},          {"rows", Reaction::kRows},   {"void", Reaction::kVoid},
      {"error", Reaction::kError},        {"frame", Reaction::kFrame}, {"raw", Reaction::kRaw},
      {"no_answer", Reaction::kNoAnswer}, {"close", Reaction::kClose}};
  bool known = false;
  for (const auto& k : kKinds) {
    if (kind == k.first) {
      r.kind = k.second;
      known = true;
    }
  }
  if (!known) throw BadRequest{"unknown reaction kind " + kind};
  if (const Json* e = then.get("error")) {
    CqlError& x = r.error;
    x.code = int_member(*e, "code", 0, 0, 0xFFFF);
    x.message = e->str("message", "scripted error");
    x.keyspace = e->str("keyspace");
    x.table = e->str("table");
    if (e->get("prepared_id")) x.prepared_id = hex_member(*e, "prepared_id");
    x.consistency = static_cast<uint16_t>(int_member(*e, "consistency", 0, 0, 0xFFFF));
    x.required = int_member(*e, "required", 0, 0, 1 << 30);
    x.alive = int_member(*e, "alive", 0, 0, 1 << 30);
    x.received = int_member(*e, "received", 0, 0, 1 << 30);
    x.block_for = int_member(*e, "block_for", 0, 0, 1 << 30);
    x.num_failures = int_member(*e, "num_failures", 0, 0, 1 << 30);
    x.data_present = e->flag("data_present");
    x.write_type = e->str("write_type");
    x.function = e->str("function");
    x.arg_types = string_list(*e, "arg_types");
  }
  if (const Json* cols = then.get("columns")) {
    if (cols->type != Json::kArray) throw BadRequest{"\"columns\" must be a list"};
    for (const auto& c : cols->items) {
      std::string error;
      TypePtr t = parse_type(c.str("type", "text"), c.str("keyspace"), nullptr, &error);
      if (!t) throw BadRequest{"column type: " + error};
      r.columns.push_back(
          ColumnSpec{c.str("keyspace", "ks"), c.str("table", "t"), c.str("name"), t});
    }
  }
  if (const Json* rows = then.get("rows")) {
    if (rows->type != Json::kArray) throw BadRequest{"\"rows\" must be a list of lists"};
    for (const auto& row : rows->items) {
      if (row.type != Json::kArray || row.items.size() != r.columns.size())
        throw BadRequest{"every row needs one value per column"};
      Row out;
      for (size_t i = 0; i < row.items.size(); ++i)
        out.push_back(cell(row.items[i], *r.columns[i].type));
      r.rows.push_back(std::move(out));
    }
  }
  if (const Json* f = then.get("frame")) {
    r.frame_opcode = opcode_of(*f) >= 0 ? opcode_of(*f) : Reaction::kOpResultCode;
    if (f->get("stream"))
      r.frame_stream = static_cast<int16_t>(int_member(*f, "stream", 0, -32768, 32767));
    r.frame_body = hex_member(*f, "body_hex");
    if (f->get("length"))
      r.frame_length = static_cast<uint32_t>(int_member(*f, "length", 0, 0, 0x7FFFFFFF));
    r.frame_flags = static_cast<uint8_t>(int_member(*f, "flags", 0, 0, 255));
  }
  if (then.get("raw_hex")) r.raw = hex_member(then, "raw_hex");
  r.delay_ms = int_member(then, "delay_ms", 0, 0, 600000);
  r.split = static_cast<size_t>(int_member(then, "split", 0, 0, 1 << 20));
  if (then.get("close_after"))
    r.close_after = static_cast<size_t>(int_member(then, "close_after", 0, 0, 1 << 30));
  r.out_of_order = then.flag("out_of_order");
  r.with_next = then.flag("with_next");
  r.omit_metadata = then.flag("omit_metadata");
  r.warnings = string_list(then, "warnings");
  if (const Json* p = then.get("payload")) {
    for (const auto& m : p->members) {
      auto b = from_hex(m.second.text);
      if (m.second.type != Json::kString || !b) throw BadRequest{"payload values are hex texts"};
      r.custom_payload.emplace_back(m.first, *b);
    }
  }
  return rule;
}

SystemFaults faults_from_json(const Json& j) {
  SystemFaults f;
  f.empty_local = j.flag("empty_local");
  std::string rpc = j.str("rpc_address", "normal");
  f.rpc_address = rpc == "null"         ? SystemFaults::kNull
                  : rpc == "bind_any"   ? SystemFaults::kBindAny
                  : rpc == "bad_length" ? SystemFaults::kBadLength
                  : rpc == "normal"
                      ? SystemFaults::kNormal
                      : throw BadRequest{"rpc_address is normal, null, bind_any or bad_length"};
  f.peer_is_self = j.flag("peer_is_self");
  f.peer_address_bad_length = j.flag("peer_address_bad_length");
  f.ghost_peers = string_list(j, "ghost_peers");
  return f;
}

NodeConfig node_from_json(const Json& j) {
  NodeConfig n =
      j.get("release_version") ? NodeConfig::for_release(j.str("release_version")) : NodeConfig{};
  n.data_center = j.str("data_center", n.data_center);
  n.rack = j.str("rack", n.rack);
  n.partitioner = j.str("partitioner", n.partitioner);
  n.max_protocol_version = int_member(j, "max_protocol_version", n.max_protocol_version, 1, 4);
  n.min_protocol_version = int_member(j, "min_protocol_version", n.min_protocol_version, 1, 4);
  n.schema_lag_ms = int_member(j, "schema_lag_ms", 0, 0, 600000);
  return n;
}

} // namespace

ControlServer::ControlServer(Factory factory) : factory_(std::move(factory)) {}

ControlServer::~ControlServer() {
  if (listen_fd_ >= 0) ::close(listen_fd_);
  if (wake_pipe_[0] >= 0) ::close(wake_pipe_[0]);
  if (wake_pipe_[1] >= 0) ::close(wake_pipe_[1]);
  if (cluster_) cluster_->shutdown();
}

bool ControlServer::start(int nodes, int cluster_port, int port, std::string* error) {
  cluster_ = factory_(nodes, cluster_port, error);
  if (!cluster_) return false;
  if (::pipe2(wake_pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
    *error = std::string("pipe: ") + std::strerror(errno);
    return false;
  }
  listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int one = 1;
  ::setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listen_fd_, 16) != 0) {
    *error = "cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + std::strerror(errno);
    return false;
  }
  socklen_t len = sizeof addr;
  ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  return true;
}

void ControlServer::stop() {
  stopping_ = true;
  if (wake_pipe_[1] >= 0) {
    char c = 1;
    ssize_t ignored = ::write(wake_pipe_[1], &c, 1);
    (void)ignored;
  }
}

void ControlServer::run() {
  while (!stopping_) {
    pollfd fds[2] = {{listen_fd_, POLLIN, 0}, {wake_pipe_[0], POLLIN, 0}};
    int rc = ::poll(fds, 2, -1);
    if (rc < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (fds[1].revents) break;
    if (!(fds[0].revents & POLLIN)) continue;
    int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    timeval tv{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    std::string req;
    char buf[8192];
    size_t header_end = std::string::npos;
    size_t content_length = 0;
    bool ok = true;
    for (;;) {
      if (header_end == std::string::npos) {
        header_end = req.find("\r\n\r\n");
        if (header_end != std::string::npos) {
          std::string headers = req.substr(0, header_end);
          for (auto& ch : headers)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
          size_t cl = headers.find("content-length:");
          if (cl != std::string::npos)
            content_length = std::strtoul(headers.c_str() + cl + 15, nullptr, 10);
        }
      }
      if (header_end != std::string::npos && req.size() >= header_end + 4 + content_length) break;
      if (req.size() > kMaxRequest || content_length > kMaxRequest) {
        ok = false;
        break;
      }
      ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        ok = header_end != std::string::npos && req.size() >= header_end + 4 + content_length;
        break;
      }
      req.append(buf, static_cast<size_t>(n));
    }
    std::string body, response;
    int code = 400;
    if (ok) {
      size_t sp1 = req.find(' ');
      size_t sp2 = sp1 == std::string::npos ? std::string::npos : req.find(' ', sp1 + 1);
      if (sp2 != std::string::npos) {
        std::string method = req.substr(0, sp1);
        std::string path = req.substr(sp1 + 1, sp2 - sp1 - 1);
        body = req.substr(header_end + 4, content_length);
        code = handle(method, path, body, &response);
      } else {
        response = "{\"error\":\"malformed request line\"}";
      }
    } else {
      code = 413;
      response = "{\"error\":\"request too large or incomplete\"}";
    }
    std::string out =
        "HTTP/1.1 " + std::to_string(code) + " " + status_text(code) +
        "\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
        std::to_string(response.size()) + "\r\n\r\n" + response;
    write_all(fd, out);
    ::close(fd);
  }
  if (cluster_) cluster_->shutdown();
}

int ControlServer::handle(const std::string& method, const std::string& path,
                          const std::string& body, std::string* response) {
  auto err = [&](int code, const std::string& msg) {
    *response = "{\"error\":" + json_str(msg) + "}";
    return code;
  };
  if (path == "/status" && method == "GET") {
    std::string o = "{\"port\":" + std::to_string(cluster_->port()) + ",\"nodes\":[";
    for (int i = 1; i <= cluster_->size(); ++i) {
      o += (i > 1 ? "," : "") + std::string("{\"node\":") + std::to_string(i) +
           ",\"address\":" + json_str(cluster_->address(i)) +
           ",\"running\":" + (cluster_->is_running(i) ? "true" : "false") +
           ",\"connections\":" + std::to_string(cluster_->connection_count(i)) +
           ",\"accepted\":" + std::to_string(cluster_->accepted_count(i)) + "}";
    }
    *response = o + "]}";
    return 200;
  }
  if (path == "/shutdown" && method == "POST") {
    stop();
    *response = "{\"ok\":true}";
    return 200;
  }
  if (path == "/cluster" && method == "POST") {
    size_t at = body.find("\"nodes\"");
    int nodes = 0;
    if (at != std::string::npos) {
      size_t colon = body.find(':', at);
      if (colon != std::string::npos) nodes = std::atoi(body.c_str() + colon + 1);
    }
    if (nodes < 1 || nodes > 9) return err(400, "body must be {\"nodes\": N} with N from 1 to 9");
    int port = cluster_->port();
    cluster_->shutdown();
    cluster_.reset();
    std::string e;
    cluster_ = factory_(nodes, port, &e);
    if (!cluster_) {
      stop();
      return err(500, "cannot start the new cluster: " + e);
    }
    return handle("GET", "/status", "", response);
  }
  if (path == "/query" && method == "POST") {
    try {
      Result r = cluster_->execute(body);
      static const char* kinds[] = {"",         "void",         "rows", "set_keyspace",
                                    "prepared", "schema_change"};
      *response = std::string("{\"kind\":\"") + kinds[r.kind] +
                  "\",\"rows\":" + std::to_string(r.rows.size()) + "}";
      return 200;
    } catch (const CqlError& e) {
      *response = "{\"error\":" + json_str(e.message) + ",\"code\":" + std::to_string(e.code) + "}";
      return 400;
    }
  }
  std::optional<Json> doc;
  auto json_body = [&]() -> const Json& {
    std::string e;
    doc = parse_json(body.empty() ? "{}" : body, &e);
    if (!doc) throw BadRequest{"bad JSON: " + e};
    if (doc->type != Json::kObject) throw BadRequest{"the body must be a JSON object"};
    return *doc;
  };
  auto rule_json = [](const RuleStatus& st) {
    return "{\"id\":" + std::to_string(st.id) + ",\"attempts\":" + std::to_string(st.attempts) +
           ",\"matches\":" + std::to_string(st.matches) + "}";
  };
  try {
    if (path == "/rules" && method == "POST") {
      uint64_t id = cluster_->add_rule(rule_from_json(json_body()));
      if (id == 0) return err(400, "the rule's regular expression does not compile");
      *response = rule_json(cluster_->rule_status(id));
      return 200;
    }
    if (path == "/rules" && method == "GET") {
      std::string o = "[";
      for (const auto& st : cluster_->rules())
        o += (o.size() > 1 ? "," : "") + rule_json(st);
      *response = o + "]";
      return 200;
    }
    if (path == "/rules" && method == "DELETE") {
      cluster_->clear_rules();
      *response = "{\"ok\":true}";
      return 200;
    }
    if (path.compare(0, 7, "/rules/") == 0) {
      uint64_t id = std::strtoull(path.c_str() + 7, nullptr, 10);
      RuleStatus st = cluster_->rule_status(id);
      if (st.id == 0) return err(404, "no such rule");
      if (method == "GET") {
        *response = rule_json(st);
        return 200;
      }
      if (method == "DELETE") {
        cluster_->remove_rule(id);
        *response = rule_json(st);
        return 200;
      }
    }
    if (path == "/nodes" && method == "POST") {
      std::string e;
      int n = cluster_->add_node(node_from_json(json_body()), &e);
      if (n == 0) return err(400, "cannot add a node: " + e);
      *response =
          "{\"node\":" + std::to_string(n) + ",\"address\":" + json_str(cluster_->address(n)) + "}";
      return 200;
    }
    if (path == "/events" && method == "POST") {
      const Json& j = json_body();
      if (j.get("raw_hex")) {
        cluster_->push_raw(int_member(j, "node", 0, 0, 9), hex_member(j, "raw_hex"));
      } else if (j.get("body_hex")) {
        cluster_->push_event_body(int_member(j, "node", 0, 0, 9), hex_member(j, "body_hex"),
                                  static_cast<uint8_t>(j.get("opcode") ? opcode_of(j) : kOpEvent),
                                  static_cast<int16_t>(int_member(j, "stream", -1, -32768, 32767)));
      } else {
        int about = int_member(j, "about", 0, 1, 9);
        if (about < 1 || about > cluster_->size()) return err(404, "no such node");
        cluster_->push_node_event(about, j.str("type", "STATUS_CHANGE"), j.str("change", "UP"),
                                  j.flag("others_only", true));
      }
      *response = "{\"ok\":true}";
      return 200;
    }
    if (path == "/functions" && method == "POST") {
      const Json& j = json_body();
      FunctionDef f;
      f.keyspace = j.str("keyspace");
      f.name = j.str("name");
      f.argument_names = string_list(j, "argument_names");
      f.argument_types = string_list(j, "argument_types");
      f.return_type = j.str("return_type", f.return_type);
      f.language = j.str("language", f.language);
      f.body = j.str("body", f.body);
      f.called_on_null_input = j.flag("called_on_null_input");
      cluster_->add_function(f);
      *response = "{\"ok\":true}";
      return 200;
    }
    if (path == "/aggregates" && method == "POST") {
      const Json& j = json_body();
      AggregateDef a;
      a.keyspace = j.str("keyspace");
      a.name = j.str("name");
      a.argument_types = string_list(j, "argument_types");
      a.state_func = j.str("state_func");
      a.state_type = j.str("state_type", a.state_type);
      a.final_func = j.str("final_func");
      a.return_type = j.str("return_type", a.return_type);
      if (j.get("initcond")) a.initcond = j.str("initcond");
      if (j.get("initcond_hex")) a.initcond_value = hex_member(j, "initcond_hex");
      cluster_->add_aggregate(a);
      *response = "{\"ok\":true}";
      return 200;
    }
    if (path == "/views" && method == "POST") {
      const Json& j = json_body();
      ViewDef v;
      v.keyspace = j.str("keyspace");
      v.name = j.str("name");
      v.base_table = j.str("base_table");
      v.partition_key = string_list(j, "partition_key");
      v.clustering = string_list(j, "clustering");
      v.columns = string_list(j, "columns");
      v.include_all_columns = j.flag("include_all_columns", v.columns.empty());
      v.where_clause = j.str("where_clause");
      cluster_->add_view(v);
      *response = "{\"ok\":true}";
      return 200;
    }
  } catch (const BadRequest& b) {
    return err(400, b.message);
  } catch (const CqlError& e) {
    return err(400, e.message);
  }
  if (path.compare(0, 7, "/nodes/") == 0) {
    char* end = nullptr;
    long n = std::strtol(path.c_str() + 7, &end, 10);
    std::string rest = end ? end : "";
    if (n < 1 || n > cluster_->size()) return err(404, "no such node");
    int node = static_cast<int>(n);
    if (rest == "/stop" && method == "POST") {
      cluster_->stop_node(node);
      return handle("GET", "/status", "", response);
    }
    if (rest == "/start" && method == "POST") {
      std::string e;
      if (!cluster_->start_node(node, &e)) return err(500, e);
      return handle("GET", "/status", "", response);
    }
    if ((rest == "/log" || rest.compare(0, 16, "/log?connection=") == 0) && method == "GET") {
      std::string o = "[";
      bool first = true;
      auto entries = rest == "/log"
                         ? cluster_->log(node)
                         : cluster_->log(node, std::strtoull(rest.c_str() + 16, nullptr, 10));
      for (const auto& entry : entries) {
        o += (first ? "" : ",") + log_entry_json(entry);
        first = false;
      }
      *response = o + "]";
      return 200;
    }
    if (rest == "/log" && method == "DELETE") {
      cluster_->clear_log(node);
      *response = "{\"ok\":true}";
      return 200;
    }
    try {
      if (rest == "/connections" && method == "GET") {
        std::string o = "[";
        for (uint64_t id : cluster_->connection_ids(node))
          o += (o.size() > 1 ? "," : "") + std::to_string(id);
        *response = o + "]";
        return 200;
      }
      if (rest == "/close-connections" && method == "POST") {
        *response = "{\"closed\":" + std::to_string(cluster_->close_connections(node)) + "}";
        return 200;
      }
      if (rest == "/accept" && method == "POST") {
        std::string mode = json_body().str("mode", "normal");
        Cluster::AcceptMode m = mode == "refuse"   ? Cluster::AcceptMode::kRefuse
                                : mode == "silent" ? Cluster::AcceptMode::kSilent
                                : mode == "normal"
                                    ? Cluster::AcceptMode::kNormal
                                    : throw BadRequest{"mode is normal, refuse or silent"};
        std::string e;
        if (!cluster_->set_accept_mode(node, m, &e)) return err(409, "node is not running " + e);
        return handle("GET", "/status", "", response);
      }
      if (rest == "/pause" && method == "POST") {
        const Json& j = json_body();
        if (!cluster_->pause_reading(
                node, static_cast<uint64_t>(int_member(j, "connection", 0, 0, 0x7FFFFFFF)),
                j.flag("paused", true)))
          return err(404, "no such connection");
        *response = "{\"ok\":true}";
        return 200;
      }
      if (rest == "/remove" && method == "POST") {
        if (!cluster_->remove_node(node)) return err(409, "already removed");
        return handle("GET", "/status", "", response);
      }
      if (rest == "/move" && method == "POST") {
        if (!cluster_->move_node(node, string_list(json_body(), "tokens")))
          return err(400, "\"tokens\" must be a non-empty list");
        *response = "{\"ok\":true}";
        return 200;
      }
      if (rest == "/location" && method == "POST") {
        const Json& j = json_body();
        cluster_->set_location(node, j.str("data_center", "dc1"), j.str("rack", "rack1"));
        *response = "{\"ok\":true}";
        return 200;
      }
      if (rest == "/schema-version" && method == "POST") {
        const Json& j = json_body();
        const Json* v = j.get("version");
        if (!v || v->is_null()) {
          cluster_->set_schema_version(node, std::nullopt);
        } else {
          Bytes uuid = uuid_from_text(v->text);
          if (v->type != Json::kString || uuid.size() != 16)
            return err(400, "version must be a uuid text");
          cluster_->set_schema_version(node, uuid);
        }
        *response = "{\"ok\":true}";
        return 200;
      }
      if (rest == "/faults" && method == "POST") {
        cluster_->set_system_faults(node, faults_from_json(json_body()));
        *response = "{\"ok\":true}";
        return 200;
      }
    } catch (const BadRequest& b) {
      return err(400, b.message);
    } catch (const CqlError& e) {
      return err(400, e.message);
    }
  }
  return err(404, "unknown endpoint " + method + " " + path);
}

} // namespace qorsim
