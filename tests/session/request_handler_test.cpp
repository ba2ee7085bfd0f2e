// The request path: request timeouts, server errors through the retry policy, bootstrapping
// nodes, re-prepares after UNPREPARED, unexpected answers, connections closing under a request
// and speculative executions.
#include "session_test_support.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace qor_session_test;

namespace {

// Rules match this text exactly and the tests count it in the node logs, so queries with any other
// text neither trigger a rule nor change a count.
const char* const QUERY = "SELECT key FROM system.local";

// Builds a rule that answers the first matching QUERY with the given error. Because last_attempt
// is 1, the next attempt gets the node's normal answer, which is how a retry can succeed. With
// node left at 0 the rule is not tied to one node, so it hits whichever node is reached first.
// Tests that need another reaction pass code 0 and overwrite then.kind, keeping just the matching
// part.
qorsim::Rule error_rule(int32_t code, int node = 0) {
  qorsim::Rule rule;
  rule.when.node = node;
  rule.when.opcode = qorsim::kOpQuery;
  rule.when.query_match = qorsim::RuleCondition::kExact;
  rule.when.query = QUERY;
  rule.when.last_attempt = 1;
  rule.then.kind = qorsim::Reaction::kError;
  rule.then.error.code = code;
  rule.then.error.message = "scripted";
  return rule;
}

// Shared setup for the request path tests. A test calls start(), then sets its cluster options,
// then calls connect(); the options must be in place before the session connects.
class RequestHandlerTest : public SessionTest {
protected:
  bool start(int nodes = 1) {
    if (!start_sim(nodes, {}, true)) return false;
    // Plans in address order, so tests know which node a request reaches first.
    cass_cluster_set_load_balance_round_robin(cluster);
    // Token-aware routing would put replicas first and so disturb the round-robin order.
    cass_cluster_set_token_aware_routing(cluster, cass_false);
    return true;
  }

  // Sums over the logs of all nodes, so it counts attempts and not requests: one request retried
  // once on another host gives 2. Clearing a node's log restarts its share of the count.
  size_t queries_seen() const { return count_queries(all_logs(), QUERY); }
};

TEST_F(RequestHandlerTest, RequestTimeoutFailsTheRequest) {
  ASSERT_TRUE(start());
  ASSERT_TRUE(connect());
  // The node receives the query and stays silent, so nothing but the client's own timer can end
  // the request.
  qorsim::Rule rule = error_rule(0);
  rule.then.kind = qorsim::Reaction::kNoAnswer;
  sim->add_rule(rule);
  CassStatement* s = statement(QUERY);
  cass_statement_set_request_timeout(s, 100);
  CassFuture* future = execute(s);
  EXPECT_EQ(CASS_ERROR_LIB_REQUEST_TIMED_OUT, wait(future));
  EXPECT_EQ("Request timed out", future_message(future));
  CassMetrics metrics;
  cass_session_get_metrics(session, &metrics);
  // The rule was used up by the first attempt, so this second query is answered normally.
  EXPECT_EQ(1u, metrics.errors.request_timeouts);
  // The session still serves requests.
  EXPECT_EQ(CASS_OK, wait(execute(QUERY)));
}

// One server error and what the request should make of it. expected_sends is 1 when the error goes
// straight back to the caller and 2 when the first attempt is followed by one retry.
struct RetryCase {
  const char* name;
  int32_t code;
  bool idempotent;
  CassError expected;    // CASS_OK: a retry succeeded
  size_t expected_sends; // how often the node(s) saw the query
};

class RetryTest : public RequestHandlerTest, public ::testing::WithParamInterface<RetryCase> {};

// The rule fails a single attempt, on whichever of the two nodes is asked first. CASS_OK together
// with two sends therefore proves that a retry happened, while an expected error with one send
// proves that none did. Each timeout or unavailable error also needs its own detail fields,
// because the default retry policy decides from them.
TEST_P(RetryTest, ServerErrorsGoThroughTheRetryPolicy) {
  const RetryCase& c = GetParam();
  ASSERT_TRUE(start(2));
  ASSERT_TRUE(connect());
  qorsim::Rule rule = error_rule(c.code);
  if (c.code == qorsim::kErrReadTimeout) {
    // Enough replicas answered without the data: the default policy retries once.
    rule.then.error.received = 1;
    rule.then.error.block_for = 1;
    rule.then.error.data_present = false;
  } else if (c.code == qorsim::kErrWriteTimeout) {
    // BATCH_LOG is the write type for which the default policy retries a write timeout. Both write
    // timeout cases use it, so idempotence alone makes the difference between one send and two.
    rule.then.error.write_type = "BATCH_LOG";
  } else if (c.code == qorsim::kErrUnavailable) {
    // No replica was alive, so the write or read was never started and even a request that is not
    // idempotent may move to the next host.
    rule.then.error.required = 1;
    rule.then.error.alive = 0;
  }
  // The logs are cleared after connecting, so the counts below hold nothing but this request's
  // attempts.
  uint64_t id = sim->add_rule(rule);
  sim->clear_log(1);
  sim->clear_log(2);
  CassFuture* future = execute(QUERY, c.idempotent);
  EXPECT_EQ(c.expected, wait(future)) << future_message(future);
  EXPECT_EQ(1u, sim->rule_matches(id));
  EXPECT_EQ(c.expected_sends, queries_seen());
  if (c.expected != CASS_OK) {
    EXPECT_EQ("scripted", future_message(future));
    // A server error also carries a result object with its details, which the caller owns and must
    // free.
    const CassErrorResult* error = cass_future_get_error_result(future);
    EXPECT_NE(nullptr, error);
    if (error != nullptr) cass_error_result_free(error);
  }
}

// Read timeout, unavailable and bootstrapping are retried even without idempotence. Write timeout,
// overloaded and server error are retried only for idempotent requests, since the first attempt
// may already have taken effect. A syntax error is returned even when idempotent, as another host
// would refuse the same text.
INSTANTIATE_TEST_SUITE_P(
    Errors, RetryTest,
    ::testing::Values(
        RetryCase{"ReadTimeoutRetried", qorsim::kErrReadTimeout, false, CASS_OK, 2},
        RetryCase{"WriteTimeoutNotIdempotent", qorsim::kErrWriteTimeout, false,
                  CASS_ERROR_SERVER_WRITE_TIMEOUT, 1},
        RetryCase{"WriteTimeoutIdempotentRetried", qorsim::kErrWriteTimeout, true, CASS_OK, 2},
        RetryCase{"UnavailableNextHost", qorsim::kErrUnavailable, false, CASS_OK, 2},
        RetryCase{"OverloadedNotIdempotent", 0x1001, false, CASS_ERROR_SERVER_OVERLOADED, 1},
        RetryCase{"OverloadedIdempotentNextHost", 0x1001, true, CASS_OK, 2},
        RetryCase{"ServerErrorNotIdempotent", qorsim::kErrServer, false,
                  CASS_ERROR_SERVER_SERVER_ERROR, 1},
        RetryCase{"ServerErrorIdempotentNextHost", qorsim::kErrServer, true, CASS_OK, 2},
        RetryCase{"BootstrappingNextHost", 0x1002, false, CASS_OK, 2},
        RetryCase{"SyntaxErrorReturned", qorsim::kErrSyntax, true, CASS_ERROR_SERVER_SYNTAX_ERROR,
                  1}),
    [](const ::testing::TestParamInfo<RetryCase>& info) { return std::string(info.param.name); });

// The downgrading policy answers an unavailable error with a retry at a level the living replicas
// can meet. QUORUM needed 3 and 1 was alive, so the single node sees the query first at QUORUM and
// then at ONE.
TEST_F(RequestHandlerTest, RetryDecisionChangesTheConsistency) {
  ASSERT_TRUE(start());
  CassRetryPolicy* policy = cass_retry_policy_downgrading_consistency_new();
  cass_cluster_set_retry_policy(cluster, policy);
  // The cluster keeps its own reference, so the test can drop its one before connecting.
  cass_retry_policy_free(policy);
  ASSERT_TRUE(connect());
  qorsim::Rule rule = error_rule(qorsim::kErrUnavailable);
  rule.then.error.consistency = CASS_CONSISTENCY_QUORUM;
  rule.then.error.required = 3;
  rule.then.error.alive = 1;
  sim->add_rule(rule);
  sim->clear_log(1);
  CassStatement* s = statement(QUERY);
  cass_statement_set_consistency(s, CASS_CONSISTENCY_QUORUM);
  CassFuture* future = execute(s);
  EXPECT_EQ(CASS_OK, wait(future)) << future_message(future);
  std::vector<int> consistencies;
  for (const auto& e : sim->log(1))
    if (e.query == QUERY) consistencies.push_back(e.consistency);
  EXPECT_EQ((std::vector<int>{CASS_CONSISTENCY_QUORUM, CASS_CONSISTENCY_ONE}), consistencies);
}

TEST_F(RequestHandlerTest, ServerErrorDefunctsTheConnection) {
  ASSERT_TRUE(start());
  cass_cluster_set_reconnect_wait_time(cluster, 50);
  ASSERT_TRUE(connect());
  // Read after connecting, so that only a connection opened later can raise the count. The short
  // reconnect wait above lets the replacement arrive within the bound of wait_until.
  uint64_t accepted = sim->accepted_count(1);
  sim->add_rule(error_rule(qorsim::kErrServer));
  EXPECT_EQ(CASS_ERROR_SERVER_SERVER_ERROR, wait(execute(QUERY)));
  // The pool replaces the connection it closed.
  EXPECT_TRUE(wait_until([&] { return sim->accepted_count(1) > accepted; }));
}

// A refused EXECUTE must lead to a PREPARE and a second EXECUTE without the caller noticing. The
// rule refuses once, so the second EXECUTE is answered.
TEST_F(RequestHandlerTest, UnpreparedExecuteIsPreparedAgainOnTheSameConnection) {
  ASSERT_TRUE(start());
  ASSERT_TRUE(connect());
  CassFuture* prepare = track(cass_session_prepare(session, QUERY));
  ASSERT_EQ(CASS_OK, wait(prepare)) << future_message(prepare);
  const CassPrepared* prepared = cass_future_get_prepared(prepare);
  ASSERT_NE(nullptr, prepared);
  // The bound statement holds its own reference to the prepared one, which may therefore be freed
  // before the execution.
  CassStatement* bound = cass_prepared_bind(prepared);
  cass_prepared_free(prepared);

  qorsim::Rule rule;
  rule.when.opcode = qorsim::kOpExecute;
  rule.when.last_attempt = 1;
  rule.then.kind = qorsim::Reaction::kError;
  rule.then.error.code = qorsim::kErrUnprepared;
  rule.then.error.message = "unprepared";
  rule.then.error.prepared_id = "\x01\x02";
  uint64_t id = sim->add_rule(rule);
  // Drops the PREPARE made by the test itself, leaving only the one that the refusal causes.
  sim->clear_log(1);

  CassFuture* future = execute(own(bound));
  EXPECT_EQ(CASS_OK, wait(future)) << future_message(future);
  EXPECT_EQ(1u, sim->rule_matches(id));
  std::vector<qorsim::LogEntry> log = sim->log(1);
  std::vector<uint8_t> opcodes;
  // Zero means that no EXECUTE or PREPARE has been seen yet. The first one sets the connection and
  // each later one must match it.
  uint64_t connection = 0;
  for (const auto& e : log) {
    if (e.opcode != qorsim::kOpExecute && e.opcode != qorsim::kOpPrepare) continue;
    if (connection == 0) connection = e.connection_id;
    EXPECT_EQ(connection, e.connection_id);
    opcodes.push_back(e.opcode);
  }
  EXPECT_EQ((std::vector<uint8_t>{qorsim::kOpExecute, qorsim::kOpPrepare, qorsim::kOpExecute}),
            opcodes);
}

// A prepared SELECT is answered without metadata; a page larger than one read is decoded with
// the prepared columns while it arrives, and reads as one decoded after it would.
TEST_F(RequestHandlerTest, LargePageOfAPreparedSelectReadsWhole) {
  ASSERT_TRUE(start());
  sim->execute("CREATE KEYSPACE ks WITH replication = {'class': 'SimpleStrategy', "
               "'replication_factor': 1}");
  sim->execute("CREATE TABLE ks.big (k int PRIMARY KEY, v text)");
  std::vector<std::string> values;
  for (int k = 0; k < 6; ++k) {
    // Lengths run from 50000 to 53885 bytes, about 311 KB in total. Each value has its own letter
    // and length, so a cut, shifted or swapped value shows up in the comparison.
    values.push_back(std::string(50000 + 777 * k, static_cast<char>('a' + k)));
    sim->execute("INSERT INTO ks.big (k, v) VALUES (" + std::to_string(k) + ", '" + values[k] +
                 "')");
  }
  ASSERT_TRUE(connect());
  CassFuture* prepare = track(cass_session_prepare(session, "SELECT k, v FROM ks.big"));
  ASSERT_EQ(CASS_OK, wait(prepare)) << future_message(prepare);
  const CassPrepared* prepared = cass_future_get_prepared(prepare);
  ASSERT_NE(nullptr, prepared);
  // The second round runs the same prepared statement again, so decoding the first page must not
  // have spoiled the prepared columns.
  for (int round = 0; round < 2; ++round) {
    CassFuture* future = execute(own(cass_prepared_bind(prepared)));
    ASSERT_EQ(CASS_OK, wait(future)) << future_message(future);
    const CassResult* result = cass_future_get_result(future);
    ASSERT_NE(nullptr, result);
    EXPECT_EQ(2u, cass_result_column_count(result));
    std::vector<std::string> read(values.size());
    CassIterator* it = cass_iterator_from_result(result);
    while (cass_iterator_next(it)) {
      const CassRow* row = cass_iterator_get_row(it);
      cass_int32_t k = -1;
      const char* text = nullptr;
      size_t size = 0;
      ASSERT_EQ(CASS_OK, cass_value_get_int32(cass_row_get_column_by_name(row, "k"), &k));
      ASSERT_EQ(CASS_OK, cass_value_get_string(cass_row_get_column(row, 1), &text, &size));
      // Rows come in token order and not by k, so k picks the slot; it is checked before it is
      // used as an index.
      ASSERT_TRUE(k >= 0 && k < static_cast<int>(read.size()));
      // The text points into the result's memory and has to be copied before the result is freed.
      read[k].assign(text, size);
    }
    cass_iterator_free(it);
    cass_result_free(result);
    // Compared as a bool, so a mismatch does not print hundreds of kilobytes.
    EXPECT_TRUE(read == values);
  }
  cass_prepared_free(prepared);
  int executes = 0;
  for (const auto& e : sim->log(1))
    if (e.opcode == qorsim::kOpExecute) ++executes;
  // One EXECUTE per round: no round needed a retry or a further page.
  EXPECT_EQ(2, executes);
}

// A plain query has no prepared statement that could be prepared again, so the unprepared error
// ends the request instead of starting a PREPARE.
TEST_F(RequestHandlerTest, UnpreparedForAQueryFails) {
  ASSERT_TRUE(start());
  ASSERT_TRUE(connect());
  sim->add_rule(error_rule(qorsim::kErrUnprepared));
  CassFuture* future = execute(QUERY);
  EXPECT_EQ(CASS_ERROR_LIB_UNEXPECTED_RESPONSE_FROM_SERVER, wait(future));
  EXPECT_EQ("Received unprepared error for invalid request type or invalid prepared id",
            future_message(future));
}

TEST_F(RequestHandlerTest, UnexpectedOpcodeFailsTheRequest) {
  ASSERT_TRUE(start());
  ASSERT_TRUE(connect());
  qorsim::Rule rule = error_rule(0);
  rule.then.kind = qorsim::Reaction::kFrame;
  // READY is a valid opcode but no answer to a query, so the request fails with an unexpected
  // response.
  rule.then.frame_opcode = qorsim::kOpReady;
  sim->add_rule(rule);
  CassFuture* future = execute(QUERY);
  EXPECT_EQ(CASS_ERROR_LIB_UNEXPECTED_RESPONSE_FROM_SERVER, wait(future));
  EXPECT_EQ("Unexpected response", future_message(future));
}

// The node closes the connection on receiving the query, so the client cannot know whether it ran.
// An idempotent request goes to the other host, giving two sends. One that is not idempotent is
// not sent again and ends with the timed-out code, which brings the total to three.
TEST_F(RequestHandlerTest, ClosedConnectionRetriesOnlyIdempotentRequests) {
  ASSERT_TRUE(start(2));
  ASSERT_TRUE(connect());
  qorsim::Rule rule = error_rule(0);
  rule.then.kind = qorsim::Reaction::kClose;
  sim->add_rule(rule);
  CassFuture* idempotent = execute(QUERY, true);
  EXPECT_EQ(CASS_OK, wait(idempotent)) << future_message(idempotent);
  EXPECT_EQ(2u, queries_seen());

  // The first rule is used up, so the same rule is added again for the second request.
  sim->add_rule(rule);
  CassFuture* plain = execute(QUERY, false);
  EXPECT_EQ(CASS_ERROR_LIB_REQUEST_TIMED_OUT, wait(plain));
  EXPECT_EQ(3u, queries_seen());
}

TEST_F(RequestHandlerTest, SpeculativeExecutionAnswersForASilentHost) {
  ASSERT_TRUE(start(2));
  // Allows one extra attempt, started 20 ms after the first if no answer has come.
  cass_cluster_set_constant_speculative_execution_policy(cluster, 20, 1);
  ASSERT_TRUE(connect());
  qorsim::Rule rule = error_rule(0);
  rule.then.kind = qorsim::Reaction::kNoAnswer;
  uint64_t id = sim->add_rule(rule);
  sim->clear_log(1);
  sim->clear_log(2);
  CassFuture* future = execute(QUERY, true);
  EXPECT_EQ(CASS_OK, wait(future)) << future_message(future);
  // Only the first attempt met the silent rule; the speculative one on the other host got the
  // answer.
  EXPECT_EQ(1u, sim->rule_matches(id));
  EXPECT_EQ(2u, queries_seen());
  // Both nodes were tried, one attempt each.
  EXPECT_EQ(1u, count_queries(sim->log(1), QUERY));
  EXPECT_EQ(1u, count_queries(sim->log(2), QUERY));
}

TEST_F(RequestHandlerTest, NonIdempotentRequestsGetNoSpeculativeExecution) {
  ASSERT_TRUE(start(2));
  cass_cluster_set_constant_speculative_execution_policy(cluster, 10, 2);
  ASSERT_TRUE(connect());
  qorsim::Rule rule = error_rule(0);
  rule.then.kind = qorsim::Reaction::kNoAnswer;
  sim->add_rule(rule);
  sim->clear_log(1);
  sim->clear_log(2);
  CassStatement* s = statement(QUERY, false);
  // 300 ms is thirty times the speculative delay, so a wrongly started second attempt would have
  // reached a node before the count is checked.
  cass_statement_set_request_timeout(s, 300);
  EXPECT_EQ(CASS_ERROR_LIB_REQUEST_TIMED_OUT, wait(execute(s)));
  EXPECT_EQ(1u, queries_seen());
}

TEST_F(RequestHandlerTest, SpeculativeExecutionsStopAtThePlansEnd) {
  ASSERT_TRUE(start(2));
  cass_cluster_set_constant_speculative_execution_policy(cluster, 10, 5);
  ASSERT_TRUE(connect());
  qorsim::Rule rule = error_rule(0);
  rule.then.kind = qorsim::Reaction::kNoAnswer;
  // Zero lifts the limit on attempts, so both hosts stay silent and neither attempt can end the
  // request.
  rule.when.last_attempt = 0;
  sim->add_rule(rule);
  CassStatement* s = statement(QUERY, true);
  cass_statement_set_request_timeout(s, 2000);
  // Two hosts, so two attempts; the later ones find no host and leave the decision to the
  // attempts still running, which the request timer ends.
  CassFuture* future = execute(s);
  EXPECT_TRUE(wait_until([&] { return queries_seen() == 2; }));
  EXPECT_EQ(CASS_ERROR_LIB_REQUEST_TIMED_OUT, wait(future));
  // Checked again after the timeout: five extra attempts were allowed at 10 ms intervals, yet none
  // went to a host already tried.
  EXPECT_EQ(2u, queries_seen());
}

// A statement prepared before a USE is prepared again on a connection now in that keyspace, where
// the node hands out another id while it keeps refusing the old one (as a node that lost its
// statements does). Re-sending the old id would be refused for ever; the request fails at once
// instead, for statements and batches alike.
TEST_F(RequestHandlerTest, RepreparedStatementWithAnotherIdFailsInsteadOfLooping) {
  ASSERT_TRUE(start());
  ASSERT_TRUE(connect());
  sim->execute("CREATE KEYSPACE k1 WITH replication = {'class': 'SimpleStrategy', "
               "'replication_factor': 1}");
  sim->execute("CREATE TABLE k1.t (k int PRIMARY KEY, v int)");
  // Both texts name the keyspace, so they mean the same table before and after the USE.
  const char* const SELECT = "SELECT v FROM k1.t WHERE k = ?";
  const char* const INSERT = "INSERT INTO k1.t (k, v) VALUES (?, 1)";
  const CassPrepared* select = nullptr;
  const CassPrepared* insert = nullptr;
  // Pairs each text with the pointer that receives its prepared statement, so both are prepared
  // before the keyspace changes.
  for (auto& p : {std::make_pair(SELECT, &select), std::make_pair(INSERT, &insert)}) {
    CassFuture* prepare = track(cass_session_prepare(session, p.first));
    ASSERT_EQ(CASS_OK, wait(prepare)) << future_message(prepare);
    *p.second = cass_future_get_prepared(prepare);
    ASSERT_NE(nullptr, *p.second);
  }
  ASSERT_EQ(CASS_OK, wait(execute("USE k1")));
  // The insert's id, which the batch's error names.
  sim->clear_log(1);
  CassStatement* first = own(cass_prepared_bind(insert));
  cass_statement_bind_int32(first, 0, 1);
  ASSERT_EQ(CASS_OK, wait(execute(first)));
  std::string insert_id;
  for (const auto& e : sim->log(1)) {
    if (e.opcode == qorsim::kOpExecute) insert_id = e.prepared_id;
  }
  // With an empty id the scripted batch error could not point to the insert.
  ASSERT_FALSE(insert_id.empty());

  // The node refuses the ids handed out before the USE, whatever the connection.
  qorsim::Rule rule;
  rule.when.opcode = qorsim::kOpExecute;
  rule.then.kind = qorsim::Reaction::kError;
  rule.then.error.code = qorsim::kErrUnprepared;
  rule.then.error.message = "unprepared";
  uint64_t execute_rule = sim->add_rule(rule);
  // A batch may hold several statements, so its error has to name the refused one; a single
  // EXECUTE needs no such id. Neither rule sets last_attempt, so the refusals do not run out.
  qorsim::Rule batch_rule = rule;
  batch_rule.when.opcode = qorsim::kOpBatch;
  batch_rule.then.error.prepared_id = insert_id;
  sim->add_rule(batch_rule);
  sim->clear_log(1);

  auto check = [&](CassFuture* future) {
    EXPECT_EQ(CASS_ERROR_LIB_UNEXPECTED_RESPONSE_FROM_SERVER, wait(future))
        << future_message(future);
    EXPECT_NE(std::string::npos, future_message(future).find("another keyspace"))
        << future_message(future);
  };
  for (int i = 0; i < 3; ++i) {
    CassStatement* bound = own(cass_prepared_bind(select));
    cass_statement_bind_int32(bound, 0, i);
    // A bound so that the loop, were it there, ends the request instead of the test.
    cass_statement_set_request_timeout(bound, 3000);
    check(execute(bound));
  }
  // One refused EXECUTE for each of the three requests. Sending the old id again would have raised
  // this number.
  EXPECT_EQ(3u, sim->rule_matches(execute_rule));

  CassBatch* batch = cass_batch_new(CASS_BATCH_TYPE_LOGGED);
  CassStatement* bound = own(cass_prepared_bind(insert));
  cass_statement_bind_int32(bound, 0, 7);
  cass_batch_add_statement(batch, bound);
  cass_batch_set_request_timeout(batch, 3000);
  CassFuture* batch_future = track(cass_session_execute_batch(session, batch));
  cass_batch_free(batch);
  check(batch_future);
  cass_prepared_free(select);
  cass_prepared_free(insert);

  // One re-prepare per request.
  size_t prepares = 0;
  for (const auto& e : sim->log(1)) {
    if (e.opcode == qorsim::kOpPrepare) ++prepares;
  }
  // Three selects and one batch. The log was cleared after the statements were first prepared, so
  // those two do not count.
  EXPECT_EQ(4u, prepares);
}

} // namespace
