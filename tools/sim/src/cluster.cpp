/*
 * Runs the simulated nodes on one libuv loop in its own thread. start binds one listener per node;
 * received bytes pass through TLS where configured into a connection's input, process cuts them
 * into frames for handle_frame, and answers leave through send_answer, deliver and flush, where a
 * rule can delay, split, reorder or cut them. Sockets and connections belong to the loop thread,
 * so other threads reach them through run_on_loop, while logs and rules have mutexes of their own.
 * shutdown closes the handles and joins the thread.
 */
#include "cluster_internal.hpp"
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

// The mutex guards tasks and closed, the two members that other threads touch; async is the handle
// they use to wake the loop.
struct Cluster::Loop {
  uv_loop_t loop;
  uv_async_t async;
  std::mutex mutex;
  std::deque<std::function<void()>> tasks;
  bool closed = false; // no task is taken any more
  // One buffer serves all connections, since a read callback copies or decrypts its bytes before
  // the loop can start another read.
  char read_buffer[64 * 1024];
};

namespace {

// libuv needs both the request and the bytes until the write callback runs, so they live together
// on the heap. req has to stay the first member, because the callback casts its address back to
// WriteReq.
struct WriteReq {
  uv_write_t req;
  std::string data;
};

} // namespace

// Serves two purposes: a delayed answer, which uses all members, and the ticking of split answers,
// which uses only timer and c. timer has to stay first, as the callbacks cast the handle back to
// ConnTimer.
struct ConnTimer {
  uv_timer_t timer;
  Cluster::Connection* c = nullptr;
  Bytes data;
  size_t split = 0;
  bool close = false;
};

int64_t now_us() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

void on_handle_closed_delete_tcp(uv_handle_t* h) {
  delete reinterpret_cast<uv_tcp_t*>(h);
}

namespace {

// The memory is released in the close callback because libuv still uses the handle until then. A
// timer may be closed only once, so callers take it out of the connection's set, or clear the set
// right after.
void close_timer(ConnTimer* t) {
  uv_timer_stop(&t->timer);
  uv_close(reinterpret_cast<uv_handle_t*>(&t->timer),
           [](uv_handle_t* h) { delete reinterpret_cast<ConnTimer*>(h); });
}

} // namespace

// Every connection ends here: it leaves its node's set at once and is freed by the close callback
// (pending writes are cancelled and their requests freed first).
void close_connection(Cluster::Connection* c) {
  // Several paths can find the same connection broken, and closing a handle twice is an error in
  // libuv. The object itself lives until the close callback, so code higher up the stack may still
  // read c->closing after this returns.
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

namespace {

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
    // The name appears only for values sent with one. An int 1 bound as id gives
    // {"name":"id","hex":"00000001"}.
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

// Members that a request did not carry are left out instead of being written as null. For numbers
// a negative value marks absence, since 0 is a valid consistency and page size; the response is
// the exception and is null when nothing was answered.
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
      // A child of a batch is identified either by its prepared id or by its text, never by both.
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
  // Zero means that no rule took part in the answer.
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
  // An explicitly configured class name wins over the one that belongs to the mode, even when the
  // mode is kNone.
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
  // Any generation not listed above, newer or unknown, gets the range 3 to 4.
  default: c.min_protocol_version = 3, c.max_protocol_version = 4; break;
  }
  return c;
}

namespace {

// The standard library has no to_string for 128-bit integers. Digits come out lowest first and are
// put in front; zero needs its own case because the loop would produce no digit.
std::string u128_decimal(unsigned __int128 v) {
  if (v == 0) return "0";
  std::string s;
  while (v > 0) {
    s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
    v /= 10;
  }
  return s;
}

} // namespace

// A token of the node's partitioner from a position `u` on a 64-bit ring: Murmur3 signed 64-bit
// decimal, Random 0 .. 2^127 decimal, ByteOrdered hex text of 8 bytes.
std::string token_text(const std::string& partitioner, uint64_t u) {
  // Substring tests, so both short and full class names work; a name that matches neither is
  // treated as Murmur3. The shift by 63 maps the 64-bit position below 2^127: position 2^63
  // becomes 2^126.
  if (partitioner.find("RandomPartitioner") != std::string::npos)
    return u128_decimal(static_cast<unsigned __int128>(u) << 63);
  if (partitioner.find("ByteOrderedPartitioner") != std::string::npos)
    return hex(be64(static_cast<int64_t>(u)));
  // Adding 2^63 with wrap-around moves the start of the ring to the lowest signed value and keeps
  // the order: position 0 gives -2^63, position 2^63 gives 0.
  return std::to_string(static_cast<int64_t>(u + 0x8000000000000000ULL));
}

Bytes ipv4(const std::string& text) {
  in_addr a{};
  if (inet_pton(AF_INET, text.c_str(), &a) != 1) return Bytes(4, '\0');
  return Bytes(reinterpret_cast<const char*>(&a), 4);
}

Cluster::Cluster(ClusterConfig config) : config_(std::move(config)), loop_(new Loop) {
  // Out-of-range counts are clamped and not refused: 0 nodes become 1, 20 become 9.
  int n = std::max(1, std::min(9, config_.nodes));
  int per = std::max(1, config_.tokens_per_node);
  uint64_t total = static_cast<uint64_t>(n) * static_cast<uint64_t>(per);
  // The ring is cut into one slot per token of the whole cluster. The tokens sit in the middle of
  // their slots, so even the last one stays below UINT64_MAX.
  uint64_t step = UINT64_MAX / total;
  nodes_.reserve(9); // add_node never moves the nodes other threads may be reading
  for (int i = 0; i < n; ++i) {
    auto node = std::make_unique<Node>();
    node->index = i + 1;
    node->cluster = this;
    node->address_text = "127.0.0." + std::to_string(i + 1);
    // The length 3 is needed because the literal holds zero bytes, which would otherwise end the
    // string early.
    node->address = Bytes("\x7f\x00\x00", 3) + Bytes(1, static_cast<char>(i + 1));
    // Nodes beyond the end of node_configs keep the default configuration.
    if (static_cast<size_t>(i) < config_.node_configs.size())
      node->config = config_.node_configs[static_cast<size_t>(i)];
    // Derived from the index alone, so a node has the same host id in every run. The fixed bits
    // give the value the form of a version 4 UUID, and the small index does not reach them.
    node->host_id =
        be64(static_cast<int64_t>(0x51A5000000004000ULL | static_cast<uint64_t>(i + 1))) +
        be64(static_cast<int64_t>(0x8000000000000000ULL | (0x5eedULL << 16) |
                                  static_cast<uint64_t>(i + 1)));
    for (int j = 0; j < per; ++j) {
      // Slots are dealt out in turn, so neighbouring ranges belong to different nodes. With 3
      // nodes and 2 tokens each, the second node (i = 1) gets slots 1 and 4.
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
  // Nodes are numbered from 1, as in their addresses. Callers rely on null for a number out of
  // range.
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
    // Contexts are made before the loop exists, so a bad certificate returns without anything to
    // undo. One from an earlier start is reused. A node with the kPlainCql fault gets none, and
    // its connections are then handled as plaintext.
    if (n->config.tls && !n->ssl_ctx && n->config.tls->fault != TlsConfig::kPlainCql) {
      std::string e;
      n->ssl_ctx = make_server_context(*n->config.tls, &e);
      if (!n->ssl_ctx) {
        if (error) *error = "node " + n->address_text + ": " + e;
        return false;
      }
    }
  }
  // shutdown leaves this true; it has to be reset or a restarted cluster would drop its tasks.
  loop_->closed = false;
  uv_loop_init(&loop_->loop);
  loop_->async.data = this;
  uv_async_init(&loop_->loop, &loop_->async,
                [](uv_async_t* a) { static_cast<Cluster*>(a->data)->drain_tasks(); });
  bool ok = false;
  // With port 0 the system picks a port for the first node, and that number may be taken on one of
  // the other addresses. Another round then tries with a new port, up to 50 times.
  for (int attempt = 0; attempt < 50 && !ok; ++attempt) {
    ok = bind_all(config_.port, error);
    if (!ok && config_.port != 0) break; // a fixed port is not retried
    if (!ok) {
      // let the closed listeners go away before trying another port
      uv_run(&loop_->loop, UV_RUN_NOWAIT);
    }
  }
  if (!ok) {
    // uv_loop_close needs all handles closed, so the loop runs once more to let the close
    // callbacks of the async handle and the listeners finish.
    uv_close(reinterpret_cast<uv_handle_t*>(&loop_->async), nullptr);
    uv_run(&loop_->loop, UV_RUN_DEFAULT);
    uv_loop_close(&loop_->loop);
    return false;
  }
  // From here on run_on_loop queues its work instead of running it in the calling thread.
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
      // All nodes are closed, including those bound before the failing one, so a retry starts with
      // no listener left over.
      for (auto& m : nodes_)
        close_node(*m);
      return false;
    }
    // The port chosen for the first node is read back and used for the rest, because all nodes
    // have to share one port number.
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
  // The bytes move into the request before the buffer is described, since libuv reads them from
  // there after this function has returned.
  w->data.swap(data);
  uv_buf_t buf = uv_buf_init(&w->data[0], static_cast<unsigned>(w->data.size()));
  int rc = uv_write(&w->req, reinterpret_cast<uv_stream_t*>(&c->tcp), &buf, 1,
                    [](uv_write_t* req, int status) {
                      // The connection is read from the request before that is deleted. When the
                      // connection was closed first, the write arrives here as cancelled with
                      // closing already set, and nothing more is done.
                      auto* wr = reinterpret_cast<WriteReq*>(req);
                      auto* conn = static_cast<Cluster::Connection*>(req->handle->data);
                      delete wr;
                      if (status < 0 && conn && !conn->closing) close_connection(conn);
                    });
  // A write refused at once has no callback, so the request is freed here.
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
  // OpenSSL writes into a memory buffer and not to the socket; reading until it is empty collects
  // several TLS records into one write.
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
    // Encrypting fills only the memory buffer, so the socket cannot make it wait. A result of zero
    // or less is therefore a real failure and ends the connection.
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
  // uv_shutdown waits for the queued writes, so the last answer reaches the client before the
  // handle is closed. If the connection is closed in the meantime, the callback only frees the
  // request.
  if (uv_shutdown(sreq, reinterpret_cast<uv_stream_t*>(&c->tcp), [](uv_shutdown_t* r, int) {
        auto* conn = static_cast<Cluster::Connection*>(r->handle->data);
        delete r;
        if (!conn->closing) close_connection(conn);
      }) != 0) {
    delete sreq;
    close_connection(c);
  }
}

} // namespace

void flush(Cluster::Connection* c) {
  if (c->closing) return;
  if (!c->out.empty()) {
    Bytes data;
    // Taken out first, so c->out is already empty if writing closes the connection.
    data.swap(c->out);
    wire_write(c, std::move(data));
  }
  // Pieces still waiting hold the shutdown back; on_trickle calls flush again after the last one.
  // Setting shut makes sure that shutdown is requested once and that later writes are ignored.
  if (c->close_after_flush && !c->closing && !c->shut && c->trickle.empty()) {
    c->shut = true;
    shutdown_after_writes(c);
  }
}

namespace {

void start_trickle(Cluster::Connection* c);

} // namespace

// Writes an answer now (or queues it behind pieces still being written), with any answers kept
// back by out_of_order / with_next around it.
void deliver(Cluster::Connection* c, Bytes data, size_t split, bool close, bool out_of_order,
             bool with_next) {
  if (c->closing || c->shut) return;
  // Held until the next ordinary answer and sent after it, while with_next goes in front of it. If
  // A is with_next, B out_of_order and C ordinary, the client receives A, C, B.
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
  // While pieces are waiting, an ordinary answer has to join the queue too, as one piece, or it
  // would overtake them.
  if (split > 0 || !c->trickle.empty()) {
    // Everything before it goes out first, so the pieces never interleave with other answers.
    flush(c);
    size_t piece = split > 0 ? split : all.size();
    // The last piece may be shorter: 10 bytes with a split of 4 go out as 4, 4 and 2.
    for (size_t off = 0; off < all.size(); off += piece)
      c->trickle.push_back(all.substr(off, piece));
    if (close) c->close_after_trickle = true;
    start_trickle(c);
    return;
  }
  // Only collected here; the caller flushes, so the answers to requests that arrived together
  // leave in one write.
  c->out += all;
  if (close) c->close_after_flush = true;
}

namespace {

void on_trickle(uv_timer_t* h) {
  auto* t = reinterpret_cast<ConnTimer*>(h);
  Cluster::Connection* c = t->c;
  if (!c->trickle.empty()) {
    Bytes piece = std::move(c->trickle.front());
    c->trickle.pop_front();
    wire_write(c, std::move(piece));
  }
  // Writing may have closed the connection, which has then closed this timer as well, so neither
  // may be touched further.
  if (c->closing) return;
  if (c->trickle.empty()) {
    // Removed from the set before it is closed, because the flush below can close the connection,
    // which closes the timers still in the set.
    c->timers.erase(t);
    c->trickle_timer = nullptr;
    close_timer(t);
    // A requested close takes effect only now that the last piece has been written.
    if (c->close_after_trickle) c->close_after_flush = true;
    flush(c);
  }
}

void start_trickle(Cluster::Connection* c) {
  // One timer serves the whole queue. A second one would send pieces twice as fast and lose its
  // place in trickle_timer.
  if (c->trickle_timer) return;
  auto* t = new ConnTimer;
  t->c = c;
  uv_timer_init(c->tcp.loop, &t->timer);
  c->timers.insert(t);
  c->trickle_timer = t;
  // Starts after 1 ms and repeats each millisecond, one piece per tick, so the client is likely to
  // receive them in separate reads.
  uv_timer_start(&t->timer, on_trickle, 1, 1);
}

void on_delayed(uv_timer_t* h) {
  auto* t = reinterpret_cast<ConnTimer*>(h);
  Cluster::Connection* c = t->c;
  // Taken out first: flush may close the connection, and a timer still in its set would be closed
  // there and again below.
  c->timers.erase(t);
  // With no data and a close requested, the connection hangs up without passing through deliver,
  // so held answers are not released.
  if (t->data.empty() && t->close) {
    c->close_after_flush = true;
    flush(c);
  } else {
    // The two ordering flags are false because the delay has already changed the order. Answers
    // held back by other rules go out together with this one.
    deliver(c, std::move(t->data), t->split, t->close, false, false);
    flush(c);
  }
  close_timer(t);
}

} // namespace

// An answer (possibly empty, for a close) shaped by a rule's modifiers.
void send_answer(Cluster::Connection* c, Bytes frame, const Reaction* rx, bool close) {
  size_t split = 0;
  if (rx) {
    split = rx->split;
    // The close comes after that many bytes of the answer: a limit of 5 sends the first 5 bytes of
    // a 20-byte frame. A limit of 0 leaves nothing to send and just hangs up.
    if (rx->close_after) {
      if (*rx->close_after < frame.size()) frame.resize(*rx->close_after);
      close = true;
    }
    // The timer takes over the frame, its split and its close. Requests that follow are answered
    // meanwhile, so their answers can overtake this one; closing the connection discards it.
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
    // Answers already collected in c->out still leave first, since the close waits for the flush.
    if (close) c->close_after_flush = true;
    return;
  }
  deliver(c, std::move(frame), split, close, rx && rx->out_of_order, rx && rx->with_next);
}

namespace {

void on_tls_bytes(Cluster::Connection* c, const char* data, size_t n) {
  const TlsConfig& tls = *c->node->config.tls;
  if (!c->tls_done && tls.fault == TlsConfig::kAbortHandshake) {
    // A fatal alert record (handshake_failure) and the connection closes.
    raw_write(c, Bytes("\x15\x03\x03\x00\x02\x02\x28", 7));
    c->close_after_flush = true;
    flush(c);
    return;
  }
  // Received bytes go into a memory buffer from which OpenSSL reads; it never touches the socket.
  BIO_write(c->rbio, data, static_cast<int>(n));
  if (!c->tls_done) {
    int r = SSL_do_handshake(c->ssl);
    // Sent before the result is examined, because a failed handshake may also have produced an
    // alert for the client.
    drain_tls(c);
    if (r == 1) {
      c->tls_done = true;
      if (tls.fault == TlsConfig::kGarbageAfterHandshake) {
        raw_write(c, Bytes("\x47\x41\x52\x42\x41\x47\x45 not a TLS record\r\n\x00\x01\x02", 30));
      }
    } else {
      int err = SSL_get_error(c->ssl, r);
      // Wanting to read means that the handshake needs more bytes from the client; the next read
      // callback continues it.
      if (err != SSL_ERROR_WANT_READ && err != SSL_ERROR_WANT_WRITE) {
        ERR_clear_error();
        c->close_after_flush = true; // the alert has been queued already
        flush(c);
      }
      return;
    }
  }
  char buf[16 * 1024];
  // The same packet can hold the end of the handshake and the first requests, and one read several
  // records. The loop empties the buffer, since no further event would announce what stays in it.
  for (;;) {
    int r = SSL_read(c->ssl, buf, sizeof buf);
    if (r > 0) {
      c->in.append(buf, static_cast<size_t>(r));
      continue;
    }
    int err = SSL_get_error(c->ssl, r);
    // Anything other than a need for more bytes, the client's orderly TLS close included, ends the
    // connection. Pending output is sent first.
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

} // namespace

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
        // End of stream and read errors both arrive as negative values.
        if (nread < 0) {
          close_connection(conn);
          return;
        }
        // A silent connection is still read, but its bytes are dropped, so the client sees an open
        // connection that does not answer.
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
  // Set before accepting, because the close callback finds the connection through it even when
  // accepting fails.
  c->tcp.data = c;
  if (uv_accept(reinterpret_cast<uv_stream_t*>(node.server),
                reinterpret_cast<uv_stream_t*>(&c->tcp)) != 0) {
    // Closed directly and not through close_connection, which would lower the node's count of open
    // connections before it had been raised.
    uv_close(reinterpret_cast<uv_handle_t*>(&c->tcp),
             [](uv_handle_t* h) { delete static_cast<Connection*>(h->data); });
    return;
  }
  // Small writes leave at once instead of being merged by the kernel, which the split answers
  // depend on.
  uv_tcp_nodelay(&c->tcp, 1);
  node.connections.insert(c);
  node.open++;
  node.accepted++;
  c->silent = node.accept_mode == AcceptMode::kSilent;
  if (node.ssl_ctx) {
    c->ssl = SSL_new(node.ssl_ctx);
    c->rbio = BIO_new(BIO_s_mem());
    c->wbio = BIO_new(BIO_s_mem());
    // The SSL object owns both buffers from here on, so they are not freed separately.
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
  // One check covers both calls, since libuv may report an address in use only when listening
  // begins.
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
  // A copy is needed because close_connection erases from the set that would be iterated.
  std::vector<Connection*> conns(n.connections.begin(), n.connections.end());
  for (Connection* c : conns)
    close_connection(c);
  // Statements prepared before a stop are forgotten, so a client has to prepare them again after a
  // restart.
  n.prepared.clear();
}

void Cluster::shutdown() {
  if (!started_) return;
  run_on_loop([this] {
    for (auto& n : nodes_)
      close_node(*n);
    {
      // Closing the queue and the async handle happens on the loop thread. Once the remaining
      // handles are gone too, uv_run returns and the thread can be joined. Tasks queued earlier
      // still run, as drain_tasks goes on until the queue is empty.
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
  // libuv may merge several wake-ups into one callback, so a single call has to empty the queue.
  for (;;) {
    std::function<void()> task;
    {
      std::lock_guard<std::mutex> lock(loop_->mutex);
      if (loop_->tasks.empty()) return;
      task = std::move(loop_->tasks.front());
      loop_->tasks.pop_front();
    }
    // Runs without the lock, so that other threads can queue work in the meantime.
    task();
  }
}

void Cluster::run_on_loop(const std::function<void()>& fn) {
  // On the loop thread, waiting for a queued task would block the very thread that has to run it.
  // Before the start there is no such thread, so the call is made directly.
  if (!started_ || std::this_thread::get_id() == loop_thread_id_) {
    fn();
    return;
  }
  std::promise<void> done;
  auto fut = done.get_future();
  {
    std::lock_guard<std::mutex> lock(loop_->mutex);
    // The function is not run at all in this case; callers see the value they gave their result
    // beforehand, such as false in is_running.
    if (loop_->closed) return;
    // Capturing by reference works because this thread waits below until the task has finished.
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
    // Stopping a node that is already down returns false and sends no second event.
    if (!n.running || n.removed) return;
    // Closed before the event is sent, so the node's own connections are gone by then.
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
    // Starting a running node counts as success but sends no UP event.
    if (n.running) {
      ok = true;
      return;
    }
    n.accept_mode = AcceptMode::kNormal;
    // Uses the port found at start, so a cluster started with port 0 keeps its number when a node
    // returns.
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
  // The log has its own mutex, so reading it does not wait for the loop. The caller gets a copy
  // that later requests do not change.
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
  // The entries are moved out of the copy made by the other overload, not out of the node's log.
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
  // The context keeps this pointer, so the caller's `self` has to live as long as the context is
  // used.
  ctx.self = self;
  for (int i = 1; i <= size(); ++i) {
    const Node& other = *nodes_[static_cast<size_t>(i - 1)];
    if (&other == &n || other.removed) continue;
    peers->push_back(view_of(other));
  }
  const SystemFaults& f = n.config.faults;
  if (f.peer_is_self) peers->push_back(*self);
  for (const auto& ghost : f.ghost_peers) {
    // A ghost shares the data center, rack and versions of the answering node but gets its own
    // address, host id and token. The two resets drop address faults that were copied with the
    // rest.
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
  // Declared out here and not in the task, because the context still points to `self` when the
  // engine runs.
  std::vector<NodeView> peers;
  NodeView self;
  ExecContext ctx;
  // The nodes' state belongs to the loop thread.
  run_on_loop([&] { ctx = context_for(*nodes_[0], &peers, &self); });
  Result r = engine_.execute(query, ctx);
  if (r.kind == Result::kSchemaChange) {
    // Broadcasting writes to client connections, so it has to return to the loop thread.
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
  // A fixed override wins over the stale version, which holds only until lag_until. With neither,
  // the field is left unset.
  if (n.schema_override)
    v.schema_version = n.schema_override;
  else if (!n.stale_version.empty() && std::chrono::steady_clock::now() < n.lag_until)
    v.schema_version = n.stale_version;
  const SystemFaults& f = n.config.faults;
  switch (f.rpc_address) {
  case SystemFaults::kNormal: break;
  // Empty bytes replace the normal address here, while the normal case leaves the field unset.
  // kBadLength makes five bytes out of a four-byte address.
  case SystemFaults::kNull: v.rpc_address = Bytes(); break;
  case SystemFaults::kBindAny: v.rpc_address = Bytes(4, '\0'); break;
  case SystemFaults::kBadLength: v.rpc_address = n.address + Bytes(1, '\x01'); break;
  }
  if (f.peer_address_bad_length) v.peer_address = n.address + Bytes(1, '\x01');
  v.no_local_row = f.empty_local;
  return v;
}

void Cluster::record(Node& n, LogEntry entry) {
  // A limit of 0 turns the log off. Otherwise the oldest entry makes room: with a limit of 3, the
  // fourth request pushes out the first.
  if (config_.log_limit == 0) return;
  std::lock_guard<std::mutex> lock(n.log_mutex);
  if (n.log.size() >= config_.log_limit) n.log.pop_front();
  n.log.push_back(std::move(entry));
}

void Cluster::process(Connection& c) {
  size_t pos = 0;
  // A paused or closing connection leaves the remaining frames in c.in; those of a paused one are
  // handled when process is called again.
  while (!c.closing && !c.close_after_flush && !c.shut && !c.paused) {
    FrameHeader h;
    // Fewer bytes than a header: they stay in c.in until more arrive.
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
    // The body is not complete yet; pos still points to the header, which is read again with the
    // next bytes.
    if (c.in.size() - pos < hs + h.length) break;
    Bytes body = c.in.substr(pos + hs, h.length);
    pos += hs + h.length;
    handle_frame(c, h, body);
  }
  // Erased once after the loop and not per frame, which would move the rest of the buffer each
  // time. What remains is the beginning of an unfinished or not yet handled frame.
  c.in.erase(0, pos);
  flush(&c);
}

std::optional<Reaction> Cluster::find_reaction(const Node& n, const Request& req,
                                               const std::string& query, uint64_t* rule_id) {
  std::lock_guard<std::mutex> lock(rules_mutex_);
  const uint8_t op = req.header.opcode;
  RequestFacts facts;
  facts.node = n.index;
  facts.opcode = op;
  // Facts that an opcode does not carry keep their initial values, so a condition does not see
  // leftovers from other kinds of request.
  if (op == kOpQuery || op == kOpPrepare || op == kOpExecute) facts.query = &query;
  if (op == kOpExecute) facts.prepared_id = &req.prepared_id;
  if (op == kOpQuery || op == kOpExecute || op == kOpBatch)
    facts.consistency = req.params.consistency;
  for (auto& r : rules_) {
    const RuleCondition& w = r.rule.when;
    if (!w.holds(facts)) continue;
    // Counted before the limits are tested. With first_attempt 2 and last_attempt 3, the first
    // matching request passes on to later rules, the second and third get this reaction, and the
    // fourth passes on again.
    ++r.attempts;
    if (r.attempts < static_cast<uint64_t>(std::max(1, w.first_attempt))) continue;
    if (w.last_attempt > 0 && r.attempts > static_cast<uint64_t>(w.last_attempt)) continue;
    ++r.matches;
    *rule_id = r.id;
    // The first rule that fires ends the search, so rules behind it do not count the request as an
    // attempt. When none fires, *rule_id is left as it was.
    return r.rule.then;
  }
  return std::nullopt;
}

} // namespace qorsim
