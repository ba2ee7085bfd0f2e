// One connection against qor-sim: the start-up exchange, error classification, heartbeats and
// the idle timeout, frames the connection must refuse, end of stream, the connect timeout, write
// batching and the write-bytes water marks. Every test ends with its connection closed and the
// loop closed cleanly.
#include "connection_test_support.hpp"

#include "protocol/requests/register_request.hpp"
#include "protocol/requests/startup_request.hpp"
#include "protocol/responses/error_response.hpp"
#include "protocol/responses/result_response.hpp"

#include <gtest/gtest.h>

#include <cstring>

using namespace qor_test;
using cass::Connection;

namespace {

// Reduces a log to its opcodes in arrival order, so that one comparison checks which requests were
// sent, their order and that nothing else came between.
std::vector<uint8_t> opcodes(const std::vector<qorsim::LogEntry>& log) {
  std::vector<uint8_t> out;
  for (const auto& e : log)
    out.push_back(e.opcode);
  return out;
}

class StartupSequenceTest : public ConnectionTest, public ::testing::WithParamInterface<int> {};

TEST_P(StartupSequenceTest, EventsAndKeyspace) {
  // Versions 1 and 2 need the older release; versions 3 and 4 run against the default node.
  START_OR_SKIP(GetParam() < 3 ? release_cluster("2.2.19") : qorsim::ClusterConfig{});
  // The keyspace has to exist before the connection starts, because the start-up ends with a USE
  // that the node would otherwise refuse.
  cluster->execute("CREATE KEYSPACE ks WITH replication = {'class': 'SimpleStrategy', "
                   "'replication_factor': 1}");
  Connection* connection = connect_and_wait(GetParam(), "ks", 7);
  ASSERT_NE(nullptr, connection) << listener->record.message;
  EXPECT_EQ("ks", connection->keyspace());
  EXPECT_TRUE(connection->is_ready());

  std::vector<qorsim::LogEntry> log = connection_log(*cluster, 1);
  // REGISTER comes before USE, and both after STARTUP. This is an ASSERT because the checks below
  // index log[0] to log[3].
  ASSERT_EQ((std::vector<uint8_t>{qorsim::kOpOptions, qorsim::kOpStartup, qorsim::kOpRegister,
                                  qorsim::kOpQuery}),
            opcodes(log));
  // The very first frame already carries the requested version; there is no probing with another
  // one.
  EXPECT_EQ(GetParam(), log[0].version);
  EXPECT_EQ((std::vector<std::pair<std::string, std::string>>{{"CQL_VERSION", "3.0.0"}}),
            log[1].options);
  EXPECT_EQ((std::vector<std::string>{"TOPOLOGY_CHANGE", "STATUS_CHANGE", "SCHEMA_CHANGE"}),
            log[2].event_types);
  EXPECT_EQ("USE \"ks\"", log[3].query);
}

// With neither events nor a keyspace the start-up has two requests fewer, and the answer to
// STARTUP alone makes the connection ready.
TEST_P(StartupSequenceTest, WithoutEventsOrKeyspaceReadyEndsTheStartUp) {
  START_OR_SKIP(GetParam() < 3 ? release_cluster("2.2.19") : qorsim::ClusterConfig{});
  Connection* connection = connect_and_wait(GetParam());
  ASSERT_NE(nullptr, connection) << listener->record.message;
  EXPECT_EQ((std::vector<uint8_t>{qorsim::kOpOptions, qorsim::kOpStartup}),
            opcodes(connection_log(*cluster, 1)));
  // The availability change came with READY.
  ASSERT_EQ(1u, listener->record.availability.size());
  EXPECT_TRUE(listener->record.availability[0].first);
}

INSTANTIATE_TEST_SUITE_P(Versions, StartupSequenceTest, ::testing::Values(1, 2, 3, 4));

TEST(StartupRequestTest, BodyIsTheCqlVersionAlone) {
  cass::StartupRequest request;
  cass::BufferVec bufs;
  // The body is a string map: 2 bytes for the entry count, 2 + 11 for "CQL_VERSION" and 2 + 5 for
  // "3.0.0", which makes 22. Any further start-up option would raise the sum.
  EXPECT_EQ(22, request.encode(4, cass::EncodeContext(request), &bufs).size());
}

// The name holds a double quote and a second statement. Doubling the inner quote keeps all of it
// inside one quoted identifier, so the node sees a single USE of a keyspace that does not exist
// and answers with an error.
TEST_F(ConnectionTest, KeyspaceIsSentQuoted) {
  START_OR_SKIP();
  connect_and_wait(4, "we\"ird; DROP KEYSPACE x");
  wait_closed();
  std::vector<qorsim::LogEntry> log = connection_log(*cluster, 1);
  // OPTIONS, STARTUP and the USE query. No events were asked for, so there is no REGISTER and the
  // query sits at index 2.
  ASSERT_EQ(3u, log.size());
  EXPECT_EQ("USE \"we\"\"ird; DROP KEYSPACE x\"", log[2].query);
  EXPECT_EQ(Connection::CONNECTION_ERROR_KEYSPACE, listener->record.error);
  EXPECT_EQ(0u, log[2].query.find("USE \""));
  EXPECT_EQ(0u, listener->record.message.find("Received error response 'Keyspace "));
}

// An error that the node sends during start-up, and the kind that the connection must derive from
// it. Code and message count together, so the table varies one while keeping the other.
struct Classification {
  const char* name;
  int32_t code;
  const char* message;
  Connection::ConnectionError expected;
};

class ErrorClassificationTest : public ConnectionTest,
                                public ::testing::WithParamInterface<Classification> {};

TEST_P(ErrorClassificationTest, StartupError) {
  START_OR_SKIP();
  const Classification& c = GetParam();
  qorsim::Rule rule;
  // The rule replaces the node's READY by the error of the case, so the failure hits while the
  // connection is not yet ready.
  rule.when.opcode = qorsim::kOpStartup;
  rule.then.kind = qorsim::Reaction::kError;
  rule.then.error = qorsim::CqlError{c.code, c.message, "", "", ""};
  cluster->add_rule(rule);
  connect_and_wait();
  wait_closed();
  EXPECT_EQ(c.expected, listener->record.error);
  char code[16];
  // Server codes are reported with 0x02000000 added: 0x2200 is printed as 02002200. Eight digits
  // and the terminating NUL fit into the 16 bytes.
  snprintf(code, sizeof(code), "%08X", static_cast<unsigned>(0x02000000 + c.code));
  EXPECT_EQ(std::string("Received error response '") + c.message + "' (0x" + code + ")",
            listener->record.message);
  EXPECT_TRUE(listener->record.defunct);
}

// Code 0x000A means an invalid protocol only with the text about an unsupported version, and
// 0x2200 a keyspace error only with a text about a keyspace. The keyspace text under 0x2000 stays
// GENERIC, so the text alone does not decide either.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ErrorClassificationTest,
    ::testing::Values(
        Classification{"protocol_version", 0x000A,
                       "Invalid or unsupported protocol version (5); highest is 4",
                       Connection::CONNECTION_ERROR_INVALID_PROTOCOL},
        Classification{"other_protocol_error", 0x000A, "Bad frame",
                       Connection::CONNECTION_ERROR_GENERIC},
        Classification{"bad_credentials", 0x0100, "Bad credentials",
                       Connection::CONNECTION_ERROR_AUTH},
        Classification{"keyspace", 0x2200, "Keyspace 'x' does not exist",
                       Connection::CONNECTION_ERROR_KEYSPACE},
        Classification{"invalid_not_keyspace", 0x2200, "Table 'x' does not exist",
                       Connection::CONNECTION_ERROR_GENERIC},
        Classification{"keyspace_text_other_code", 0x2000, "Keyspace 'x' does not exist",
                       Connection::CONNECTION_ERROR_GENERIC},
        Classification{"server_error", 0x0000, "boom", Connection::CONNECTION_ERROR_GENERIC}),
    [](const ::testing::TestParamInfo<Classification>& info) { return info.param.name; });

// Here the refusal comes from the simulated node's own version check, with the client at 4 and the
// node at 3 at most. It complements the scripted message in the table above.
TEST_F(ConnectionTest, RefusedProtocolVersionIsInvalidProtocol) {
  qorsim::ClusterConfig cc;
  qorsim::NodeConfig node;
  node.max_protocol_version = 3;
  cc.node_configs.push_back(node);
  START_OR_SKIP(cc);
  connect_and_wait(4);
  wait_closed();
  EXPECT_EQ(Connection::CONNECTION_ERROR_INVALID_PROTOCOL, listener->record.error)
      << listener->record.message;
}

TEST_F(ConnectionTest, HeartbeatsAtTheInterval) {
  START_OR_SKIP();
  config.set_connection_heartbeat_interval_secs(1);
  ASSERT_NE(nullptr, connect_and_wait());
  std::vector<qorsim::LogEntry> log;
  // The log is read anew at each check and kept outside the lambda, so the checks below see the
  // snapshot that ended the wait.
  ASSERT_TRUE(loop.run_until([&] {
    log = connection_log(*cluster, 1);
    return opcodes(log).size() >= 4; // OPTIONS, STARTUP, then two heartbeats
  }));
  EXPECT_EQ(qorsim::kOpOptions, log[2].opcode);
  EXPECT_EQ(qorsim::kOpOptions, log[3].opcode);
  // A timer never fires early: heartbeats are at least about a second apart.
  EXPECT_GE(log[3].time_us - log[2].time_us, 500000);
  EXPECT_TRUE(listener->connection->is_ready());
}

// With an interval of 1 second and an idle timeout of 2, heartbeats go out and stay unanswered
// before the limit is reached. The connection must first become ready, so that the failure belongs
// to the idle check and not to the connect timeout.
TEST_F(ConnectionTest, SilentNodeHitsTheIdleTimeout) {
  START_OR_SKIP();
  config.set_connection_heartbeat_interval_secs(1);
  config.set_connection_idle_timeout_secs(2);
  qorsim::Rule rule;
  rule.when.opcode = qorsim::kOpOptions;
  rule.when.first_attempt = 2; // the start-up OPTIONS is answered, heartbeats are not
  rule.then.kind = qorsim::Reaction::kNoAnswer;
  cluster->add_rule(rule);
  ASSERT_NE(nullptr, connect_and_wait());
  wait_closed();
  EXPECT_EQ(Connection::CONNECTION_ERROR_TIMEOUT, listener->record.error);
  EXPECT_EQ("Failed to send a heartbeat within connection idle interval. Terminating "
            "connection...",
            listener->record.message);
}

// A header announcing a large body that never comes swallows every later answer (heartbeats
// included) into that body: no frame completes, so the idle timeout closes the connection.
TEST_F(ConnectionTest, FrameThatNeverCompletesHitsTheIdleTimeout) {
  START_OR_SKIP();
  config.set_connection_heartbeat_interval_secs(1);
  config.set_connection_idle_timeout_secs(3);
  ASSERT_NE(nullptr, connect_and_wait());
  // A version 4 response header: flags 0, stream 0, opcode RESULT and a body length of 0x10000000,
  // which is 268435456 bytes. The length 9 keeps the NUL bytes in the string.
  cluster->push_raw(1, std::string("\x84\x00\x00\x00\x08\x10\x00\x00\x00", 9));
  wait_closed();
  EXPECT_EQ(Connection::CONNECTION_ERROR_TIMEOUT, listener->record.error);
  EXPECT_EQ("Failed to send a heartbeat within connection idle interval. Terminating "
            "connection...",
            listener->record.message);
}

// An idle timeout is set but the heartbeat interval is 0. The test shows that the idle timeout
// then has no effect of its own.
TEST_F(ConnectionTest, ZeroHeartbeatIntervalRunsNoTimer) {
  START_OR_SKIP();
  config.set_connection_heartbeat_interval_secs(0);
  config.set_connection_idle_timeout_secs(1);
  ASSERT_NE(nullptr, connect_and_wait());
  // Nothing may close it: after well over the idle time it is still ready.
  loop.run_until([] { return false; }, 1500);
  EXPECT_TRUE(listener->connection != nullptr && listener->connection->is_ready());
  // Just OPTIONS and STARTUP from the start-up: no heartbeat was sent during the wait.
  EXPECT_EQ(2u, connection_log(*cluster, 1).size());
}

// The TCP connection is accepted, so the system reports no error, but no answer ever arrives. Only
// the client's own 300 ms limit can end this start-up.
TEST_F(ConnectionTest, AcceptingButSilentNodeGivesConnectionTimeout) {
  START_OR_SKIP();
  config.set_connect_timeout_ms(300);
  ASSERT_TRUE(cluster->set_accept_mode(1, qorsim::Cluster::AcceptMode::kSilent));
  connect();
  wait_closed();
  EXPECT_EQ(Connection::CONNECTION_ERROR_TIMEOUT, listener->record.error);
  EXPECT_EQ("Connection timeout", listener->record.message);
  EXPECT_EQ(1u, counters().errors.connection_timeouts);
}

// The refusal is reported by the operating system, so the test fixes the start of the message and
// leaves the rest, which varies by platform, open.
TEST_F(ConnectionTest, RefusedConnectIsConnectError) {
  START_OR_SKIP();
  ASSERT_TRUE(cluster->set_accept_mode(1, qorsim::Cluster::AcceptMode::kRefuse));
  connect();
  wait_closed();
  EXPECT_EQ(Connection::CONNECTION_ERROR_GENERIC, listener->record.error);
  EXPECT_EQ(0u, listener->record.message.find("Connect error '")) << listener->record.message;
}

// Builds a complete version 4 response: 0x84 is the response bit 0x80 plus version 4, followed by
// flags, a two-byte stream id, the opcode and a four-byte body length, both numbers with the high
// byte first. Stream -1 becomes FF FF. The length is taken from body, so a frame is always
// consistent in itself.
std::string frame_v4(int16_t stream, uint8_t opcode, const std::string& body) {
  std::string f;
  f.push_back(static_cast<char>(0x84));
  f.push_back(0);
  f.push_back(static_cast<char>((stream >> 8) & 0xFF));
  f.push_back(static_cast<char>(stream & 0xFF));
  f.push_back(static_cast<char>(opcode));
  uint32_t n = static_cast<uint32_t>(body.size());
  for (int shift = 24; shift >= 0; shift -= 8)
    f.push_back(static_cast<char>((n >> shift) & 0xFF));
  return f + body;
}

// The protocol's string form, a two-byte length and then the bytes: "UP" becomes 00 02 55 50. The
// length field limits the input to 65535 bytes.
std::string short_string(const std::string& s) {
  std::string out;
  out.push_back(static_cast<char>(s.size() >> 8));
  out.push_back(static_cast<char>(s.size() & 0xFF));
  return out + s;
}

// A RESULT body is led by a four-byte kind, and kind 1 is a void result with nothing after it. The
// explicit length is needed because the text starts with NUL bytes.
const std::string VOID_RESULT_BODY("\x00\x00\x00\x01", 4);

struct RefusedFrame {
  const char* name;
  // A std::string and not a C string, because the frames contain NUL bytes.
  std::string raw;
  const char* message;
};

class RefusedFrameTest : public ConnectionTest,
                         public ::testing::WithParamInterface<RefusedFrame> {};

TEST_P(RefusedFrameTest, ClosesTheConnection) {
  START_OR_SKIP();
  ASSERT_NE(nullptr, connect_and_wait());
  // The connection is ready and no request of the test is in flight, so whatever closes it is
  // caused by these bytes.
  cluster->push_raw(1, GetParam().raw);
  wait_closed();
  EXPECT_EQ(Connection::CONNECTION_ERROR_GENERIC, listener->record.error);
  EXPECT_EQ(GetParam().message, listener->record.message);
}

// Two frames are well formed but misplaced: stream 5 has no request, and stream -1 takes events,
// not results. The other three cannot be decoded: a version 5 header on a version 4 connection,
// opcode 0x07, which is the QUERY request, and a body of two bytes where the result kind needs
// four. Hence the different messages.
INSTANTIATE_TEST_SUITE_P(
    Frames, RefusedFrameTest,
    ::testing::Values(
        RefusedFrame{"unknown_stream", frame_v4(5, 0x08, VOID_RESULT_BODY), "Invalid stream ID"},
        RefusedFrame{"result_on_event_stream", frame_v4(-1, 0x08, VOID_RESULT_BODY),
                     "Invalid response opcode for event stream: CQL_OPCODE_RESULT"},
        RefusedFrame{"bad_version", std::string("\x85\x00\x00\x00\x08\x00\x00\x00\x00", 9),
                     "Error consuming message"},
        RefusedFrame{"request_opcode", frame_v4(0, 0x07, ""), "Error consuming message"},
        RefusedFrame{"short_body", frame_v4(0, 0x08, std::string("\x00\x00", 2)),
                     "Error consuming message"}),
    [](const ::testing::TestParamInfo<RefusedFrame>& info) { return info.param.name; });

TEST_F(ConnectionTest, EventOnStreamMinusOneReachesTheListener) {
  START_OR_SKIP();
  ASSERT_NE(nullptr, connect_and_wait());
  std::string inet("\x04\x7F\x00\x00\x01\x00\x00\x23\x52", 9);
  std::string body = short_string("STATUS_CHANGE") + short_string("UP") + inet;
  // Stream -1 is reserved for events and 0x0C is the EVENT opcode. The body is the event type, the
  // kind of change and the address, in that order.
  cluster->push_raw(1, frame_v4(-1, 0x0C, body));
  ASSERT_TRUE(loop.run_until([&] { return !listener->record.event_types.empty(); }));
  EXPECT_EQ(cass::CASS_EVENT_STATUS_CHANGE, listener->record.event_types[0]);
  EXPECT_TRUE(listener->connection->is_ready());
}

// Leaves queries that start with prefix unanswered, so they stay in flight and keep their stream
// ids. "SELECT hold" also catches "SELECT hold 1", while start-up requests and other queries are
// answered as usual.
qorsim::Rule hold_queries(const std::string& prefix) {
  qorsim::Rule rule;
  rule.when.opcode = qorsim::kOpQuery;
  rule.when.query_match = qorsim::RuleCondition::kPrefix;
  rule.when.query = prefix;
  rule.then.kind = qorsim::Reaction::kNoAnswer;
  return rule;
}

TEST_F(ConnectionTest, EndOfStreamRetriesIdempotentAndTimesOutOthers) {
  START_OR_SKIP();
  cluster->add_rule(hold_queries("SELECT hold"));
  Connection* connection = connect_and_wait();
  ASSERT_NE(nullptr, connection);
  cass::SharedRefPtr<RecordingCallback> idempotent(new RecordingCallback("SELECT hold 1", true));
  cass::SharedRefPtr<RecordingCallback> other(new RecordingCallback("SELECT hold 2", false));
  ASSERT_TRUE(connection->write(idempotent.get()));
  ASSERT_TRUE(connection->write(other.get()));
  // Four entries are OPTIONS, STARTUP and the two queries. Waiting for them makes sure that both
  // requests have reached the node before it closes; otherwise the test would cover unsent
  // requests.
  ASSERT_TRUE(loop.run_until([&] { return connection_log(*cluster, 1).size() == 4; }));
  cluster->close_connections(1);
  wait_closed();
  EXPECT_TRUE(listener->record.defunct);
  EXPECT_EQ(Connection::CONNECTION_ERROR_NONE, listener->record.error);
  // The kind stays unset, and the message says why (for the pool's log).
  EXPECT_EQ("The node closed the connection", listener->record.message);
  // A request in flight may or may not have been carried out. Repeating the idempotent one does no
  // harm, so it moves to the next host without an error; the other must not be repeated and is
  // reported as timed out.
  EXPECT_EQ(1, idempotent->retries);
  EXPECT_TRUE(idempotent->retry_next_host);
  EXPECT_TRUE(idempotent->errors.empty());
  ASSERT_EQ(1u, other->errors.size());
  EXPECT_EQ(CASS_ERROR_LIB_REQUEST_TIMED_OUT, other->errors[0].first);
  EXPECT_EQ("Request timed out: the connection closed with the request in flight (The node "
            "closed the connection)",
            other->errors[0].second);
  // The one reference left is the test's own: the closed connection has let go of both callbacks.
  EXPECT_EQ(1, idempotent->ref_count());
  EXPECT_EQ(1, other->ref_count());
}

// Version 2 has a signed one-byte stream id, and negative ids are not for requests, which leaves 0
// to 127. The held queries never give an id back, so 128 writes use them up.
TEST_F(ConnectionTest, Version2RefusesThe129thRequest) {
  START_OR_SKIP(release_cluster("2.2.19"));
  cluster->add_rule(hold_queries("SELECT hold"));
  Connection* connection = connect_and_wait(2);
  ASSERT_NE(nullptr, connection);
  std::vector<cass::SharedRefPtr<RecordingCallback>> callbacks;
  for (int i = 0; i < 128; ++i) {
    callbacks.push_back(new RecordingCallback("SELECT hold"));
    ASSERT_TRUE(connection->write(callbacks.back().get())) << i;
  }
  EXPECT_EQ(0u, connection->available_streams());
  cass::SharedRefPtr<RecordingCallback> extra(new RecordingCallback("SELECT hold"));
  EXPECT_FALSE(connection->write(extra.get()));
  EXPECT_EQ(-4, connection->internal_write(extra.get()));
  // A refused request is left as it was: still NEW and with no reference kept by the connection,
  // so the caller is free to write it elsewhere.
  EXPECT_EQ(cass::RequestCallback::REQUEST_STATE_NEW, extra->state());
  EXPECT_EQ(1, extra->ref_count());
}

TEST_F(ConnectionTest, WritesWithoutFlushLeaveInOneBatch) {
  START_OR_SKIP();
  Connection* connection = connect_and_wait();
  ASSERT_NE(nullptr, connection);
  std::vector<cass::SharedRefPtr<RecordingCallback>> callbacks;
  for (int i = 0; i < 10; ++i) {
    callbacks.push_back(new RecordingCallback("SELECT release_version FROM system.local"));
    // The second argument false puts off the flush, so the requests gather in one pending write.
    ASSERT_TRUE(connection->write(callbacks.back().get(), false));
  }
  EXPECT_EQ(1u, connection->pending_writes_count());
  // Stream ids are taken when a request is written and not when it is flushed, so ten requests
  // already count as in flight though nothing has been sent.
  EXPECT_EQ(10u, connection->in_flight());
  connection->flush();
  ASSERT_TRUE(loop.run_until([&] {
    for (auto& c : callbacks)
      if (c->sets == 0) return false;
    return true;
  }));
  // Both the number of writes and the byte count must return to zero; a remainder in the byte
  // count would slowly push the connection towards its high water mark.
  EXPECT_EQ(0u, connection->pending_writes_count());
  EXPECT_EQ(0u, connection->pending_writes_size());
  for (auto& c : callbacks) {
    ASSERT_TRUE(c->response);
    EXPECT_EQ(cass::CQL_OPCODE_RESULT, c->response->opcode());
  }
}

// Answers far larger than the read buffer are read straight into their bodies; the small
// answers written in the same batch around them, whose frames share reads with the end of a
// large body, arrive whole and in their own callbacks.
TEST_F(ConnectionTest, LargeAnswersBetweenSmallOnesArriveWhole) {
  START_OR_SKIP();
  cluster->execute("CREATE KEYSPACE ks WITH replication = {'class': 'SimpleStrategy', "
                   "'replication_factor': 1}");
  cluster->execute("CREATE TABLE ks.big (k int PRIMARY KEY, v text)");
  std::vector<std::string> values;
  for (int k = 0; k < 5; ++k) {
    // The values are 70000, 82345, 94690, 107035 and 119380 bytes long, so one answer carries
    // 473450 bytes of text. Different lengths and letters make a shifted or swapped piece visible.
    std::string value(70000 + 12345 * k, static_cast<char>('a' + k));
    value[k] = '#'; // no two rows alike at the same offset
    values.push_back(value);
    cluster->execute("INSERT INTO ks.big (k, v) VALUES (" + std::to_string(k) + ", '" + value +
                     "')");
  }
  Connection* connection = connect_and_wait();
  ASSERT_NE(nullptr, connection);
  std::vector<cass::SharedRefPtr<RecordingCallback>> big, small;
  // Without a flush the order is small, big, small, big, small, big, and one more small after the
  // loop, so each large answer has a small request on both sides.
  for (int i = 0; i < 3; ++i) {
    small.push_back(new RecordingCallback("SELECT release_version FROM system.local"));
    ASSERT_TRUE(connection->write(small.back().get(), false));
    big.push_back(new RecordingCallback("SELECT k, v FROM ks.big"));
    ASSERT_TRUE(connection->write(big.back().get(), false));
  }
  small.push_back(new RecordingCallback("SELECT release_version FROM system.local"));
  ASSERT_TRUE(connection->write(small.back().get(), false));
  connection->flush();
  ASSERT_TRUE(loop.run_until([&] {
    for (auto* list : {&big, &small})
      for (auto& c : *list)
        if (!c->done()) return false;
    return true;
  }));
  for (auto& c : small) {
    // Exactly one answer per callback. This must hold before the cast, because response is read as
    // a result without a further check.
    ASSERT_EQ(1, c->sets);
    const auto* result = static_cast<const cass::ResultResponse*>(c->response.get());
    ASSERT_EQ(1, result->row_count());
    EXPECT_FALSE(result->row_values(0)[0].to_string_ref().to_string().empty());
  }
  for (auto& c : big) {
    ASSERT_EQ(1, c->sets);
    const auto* result = static_cast<const cass::ResultResponse*>(c->response.get());
    ASSERT_EQ(5, result->row_count());
    // Rows come back in the order of the partition tokens and not of k, so each value is stored
    // under its own key. A missing row leaves an empty entry, which the comparison then catches.
    std::vector<std::string> read(5);
    for (int32_t row = 0; row < 5; ++row) {
      const cass::Value* v = result->row_values(row);
      int32_t k = static_cast<int32_t>(cass::decode_uint32_be(v[0].data()));
      // The key comes from received bytes and is checked before it is used as an index.
      ASSERT_TRUE(k >= 0 && k < 5);
      read[k] = v[1].to_string_ref().to_string();
    }
    // Compared as a plain condition, so a mismatch does not print hundreds of kilobytes of text.
    EXPECT_TRUE(read == values);
  }
  EXPECT_TRUE(connection->is_ready());
}

TEST_F(ConnectionTest, WriteBytesWaterMarks) {
  START_OR_SKIP();
  Connection* connection = connect_and_wait();
  ASSERT_NE(nullptr, connection);
  // Becoming ready has already recorded one availability change; clearing it leaves just the
  // changes that the two writes cause.
  listener->record.availability.clear();
  // 20000 bytes leave first; 50000 more, not yet flushed, pass the high mark (65536).
  cass::SharedRefPtr<RecordingCallback> first(
      new RecordingCallback("SELECT " + std::string(20000, 'a')));
  // The loop does not run between the two writes, so the bytes of first are still pending when
  // second is added. Neither request passes 65536 alone; together they exceed 70000.
  ASSERT_TRUE(connection->write(first.get(), true));
  cass::SharedRefPtr<RecordingCallback> second(
      new RecordingCallback("SELECT " + std::string(50000, 'b')));
  ASSERT_TRUE(connection->write(second.get(), false));
  EXPECT_EQ(Connection::CONNECTION_STATE_OVERWHELMED, connection->state());
  EXPECT_EQ(1u, counters().stats.exceeded_write_bytes_water_mark);
  // No flush call follows the second write: running the loop is enough for it to leave. What the
  // node answers to these queries does not matter, only that both are settled.
  ASSERT_TRUE(loop.run_until([&] { return first->done() && second->done(); }));
  EXPECT_TRUE(connection->is_ready());
  // Left READY above the high mark, came back only once the pending bytes fell below 32768: with
  // 50000 bytes still pending after the first write it stayed OVERWHELMED.
  ASSERT_EQ(2u, listener->record.availability.size());
  EXPECT_FALSE(listener->record.availability[0].first);
  // The second member of an entry is the number of pending bytes at the moment of the change, so
  // the marks can be checked against the values that triggered it.
  EXPECT_GT(listener->record.availability[0].second, 65536u);
  EXPECT_TRUE(listener->record.availability[1].first);
  EXPECT_LT(listener->record.availability[1].second, 32768u);
}

// Cancelled by its own timer while its answer is held back: the stream id stays taken until the
// answer arrives, which then only finishes the cancel.
class ShortTimeoutCallback : public cass::SimpleRequestCallback {
public:
  explicit ShortTimeoutCallback(cass::Request* request) : cass::SimpleRequestCallback(request) {}
  int timeouts = 0;
  int sets = 0;

protected:
  void on_internal_set(cass::ResponseMessage*) override { ++sets; }
  // Errors are not counted. An unexpected one leaves timeouts at 0, and the wait for the timeout
  // then fails.
  void on_internal_error(CassError, const std::string&) override {}
  void on_internal_timeout() override { ++timeouts; }
};

TEST_F(ConnectionTest, TimedOutRequestKeepsItsStreamUntilTheAnswer) {
  START_OR_SKIP();
  qorsim::Rule rule;
  rule.when.opcode = qorsim::kOpQuery;
  rule.then.kind = qorsim::Reaction::kPass;
  // kPass lets the node answer normally, but 400 ms late. The request gives up after 50 ms, which
  // leaves a wide gap in which the cancelled state can be observed.
  rule.then.delay_ms = 400;
  cluster->add_rule(rule);
  Connection* connection = connect_and_wait();
  ASSERT_NE(nullptr, connection);
  cass::QueryRequest* request =
      new cass::QueryRequest("SELECT release_version FROM system.local", 0);
  request->set_request_timeout_ms(50);
  cass::SharedRefPtr<ShortTimeoutCallback> callback(new ShortTimeoutCallback(request));
  ASSERT_TRUE(connection->write(callback.get()));
  ASSERT_TRUE(loop.run_until([&] { return callback->timeouts == 1; }));
  EXPECT_EQ(cass::RequestCallback::REQUEST_STATE_CANCELLED_READING, callback->state());
  // The id must not be given to another request yet, because the late answer would then be
  // delivered to the wrong callback.
  EXPECT_EQ(1u, connection->in_flight());
  ASSERT_TRUE(loop.run_until([&] { return connection->in_flight() == 0; }));
  EXPECT_EQ(cass::RequestCallback::REQUEST_STATE_CANCELLED, callback->state());
  // The late answer frees the stream but is not handed on: a request that has reported a timeout
  // does not report a result as well.
  EXPECT_EQ(0, callback->sets);
  EXPECT_EQ(1u, counters().errors.request_timeouts);
  EXPECT_TRUE(connection->is_ready());
}

// The connection starts without a keyspace. It learns the new one from the node's answer to an
// ordinary USE query, not from a call made by the client.
TEST_F(ConnectionTest, SetKeyspaceResultChangesTheConnectionsKeyspace) {
  START_OR_SKIP();
  cluster->execute("CREATE KEYSPACE other WITH replication = {'class': 'SimpleStrategy', "
                   "'replication_factor': 1}");
  Connection* connection = connect_and_wait();
  ASSERT_NE(nullptr, connection);
  cass::SharedRefPtr<RecordingCallback> use(new RecordingCallback("USE other"));
  ASSERT_TRUE(connection->write(use.get()));
  ASSERT_TRUE(loop.run_until([&] { return use->done(); }));
  EXPECT_EQ("other", connection->keyspace());
}

// A MultipleRequestCallback that counts what it is told.
class CountingMultiple : public cass::MultipleRequestCallback {
public:
  explicit CountingMultiple(Connection* connection) : cass::MultipleRequestCallback(connection) {}
  void on_set(const ResponseMap&) override { ++sets; }
  void on_error(CassError code, const std::string&) override {
    ++errors;
    last_code = code;
  }
  void on_timeout() override { ++timeouts; }
  int sets = 0;
  int errors = 0;
  int timeouts = 0;
  CassError last_code = CASS_OK;
};

TEST_F(ConnectionTest, MultipleRequestsStoreErrorAnswers) {
  START_OR_SKIP();
  qorsim::Rule fail;
  fail.when.opcode = qorsim::kOpQuery;
  fail.when.query_match = qorsim::RuleCondition::kExact;
  fail.when.query = "SELECT fail";
  fail.then.kind = qorsim::Reaction::kError;
  cluster->add_rule(fail);
  Connection* connection = connect_and_wait();
  ASSERT_NE(nullptr, connection);

  // An ERROR answer is an answer: on_set follows once both have come.
  cass::SharedRefPtr<CountingMultiple> both(new CountingMultiple(connection));
  both->execute_query("a", "SELECT fail");
  both->execute_query("b", "SELECT release_version FROM system.local");
  // Waits for either outcome, so a wrong on_error ends the wait at once and shows up in the counts
  // below.
  ASSERT_TRUE(loop.run_until([&] { return both->sets + both->errors > 0; }));
  EXPECT_EQ(1, both->sets);
  EXPECT_EQ(0, both->errors);
  EXPECT_EQ(0, both->remaining());
  // The stored answer for "a" is an ERROR and so is not available as a result. An unknown key
  // gives null too, so null alone does not tell the two apart.
  EXPECT_EQ(nullptr, both->get_result_response("a"));
  EXPECT_NE(nullptr, both->get_result_response("b"));
  EXPECT_EQ(nullptr, both->get_result_response("missing"));
}

TEST_F(ConnectionTest, MultipleRequestsReportOneFailure) {
  START_OR_SKIP();
  cluster->add_rule(hold_queries("SELECT hold"));
  Connection* connection = connect_and_wait();
  ASSERT_NE(nullptr, connection);
  cass::SharedRefPtr<CountingMultiple> both(new CountingMultiple(connection));
  both->execute_query("a", "SELECT hold 1");
  both->execute_query("b", "SELECT hold 2");
  // OPTIONS, STARTUP and both queries have arrived, so two requests are in flight when the
  // connection closes and two failures reach the parent.
  ASSERT_TRUE(loop.run_until([&] { return connection_log(*cluster, 1).size() == 4; }));
  // Both queries fail when the connection closes; the parent hears it once.
  connection->close();
  wait_closed();
  EXPECT_EQ(1, both->errors);
  EXPECT_EQ(CASS_ERROR_LIB_REQUEST_TIMED_OUT, both->last_code);
  EXPECT_EQ(0, both->sets);
  // The code says that the request timed out, but it comes through on_error: on_timeout is kept
  // for a request whose own timer ran out.
  EXPECT_EQ(0, both->timeouts);
  EXPECT_EQ(1, both->ref_count());
}

TEST_F(ConnectionTest, MultipleRequestsWithoutStreamsReportOnce) {
  START_OR_SKIP(release_cluster("2.2.19"));
  cluster->add_rule(hold_queries("SELECT hold"));
  Connection* connection = connect_and_wait(2);
  ASSERT_NE(nullptr, connection);
  std::vector<cass::SharedRefPtr<RecordingCallback>> callbacks;
  // Version 2 has 128 streams. Holding 127 of them leaves exactly one for the multiple request.
  for (int i = 0; i < 127; ++i) {
    callbacks.push_back(new RecordingCallback("SELECT hold"));
    ASSERT_TRUE(connection->write(callbacks.back().get()));
  }
  cass::SharedRefPtr<CountingMultiple> multiple(new CountingMultiple(connection));
  multiple->execute_query("a", "SELECT hold");    // takes the last stream
  multiple->execute_query("b", "SELECT release"); // no stream: the failure
  multiple->execute_query("c", "SELECT release"); // nothing once failed
  // Checked before the loop runs again: the failure to get a stream is reported from inside
  // execute_query, not later.
  EXPECT_EQ(1, multiple->errors);
  EXPECT_EQ(CASS_ERROR_LIB_NO_STREAMS_AVAILABLE, multiple->last_code);
  // The held query is settled at close; the failure is still reported once.
  connection->close();
  wait_closed();
  // The sum covers both ways of reporting, so the settling of "a" at close may add neither a
  // second error nor a timeout.
  EXPECT_EQ(1, multiple->errors + multiple->timeouts);
  EXPECT_EQ(0, multiple->sets);
}

} // namespace
