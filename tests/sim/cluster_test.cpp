// The networked cluster: nodes on 127.0.0.x sharing a port, version negotiation, start-up rules,
// events, node stop and restart, request logs and malformed frames. Every test ends with the
// cluster shut down and no connection left open.
#include <gtest/gtest.h>

#include <thread>

#include "cluster.hpp"
#include "raw_client.hpp"
#include "rows.hpp"
#include "sim_test_util.hpp"

using namespace qorsim;
using namespace qorsim_test;

namespace {

// Each test calls start() first, because client() and all_closed() dereference cluster_, which is
// null until then. Tests then talk to a node through client(), which speaks raw frames, or run
// statements through cluster_->execute() without a client connection. Clients held in a test's
// local variables are destroyed before TearDown() runs, so shutdown normally meets connections
// that are already closing.
class ClusterTest : public ::testing::Test {
protected:
  // The configs go by position: the first belongs to node 1, the second to node 2. The function
  // returns void because the ASSERT macros leave it with a plain return.
  void start(int nodes, std::vector<NodeConfig> configs = {}) {
    ClusterConfig config;
    config.nodes = nodes;
    config.node_configs = std::move(configs);
    cluster_ = std::make_unique<Cluster>(config);
    std::string error;
    ASSERT_TRUE(cluster_->start(&error)) << error;
    // No port is set in the config, so tests have to ask port() for the one in use.
    ASSERT_GT(cluster_->port(), 0);
  }

  // Nodes count from 1. Pass startup = false when the test must send the first frame itself, for
  // instance to provoke a refusal or to check what is allowed before STARTUP. The checks are
  // EXPECTs because ASSERT cannot be used in a function that returns a value.
  std::unique_ptr<RawClient> client(int node, int version = 4, bool startup = true) {
    auto c = std::make_unique<RawClient>(version);
    EXPECT_TRUE(c->connect(cluster_->address(node), cluster_->port()));
    if (startup) {
      EXPECT_TRUE(c->startup());
    }
    return c;
  }

  // Waits (bounded) until every node reports no open connection.
  bool all_closed() {
    // Polls 500 times with 10 ms between, so it gives up after about 5 seconds. A single look
    // would not do: a client's close reaches the node some time after the client object is gone.
    for (int i = 0; i < 500; ++i) {
      bool any = false;
      for (int n = 1; n <= cluster_->size(); ++n)
        any = any || cluster_->connection_count(n) > 0;
      if (!any) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  void TearDown() override {
    // Runs after a failed assertion too, and cluster_ is still null if the test stopped before
    // start() created it.
    if (cluster_) cluster_->shutdown();
  }

  std::unique_ptr<Cluster> cluster_;
};

TEST_F(ClusterTest, EveryNodeAnswersOnTheSharedPortWithItsOwnLocalRow) {
  start(3);
  for (int n = 1; n <= 3; ++n) {
    // No STARTUP yet: the OPTIONS below must be answered on a connection that has not started.
    auto c = client(n, 4, false);
    Frame supported = c->call(kOpOptions, "");
    EXPECT_EQ(supported.header.opcode, kOpSupported);
    EXPECT_EQ(supported.header.version, 4);
    ASSERT_TRUE(c->startup());
    Rows local = decode_rows(
        c->call(kOpQuery,
                query_body("SELECT rpc_address, host_id FROM system.local WHERE key='local'", 4)));
    ASSERT_EQ(local.rows.size(), 1u);
    // Node 2, for example, must report 7f000002. The explicit length 3 is needed because the zero
    // bytes would otherwise end the literal after 7f.
    EXPECT_EQ(hex(*local.rows[0][0]),
              hex(Bytes("\x7f\x00\x00", 3) + Bytes(1, static_cast<char>(n))));
    Rows peers = decode_rows(
        c->call(kOpQuery, query_body("SELECT peer, rpc_address, tokens FROM system.peers", 4)));
    // Three nodes less the one that is asked.
    EXPECT_EQ(peers.rows.size(), 2u);
    for (const auto& row : peers.rows)
      EXPECT_NE(*row[0], *local.rows[0][0]) << "a node is never its own peer";
  }
  // Each client lived for one pass of the loop, so by now all three have been destroyed and the
  // counts must fall to zero.
  EXPECT_TRUE(all_closed());
}

TEST_F(ClusterTest, VersionsAboveTheNodesHighestAreRefusedInItsOwnFrameVersion) {
  NodeConfig v2 = NodeConfig::for_release("2.0.17"); // v1 and v2
  start(2, {NodeConfig(), v2});
  // The handshake is skipped because a version 5 STARTUP would itself be refused, and client()
  // would report that as a failure.
  auto c = client(1, 5, false);
  Frame f = c->call(kOpOptions, "");
  EXPECT_EQ(error_code(f), kErrProtocol);
  EXPECT_EQ(error_message(f),
            "Invalid or unsupported protocol version (5); highest supported version is 4");
  EXPECT_EQ(f.header.version, 4);

  auto old = client(2, 3, false);
  // The STARTUP body is empty and would be malformed, yet the error is about the version: the
  // version is checked before the body is decoded.
  Frame g = old->call(kOpStartup, "");
  EXPECT_EQ(g.header.version, 2) << "the answer comes in the node's highest version";
  EXPECT_EQ(error_message(g),
            "Invalid or unsupported protocol version (3); highest supported version is 2");

  // the same connection then settles on version 2 and works
  RawClient v2client(2);
  ASSERT_TRUE(v2client.connect(cluster_->address(2), cluster_->port()));
  ASSERT_TRUE(v2client.startup());
  Rows rows = decode_rows(v2client.call(kOpQuery, query_body("SELECT key FROM system.local", 2)));
  EXPECT_EQ(rows.rows.size(), 1u);
  // a connection keeps the version of its first frame
  v2client.send_raw(RawClient::request(1, kOpOptions, "", 1));
  // Version 1 is one this node supports, so the error comes from the change of version on an
  // established connection and not from the version itself.
  Frame mixed = v2client.read();
  EXPECT_EQ(error_code(mixed), kErrProtocol);
}

// A 3.x node speaks v3 and v4 only. A client below that hears so in its own version, the only
// one it can read, and can step up; v1 and v2 need an older release.
TEST_F(ClusterTest, DefaultNodeRefusesVersionsOneAndTwoInTheClientsVersion) {
  start(2, {NodeConfig(), NodeConfig::for_release("2.2.19")});
  // Each version goes to both nodes. Node 1 refuses it and node 2 serves it, so the outcome
  // follows from the release a node is configured with.
  for (int version : {1, 2}) {
    auto c = client(1, version, false);
    Frame f = c->call(kOpOptions, "");
    EXPECT_EQ(error_code(f), kErrProtocol) << version;
    EXPECT_EQ(f.header.version, version);
    EXPECT_EQ(error_message(f), "Invalid or unsupported protocol version (" +
                                    std::to_string(version) + "); highest supported version is 4");
    auto old = client(2, version);
    Rows rows =
        decode_rows(old->call(kOpQuery, query_body("SELECT key FROM system.local", version)));
    EXPECT_EQ(rows.rows.size(), 1u) << "a 2.2 node serves v" << version;
  }
  // Version 3 is the lowest the default node accepts, so this checks the near side of the limit
  // tested above.
  auto v3 = client(1, 3);
  EXPECT_EQ(
      decode_rows(v3->call(kOpQuery, query_body("SELECT key FROM system.local", 3))).rows.size(),
      1u);
}

// All steps share one connection, and their order matters. The refused STARTUPs must leave it not
// started, so that the valid one still succeeds; the later errors must leave it usable, which the
// closing OPTIONS shows.
TEST_F(ClusterTest, StartupRules) {
  start(1);
  auto c = client(1, 4, false);
  EXPECT_EQ(error_code(c->call(kOpQuery, query_body("SELECT * FROM system.local", 4))),
            kErrProtocol)
      << "before STARTUP";
  Bytes lz4;
  // CQL_VERSION is included so that COMPRESSION is the one thing left to object to.
  Writer(&lz4).string_map({{"CQL_VERSION", "3.0.0"}, {"COMPRESSION", "lz4"}});
  EXPECT_EQ(error_code(c->call(kOpStartup, lz4)), kErrProtocol) << "no compression is offered";
  Bytes none;
  Writer(&none).string_map({});
  EXPECT_EQ(error_code(c->call(kOpStartup, none)), kErrProtocol) << "CQL_VERSION is mandatory";
  ASSERT_TRUE(c->startup());
  EXPECT_EQ(error_code(c->call(kOpStartup, lz4)), kErrProtocol) << "a second STARTUP";
  // The body is sent plain and only the header flag claims compression; the flag alone must be
  // enough for a refusal. send() and read() replace call() here because the flag has to be set.
  c->send(kOpQuery, query_body("SELECT * FROM system.local", 4), 3, kFlagCompression);
  EXPECT_EQ(error_code(c->read()), kErrProtocol) << "a compressed frame";
  Bytes bad_register;
  Writer(&bad_register).string_list({"NOPE"});
  EXPECT_EQ(error_code(c->call(kOpRegister, bad_register)), kErrProtocol);
  // A query starts with a 4-byte length, and this body has just two bytes.
  EXPECT_EQ(error_code(c->call(kOpQuery, unhex("0000"))), kErrProtocol) << "a truncated body";
  EXPECT_EQ(c->call(kOpOptions, "").header.opcode, kOpSupported)
      << "the connection survives its errors";
}

// The change is made through node 2 and watched from both nodes, in v4 and in v2. The listeners
// must register before the CREATE, since they wait for the event it causes.
TEST_F(ClusterTest, SchemaEventsReachOnlyRegisteredConnectionsInTheirVersion) {
  // Node 2 runs a 2.2 release because the default node would refuse the v2 client.
  start(2, {NodeConfig(), NodeConfig::for_release("2.2.19")});
  auto listener = client(1);
  Bytes types;
  Writer(&types).string_list({"SCHEMA_CHANGE", "STATUS_CHANGE"});
  EXPECT_EQ(listener->call(kOpRegister, types).header.opcode, kOpReady);
  auto old = client(2, 2);
  EXPECT_EQ(old->call(kOpRegister, types).header.opcode, kOpReady);
  auto quiet = client(1);
  // The writer is on node 2 while the v4 listener is on node 1, so the event has to cross from one
  // node to the other.
  auto writer = client(2);
  Frame created = writer->call(kOpQuery,
                               query_body("CREATE KEYSPACE ev WITH replication = {'class': "
                                          "'SimpleStrategy', 'replication_factor': '1'}",
                                          4),
                               9);
  ASSERT_EQ(created.header.opcode, kOpResult) << error_message(created);
  EXPECT_EQ(created.header.stream, 9);

  Frame event = listener->read();
  ASSERT_TRUE(event.ok);
  EXPECT_EQ(event.header.opcode, kOpEvent);
  // Events answer no request; stream -1 tells them apart from responses, such as the one on stream
  // 9 above.
  EXPECT_EQ(event.header.stream, -1);
  EXPECT_EQ(hex(event.body),
            hex(schema_change_event_body({"CREATED", "KEYSPACE", "ev", "", {}}, 4)));
  Frame v2event = old->read();
  // Before v3 the body has no target word: change, keyspace, table. A keyspace change is marked by
  // an empty table name, the final 0000; 6576 is "ev".
  EXPECT_EQ(hex(v2event.body), hex(unhex("000d" + text_hex("SCHEMA_CHANGE") + "0007" +
                                         text_hex("CREATED") + "0002 6576 0000")));
  // The loop queues an event before it writes the result that follows it, so the next frame on
  // an unregistered connection would be that event if one had been sent.
  EXPECT_EQ(quiet->call(kOpOptions, "").header.opcode, kOpSupported) << "no event without REGISTER";
  // The writer did not register either, so making the change itself must not earn it an event.
  EXPECT_EQ(writer->call(kOpOptions, "").header.opcode, kOpSupported);

  // This also ends the connections of old and writer, which are on node 2. The listener on node 1
  // stays connected and can report both the stop and the restart.
  ASSERT_TRUE(cluster_->stop_node(2));
  Frame down = listener->read();
  EXPECT_EQ(hex(down.body),
            hex(node_event_body("STATUS_CHANGE", "DOWN", unhex("7f000002"), cluster_->port())));
  ASSERT_TRUE(cluster_->start_node(2));
  Frame up = listener->read();
  EXPECT_EQ(hex(up.body),
            hex(node_event_body("STATUS_CHANGE", "UP", unhex("7f000002"), cluster_->port())));
}

TEST_F(ClusterTest, StoppedNodesCloseConnectionsRefuseNewOnesAndForgetPreparedStatements) {
  start(2);
  auto c = client(2);
  Bytes prepare;
  Writer(&prepare).long_string("SELECT key FROM system.local");
  Frame prepared = c->call(kOpPrepare, prepare);
  ASSERT_EQ(prepared.header.opcode, kOpResult);
  // A prepared result begins with the int kind 4, followed by the id as short bytes. The id is
  // kept for use after the restart.
  Reader pr(prepared.body);
  EXPECT_EQ(pr.i32(), 4);
  Bytes id = pr.short_bytes();
  EXPECT_EQ(cluster_->connection_count(2), 1u);

  ASSERT_TRUE(cluster_->stop_node(2));
  EXPECT_FALSE(cluster_->is_running(2));
  EXPECT_TRUE(c->wait_closed());
  EXPECT_EQ(cluster_->connection_count(2), 0u);
  RawClient refused;
  EXPECT_FALSE(refused.connect(cluster_->address(2), cluster_->port()));
  auto other = client(1);
  EXPECT_EQ(
      decode_rows(other->call(kOpQuery, query_body("SELECT key FROM system.local", 4))).rows.size(),
      1u)
      << "the other node goes on";

  ASSERT_TRUE(cluster_->start_node(2));
  auto again = client(2);
  // A v4 EXECUTE body: the id, consistency 1 (ONE) and a flags byte of 0, meaning no values or
  // options follow.
  Bytes exec;
  Writer w(&exec);
  w.short_bytes(id);
  w.u16(1);
  w.byte(0);
  Frame unprepared = again->call(kOpExecute, exec);
  EXPECT_EQ(error_code(unprepared), kErrUnprepared);
  // An error body starts with the code and the message. Both must be read past to reach the id
  // that this kind of error adds.
  Reader ur(unprepared.body);
  ur.i32();
  ur.string();
  EXPECT_EQ(hex(ur.short_bytes()), hex(id)) << "the error names the unknown id";
  // The two are c and again. The count carries over the restart, and the refused connection
  // attempt is not in it.
  EXPECT_EQ(cluster_->accepted_count(2), 2u);
  // The clients must go before the check, since again and other would otherwise hold their
  // connections open and all_closed() would run into its time limit.
  c.reset();
  again.reset();
  other.reset();
  EXPECT_TRUE(all_closed());
}

TEST_F(ClusterTest, RequestLogKeepsTheDecodedFields) {
  start(1);
  cluster_->execute("CREATE KEYSPACE lg WITH replication = {'class': 'SimpleStrategy', "
                    "'replication_factor': '1'}");
  cluster_->execute("CREATE TABLE lg.t (k int PRIMARY KEY, v int)");
  auto c = client(1);
  // Cleared after client() has done its handshake; otherwise the STARTUP would be the first entry
  // and log[0] would not be the INSERT.
  cluster_->clear_log(1);
  Bytes params;
  Writer w(&params);
  // The optional fields must follow in the protocol's fixed order: values, page size, paging
  // state, timestamp. The first value is 4 bytes long and holds the int 7; the paging state is 2
  // bytes long.
  w.u16(2);
  w.i32(4);
  w.raw(be32(7));
  w.i32(-2);  // unset
  w.i32(100); // page size
  w.i32(2);
  w.raw("ps");
  w.i64(12345);
  Bytes body;
  Writer b(&body);
  // The custom payload comes ahead of the query. The node knows to expect it from the
  // kFlagCustomPayload bit set in the header when the frame is sent.
  b.bytes_map({{"tag", "xy"}});
  b.long_string("INSERT INTO lg.t (k, v) VALUES (?, ?)");
  b.u16(6); // LOCAL_QUORUM
  // One bit for each field in params: 0x01 values, 0x04 page size, 0x08 paging state, 0x20
  // timestamp. Adding or dropping a field there means changing this byte too.
  b.byte(0x01 | 0x04 | 0x08 | 0x20);
  b.raw(params);
  c->send(kOpQuery, body, 42, kFlagCustomPayload);
  Frame r = c->read();
  EXPECT_EQ(r.header.opcode, kOpResult) << error_message(r);

  Bytes batch;
  Writer bw(&batch);
  // Batch type 1 is unlogged. Then come one statement, kind 0 for a query string, its text, one
  // value of length -1 (null), consistency ONE and no flags.
  bw.byte(1);
  bw.u16(1);
  bw.byte(0);
  bw.long_string("DELETE FROM lg.t WHERE k = ?");
  bw.u16(1);
  bw.i32(-1);
  bw.u16(1);
  bw.byte(0);
  Frame br = c->call(kOpBatch, batch, 43);
  // The null is well formed on the wire, so the request decodes and fails later, as invalid and
  // not as a protocol error. That is why it can still be logged with its fields.
  EXPECT_EQ(error_code(br), kErrInvalid) << "a null partition key";

  auto log = cluster_->log(1);
  // Fatal on a wrong size, because the references below index into this vector.
  ASSERT_EQ(log.size(), 2u);
  const LogEntry& e = log[0];
  EXPECT_EQ(e.version, 4);
  EXPECT_EQ(e.opcode, kOpQuery);
  EXPECT_EQ(e.stream, 42);
  EXPECT_EQ(e.flags, kFlagCustomPayload);
  EXPECT_EQ(e.query, "INSERT INTO lg.t (k, v) VALUES (?, ?)");
  EXPECT_EQ(e.consistency, 6);
  ASSERT_EQ(e.values.size(), 2u);
  EXPECT_EQ(hex(e.values[0].data), "00000007");
  EXPECT_EQ(e.values[1].kind, WireValue::kUnset);
  EXPECT_EQ(e.page_size, 100);
  // value_or() turns an absent field into a plain mismatch, since its default differs from the
  // expected value.
  EXPECT_EQ(e.paging_state.value_or(""), "ps");
  EXPECT_EQ(e.timestamp.value_or(0), 12345);
  ASSERT_EQ(e.custom_payload.size(), 1u);
  EXPECT_EQ(e.custom_payload[0].second, "xy");
  EXPECT_EQ(e.response_opcode, kOpResult);
  EXPECT_GT(e.connection_id, 0u);
  EXPECT_GT(e.time_us, 0);
  const LogEntry& be = log[1];
  // A batch keeps its statements and their values in children, one entry for each, while the type
  // and the error code belong to the batch as a whole.
  EXPECT_EQ(be.batch_type, 1);
  ASSERT_EQ(be.children.size(), 1u);
  EXPECT_EQ(be.children[0].query, "DELETE FROM lg.t WHERE k = ?");
  EXPECT_EQ(be.children[0].values[0].kind, WireValue::kNull);
  EXPECT_EQ(be.error_code, kErrInvalid);
  EXPECT_NE(log_entry_json(e).find("\"unset\":true"), std::string::npos);
}

TEST_F(ClusterTest, LogsArePerConnectionToo) {
  start(1);
  auto a = client(1);
  auto b = client(1);
  b->call(kOpOptions, "");
  auto all = cluster_->log(1);
  // Two STARTUPs and one OPTIONS. The OPTIONS was sent last, so the last entry gives the
  // connection id of b.
  ASSERT_EQ(all.size(), 3u);
  uint64_t b_id = all.back().connection_id;
  auto only_b = cluster_->log(1, b_id);
  ASSERT_EQ(only_b.size(), 2u);
  EXPECT_EQ(only_b[0].opcode, kOpStartup);
  EXPECT_EQ(only_b[1].opcode, kOpOptions);
  EXPECT_EQ(cluster_->connection_count(1), 2u);
}

// Version 1 end to end: 8-byte headers, QUERY without flags, EXECUTE with its own layout, and
// collections with 2-byte counts and sizes both ways.
TEST_F(ClusterTest, Version1EndToEnd) {
  start(1, {NodeConfig::for_release("2.2.19")});
  cluster_->execute("CREATE KEYSPACE one WITH replication = {'class': 'SimpleStrategy', "
                    "'replication_factor': '1'}");
  cluster_->execute("CREATE TABLE one.t (k int PRIMARY KEY, l list<int>)");
  auto c = client(1, 1);
  Bytes prepare;
  Writer(&prepare).long_string("INSERT INTO one.t (k, l) VALUES (?, ?)");
  Frame prepared = c->call(kOpPrepare, prepare);
  ASSERT_EQ(prepared.header.opcode, kOpResult) << error_message(prepared);
  EXPECT_EQ(prepared.header.version, 1);
  Reader pr(prepared.body);
  pr.i32();
  Bytes id = pr.short_bytes();
  Bytes exec;
  Writer w(&exec);
  // The v1 layout puts the consistency after the values and has no flags byte: id, count, key 1,
  // the list, then consistency ONE.
  w.short_bytes(id);
  w.u16(2);
  w.bytes(be32(1));
  w.bytes(unhex("0002 0004 00000007 0004 00000008")); // [7, 8] in the v1 form
  w.u16(1);
  Frame done = c->call(kOpExecute, exec);
  EXPECT_EQ(done.header.opcode, kOpResult) << error_message(done);
  Rows rows = decode_rows(c->call(kOpQuery, query_body("SELECT l FROM one.t WHERE k = 1", 1)));
  ASSERT_EQ(rows.rows.size(), 1u);
  EXPECT_EQ(hex(*rows.rows[0][0]), hex(unhex("0002 0004 00000007 0004 00000008")));
  // Read through the cluster itself, so no v1 conversion is applied. The same list takes 14 bytes
  // in v1 form (2 + 2 × 6) and 20 as stored (4 + 2 × 8).
  Result stored = cluster_->execute("SELECT l FROM one.t WHERE k = 1");
  EXPECT_EQ(hex(*stored.rows[0][0]), hex(unhex("00000002 00000004 00000007 00000004 00000008")))
      << "kept in the v3 form";
}

TEST_F(ClusterTest, PipelinedRequestsAreAnsweredOnTheirStreams) {
  start(1);
  auto c = client(1);
  Bytes all;
  // The streams run from 100 to 20000, so most need both bytes of the stream field, and the
  // largest still fits an int16_t.
  for (int s = 1; s <= 200; ++s) {
    all += RawClient::request(4, kOpQuery, query_body("SELECT key FROM system.local", 4),
                              static_cast<int16_t>(s * 100));
  }
  ASSERT_TRUE(c->send_raw(all));
  // The answers are expected in the order of the requests, although the stream ids would let a
  // client accept any order.
  for (int s = 1; s <= 200; ++s) {
    Frame f = c->read();
    ASSERT_TRUE(f.ok);
    EXPECT_EQ(f.header.stream, s * 100);
  }
}

TEST_F(ClusterTest, TracedRequestsGetATracingIdBeforeTheResult) {
  start(1);
  auto c = client(1);
  c->send(kOpQuery, query_body("SELECT key FROM system.local", 4), 7, kFlagTracing);
  Frame f = c->read();
  EXPECT_EQ(f.header.flags, kFlagTracing);
  // 20 is the 16-byte id plus the 4-byte result kind. The assertion is fatal because substr()
  // throws when its start lies past the end.
  ASSERT_GE(f.body.size(), 20u);
  EXPECT_EQ(hex(f.body.substr(16, 4)), "00000002") << "the rows result follows the 16-byte id";
}

TEST_F(ClusterTest, PagingOverTheWire) {
  start(1);
  cluster_->execute("CREATE KEYSPACE pg WITH replication = {'class': 'SimpleStrategy', "
                    "'replication_factor': '1'}");
  // k is the partition key and c the clustering column, so the five rows share partition 1 and
  // come back ordered by c, from 0 to 4.
  cluster_->execute("CREATE TABLE pg.t (k int, c int, PRIMARY KEY (k, c))");
  for (int i = 0; i < 5; ++i)
    cluster_->execute("INSERT INTO pg.t (k, c) VALUES (1, " + std::to_string(i) + ")");
  auto c = client(1);
  Rows first = decode_rows(c->call(kOpQuery, query_body("SELECT c FROM pg.t", 4, 0x04, be32(2))));
  EXPECT_EQ(first.rows.size(), 2u);
  ASSERT_TRUE(first.paging_state);
  // 0x0002 is the has-more-pages flag.
  EXPECT_TRUE(first.flags & 0x0002);
  // Page size comes before paging state, matching the order of flags 0x04 and 0x08.
  Bytes extra = be32(2);
  Writer(&extra).bytes(*first.paging_state);
  Rows second =
      decode_rows(c->call(kOpQuery, query_body("SELECT c FROM pg.t", 4, 0x04 | 0x08, extra)));
  ASSERT_EQ(second.rows.size(), 2u);
  // The first page held c = 0 and 1, so the second must resume at 2 with no row repeated or
  // skipped.
  EXPECT_EQ(hex(*second.rows[0][0]), "00000002");
}

// Unlike the errors in StartupRules, these are faults of the frame header and end the connection.
// The first has the direction bit 0x80 set in its version byte. The second announces 2147483647
// bytes and sends none, so the node has to refuse it on the header alone.
TEST_F(ClusterTest, MalformedFramesGetAProtocolErrorAndTheConnectionCloses) {
  start(1);
  struct Case {
    const char* name;
    Bytes frame;
  } cases[] = {
      {"response direction", unhex("84 00 0001 05 00000000")},
      {"body over the limit", unhex("04 00 0001 07 7fffffff")},
  };
  for (const auto& k : cases) {
    // A new client for each case, since the previous connection has been closed by the node.
    auto c = client(1);
    c->send_raw(k.frame);
    Frame f = c->read();
    EXPECT_EQ(error_code(f), kErrProtocol) << k.name;
    EXPECT_TRUE(c->wait_closed()) << k.name;
  }
  EXPECT_TRUE(all_closed());
}

TEST_F(ClusterTest, ShutdownWithOpenConnectionsAndPartialFrames) {
  start(3);
  auto a = client(1);
  auto b = client(3);
  // The header announces 0x100 = 256 bytes and two follow. Shutdown must not wait for the other
  // 254.
  b->send_raw(unhex("04 00 0001 07 00000100 0000")); // a frame cut short
  cluster_->shutdown();
  EXPECT_TRUE(a->wait_closed());
  EXPECT_TRUE(b->wait_closed());
  cluster_->shutdown(); // twice is fine
  std::string error;
  // The same Cluster object is started again, and the client below asks it afresh for address and
  // port.
  ASSERT_TRUE(cluster_->start(&error)) << "a shut-down cluster starts again: " << error;
  auto c = client(2);
  EXPECT_EQ(c->call(kOpOptions, "").header.opcode, kOpSupported);
}

} // namespace
