// Pools against qor-sim, driven by a small IO worker on the test loop: growth under load, keyspace
// switches, waits for a connection, replacement of timed-out connections and the errors that
// close a pool.
#include "connection_test_support.hpp"

#include "../../tools/sim/src/tls.hpp"
#include "transport/auth.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace qor_test;
using cass::Connection;
using cass::Pool;

namespace {

// An IO worker reduced to what a pool needs; flushes its pools before the loop waits, as the
// real one does.
class TestIOWorker : public cass::IOWorkerInterface {
public:
  // Only a reference to the settings is kept, so the config must outlive the worker. It is also
  // why tests can call config setters after start() has built the worker and still have the pool
  // see the new values.
  TestIOWorker(uv_loop_t* loop, const cass::PoolSettings& settings, cass::Metrics* metrics)
      : version(4), loop_(loop), settings_(settings), metrics_(metrics) {
    // libuv runs prepare callbacks right before it blocks for I/O, so writes queued during one
    // loop turn are flushed before the loop waits.
    uv_prepare_init(loop_, &prepare_);
    prepare_.data = this;
    uv_prepare_start(&prepare_, on_prepare);
  }
  ~TestIOWorker() override { uv_close(reinterpret_cast<uv_handle_t*>(&prepare_), nullptr); }

  uv_loop_t* loop() override { return loop_; }
  const cass::PoolSettings& pool_settings() const override { return settings_; }
  cass::Metrics* metrics() const override { return metrics_; }
  int protocol_version() const override { return version; }
  std::string keyspace() const override { return keyspace_value; }
  void notify_pool_ready(Pool*) override { ++ready_reports; }
  void notify_pool_closed(Pool*) override { ++closed_reports; }
  void set_host_is_available(const cass::Address&, bool available) override {
    availability.push_back(available);
  }
  // The list holds a reference to the pool, so a pool dropped elsewhere still exists when its
  // flush runs.
  void add_pending_flush(Pool* pool) override { pending_flush.push_back(Pool::Ptr(pool)); }

  // Tests that need few streams set this to 2 before connecting, because a version 2 connection
  // has 128 streams against 32768 from version 3 on.
  int version;
  // Changing this after the pool has connected makes the next write on each connection switch
  // keyspace first.
  std::string keyspace_value;
  int ready_reports = 0;
  int closed_reports = 0;
  // Each report in order, so a test can check the whole sequence of changes and not just the
  // latest value.
  std::vector<bool> availability;
  std::vector<Pool::Ptr> pending_flush;

private:
  static void on_prepare(uv_prepare_t* handle) {
    TestIOWorker* worker = static_cast<TestIOWorker*>(handle->data);
    std::vector<Pool::Ptr> pools;
    // Swapping empties the member before any flush runs. A pool queued again during a flush goes
    // into the fresh list for the next pass and does not grow the vector being iterated.
    pools.swap(worker->pending_flush);
    for (auto& pool : pools)
      pool->flush();
  }

  uv_loop_t* loop_;
  const cass::PoolSettings& settings_;
  cass::Metrics* metrics_;
  uv_prepare_t prepare_;
};

// A request attempt that records where it was sent next.
class TestExecution : public cass::RequestExecution {
public:
  explicit TestExecution(const std::string& query) : request_(new cass::QueryRequest(query, 0)) {}

  void retry_current_host() override { ++current_host_retries; }
  void retry_next_host() override { ++next_host_retries; }
  // The flag is ignored: a retry asked for by the connection counts as a move to the next host, in
  // the same counter as retry_next_host().
  void on_retry(bool) override { ++next_host_retries; }
  void on_set(cass::ResponseMessage* message) override {
    ++sets;
    response = message->response();
    give_back();
  }
  void on_error(CassError code, const std::string&) override {
    errors.push_back(code);
    give_back();
  }
  void on_cancel() override { give_back(); }
  const cass::Request* request() const override { return request_.get(); }
  cass::EncodingCache* encoding_cache() override { return &cache_; }

  int sets = 0;
  int current_host_retries = 0;
  int next_host_retries = 0;
  std::vector<CassError> errors;
  cass::Response::Ptr response;

private:
  // As a request handler's attempt does: the freed stream goes to executions waiting in the pool.
  void give_back() {
    // An execution may finish with no pool or connection assigned, or on a connection that is no
    // longer ready. In those cases there is no usable stream to offer, so nothing is passed on.
    if (pool() != nullptr && connection() != nullptr && connection()->is_ready()) {
      pool()->write_pending_requests(connection());
    }
  }

  cass::SharedRefPtr<const cass::Request> request_;
  cass::EncodingCache cache_;
};

// Each test calls start() first, because it creates the cluster and the worker, then adjusts the
// config and adds rules, and only then connects a pool. Tests that watch the connecting phase
// build the pool themselves instead of using connect_pool().
class PoolTest : public ::testing::Test {
protected:
  PoolTest() : metrics(1) {}

  void TearDown() override {
    // A skipped test gets here without a pool or a worker.
    if (pool) {
      pool->close(true);
      // Closing completes only while the loop runs, so the reference is kept until the pool
      // reports CLOSED. The pool goes before the worker because it was built on a raw pointer to
      // it.
      loop.run_until([&] { return pool->state() == Pool::POOL_STATE_CLOSED; });
      pool.reset();
    }
    worker.reset();
    loop.drain();
  }

  bool start(qorsim::ClusterConfig cc = {}) {
    cluster = start_cluster(cc);
    if (!cluster) return false;
    config.set_port(cluster->port());
    worker.reset(new TestIOWorker(loop.get(), config.pool_settings(), &metrics));
    return true;
  }

  // A connected pool, or a closed one.
  void connect_pool() {
    pool = new Pool(worker.get(), make_host(*cluster), true);
    pool->connect();
    // Either outcome ends the wait, so a refused pool does not use up the whole bound. A failed
    // assertion here returns from this helper only, so callers check the state themselves.
    ASSERT_TRUE(loop.run_until([&] {
      return pool->state() == Pool::POOL_STATE_READY || pool->state() == Pool::POOL_STATE_CLOSED;
    }));
  }

  // Borrows and writes in one step, or queues the execution when no connection can take it. The
  // caller keeps the returned pointer, through which it reads the counters later.
  cass::SharedRefPtr<TestExecution> send(const std::string& query) {
    cass::SharedRefPtr<TestExecution> execution(new TestExecution(query));
    Connection* connection = pool->borrow_connection();
    if (connection == nullptr) {
      pool->wait_for_connection(execution.get());
    } else {
      EXPECT_TRUE(pool->write(connection, execution.get()));
    }
    return execution;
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
  std::unique_ptr<TestIOWorker> worker;
  Pool::Ptr pool;
};

// GTEST_SKIP returns from the enclosing function, so the macro has to stand directly in a test
// body. It repeats the header's definition exactly, which the preprocessor accepts; changing one
// alone would be an incompatible redefinition.
#define START_OR_SKIP(...)                                                                         \
  if (!start(__VA_ARGS__)) GTEST_SKIP() << "qor-sim could not bind 127.0.0.x"

// Matching queries are never answered, so each keeps its stream and the in-flight counts stay
// exact. Other queries do not match the prefix and are answered as usual.
qorsim::Rule hold_queries() {
  qorsim::Rule rule;
  rule.when.opcode = qorsim::kOpQuery;
  rule.when.query_match = qorsim::RuleCondition::kPrefix;
  rule.when.query = "SELECT hold";
  rule.then.kind = qorsim::Reaction::kNoAnswer;
  return rule;
}

TEST_F(PoolTest, GrowsToMaxUnderLoadOneAtATime) {
  START_OR_SKIP();
  config.set_core_connections_per_host(1);
  config.set_max_connections_per_host(2);
  cluster->add_rule(hold_queries());
  connect_pool();
  ASSERT_EQ(Pool::POOL_STATE_READY, pool->state());
  ASSERT_EQ(1u, pool->connections().size());
  EXPECT_EQ(1, worker->ready_reports);

  std::vector<cass::SharedRefPtr<TestExecution>> executions;
  // The last of these borrows sees 99 requests in flight, still too few to make the pool grow.
  for (int i = 0; i < 100; ++i)
    executions.push_back(send("SELECT hold"));
  EXPECT_EQ(0u, pool->pending_connections().size());
  // The 101st borrow finds 100 in flight: one more connection is spawned, and only one.
  executions.push_back(send("SELECT hold"));
  executions.push_back(send("SELECT hold"));
  EXPECT_EQ(1u, pool->pending_connections().size());
  ASSERT_TRUE(loop.run_until([&] { return pool->connections().size() == 2; }));

  // With the 102 already sent this makes 352 requests.
  for (int i = 0; i < 250; ++i)
    executions.push_back(send("SELECT hold"));
  loop.run_until([&] { return cluster->log(1).size() >= 352 + 4; });
  EXPECT_EQ(2u, pool->connections().size());
  EXPECT_EQ(0u, pool->pending_connections().size());
  EXPECT_EQ(2u, cluster->accepted_count(1)); // never a third
  EXPECT_EQ(2u, counters().stats.total_connections);
  // Both connections carry requests.
  size_t total = 0;
  // Nothing was answered, so the in-flight counts must add up to all 352 requests. How they split
  // between the two connections is left open.
  for (Connection* c : pool->connections()) {
    EXPECT_GT(c->in_flight(), 0u);
    total += c->in_flight();
  }
  EXPECT_EQ(352u, total);
}

TEST_F(PoolTest, KeyspaceChangeSendsUseFirstOnEveryConnection) {
  START_OR_SKIP();
  cluster->execute("CREATE KEYSPACE ks WITH replication = {'class': 'SimpleStrategy', "
                   "'replication_factor': 1}");
  config.set_core_connections_per_host(2);
  connect_pool();
  ASSERT_EQ(2u, pool->connections().size());
  // Drops what connecting put in the log, so each connection should show exactly two entries
  // below: the USE and the SELECT.
  cluster->clear_log(1);
  // The connections came up without a keyspace, so the switch has to happen as part of the next
  // write.
  worker->keyspace_value = "ks";

  std::vector<cass::SharedRefPtr<TestExecution>> executions;
  // Writes to each connection directly, since borrowing could pick the same one twice.
  for (Connection* connection : pool->connections()) {
    cass::SharedRefPtr<TestExecution> execution(
        new TestExecution("SELECT release_version FROM system.local"));
    ASSERT_TRUE(pool->write(connection, execution.get()));
    executions.push_back(execution);
  }
  ASSERT_TRUE(loop.run_until([&] { return executions[0]->sets == 1 && executions[1]->sets == 1; }));
  for (Connection* connection : pool->connections())
    EXPECT_EQ("ks", connection->keyspace());

  std::vector<qorsim::LogEntry> log = cluster->log(1);
  std::set<uint64_t> ids;
  for (const auto& e : log)
    ids.insert(e.connection_id);
  ASSERT_EQ(2u, ids.size());
  for (uint64_t id : ids) {
    std::vector<qorsim::LogEntry> one = connection_log(*cluster, 1, id);
    ASSERT_EQ(2u, one.size());
    EXPECT_EQ("USE \"ks\"", one[0].query);
    EXPECT_EQ("SELECT release_version FROM system.local", one[1].query);
    // The node itself saw the SELECT run in the new keyspace, so the USE had taken effect before
    // it.
    EXPECT_EQ("ks", one[1].keyspace);
  }
}

TEST_F(PoolTest, FailedKeyspaceSwitchMovesTheExecution) {
  START_OR_SKIP();
  connect_pool();
  // This keyspace is never created, so the USE fails on the node.
  worker->keyspace_value = "missing";
  cass::SharedRefPtr<TestExecution> execution(new TestExecution("SELECT 1"));
  // The write is still accepted; the failure arrives later through on_error().
  ASSERT_TRUE(pool->write(pool->connections()[0], execution.get()));
  ASSERT_TRUE(loop.run_until([&] { return !execution->errors.empty(); }));
  EXPECT_EQ(CASS_ERROR_LIB_UNABLE_TO_SET_KEYSPACE, execution->errors[0]);
  // The connection was defunct, and with it the pool.
  ASSERT_TRUE(loop.run_until([&] { return pool->state() == Pool::POOL_STATE_CLOSED; }));
}

TEST_F(PoolTest, WaitingRequestTimesOutAfterTheConnectTimeout) {
  // The default node refuses version 2, which this test needs for its 128-stream limit.
  START_OR_SKIP(release_cluster("2.2.19"));
  config.set_core_connections_per_host(1);
  config.set_max_connections_per_host(1);
  // The connect timeout also bounds how long an execution may wait for a connection.
  config.set_connect_timeout_ms(300);
  worker->version = 2;
  cluster->add_rule(hold_queries());
  connect_pool();
  ASSERT_EQ(Pool::POOL_STATE_READY, pool->state());
  std::vector<cass::SharedRefPtr<TestExecution>> executions;
  for (int i = 0; i < 128; ++i)
    executions.push_back(send("SELECT hold"));
  // No stream left: the 129th waits.
  EXPECT_EQ(nullptr, pool->borrow_connection());
  cass::SharedRefPtr<TestExecution> waiting = send("SELECT hold");
  EXPECT_EQ(1u, pool->pending_request_count());
  ASSERT_TRUE(loop.run_until([&] { return waiting->next_host_retries == 1; }));
  EXPECT_EQ(0u, pool->pending_request_count());
  EXPECT_EQ(1u, counters().errors.pending_request_timeouts);
  // Only the test's own pointer is left: the pool released its reference when the wait timed out.
  EXPECT_EQ(1, waiting->ref_count());
  EXPECT_EQ(Pool::POOL_STATE_READY, pool->state());
}

TEST_F(PoolTest, TooManyWaitingMakeTheHostUnavailableUntilTheyDrain) {
  START_OR_SKIP(release_cluster("2.2.19"));
  config.set_core_connections_per_host(1);
  config.set_max_connections_per_host(1);
  config.set_connect_timeout_ms(500);
  worker->version = 2;
  cluster->add_rule(hold_queries());
  connect_pool();
  ASSERT_EQ(Pool::POOL_STATE_READY, pool->state());
  ASSERT_EQ((std::vector<bool>{true}), worker->availability);
  std::vector<cass::SharedRefPtr<TestExecution>> executions;
  // The loop does not run during these sends, so no wait can time out before the checks on the
  // mark. The first 128 take all streams and the next 256 wait, which is still within the limit.
  for (int i = 0; i < 128; ++i)
    executions.push_back(send("SELECT hold"));
  for (int i = 0; i < 256; ++i)
    executions.push_back(send("SELECT hold"));
  EXPECT_TRUE(pool->is_available());
  executions.push_back(send("SELECT hold")); // the 257th waiting
  EXPECT_FALSE(pool->is_available());
  EXPECT_EQ((std::vector<bool>{true, false}), worker->availability);
  EXPECT_EQ(1u, counters().stats.exceeded_pending_requests_water_mark);
  // The waits end with the connect timeout; below the low mark, with a connection ready, the
  // host is available again.
  ASSERT_TRUE(loop.run_until([&] { return pool->pending_request_count() == 0; }));
  // The 128 held queries still occupy every stream, so being available does not mean that a stream
  // is free.
  EXPECT_TRUE(pool->is_available());
  EXPECT_EQ((std::vector<bool>{true, false, true}), worker->availability);
  // Each of the 257 waiting executions timed out once.
  EXPECT_EQ(257u, counters().errors.pending_request_timeouts);
}

TEST_F(PoolTest, WaitingRequestTakesTheNextReadyConnection) {
  START_OR_SKIP();
  // connect_pool() would return only after a connection is ready, too late to queue anything ahead
  // of it.
  pool = new Pool(worker.get(), make_host(*cluster), true);
  pool->connect();
  // Queued before any connection is ready, written once one is.
  cass::SharedRefPtr<TestExecution> waiting(
      new TestExecution("SELECT release_version FROM system.local"));
  pool->wait_for_connection(waiting.get());
  ASSERT_TRUE(loop.run_until([&] { return waiting->sets == 1; }));
  EXPECT_EQ(0, waiting->next_host_retries);
  EXPECT_EQ(0u, pool->pending_request_count());
}

TEST_F(PoolTest, TimedOutConnectionIsReplacedWhileOthersServe) {
  START_OR_SKIP();
  config.set_core_connections_per_host(2);
  // A heartbeat each second with a two-second idle timeout lets the silent connection fail well
  // within the wait bound.
  config.set_connection_heartbeat_interval_secs(1);
  config.set_connection_idle_timeout_secs(2);
  config.set_reconnect_wait_time_ms(300);
  connect_pool();
  ASSERT_EQ(2u, pool->connections().size());
  std::vector<uint64_t> ids = cluster->connection_ids(1);
  ASSERT_EQ(2u, ids.size());
  // One connection's node side stops reading: its heartbeats go unanswered until it times out.
  ASSERT_TRUE(cluster->pause_reading(1, ids[0], true));
  // The count includes closed connections: two at the start plus one replacement makes three.
  ASSERT_TRUE(loop.run_until([&] { return cluster->accepted_count(1) == 3; }));
  // The node accepts before the driver has finished its handshake, so the pool lists the
  // replacement only some time later.
  ASSERT_TRUE(loop.run_until([&] { return pool->connections().size() == 2; }));
  EXPECT_EQ(Pool::POOL_STATE_READY, pool->state());
  // Losing one connection to a timeout leaves no error on the pool, as the other one kept it
  // serving.
  EXPECT_EQ(Connection::CONNECTION_ERROR_NONE, pool->error());
  EXPECT_EQ(0, worker->closed_reports);
}

// The expected error also selects how the node is set up to cause it. The name becomes the test's
// suffix, so it may hold only letters, digits and underscores.
struct PoolFailure {
  const char* name;
  Connection::ConnectionError expected;
};

class PoolFailureTest : public PoolTest, public ::testing::WithParamInterface<PoolFailure> {};

TEST_P(PoolFailureTest, ErrorIsRecordedOnThePool) {
  const PoolFailure& f = GetParam();
  qorsim::ClusterConfig cc;
  qorsim::NodeConfig node;
  std::unique_ptr<qorsim::TestCa> ca;
  std::unique_ptr<qorsim::TestCa> other_ca;
  // The worker asks for version 4, which is above this node's maximum.
  if (f.expected == Connection::CONNECTION_ERROR_INVALID_PROTOCOL) {
    node.max_protocol_version = 3;
  } else if (f.expected == Connection::CONNECTION_ERROR_AUTH) {
    // The config is given no credentials, so the node's password check cannot succeed.
    node.auth.mode = qorsim::AuthConfig::kPassword;
  } else if (f.expected == Connection::CONNECTION_ERROR_SSL) {
    ca.reset(new qorsim::TestCa());
    other_ca.reset(new qorsim::TestCa("another CA"));
    // The certificate carries the node's own address, which leaves the untrusted issuer as the
    // reason for the failure.
    qorsim::CertAndKey cert =
        ca->issue(qorsim::cert_request_for(qorsim::CertNaming::kNodeIp, "127.0.0.1"));
    auto tls = std::make_shared<qorsim::TlsConfig>();
    tls->cert_pem = cert.cert_pem;
    tls->key_pem = cert.key_pem;
    node.tls = tls;
  }
  cc.node_configs.push_back(node);
  START_OR_SKIP(cc);
  // Set only in the TLS case. The client trusts this other CA and not the one that signed the
  // node's certificate.
  if (other_ca) {
    cass::SslContextPtr context = cass::SslContextFactory::create();
    ASSERT_EQ(CASS_OK,
              context->add_trusted_cert(other_ca->cert_pem().data(), other_ca->cert_pem().size()));
    config.set_ssl_context(context.get());
  }
  // Two connections fail, yet the pool must report ready and closed once each.
  config.set_core_connections_per_host(2);
  pool = new Pool(worker.get(), make_host(*cluster), true);
  pool->connect();
  ASSERT_TRUE(loop.run_until([&] { return pool->state() == Pool::POOL_STATE_CLOSED; }));
  EXPECT_EQ(f.expected, pool->error());
  // The closing pool still reported itself ready, so no one waits for it.
  EXPECT_EQ(1, worker->ready_reports);
  EXPECT_EQ(1, worker->closed_reports);
  EXPECT_TRUE(pool->connections().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Errors, PoolFailureTest,
    ::testing::Values(PoolFailure{"protocol", Connection::CONNECTION_ERROR_INVALID_PROTOCOL},
                      PoolFailure{"auth", Connection::CONNECTION_ERROR_AUTH},
                      PoolFailure{"tls", Connection::CONNECTION_ERROR_SSL}),
    [](const ::testing::TestParamInfo<PoolFailure>& info) { return info.param.name; });

TEST_F(PoolTest, ScheduledReconnectConnectsAfterTheWait) {
  START_OR_SKIP();
  config.set_reconnect_wait_time_ms(200);
  pool = new Pool(worker.get(), make_host(*cluster), false);
  pool->schedule_reconnect();
  // The state changes at once, before the loop has run; the connection attempt follows when the
  // wait is over.
  EXPECT_EQ(Pool::POOL_STATE_WAITING_TO_RECONNECT, pool->state());
  ASSERT_TRUE(loop.run_until([&] { return pool->state() == Pool::POOL_STATE_READY; }));
  EXPECT_EQ(1u, pool->connections().size());
  // Available once a connection is ready.
  ASSERT_FALSE(worker->availability.empty());
  EXPECT_TRUE(worker->availability.back());
}

} // namespace
