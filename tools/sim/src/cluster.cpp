#include "cluster.hpp"

#include <arpa/inet.h>
#include <uv.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <map>
#include <set>

namespace qorsim {

struct Cluster::Loop {
  uv_loop_t loop;
  uv_async_t async;
  std::mutex mutex;
  std::deque<std::function<void()>> tasks;
  bool closed = false; // no task is taken any more
  char read_buffer[64 * 1024];
};

struct Cluster::Node {
  int index = 0; // 1-based
  std::string address_text;
  Bytes address; // 4 bytes
  NodeConfig config;
  Bytes host_id;
  std::vector<std::string> tokens;
  uv_tcp_t* server = nullptr;
  bool running = false;
  std::set<Connection*> connections;
  std::map<Bytes, std::shared_ptr<const Prepared>> prepared;
  mutable std::mutex log_mutex;
  std::deque<LogEntry> log;
  std::atomic<size_t> open{0};
  std::atomic<uint64_t> accepted{0};
  Cluster* cluster = nullptr;
};

struct Cluster::Connection {
  uv_tcp_t tcp;
  Cluster* cluster = nullptr;
  Node* node = nullptr;
  uint64_t id = 0;
  std::string in;
  std::string out;
  int version = 0; // settled by the first frame with a supported version
  bool started = false;
  bool closing = false;
  bool close_after_flush = false;
  std::string keyspace;
  uint32_t events = 0; // 1 topology, 2 status, 4 schema
};

namespace {

struct WriteReq {
  uv_write_t req;
  std::string data;
};

constexpr uint32_t kTopologyEvents = 1, kStatusEvents = 2, kSchemaEvents = 4;

int64_t now_us() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

void on_handle_closed_delete_tcp(uv_handle_t* h) {
  delete reinterpret_cast<uv_tcp_t*>(h);
}

// Every connection ends here: it leaves its node's set at once and is freed by the close callback
// (pending writes are cancelled and their requests freed first).
void close_connection(Cluster::Connection* c) {
  if (c->closing) return;
  c->closing = true;
  c->node->connections.erase(c);
  c->node->open--;
  uv_close(reinterpret_cast<uv_handle_t*>(&c->tcp),
           [](uv_handle_t* h) { delete static_cast<Cluster::Connection*>(h->data); });
}

std::string json_escape(const std::string& s) {
  std::string o;
  for (unsigned char c : s) {
    switch (c) {
    case '"': o += "\\\""; break;
    case '\\': o += "\\\\"; break;
    case '\n': o += "\\n"; break;
    case '\r': o += "\\r"; break;
    case '\t': o += "\\t"; break;
    default:
      if (c < 0x20) {
        char buf[8];
        snprintf(buf, sizeof buf, "\\u%04x", c);
        o += buf;
      } else {
        o.push_back(static_cast<char>(c));
      }
    }
  }
  return o;
}

std::string values_json(const std::vector<WireValue>& values) {
  std::string o = "[";
  for (size_t i = 0; i < values.size(); ++i) {
    const auto& v = values[i];
    if (i) o += ",";
    o += "{";
    if (!v.name.empty()) o += "\"name\":\"" + json_escape(v.name) + "\",";
    if (v.kind == WireValue::kNull)
      o += "\"null\":true";
    else if (v.kind == WireValue::kUnset)
      o += "\"unset\":true";
    else
      o += "\"hex\":\"" + hex(v.data) + "\"";
    o += "}";
  }
  return o + "]";
}

} // namespace

std::string log_entry_json(const LogEntry& e) {
  std::string o = "{";
  o += "\"time_us\":" + std::to_string(e.time_us);
  o += ",\"connection\":" + std::to_string(e.connection_id);
  o += ",\"version\":" + std::to_string(e.version);
  o += ",\"opcode\":\"" + std::string(opcode_name(e.opcode)) + "\"";
  o += ",\"stream\":" + std::to_string(e.stream);
  o += ",\"flags\":" + std::to_string(e.flags);
  if (!e.keyspace.empty()) o += ",\"keyspace\":\"" + json_escape(e.keyspace) + "\"";
  if (!e.query.empty()) o += ",\"query\":\"" + json_escape(e.query) + "\"";
  if (!e.prepared_id.empty()) o += ",\"prepared_id\":\"" + hex(e.prepared_id) + "\"";
  if (e.consistency >= 0) o += ",\"consistency\":" + std::to_string(e.consistency);
  if (e.serial_consistency >= 0)
    o += ",\"serial_consistency\":" + std::to_string(e.serial_consistency);
  if (!e.values.empty()) o += ",\"values\":" + values_json(e.values);
  if (e.page_size >= 0) o += ",\"page_size\":" + std::to_string(e.page_size);
  if (e.paging_state) o += ",\"paging_state\":\"" + hex(*e.paging_state) + "\"";
  if (e.timestamp) o += ",\"timestamp\":" + std::to_string(*e.timestamp);
  if (!e.custom_payload.empty()) {
    o += ",\"payload\":{";
    for (size_t i = 0; i < e.custom_payload.size(); ++i) {
      o += (i ? "," : "") + std::string("\"") + json_escape(e.custom_payload[i].first) + "\":\"" +
           hex(e.custom_payload[i].second) + "\"";
    }
    o += "}";
  }
  if (e.batch_type >= 0) {
    o += ",\"batch_type\":" + std::to_string(e.batch_type) + ",\"children\":[";
    for (size_t i = 0; i < e.children.size(); ++i) {
      const auto& c = e.children[i];
      o += i ? ",{" : "{";
      if (c.prepared)
        o += "\"prepared_id\":\"" + hex(c.prepared_id) + "\"";
      else
        o += "\"query\":\"" + json_escape(c.query) + "\"";
      o += ",\"values\":" + values_json(c.values) + "}";
    }
    o += "]";
  }
  if (!e.options.empty()) {
    o += ",\"options\":{";
    for (size_t i = 0; i < e.options.size(); ++i) {
      o += (i ? "," : "") + std::string("\"") + json_escape(e.options[i].first) + "\":\"" +
           json_escape(e.options[i].second) + "\"";
    }
    o += "}";
  }
  if (!e.event_types.empty()) {
    o += ",\"event_types\":[";
    for (size_t i = 0; i < e.event_types.size(); ++i)
      o += (i ? ",\"" : "\"") + json_escape(e.event_types[i]) + "\"";
    o += "]";
  }
  o += ",\"response\":\"" + std::string(opcode_name(e.response_opcode)) + "\"";
  if (e.error_code >= 0) o += ",\"error_code\":" + std::to_string(e.error_code);
  return o + "}";
}

Cluster::Cluster(ClusterConfig config) : config_(std::move(config)), loop_(new Loop) {
  int n = std::max(1, std::min(9, config_.nodes));
  int per = std::max(1, config_.tokens_per_node);
  uint64_t total = static_cast<uint64_t>(n) * static_cast<uint64_t>(per);
  uint64_t step = UINT64_MAX / total;
  for (int i = 0; i < n; ++i) {
    auto node = std::make_unique<Node>();
    node->index = i + 1;
    node->cluster = this;
    node->address_text = "127.0.0." + std::to_string(i + 1);
    node->address = Bytes("\x7f\x00\x00", 3) + Bytes(1, static_cast<char>(i + 1));
    if (static_cast<size_t>(i) < config_.node_configs.size())
      node->config = config_.node_configs[static_cast<size_t>(i)];
    node->host_id =
        be64(static_cast<int64_t>(0x51A5000000004000ULL | static_cast<uint64_t>(i + 1))) +
        be64(static_cast<int64_t>(0x8000000000000000ULL | (0x5eedULL << 16) |
                                  static_cast<uint64_t>(i + 1)));
    for (int j = 0; j < per; ++j) {
      uint64_t slot =
          static_cast<uint64_t>(j) * static_cast<uint64_t>(n) + static_cast<uint64_t>(i);
      uint64_t u = slot * step + step / 2 + 0x8000000000000000ULL;
      node->tokens.push_back(std::to_string(static_cast<int64_t>(u)));
    }
    nodes_.push_back(std::move(node));
  }
  if (config_.demo_keyspace) engine_.create_demo_keyspace();
}

Cluster::~Cluster() {
  shutdown();
}

std::string Cluster::address(int node) const {
  if (node < 1 || node > size()) return "";
  return nodes_[static_cast<size_t>(node - 1)]->address_text;
}

bool Cluster::start(std::string* error) {
  if (started_) return true;
  loop_->closed = false;
  uv_loop_init(&loop_->loop);
  loop_->async.data = this;
  uv_async_init(&loop_->loop, &loop_->async,
                [](uv_async_t* a) { static_cast<Cluster*>(a->data)->drain_tasks(); });
  bool ok = false;
  for (int attempt = 0; attempt < 50 && !ok; ++attempt) {
    ok = bind_all(config_.port, error);
    if (!ok && config_.port != 0) break; // a fixed port is not retried
    if (!ok) {
      // let the closed listeners go away before trying another port
      uv_run(&loop_->loop, UV_RUN_NOWAIT);
    }
  }
  if (!ok) {
    uv_close(reinterpret_cast<uv_handle_t*>(&loop_->async), nullptr);
    uv_run(&loop_->loop, UV_RUN_DEFAULT);
    uv_loop_close(&loop_->loop);
    return false;
  }
  started_ = true;
  thread_ = std::thread([this] { uv_run(&loop_->loop, UV_RUN_DEFAULT); });
  loop_thread_id_ = thread_.get_id();
  return true;
}

bool Cluster::bind_all(int port, std::string* error) {
  for (auto& n : nodes_) {
    if (!bind_node(*n, port, error)) {
      for (auto& m : nodes_)
        close_node(*m);
      return false;
    }
    if (port == 0) {
      sockaddr_storage ss;
      int len = sizeof ss;
      uv_tcp_getsockname(n->server, reinterpret_cast<sockaddr*>(&ss), &len);
      port = ntohs(reinterpret_cast<sockaddr_in*>(&ss)->sin_port);
    }
  }
  port_ = port;
  return true;
}

bool Cluster::bind_node(Node& n, int port, std::string* error) {
  sockaddr_in addr;
  uv_ip4_addr(n.address_text.c_str(), port, &addr);
  n.server = new uv_tcp_t;
  uv_tcp_init(&loop_->loop, n.server);
  n.server->data = &n;
  int rc = uv_tcp_bind(n.server, reinterpret_cast<const sockaddr*>(&addr), 0);
  if (rc == 0) {
    rc = uv_listen(reinterpret_cast<uv_stream_t*>(n.server), 128,
                   [](uv_stream_t* server, int status) {
                     Node* node = static_cast<Node*>(server->data);
                     if (status < 0) return;
                     auto* c = new Connection;
                     c->cluster = node->cluster;
                     c->node = node;
                     c->id = node->cluster->next_connection_id_++;
                     uv_tcp_init(server->loop, &c->tcp);
                     c->tcp.data = c;
                     if (uv_accept(server, reinterpret_cast<uv_stream_t*>(&c->tcp)) != 0) {
                       uv_close(reinterpret_cast<uv_handle_t*>(&c->tcp),
                                [](uv_handle_t* h) { delete static_cast<Connection*>(h->data); });
                       return;
                     }
                     uv_tcp_nodelay(&c->tcp, 1);
                     node->connections.insert(c);
                     node->open++;
                     node->accepted++;
                     uv_read_start(
                         reinterpret_cast<uv_stream_t*>(&c->tcp),
                         [](uv_handle_t* h, size_t, uv_buf_t* buf) {
                           auto* conn = static_cast<Connection*>(h->data);
                           buf->base = conn->cluster->loop_->read_buffer;
                           buf->len = sizeof conn->cluster->loop_->read_buffer;
                         },
                         [](uv_stream_t* s, ssize_t nread, const uv_buf_t* buf) {
                           auto* conn = static_cast<Connection*>(s->data);
                           if (nread < 0) {
                             close_connection(conn);
                             return;
                           }
                           if (nread == 0 || conn->closing) return;
                           conn->in.append(buf->base, static_cast<size_t>(nread));
                           conn->cluster->process(*conn);
                         });
                   });
  }
  if (rc != 0) {
    if (error)
      *error = "cannot listen on " + n.address_text + ":" + std::to_string(port) + ": " +
               uv_strerror(rc);
    uv_close(reinterpret_cast<uv_handle_t*>(n.server), on_handle_closed_delete_tcp);
    n.server = nullptr;
    return false;
  }
  n.running = true;
  return true;
}

void Cluster::close_node(Node& n) {
  if (n.server) {
    uv_close(reinterpret_cast<uv_handle_t*>(n.server), on_handle_closed_delete_tcp);
    n.server = nullptr;
  }
  n.running = false;
  std::vector<Connection*> conns(n.connections.begin(), n.connections.end());
  for (Connection* c : conns)
    close_connection(c);
  n.prepared.clear();
}

void Cluster::shutdown() {
  if (!started_) return;
  run_on_loop([this] {
    for (auto& n : nodes_)
      close_node(*n);
    {
      std::lock_guard<std::mutex> lock(loop_->mutex);
      loop_->closed = true;
    }
    uv_close(reinterpret_cast<uv_handle_t*>(&loop_->async), nullptr);
  });
  thread_.join();
  uv_loop_close(&loop_->loop);
  started_ = false;
}

void Cluster::drain_tasks() {
  for (;;) {
    std::function<void()> task;
    {
      std::lock_guard<std::mutex> lock(loop_->mutex);
      if (loop_->tasks.empty()) return;
      task = std::move(loop_->tasks.front());
      loop_->tasks.pop_front();
    }
    task();
  }
}

void Cluster::run_on_loop(const std::function<void()>& fn) {
  if (!started_ || std::this_thread::get_id() == loop_thread_id_) {
    fn();
    return;
  }
  std::promise<void> done;
  auto fut = done.get_future();
  {
    std::lock_guard<std::mutex> lock(loop_->mutex);
    if (loop_->closed) return;
    loop_->tasks.emplace_back([&fn, &done] {
      fn();
      done.set_value();
    });
    // Sent under the lock, so the handle cannot be closed between the check and the send.
    uv_async_send(&loop_->async);
  }
  fut.wait();
}

bool Cluster::stop_node(int node) {
  if (node < 1 || node > size()) return false;
  bool ok = false;
  run_on_loop([&] {
    Node& n = *nodes_[static_cast<size_t>(node - 1)];
    if (!n.running) return;
    close_node(n);
    broadcast_node_event(n, "STATUS_CHANGE", "DOWN");
    ok = true;
  });
  return ok;
}

bool Cluster::start_node(int node, std::string* error) {
  if (node < 1 || node > size()) return false;
  bool ok = false;
  run_on_loop([&] {
    Node& n = *nodes_[static_cast<size_t>(node - 1)];
    if (n.running) {
      ok = true;
      return;
    }
    ok = bind_node(n, port_, error);
    if (ok) broadcast_node_event(n, "STATUS_CHANGE", "UP");
  });
  return ok;
}

bool Cluster::is_running(int node) const {
  if (node < 1 || node > size()) return false;
  bool r = false;
  const_cast<Cluster*>(this)->run_on_loop(
      [&] { r = nodes_[static_cast<size_t>(node - 1)]->running; });
  return r;
}

std::vector<LogEntry> Cluster::log(int node) const {
  if (node < 1 || node > size()) return {};
  const Node& n = *nodes_[static_cast<size_t>(node - 1)];
  std::lock_guard<std::mutex> lock(n.log_mutex);
  return std::vector<LogEntry>(n.log.begin(), n.log.end());
}

std::vector<LogEntry> Cluster::log(int node, uint64_t connection_id) const {
  std::vector<LogEntry> out;
  for (auto& e : log(node)) {
    if (e.connection_id == connection_id) out.push_back(std::move(e));
  }
  return out;
}

void Cluster::clear_log(int node) {
  if (node < 1 || node > size()) return;
  Node& n = *nodes_[static_cast<size_t>(node - 1)];
  std::lock_guard<std::mutex> lock(n.log_mutex);
  n.log.clear();
}

size_t Cluster::connection_count(int node) const {
  if (node < 1 || node > size()) return 0;
  return nodes_[static_cast<size_t>(node - 1)]->open.load();
}

uint64_t Cluster::accepted_count(int node) const {
  if (node < 1 || node > size()) return 0;
  return nodes_[static_cast<size_t>(node - 1)]->accepted.load();
}

Result Cluster::execute(const std::string& query) {
  ExecContext ctx;
  NodeView self = view_of(*nodes_[0]);
  ctx.self = &self;
  for (size_t i = 1; i < nodes_.size(); ++i)
    ctx.peers.push_back(view_of(*nodes_[i]));
  Result r = engine_.execute(query, ctx);
  if (r.kind == Result::kSchemaChange) {
    run_on_loop([&] { broadcast_schema_change(r.change); });
  }
  return r;
}

NodeView Cluster::view_of(const Node& n) const {
  NodeView v;
  v.address = n.address;
  v.data_center = n.config.data_center;
  v.rack = n.config.rack;
  v.release_version = n.config.release_version;
  v.partitioner = n.config.partitioner;
  v.cluster_name = config_.cluster_name;
  v.host_id = n.host_id;
  v.tokens = n.tokens;
  v.native_protocol_version = n.config.max_protocol_version;
  return v;
}

void Cluster::record(Node& n, LogEntry entry) {
  if (config_.log_limit == 0) return;
  std::lock_guard<std::mutex> lock(n.log_mutex);
  if (n.log.size() >= config_.log_limit) n.log.pop_front();
  n.log.push_back(std::move(entry));
}

namespace {

void flush(Cluster::Connection* c);

void on_write(uv_write_t* req, int status) {
  auto* w = reinterpret_cast<WriteReq*>(req);
  auto* c = static_cast<Cluster::Connection*>(req->handle->data);
  delete w;
  if (status < 0 && c && !c->closing) close_connection(c);
}

void flush(Cluster::Connection* c) {
  if (c->closing || c->out.empty()) return;
  auto* w = new WriteReq;
  w->data.swap(c->out);
  uv_buf_t buf = uv_buf_init(&w->data[0], static_cast<unsigned>(w->data.size()));
  int rc = uv_write(&w->req, reinterpret_cast<uv_stream_t*>(&c->tcp), &buf, 1, on_write);
  if (rc != 0) {
    delete w;
    close_connection(c);
    return;
  }
  if (c->close_after_flush) {
    // Let the pending writes go out, then close.
    auto* sreq = new uv_shutdown_t;
    if (uv_shutdown(sreq, reinterpret_cast<uv_stream_t*>(&c->tcp), [](uv_shutdown_t* r, int) {
          auto* conn = static_cast<Cluster::Connection*>(r->handle->data);
          delete r;
          if (!conn->closing) close_connection(conn);
        }) != 0) {
      delete sreq;
      close_connection(c);
    }
  }
}

} // namespace

void Cluster::process(Connection& c) {
  size_t pos = 0;
  while (!c.closing && !c.close_after_flush) {
    FrameHeader h;
    if (!read_header(c.in.data() + pos, c.in.size() - pos, &h)) break;
    size_t hs = header_size(h.version);
    if (h.response || h.length > kMaxBodyLength) {
      // Not a request, or a body no node would take: answer once and hang up.
      int v = std::max(1, std::min<int>(h.version, c.node->config.max_protocol_version));
      CqlError e{kErrProtocol,
                 h.response
                     ? "Invalid frame: a response was sent to the server"
                     : "Request is too big: length " + std::to_string(h.length) +
                           " exceeds maximum allowed length " + std::to_string(kMaxBodyLength),
                 "", "", ""};
      c.out += encode_frame(v, 0, h.stream, kOpError, error_body(e));
      c.close_after_flush = true;
      break;
    }
    if (c.in.size() - pos < hs + h.length) break;
    Bytes body = c.in.substr(pos + hs, h.length);
    pos += hs + h.length;
    handle_frame(c, h, body);
  }
  c.in.erase(0, pos);
  flush(&c);
}

void Cluster::handle_frame(Connection& c, const FrameHeader& h, const Bytes& body) {
  Node& n = *c.node;
  const int max = n.config.max_protocol_version;
  const int min = n.config.min_protocol_version;
  LogEntry e;
  e.time_us = now_us();
  e.connection_id = c.id;
  e.version = h.version;
  e.opcode = h.opcode;
  e.stream = h.stream;
  e.flags = h.flags;
  e.keyspace = c.keyspace;

  uint8_t out_flags = 0;
  auto reply = [&](int version, uint8_t opcode, Bytes rbody) {
    e.response_opcode = opcode;
    if ((h.flags & kFlagTracing) && opcode == kOpResult) {
      // A traced request gets a session id; no trace is kept behind it.
      rbody = response_prefix(version, random_uuid(), {}, {}, &out_flags) + rbody;
    }
    c.out += encode_frame(version, out_flags, h.stream, opcode, rbody);
  };
  auto error = [&](int version, const CqlError& err) {
    e.error_code = err.code;
    out_flags = 0;
    c.out += encode_frame(version, 0, h.stream, kOpError, error_body(err));
    e.response_opcode = kOpError;
  };

  if (h.version < min || h.version > max) {
    int v = h.version > max ? max : min;
    char msg[160];
    snprintf(msg, sizeof msg,
             "Invalid or unsupported protocol version (%d); highest supported version is %d",
             h.version, max);
    error(v, CqlError{kErrProtocol, msg, "", "", ""});
    record(n, std::move(e));
    return;
  }
  if (c.version != 0 && c.version != h.version) {
    error(c.version, CqlError{kErrProtocol,
                              "Invalid message version. Got " + std::to_string(h.version) +
                                  " but previous messages on this connection had version " +
                                  std::to_string(c.version),
                              "", "", ""});
    record(n, std::move(e));
    return;
  }
  c.version = h.version;
  const int version = h.version;

  Request req;
  try {
    if (h.flags & kFlagCompression)
      throw DecodeError{"Compressed frames are not supported: no compression was negotiated"};
    req = decode_request(h, body);
  } catch (const DecodeError& d) {
    error(version, CqlError{kErrProtocol, d.message, "", "", ""});
    record(n, std::move(e));
    return;
  }
  e.custom_payload = req.custom_payload;
  e.query = req.query;
  e.prepared_id = req.prepared_id;
  if (h.opcode == kOpQuery || h.opcode == kOpExecute || h.opcode == kOpBatch) {
    e.consistency = req.params.consistency;
    e.serial_consistency = req.params.serial_consistency ? *req.params.serial_consistency : -1;
    e.values = req.params.values;
    e.named_values = req.params.named_values;
    e.page_size = req.params.page_size;
    e.paging_state = req.params.paging_state;
    e.timestamp = req.params.timestamp;
  }
  if (h.opcode == kOpBatch) {
    e.batch_type = req.batch_type;
    for (const auto& ch : req.children)
      e.children.push_back(LoggedChild{ch.prepared, ch.query, ch.id, ch.values});
  }
  e.options = req.options;
  e.event_types = req.event_types;

  std::optional<SchemaChange> change;
  try {
    switch (h.opcode) {
    case kOpOptions: reply(version, kOpSupported, supported_body()); break;
    case kOpStartup: {
      if (c.started)
        throw CqlError{kErrProtocol,
                       "Unexpected message STARTUP, the connection is already initialized", "", "",
                       ""};
      bool cql_version = false;
      for (const auto& o : req.options) {
        if (o.first == "CQL_VERSION") cql_version = true;
        if (o.first == "COMPRESSION" && !o.second.empty()) {
          throw CqlError{kErrProtocol, "Unknown compression algorithm: " + o.second, "", "", ""};
        }
      }
      if (!cql_version)
        throw CqlError{kErrProtocol, "Missing value CQL_VERSION in STARTUP message", "", "", ""};
      c.started = true;
      reply(version, kOpReady, Bytes());
      break;
    }
    default: {
      if (!c.started) {
        throw CqlError{kErrProtocol,
                       std::string("Unexpected message ") + opcode_name(h.opcode) +
                           ", expecting STARTUP or OPTIONS",
                       "", "", ""};
      }
      switch (h.opcode) {
      case kOpRegister: {
        uint32_t mask = 0;
        for (const auto& t : req.event_types) {
          if (t == "TOPOLOGY_CHANGE")
            mask |= kTopologyEvents;
          else if (t == "STATUS_CHANGE")
            mask |= kStatusEvents;
          else if (t == "SCHEMA_CHANGE")
            mask |= kSchemaEvents;
          else
            throw CqlError{kErrProtocol, "Invalid value '" + t + "' for Type", "", "", ""};
        }
        c.events |= mask;
        reply(version, kOpReady, Bytes());
        break;
      }
      case kOpQuery: {
        ExecContext ctx;
        ctx.keyspace = c.keyspace;
        NodeView self = view_of(n);
        ctx.self = &self;
        for (const auto& other : nodes_) {
          if (other.get() != &n) ctx.peers.push_back(view_of(*other));
        }
        ctx.page_size = req.params.page_size;
        ctx.paging_state = req.params.paging_state;
        ctx.values = req.params.values;
        if (!ctx.values.empty() && (req.params.named_values || version < 3)) {
          auto p = engine_.prepare(req.query, c.keyspace);
          if (req.params.named_values) {
            ctx.values = Engine::order_named_values(p->statement->markers, p->binds, ctx.values);
          }
          if (version < 3) {
            for (size_t i = 0; i < ctx.values.size() && i < p->binds.size(); ++i) {
              if (ctx.values[i].kind == WireValue::kValue) {
                try {
                  ctx.values[i].data = collection_from_v2(*p->binds[i].type, ctx.values[i].data);
                } catch (const DecodeError& d) {
                  throw_invalid("Invalid collection value for " + p->binds[i].name + ": " +
                                d.message);
                }
              }
            }
          }
        }
        Result r = engine_.execute(req.query, ctx);
        c.keyspace = ctx.keyspace;
        if (r.kind == Result::kSchemaChange) change = r.change;
        reply(version, kOpResult, result_body(r, version, req.params.skip_metadata));
        break;
      }
      case kOpPrepare: {
        auto p = engine_.prepare(req.query, c.keyspace);
        n.prepared[p->id] = p;
        Result r;
        r.kind = Result::kPrepared;
        r.prepared = p;
        reply(version, kOpResult, result_body(r, version, false));
        break;
      }
      case kOpExecute: {
        auto it = n.prepared.find(req.prepared_id);
        if (it == n.prepared.end()) {
          throw CqlError{kErrUnprepared,
                         "Prepared query with ID " + hex(req.prepared_id) +
                             " not found (either the query was not prepared on this host (maybe "
                             "the host has been "
                             "restarted?) or you have prepared too many queries and it has been "
                             "evicted from the "
                             "internal cache)",
                         "", "", req.prepared_id};
        }
        const Prepared& p = *it->second;
        e.query = p.query;
        ExecContext ctx;
        ctx.keyspace = p.keyspace.empty() ? c.keyspace : p.keyspace;
        NodeView self = view_of(n);
        ctx.self = &self;
        for (const auto& other : nodes_) {
          if (other.get() != &n) ctx.peers.push_back(view_of(*other));
        }
        ctx.page_size = req.params.page_size;
        ctx.paging_state = req.params.paging_state;
        ctx.values =
            req.params.named_values
                ? Engine::order_named_values(p.statement->markers, p.binds, req.params.values)
                : req.params.values;
        if (version < 3) {
          for (size_t i = 0; i < ctx.values.size() && i < p.binds.size(); ++i) {
            if (ctx.values[i].kind == WireValue::kValue) {
              try {
                ctx.values[i].data = collection_from_v2(*p.binds[i].type, ctx.values[i].data);
              } catch (const DecodeError& d) {
                throw_invalid("Invalid collection value for " + p.binds[i].name + ": " + d.message);
              }
            }
          }
        }
        Result r = engine_.execute(*p.statement, ctx);
        if (r.kind == Result::kSetKeyspace) c.keyspace = ctx.keyspace;
        if (r.kind == Result::kSchemaChange) change = r.change;
        reply(version, kOpResult, result_body(r, version, req.params.skip_metadata));
        break;
      }
      case kOpBatch: {
        std::vector<std::pair<std::shared_ptr<const Prepared>, BoundValues>> work;
        for (const auto& ch : req.children) {
          std::shared_ptr<const Prepared> p;
          if (ch.prepared) {
            auto it = n.prepared.find(ch.id);
            if (it == n.prepared.end()) {
              throw CqlError{kErrUnprepared, "Prepared query with ID " + hex(ch.id) + " not found",
                             "", "", ch.id};
            }
            p = it->second;
          } else {
            p = engine_.prepare(ch.query, c.keyspace);
          }
          auto k = p->statement->kind;
          if (k != Statement::kInsert && k != Statement::kUpdate && k != Statement::kDelete) {
            throw_invalid("Invalid statement in batch: only UPDATE, INSERT and DELETE statements "
                          "are allowed.");
          }
          BoundValues values = ch.values;
          if (version < 3) {
            for (size_t i = 0; i < values.size() && i < p->binds.size(); ++i) {
              if (values[i].kind == WireValue::kValue)
                values[i].data = collection_from_v2(*p->binds[i].type, values[i].data);
            }
          }
          work.emplace_back(p, std::move(values));
        }
        for (auto& w : work) {
          ExecContext ctx;
          ctx.keyspace = w.first->keyspace.empty() ? c.keyspace : w.first->keyspace;
          ctx.values = std::move(w.second);
          engine_.execute(*w.first->statement, ctx);
        }
        reply(version, kOpResult, result_body(Result{}, version, false));
        break;
      }
      default:
        throw CqlError{kErrProtocol, std::string("Unexpected message ") + opcode_name(h.opcode), "",
                       "", ""};
      }
    }
    }
  } catch (const CqlError& err) {
    error(version, err);
  } catch (const DecodeError& d) {
    error(version, CqlError{kErrProtocol, d.message, "", "", ""});
  } catch (const std::exception& x) {
    // Anything else is the simulator's own fault: report it as a server error, keep serving.
    error(version,
          CqlError{kErrServer, std::string("qor-sim internal error: ") + x.what(), "", "", ""});
  }
  record(n, std::move(e));
  if (change) broadcast_schema_change(*change);
}

void Cluster::broadcast_schema_change(const SchemaChange& change) {
  for (auto& n : nodes_) {
    // a failed write closes its connection, which leaves the set: walk a copy
    std::vector<Connection*> conns(n->connections.begin(), n->connections.end());
    for (Connection* c : conns) {
      if (!(c->events & kSchemaEvents) || c->closing) continue;
      c->out +=
          encode_frame(c->version, 0, -1, kOpEvent, schema_change_event_body(change, c->version));
      flush(c);
    }
  }
}

void Cluster::broadcast_node_event(const Node& about, const std::string& type,
                                   const std::string& change) {
  uint32_t mask = type == "STATUS_CHANGE" ? kStatusEvents : kTopologyEvents;
  for (auto& n : nodes_) {
    if (n.get() == &about) continue;
    std::vector<Connection*> conns(n->connections.begin(), n->connections.end());
    for (Connection* c : conns) {
      if (!(c->events & mask) || c->closing) continue;
      c->out += encode_frame(c->version, 0, -1, kOpEvent,
                             node_event_body(type, change, about.address, port_));
      flush(c);
    }
  }
}

} // namespace qorsim
