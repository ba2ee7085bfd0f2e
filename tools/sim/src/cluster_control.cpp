/*
 * Changes a simulated cluster from the outside: scripted rules, listeners and connections,
 * membership, and what the system tables report. Rules are guarded by rules_mutex_, while node and
 * connection state is touched inside run_on_loop lambdas. Those lambdas write their results into
 * locals captured by reference, so the methods rely on run_on_loop having finished the work before
 * it returns. Changes that clients can subscribe to end in a broadcast made from the same loop,
 * after the new state is in place.
 */
#include "cluster_internal.hpp"

#include <algorithm>
#include <regex>

namespace qorsim {

// ---- scripted answers ----

uint64_t Cluster::add_rule(Rule rule) {
  RuleEntry entry;
  std::string error;
  // Compiled before the lock is taken; a matcher that does not compile returns 0 and uses up no
  // id.
  if (!rule.when.compile(&error)) return 0;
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
  // An unknown or already removed id yields a default RuleStatus, not an error.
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
    // Refusing closes only the listener; connections already open stay. uv_close finishes later,
    // in its callback, so the handle is freed there, and the pointer is cleared now so that a
    // later mode change sees no listener.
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
    // Closing a connection takes it out of the node's set, so the walk needs a copy.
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
      // Id 0 selects every connection of the node.
      if (connection_id != 0 && c->id != connection_id) continue;
      found = true;
      // A connection that is closing or already in the wanted state still counts as found, but is
      // left alone.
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
    // Indexes start at 1 and slot i - 1 of nodes_ holds node i. remove_node only sets a flag, so
    // an index is not reused.
    int i = size() + 1;
    node->index = i;
    node->cluster = this;
    node->address_text = "127.0.0." + std::to_string(i);
    node->address = ipv4(node->address_text);
    node->config = config;
    // The index sits in the low bits of both halves, which keeps ids distinct and repeatable. Node
    // 3 gets the halves 0x51A5000000004003 and 0x800000005EED0003.
    node->host_id = be64(static_cast<int64_t>(0x51A5000000004000ULL | static_cast<uint64_t>(i))) +
                    be64(static_cast<int64_t>(0x8000000000000000ULL | (0x5eedULL << 16) |
                                              static_cast<uint64_t>(i)));
    int per = std::max(1, config_.tokens_per_node);
    for (int j = 0; j < per; ++j) {
      // Tokens depend only on the node index and j, so each run gives the same ring. The unsigned
      // products wrap modulo 2^64, and for j = 0 the second term is zero.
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
    // A failed bind returns before the node joins nodes_, so it is destroyed here and the caller
    // gets 0.
    if (started_ && !bind_node(*node, port_, error)) return;
    // Moving the unique_ptr leaves the Node at its heap address, so this reference stays valid
    // below.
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
    // Removing a node a second time returns false and sends no second event.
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
    // The whole list is replaced before the event goes out, so a client that rereads the tokens on
    // the event finds the new ones.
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
        // Any registered event type is enough here, since the body is not inspected. The frame is
        // encoded per connection because each may speak another protocol version.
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
        // Raw bytes go to every connection past STARTUP, whether or not it registered for events.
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
  // The engine changes first, because the broadcast reads the new schema version from it.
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
