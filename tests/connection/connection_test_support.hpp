// What the connection and pool tests share: an event loop run on the test thread until a
// condition holds (with a generous bound, never a timing assertion), a simulated cluster, a
// recording listener and recording request callbacks.
#ifndef QOR_TESTS_CONNECTION_TEST_SUPPORT_HPP
#define QOR_TESTS_CONNECTION_TEST_SUPPORT_HPP

// The simulator's cluster.hpp (the driver has a header of the same name).
#include "../../tools/sim/src/cluster.hpp"
#include "config/config.hpp"
#include "core/metrics.hpp"
#include "protocol/requests/query_request.hpp"
#include "protocol/responses/event_response.hpp"
#include "protocol/responses/result_response.hpp"
#include "transport/connection.hpp"
#include "transport/host.hpp"
#include "transport/pool.hpp"

#include <gtest/gtest.h>
#include <uv.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qor_test {

// Generous: conditions normally hold within milliseconds.
const int WAIT_MS = 20000;

class TestLoop {
public:
  TestLoop() {
    uv_loop_init(&loop_);
    uv_timer_init(&loop_, &tick_);
  }
  ~TestLoop() {
    // Every connection and timer must have closed by now: the loop closes cleanly.
    uv_close(reinterpret_cast<uv_handle_t*>(&tick_), nullptr);
    drain();
    EXPECT_EQ(0, uv_loop_close(&loop_)) << "handles left open on the loop";
  }

  uv_loop_t* get() { return &loop_; }

  // Runs the loop until `done` holds; false when the bound passed first.
  bool run_until(const std::function<bool()>& done, int bound_ms = WAIT_MS) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(bound_ms);
    uv_timer_start(
        &tick_, [](uv_timer_t*) {}, 5, 5);
    bool ok = true;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) {
        ok = false;
        break;
      }
      uv_run(&loop_, UV_RUN_ONCE);
    }
    uv_timer_stop(&tick_);
    return ok;
  }

  // Runs until nothing but the tick handle is left.
  void drain() {
    for (int i = 0; i < 10000 && uv_run(&loop_, UV_RUN_NOWAIT) != 0; ++i) {
    }
  }

private:
  uv_loop_t loop_;
  uv_timer_t tick_;
};

// A started simulated cluster, or a skipped test.
inline std::unique_ptr<qorsim::Cluster> start_cluster(qorsim::ClusterConfig config = {}) {
  std::unique_ptr<qorsim::Cluster> cluster(new qorsim::Cluster(config));
  std::string error;
  if (!cluster->start(&error)) return nullptr;
  return cluster;
}

// One node of an older release, which speaks that release's protocol range (2.2: v1 to v4; the
// default 3.11 node refuses v1 and v2).
inline qorsim::ClusterConfig release_cluster(const std::string& release) {
  qorsim::ClusterConfig config;
  config.node_configs = {qorsim::NodeConfig::for_release(release)};
  return config;
}

inline cass::HostPtr make_host(const qorsim::Cluster& cluster, int node = 1) {
  cass::Address address;
  cass::Address::from_string(cluster.address(node), cluster.port(), &address);
  return cass::HostPtr(new cass::Host(address, false));
}

// The request log of the node's only connection (or of the given one).
inline std::vector<qorsim::LogEntry> connection_log(const qorsim::Cluster& cluster, int node,
                                                    uint64_t connection_id = 0) {
  std::vector<qorsim::LogEntry> log = cluster.log(node);
  if (connection_id == 0 && !log.empty()) connection_id = log.front().connection_id;
  std::vector<qorsim::LogEntry> out;
  for (const auto& e : log)
    if (e.connection_id == connection_id) out.push_back(e);
  return out;
}

struct ListenerRecord {
  bool ready = false;
  bool closed = false;
  cass::Connection::ConnectionError error = cass::Connection::CONNECTION_ERROR_NONE;
  std::string message;
  CassError ssl_error = CASS_OK;
  bool defunct = false;
  std::vector<std::pair<bool, uint64_t>> availability; // (ready, pending write bytes)
  std::vector<int> event_types;
};

class TestListener : public cass::Connection::Listener {
public:
  explicit TestListener(int event_types = 0) : cass::Connection::Listener(event_types) {}

  void on_ready(cass::Connection*) override { record.ready = true; }
  void on_close(cass::Connection* connection) override {
    record.closed = true;
    record.error = connection->error();
    record.message = connection->error_message();
    record.ssl_error = connection->ssl_error();
    record.defunct = connection->is_defunct();
    this->connection = nullptr;
  }
  void on_availability_change(cass::Connection* connection) override {
    record.availability.push_back(
        std::make_pair(connection->is_ready(), connection->pending_writes_size()));
  }
  void on_event(cass::EventResponse* event) override {
    record.event_types.push_back(event->event_type());
  }

  cass::Connection* connection = nullptr;
  ListenerRecord record;
};

// A request callback that records what the connection tells it.
class RecordingCallback : public cass::RequestCallback {
public:
  explicit RecordingCallback(const std::string& query, bool idempotent = false)
      : request_(make_request(query, idempotent)) {}

  void on_retry(bool use_next_host) override {
    ++retries;
    retry_next_host = use_next_host;
  }
  void on_set(cass::ResponseMessage* message) override {
    ++sets;
    response = message->response();
  }
  void on_error(CassError code, const std::string& message) override {
    errors.push_back(std::make_pair(code, message));
  }
  void on_cancel() override { ++cancels; }
  const cass::Request* request() const override { return request_.get(); }
  cass::EncodingCache* encoding_cache() override { return &cache_; }

  bool done() const { return sets + retries + cancels + errors.size() > 0; }

  int sets = 0;
  int retries = 0;
  int cancels = 0;
  bool retry_next_host = false;
  cass::Response::Ptr response;
  std::vector<std::pair<CassError, std::string>> errors;

private:
  static cass::Request* make_request(const std::string& query, bool idempotent) {
    cass::QueryRequest* request = new cass::QueryRequest(query, 0);
    request->set_is_idempotent(idempotent);
    return request;
  }

  cass::SharedRefPtr<const cass::Request> request_;
  cass::EncodingCache cache_;
};

// One connection to node 1 of a fresh cluster; the connection is closed at the end.
class ConnectionTest : public ::testing::Test {
protected:
  ConnectionTest() : metrics(1) {}

  void TearDown() override {
    if (listener && listener->connection != nullptr) {
      listener->connection->close();
      loop.run_until([&] { return listener->record.closed; });
    }
    loop.drain();
  }

  bool start(qorsim::ClusterConfig cluster_config = {}) {
    cluster = start_cluster(cluster_config);
    if (!cluster) return false;
    config.set_port(cluster->port());
    return true;
  }

  cass::Connection* connect(int protocol_version = 4, const std::string& keyspace = "",
                            int event_types = 0) {
    listener.reset(new TestListener(event_types));
    cass::Connection* connection =
        new cass::Connection(loop.get(), config.connection_settings(), &metrics,
                             make_host(*cluster), keyspace, protocol_version, listener.get());
    listener->connection = connection;
    connection->connect();
    return connection;
  }

  // Connects and waits for ready or close.
  cass::Connection* connect_and_wait(int protocol_version = 4, const std::string& keyspace = "",
                                     int event_types = 0) {
    cass::Connection* connection = connect(protocol_version, keyspace, event_types);
    EXPECT_TRUE(loop.run_until([&] { return listener->record.ready || listener->record.closed; }));
    return listener->record.closed ? nullptr : connection;
  }

  void wait_closed() {
    ASSERT_TRUE(loop.run_until([&] { return listener->record.closed; }));
  }

  CassMetrics counters() {
    CassMetrics m;
    metrics.get_metrics(&m);
    return m;
  }

  TestLoop loop;
  std::unique_ptr<qorsim::Cluster> cluster;
  cass::Config config;
  cass::Metrics metrics;
  std::unique_ptr<TestListener> listener;
};

#define START_OR_SKIP(...)                                                                         \
  if (!start(__VA_ARGS__)) GTEST_SKIP() << "qor-sim could not bind 127.0.0.x"

} // namespace qor_test

#endif
