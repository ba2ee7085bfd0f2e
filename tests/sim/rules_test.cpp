// Scripted answers: a table of rules, the request each case sends and the frames that come back,
// plus the rule counters, the order-changing reactions and matching on node, prepared id and
// attempt number.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "cluster.hpp"
#include "raw_client.hpp"
#include "rows.hpp"
#include "sim_test_util.hpp"

using namespace qorsim;
using namespace qorsim_test;

namespace {

// Writes the QUERY body by hand so a case can pick its consistency. With flags at 0 nothing
// follows the flags byte. This layout fits the version 4 clients used here.
Bytes query_cl(const std::string& q, uint16_t consistency, uint8_t flags = 0) {
  Bytes b;
  Writer w(&b);
  w.long_string(q);
  w.u16(consistency);
  w.byte(flags);
  return b;
}

// Gives the error cases a full expected body, so they compare every field on the wire and not just
// the code and message.
Bytes error_frame_body(const CqlError& e) {
  return error_body(e);
}

// Two nodes and one table with the row (1, 'one'). That value tells the tests who answered: 'one'
// comes from the engine, anything scripted comes from a rule.
class RulesTest : public ::testing::Test {
protected:
  void SetUp() override {
    ClusterConfig config;
    config.nodes = 2;
    cluster_ = std::make_unique<Cluster>(config);
    std::string error;
    ASSERT_TRUE(cluster_->start(&error)) << error;
    cluster_->execute("CREATE KEYSPACE ks WITH replication = {'class': 'SimpleStrategy', "
                      "'replication_factor': 1}");
    cluster_->execute("CREATE TABLE ks.t (k int PRIMARY KEY, v text)");
    cluster_->execute("INSERT INTO ks.t (k, v) VALUES (1, 'one')");
  }
  void TearDown() override {
    // Rules are dropped before the nodes stop, so no scripted reaction is left in place during
    // shutdown.
    cluster_->clear_rules();
    cluster_->shutdown();
  }

  // Most tests talk to node 1 in version 4. EXPECT is used because a function that returns a value
  // cannot hold a gtest ASSERT.
  std::unique_ptr<RawClient> client(int node = 1, int version = 4) {
    auto c = std::make_unique<RawClient>(version);
    EXPECT_TRUE(c->connect(cluster_->address(node), cluster_->port()));
    EXPECT_TRUE(c->startup());
    return c;
  }

  std::unique_ptr<Cluster> cluster_;
};

// Leaves the keyspace, the table and the prepared id empty. Callers set the extra fields their
// code needs, such as consistency or write type, on the returned object.
CqlError err(int32_t code, const std::string& msg) {
  return CqlError{code, msg, "", "", ""};
}

// One row of the answer table. The rule is a function, so it is built when the test runs. A case
// with raw_bytes set must supply check_raw and may leave check null; with raw_bytes at 0 it is the
// other way round.
struct AnswerCase {
  const char* name;
  std::function<Rule()> rule;
  Bytes request; // QUERY body sent on stream 5
  // Checks the first frame; `raw` holds the bytes when `raw_bytes` is set instead.
  std::function<void(const Frame&)> check;
  size_t raw_bytes = 0;
  std::function<void(const Bytes&)> check_raw = nullptr;
};

// gtest finds this by argument lookup and shows the case name in its messages instead of a dump of
// the object's bytes.
void PrintTo(const AnswerCase& c, std::ostream* os) {
  *os << c.name;
}

// By default the whole text has to be equal. Condition fields that are not set here do not narrow
// the rule, so callers add node, opcode, consistency or attempts afterwards.
Rule on_query(const std::string& q, Reaction r,
              RuleCondition::QueryMatch m = RuleCondition::kExact) {
  Rule rule;
  rule.when.query_match = m;
  rule.when.query = q;
  rule.then = std::move(r);
  return rule;
}

Reaction error_reaction(CqlError e) {
  Reaction r;
  r.kind = Reaction::kError;
  r.error = std::move(e);
  return r;
}

// Several cases rely on this exact text: the prefix "SELECT v FROM ks.t" and the regular
// expression "^SELECT .* k = 1$" both have to match it, and it must select the one inserted row.
const char* kSelect = "SELECT v FROM ks.t WHERE k = 1";

std::vector<AnswerCase> answer_cases() {
  std::vector<AnswerCase> cases;
  // The error is captured by value in both functions, because they run long after the local
  // variables of answer_cases() are gone. Stream 5 in the check is the one AnswerTable sends on.
  auto error_case = [&](const char* name, CqlError e) {
    cases.push_back({name, [e] { return on_query(kSelect, error_reaction(e)); },
                     query_cl(kSelect, 1),
                     [e](const Frame& f) {
                       EXPECT_EQ(f.header.opcode, kOpError);
                       EXPECT_EQ(f.header.stream, 5);
                       EXPECT_EQ(hex(f.body), hex(error_frame_body(e)));
                     }});
  };
  // Consistency 4 is QUORUM on the wire, in line with the message. Two replicas are required and
  // one is alive.
  CqlError unavailable = err(kErrUnavailable, "Cannot achieve consistency level QUORUM");
  unavailable.consistency = 4;
  unavailable.required = 2;
  unavailable.alive = 1;
  error_case("unavailable", unavailable);
  // Eight cases that differ just in the write type string. They share one name, which is why the
  // test names below get an index.
  for (const char* wt :
       {"SIMPLE", "BATCH", "UNLOGGED_BATCH", "COUNTER", "BATCH_LOG", "CAS", "VIEW", "CDC"}) {
    CqlError wto = err(kErrWriteTimeout, "Operation timed out - received only 0 responses.");
    wto.consistency = 1;
    wto.received = 0;
    wto.block_for = 1;
    wto.write_type = wt;
    error_case("write_timeout", wto);
  }
  // One of two responses arrived and it held the data, so data_present is true although the read
  // timed out.
  CqlError rto = err(kErrReadTimeout, "Operation timed out");
  rto.consistency = 6;
  rto.received = 1;
  rto.block_for = 2;
  rto.data_present = true;
  error_case("read_timeout", rto);
  // Read, write and function failures exist from protocol version 4 on, which is the version the
  // default client speaks.
  CqlError rf = err(kErrReadFailure, "Operation failed");
  rf.consistency = 1, rf.received = 0, rf.block_for = 1, rf.num_failures = 1;
  error_case("read_failure", rf);
  CqlError wf = err(kErrWriteFailure, "Operation failed");
  wf.consistency = 1, wf.block_for = 1, wf.num_failures = 1, wf.write_type = "SIMPLE";
  error_case("write_failure", wf);
  CqlError ff = err(kErrFunctionFailure, "execution of 'ks.f[int]' failed");
  ff.keyspace = "ks", ff.function = "f", ff.arg_types = {"int"};
  error_case("function_failure", ff);
  error_case("already_exists", CqlError{kErrAlreadyExists, "exists", "ks", "t", ""});
  // The id is given with its length, as for the other byte strings below. Where the bytes contain
  // a zero, a plain C string would end too early.
  error_case("unprepared", CqlError{kErrUnprepared, "unknown", "", "", Bytes("\x01\x02\x03", 3)});
  // These codes carry a code and a message and no further fields, so err() alone describes them
  // fully.
  for (int32_t code : {0x1001, 0x1002, 0x0000, 0x2000, 0x2200, 0x2100, 0x2300, 0x0100, 0x000A}) {
    error_case("plain_error", err(code, "scripted"));
  }

  cases.push_back(
      {"rows",
       [] {
         Reaction r;
         r.kind = Reaction::kRows;
         r.columns = {ColumnSpec{"ks", "t", "v", make_type(Kind::kVarchar)}};
         // Two rows of one cell, the second one null. The real table has a single row with 'one',
         // so this result can't come from the engine. The prefix match is enough, since the
         // request goes on with a WHERE clause.
         r.rows = {{Bytes("scripted")}, {std::nullopt}};
         return on_query("SELECT v FROM ks.t", r, RuleCondition::kPrefix);
       },
       query_cl(kSelect, 1),
       [](const Frame& f) {
         Rows rows = decode_rows(f);
         EXPECT_EQ(rows.names, std::vector<std::string>{"v"});
         EXPECT_EQ(column_texts(rows, "v"), (std::vector<std::string>{"scripted", "<null>"}));
       }});
  cases.push_back({"void",
                   [] {
                     Reaction r;
                     r.kind = Reaction::kVoid;
                     return on_query("^SELECT .* k = 1$", r, RuleCondition::kRegex);
                   },
                   query_cl(kSelect, 1),
                   [](const Frame& f) {
                     EXPECT_EQ(f.header.opcode, kOpResult);
                     // A void result is nothing but its kind, the int 1.
                     EXPECT_EQ(hex(f.body), "00000001");
                   }});
  // The rule names another table, so it must not fire, and the stored value comes back. The
  // counter check in AnswerTable then expects 0 matches.
  cases.push_back({"unmatched_query_reaches_the_engine",
                   [] { return on_query("SELECT v FROM ks.other", error_reaction(err(0, "x"))); },
                   query_cl(kSelect, 1),
                   [](const Frame& f) {
                     EXPECT_EQ(column_texts(decode_rows(f), "v"), std::vector<std::string>{"one"});
                   }});
  cases.push_back({"other_consistency_reaches_the_engine",
                   [] {
                     Rule rule = on_query(kSelect, error_reaction(err(0, "x")));
                     // The text matches, but the rule asks for consistency 4 and the request is
                     // sent with 1. All parts of a condition must hold, so the engine answers.
                     rule.when.consistency = 4;
                     return rule;
                   },
                   query_cl(kSelect, 1),
                   [](const Frame& f) { EXPECT_EQ(f.header.opcode, kOpResult); }});
  cases.push_back({"consistency_matches",
                   [] {
                     Rule rule = on_query(kSelect, error_reaction(err(0x1200, "x")));
                     rule.when.consistency = 4;
                     // This is the consistency reported inside the timeout error. It is separate
                     // from the one in the condition, which decides whether the rule fires.
                     rule.then.error.consistency = 4;
                     return rule;
                   },
                   query_cl(kSelect, 4), [](const Frame& f) { EXPECT_EQ(error_code(f), 0x1200); }});
  cases.push_back({"omit_metadata",
                   [] {
                     // A reaction with its kind left alone keeps the engine's answer and changes
                     // how it is sent. The warning, truncation and split cases below work the same
                     // way.
                     Reaction r;
                     r.omit_metadata = true;
                     return on_query(kSelect, r);
                   },
                   query_cl(kSelect, 1),
                   [](const Frame& f) {
                     ASSERT_EQ(f.header.opcode, kOpResult);
                     Reader r(f.body);
                     EXPECT_EQ(r.i32(), 2);
                     EXPECT_EQ(r.i32() & 4, 4); // NO_METADATA
                     EXPECT_EQ(r.i32(), 1);
                     EXPECT_EQ(r.i32(), 1); // one row follows directly
                   }});
  cases.push_back({"warnings_and_payload",
                   [] {
                     Reaction r;
                     r.warnings = {"careful"};
                     r.custom_payload = {{"k", Bytes("v")}};
                     return on_query(kSelect, r);
                   },
                   query_cl(kSelect, 1),
                   [](const Frame& f) {
                     // Compared as a whole, so no other flag bit may be set. Warnings come first
                     // in the body, then the payload, then the usual result, which is why the
                     // reader takes them in this order.
                     EXPECT_EQ(f.header.flags, kFlagWarning | kFlagCustomPayload);
                     Reader r(f.body);
                     EXPECT_EQ(r.string_list(), std::vector<std::string>{"careful"});
                     auto payload = r.bytes_map();
                     ASSERT_EQ(payload.size(), 1u);
                     EXPECT_EQ(payload[0].second, "v");
                     EXPECT_EQ(r.i32(), 2);
                   }});
  // Malformed frames.
  cases.push_back({"unknown_opcode",
                   [] {
                     Reaction r;
                     r.kind = Reaction::kFrame;
                     // No protocol opcode has this value. The expected bytes are 84 for a version
                     // 4 response, 00 flags, stream 0005, opcode 42, length 00000002 and the two
                     // body bytes: 9 + 2 = 11. The stream is the request's own, because
                     // frame_stream is not set.
                     r.frame_opcode = 0x42;
                     r.frame_body = Bytes("\x00\x00", 2);
                     return on_query(kSelect, r);
                   },
                   query_cl(kSelect, 1), nullptr, 11,
                   [](const Bytes& raw) { EXPECT_EQ(hex(raw), "8400000542000000020000"); }});
  cases.push_back({"answer_on_an_unused_stream",
                   [] {
                     Reaction r;
                     r.kind = Reaction::kFrame;
                     // Replaces the request's stream 5. The opcode is left alone and comes out as
                     // RESULT.
                     r.frame_stream = 77;
                     r.frame_body = Bytes("\x00\x00\x00\x01", 4);
                     return on_query(kSelect, r);
                   },
                   query_cl(kSelect, 1),
                   [](const Frame& f) {
                     EXPECT_EQ(f.header.stream, 77);
                     EXPECT_EQ(f.header.opcode, kOpResult);
                   }});
  cases.push_back({"result_on_the_event_stream",
                   [] {
                     Reaction r;
                     r.kind = Reaction::kFrame;
                     // Stream -1 is reserved for events pushed by the server, so a RESULT on it
                     // answers no request.
                     r.frame_stream = -1;
                     r.frame_body = Bytes("\x00\x00\x00\x01", 4);
                     return on_query(kSelect, r);
                   },
                   query_cl(kSelect, 1),
                   [](const Frame& f) {
                     EXPECT_EQ(f.header.stream, -1);
                     EXPECT_EQ(f.header.opcode, kOpResult);
                   }});
  cases.push_back({"length_beyond_the_body",
                   [] {
                     Reaction r;
                     r.kind = Reaction::kFrame;
                     r.frame_body = Bytes("\x00\x00\x00\x01", 4);
                     // The header announces 1000 bytes (0x03e8) while four follow. The case reads
                     // 9 + 4 = 13 raw bytes, since waiting for the full announced body would not
                     // end.
                     r.frame_length = 1000;
                     return on_query(kSelect, r);
                   },
                   query_cl(kSelect, 1), nullptr, 13,
                   [](const Bytes& raw) {
                     EXPECT_EQ(hex(raw), "84000005080000"
                                         "03e8"
                                         "00000001");
                   }});
  cases.push_back({"truncated_body_then_close",
                   [] {
                     Reaction r;
                     // Sends 12 bytes of the real answer and closes. The read asks for 100, more
                     // than can arrive, so it ends at the close and returns what was there.
                     r.close_after = 12;
                     return on_query(kSelect, r);
                   },
                   query_cl(kSelect, 1), nullptr, 100,
                   [](const Bytes& raw) {
                     ASSERT_EQ(raw.size(), 12u); // the header and 3 bytes of the body
                     EXPECT_EQ(hex(raw.substr(0, 5)), "8400000508");
                   }});
  cases.push_back({"raw_bytes",
                   [] {
                     Reaction r;
                     r.kind = Reaction::kRaw;
                     // Two bytes plus the 8 characters of " garbage" make 10. They are sent as
                     // they are, with no frame header in front.
                     r.raw = Bytes("\xff\xfe garbage", 10);
                     return on_query(kSelect, r);
                   },
                   query_cl(kSelect, 1), nullptr, 10,
                   [](const Bytes& raw) { EXPECT_EQ(raw, Bytes("\xff\xfe garbage", 10)); }});
  cases.push_back({"split_into_pieces",
                   [] {
                     Reaction r;
                     // The frame arrives in small pieces, and the client must still put it
                     // together into one whole answer.
                     r.split = 3;
                     return on_query(kSelect, r);
                   },
                   query_cl(kSelect, 1),
                   [](const Frame& f) {
                     EXPECT_EQ(column_texts(decode_rows(f), "v"), std::vector<std::string>{"one"});
                   }});
  return cases;
}

class AnswerTable : public RulesTest, public ::testing::WithParamInterface<AnswerCase> {};

// Runs one case: add the rule, connect, send the request, check the answer, then compare the
// node's log with the rule's counter.
TEST_P(AnswerTable, RuleProducesItsFrame) {
  const AnswerCase& tc = GetParam();
  uint64_t id = cluster_->add_rule(tc.rule());
  // 0 is what add_rule returns for a rule it refuses, such as one with a bad regular expression.
  ASSERT_NE(id, 0u);
  auto c = client();
  ASSERT_TRUE(c->send(kOpQuery, tc.request, 5));
  // Raw cases skip the frame reader, because their bytes do not form a complete, regular frame.
  if (tc.raw_bytes) {
    tc.check_raw(c->read_raw(tc.raw_bytes));
  } else {
    Frame f = c->read();
    ASSERT_TRUE(f.ok);
    tc.check(f);
  }
  auto log = cluster_->log(1);
  ASSERT_FALSE(log.empty());
  // The last log entry of node 1 is the request just sent, and rule id 0 means no rule took part.
  // The counter must agree: 0 if the engine answered alone, otherwise exactly 1, even when the
  // rule just altered the engine's answer.
  bool engine_answered = log.back().rule_id == 0;
  EXPECT_EQ(cluster_->rule_matches(id), engine_answered ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Rules, AnswerTable, ::testing::ValuesIn(answer_cases()),
                         [](const ::testing::TestParamInfo<AnswerCase>& info) {
                           // gtest needs unique test names, and "write_timeout" and "plain_error"
                           // occur several times, so the index is appended.
                           return std::string(info.param.name) + "_" + std::to_string(info.index);
                         });

// The stream of the next frame to arrive.
int16_t next_stream(RawClient& c) {
  Frame f = c.read();
  EXPECT_TRUE(f.ok);
  // -100 is a stream no test here sends on, so a failed read can't pass for an expected one.
  return f.ok ? f.header.stream : -100;
}

TEST_F(RulesTest, ReactionsThatChangeTheOrderOfAnswers) {
  struct Case {
    const char* name;
    Reaction reaction;
    std::vector<int16_t> order; // streams as they arrive (request 1 matches, request 2 does not)
  };
  // Each reaction changes one thing. A delay of 100 ms and out_of_order let the second answer
  // overtake the first, with_next keeps the order 1, 2, and a silent rule leaves request 2 as the
  // one answer to read.
  Reaction delayed, out_of_order, with_next, silent;
  delayed.delay_ms = 100;
  out_of_order.out_of_order = true;
  with_next.with_next = true;
  silent.kind = Reaction::kNoAnswer;
  for (const Case& tc :
       {Case{"delayed", delayed, {2, 1}}, Case{"out_of_order", out_of_order, {2, 1}},
        Case{"with_next", with_next, {1, 2}}, Case{"never", silent, {2}}}) {
    SCOPED_TRACE(tc.name);
    // All four cases share one cluster, and a rule left from the case before would match the same
    // query.
    cluster_->clear_rules();
    uint64_t id = cluster_->add_rule(on_query(kSelect, tc.reaction));
    auto c = client();
    // Both requests are sent before anything is read, so they are open together. The second has
    // another text and goes to the engine.
    c->send(kOpQuery, query_cl(kSelect, 1), 1);
    c->send(kOpQuery, query_cl("SELECT k FROM ks.t", 1), 2);
    for (int16_t s : tc.order)
      EXPECT_EQ(next_stream(*c), s);
    EXPECT_EQ(cluster_->rule_matches(id), 1u);
  }
}

TEST_F(RulesTest, CloseAndIgnoringOnlyOptions) {
  Rule ignore_options;
  // The condition is the opcode alone, so STARTUP and QUERY on the same connection are not
  // affected.
  ignore_options.when.opcode = kOpOptions;
  ignore_options.then.kind = Reaction::kNoAnswer;
  uint64_t id = cluster_->add_rule(ignore_options);
  auto c = client();
  c->send(kOpOptions, "", 3);
  c->send(kOpQuery, query_cl(kSelect, 1), 4);
  EXPECT_EQ(next_stream(*c), 4); // the heartbeat is swallowed, queries are served
  EXPECT_EQ(cluster_->rule_matches(id), 1u);
  auto log = cluster_->log(1);
  ASSERT_GE(log.size(), 2u);
  // The query is the last log entry and the ignored OPTIONS the one before it. A swallowed request
  // is still logged, with the rule's id and a null response.
  EXPECT_EQ(log[log.size() - 2].rule_id, id);
  EXPECT_NE(log_entry_json(log[log.size() - 2]).find("\"response\":null"), std::string::npos);

  // The first rule stays in place. It does not interfere, since it matches OPTIONS and this one
  // matches the query text.
  Rule close;
  close.when.query_match = RuleCondition::kExact;
  close.when.query = kSelect;
  close.then.kind = Reaction::kClose;
  cluster_->add_rule(close);
  c->send(kOpQuery, query_cl(kSelect, 1), 5);
  EXPECT_TRUE(c->wait_closed());
}

TEST_F(RulesTest, AttemptsNodesAndPreparedIdsNarrowARule) {
  // Attempts 1 and 2 fail, the third reaches the engine.
  Rule twice = on_query(kSelect, error_reaction(err(0x1001, "overloaded")));
  // The rule counts the requests that fit its condition and stops acting after the second.
  twice.when.last_attempt = 2;
  uint64_t id = cluster_->add_rule(twice);
  // Only node 2 answers this one.
  Rule on_node2 = on_query("SELECT k FROM ks.t", error_reaction(err(0x1002, "bootstrapping")));
  on_node2.when.node = 2;
  uint64_t id2 = cluster_->add_rule(on_node2);

  // Both rules are already in place, but connecting does not use up an attempt, because the
  // startup messages don't carry the queries they name.
  auto c1 = client(1);
  for (int attempt = 1; attempt <= 3; ++attempt) {
    Frame f = c1->call(kOpQuery, query_cl(kSelect, 1));
    // error_code gives -1 for an answer that is not an error.
    EXPECT_EQ(error_code(f), attempt <= 2 ? 0x1001 : -1) << attempt;
  }
  RuleStatus st = cluster_->rule_status(id);
  // The third request fits the condition and counts as an attempt, but it lies past last_attempt
  // and so is not a match. That gives 3 attempts and 2 matches.
  EXPECT_EQ(st.attempts, 3u);
  EXPECT_EQ(st.matches, 2u);

  // The same query on node 1 passes the rule by and reaches the engine. On node 2 it gets the
  // scripted error, the rule's single match.
  EXPECT_EQ(error_code(c1->call(kOpQuery, query_cl("SELECT k FROM ks.t", 1))), -1);
  auto c2 = client(2);
  EXPECT_EQ(error_code(c2->call(kOpQuery, query_cl("SELECT k FROM ks.t", 1))), 0x1002);
  EXPECT_EQ(cluster_->rule_matches(id2), 1u);

  // A rule on a prepared id, and on the text an id was prepared from.
  Bytes prepare;
  Writer(&prepare).long_string("SELECT v FROM ks.t WHERE k = ?");
  Frame prepared = c1->call(kOpPrepare, prepare);
  ASSERT_EQ(prepared.header.opcode, kOpResult);
  Reader r(prepared.body);
  // Kind 4 is a Prepared result, and the id follows it directly. The test reads no further, since
  // the id is all it needs.
  ASSERT_EQ(r.i32(), 4);
  Bytes pid = r.short_bytes();
  Rule by_id;
  by_id.when.prepared_id = pid;
  by_id.then = error_reaction(CqlError{kErrUnprepared, "gone", "", "", pid});
  // With one attempt, this rule takes the first EXECUTE and leaves the next one to the text rule
  // added after it.
  by_id.when.last_attempt = 1;
  uint64_t id3 = cluster_->add_rule(by_id);
  Rule by_text = on_query("SELECT v FROM ks.t WHERE k = ?", error_reaction(err(0x1200, "t")));
  // An EXECUTE carries an id and no text, so this matches the statement the id was prepared from.
  // The opcode keeps a PREPARE of the same text out.
  by_text.when.opcode = kOpExecute;
  uint64_t id4 = cluster_->add_rule(by_text);
  Bytes exec;
  Writer w(&exec);
  // The EXECUTE body: the id, consistency 1, flag 0x01 for bound values, a count of one, and the
  // int 1 for k.
  w.short_bytes(pid);
  w.u16(1);
  w.byte(0x01);
  w.u16(1);
  w.bytes(be32(1));
  // Both rules fit this first EXECUTE and the one added first wins. It is then used up, so the
  // same bytes sent again get 0x1200 from the text rule. Each ends with one match.
  EXPECT_EQ(error_code(c1->call(kOpExecute, exec)), kErrUnprepared);
  EXPECT_EQ(error_code(c1->call(kOpExecute, exec)), 0x1200);
  EXPECT_EQ(cluster_->rule_matches(id3), 1u);
  EXPECT_EQ(cluster_->rule_matches(id4), 1u);

  cluster_->clear_rules();
  EXPECT_TRUE(cluster_->rules().empty());
  // Without rules the same EXECUTE succeeds, so the scripted UNPREPARED did not make the node
  // forget the statement.
  EXPECT_EQ(error_code(c1->call(kOpExecute, exec)), -1);
}

TEST_F(RulesTest, AnErrorForASystemQueryAndABadRegex) {
  // Code 0x0000 is a real error, and error_code returns 0 for it, distinct from the -1 of a normal
  // answer. The prefix covers the WHERE clause of the request but not a query on system.peers.
  cluster_->add_rule(on_query("SELECT * FROM system.local", error_reaction(err(0x0000, "down")),
                              RuleCondition::kPrefix));
  auto c = client();
  EXPECT_EQ(
      error_code(c->call(kOpQuery, query_cl("SELECT * FROM system.local WHERE key='local'", 1))),
      0);
  EXPECT_EQ(error_code(c->call(kOpQuery, query_cl("SELECT * FROM system.peers", 1))), -1);
  // The open bracket is not a valid regular expression, so the rule is refused when it is added
  // and gets id 0.
  EXPECT_EQ(cluster_->add_rule(on_query("(", Reaction{}, RuleCondition::kRegex)), 0u);
}

// And / Or / Not over the request's facts, without a cluster: each row names what it shows.
RuleCondition on_node(int n) {
  RuleCondition c;
  c.node = n;
  return c;
}

RuleCondition on_text(const std::string& q, RuleCondition::QueryMatch m) {
  RuleCondition c;
  c.query_match = m;
  c.query = q;
  return c;
}

// One row of the logic table: a condition, the facts of a request, and whether the condition
// should hold for them.
struct CombinationCase {
  const char* name;
  std::function<RuleCondition()> condition;
  int node;
  const char* query; // null: a request without a statement (OPTIONS, REGISTER)
  bool holds;
};

void PrintTo(const CombinationCase& c, std::ostream* os) {
  *os << c.name;
}

class CombinationTable : public ::testing::TestWithParam<CombinationCase> {};

TEST_P(CombinationTable, ConditionHoldsAsItsLogicSays) {
  const CombinationCase& p = GetParam();
  RuleCondition c = p.condition();
  std::string error;
  // Regular expressions have to be compiled before holds() is called. On a cluster this happens
  // when the rule is added; here the test does it itself.
  ASSERT_TRUE(c.compile(&error)) << error;
  // The facts keep a pointer to the text, so the string must outlive the call to holds(). A null
  // pointer, not an empty string, marks a request without a statement.
  std::string query = p.query ? p.query : "";
  RequestFacts facts;
  facts.node = p.node;
  facts.opcode = p.query ? kOpQuery : kOpOptions;
  facts.query = p.query ? &query : nullptr;
  EXPECT_EQ(c.holds(facts), p.holds);
}

std::vector<CombinationCase> combination_cases() {
  auto and_ = [] {
    return RuleCondition::And({on_node(2), on_text("SELECT", RuleCondition::kPrefix)});
  };
  auto or_ = [] { return RuleCondition::Or({on_node(1), on_node(3)}); };
  // Matches the text of kSelect, so its Not fails there, and holds for the same query with k = 2.
  auto not_regex = [] {
    return RuleCondition::Not(on_text("^SELECT .* k = 1$", RuleCondition::kRegex));
  };
  auto fields_and_not = [] {
    // Fields beside a combination hold together with it: node 2 and not the exact text.
    RuleCondition c = RuleCondition::Not(on_text(kSelect, RuleCondition::kExact));
    c.node = 2;
    return c;
  };
  // Reads as (node 1 and not an INSERT) or node 3. An INSERT on node 1 fails both branches, while
  // on node 3 the second branch holds whatever the text is.
  auto nested = [] {
    return RuleCondition::Or(
        {RuleCondition::And(
             {on_node(1), RuleCondition::Not(on_text("INSERT", RuleCondition::kPrefix))}),
         on_node(3)});
  };
  return {
      {"and_holds_when_both_hold", and_, 2, "SELECT k FROM ks.t", true},
      {"and_fails_on_the_other_node", and_, 1, "SELECT k FROM ks.t", false},
      {"and_fails_on_the_other_text", and_, 2, "INSERT INTO ks.t", false},
      {"or_holds_for_either", or_, 3, "SELECT k FROM ks.t", true},
      {"or_fails_for_neither", or_, 2, "SELECT k FROM ks.t", false},
      {"not_of_a_regex_fails_on_its_match", not_regex, 1, kSelect, false},
      {"not_of_a_regex_holds_on_other_text", not_regex, 1, "SELECT v FROM ks.t WHERE k = 2", true},
      // A query condition never holds for a request without a statement, so its Not does.
      {"not_of_a_query_holds_without_a_statement", not_regex, 1, nullptr, true},
      {"fields_beside_not_both_hold", fields_and_not, 2, "SELECT k FROM ks.t", true},
      {"fields_beside_not_field_fails", fields_and_not, 1, "SELECT k FROM ks.t", false},
      {"fields_beside_not_not_fails", fields_and_not, 2, kSelect, false},
      {"nested_inner_and_holds", nested, 1, "SELECT k FROM ks.t", true},
      {"nested_inner_not_fails", nested, 1, "INSERT INTO ks.t", false},
      {"nested_other_branch", nested, 3, "INSERT INTO ks.t", true},
  };
}

INSTANTIATE_TEST_SUITE_P(Rules, CombinationTable, ::testing::ValuesIn(combination_cases()),
                         [](const ::testing::TestParamInfo<CombinationCase>& i) {
                           // The names are used without an index here, so each row of the table
                           // needs its own.
                           return std::string(i.param.name);
                         });

// On a cluster: a combined condition counts attempts for the rule as a whole, and a regular
// expression deep inside a combination is compiled (or refused) when the rule is added.
TEST_F(RulesTest, CombinedConditionsCountAttemptsAndCompileNestedRegexes) {
  Rule rule;
  rule.when = RuleCondition::Or(
      {on_text(kSelect, RuleCondition::kExact),
       RuleCondition::And({on_node(1), on_text("k = 2$", RuleCondition::kRegex)})});
  // The limit sits on the outer Or, so requests that match through different branches share one
  // count.
  rule.when.last_attempt = 2;
  rule.then = error_reaction(err(0x1001, "overloaded"));
  uint64_t id = cluster_->add_rule(rule);
  ASSERT_NE(id, 0u);
  auto c = client(1);
  // Attempt 1 comes through the And branch. The next query fits neither branch and is not counted.
  // kSelect is then attempt 2 through the first branch, and its repeat is attempt 3, past the
  // limit, so the engine answers it. That makes 3 attempts and 2 matches.
  EXPECT_EQ(error_code(c->call(kOpQuery, query_cl("SELECT v FROM ks.t WHERE k = 2", 1))), 0x1001);
  EXPECT_EQ(error_code(c->call(kOpQuery, query_cl("SELECT k FROM ks.t", 1))), -1);
  EXPECT_EQ(error_code(c->call(kOpQuery, query_cl(kSelect, 1))), 0x1001);
  EXPECT_EQ(error_code(c->call(kOpQuery, query_cl(kSelect, 1))), -1) << "past last_attempt";
  RuleStatus st = cluster_->rule_status(id);
  EXPECT_EQ(st.attempts, 3u);
  EXPECT_EQ(st.matches, 2u);

  Rule bad;
  // The bad expression sits two levels down, beside a valid node condition. It still makes
  // add_rule refuse the whole rule, so the mistake shows at once and not at the first request.
  bad.when =
      RuleCondition::Not(RuleCondition::Or({on_node(1), on_text("(", RuleCondition::kRegex)}));
  EXPECT_EQ(cluster_->add_rule(bad), 0u);
}

} // namespace
