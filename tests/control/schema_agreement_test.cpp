// The wait for schema agreement after a SCHEMA_CHANGE result, against qor-sim: the result is
// held back until the live nodes agree and is delivered in every outcome. The pause and the
// limit are shortened here so that no test waits seconds; every wait is on a condition.
#include "control_test_support.hpp"

#include "control/schema_change_callback.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace qor_test;

namespace {

// These tests run the schema agreement wait on a live connection to a simulated cluster and check
// that the held-back result reaches the request, or stays undelivered if the request was
// cancelled. The fixture starts the cluster, connects to node 1 and marks nodes as up in a fake
// execution, which the callback asks about cancellation and host state and hands the result to. A
// test then changes schema versions or injects faults, calls start_wait() and runs the loop until
// a delivery or a log line appears. Delivery alone doesn't tell the outcomes apart, so the
// captured log lines do.
class TestExecution : public cass::SchemaAgreementExecution {
public:
  bool is_cancelled() const override { return cancelled; }
  bool is_host_up(const cass::Address& address) const override {
    // Matches only while to_string() yields the same text as cluster->address(node), which is what
    // fills the set.
    return up.count(address.to_string()) > 0;
  }
  void set_response(const cass::Response::Ptr& response) override {
    // Counted rather than flagged, so that a test can also notice a second delivery.
    ++delivered;
    this->response = response;
  }

  bool cancelled = false;
  std::set<std::string> up; // address texts
  int delivered = 0;
  cass::Response::Ptr response;
};

// Sixteen bytes, the size of the UUID that schema_version holds. Giving it to one node makes that
// node disagree with the others.
const qorsim::Bytes OTHER_VERSION(16, '\x42');

class SchemaAgreementTest : public ConnectionTest {
protected:
  void SetUp() override {
    // Both waits are static and shared by every test in the process, so the old values are kept
    // for TearDown() to put back.
    saved_retry_ = cass::SchemaChangeCallback::retry_wait_ms;
    saved_max_ = cass::SchemaChangeCallback::max_wait_ms;
    cass::SchemaChangeCallback::retry_wait_ms = 5;
    cass::SchemaChangeCallback::max_wait_ms = 600000; // never reached unless a test lowers it
  }
  void TearDown() override {
    // The base teardown goes first, so anything it still runs sees this test's waits and not the
    // restored ones.
    ConnectionTest::TearDown();
    cass::SchemaChangeCallback::retry_wait_ms = saved_retry_;
    cass::SchemaChangeCallback::max_wait_ms = saved_max_;
  }

  // A three-node cluster (node 1 as configured) and a connection to node 1.
  bool start_three(const qorsim::NodeConfig& first = qorsim::NodeConfig()) {
    qorsim::ClusterConfig config;
    config.nodes = 3;
    // Only node 1 gets an entry; nodes 2 and 3 are left without a configuration of their own.
    config.node_configs = {first};
    if (!start(config)) return false;
    connection = connect_and_wait();
    if (connection == nullptr) return false;
    // All three nodes start as up, so a version set on any of them counts unless the test takes
    // its address out again.
    execution.reset(new TestExecution());
    for (int node = 1; node <= 3; ++node)
      execution->up.insert(cluster->address(node));
    return true;
  }

  void start_wait() {
    // An empty result is enough, because the tests compare only the pointer that comes back.
    result.reset(new cass::ResultResponse());
    cass::SchemaChangeCallback::Ptr callback(new cass::SchemaChangeCallback(
        connection, cass::SchemaAgreementExecution::Ptr(execution.get()), result));
    callback->execute();
  }

  bool wait_delivered() {
    return loop.run_until([&] { return execution->delivered > 0; });
  }

  cass::Connection* connection = nullptr;
  // The fixture keeps its own reference, so the counters stay readable after the callback has let
  // go of the execution.
  cass::SharedRefPtr<TestExecution> execution;
  cass::Response::Ptr result;

private:
  uint64_t saved_retry_ = 0;
  uint64_t saved_max_ = 0;
};

TEST_F(SchemaAgreementTest, AgreeingNodesDeliverAtOnce) {
  ASSERT_TRUE(start_three());
  // Created after connecting, so that only lines from the wait itself are captured.
  LogCapture log;
  start_wait();
  ASSERT_TRUE(wait_delivered());
  EXPECT_EQ(result.get(), execution->response.get());
  EXPECT_TRUE(log.contains("Found schema agreement in", CASS_LOG_DEBUG)) << log.dump();
  EXPECT_FALSE(log.contains("Schema still not up-to-date"));
  // Exactly one query of each kind shows that the first round settled it and no retry followed.
  EXPECT_EQ(1u,
            count_query(*cluster, 1, "SELECT schema_version FROM system.local WHERE key='local'"));
  EXPECT_EQ(1u,
            count_query(*cluster, 1, "SELECT peer, rpc_address, schema_version FROM system.peers"));
}

TEST_F(SchemaAgreementTest, APeerWithoutReadyPoolDoesNotHoldUpAgreement) {
  ASSERT_TRUE(start_three());
  cluster->set_schema_version(2, OTHER_VERSION);
  // With node 2 still in the set, its version would block agreement, as
  // live_peer_keeps_another_version shows below.
  execution->up.erase(cluster->address(2));
  LogCapture log;
  start_wait();
  ASSERT_TRUE(wait_delivered());
  EXPECT_TRUE(log.contains("Found schema agreement in")) << log.dump();
}

TEST_F(SchemaAgreementTest, APeerWithoutRpcAddressIsIgnored) {
  ASSERT_TRUE(start_three());
  qorsim::SystemFaults faults;
  // Node 2 stays in the up set, so it is the null address that excludes it here, not its host
  // state.
  faults.rpc_address = qorsim::SystemFaults::kNull;
  cluster->set_system_faults(2, faults);
  cluster->set_schema_version(2, OTHER_VERSION);
  LogCapture log;
  start_wait();
  ASSERT_TRUE(wait_delivered());
  EXPECT_TRUE(log.contains("Found schema agreement in")) << log.dump();
}

TEST_F(SchemaAgreementTest, DisagreementRetriesUntilTheNodesAgree) {
  ASSERT_TRUE(start_three());
  cluster->set_schema_version(3, OTHER_VERSION);
  LogCapture log;
  start_wait();
  ASSERT_TRUE(loop.run_until([&] { return log.count("Schema still not up-to-date") >= 3; }));
  EXPECT_EQ(0, execution->delivered);
  EXPECT_TRUE(log.contains("Trying again in 5 ms")) << log.dump();
  // Clearing the override lets node 3 report the common version again, so a later round can agree.
  cluster->set_schema_version(3, std::nullopt);
  ASSERT_TRUE(wait_delivered());
  EXPECT_TRUE(log.contains("Found schema agreement in")) << log.dump();
  EXPECT_FALSE(log.contains("No schema agreement"));
  // Three rounds were logged as disagreeing and one more had to agree, which makes at least four
  // local queries.
  EXPECT_GE(count_query(*cluster, 1, "SELECT schema_version FROM system.local"), 4u);
}

TEST_F(SchemaAgreementTest, SchemaLagOfAPeerIsWaitedOut) {
  qorsim::ClusterConfig config;
  config.nodes = 2;
  config.node_configs.resize(2);
  // Index 1 is node 2. Its 300 ms lag is far longer than the 5 ms pause and far below the 600000
  // ms limit, so retries can outlast it.
  config.node_configs[1].schema_lag_ms = 300;
  ASSERT_TRUE(start(config));
  connection = connect_and_wait();
  ASSERT_NE(nullptr, connection);
  execution.reset(new TestExecution());
  for (int node = 1; node <= 2; ++node)
    execution->up.insert(cluster->address(node));
  // The schema has to change before the wait starts, so that node 2 is already lagging when the
  // first round asks.
  cluster->execute("CREATE KEYSPACE ks WITH replication = {'class': 'SimpleStrategy', "
                   "'replication_factor': 1}");
  LogCapture log;
  start_wait();
  ASSERT_TRUE(wait_delivered());
  EXPECT_TRUE(log.contains("Found schema agreement in")) << log.dump();
}

// Outcomes that never agree within the limit: the result is delivered after the WARN line.
struct NeverAgreeCase {
  const char* name;
  // Called twice with one argument null each time: first with node 1's configuration before the
  // cluster starts, then with the running cluster. Each case must check the pointer it uses.
  std::function<void(qorsim::Cluster*, qorsim::NodeConfig*)> setup;
  const char* extra_log; // a further line the case must log, or null
};

class SchemaAgreementLimitTest : public SchemaAgreementTest,
                                 public ::testing::WithParamInterface<NeverAgreeCase> {};

TEST_P(SchemaAgreementLimitTest, ResultIsDeliveredAfterTheLimit) {
  qorsim::NodeConfig first;
  GetParam().setup(nullptr, &first);
  ASSERT_TRUE(start_three(first));
  GetParam().setup(cluster.get(), nullptr);
  // Lowered only for this test; with 5 ms pauses, 50 ms leaves room for about ten rounds at most.
  cass::SchemaChangeCallback::max_wait_ms = 50;
  LogCapture log;
  start_wait();
  ASSERT_TRUE(wait_delivered());
  EXPECT_EQ(result.get(), execution->response.get());
  EXPECT_TRUE(log.contains("No schema agreement on live nodes after", CASS_LOG_WARN)) << log.dump();
  EXPECT_TRUE(log.contains("Schema may not be up-to-date on some nodes."));
  if (GetParam().extra_log != nullptr) {
    EXPECT_TRUE(log.contains(GetParam().extra_log)) << log.dump();
  }
  EXPECT_EQ(1, execution->delivered);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, SchemaAgreementLimitTest,
    ::testing::Values(NeverAgreeCase{"live_peer_keeps_another_version",
                                     [](qorsim::Cluster* c, qorsim::NodeConfig*) {
                                       if (c) c->set_schema_version(2, OTHER_VERSION);
                                     },
                                     nullptr},
                      NeverAgreeCase{"local_row_missing",
                                     [](qorsim::Cluster* c, qorsim::NodeConfig* first) {
                                       // This has to be in the configuration before the start, so
                                       // the case acts on the first call and ignores the second.
                                       if (first) first->faults.empty_local = true;
                                       (void)c;
                                     },
                                     "local system table"},
                      NeverAgreeCase{
                          "peers_query_answers_an_error",
                          [](qorsim::Cluster* c, qorsim::NodeConfig*) {
                            if (!c) return;
                            qorsim::Rule rule;
                            rule.when.query =
                                "SELECT peer, rpc_address, schema_version FROM system.peers";
                            // The exact match leaves the local query answered normally, so only
                            // the peers half of each round fails.
                            rule.when.query_match = qorsim::RuleCondition::kExact;
                            rule.then.kind = qorsim::Reaction::kError;
                            c->add_rule(rule);
                          },
                          "SchemaChangeCallback: Error response"}),
    [](const ::testing::TestParamInfo<NeverAgreeCase>& info) { return info.param.name; });

TEST_F(SchemaAgreementTest, ClosingDuringThePauseDeliversTheResult) {
  ASSERT_TRUE(start_three());
  // Must be set before start_wait(), so that the first disagreement leads into a pause that only
  // the close can end.
  cass::SchemaChangeCallback::retry_wait_ms = 600000; // the pause outlasts the test
  cluster->set_schema_version(2, OTHER_VERSION);
  LogCapture log;
  start_wait();
  // This log line shows that a round has disagreed, so the close below meets a waiting callback
  // and not a query in flight.
  ASSERT_TRUE(loop.run_until([&] { return log.contains("Schema still not up-to-date"); }));
  EXPECT_EQ(0, execution->delivered);
  connection->close();
  ASSERT_TRUE(wait_delivered());
  EXPECT_TRUE(log.contains("Connection closed while waiting for schema agreement", CASS_LOG_WARN));
  wait_closed();
}

TEST_F(SchemaAgreementTest, QueryTimeoutDeliversTheResult) {
  ASSERT_TRUE(start_three());
  qorsim::Rule rule;
  rule.when.query = "SELECT schema_version FROM system.local WHERE key='local'";
  rule.when.query_match = qorsim::RuleCondition::kExact;
  rule.then.kind = qorsim::Reaction::kNoAnswer;
  cluster->add_rule(rule);
  // Lowered after connecting, so the handshake isn't held to 50 ms. The agreement limit is still
  // 600000 ms, so the delivery must come from the request timeout.
  config.set_request_timeout_ms(50);
  LogCapture log;
  start_wait();
  ASSERT_TRUE(wait_delivered());
  EXPECT_TRUE(log.contains("A timeout occurred waiting for schema agreement", CASS_LOG_ERROR))
      << log.dump();
}

TEST_F(SchemaAgreementTest, ACancelledRequestIsLeftAlone) {
  ASSERT_TRUE(start_three());
  // Set before the wait starts, so the callback finds the request cancelled whenever it asks.
  execution->cancelled = true;
  start_wait();
  // A later request on the same connection is answered after both checks' queries.
  cass::SharedRefPtr<RecordingCallback> probe(
      new RecordingCallback("SELECT key FROM system.local"));
  ASSERT_TRUE(connection->write(probe.get()));
  ASSERT_TRUE(loop.run_until([&] { return probe->done(); }));
  // A delivery that must not happen can't be waited for; the probe's answer marks the point where
  // it would already have shown.
  EXPECT_EQ(0, execution->delivered);
}

} // namespace
