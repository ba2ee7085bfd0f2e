#include "cluster.hpp"
#include "echo.hpp"

#include <arpa/inet.h>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <uv.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <map>
#include <regex>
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
  bool removed = false;
  AcceptMode accept_mode = AcceptMode::kNormal;
  SSL_CTX* ssl_ctx = nullptr;
  std::optional<Bytes> schema_override;
  Bytes stale_version; // reported until lag_until after a schema change (schema_lag_ms)
  std::chrono::steady_clock::time_point lag_until{};
  std::set<Connection*> connections;
  std::map<Bytes, std::shared_ptr<const Prepared>> prepared;
  mutable std::mutex log_mutex;
  std::deque<LogEntry> log;
  std::vector<GssapiLogin> gssapi_logins; // under log_mutex
  std::atomic<size_t> open{0};
  std::atomic<uint64_t> accepted{0};
  Cluster* cluster = nullptr;

  ~Node() {
    if (ssl_ctx) SSL_CTX_free(ssl_ctx);
  }
};

namespace {
struct ConnTimer;
}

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
  bool shut = false; // the write side is shut down: nothing more is written
  bool silent = false;
  bool paused = false;
  std::string keyspace;
  uint32_t events = 0; // 1 topology, 2 status, 4 schema
  // authentication
  bool auth_pending = false; // AUTHENTICATE sent, no AUTH_SUCCESS / READY yet
  size_t auth_step = 0;
  std::unique_ptr<GssapiAcceptor> gssapi; // the running GSSAPI exchange, if any
  // TLS
  SSL* ssl = nullptr;
  BIO* rbio = nullptr; // ciphertext in
  BIO* wbio = nullptr; // ciphertext out
  bool tls_done = false;
  // answers kept back by out_of_order / with_next
  Bytes held_before;
  std::vector<Bytes> held_after;
  // answers written piece by piece
  std::deque<Bytes> trickle;
  ConnTimer* trickle_timer = nullptr;
  bool close_after_trickle = false;
  std::set<ConnTimer*> timers;

  ~Connection() {
    if (ssl) SSL_free(ssl); // frees both BIOs
  }
};

namespace {

struct WriteReq {
  uv_write_t req;
  std::string data;
};

struct ConnTimer {
  uv_timer_t timer;
  Cluster::Connection* c = nullptr;
  Bytes data;
  size_t split = 0;
  bool close = false;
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

void close_timer(ConnTimer* t) {
  uv_timer_stop(&t->timer);
  uv_close(reinterpret_cast<uv_handle_t*>(&t->timer),
           [](uv_handle_t* h) { delete reinterpret_cast<ConnTimer*>(h); });
}

// Every connection ends here: it leaves its node's set at once and is freed by the close callback
// (pending writes are cancelled and their requests freed first).
void close_connection(Cluster::Connection* c) {
  if (c->closing) return;
  c->closing = true;
  c->node->connections.erase(c);
  c->node->open--;
  for (ConnTimer* t : c->timers)
    close_timer(t);
  c->timers.clear();
  c->trickle_timer = nullptr;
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
  if (e.auth_token) o += ",\"auth_token\":\"" + hex(*e.auth_token) + "\"";
  if (e.rule_id) o += ",\"rule\":" + std::to_string(e.rule_id);
  if (!e.answered)
    o += ",\"response\":null";
  else if (e.response_opcode == 0xFF)
    o += ",\"response\":\"RAW\"";
  else
    o += ",\"response\":\"" + std::string(opcode_name(e.response_opcode)) + "\"";
  if (e.error_code >= 0) o += ",\"error_code\":" + std::to_string(e.error_code);
  return o + "}";
}

std::string AuthConfig::class_name() const {
  if (!authenticator.empty()) return authenticator;
  switch (mode) {
  case kQor: return "com.halvorne.nqb.cassandra.auth.QorAuthenticator";
  case kNone: return "";
  default: return "org.apache.cassandra.auth.PasswordAuthenticator";
  }
}

NodeConfig NodeConfig::for_release(const std::string& release_version) {
  NodeConfig c;
  c.release_version = release_version;
  switch (schema_generation(release_version)) {
  case 12: c.min_protocol_version = 1, c.max_protocol_version = 1; break;
  case 20: c.min_protocol_version = 1, c.max_protocol_version = 2; break;
  case 21: c.min_protocol_version = 1, c.max_protocol_version = 3; break;
  case 22: c.min_protocol_version = 1, c.max_protocol_version = 4; break;
  default: c.min_protocol_version = 3, c.max_protocol_version = 4; break;
  }
  return c;
}

namespace {

std::string u128_decimal(unsigned __int128 v) {
  if (v == 0) return "0";
  std::string s;
  while (v > 0) {
    s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
    v /= 10;
  }
  return s;
}

// A token of the node's partitioner from a position `u` on a 64-bit ring: Murmur3 signed 64-bit
// decimal, Random 0 .. 2^127 decimal, ByteOrdered hex text of 8 bytes.
std::string token_text(const std::string& partitioner, uint64_t u) {
  if (partitioner.find("RandomPartitioner") != std::string::npos)
    return u128_decimal(static_cast<unsigned __int128>(u) << 63);
  if (partitioner.find("ByteOrderedPartitioner") != std::string::npos)
    return hex(be64(static_cast<int64_t>(u)));
  return std::to_string(static_cast<int64_t>(u + 0x8000000000000000ULL));
}

Bytes ipv4(const std::string& text) {
  in_addr a{};
  if (inet_pton(AF_INET, text.c_str(), &a) != 1) return Bytes(4, '\0');
  return Bytes(reinterpret_cast<const char*>(&a), 4);
}

} // namespace

Cluster::Cluster(ClusterConfig config) : config_(std::move(config)), loop_(new Loop) {
  int n = std::max(1, std::min(9, config_.nodes));
  int per = std::max(1, config_.tokens_per_node);
  uint64_t total = static_cast<uint64_t>(n) * static_cast<uint64_t>(per);
  uint64_t step = UINT64_MAX / total;
  nodes_.reserve(9); // add_node never moves the nodes other threads may be reading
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
      node->tokens.push_back(token_text(node->config.partitioner, slot * step + step / 2));
    }
    nodes_.push_back(std::move(node));
  }
  node_count_ = n;
  if (config_.demo_keyspace) engine_.create_demo_keyspace();
  last_schema_version_ = engine_.schema_version();
}

Cluster::~Cluster() {
  shutdown();
}

Cluster::Node* Cluster::node_at(int node) const {
  if (node < 1 || node > size()) return nullptr;
  return nodes_[static_cast<size_t>(node - 1)].get();
}

std::string Cluster::address(int node) const {
  Node* n = node_at(node);
  return n ? n->address_text : "";
}

bool Cluster::start(std::string* error) {
  if (started_) return true;
  for (auto& n : nodes_) {
    if (n->config.tls && !n->ssl_ctx && n->config.tls->fault != TlsConfig::kPlainCql) {
      std::string e;
      n->ssl_ctx = make_server_context(*n->config.tls, &e);
      if (!n->ssl_ctx) {
        if (error) *error = "node " + n->address_text + ": " + e;
        return false;
      }
    }
  }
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
    if (n->removed) continue;
    n->accept_mode = AcceptMode::kNormal;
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

namespace {

void raw_write(Cluster::Connection* c, Bytes data) {
  if (c->closing || c->shut || data.empty()) return;
  auto* w = new WriteReq;
  w->data.swap(data);
  uv_buf_t buf = uv_buf_init(&w->data[0], static_cast<unsigned>(w->data.size()));
  int rc = uv_write(&w->req, reinterpret_cast<uv_stream_t*>(&c->tcp), &buf, 1,
                    [](uv_write_t* req, int status) {
                      auto* wr = reinterpret_cast<WriteReq*>(req);
                      auto* conn = static_cast<Cluster::Connection*>(req->handle->data);
                      delete wr;
                      if (status < 0 && conn && !conn->closing) close_connection(conn);
                    });
  if (rc != 0) {
    delete w;
    close_connection(c);
  }
}

// Sends what TLS has written into its outgoing buffer.
void drain_tls(Cluster::Connection* c) {
  if (!c->wbio) return;
  char buf[16 * 1024];
  Bytes out;
  int n;
  while ((n = BIO_read(c->wbio, buf, sizeof buf)) > 0)
    out.append(buf, static_cast<size_t>(n));
  raw_write(c, std::move(out));
}

// Plaintext to the client: encrypted first on a TLS connection.
void wire_write(Cluster::Connection* c, Bytes data) {
  if (c->closing || data.empty()) return;
  if (!c->ssl) {
    raw_write(c, std::move(data));
    return;
  }
  if (!c->tls_done) return; // nothing is answered before the handshake
  size_t off = 0;
  while (off < data.size()) {
    int n = SSL_write(c->ssl, data.data() + off, static_cast<int>(data.size() - off));
    if (n <= 0) {
      ERR_clear_error();
      close_connection(c);
      return;
    }
    off += static_cast<size_t>(n);
  }
  drain_tls(c);
}

void shutdown_after_writes(Cluster::Connection* c) {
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

void flush(Cluster::Connection* c) {
  if (c->closing) return;
  if (!c->out.empty()) {
    Bytes data;
    data.swap(c->out);
    wire_write(c, std::move(data));
  }
  if (c->close_after_flush && !c->closing && !c->shut && c->trickle.empty()) {
    c->shut = true;
    shutdown_after_writes(c);
  }
}

void start_trickle(Cluster::Connection* c);

// Writes an answer now (or queues it behind pieces still being written), with any answers kept
// back by out_of_order / with_next around it.
void deliver(Cluster::Connection* c, Bytes data, size_t split, bool close, bool out_of_order,
             bool with_next) {
  if (c->closing || c->shut) return;
  if (out_of_order) {
    c->held_after.push_back(std::move(data));
    return;
  }
  if (with_next) {
    c->held_before += data;
    return;
  }
  Bytes all;
  all.swap(c->held_before);
  all += data;
  for (auto& h : c->held_after)
    all += h;
  c->held_after.clear();
  if (split > 0 || !c->trickle.empty()) {
    // Everything before it goes out first, so the pieces never interleave with other answers.
    flush(c);
    size_t piece = split > 0 ? split : all.size();
    for (size_t off = 0; off < all.size(); off += piece)
      c->trickle.push_back(all.substr(off, piece));
    if (close) c->close_after_trickle = true;
    start_trickle(c);
    return;
  }
  c->out += all;
  if (close) c->close_after_flush = true;
}

void on_trickle(uv_timer_t* h) {
  auto* t = reinterpret_cast<ConnTimer*>(h);
  Cluster::Connection* c = t->c;
  if (!c->trickle.empty()) {
    Bytes piece = std::move(c->trickle.front());
    c->trickle.pop_front();
    wire_write(c, std::move(piece));
  }
  if (c->closing) return;
  if (c->trickle.empty()) {
    c->timers.erase(t);
    c->trickle_timer = nullptr;
    close_timer(t);
    if (c->close_after_trickle) c->close_after_flush = true;
    flush(c);
  }
}

void start_trickle(Cluster::Connection* c) {
  if (c->trickle_timer) return;
  auto* t = new ConnTimer;
  t->c = c;
  uv_timer_init(c->tcp.loop, &t->timer);
  c->timers.insert(t);
  c->trickle_timer = t;
  uv_timer_start(&t->timer, on_trickle, 1, 1);
}

void on_delayed(uv_timer_t* h) {
  auto* t = reinterpret_cast<ConnTimer*>(h);
  Cluster::Connection* c = t->c;
  c->timers.erase(t);
  if (t->data.empty() && t->close) {
    c->close_after_flush = true;
    flush(c);
  } else {
    deliver(c, std::move(t->data), t->split, t->close, false, false);
    flush(c);
  }
  close_timer(t);
}

// An answer (possibly empty, for a close) shaped by a rule's modifiers.
void send_answer(Cluster::Connection* c, Bytes frame, const Reaction* rx, bool close) {
  size_t split = 0;
  if (rx) {
    split = rx->split;
    if (rx->close_after) {
      if (*rx->close_after < frame.size()) frame.resize(*rx->close_after);
      close = true;
    }
    if (rx->delay_ms > 0) {
      auto* t = new ConnTimer;
      t->c = c;
      t->data = std::move(frame);
      t->split = split;
      t->close = close;
      uv_timer_init(c->tcp.loop, &t->timer);
      c->timers.insert(t);
      uv_timer_start(&t->timer, on_delayed, static_cast<uint64_t>(rx->delay_ms), 0);
      return;
    }
  }
  if (frame.empty()) {
    if (close) c->close_after_flush = true;
    return;
  }
  deliver(c, std::move(frame), split, close, rx && rx->out_of_order, rx && rx->with_next);
}

void start_reading(Cluster::Connection* c);

void on_tls_bytes(Cluster::Connection* c, const char* data, size_t n) {
  const TlsConfig& tls = *c->node->config.tls;
  if (!c->tls_done && tls.fault == TlsConfig::kAbortHandshake) {
    // A fatal alert record (handshake_failure) and the connection closes.
    raw_write(c, Bytes("\x15\x03\x03\x00\x02\x02\x28", 7));
    c->close_after_flush = true;
    flush(c);
    return;
  }
  BIO_write(c->rbio, data, static_cast<int>(n));
  if (!c->tls_done) {
    int r = SSL_do_handshake(c->ssl);
    drain_tls(c);
    if (r == 1) {
      c->tls_done = true;
      if (tls.fault == TlsConfig::kGarbageAfterHandshake) {
        raw_write(c, Bytes("\x47\x41\x52\x42\x41\x47\x45 not a TLS record\r\n\x00\x01\x02", 30));
      }
    } else {
      int err = SSL_get_error(c->ssl, r);
      if (err != SSL_ERROR_WANT_READ && err != SSL_ERROR_WANT_WRITE) {
        ERR_clear_error();
        c->close_after_flush = true; // the alert has been queued already
        flush(c);
      }
      return;
    }
  }
  char buf[16 * 1024];
  for (;;) {
    int r = SSL_read(c->ssl, buf, sizeof buf);
    if (r > 0) {
      c->in.append(buf, static_cast<size_t>(r));
      continue;
    }
    int err = SSL_get_error(c->ssl, r);
    if (err != SSL_ERROR_WANT_READ) {
      ERR_clear_error();
      drain_tls(c);
      close_connection(c);
      return;
    }
    break;
  }
  drain_tls(c); // session tickets and the like
}

void start_reading(Cluster::Connection* c) {
  uv_read_start(
      reinterpret_cast<uv_stream_t*>(&c->tcp),
      [](uv_handle_t* h, size_t, uv_buf_t* buf) {
        auto* conn = static_cast<Cluster::Connection*>(h->data);
        buf->base = conn->cluster->loop_buffer();
        buf->len = conn->cluster->loop_buffer_size();
      },
      [](uv_stream_t* s, ssize_t nread, const uv_buf_t* buf) {
        auto* conn = static_cast<Cluster::Connection*>(s->data);
        if (nread < 0) {
          close_connection(conn);
          return;
        }
        if (nread == 0 || conn->closing || conn->silent) return;
        if (conn->ssl) {
          on_tls_bytes(conn, buf->base, static_cast<size_t>(nread));
          if (conn->closing) return;
        } else {
          conn->in.append(buf->base, static_cast<size_t>(nread));
        }
        conn->cluster->on_bytes(*conn);
      });
}

} // namespace

char* Cluster::loop_buffer() {
  return loop_->read_buffer;
}
size_t Cluster::loop_buffer_size() const {
  return sizeof loop_->read_buffer;
}

void Cluster::on_bytes(Connection& c) {
  process(c);
}

void Cluster::accept_connection(Node& node) {
  auto* c = new Connection;
  c->cluster = this;
  c->node = &node;
  c->id = next_connection_id_++;
  uv_tcp_init(&loop_->loop, &c->tcp);
  c->tcp.data = c;
  if (uv_accept(reinterpret_cast<uv_stream_t*>(node.server),
                reinterpret_cast<uv_stream_t*>(&c->tcp)) != 0) {
    uv_close(reinterpret_cast<uv_handle_t*>(&c->tcp),
             [](uv_handle_t* h) { delete static_cast<Connection*>(h->data); });
    return;
  }
  uv_tcp_nodelay(&c->tcp, 1);
  node.connections.insert(c);
  node.open++;
  node.accepted++;
  c->silent = node.accept_mode == AcceptMode::kSilent;
  if (node.ssl_ctx) {
    c->ssl = SSL_new(node.ssl_ctx);
    c->rbio = BIO_new(BIO_s_mem());
    c->wbio = BIO_new(BIO_s_mem());
    SSL_set_bio(c->ssl, c->rbio, c->wbio);
    SSL_set_accept_state(c->ssl);
  }
  start_reading(c);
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
                     node->cluster->accept_connection(*node);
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
  Node* np = node_at(node);
  if (!np) return false;
  bool ok = false;
  run_on_loop([&] {
    Node& n = *np;
    if (!n.running || n.removed) return;
    close_node(n);
    broadcast_node_event(n, "STATUS_CHANGE", "DOWN");
    ok = true;
  });
  return ok;
}

bool Cluster::start_node(int node, std::string* error) {
  Node* np = node_at(node);
  if (!np) return false;
  bool ok = false;
  run_on_loop([&] {
    Node& n = *np;
    if (n.removed) return;
    if (n.running) {
      ok = true;
      return;
    }
    n.accept_mode = AcceptMode::kNormal;
    ok = bind_node(n, port_, error);
    if (ok) broadcast_node_event(n, "STATUS_CHANGE", "UP");
  });
  return ok;
}

bool Cluster::is_running(int node) const {
  Node* np = node_at(node);
  if (!np) return false;
  bool r = false;
  const_cast<Cluster*>(this)->run_on_loop([&] { r = np->running; });
  return r;
}

std::vector<LogEntry> Cluster::log(int node) const {
  Node* np = node_at(node);
  if (!np) return {};
  std::lock_guard<std::mutex> lock(np->log_mutex);
  return std::vector<LogEntry>(np->log.begin(), np->log.end());
}

std::vector<GssapiLogin> Cluster::gssapi_logins(int node) const {
  Node* np = node_at(node);
  if (!np) return {};
  std::lock_guard<std::mutex> lock(np->log_mutex);
  return np->gssapi_logins;
}

std::vector<LogEntry> Cluster::log(int node, uint64_t connection_id) const {
  std::vector<LogEntry> out;
  for (auto& e : log(node)) {
    if (e.connection_id == connection_id) out.push_back(std::move(e));
  }
  return out;
}

void Cluster::clear_log(int node) {
  Node* np = node_at(node);
  if (!np) return;
  std::lock_guard<std::mutex> lock(np->log_mutex);
  np->log.clear();
}

size_t Cluster::connection_count(int node) const {
  Node* np = node_at(node);
  return np ? np->open.load() : 0;
}

uint64_t Cluster::accepted_count(int node) const {
  Node* np = node_at(node);
  return np ? np->accepted.load() : 0;
}

ExecContext Cluster::context_for(const Node& n, std::vector<NodeView>* peers, NodeView* self) {
  ExecContext ctx;
  *self = view_of(n);
  ctx.self = self;
  for (int i = 1; i <= size(); ++i) {
    const Node& other = *nodes_[static_cast<size_t>(i - 1)];
    if (&other == &n || other.removed) continue;
    peers->push_back(view_of(other));
  }
  const SystemFaults& f = n.config.faults;
  if (f.peer_is_self) peers->push_back(*self);
  for (const auto& ghost : f.ghost_peers) {
    NodeView g = *self;
    g.address = ipv4(ghost);
    g.rpc_address.reset();
    g.peer_address.reset();
    g.host_id = random_uuid();
    g.tokens = {token_text(n.config.partitioner, static_cast<uint64_t>(now_us()))};
    peers->push_back(g);
  }
  ctx.peers = *peers;
  return ctx;
}

Result Cluster::execute(const std::string& query) {
  std::vector<NodeView> peers;
  NodeView self;
  ExecContext ctx;
  // The nodes' state belongs to the loop thread.
  run_on_loop([&] { ctx = context_for(*nodes_[0], &peers, &self); });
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
  if (n.schema_override)
    v.schema_version = n.schema_override;
  else if (!n.stale_version.empty() && std::chrono::steady_clock::now() < n.lag_until)
    v.schema_version = n.stale_version;
  const SystemFaults& f = n.config.faults;
  switch (f.rpc_address) {
  case SystemFaults::kNormal: break;
  case SystemFaults::kNull: v.rpc_address = Bytes(); break;
  case SystemFaults::kBindAny: v.rpc_address = Bytes(4, '\0'); break;
  case SystemFaults::kBadLength: v.rpc_address = n.address + Bytes(1, '\x01'); break;
  }
  if (f.peer_address_bad_length) v.peer_address = n.address + Bytes(1, '\x01');
  v.no_local_row = f.empty_local;
  return v;
}

void Cluster::record(Node& n, LogEntry entry) {
  if (config_.log_limit == 0) return;
  std::lock_guard<std::mutex> lock(n.log_mutex);
  if (n.log.size() >= config_.log_limit) n.log.pop_front();
  n.log.push_back(std::move(entry));
}

void Cluster::process(Connection& c) {
  size_t pos = 0;
  while (!c.closing && !c.close_after_flush && !c.shut && !c.paused) {
    FrameHeader h;
    if (!read_header(c.in.data() + pos, c.in.size() - pos, &h)) break;
    size_t hs = header_size(h.version);
    if (h.version < 1 || h.version > 5) {
      // No protocol version at all (a TLS ClientHello, say): its length means nothing, so the
      // node answers at once, as a server does, and hangs up.
      const int max = c.node->config.max_protocol_version;
      char msg[160];
      snprintf(msg, sizeof msg,
               "Invalid or unsupported protocol version (%d); highest supported version is %d",
               h.version, max);
      c.out +=
          encode_frame(max, 0, 0, kOpError, error_body(CqlError{kErrProtocol, msg, "", "", ""}));
      c.close_after_flush = true;
      break;
    }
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

std::optional<Reaction> Cluster::find_reaction(const Node& n, const Request& req,
                                               const std::string& query, uint64_t* rule_id) {
  std::lock_guard<std::mutex> lock(rules_mutex_);
  const uint8_t op = req.header.opcode;
  const bool has_consistency = op == kOpQuery || op == kOpExecute || op == kOpBatch;
  for (auto& r : rules_) {
    const RuleCondition& w = r.rule.when;
    if (w.node != 0 && w.node != n.index) continue;
    if (w.opcode >= 0 && w.opcode != op) continue;
    if (w.query_match != RuleCondition::kAnyQuery) {
      if (op != kOpQuery && op != kOpPrepare && op != kOpExecute) continue;
      bool ok = false;
      switch (w.query_match) {
      case RuleCondition::kExact: ok = query == w.query; break;
      case RuleCondition::kPrefix: ok = query.compare(0, w.query.size(), w.query) == 0; break;
      case RuleCondition::kRegex: ok = r.regex && std::regex_search(query, *r.regex); break;
      default: break;
      }
      if (!ok) continue;
    }
    if (!w.prepared_id.empty() && (op != kOpExecute || req.prepared_id != w.prepared_id)) continue;
    if (w.consistency >= 0 && (!has_consistency || req.params.consistency != w.consistency))
      continue;
    ++r.attempts;
    if (r.attempts < static_cast<uint64_t>(std::max(1, w.first_attempt))) continue;
    if (w.last_attempt > 0 && r.attempts > static_cast<uint64_t>(w.last_attempt)) continue;
    ++r.matches;
    *rule_id = r.id;
    return r.rule.then;
  }
  return std::nullopt;
}

namespace {

CqlError bad_credentials(const std::string& message) {
  return CqlError{0x0100, message, "", "", ""};
}

Bytes token_body(const std::optional<Bytes>& token) {
  Bytes b;
  Writer w(&b);
  w.opt_bytes(token);
  return b;
}

// "[authzid] NUL authcid NUL password" (SASL PLAIN); false when it has no such shape.
bool parse_plain(const Bytes& token, std::string* user, std::string* password) {
  size_t a = token.find('\0');
  if (a == std::string::npos) return false;
  size_t b = token.find('\0', a + 1);
  if (b == std::string::npos || token.find('\0', b + 1) != std::string::npos) return false;
  *user = token.substr(a + 1, b - a - 1);
  *password = token.substr(b + 1);
  return true;
}

void record_login(std::mutex& mutex, std::vector<GssapiLogin>* logins, const GssapiLogin& login) {
  std::lock_guard<std::mutex> lock(mutex);
  logins->push_back(login);
}

} // namespace

void Cluster::handle_auth(Connection& c, const Request& req, LogEntry& e,
                          const std::function<void(uint8_t, Bytes)>& reply) {
  const AuthConfig& auth = c.node->config.auth;
  auto success = [&](std::optional<Bytes> token) {
    c.auth_pending = false;
    reply(kOpAuthSuccess, token_body(token));
  };
  auto password_success = [&]() {
    switch (auth.success) {
    case AuthConfig::kTokenBytes: success(auth.success_token); break;
    case AuthConfig::kEmptyToken: success(Bytes()); break;
    case AuthConfig::kNullToken: success(std::nullopt); break;
    }
  };
  auto check = [&](const std::string& user, const std::string& password) {
    if (user.empty()) throw bad_credentials("Authentication ID must not be null");
    if (password.empty()) throw bad_credentials("Password must not be null");
    if (user != auth.username || password != auth.password)
      throw bad_credentials("Provided username " + user + " and/or password are incorrect");
  };
  if (req.header.opcode == kOpCredentials) {
    std::string user, password;
    for (const auto& o : req.options) {
      if (o.first == "username") user = o.second;
      if (o.first == "password") password = o.second;
    }
    check(user, password);
    c.auth_pending = false;
    reply(kOpReady, Bytes());
    return;
  }
  e.auth_token = req.auth_token;
  const Bytes token = req.auth_token ? *req.auth_token : Bytes();
  switch (auth.mode) {
  case AuthConfig::kPassword: {
    std::string user, password;
    if (!parse_plain(token, &user, &password))
      throw bad_credentials("Failed to parse the SASL PLAIN token");
    check(user, password);
    password_success();
    return;
  }
  case AuthConfig::kQor: {
    if (c.gssapi) {
      Bytes challenge;
      std::string error;
      switch (c.gssapi->step(token, &challenge, &error)) {
      case GssapiAcceptor::kChallenge: reply(kOpAuthChallenge, token_body(challenge)); return;
      case GssapiAcceptor::kSuccess:
        record_login(c.node->log_mutex, &c.node->gssapi_logins, c.gssapi->login());
        c.gssapi.reset();
        success(std::nullopt);
        return;
      case GssapiAcceptor::kFailure: c.gssapi.reset(); throw bad_credentials(error);
      }
    }
    if (c.auth_step == 0) {
      if (token == "PLAIN") {
        c.auth_step = 1;
        reply(kOpAuthChallenge, token_body(Bytes("PLAIN-START")));
        return;
      }
      if (token == "GSSAPI" && !auth.gssapi.keytab.empty()) {
        c.auth_step = 1;
        c.gssapi.reset(new GssapiAcceptor(auth.gssapi));
        reply(kOpAuthChallenge, token_body(Bytes(auth.gssapi.start)));
        return;
      }
      throw bad_credentials("Failed to find SASL mechanism '" + token + "': this node offers " +
                            (auth.gssapi.keytab.empty() ? "PLAIN" : "PLAIN and GSSAPI"));
    }
    std::string user, password;
    if (!parse_plain(token, &user, &password))
      throw bad_credentials("Failed to parse the SASL PLAIN token");
    check(user, password);
    password_success();
    return;
  }
  case AuthConfig::kScripted: {
    if (c.auth_step >= auth.script.size())
      throw bad_credentials("Unexpected AUTH_RESPONSE after the end of the exchange");
    const AuthStep& step = auth.script[c.auth_step++];
    if (step.expect && (!req.auth_token || *step.expect != *req.auth_token))
      throw bad_credentials("Unexpected token in step " + std::to_string(c.auth_step));
    switch (step.answer) {
    case AuthStep::kChallenge: reply(kOpAuthChallenge, token_body(step.token)); return;
    case AuthStep::kSuccess: success(step.token); return;
    case AuthStep::kError: throw bad_credentials(step.message);
    }
    return;
  }
  case AuthConfig::kNone: break;
  }
  throw CqlError{kErrProtocol, "Unexpected message AUTH_RESPONSE", "", "", ""};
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

  std::optional<Reaction> rx;
  bool close = false;
  Bytes answer;
  auto reply = [&](int version, uint8_t opcode, Bytes rbody) {
    e.response_opcode = opcode;
    uint8_t out_flags = 0;
    std::optional<Bytes> tracing;
    // A traced request gets a session id; no trace is kept behind it.
    if ((h.flags & kFlagTracing) && opcode == kOpResult) tracing = random_uuid();
    Bytes prefix =
        rx ? response_prefix(version, tracing, rx->warnings, rx->custom_payload, &out_flags)
           : response_prefix(version, tracing, {}, {}, &out_flags);
    answer = encode_frame(version, out_flags, h.stream, opcode, prefix + rbody);
  };
  auto error = [&](int version, const CqlError& err) {
    e.error_code = err.code;
    e.response_opcode = kOpError;
    uint8_t out_flags = 0;
    Bytes prefix =
        rx ? response_prefix(version, std::nullopt, rx->warnings, rx->custom_payload, &out_flags)
           : Bytes();
    answer = encode_frame(version, out_flags, h.stream, kOpError, prefix + error_body(err));
  };
  auto finish = [&]() {
    record(n, std::move(e));
    send_answer(&c, std::move(answer), rx ? &*rx : nullptr, close);
  };

  if (h.version < min || h.version > max) {
    // A too-new client is answered in the node's highest version; a too-old one in its own, the
    // only version it can read the error in (as a real node does, so it can step down or give up).
    int v = h.version > max ? max : h.version;
    char msg[160];
    snprintf(msg, sizeof msg,
             "Invalid or unsupported protocol version (%d); highest supported version is %d",
             h.version, max);
    error(v, CqlError{kErrProtocol, msg, "", "", ""});
    finish();
    return;
  }
  if (c.version != 0 && c.version != h.version) {
    error(c.version, CqlError{kErrProtocol,
                              "Invalid message version. Got " + std::to_string(h.version) +
                                  " but previous messages on this connection had version " +
                                  std::to_string(c.version),
                              "", "", ""});
    finish();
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
    finish();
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

  std::string match_query = req.query;
  if (h.opcode == kOpExecute) {
    auto it = n.prepared.find(req.prepared_id);
    if (it != n.prepared.end()) match_query = it->second->query;
  }
  rx = find_reaction(n, req, match_query, &e.rule_id);
  if (rx && rx->kind != Reaction::kPass) {
    switch (rx->kind) {
    case Reaction::kRows: {
      Result r;
      r.kind = Result::kRows;
      r.columns = rx->columns;
      r.rows = rx->rows;
      reply(version, kOpResult, result_body(r, version, rx->omit_metadata));
      break;
    }
    case Reaction::kVoid: reply(version, kOpResult, result_body(Result{}, version, false)); break;
    case Reaction::kError: error(version, rx->error); break;
    case Reaction::kFrame: {
      answer =
          encode_frame(version, rx->frame_flags, rx->frame_stream ? *rx->frame_stream : h.stream,
                       static_cast<uint8_t>(rx->frame_opcode), rx->frame_body);
      if (rx->frame_length) {
        // The length field sits at the end of the header.
        size_t at = header_size(version) - 4;
        uint32_t len = *rx->frame_length;
        for (int i = 0; i < 4; ++i)
          answer[at + static_cast<size_t>(i)] = static_cast<char>((len >> (24 - 8 * i)) & 0xFF);
      }
      e.response_opcode = static_cast<uint8_t>(rx->frame_opcode);
      break;
    }
    case Reaction::kRaw:
      answer = rx->raw;
      e.response_opcode = 0xFF;
      break;
    case Reaction::kNoAnswer: e.answered = false; break;
    case Reaction::kClose:
      close = true;
      e.answered = false;
      break;
    case Reaction::kPass: break;
    }
    finish();
    return;
  }

  std::optional<SchemaChange> change;
  const bool skip_metadata = rx && rx->omit_metadata;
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
      if (n.config.auth.mode != AuthConfig::kNone) {
        c.auth_pending = true;
        c.auth_step = 0;
        Bytes b;
        Writer(&b).string(n.config.auth.class_name());
        reply(version, kOpAuthenticate, b);
      } else {
        reply(version, kOpReady, Bytes());
      }
      break;
    }
    default: {
      if (!c.started) {
        throw CqlError{kErrProtocol,
                       std::string("Unexpected message ") + opcode_name(h.opcode) +
                           ", expecting STARTUP or OPTIONS",
                       "", "", ""};
      }
      if (c.auth_pending) {
        const uint8_t expected = version == 1 ? kOpCredentials : kOpAuthResponse;
        if (h.opcode != expected) {
          throw CqlError{kErrProtocol,
                         std::string("Unexpected message ") + opcode_name(h.opcode) +
                             ", expecting " + opcode_name(expected),
                         "", "", ""};
        }
        handle_auth(c, req, e, [&](uint8_t op, Bytes b) { reply(version, op, std::move(b)); });
        break;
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
        std::vector<NodeView> peers;
        NodeView self;
        ExecContext ctx = context_for(n, &peers, &self);
        ctx.keyspace = c.keyspace;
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
        if (n.config.echo_values && !ctx.values.empty()) {
          auto p = engine_.prepare(req.query, c.keyspace);
          if (auto echo = echo_result(p->binds, ctx.values)) {
            reply(version, kOpResult, result_body(*echo, version, false));
            break;
          }
        }
        Result r = engine_.execute(req.query, ctx);
        c.keyspace = ctx.keyspace;
        if (r.kind == Result::kSchemaChange) change = r.change;
        reply(version, kOpResult,
              result_body(r, version, req.params.skip_metadata || skip_metadata));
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
        std::vector<NodeView> peers;
        NodeView self;
        ExecContext ctx = context_for(n, &peers, &self);
        ctx.keyspace = p.keyspace.empty() ? c.keyspace : p.keyspace;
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
        if (n.config.echo_values) {
          if (auto echo = echo_result(p.binds, ctx.values)) {
            reply(version, kOpResult, result_body(*echo, version, false));
            break;
          }
        }
        Result r = engine_.execute(*p.statement, ctx);
        if (r.kind == Result::kSetKeyspace) c.keyspace = ctx.keyspace;
        if (r.kind == Result::kSchemaChange) change = r.change;
        reply(version, kOpResult,
              result_body(r, version, req.params.skip_metadata || skip_metadata));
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
  finish();
  if (change) broadcast_schema_change(*change);
}

void Cluster::broadcast_schema_change(const SchemaChange& change) {
  Bytes now = engine_.schema_version();
  auto until = std::chrono::steady_clock::now();
  for (int i = 1; i <= size(); ++i) {
    Node& n = *nodes_[static_cast<size_t>(i - 1)];
    if (n.config.schema_lag_ms > 0 && now != last_schema_version_) {
      n.stale_version = last_schema_version_;
      n.lag_until = until + std::chrono::milliseconds(n.config.schema_lag_ms);
    }
  }
  last_schema_version_ = now;
  for (int i = 1; i <= size(); ++i) {
    Node& n = *nodes_[static_cast<size_t>(i - 1)];
    // a failed write closes its connection, which leaves the set: walk a copy
    std::vector<Connection*> conns(n.connections.begin(), n.connections.end());
    for (Connection* c : conns) {
      if (!(c->events & kSchemaEvents) || c->closing) continue;
      deliver(
          c,
          encode_frame(c->version, 0, -1, kOpEvent, schema_change_event_body(change, c->version)),
          0, false, false, false);
      flush(c);
    }
  }
}

void Cluster::broadcast_node_event(const Node& about, const std::string& type,
                                   const std::string& change, bool others_only) {
  uint32_t mask = type == "STATUS_CHANGE" ? kStatusEvents : kTopologyEvents;
  for (int i = 1; i <= size(); ++i) {
    Node& n = *nodes_[static_cast<size_t>(i - 1)];
    if (others_only && &n == &about) continue;
    std::vector<Connection*> conns(n.connections.begin(), n.connections.end());
    for (Connection* c : conns) {
      if (!(c->events & mask) || c->closing) continue;
      deliver(c,
              encode_frame(c->version, 0, -1, kOpEvent,
                           node_event_body(type, change, about.address, port_)),
              0, false, false, false);
      flush(c);
    }
  }
}

// ---- scripted answers ----

uint64_t Cluster::add_rule(Rule rule) {
  RuleEntry entry;
  if (rule.when.query_match == RuleCondition::kRegex) {
    try {
      entry.regex = std::make_shared<std::regex>(rule.when.query);
    } catch (const std::regex_error&) {
      return 0;
    }
  }
  std::lock_guard<std::mutex> lock(rules_mutex_);
  entry.id = next_rule_id_++;
  entry.rule = std::move(rule);
  rules_.push_back(std::move(entry));
  return rules_.back().id;
}

bool Cluster::remove_rule(uint64_t id) {
  std::lock_guard<std::mutex> lock(rules_mutex_);
  for (auto it = rules_.begin(); it != rules_.end(); ++it) {
    if (it->id == id) {
      rules_.erase(it);
      return true;
    }
  }
  return false;
}

void Cluster::clear_rules() {
  std::lock_guard<std::mutex> lock(rules_mutex_);
  rules_.clear();
}

RuleStatus Cluster::rule_status(uint64_t id) const {
  std::lock_guard<std::mutex> lock(rules_mutex_);
  for (const auto& r : rules_) {
    if (r.id == id) return RuleStatus{r.id, r.attempts, r.matches};
  }
  return RuleStatus{};
}

std::vector<RuleStatus> Cluster::rules() const {
  std::lock_guard<std::mutex> lock(rules_mutex_);
  std::vector<RuleStatus> out;
  for (const auto& r : rules_)
    out.push_back(RuleStatus{r.id, r.attempts, r.matches});
  return out;
}

// ---- node control ----

bool Cluster::set_accept_mode(int node, AcceptMode mode, std::string* error) {
  Node* np = node_at(node);
  if (!np) return false;
  bool ok = true;
  run_on_loop([&] {
    Node& n = *np;
    if (n.removed || !n.running) {
      ok = false;
      return;
    }
    n.accept_mode = mode;
    if (mode == AcceptMode::kRefuse) {
      if (n.server) {
        uv_close(reinterpret_cast<uv_handle_t*>(n.server), on_handle_closed_delete_tcp);
        n.server = nullptr;
      }
    } else if (!n.server) {
      ok = bind_node(n, port_, error);
    }
  });
  return ok;
}

size_t Cluster::close_connections(int node) {
  Node* np = node_at(node);
  if (!np) return 0;
  size_t count = 0;
  run_on_loop([&] {
    std::vector<Connection*> conns(np->connections.begin(), np->connections.end());
    for (Connection* c : conns)
      close_connection(c);
    count = conns.size();
  });
  return count;
}

std::vector<uint64_t> Cluster::connection_ids(int node) const {
  Node* np = node_at(node);
  std::vector<uint64_t> ids;
  if (!np) return ids;
  const_cast<Cluster*>(this)->run_on_loop([&] {
    for (Connection* c : np->connections)
      ids.push_back(c->id);
  });
  std::sort(ids.begin(), ids.end());
  return ids;
}

bool Cluster::pause_reading(int node, uint64_t connection_id, bool paused) {
  Node* np = node_at(node);
  if (!np) return false;
  bool found = false;
  run_on_loop([&] {
    std::vector<Connection*> conns(np->connections.begin(), np->connections.end());
    for (Connection* c : conns) {
      if (connection_id != 0 && c->id != connection_id) continue;
      found = true;
      if (c->closing || c->paused == paused) continue;
      c->paused = paused;
      if (paused) {
        uv_read_stop(reinterpret_cast<uv_stream_t*>(&c->tcp));
      } else {
        start_reading(c);
        process(*c); // requests that arrived before the pause
      }
    }
  });
  return found;
}

int Cluster::add_node(const NodeConfig& config, std::string* error) {
  int index = 0;
  run_on_loop([&] {
    if (size() >= 9) {
      if (error) *error = "a cluster has at most 9 nodes";
      return;
    }
    auto node = std::make_unique<Node>();
    int i = size() + 1;
    node->index = i;
    node->cluster = this;
    node->address_text = "127.0.0." + std::to_string(i);
    node->address = ipv4(node->address_text);
    node->config = config;
    node->host_id = be64(static_cast<int64_t>(0x51A5000000004000ULL | static_cast<uint64_t>(i))) +
                    be64(static_cast<int64_t>(0x8000000000000000ULL | (0x5eedULL << 16) |
                                              static_cast<uint64_t>(i)));
    int per = std::max(1, config_.tokens_per_node);
    for (int j = 0; j < per; ++j) {
      uint64_t u = (static_cast<uint64_t>(i) * 0x9E3779B97F4A7C15ULL) ^
                   (static_cast<uint64_t>(j) * 0xC2B2AE3D27D4EB4FULL);
      node->tokens.push_back(token_text(config.partitioner, u));
    }
    if (config.tls && config.tls->fault != TlsConfig::kPlainCql) {
      std::string e;
      node->ssl_ctx = make_server_context(*config.tls, &e);
      if (!node->ssl_ctx) {
        if (error) *error = e;
        return;
      }
    }
    if (started_ && !bind_node(*node, port_, error)) return;
    Node& n = *node;
    nodes_.push_back(std::move(node));
    node_count_ = i;
    broadcast_node_event(n, "TOPOLOGY_CHANGE", "NEW_NODE");
    // A real cluster announces the node UP once its CQL port is open, which bind_node has done.
    if (started_) broadcast_node_event(n, "STATUS_CHANGE", "UP");
    index = i;
  });
  return index;
}

bool Cluster::remove_node(int node) {
  Node* np = node_at(node);
  if (!np) return false;
  bool ok = false;
  run_on_loop([&] {
    if (np->removed) return;
    close_node(*np);
    np->removed = true;
    broadcast_node_event(*np, "TOPOLOGY_CHANGE", "REMOVED_NODE");
    ok = true;
  });
  return ok;
}

bool Cluster::is_removed(int node) const {
  Node* np = node_at(node);
  if (!np) return false;
  bool r = false;
  const_cast<Cluster*>(this)->run_on_loop([&] { r = np->removed; });
  return r;
}

bool Cluster::move_node(int node, const std::vector<std::string>& tokens) {
  Node* np = node_at(node);
  if (!np || tokens.empty()) return false;
  run_on_loop([&] {
    np->tokens = tokens;
    broadcast_node_event(*np, "TOPOLOGY_CHANGE", "MOVED_NODE");
  });
  return true;
}

std::vector<std::string> Cluster::tokens(int node) const {
  Node* np = node_at(node);
  std::vector<std::string> t;
  if (np) const_cast<Cluster*>(this)->run_on_loop([&] { t = np->tokens; });
  return t;
}

void Cluster::push_node_event(int about, const std::string& type, const std::string& change,
                              bool others_only) {
  Node* np = node_at(about);
  if (!np) return;
  run_on_loop([&] { broadcast_node_event(*np, type, change, others_only); });
}

void Cluster::push_event_body(int node, const Bytes& body, uint8_t opcode, int16_t stream) {
  run_on_loop([&] {
    for (int i = 1; i <= size(); ++i) {
      if (node != 0 && node != i) continue;
      Node& n = *nodes_[static_cast<size_t>(i - 1)];
      std::vector<Connection*> conns(n.connections.begin(), n.connections.end());
      for (Connection* c : conns) {
        if (c->events == 0 || c->closing) continue;
        deliver(c, encode_frame(c->version, 0, stream, opcode, body), 0, false, false, false);
        flush(c);
      }
    }
  });
}

void Cluster::push_raw(int node, const Bytes& raw) {
  run_on_loop([&] {
    for (int i = 1; i <= size(); ++i) {
      if (node != 0 && node != i) continue;
      Node& n = *nodes_[static_cast<size_t>(i - 1)];
      std::vector<Connection*> conns(n.connections.begin(), n.connections.end());
      for (Connection* c : conns) {
        if (!c->started || c->closing) continue;
        deliver(c, raw, 0, false, false, false);
        flush(c);
      }
    }
  });
}

// ---- system tables ----

bool Cluster::set_location(int node, const std::string& data_center, const std::string& rack) {
  Node* np = node_at(node);
  if (!np) return false;
  run_on_loop([&] {
    np->config.data_center = data_center;
    np->config.rack = rack;
  });
  return true;
}

bool Cluster::set_schema_version(int node, const std::optional<Bytes>& version) {
  Node* np = node_at(node);
  if (!np) return false;
  run_on_loop([&] { np->schema_override = version; });
  return true;
}

bool Cluster::set_system_faults(int node, const SystemFaults& faults) {
  Node* np = node_at(node);
  if (!np) return false;
  run_on_loop([&] { np->config.faults = faults; });
  return true;
}

void Cluster::add_function(const FunctionDef& f) {
  SchemaChange ch = engine_.add_function(f);
  run_on_loop([&] { broadcast_schema_change(ch); });
}

void Cluster::add_aggregate(const AggregateDef& a) {
  SchemaChange ch = engine_.add_aggregate(a);
  run_on_loop([&] { broadcast_schema_change(ch); });
}

void Cluster::add_view(const ViewDef& v) {
  SchemaChange ch = engine_.add_view(v);
  run_on_loop([&] { broadcast_schema_change(ch); });
}

} // namespace qorsim
