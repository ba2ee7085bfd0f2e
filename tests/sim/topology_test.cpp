// Node control (refusing, silent and paused nodes, closing connections, adding, removing and
// moving nodes), the events it pushes, pushed events of any shape, and the faults of the system
// tables: missing or odd addresses, phantom peers, changed locations and schema disagreement.
#include <gtest/gtest.h>

#include <thread>

#include "cluster.hpp"
#include "raw_client.hpp"
#include "rows.hpp"
#include "sim_test_util.hpp"

using namespace qorsim;
using namespace qorsim_test;

namespace {

// The event types are sent as a CQL string list, the body of a REGISTER request.
Bytes register_body(const std::vector<std::string>& types) {
  Bytes b;
  Writer(&b).string_list(types);
  return b;
}

// Fixture for clusters of several nodes, numbered from 1. Its members are public because the check
// functions in SystemTableFaults call query() through a TopologyTest reference, which C++ does not
// allow for protected members of a base class.
class TopologyTest : public ::testing::Test {
public:
  // The configurations are matched to nodes by position, the first one to node 1. The list may be
  // left empty.
  void start(int nodes, std::vector<NodeConfig> configs = {}) {
    ClusterConfig config;
    config.nodes = nodes;
    config.node_configs = std::move(configs);
    cluster_ = std::make_unique<Cluster>(config);
    std::string error;
    ASSERT_TRUE(cluster_->start(&error)) << error;
  }
  void TearDown() override {
    if (cluster_) cluster_->shutdown();
  }
  // Returns null when the connection is refused, which tests use to check that a node is
  // unreachable. Pass startup = false for a node that will not answer, since the CQL startup could
  // not complete there.
  std::unique_ptr<RawClient> client(int node, bool startup = true) {
    auto c = std::make_unique<RawClient>(4);
    if (!c->connect(cluster_->address(node), cluster_->port())) return nullptr;
    if (startup) {
      EXPECT_TRUE(c->startup());
    }
    return c;
  }
  // Subscribes to topology and status events but not to schema changes. call() has consumed the
  // READY reply, so the next frame read from this client can be an event.
  std::unique_ptr<RawClient> listener(int node) {
    auto c = client(node);
    EXPECT_EQ(
        c->call(kOpRegister, register_body({"TOPOLOGY_CHANGE", "STATUS_CHANGE"})).header.opcode,
        kOpReady);
    return c;
  }
  // The 4 is the protocol version of the query body and must match the version client() connects
  // with.
  Rows query(RawClient& c, const std::string& q) {
    return decode_rows(c.call(kOpQuery, query_body(q, 4)));
  }
  std::unique_ptr<Cluster> cluster_;
};

// Node n has the address 127.0.0.n, so node 2 becomes 7f000002. The explicit length 3 is needed
// because the literal contains NUL bytes.
std::string event_hex(const std::string& type, const std::string& change, int node, int port) {
  return hex(node_event_body(type, change,
                             Bytes("\x7f\x00\x00", 3) + Bytes(1, static_cast<char>(node)), port));
}

// Checks exactly the next frame, so events must be expected in the order they are pushed, and an
// unexpected extra one makes the following check fail. Server events use stream -1.
void expect_event(RawClient& c, const std::string& type, const std::string& change, int node,
                  int port) {
  Frame f = c.read();
  ASSERT_TRUE(f.ok);
  EXPECT_EQ(f.header.stream, -1);
  EXPECT_EQ(f.header.opcode, kOpEvent);
  EXPECT_EQ(hex(f.body), event_hex(type, change, node, port));
}

TEST_F(TopologyTest, RefusingSilentAndClosedNodes) {
  start(2);
  // Opened before the mode changes, to show that refusing new connections leaves existing ones
  // working.
  auto open = client(2);
  ASSERT_TRUE(cluster_->set_accept_mode(2, Cluster::AcceptMode::kRefuse));
  EXPECT_EQ(client(2, false), nullptr);                                    // connect refused
  EXPECT_EQ(query(*open, "SELECT key FROM system.local").rows.size(), 1u); // open ones stay
  ASSERT_TRUE(cluster_->set_accept_mode(2, Cluster::AcceptMode::kSilent));
  // The node still accepts the connection in silent mode; it just never replies. That is why
  // startup is skipped and OPTIONS is sent without waiting for an answer.
  auto silent = client(2, false);
  ASSERT_NE(silent, nullptr);
  silent->send(kOpOptions, "");
  EXPECT_FALSE(silent->read(200).ok);
  EXPECT_TRUE(cluster_->is_running(2));
  ASSERT_TRUE(cluster_->set_accept_mode(2, Cluster::AcceptMode::kNormal));
  auto other = client(2);
  ASSERT_NE(other, nullptr);
  // Kept in a variable so that the connection stays open until it is counted.
  auto another = client(2);
  // The four are open, silent, other and another. The refused attempt left no connection behind.
  EXPECT_EQ(cluster_->connection_ids(2).size(), 4u);
  EXPECT_EQ(cluster_->close_connections(2), 4u);
  EXPECT_TRUE(other->wait_closed());
  EXPECT_TRUE(open->wait_closed());
}

TEST_F(TopologyTest, PausedConnectionIsServedOnceResumed) {
  start(1);
  auto c = client(1);
  auto ids = cluster_->connection_ids(1);
  // An ASSERT, because ids[0] is used below.
  ASSERT_EQ(ids.size(), 1u);
  ASSERT_TRUE(cluster_->pause_reading(1, ids[0], true));
  // Clearing after the pause removes the startup requests, so an empty log later proves that the
  // query has not been read.
  cluster_->clear_log(1);
  // Stream 9 ties the late answer to this request.
  c->send(kOpQuery, query_body("SELECT key FROM system.local", 4), 9);
  EXPECT_FALSE(c->read(200).ok);
  EXPECT_TRUE(cluster_->log(1).empty());
  ASSERT_TRUE(cluster_->pause_reading(1, ids[0], false));
  // Nothing is sent again: the query waited on the connection and is answered after the resume.
  Frame f = c->read();
  ASSERT_TRUE(f.ok);
  EXPECT_EQ(f.header.stream, 9);
  // An unknown connection id is reported as false.
  EXPECT_FALSE(cluster_->pause_reading(1, 12345, true));
}

TEST_F(TopologyTest, AddRemoveAndMoveNodesPushTopologyEvents) {
  start(2);
  // Listens on node 1, which stays up through the whole test while nodes 2 and 3 come and go.
  auto events = listener(1);
  const int port = cluster_->port();
  NodeConfig third;
  third.data_center = "dc2";
  // The new node takes the next free number, 3 after the two started above.
  ASSERT_EQ(cluster_->add_node(third), 3);
  expect_event(*events, "TOPOLOGY_CHANGE", "NEW_NODE", 3, port);
  // Its port is open by then, so the cluster also says it is UP, as a real one does.
  expect_event(*events, "STATUS_CHANGE", "UP", 3, port);
  // The listener's connection also serves queries, after the events pushed so far have been read.
  // A node does not list itself, so node 1 shows peers 2 and 3.
  EXPECT_EQ(query(*events, "SELECT peer FROM system.peers").rows.size(), 2u);
  auto c3 = client(3);
  ASSERT_NE(c3, nullptr);
  EXPECT_EQ(column_texts(query(*c3, "SELECT data_center FROM system.local"), "data_center"),
            std::vector<std::string>{"dc2"});

  ASSERT_TRUE(cluster_->move_node(3, {"42"}));
  expect_event(*events, "TOPOLOGY_CHANGE", "MOVED_NODE", 3, port);
  EXPECT_EQ(cluster_->tokens(3), std::vector<std::string>{"42"});

  // Removal is announced by REMOVED_NODE alone. The next event checked is DOWN for node 2, so a
  // DOWN for node 3 would fail that check.
  ASSERT_TRUE(cluster_->remove_node(3));
  expect_event(*events, "TOPOLOGY_CHANGE", "REMOVED_NODE", 3, port);
  EXPECT_TRUE(c3->wait_closed());
  EXPECT_EQ(client(3, false), nullptr);
  EXPECT_EQ(query(*events, "SELECT peer FROM system.peers").rows.size(), 1u);
  // A removed node cannot be started again, unlike the stopped one below.
  EXPECT_FALSE(cluster_->start_node(3));

  // stop and start push STATUS_CHANGE on the same address
  ASSERT_TRUE(cluster_->stop_node(2));
  expect_event(*events, "STATUS_CHANGE", "DOWN", 2, port);
  ASSERT_TRUE(cluster_->start_node(2));
  expect_event(*events, "STATUS_CHANGE", "UP", 2, port);
  EXPECT_NE(client(2), nullptr);
}

TEST_F(TopologyTest, PushedEventsOfAnyShape) {
  start(2);
  auto events = listener(1);
  // Never sends REGISTER, so it serves as the control: registered events must not reach it.
  auto unregistered = client(1);
  cluster_->push_node_event(2, "STATUS_CHANGE", "DOWN");
  expect_event(*events, "STATUS_CHANGE", "DOWN", 2, cluster_->port());
  // An event about the node itself reaches its own connections when asked.
  cluster_->push_node_event(1, "TOPOLOGY_CHANGE", "MOVED_NODE", false);
  expect_event(*events, "TOPOLOGY_CHANGE", "MOVED_NODE", 1, cluster_->port());
  // A malformed body, a non-EVENT on stream -1, raw bytes.
  cluster_->push_event_body(1, Bytes("\x00\x05SHORT", 7));
  // The body is a well-formed string, length 5 and then "SHORT", but it ends where an event's
  // remaining fields should follow.
  Frame bad = events->read();
  EXPECT_EQ(hex(bad.body), "000553484f5254");
  // The last two arguments choose the opcode and the stream, so a frame of another kind can arrive
  // on the stream used for events.
  cluster_->push_event_body(1, Bytes("\x00\x00\x00\x01", 4), kOpResult, -1);
  Frame result = events->read();
  EXPECT_EQ(result.header.opcode, kOpResult);
  EXPECT_EQ(result.header.stream, -1);
  cluster_->push_raw(1, Bytes("\x84\x00\xff\xff\x0c\x00\x00\x00\x00", 9));
  // The nine raw bytes are a complete v4 header: response version 84, no flags, stream ffff (-1),
  // opcode 0c for EVENT and length 0. push_raw writes to connections whether or not they
  // registered.
  Frame empty_event = events->read();
  EXPECT_EQ(empty_event.header.opcode, kOpEvent);
  EXPECT_EQ(empty_event.header.length, 0u);
  // The unregistered connection heard only the raw bytes.
  Frame raw = unregistered->read();
  EXPECT_EQ(raw.header.opcode, kOpEvent);
  EXPECT_EQ(raw.header.length, 0u);
}

TEST_F(TopologyTest, SystemTableFaults) {
  start(3);
  auto c1 = client(1);
  // node is the one given the fault, while check always runs through the client on node 1. Faults
  // on nodes 2 and 3 are therefore seen in node 1's peers rows, and faults on node 1 mostly in its
  // local row.
  struct Case {
    const char* name;
    int node;
    SystemFaults faults;
    std::function<void(TopologyTest&, RawClient&)> check;
  };
  // Each object carries a single fault, so a failing case points to one cause.
  SystemFaults empty_local, null_rpc, any_rpc, long_rpc, self_peer, bad_peer, ghosts;
  empty_local.empty_local = true;
  null_rpc.rpc_address = SystemFaults::kNull;
  any_rpc.rpc_address = SystemFaults::kBindAny;
  long_rpc.rpc_address = SystemFaults::kBadLength;
  self_peer.peer_is_self = true;
  bad_peer.peer_address_bad_length = true;
  ghosts.ghost_peers = {"127.0.0.9"};
  std::vector<Case> cases = {
      {"empty_local", 1, empty_local,
       [](TopologyTest& t, RawClient& c) {
         EXPECT_TRUE(t.query(c, "SELECT * FROM system.local WHERE key='local'").rows.empty());
       }},
      {"null_rpc_address", 2, null_rpc,
       [](TopologyTest& t, RawClient& c) {
         // A null column appears as the text "<null>" in column_texts, which keeps it apart from
         // an empty value.
         EXPECT_EQ(
             column_texts(t.query(c, "SELECT rpc_address FROM system.peers WHERE peer='127.0.0.2'"),
                          "rpc_address"),
             std::vector<std::string>{"<null>"});
       }},
      {"bind_any_rpc_address", 1, any_rpc,
       [](TopologyTest& t, RawClient& c) {
         EXPECT_EQ(column_texts(t.query(c, "SELECT rpc_address FROM system.local"), "rpc_address"),
                   std::vector<std::string>{Bytes(4, '\0')});
       }},
      {"rpc_address_of_bad_length", 1, long_rpc,
       [](TopologyTest& t, RawClient& c) {
         auto v = column_texts(t.query(c, "SELECT rpc_address FROM system.local"), "rpc_address");
         ASSERT_EQ(v.size(), 1u);
         // An IPv4 address has four bytes, so five make the value invalid as an address.
         EXPECT_EQ(v[0].size(), 5u);
       }},
      {"peer_equal_to_the_node", 1, self_peer,
       [](TopologyTest& t, RawClient& c) {
         auto peers = column_texts(t.query(c, "SELECT peer FROM system.peers"), "peer");
         // The two real peers, plus the node listed as its own peer.
         EXPECT_EQ(peers.size(), 3u);
         EXPECT_NE(std::find(peers.begin(), peers.end(), Bytes("\x7f\x00\x00\x01", 4)),
                   peers.end());
       }},
      {"peer_address_of_bad_length", 3, bad_peer,
       [](TopologyTest& t, RawClient& c) {
         auto peers = column_texts(t.query(c, "SELECT peer FROM system.peers"), "peer");
         ASSERT_EQ(peers.size(), 2u);
         // Rows follow the node order: node 2 comes first, then node 3 with the faulty address.
         EXPECT_EQ(peers[1].size(), 5u);
       }},
      {"peer_that_is_not_running", 1, ghosts,
       [](TopologyTest& t, RawClient& c) {
         auto peers = column_texts(t.query(c, "SELECT peer FROM system.peers"), "peer");
         EXPECT_NE(std::find(peers.begin(), peers.end(), Bytes("\x7f\x00\x00\x09", 4)),
                   peers.end());
       }},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    ASSERT_TRUE(cluster_->set_system_faults(tc.node, tc.faults));
    // An ASSERT that fails inside a check leaves only that check, so the reset below still runs.
    tc.check(*this, *c1);
    // A default SystemFaults clears the fault, so the next case starts from correct tables.
    cluster_->set_system_faults(tc.node, SystemFaults{});
  }

  // Changed rack and data center, seen by the other nodes.
  ASSERT_TRUE(cluster_->set_location(2, "dc9", "rack9"));
  Rows peer2 = query(*c1, "SELECT data_center, rack FROM system.peers WHERE peer='127.0.0.2'");
  EXPECT_EQ(column_texts(peer2, "data_center"), std::vector<std::string>{"dc9"});
  EXPECT_EQ(column_texts(peer2, "rack"), std::vector<std::string>{"rack9"});
}

TEST_F(TopologyTest, SchemaVersionsDisagreeForAWhile) {
  NodeConfig lagging;
  // Node 2 takes on a schema change 1500 ms late, while node 1 has no delay set.
  lagging.schema_lag_ms = 1500;
  start(2, {NodeConfig{}, lagging});
  auto c1 = client(1);
  auto c2 = client(2);
  // Reads the version from the local row of whichever node the client is connected to. The [0]
  // relies on that query returning a row.
  auto version_of = [&](RawClient& c) {
    return column_texts(query(c, "SELECT schema_version FROM system.local"), "schema_version")[0];
  };
  Bytes before = version_of(*c1);
  EXPECT_EQ(version_of(*c2), before);
  ASSERT_EQ(c1->call(kOpQuery, query_body("CREATE KEYSPACE lag WITH replication = {'class': "
                                          "'SimpleStrategy', 'replication_factor': 1}",
                                          4))
                .header.opcode,
            kOpResult);
  Bytes after = version_of(*c1);
  EXPECT_NE(after, before);
  // Holds only while the lag is running, so nothing slow may be placed between the CREATE and this
  // line.
  EXPECT_EQ(version_of(*c2), before); // still the old one
  bool agreed = false;
  // Polls up to 100 times with 50 ms pauses, about 5 seconds, which leaves ample room beyond the
  // 1.5 second lag.
  for (int i = 0; i < 100 && !agreed; ++i) {
    agreed = version_of(*c2) == after;
    if (!agreed) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(agreed);

  // A fixed version for one node, also in the others' peers rows.
  Bytes fixed = unhex("00112233445566778899aabbccddeeff");
  // The 32 hex digits give 16 bytes, the size of a UUID. The override replaces the computed
  // version both in node 2's local row and in the row node 1 keeps for it.
  ASSERT_TRUE(cluster_->set_schema_version(2, fixed));
  EXPECT_EQ(version_of(*c2), fixed);
  EXPECT_EQ(column_texts(query(*c1, "SELECT schema_version FROM system.peers"), "schema_version"),
            std::vector<std::string>{fixed});
  // Removing the override brings back the version of the current schema, so node 2 agrees with
  // node 1 again and does not return to the one from before the CREATE.
  ASSERT_TRUE(cluster_->set_schema_version(2, std::nullopt));
  EXPECT_EQ(version_of(*c2), after);
}

TEST_F(TopologyTest, PartitionersShapeTheTokens) {
  NodeConfig random, ordered;
  random.partitioner = "org.apache.cassandra.dht.RandomPartitioner";
  ordered.partitioner = "org.apache.cassandra.dht.ByteOrderedPartitioner";
  // The two nodes use different partitioners, so one cluster covers both token formats.
  start(2, {random, ordered});
  for (const auto& t : cluster_->tokens(1)) {
    // 2^127 has 39 decimal digits, which sets the upper limit on the length.
    EXPECT_LE(t.size(), 39u);
    EXPECT_EQ(t.find_first_not_of("0123456789"), std::string::npos) << t;
    EXPECT_GT(t.size(), 30u) << t; // well into the 0 .. 2^127 range
  }
  for (const auto& t : cluster_->tokens(2)) {
    // Byte-ordered tokens are written as lowercase hex here, 16 digits for 8 bytes.
    EXPECT_EQ(t.size(), 16u);
    EXPECT_EQ(t.find_first_not_of("0123456789abcdef"), std::string::npos) << t;
  }
  auto c = client(2);
  // The configured class must also be what the node reports to clients, since drivers choose how
  // to read tokens by it.
  EXPECT_EQ(column_texts(query(*c, "SELECT partitioner FROM system.local"), "partitioner"),
            std::vector<std::string>{"org.apache.cassandra.dht.ByteOrderedPartitioner"});
}

} // namespace
