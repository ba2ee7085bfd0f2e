// What the control connection tests share: a stand-in session that owns the hosts, the schema
// store and the token map and records every call the control connection makes, and a capture
// of the driver's log lines.
#ifndef QOR_TESTS_CONTROL_TEST_SUPPORT_HPP
#define QOR_TESTS_CONTROL_TEST_SUPPORT_HPP

#include "connection_test_support.hpp"
#include "control/control_connection.hpp"
#include "core/logger.hpp"
#include "routing/token_map/token_map.hpp"
#include "schema/metadata.hpp"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace qor_test {

// The simulator closes sockets under the driver's writes (and the other way round); a write to
// a closed socket must fail with EPIPE, not end the test process.
inline const bool control_tests_ignore_sigpipe = [] {
  std::signal(SIGPIPE, SIG_IGN);
  return true;
}();

// Collects every log line at or above a level while it lives.
class LogCapture {
public:
  explicit LogCapture(CassLogLevel level = CASS_LOG_DEBUG) : previous_(cass::Logger::log_level()) {
    cass::Logger::set_log_level(level);
    cass::Logger::set_callback(on_log, this);
  }
  ~LogCapture() {
    cass::Logger::set_callback(cass::Logger::noop_callback, nullptr);
    cass::Logger::set_log_level(previous_);
  }

  size_t count(const std::string& text, CassLogLevel severity = CASS_LOG_DISABLED) const {
    std::lock_guard<std::mutex> lock(mutex_);
    size_t n = 0;
    for (const auto& line : lines_) {
      if (line.second.find(text) != std::string::npos &&
          (severity == CASS_LOG_DISABLED || line.first == severity)) {
        ++n;
      }
    }
    return n;
  }
  bool contains(const std::string& text, CassLogLevel severity = CASS_LOG_DISABLED) const {
    return count(text, severity) > 0;
  }
  std::string dump() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string out;
    for (const auto& line : lines_)
      out += line.second + "\n";
    return out;
  }

private:
  static void on_log(const CassLogMessage* message, void* data) {
    LogCapture* self = static_cast<LogCapture*>(data);
    std::lock_guard<std::mutex> lock(self->mutex_);
    self->lines_.push_back(std::make_pair(message->severity, std::string(message->message)));
  }

  CassLogLevel previous_;
  mutable std::mutex mutex_;
  std::vector<std::pair<CassLogLevel, std::string>> lines_;
};

// The load-balancing chain as the control connection sees it.
class RecordingChain : public cass::Host::StateListener {
public:
  void on_add(const cass::HostPtr& host) override { adds.push_back(host); }
  void on_remove(const cass::HostPtr& host) override { removes.push_back(host); }
  void on_up(const cass::HostPtr&) override {}
  void on_down(const cass::HostPtr&) override {}
  std::vector<cass::HostPtr> adds;
  std::vector<cass::HostPtr> removes;
};

// Every host in address order, from a copy of the owner's map.
class VectorPlan : public cass::QueryPlan {
public:
  explicit VectorPlan(const cass::HostVec& hosts) : hosts_(hosts), index_(0) {}
  cass::HostPtr compute_next() override {
    return index_ < hosts_.size() ? hosts_[index_++] : cass::HostPtr();
  }

private:
  cass::HostVec hosts_;
  size_t index_;
};

// The session as the control connection sees it, on the test thread's loop.
class TestOwner : public cass::ControlConnectionListener {
public:
  TestOwner(TestLoop* loop, const qorsim::Cluster& cluster, std::vector<int> contact_nodes = {1})
      : loop_(loop), metrics_(1), mark_(false), cluster_(cluster) {
    config_.set_port(cluster.port());
    for (int node : contact_nodes) {
      cass::HostPtr host = make_host(cluster, node);
      host->set_mark(mark_);
      hosts_[host->address()] = host;
    }
  }

  ~TestOwner() override {
    // Ends every test: the control connection closed its connection and the sim saw it go.
    if (control.connection() != nullptr) {
      control.close();
      EXPECT_TRUE(loop_->run_until([&] { return control.connection() == nullptr; }));
    }
    loop_->drain();
    for (int node = 1; node <= cluster_.size(); ++node) {
      EXPECT_TRUE(loop_->run_until([&] { return cluster_.connection_count(node) == 0; }))
          << "node " << node << " still has a connection";
    }
  }

  // ControlConnectionListener
  uv_loop_t* loop() override { return loop_->get(); }
  const cass::Config& config() const override { return config_; }
  cass::Metrics* metrics() const override { return const_cast<cass::Metrics*>(&metrics_); }
  cass::Random* random() override { return nullptr; }
  cass::HostVec hosts() const override {
    cass::HostVec out;
    for (const auto& entry : hosts_)
      out.push_back(entry.second);
    return out;
  }
  bool current_host_mark() const override { return mark_; }
  cass::HostPtr get_host(const cass::Address& address) override {
    auto it = hosts_.find(address);
    return it != hosts_.end() ? it->second : cass::HostPtr();
  }
  cass::HostPtr add_host(const cass::Address& address) override {
    cass::HostPtr host(new cass::Host(address, !mark_));
    hosts_[address] = host;
    return host;
  }
  void replace_host(const cass::HostPtr& replacement) override {
    ++replacements;
    hosts_[replacement->address()] = replacement;
  }
  void on_add(const cass::HostPtr& host, bool) override {
    host->set_up();
    added.push_back(host->address_text());
  }
  void on_remove(const cass::HostPtr& host) override {
    removed.push_back(host->address_text());
    hosts_.erase(host->address());
  }
  void on_up(const cass::HostPtr& host) override {
    host->set_up();
    ups.push_back(host->address_text());
  }
  void on_down(const cass::HostPtr& host) override {
    host->set_down();
    downs.push_back(host->address_text());
  }
  void purge_hosts(bool) override {
    for (auto it = hosts_.begin(); it != hosts_.end();) {
      if (it->second->mark() != mark_) {
        purged.push_back(it->second->address_text());
        it = hosts_.erase(it);
      } else {
        ++it;
      }
    }
    mark_ = !mark_;
  }
  void on_control_connection_ready() override {
    ++ready_count;
    // As the session does once connected: every known host is in use.
    for (auto& entry : hosts_)
      entry.second->set_up();
  }
  void on_control_connection_error(CassError code, const std::string& message) override {
    error_code = code;
    error_message = message;
  }
  cass::QueryPlan* new_query_plan() override { return new VectorPlan(hosts()); }
  cass::Host::StateListener* load_balancing_policy() override { return &chain; }
  cass::TokenMap* token_map() override { return token_map_.get(); }
  void set_token_map(cass::TokenMap* token_map) override { token_map_.reset(token_map); }
  cass::Metadata* metadata() override { return &metadata_; }

  // Test helpers.
  void connect() { control.connect(this); }
  bool wait_ready() {
    return loop_->run_until([&] { return ready_count > 0 || error_code != CASS_OK; }) &&
           ready_count > 0;
  }
  cass::HostPtr host(int node) {
    cass::Address address;
    cass::Address::from_string(cluster_.address(node), cluster_.port(), &address);
    return get_host(address);
  }
  cass::Metadata::SchemaSnapshot snapshot() {
    return metadata_.schema_snapshot(control.protocol_version(), control.server_version());
  }
  const cass::TableMetadata* table(const std::string& keyspace, const std::string& name) {
    const cass::KeyspaceMetadata* ks = snapshot().get_keyspace(keyspace);
    return ks != nullptr ? ks->get_table(name) : nullptr;
  }
  size_t host_count() const { return hosts_.size(); }

private:
  TestLoop* loop_;
  cass::Metrics metrics_;
  bool mark_;
  const qorsim::Cluster& cluster_;
  cass::HostMap hosts_;
  std::unique_ptr<cass::TokenMap> token_map_;
  cass::Metadata metadata_;

public:
  cass::Config config_;
  RecordingChain chain;
  int ready_count = 0;
  int replacements = 0;
  CassError error_code = CASS_OK;
  std::string error_message;
  std::vector<std::string> added, removed, ups, downs, purged;
  // Declared last: destroyed first, while everything it may reach is still alive.
  cass::ControlConnection control;
};

// The queries (in log order) that a node received on any connection.
inline std::vector<std::string> queries(const qorsim::Cluster& cluster, int node) {
  std::vector<std::string> out;
  for (const auto& e : cluster.log(node))
    if (!e.query.empty()) out.push_back(e.query);
  return out;
}

inline size_t count_query(const qorsim::Cluster& cluster, int node, const std::string& prefix) {
  size_t n = 0;
  for (const auto& q : queries(cluster, node))
    if (q.compare(0, prefix.size(), prefix) == 0) ++n;
  return n;
}

} // namespace qor_test

#endif
