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
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine.hpp"
#include "protocol.hpp"

namespace qorsim {

struct NodeConfig {
  std::string data_center = "dc1";
  std::string rack = "rack1";
  std::string release_version = "3.11.4";
  std::string partitioner = "org.apache.cassandra.dht.Murmur3Partitioner";
  int max_protocol_version = 4;
  int min_protocol_version = 1;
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
  std::vector<std::pair<std::string, std::string>> options; // STARTUP
  std::vector<std::string> event_types;                     // REGISTER
  uint8_t response_opcode = 0;
  int32_t error_code = -1; // when the response was an ERROR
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
  int size() const { return static_cast<int>(nodes_.size()); }
  std::string address(int node) const; // node numbers start at 1

  // Stops a node: its listener and every connection close; the other nodes' registered
  // connections hear STATUS_CHANGE DOWN. Its prepared statements are forgotten.
  bool stop_node(int node);
  // Starts a stopped node again on its address (STATUS_CHANGE UP to the others).
  bool start_node(int node, std::string* error = nullptr);
  bool is_running(int node) const;

  std::vector<LogEntry> log(int node) const;
  // The requests of one connection of the node (ids are in every entry and unique per cluster).
  std::vector<LogEntry> log(int node, uint64_t connection_id) const;
  void clear_log(int node);
  size_t connection_count(int node) const; // open now
  uint64_t accepted_count(int node) const; // since the cluster started

  Engine& engine() { return engine_; }
  // Runs a statement on the shared engine, with node 1's view for system tables.
  Result execute(const std::string& query);

  // Runs `fn` on the loop thread and waits for it (runs at once when called on the loop).
  void run_on_loop(const std::function<void()>& fn);

  struct Node;
  struct Connection;

private:
  friend struct Connection;
  bool bind_all(int port, std::string* error);
  bool bind_node(Node& n, int port, std::string* error);
  void close_node(Node& n);
  void process(Connection& c);
  void handle_frame(Connection& c, const FrameHeader& h, const Bytes& body);
  void broadcast_schema_change(const SchemaChange& change);
  void broadcast_node_event(const Node& about, const std::string& type, const std::string& change);
  NodeView view_of(const Node& n) const;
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
};

} // namespace qorsim
