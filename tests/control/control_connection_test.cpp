// The control connection against qor-sim: connecting and settling the protocol version, host
// discovery from system.local and system.peers (with broken system tables), server events,
// reconnection, and the schema reads of every server generation.
#include "control_test_support.hpp"

#include "protocol/responses/event_response.hpp"
#include "transport/auth.hpp"

#include <gtest/gtest.h>

#include <set>

using namespace qor_test;

namespace {

// Builds one simulated node per entry. The node count is taken from the vector, so the two cannot
// disagree. Entries are indexed from 0 while the cluster's calls number nodes from 1, so nodes[1]
// here is node 2 in address(2) or stop_node(2).
std::unique_ptr<qorsim::Cluster> cluster_of(const std::vector<qorsim::NodeConfig>& nodes,
                                            int tokens_per_node = 1) {
  qorsim::ClusterConfig config;
  config.nodes = static_cast<int>(nodes.size());
  config.node_configs = nodes;
  config.tokens_per_node = tokens_per_node;
  return start_cluster(config);
}

// Gives every node the same release. The default, 3.11.4, is what the tests rely on when they
// expect protocol version 4 and queries against system_schema.
std::unique_ptr<qorsim::Cluster> cluster_of(int nodes, const std::string& release = "3.11.4") {
  return cluster_of(std::vector<qorsim::NodeConfig>(static_cast<size_t>(nodes),
                                                    qorsim::NodeConfig::for_release(release)));
}

// Finds the first logged request on the node that carries event types and returns them.
// Registrations made later, for example after a reconnect, are not looked at. An empty result
// means that the node never received one.
std::vector<std::string> registered_events(const qorsim::Cluster& cluster, int node) {
  for (const auto& e : cluster.log(node))
    if (!e.event_types.empty()) return e.event_types;
  return {};
}

} // namespace

TEST(ControlConnectionTest, DiscoversHostsTokensAndSchemaOnConnect) {
  auto cluster = cluster_of(3);
  ASSERT_TRUE(cluster);
  // The keyspace and table exist before the client connects, so finding them later proves that the
  // initial full read delivered them and not a schema event. This one is asserted because the
  // replica check at the end depends on its replication factor.
  ASSERT_EQ(qorsim::Result::kSchemaChange,
            cluster
                ->execute("CREATE KEYSPACE ks WITH replication = {'class': 'SimpleStrategy', "
                          "'replication_factor': 2}")
                .kind);
  cluster->execute("CREATE TABLE ks.t (k int PRIMARY KEY, v text)");
  // Moved before connecting, so the unusual location can only come from the peer row that node 1
  // serves. Nodes 1 and 2 keep the default location.
  cluster->set_location(3, "dc2", "rack9");

  TestLoop loop;
  TestOwner owner(&loop, *cluster);
  owner.connect();
  ASSERT_TRUE(owner.wait_ready()) << owner.error_message;

  EXPECT_EQ(cass::ControlConnection::CONTROL_STATE_READY, owner.control.state());
  EXPECT_EQ(4, owner.control.protocol_version());
  EXPECT_EQ(cass::VersionNumber(3, 11, 4), owner.control.server_version());
  EXPECT_EQ(cluster->address(1), owner.control.connected_host()->address_text());
  ASSERT_EQ(3u, owner.host_count());
  // Peers found on the initial connection are left to the session to add.
  EXPECT_TRUE(owner.added.empty());
  EXPECT_EQ("dc1", owner.host(1)->dc());
  EXPECT_EQ("rack1", owner.host(1)->rack());
  EXPECT_EQ("dc2", owner.host(3)->dc());
  EXPECT_EQ("rack9", owner.host(3)->rack());
  EXPECT_EQ(cluster->address(2), owner.host(2)->listen_address());
  EXPECT_EQ(cass::VersionNumber(3, 11, 4), owner.host(2)->release_version());
  // Peers are reached on the connected host's port.
  EXPECT_EQ(cluster->port(), owner.host(2)->address().port());

  ASSERT_NE(nullptr, owner.token_map());
  EXPECT_NE(nullptr, owner.table("ks", "t"));
  std::vector<std::string> events = registered_events(*cluster, 1);
  // The protocol has three event types: topology, status and schema changes. With schema and token
  // awareness both on, all of them are wanted.
  EXPECT_EQ(3u, events.size());

  // The replicas of ks reach the token map: two distinct hosts for any key.
  const cass::CopyOnWriteHostVec& replicas =
      owner.token_map()->get_replicas("ks", std::string("\x00\x00\x00\x01", 4));
  // The key just looked up is the four-byte form of the int 1. Its length is passed explicitly
  // because the first byte is zero and would otherwise end the string at once. Replication factor
  // 2 on three nodes must then give two hosts.
  ASSERT_NE(nullptr, replicas.get());
  EXPECT_EQ(2u, replicas->size());
}

TEST(ControlConnectionTest, WithoutSchemaOrTokensOnlyHostsAreRead) {
  auto cluster = cluster_of(2);
  ASSERT_TRUE(cluster);
  TestLoop loop;
  TestOwner owner(&loop, *cluster);
  // Both options are switched off before connect(), so that the registration and the first reads
  // already follow them.
  owner.config_.set_use_schema(false);
  owner.config_.set_token_aware_routing(false);
  owner.connect();
  ASSERT_TRUE(owner.wait_ready()) << owner.error_message;

  EXPECT_EQ(2u, owner.host_count());
  EXPECT_EQ(nullptr, owner.token_map());
  // Schema events are left out of the registration, since neither metadata nor replica placement
  // has to be kept current.
  EXPECT_EQ(2u, registered_events(*cluster, 1).size());
  // Searching for the bare word schema catches both the older system.schema_ tables and the
  // system_schema keyspace. The search for tokens checks that the host queries leave that column
  // out too.
  for (const auto& q : queries(*cluster, 1)) {
    EXPECT_EQ(std::string::npos, q.find("schema")) << q;
    EXPECT_EQ(std::string::npos, q.find("tokens")) << q;
  }
}

// Token-aware routing needs the replication settings of each keyspace to place replicas, but
// nothing about tables. The keyspaces are therefore still read once, and schema events are still
// registered for, with the schema option off.
TEST(ControlConnectionTest, TokenAwareWithoutSchemaReadsOnlyKeyspaces) {
  auto cluster = cluster_of(1);
  ASSERT_TRUE(cluster);
  TestLoop loop;
  TestOwner owner(&loop, *cluster);
  owner.config_.set_use_schema(false);
  owner.connect();
  ASSERT_TRUE(owner.wait_ready()) << owner.error_message;

  EXPECT_NE(nullptr, owner.token_map());
  EXPECT_EQ(3u, registered_events(*cluster, 1).size());
  EXPECT_EQ(1u, count_query(*cluster, 1, "SELECT * FROM system_schema.keyspaces"));
  EXPECT_EQ(0u, count_query(*cluster, 1, "SELECT * FROM system_schema.tables"));
  // The keyspace rows serve the token map and are not stored as metadata, so the snapshot does not
  // even know the system keyspace.
  EXPECT_EQ(nullptr, owner.snapshot().get_keyspace("system"));
}

// ---- protocol version ----

struct DowngradeCase {
  // Used as the suffix of the generated test name, so it must be unique within the suite and hold
  // only letters, digits and underscores.
  const char* name;
  const char* release;
  int max_protocol; // 0: the release's own
  // The version expected after the handshake. The expected number of warnings is derived from it
  // as well.
  int settled;
};

class ControlConnectionDowngradeTest : public ::testing::TestWithParam<DowngradeCase> {};

TEST_P(ControlConnectionDowngradeTest, SettlesOnTheHighestVersionTheNodeAccepts) {
  qorsim::NodeConfig node = qorsim::NodeConfig::for_release(GetParam().release);
  // Zero leaves the limit that for_release() chose; a positive value overrides it, which lets a
  // 3.11.4 node behave as if it stopped at version 3.
  if (GetParam().max_protocol > 0) node.max_protocol_version = GetParam().max_protocol;
  auto cluster = cluster_of({node});
  ASSERT_TRUE(cluster);
  // Capturing starts before connect(), because the warnings being counted are written during the
  // handshake.
  LogCapture log(CASS_LOG_WARN);
  TestLoop loop;
  TestOwner owner(&loop, *cluster);
  owner.connect();
  ASSERT_TRUE(owner.wait_ready()) << owner.error_message;
  EXPECT_EQ(GetParam().settled, owner.control.protocol_version());
  // The client starts at version 4 and steps down by one after each refusal, with one warning per
  // refused version. A node settling on 4 gives no warnings, one capped at 3 gives one, and
  // release 1.2.19 gives three, for versions 4, 3 and 2.
  EXPECT_EQ(static_cast<size_t>(4 - GetParam().settled),
            log.count("does not support protocol version", CASS_LOG_WARN))
      << log.dump();
}

// Only the second case caps the node by hand; the others rely on what the release itself supports.
INSTANTIATE_TEST_SUITE_P(
    Releases, ControlConnectionDowngradeTest,
    ::testing::Values(DowngradeCase{"v4_node_refusing_nothing", "3.11.4", 0, 4},
                      DowngradeCase{"node_capped_at_v3", "3.11.4", 3, 3},
                      DowngradeCase{"release_2_1_serves_v3", "2.1.21", 0, 3},
                      DowngradeCase{"release_2_0_serves_v2", "2.0.17", 0, 2},
                      DowngradeCase{"release_1_2_serves_v1", "1.2.19", 0, 1}),
    [](const ::testing::TestParamInfo<DowngradeCase>& info) { return info.param.name; });

// Start-up failures that no other host or version can mend go to the session as they are.
struct StartupFailureCase {
  const char* name;
  // The lowest version the node accepts. Set above start_protocol, it leaves the client nothing to
  // settle on, because the client only moves downwards.
  int node_min_protocol;
  bool password_auth;
  // The version the client tries first. In the first case it is 2 against a node minimum of 3, so
  // both 2 and 1 are refused and the search ends.
  int start_protocol;
  CassError code;
};

class ControlConnectionStartupFailureTest : public ::testing::TestWithParam<StartupFailureCase> {};

TEST_P(ControlConnectionStartupFailureTest, FailureReachesTheSession) {
  const StartupFailureCase& c = GetParam();
  qorsim::NodeConfig node;
  node.min_protocol_version = c.node_min_protocol;
  if (c.password_auth) node.auth.mode = qorsim::AuthConfig::kPassword;
  // The second node has a default configuration and is also a contact point, so it would be a
  // working alternative. That is what gives the check for zero accepted connections its meaning.
  auto cluster = cluster_of({node, qorsim::NodeConfig()});
  ASSERT_TRUE(cluster);
  LogCapture log;
  TestLoop loop;
  TestOwner owner(&loop, *cluster, {1, 2});
  owner.config_.set_protocol_version(c.start_protocol);
  if (c.password_auth) {
    owner.config_.set_auth_provider(new cass::PlainTextAuthProvider("alice", "not-the-password"));
  }
  owner.connect();
  // Waits for any error rather than the expected one, so a wrong code fails at the comparison
  // below with its message and not as a timeout.
  ASSERT_TRUE(loop.run_until([&] { return owner.error_code != CASS_OK; }));
  EXPECT_EQ(c.code, owner.error_code) << owner.error_message;
  EXPECT_EQ(0, owner.ready_count);
  // Node 2 (which would have answered) is not tried.
  EXPECT_EQ(0u, cluster->accepted_count(2));
}

INSTANTIATE_TEST_SUITE_P(
    Startup, ControlConnectionStartupFailureTest,
    ::testing::Values(StartupFailureCase{"no_protocol_version_accepted", 3, false, 2,
                                         CASS_ERROR_LIB_UNABLE_TO_FIND_SUPPORTED_PROTOCOL_VERSION},
                      StartupFailureCase{"bad_credentials", 1, true, 4,
                                         CASS_ERROR_SERVER_BAD_CREDENTIALS}),
    [](const ::testing::TestParamInfo<StartupFailureCase>& info) { return info.param.name; });

// A refused connection, unlike the start-up failures above, sends the client on to the next host.
// With a single contact point the list is used up at once, and the session gets the general error
// for having no hosts.
TEST(ControlConnectionTest, UnreachableContactPointReportsNoHosts) {
  LogCapture log;
  auto cluster = cluster_of(1);
  ASSERT_TRUE(cluster);
  // The node keeps running but turns connections away. This has to be in place before connect(),
  // or the first attempt would succeed.
  ASSERT_TRUE(cluster->set_accept_mode(1, qorsim::Cluster::AcceptMode::kRefuse));
  TestLoop loop;
  TestOwner owner(&loop, *cluster);
  owner.connect();
  ASSERT_TRUE(loop.run_until([&] { return owner.error_code != CASS_OK; }));
  EXPECT_EQ(CASS_ERROR_LIB_NO_HOSTS_AVAILABLE, owner.error_code);
  EXPECT_EQ("No hosts available for the control connection", owner.error_message);
  EXPECT_EQ(0, owner.ready_count);
}

// ---- host discovery with broken system tables ----

struct PeerFaultCase {
  const char* name;
  qorsim::SystemFaults faults; // of node 2, as node 1's system.peers shows it
  // Counts the connected node too. With three real nodes, 2 means that the row of node 2 was
  // skipped, 3 that all nodes were kept, and 4 that an extra peer was taken in.
  size_t hosts;                // known after connecting
  // A message that belongs to the path under test. The host count alone could not tell the cases
  // apart, since several of them expect the same number.
  const char* log_text;
};

// Lets a fault set be built inside the parameter list, where statements cannot be written. It
// takes a plain function pointer, so the lambdas passed in must not capture anything.
qorsim::SystemFaults faults_with(void (*set)(qorsim::SystemFaults*)) {
  qorsim::SystemFaults f;
  set(&f);
  return f;
}

class ControlConnectionPeerFaultTest : public ::testing::TestWithParam<PeerFaultCase> {};

TEST_P(ControlConnectionPeerFaultTest, PeerRowsAreUsedOrSkipped) {
  std::vector<qorsim::NodeConfig> nodes(3);
  nodes[1].faults = GetParam().faults;
  // Ghost rows belong to the node whose table shows them, not to the peer described. The fault is
  // therefore moved to node 1, the one being queried, and node 2 is reset to a normal peer.
  if (!GetParam().faults.ghost_peers.empty()) {
    nodes[1].faults = qorsim::SystemFaults();
    nodes[0].faults.ghost_peers = GetParam().faults.ghost_peers;
  }
  // A row for itself is likewise a fault of the table's owner, so it moves to node 1 in the same
  // way. Nodes 2 and 3 stay correctly listed, which is why that case expects all three hosts.
  if (GetParam().faults.peer_is_self) {
    nodes[1].faults = qorsim::SystemFaults();
    nodes[0].faults.peer_is_self = true;
  }
  auto cluster = cluster_of(nodes);
  ASSERT_TRUE(cluster);
  LogCapture log;
  TestLoop loop;
  TestOwner owner(&loop, *cluster);
  owner.connect();
  ASSERT_TRUE(owner.wait_ready()) << owner.error_message;
  EXPECT_EQ(GetParam().hosts, owner.host_count());
  EXPECT_TRUE(log.contains(GetParam().log_text)) << log.dump();
  // Node 3 has no fault in any case, so its presence shows that one bad row does not stop the
  // other rows from being used.
  EXPECT_NE(nullptr, owner.host(3).get());
}

INSTANTIATE_TEST_SUITE_P(
    SystemPeers, ControlConnectionPeerFaultTest,
    ::testing::Values(
        PeerFaultCase{"null_rpc_address_is_skipped", faults_with([](qorsim::SystemFaults* f) {
                        // Without this column there is no address for clients to connect to, so
                        // the row is dropped and nodes 1 and 3 remain.
                        f->rpc_address = qorsim::SystemFaults::kNull;
                      }),
                      2, "No rpc_address for host"},
        PeerFaultCase{"bind_any_uses_peer_address", faults_with([](qorsim::SystemFaults* f) {
                        // A wildcard address cannot be connected to, but the peer column still
                        // names the host. The row is kept with that address, leaving the count at
                        // three.
                        f->rpc_address = qorsim::SystemFaults::kBindAny;
                      }),
                      3, "Found host with 'bind any' for rpc_address"},
        PeerFaultCase{"bad_rpc_address_length_is_skipped", faults_with([](qorsim::SystemFaults* f) {
                        // The column has a value here, but one whose length fits no IP address, so
                        // it is dropped like a null one under a different message.
                        f->rpc_address = qorsim::SystemFaults::kBadLength;
                      }),
                      2, "Invalid address format for rpc address"},
        PeerFaultCase{
            "bad_peer_address_length_is_skipped",
            faults_with([](qorsim::SystemFaults* f) { f->peer_address_bad_length = true; }), 2,
            "Invalid address format for peer address"},
        PeerFaultCase{"row_for_itself_is_skipped",
                      faults_with([](qorsim::SystemFaults* f) { f->peer_is_self = true; }), 3,
                      "contains a line with rpc_address for itself"},
        PeerFaultCase{"ghost_peer_is_added", faults_with([](qorsim::SystemFaults* f) {
                        // This address belongs to none of the three nodes. Discovery takes the
                        // table at its word, so the count becomes 3 + 1 = 4, and the log text is
                        // just that of a normal connection.
                        f->ghost_peers.push_back("127.0.0.8");
                      }),
                      4, "Connection ready on host"}),
    [](const ::testing::TestParamInfo<PeerFaultCase>& info) { return info.param.name; });

TEST(ControlConnectionTest, EmptyLocalRowMovesOnToTheNextHost) {
  std::vector<qorsim::NodeConfig> nodes(2);
  // Node 1 still accepts the connection and answers queries, but its system.local returns no row.
  // The failure thus comes after the handshake, while hosts are being read.
  nodes[0].faults.empty_local = true;
  auto cluster = cluster_of(nodes);
  ASSERT_TRUE(cluster);
  LogCapture log(CASS_LOG_WARN);
  TestLoop loop;
  // Node 1 is listed first and node 2 second, so ending up on node 2 shows that the empty row made
  // the client move on instead of reporting an error.
  TestOwner owner(&loop, *cluster, {1, 2});
  owner.connect();
  ASSERT_TRUE(owner.wait_ready()) << owner.error_message;
  EXPECT_EQ(cluster->address(2), owner.control.connected_host()->address_text());
  EXPECT_TRUE(log.contains("local system table", CASS_LOG_WARN)) << log.dump();
}

TEST(ControlConnectionTest, HostsNoLongerListedArePurgedOnReconnect) {
  std::vector<qorsim::NodeConfig> nodes(2);
  nodes[0].faults.ghost_peers.push_back("127.0.0.8");
  auto cluster = cluster_of(nodes);
  ASSERT_TRUE(cluster);
  TestLoop loop;
  TestOwner owner(&loop, *cluster);
  owner.connect();
  ASSERT_TRUE(owner.wait_ready()) << owner.error_message;
  // The two real nodes plus the ghost. Asserted because the purge below means nothing unless the
  // ghost was known first.
  ASSERT_EQ(3u, owner.host_count());

  // The table is repaired before the connection is closed. In the other order the reconnect could
  // read the ghost again, and nothing would be purged.
  cluster->set_system_faults(1, qorsim::SystemFaults());
  cluster->close_connections(1);
  // The next connection re-reads the hosts; the ghost is no longer listed.
  ASSERT_TRUE(loop.run_until([&] { return owner.purged.size() == 1; }));
  EXPECT_EQ("127.0.0.8", owner.purged[0]);
  EXPECT_EQ(2u, owner.host_count());
  // The session was told that the control connection is ready at the first connect; a reconnect
  // does not tell it again.
  EXPECT_EQ(1, owner.ready_count);
}

// ---- events ----

class ControlConnectionEventTest : public ::testing::Test {
protected:
  // Each event test starts from a ready control connection to node 1 with both hosts known, so any
  // later notification comes from the events that the test causes.
  void SetUp() override {
    cluster = cluster_of(2);
    ASSERT_TRUE(cluster);
    owner.reset(new TestOwner(&loop, *cluster));
    owner->connect();
    ASSERT_TRUE(owner->wait_ready()) << owner->error_message;
    ASSERT_EQ(2u, owner->host_count());
  }
  // The owner was built on the loop and the cluster, so it is destroyed while both still exist.
  void TearDown() override { owner.reset(); }

  // Members are destroyed in reverse order of declaration, so owner must stay below the loop and
  // the cluster it uses.
  std::unique_ptr<qorsim::Cluster> cluster;
  TestLoop loop;
  std::unique_ptr<TestOwner> owner;
};

TEST_F(ControlConnectionEventTest, NewNodeIsAddedWithItsTokens) {
  LogCapture log;
  qorsim::NodeConfig node;
  node.data_center = "dc3";
  int number = cluster->add_node(node);
  ASSERT_EQ(3, number);
  // No query is made by the test itself; the host arrives because the cluster announces the new
  // node and the client then reads its peer row.
  ASSERT_TRUE(loop.run_until([&] { return owner->added.size() == 1; }));
  EXPECT_EQ(cluster->address(3), owner->added[0]);
  cass::HostPtr host = owner->host(3);
  ASSERT_TRUE(host);
  EXPECT_EQ("dc3", host->dc());
  EXPECT_EQ(cluster->address(3), host->listen_address());
  // A host without a listen address yet is looked for in the whole table, with its tokens.
  EXPECT_TRUE(log.contains("refresh_node_info: SELECT peer, data_center, rack, release_version, "
                           "rpc_address, tokens FROM system.peers"))
      << log.dump();
}

TEST_F(ControlConnectionEventTest, NewNodeEventForAKnownHostChangesNothing) {
  LogCapture log(CASS_LOG_INFO);
  cluster->push_node_event(2, "TOPOLOGY_CHANGE", "NEW_NODE");
  // The event has no visible effect to wait for, so the log line serves as the sign that it was
  // handled. Without it the checks below could pass before the event arrived.
  ASSERT_TRUE(loop.run_until([&] { return log.contains("New node"); }));
  EXPECT_TRUE(owner->added.empty());
  EXPECT_EQ(2u, owner->host_count());
}

TEST_F(ControlConnectionEventTest, RemovedNodeLeavesHostsAndTokenMap) {
  ASSERT_TRUE(cluster->remove_node(2));
  ASSERT_TRUE(loop.run_until([&] { return owner->removed.size() == 1; }));
  EXPECT_EQ(cluster->address(2), owner->removed[0]);
  EXPECT_EQ(1u, owner->host_count());
}

TEST_F(ControlConnectionEventTest, DownAndUpReachTheSession) {
  ASSERT_TRUE(cluster->stop_node(2));
  // Each wait finishes before the next change is made, so the down and up notifications are
  // observed one at a time.
  ASSERT_TRUE(loop.run_until([&] { return owner->downs.size() == 1; }));
  EXPECT_EQ(cass::Host::HOST_DOWN, owner->host(2)->state());
  ASSERT_TRUE(cluster->start_node(2));
  ASSERT_TRUE(loop.run_until([&] { return owner->ups.size() == 1; }));
  EXPECT_EQ(cass::Host::HOST_UP, owner->host(2)->state());
  // A repeated UP for a host already up changes nothing.
  LogCapture log(CASS_LOG_INFO);
  cluster->push_node_event(2, "STATUS_CHANGE", "UP");
  // The capture began after the first UP was handled, so a match here can only come from the
  // repeated event.
  ASSERT_TRUE(loop.run_until([&] { return log.contains("is up"); }));
  EXPECT_EQ(1u, owner->ups.size());
}

TEST_F(ControlConnectionEventTest, UnknownHostEventsChangeNothing) {
  LogCapture log;
  // Node 2 is removed first so that events about it name an unknown address.
  cluster->remove_node(2);
  ASSERT_TRUE(loop.run_until([&] { return owner->removed.size() == 1; }));
  cluster->push_node_event(2, "TOPOLOGY_CHANGE", "MOVED_NODE", false);
  cluster->push_node_event(2, "TOPOLOGY_CHANGE", "REMOVED_NODE", false);
  cluster->push_node_event(2, "STATUS_CHANGE", "DOWN", false);
  // Events on one connection are handled in the order sent. The DOWN event was pushed last, so
  // once its message shows up the other two have been handled as well.
  ASSERT_TRUE(loop.run_until([&] { return log.contains("Tried to down host"); }));
  EXPECT_TRUE(log.contains("Move event for host")) << log.dump();
  EXPECT_TRUE(log.contains("Tried to remove host")) << log.dump();
  EXPECT_EQ(1u, owner->host_count());
  // Still one: the real removal was notified, and the second REMOVED_NODE for the same address was
  // not.
  EXPECT_EQ(1u, owner->removed.size());
}

TEST_F(ControlConnectionEventTest, MovedHostToAnotherDataCenterIsReplacedInTheChain) {
  // Keeping this pointer also keeps the old host object alive. Its memory cannot be reused for the
  // new host, so comparing the two addresses below is meaningful.
  cass::HostPtr before = owner->host(2);
  // The location changes before the move is announced, because the event is what makes the client
  // read the peer row again.
  cluster->set_location(2, "dc2", "rack2");
  ASSERT_TRUE(cluster->move_node(2, {"42"}));
  ASSERT_TRUE(loop.run_until([&] { return owner->chain.adds.size() == 1; }));
  cass::HostPtr after = owner->host(2);
  EXPECT_NE(before.get(), after.get());
  EXPECT_EQ("dc2", after->dc());
  EXPECT_EQ("dc1", before->dc()); // the old object is never written
  // The chain must see exactly one removal, of the old object, and one addition, of the new one.
  // Identity is compared rather than address, since both objects describe the same node.
  ASSERT_EQ(1u, owner->chain.removes.size());
  EXPECT_EQ(before.get(), owner->chain.removes[0].get());
  EXPECT_EQ(after.get(), owner->chain.adds[0].get());

  // Moving again without a location change leaves the chain alone. The keyspace refresh that
  // follows on the same connection is answered after the node refresh.
  ASSERT_TRUE(cluster->move_node(2, {"43"}));
  cluster->execute("CREATE KEYSPACE ks WITH replication = {'class': 'SimpleStrategy', "
                   "'replication_factor': 1}");
  // Leaving the chain alone produces nothing to wait for, so the arrival of the keyspace marks the
  // point where the second move has been dealt with.
  ASSERT_TRUE(loop.run_until([&] { return owner->snapshot().get_keyspace("ks") != nullptr; }));
  EXPECT_EQ(1u, owner->chain.adds.size());
  EXPECT_EQ(after.get(), owner->host(2).get());
}

TEST_F(ControlConnectionEventTest, SchemaChangesRefreshAndDropObjects) {
  LogCapture log;
  cluster->execute("CREATE KEYSPACE ks WITH replication = {'class': 'SimpleStrategy', "
                   "'replication_factor': 1}");
  // Every step waits for its own result before the next statement runs, so a failure points at the
  // kind of object whose refresh went wrong.
  ASSERT_TRUE(loop.run_until([&] { return owner->snapshot().get_keyspace("ks") != nullptr; }));
  cluster->execute("CREATE TABLE ks.t (k int PRIMARY KEY, v text)");
  ASSERT_TRUE(loop.run_until([&] { return owner->table("ks", "t") != nullptr; }));
  const cass::TableMetadata* table = owner->table("ks", "t");
  EXPECT_EQ(2u, table->columns().size());
  cluster->execute("CREATE TYPE ks.address (street text, zip int)");
  // The snapshot is fetched anew on each pass, since a refresh makes its result visible through a
  // later snapshot.
  ASSERT_TRUE(loop.run_until([&] {
    const cass::KeyspaceMetadata* ks = owner->snapshot().get_keyspace("ks");
    return ks != nullptr && ks->get_user_type("address") != nullptr;
  }));

  cluster->execute("DROP TABLE ks.t");
  ASSERT_TRUE(loop.run_until([&] { return owner->table("ks", "t") == nullptr; }));
  cluster->execute("DROP KEYSPACE ks");
  ASSERT_TRUE(loop.run_until([&] { return owner->snapshot().get_keyspace("ks") == nullptr; }));
  // Shows that the table event led to a read restricted to that one table rather than a full
  // schema read.
  EXPECT_TRUE(log.contains("Refreshing table/view SELECT * FROM system_schema.tables WHERE "
                           "keyspace_name='ks' AND table_name='t'"))
      << log.dump();
}

TEST_F(ControlConnectionEventTest, FunctionOverloadsAreRefreshedAndDroppedByFullName) {
  cluster->execute("CREATE KEYSPACE ks WITH replication = {'class': 'SimpleStrategy', "
                   "'replication_factor': 1}");
  ASSERT_TRUE(loop.run_until([&] { return owner->snapshot().get_keyspace("ks") != nullptr; }));
  // Two overloads share the name f and differ in their argument types, so metadata lookups need
  // the full form, such as f(int,text).
  qorsim::FunctionDef f;
  f.keyspace = "ks";
  f.name = "f";
  f.argument_names = {"a", "b"};
  f.argument_types = {"int", "text"};
  cluster->add_function(f);
  qorsim::FunctionDef g = f;
  g.argument_names = {"a"};
  g.argument_types = {"int"};
  cluster->add_function(g);
  ASSERT_TRUE(loop.run_until([&] {
    const cass::KeyspaceMetadata* ks = owner->snapshot().get_keyspace("ks");
    return ks != nullptr && ks->get_function("f(int,text)") != nullptr &&
           ks->get_function("f(int)") != nullptr;
  }));
  // The refresh bound the argument types as a list of texts.
  bool bound = false;
  for (const auto& e : cluster->log(1)) {
    // The three bound values are the keyspace, the function name and the list of argument types.
    // Without the last one the query could not pick out a single overload.
    if (e.query.find("system_schema.functions WHERE") != std::string::npos && e.values.size() == 3)
      bound = true;
  }
  EXPECT_TRUE(bound);

  // A dropped overload leaves by its full name; the other stays.
  qorsim::Bytes body;
  // Writes a string as the native protocol does: a two-byte length, high byte first, then the
  // text. For ks that gives the bytes 0, 2, k, s.
  auto put_string = [&body](const std::string& text) {
    body.push_back(static_cast<char>(text.size() >> 8));
    body.push_back(static_cast<char>(text.size() & 0xFF));
    body += text;
  };
  // The fields must follow the protocol's order for a function change: event type, kind of change,
  // target, keyspace, function name, then the argument types.
  put_string("SCHEMA_CHANGE");
  put_string("DROPPED");
  put_string("FUNCTION");
  put_string("ks");
  put_string("f");
  // The argument types are a string list, which opens with a two-byte count. The bytes 0 and 2
  // announce the two strings that follow, and this pair selects f(int,text) over f(int).
  body.push_back(0);
  body.push_back(2);
  put_string("int");
  put_string("text");
  cluster->push_event_body(1, body);
  ASSERT_TRUE(loop.run_until([&] {
    return owner->snapshot().get_keyspace("ks")->get_function("f(int,text)") == nullptr;
  }));
  EXPECT_NE(nullptr, owner->snapshot().get_keyspace("ks")->get_function("f(int)"));
}

TEST(ControlConnectionTest, DroppedKeyspaceEventWithoutSchemaKeepsTheTokenMap) {
  auto cluster = cluster_of(1);
  ASSERT_TRUE(cluster);
  TestLoop loop;
  TestOwner owner(&loop, *cluster);
  owner.config_.set_use_schema(false);
  owner.connect();
  ASSERT_TRUE(owner.wait_ready()) << owner.error_message;
  // Started after the connection is ready, so the keyspace refresh waited for below is one caused
  // by an event and not part of the initial read.
  LogCapture log;
  cluster->execute("CREATE KEYSPACE ks WITH replication = {'class': 'SimpleStrategy', "
                   "'replication_factor': 1}");
  ASSERT_TRUE(loop.run_until([&] { return log.contains("Refreshing keyspace"); }));
  // Replicas for ks appear once the refreshed replication settings have reached the token map,
  // even though no schema metadata is kept.
  ASSERT_TRUE(
      loop.run_until([&] { return owner.token_map()->get_replicas("ks", "k").get() != nullptr; }));
  cluster->execute("CREATE TABLE ks.t (k int PRIMARY KEY)");
  cluster->execute("DROP KEYSPACE ks");
  ASSERT_TRUE(loop.run_until([&] { return log.count("Schema change (") >= 2; }));
  // Tables have no bearing on replica placement, so with the schema option off a table event
  // causes no query.
  EXPECT_FALSE(log.contains("Refreshing table"));
  EXPECT_NE(nullptr, owner.token_map()->get_replicas("ks", "k").get());
}

// ---- reconnection ----

TEST(ControlConnectionTest, ReconnectsToAnotherHostWithoutNotifyingAgain) {
  auto cluster = cluster_of(2);
  ASSERT_TRUE(cluster);
  LogCapture log(CASS_LOG_WARN);
  TestLoop loop;
  TestOwner owner(&loop, *cluster);
  owner.connect();
  ASSERT_TRUE(owner.wait_ready()) << owner.error_message;
  ASSERT_TRUE(cluster->stop_node(1));
  // connection() can be null between two attempts, so it is tested first. The keyspaces query in
  // node 2's log shows that the new connection also went on to read the schema, beyond merely
  // being open.
  ASSERT_TRUE(loop.run_until([&] {
    return owner.control.connection() != nullptr && owner.control.connection()->is_ready() &&
           owner.control.connected_host()->address_text() == cluster->address(2) &&
           count_query(*cluster, 2, "SELECT * FROM system_schema.keyspaces") == 1;
  }));
  EXPECT_TRUE(
      log.contains("Lost control connection to host " + cluster->address(1), CASS_LOG_WARN));
  EXPECT_EQ(1, owner.ready_count);
}

TEST(ControlConnectionTest, RetriesWhileEveryHostIsDownUntilOneAnswers) {
  auto cluster = cluster_of(1);
  ASSERT_TRUE(cluster);
  LogCapture log;
  TestLoop loop;
  TestOwner owner(&loop, *cluster);
  owner.connect();
  ASSERT_TRUE(owner.wait_ready()) << owner.error_message;
  // Refusal is switched on before the connection is closed; otherwise the client could reconnect
  // in between and never enter the retry loop.
  ASSERT_TRUE(cluster->set_accept_mode(1, qorsim::Cluster::AcceptMode::kRefuse));
  cluster->close_connections(1);
  // The lost connection, then at least one failed round after the reconnect wait; then the
  // node answers again.
  ASSERT_TRUE(loop.run_until([&] {
    return log.count("Lost control connection", CASS_LOG_WARN) >= 3;
  })) << log.dump();
  ASSERT_TRUE(cluster->set_accept_mode(1, qorsim::Cluster::AcceptMode::kNormal));
  // The count of 2 is one full read at start-up plus one after recovery. The rounds in between
  // never got a connection, so they add no queries.
  ASSERT_TRUE(loop.run_until([&] {
    return owner.control.connection() != nullptr && owner.control.connection()->is_ready() &&
           count_query(*cluster, 1, "SELECT * FROM system_schema.keyspaces") == 2;
  }));
  // Running out of hosts is an error for the session only before the first ready. Afterwards the
  // client keeps retrying and the session hears nothing.
  EXPECT_EQ(CASS_OK, owner.error_code);
  EXPECT_EQ(1, owner.ready_count);
}

TEST(ControlConnectionTest, CloseDuringReconnectWaitStopsRetrying) {
  auto cluster = cluster_of(1);
  ASSERT_TRUE(cluster);
  LogCapture log;
  TestLoop loop;
  TestOwner owner(&loop, *cluster);
  owner.connect();
  ASSERT_TRUE(owner.wait_ready()) << owner.error_message;
  ASSERT_TRUE(cluster->set_accept_mode(1, qorsim::Cluster::AcceptMode::kRefuse));
  cluster->close_connections(1);
  // The second message shows that a reconnect attempt has failed too, and the null connection that
  // no attempt has succeeded, so close() arrives while retrying is under way.
  ASSERT_TRUE(loop.run_until([&] {
    return owner.control.connection() == nullptr && log.count("Lost control connection") >= 2;
  }));
  owner.control.close();
  loop.drain();
  EXPECT_EQ(nullptr, owner.control.connection());
}

// ---- schema reads per server generation ----

struct GenerationCase {
  const char* name;
  const char* release;
  int protocol;
  std::vector<std::string> full_read; // the schema queries of the full read
  // How many queries name the new table when it alone is refreshed. Before 3.0 this is 2, for the
  // table and its columns; 3.11.4 needs 4, as views and indexes have tables of their own.
  size_t table_refresh_queries;
};

class ControlConnectionGenerationTest : public ::testing::TestWithParam<GenerationCase> {};

TEST_P(ControlConnectionGenerationTest, FullAndPartialSchemaReads) {
  const GenerationCase& c = GetParam();
  auto cluster = cluster_of(1, c.release);
  ASSERT_TRUE(cluster);
  cluster->execute("CREATE KEYSPACE ks WITH replication = {'class': 'SimpleStrategy', "
                   "'replication_factor': 1}");
  cluster->execute("CREATE TABLE ks.t (k int PRIMARY KEY, v text)");
  TestLoop loop;
  TestOwner owner(&loop, *cluster);
  owner.connect();
  ASSERT_TRUE(owner.wait_ready()) << owner.error_message;
  EXPECT_EQ(c.protocol, owner.control.protocol_version());

  // A set ignores the order in which the queries were sent and folds repeats together, so only the
  // choice of schema tables is compared.
  std::set<std::string> sent;
  for (const auto& q : queries(*cluster, 1))
    if (q.find("schema") != std::string::npos) sent.insert(q);
  EXPECT_EQ(std::set<std::string>(c.full_read.begin(), c.full_read.end()), sent);
  ASSERT_NE(nullptr, owner.table("ks", "t"));
  EXPECT_EQ(2u, owner.table("ks", "t")->columns().size());

  // Drops the queries of the full read, so that the counting below sees what the new table caused.
  cluster->clear_log(1);
  cluster->execute("CREATE TABLE ks.t2 (k int PRIMARY KEY, a int, b int)");
  ASSERT_TRUE(loop.run_until([&] { return owner.table("ks", "t2") != nullptr; }));
  EXPECT_EQ(3u, owner.table("ks", "t2")->columns().size());
  // The name is searched for with its quotes, so it matches the conditions of refresh queries but
  // not the unquoted ks.t2 of the CREATE statement.
  size_t refresh = 0;
  for (const auto& q : queries(*cluster, 1))
    if (q.find("'t2'") != std::string::npos) ++refresh;
  EXPECT_EQ(c.table_refresh_queries, refresh);
  // A partial refresh must add to the metadata already held and not replace it.
  EXPECT_NE(nullptr, owner.table("ks", "t"));
}

// Servers before 3.0 keep their schema in tables of the system keyspace. These three are common to
// all the older releases tested, and later ones add to them.
const std::vector<std::string> LEGACY_12 = {"SELECT * FROM system.schema_keyspaces",
                                            "SELECT * FROM system.schema_columnfamilies",
                                            "SELECT * FROM system.schema_columns"};

// Takes the base list by value and extends that copy, so LEGACY_12 stays unchanged for the other
// cases.
std::vector<std::string> plus(std::vector<std::string> base, const std::vector<std::string>& more) {
  base.insert(base.end(), more.begin(), more.end());
  return base;
}

INSTANTIATE_TEST_SUITE_P(
    Servers, ControlConnectionGenerationTest,
    ::testing::Values(
        GenerationCase{"release_1_2_at_v1", "1.2.19", 1, LEGACY_12, 2},
        GenerationCase{"release_2_0_at_v2", "2.0.17", 2, LEGACY_12, 2},
        GenerationCase{"release_2_1_at_v3", "2.1.21", 3,
                       plus(LEGACY_12, {"SELECT * FROM system.schema_usertypes"}), 2},
        GenerationCase{"release_2_2_at_v4", "2.2.19", 4,
                       plus(LEGACY_12, {"SELECT * FROM system.schema_usertypes",
                                        "SELECT * FROM system.schema_functions",
                                        "SELECT * FROM system.schema_aggregates"}),
                       2},
        GenerationCase{
            "release_3_11_at_v4",
            "3.11.4",
            4,
            {"SELECT * FROM system_schema.keyspaces", "SELECT * FROM system_schema.tables",
             "SELECT * FROM system_schema.views", "SELECT * FROM system_schema.columns",
             "SELECT * FROM system_schema.indexes", "SELECT * FROM system_schema.types",
             "SELECT * FROM system_schema.functions", "SELECT * FROM system_schema.aggregates"},
            4}),
    [](const ::testing::TestParamInfo<GenerationCase>& info) { return info.param.name; });

TEST(ControlConnectionTest, ViewRefreshIsAppliedAsAView) {
  auto cluster = cluster_of(1);
  ASSERT_TRUE(cluster);
  cluster->execute("CREATE KEYSPACE ks WITH replication = {'class': 'SimpleStrategy', "
                   "'replication_factor': 1}");
  cluster->execute("CREATE TABLE ks.t (k int PRIMARY KEY, v int)");
  TestLoop loop;
  TestOwner owner(&loop, *cluster);
  owner.connect();
  ASSERT_TRUE(owner.wait_ready()) << owner.error_message;
  qorsim::ViewDef view;
  view.keyspace = "ks";
  view.name = "by_v";
  view.base_table = "t";
  // The view is keyed by v and clustered by k, the reverse role for the base table's key. Every
  // primary key column of a view has to be filtered with IS NOT NULL, hence the where clause.
  view.partition_key = {"v"};
  view.clustering = {"k"};
  view.where_clause = "v IS NOT NULL AND k IS NOT NULL";
  cluster->add_view(view);
  ASSERT_TRUE(loop.run_until([&] {
    const cass::KeyspaceMetadata* ks = owner.snapshot().get_keyspace("ks");
    return ks != nullptr && ks->get_view("by_v") != nullptr;
  }));
  // Tables and views are refreshed through the same event, so this checks that the result was not
  // also stored as a table.
  EXPECT_EQ(nullptr, owner.table("ks", "by_v"));
}

TEST(ControlConnectionTest, FailedSchemaRefreshReconnectsAndRereadsEverything) {
  auto cluster = cluster_of(1);
  ASSERT_TRUE(cluster);
  TestLoop loop;
  TestOwner owner(&loop, *cluster);
  owner.connect();
  ASSERT_TRUE(owner.wait_ready()) << owner.error_message;
  qorsim::Rule rule;
  // The prefix ends in WHERE, so it matches the refresh of a single keyspace but not the full
  // read, which has no condition. The read after the reconnect can therefore succeed.
  rule.when.query = "SELECT * FROM system_schema.keyspaces WHERE";
  rule.when.query_match = qorsim::RuleCondition::kPrefix;
  rule.when.last_attempt = 1;
  rule.then.kind = qorsim::Reaction::kError;
  uint64_t id = cluster->add_rule(rule);
  LogCapture log;
  cluster->execute("CREATE KEYSPACE ks WITH replication = {'class': 'SimpleStrategy', "
                   "'replication_factor': 1}");
  // The error defuncts the connection; the next one reads the whole schema, ks included.
  ASSERT_TRUE(loop.run_until([&] { return owner.snapshot().get_keyspace("ks") != nullptr; }));
  // One match means the restricted query was sent once and failed, so the ks seen above came from
  // the full read on the new connection.
  EXPECT_EQ(1u, cluster->rule_matches(id));
  EXPECT_TRUE(log.contains("ControlConnection: Error response", CASS_LOG_ERROR)) << log.dump();
  EXPECT_EQ(1, owner.ready_count);
  cluster->clear_rules();
}
