// A simulated cluster: N nodes on 127.0.0.1 ... 127.0.0.N, all on one port, served by one libuv
// loop thread and sharing one CQL engine. Every public operation may be called from any thread;
// operations that touch sockets run on the loop thread and return once they are done there.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine.hpp"
#include "gssapi_acceptor.hpp"
#include "protocol.hpp"
#include "rules.hpp"
#include "tls.hpp"

namespace qorsim {

// One step of a scripted SASL exchange: the token the client must send (any when unset) and the
// node's answer to it.
struct AuthStep {
  std::optional<Bytes> expect;
  enum Answer { kChallenge, kSuccess, kError } answer = kSuccess;
  std::optional<Bytes> token; // AUTH_CHALLENGE / AUTH_SUCCESS token (unset: a null token)
  std::string message = "Scripted authentication failure"; // ERROR 0x0100
};

struct AuthConfig {
  enum Mode {
    kNone,     // STARTUP is answered with READY
    kPassword, // "org.apache.cassandra.auth.PasswordAuthenticator"
    kQor,      // "com.halvorne.nqb.cassandra.auth.QorAuthenticator": "PLAIN", then PLAIN-START,
               // or "GSSAPI", then GSSAPI-START and Kerberos (when `gssapi.keytab` is set)
    kScripted, // `authenticator` as the class, the client's tokens checked against `script`
  } mode = kNone;
  std::string username = "cassandra";
  std::string password = "cassandra";
  std::string authenticator; // the class sent in AUTHENTICATE; empty: the mode's own
  // AUTH_SUCCESS of the password modes: this token, an empty one, or a null one.
  enum SuccessToken { kTokenBytes, kEmptyToken, kNullToken } success = kNullToken;
  Bytes success_token;
  std::vector<AuthStep> script;
  GssapiConfig gssapi;

  std::string class_name() const;
};

// Faults in what a node's system tables say about it and its peers.
struct SystemFaults {
  bool empty_local = false; // system.local has no row
  enum Address { kNormal, kNull, kBindAny, kBadLength } rpc_address = kNormal;
  bool peer_is_self = false;            // system.peers also lists the node itself
  bool peer_address_bad_length = false; // the node's peer rows carry 5-byte peer addresses
  std::vector<std::string> ghost_peers; // addresses listed in system.peers that nothing serves
};

struct NodeConfig {
  std::string data_center = "dc1";
  std::string rack = "rack1";
  // The default node is a 3.11 server: v3 and v4 only, as that release speaks them. Tests of v1
  // and v2 take an older release (for_release("2.2.19"), say).
  std::string release_version = "3.11.4";
  std::string partitioner = "org.apache.cassandra.dht.Murmur3Partitioner";
  int max_protocol_version = 4;
  int min_protocol_version = 3;
  AuthConfig auth;
  std::shared_ptr<const TlsConfig> tls; // null: plain TCP
  SystemFaults faults;
  // After every schema change the node keeps reporting its previous schema version this long.
  int schema_lag_ms = 0;
  // Echo mode (echo.hpp): EXECUTE and QUERY with values answer the received values as one row.
  bool echo_values = false;

  // A node of that release with the protocol range a real server of it has: 1.2 v1, 2.0 v1-v2,
  // 2.1 v1-v3, 2.2 v1-v4, 3.0 and later v3-v4 (the schema tables follow the release version
  // whatever the range).
  static NodeConfig for_release(const std::string& release_version);
};

struct ClusterConfig {
  int nodes = 1; // 1 to 9
  int port = 0;  // 0: a free port is chosen
  int tokens_per_node = 1;
  std::string cluster_name = "qor-sim";
  std::vector<NodeConfig> node_configs; // per node; missing entries take the defaults
  size_t log_limit = 100000;            // request log entries kept per node (oldest dropped)
  bool demo_keyspace = false;
};

struct LoggedChild {
  bool prepared = false;
  std::string query;
  Bytes prepared_id;
  std::vector<WireValue> values;
};

// One request as a node decoded it.
struct LogEntry {
  int64_t time_us = 0; // wall clock, microseconds since 1970
  uint64_t connection_id = 0;
  int version = 0;
  uint8_t opcode = 0;
  int16_t stream = 0;
  uint8_t flags = 0;
  std::string keyspace; // the connection's keyspace when the request arrived
  std::string query;
  Bytes prepared_id;
  int consistency = -1;
  int serial_consistency = -1;
  std::vector<WireValue> values;
  bool named_values = false;
  int32_t page_size = -1;
  std::optional<Bytes> paging_state;
  std::optional<int64_t> timestamp;
  std::vector<std::pair<std::string, Bytes>> custom_payload;
  int batch_type = -1;
  std::vector<LoggedChild> children;
  std::vector<std::pair<std::string, std::string>> options; // STARTUP, CREDENTIALS (v1)
  std::vector<std::string> event_types;                     // REGISTER
  std::optional<Bytes> auth_token;                          // AUTH_RESPONSE (unset: null)
  uint64_t rule_id = 0;                                     // the rule that reacted, 0: none
  bool answered = true;        // false: a rule swallowed the request or closed the connection
  uint8_t response_opcode = 0; // 0xFF: raw bytes of a rule
  int32_t error_code = -1;     // when the response was an ERROR
};

std::string log_entry_json(const LogEntry& e);

class Cluster {
public:
  explicit Cluster(ClusterConfig config);
  ~Cluster();
  Cluster(const Cluster&) = delete;
  Cluster& operator=(const Cluster&) = delete;

  // Binds every node and starts the loop thread. False (with a message) when no port could be had.
  bool start(std::string* error = nullptr);
  // Closes every connection and listener and joins the loop thread. Safe to call twice.
  void shutdown();

  int port() const { return port_; }
  int size() const { return node_count_.load(); }
  std::string address(int node) const; // node numbers start at 1

  // Stops a node: its listener and every connection close; the other nodes' registered
  // connections hear STATUS_CHANGE DOWN. Its prepared statements are forgotten.
  bool stop_node(int node);
  // Starts a stopped node again on its address (STATUS_CHANGE UP to the others).
  bool start_node(int node, std::string* error = nullptr);
  bool is_running(int node) const;

  std::vector<LogEntry> log(int node) const;
  // The GSSAPI logins the node completed, oldest first.
  std::vector<GssapiLogin> gssapi_logins(int node) const;
  // The requests of one connection of the node (ids are in every entry and unique per cluster).
  std::vector<LogEntry> log(int node, uint64_t connection_id) const;
  void clear_log(int node);
  size_t connection_count(int node) const; // open now
  uint64_t accepted_count(int node) const; // since the cluster started

  // ---- scripted answers ----
  uint64_t add_rule(Rule rule); // returns the rule's id
  bool remove_rule(uint64_t id);
  void clear_rules();
  RuleStatus rule_status(uint64_t id) const;
  uint64_t rule_matches(uint64_t id) const { return rule_status(id).matches; }
  std::vector<RuleStatus> rules() const;

  // ---- node control ----
  enum class AcceptMode {
    kNormal,
    kRefuse, // the listener is closed: connects are refused, open connections stay
    kSilent, // new connections are accepted, read and never answered
  };
  bool set_accept_mode(int node, AcceptMode mode, std::string* error = nullptr);
  size_t close_connections(int node); // returns how many were closed
  std::vector<uint64_t> connection_ids(int node) const;
  // Stops (true) or resumes reading one connection of the node, or all when `connection_id` is 0.
  bool pause_reading(int node, uint64_t connection_id, bool paused);
  // A new node 127.0.0.<size+1> (at most 9): bound, listed in the others' system.peers, and
  // announced as TOPOLOGY_CHANGE NEW_NODE, then, its port being open, STATUS_CHANGE UP. Returns
  // its number, 0 on failure.
  int add_node(const NodeConfig& config, std::string* error = nullptr);
  // Stops the node for good, drops it from system.peers and announces REMOVED_NODE. Its number
  // is not reused.
  bool remove_node(int node);
  bool is_removed(int node) const;
  // New tokens for the node and TOPOLOGY_CHANGE MOVED_NODE.
  bool move_node(int node, const std::vector<std::string>& tokens);
  // Events about `about` without changing the node: TOPOLOGY_CHANGE / STATUS_CHANGE with any
  // change text, sent to every connection registered for the type (other nodes' connections only
  // when `others_only`).
  void push_node_event(int about, const std::string& type, const std::string& change,
                       bool others_only = true);
  // Any EVENT body (malformed ones too) to every connection of `node` (0: all nodes) registered
  // for anything; `opcode` and `stream` are those of the frame.
  void push_event_body(int node, const Bytes& body, uint8_t opcode = kOpEvent, int16_t stream = -1);
  // Raw bytes to every started connection of `node` (0: all nodes).
  void push_raw(int node, const Bytes& raw);

  // ---- system tables ----
  bool set_location(int node, const std::string& data_center, const std::string& rack);
  bool set_schema_version(int node, const std::optional<Bytes>& version);
  bool set_system_faults(int node, const SystemFaults& faults);
  std::vector<std::string> tokens(int node) const;
  // Test hooks for schema the engine cannot create itself (no function execution); each pushes
  // its SCHEMA_CHANGE event.
  void add_function(const FunctionDef& f);
  void add_aggregate(const AggregateDef& a);
  void add_view(const ViewDef& v);

  Engine& engine() { return engine_; }
  // Runs a statement on the shared engine, with node 1's view for system tables.
  Result execute(const std::string& query);

  // Runs `fn` on the loop thread and waits for it (runs at once when called on the loop).
  void run_on_loop(const std::function<void()>& fn);

  struct Node;
  struct Connection;
  // Used by the connection callbacks of the loop thread.
  char* loop_buffer();
  size_t loop_buffer_size() const;
  void on_bytes(Connection& c);

private:
  friend struct Connection;
  bool bind_all(int port, std::string* error);
  bool bind_node(Node& n, int port, std::string* error);
  void close_node(Node& n);
  void process(Connection& c);
  // One request frame: version check, decoding and logging, the rule reaction, then the
  // opcode's handler; the answer is recorded and sent by finish().
  struct Exchange;
  void handle_frame(Connection& c, const FrameHeader& h, const Bytes& body);
  bool accept_version(Exchange& x);
  bool decode_and_log(Exchange& x, const Bytes& body);
  bool react(Exchange& x);
  void dispatch(Exchange& x);
  void finish(Exchange& x);
  void on_startup(Exchange& x);
  void on_register(Exchange& x);
  void on_query(Exchange& x);
  void on_prepare(Exchange& x);
  void on_execute(Exchange& x);
  void on_batch(Exchange& x);
  void broadcast_schema_change(const SchemaChange& change);
  void broadcast_node_event(const Node& about, const std::string& type, const std::string& change,
                            bool others_only = true);
  NodeView view_of(const Node& n) const;
  ExecContext context_for(const Node& n, std::vector<NodeView>* peers_storage, NodeView* self);
  std::optional<Reaction> find_reaction(const Node& n, const Request& req, const std::string& query,
                                        uint64_t* rule_id);
  void handle_auth(Connection& c, const Request& req, LogEntry& e,
                   const std::function<void(uint8_t, Bytes)>& reply);
  void accept_connection(Node& n);
  Node* node_at(int node) const;
  void record(Node& n, LogEntry entry);
  void drain_tasks();

  ClusterConfig config_;
  Engine engine_;
  std::vector<std::unique_ptr<Node>> nodes_;
  int port_ = 0;
  std::thread thread_;
  std::thread::id loop_thread_id_;
  struct Loop;
  std::unique_ptr<Loop> loop_;
  std::atomic<bool> started_{false};
  uint64_t next_connection_id_ = 1;
  std::atomic<int> node_count_{0};
  struct RuleEntry {
    uint64_t id = 0;
    Rule rule;
    uint64_t attempts = 0;
    uint64_t matches = 0;
  };
  mutable std::mutex rules_mutex_;
  std::vector<RuleEntry> rules_;
  uint64_t next_rule_id_ = 1;
  Bytes last_schema_version_;
};

} // namespace qorsim
