// The IO worker on its own, against the simulated cluster, with a recording listener in place of
// a session: what it reports about its pools, keyspace changes and its own close.
#include "session_test_support.hpp"

#include "config/config.hpp"
#include "core/address.hpp"
#include "core/metrics.hpp"
#include "session/io_worker.hpp"
#include "transport/host.hpp"

#include <mutex>
#include <string>
#include <vector>

namespace {

using qor_session_test::wait_until;

class RecordingListener : public cass::IOWorkerListener {
public:
  RecordingListener() : metrics_(1) {}

  const cass::Config& config() const override { return config_; }
  cass::Metrics* metrics() const override { return const_cast<cass::Metrics*>(&metrics_); }

  bool notify_ready_async() override { return record("ready"); }
  bool notify_keyspace_error_async() override { return record("keyspace error"); }
  bool notify_worker_closed_async() override { return record("closed"); }
  bool notify_up_async(const cass::Address& address) override {
    return record("up " + address.to_string(true));
  }
  bool notify_down_async(const cass::Address& address) override {
    return record("down " + address.to_string(true));
  }
  void set_keyspace(const std::string& keyspace, cass::IOWorker* caller) override {
    record("keyspace " + keyspace + (caller == worker ? " from the worker" : " from elsewhere"));
  }

  std::vector<std::string> events() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
  }
  bool wait_for(size_t count) {
    return wait_until([&] { return events().size() >= count; });
  }

  cass::Config& mutable_config() { return config_; }
  cass::IOWorker* worker = nullptr;

private:
  bool record(const std::string& event) {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back(event);
    return true;
  }

  cass::Config config_;
  cass::Metrics metrics_;
  mutable std::mutex mutex_;
  std::vector<std::string> events_;
};

class IOWorkerTest : public ::testing::Test {
protected:
  void SetUp() override {
    signal(SIGPIPE, SIG_IGN);
    qorsim::ClusterConfig config;
    config.nodes = 2;
    sim.reset(new qorsim::Cluster(config));
    std::string error;
    if (!sim->start(&error)) GTEST_SKIP() << "no simulated cluster: " << error;
    listener.mutable_config().set_port(sim->port());
    // A pool that waits to reconnect stays waiting for the whole test.
    listener.mutable_config().set_reconnect_wait_time_ms(600000);
  }

  void TearDown() override {
    if (worker) {
      size_t before = listener.events().size();
      worker->close_async();
      EXPECT_TRUE(listener.wait_for(before + 1));
      EXPECT_EQ("closed", listener.events().back());
      worker->join();
      worker.reset();
    }
    if (sim) {
      for (int node = 1; node <= sim->size(); ++node) {
        EXPECT_TRUE(wait_until([&] { return sim->connection_count(node) == 0; }))
            << "node " << node << " still has connections";
      }
      sim->shutdown();
    }
  }

  void start_worker(int protocol_version = 4) {
    worker.reset(new cass::IOWorker(&listener));
    listener.worker = worker.get();
    ASSERT_EQ(0, worker->init());
    worker->set_protocol_version(protocol_version);
    worker->run();
  }

  cass::HostPtr host(int node) {
    cass::Address address;
    cass::Address::from_string(sim->address(node), sim->port(), &address);
    return cass::HostPtr(new cass::Host(address, false));
  }

  std::string address(int node) { return host(node)->address().to_string(true); }

  // Waits for the next report and returns it ("" when none came).
  std::string next_event() {
    size_t seen = seen_;
    if (!listener.wait_for(seen + 1)) return "";
    ++seen_;
    return listener.events()[seen];
  }

  std::unique_ptr<qorsim::Cluster> sim;
  RecordingListener listener;
  cass::IOWorker::Ptr worker;
  size_t seen_ = 0;
};

TEST_F(IOWorkerTest, ReportsPoolsToItsListener) {
  start_worker();
  // An initial pool reports ready once; a later pool reports its host up.
  ASSERT_TRUE(worker->add_pool_async(host(1), true));
  EXPECT_EQ("ready", next_event());
  ASSERT_TRUE(worker->add_pool_async(host(2), false));
  EXPECT_EQ("up " + address(2), next_event());

  // A node that goes away is reported down (its pool then waits to reconnect).
  ASSERT_TRUE(sim->stop_node(2));
  EXPECT_EQ("down " + address(2), next_event());
}

TEST_F(IOWorkerTest, FailedInitialPoolsStillReportReady) {
  struct Case {
    const char* name;
    const char* keyspace; // the worker's keyspace, or null
    int node_to_stop;     // 0 for none
    const char* first;
  };
  // The session counts every initial pool, failed or not; a keyspace the node does not know is
  // told apart.
  const Case cases[] = {
      {"node_down", nullptr, 1, "ready"},
      {"unknown_keyspace", "no_such_keyspace", 0, "keyspace error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.node_to_stop != 0) {
      ASSERT_TRUE(sim->stop_node(c.node_to_stop));
    }
    start_worker();
    if (c.keyspace != nullptr) worker->set_keyspace(c.keyspace);
    ASSERT_TRUE(worker->add_pool_async(host(1), true));
    EXPECT_EQ(c.first, next_event());
    EXPECT_EQ("down " + address(1), next_event());

    worker->close_async();
    EXPECT_EQ("closed", next_event());
    worker->join();
    worker.reset();
    if (c.node_to_stop != 0) {
      ASSERT_TRUE(sim->start_node(c.node_to_stop));
    }
  }
}

// Between turns with nothing in flight the worker leaves its loop free and only watches its
// descriptor; a reconnect started from a timer meanwhile must still be seen through (a connect
// timeout far beyond the test's wait shows a missed answer as a failure, not a delay).
TEST_F(IOWorkerTest, PoolThatReconnectsOnATimerReachesItsNodeAgain) {
  listener.mutable_config().set_reconnect_wait_time_ms(50);
  listener.mutable_config().set_connect_timeout_ms(600000);
  start_worker();
  ASSERT_TRUE(worker->add_pool_async(host(1), true));
  EXPECT_EQ("ready", next_event());
  ASSERT_TRUE(sim->stop_node(1));
  EXPECT_EQ("down " + address(1), next_event());
  ASSERT_TRUE(sim->start_node(1));
  EXPECT_EQ("up " + address(1), next_event());
}

TEST_F(IOWorkerTest, KeyspaceChangeGoesToTheListener) {
  start_worker();
  worker->broadcast_keyspace_change("ks");
  EXPECT_EQ("keyspace ks from the worker", next_event());
  EXPECT_EQ("ks", worker->keyspace());
}

} // namespace
