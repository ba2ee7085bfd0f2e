#pragma once

// The private parts of Cluster that its source files share.

#include "cluster.hpp"

#include <openssl/bio.h>
#include <openssl/ssl.h>
#include <uv.h>

#include <atomic>
#include <chrono>
#include <map>
#include <set>

namespace qorsim {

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

struct ConnTimer;

constexpr uint32_t kTopologyEvents = 1, kStatusEvents = 2, kSchemaEvents = 4;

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

// One request frame on its way through Cluster::handle_frame: what is logged about it, the rule
// reaction that shapes its answer, and the answer once it is made.
struct Cluster::Exchange {
  Exchange(Connection& connection, const FrameHeader& header)
      : c(connection), h(header), n(*connection.node) {}

  // The answer, in `version` (the request's unless the version itself is refused).
  void reply(int version, uint8_t opcode, Bytes body);
  void reply(uint8_t opcode, Bytes body) { reply(version, opcode, std::move(body)); }
  void error(int version, const CqlError& err);
  void error(const CqlError& err) { error(version, err); }

  Connection& c;
  const FrameHeader& h;
  Node& n;
  int version = 0; // settled once the frame's version is accepted
  Request req;
  LogEntry e;
  std::optional<Reaction> rx;
  bool close = false;
  Bytes answer;
  std::optional<SchemaChange> change; // announced once the answer is on its way
};

int64_t now_us();
void on_handle_closed_delete_tcp(uv_handle_t* h);
void close_connection(Cluster::Connection* c);
void flush(Cluster::Connection* c);
void deliver(Cluster::Connection* c, Bytes data, size_t split, bool close, bool out_of_order,
             bool with_next);
void send_answer(Cluster::Connection* c, Bytes frame, const Reaction* rx, bool close);
void start_reading(Cluster::Connection* c);
std::string token_text(const std::string& partitioner, uint64_t u);
Bytes ipv4(const std::string& text);

} // namespace qorsim
