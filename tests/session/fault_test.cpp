// Faults a session must survive: hostile frames (a body that never comes, frames that cannot be
// decoded, impossible item counts, paging without a paging state), one bad connection among
// several, plans without a host, and closing while a node stopped reading. Freeing or closing the
// session from a callback on its own threads is in fault_concurrency_test.cpp (threads race).
#include "session_test_support.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace qor_session_test;

namespace {

const char* const QUERY = "SELECT key FROM system.local";

qorsim::Rule query_rule(const std::string& query = QUERY) {
  qorsim::Rule rule;
  rule.when.opcode = qorsim::kOpQuery;
  rule.when.query_match = qorsim::RuleCondition::kExact;
  rule.when.query = query;
  return rule;
}

// Big-endian helpers for hand-made RESULT bodies.
std::string be32(int64_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  std::string out;
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<char>((u >> shift) & 0xFF));
  return out;
}
std::string be16(int v) {
  return std::string{static_cast<char>((v >> 8) & 0xFF), static_cast<char>(v & 0xFF)};
}
std::string str(const std::string& s) {
  return be16(static_cast<int>(s.size())) + s;
}

// A ROWS body of one list<int> column "l" in ks.t: flags, the optional paging state, then the
// rows (already encoded cells).
std::string rows_body(int32_t flags, const std::string& paging_state_field, int32_t row_count,
                      const std::string& cells) {
  return be32(2) + be32(flags | 0x0001) + be32(1) + paging_state_field + str("ks") + str("t") +
         str("l") + be16(0x0020) + be16(0x0009) + be32(row_count) + cells;
}

class FaultTest : public SessionTest {
protected:
  bool start(int nodes = 1) {
    if (!start_sim(nodes, {}, true)) return false;
    cass_cluster_set_load_balance_round_robin(cluster);
    cass_cluster_set_token_aware_routing(cluster, cass_false);
    return true;
  }

  // Executes QUERY with a short timeout until one answers; false when none did within the bound.
  bool serves_again() {
    return wait_until([&] {
      CassStatement* s = statement(QUERY);
      cass_statement_set_request_timeout(s, 500);
      return wait(execute(s)) == CASS_OK;
    });
  }
};

// A header announcing a large body that never comes: later answers on that connection vanish
// into the body. The requests that time out there declare the connection defunct, and the pool
// replaces it, so the session serves again (without heartbeats to notice it).
TEST_F(FaultTest, ConnectionStuckInAFrameIsReplaced) {
  ASSERT_TRUE(start());
  cass_cluster_set_connection_heartbeat_interval(cluster, 0);
  cass_cluster_set_reconnect_wait_time(cluster, 100);
  ASSERT_TRUE(connect());
  qorsim::Rule rule = query_rule();
  rule.when.last_attempt = 1;
  rule.then.kind = qorsim::Reaction::kFrame;
  rule.then.frame_length = 268435456u;
  sim->add_rule(rule);
  CassStatement* s = statement(QUERY);
  cass_statement_set_request_timeout(s, 300);
  EXPECT_EQ(CASS_ERROR_LIB_REQUEST_TIMED_OUT, wait(execute(s)));
  EXPECT_TRUE(serves_again());
}

// A frame that cannot be decoded fails the request with what happened, not only a time-out.
TEST_F(FaultTest, UndecodableFrameIsReportedWithTheRequest) {
  ASSERT_TRUE(start());
  ASSERT_TRUE(connect());
  qorsim::Rule rule = query_rule();
  rule.when.last_attempt = 1;
  rule.then.kind = qorsim::Reaction::kFrame;
  rule.then.frame_body = std::string("\x00\x00", 2); // a RESULT cut short
  sim->add_rule(rule);
  CassFuture* future = execute(QUERY);
  EXPECT_EQ(CASS_ERROR_LIB_REQUEST_TIMED_OUT, wait(future));
  EXPECT_NE(std::string::npos, future_message(future).find("Error consuming message"))
      << future_message(future);
}

struct CountCase {
  const char* name;
  int64_t count;
};

class ImpossibleCountTest : public FaultTest, public ::testing::WithParamInterface<CountCase> {};

// A list cell whose count its bytes cannot hold is a decode error, never a wrong item count.
TEST_P(ImpossibleCountTest, FailsTheRequest) {
  ASSERT_TRUE(start());
  cass_cluster_set_reconnect_wait_time(cluster, 100);
  ASSERT_TRUE(connect());
  qorsim::Rule rule = query_rule();
  rule.when.last_attempt = 1;
  rule.then.kind = qorsim::Reaction::kFrame;
  std::string cell = be32(GetParam().count) + be32(4) + be32(7); // "one" item of 4 bytes
  rule.then.frame_body = rows_body(0, "", 1, be32(static_cast<int32_t>(cell.size())) + cell);
  sim->add_rule(rule);
  CassFuture* future = execute(QUERY);
  EXPECT_NE(CASS_OK, wait(future));
  EXPECT_TRUE(serves_again());
}

INSTANTIATE_TEST_SUITE_P(Counts, ImpossibleCountTest,
                         ::testing::Values(CountCase{"two_to_the_31_minus_1", 0x7FFFFFFF},
                                           CountCase{"two_to_the_31", 0x80000000LL},
                                           CountCase{"two", 2}),
                         [](const ::testing::TestParamInfo<CountCase>& info) {
                           return info.param.name;
                         });

struct PagingCase {
  const char* name;
  std::string paging_state_field;
};

class PagingStateTest : public FaultTest, public ::testing::WithParamInterface<PagingCase> {};

// HAS_MORE_PAGES without a paging state would make the next page the first again: such a result
// has no more pages.
TEST_P(PagingStateTest, ResultHasNoMorePages) {
  ASSERT_TRUE(start());
  ASSERT_TRUE(connect());
  qorsim::Rule rule = query_rule();
  rule.when.last_attempt = 1;
  rule.then.kind = qorsim::Reaction::kFrame;
  rule.then.frame_body = rows_body(0x0002, GetParam().paging_state_field, 0, "");
  sim->add_rule(rule);
  CassFuture* future = execute(QUERY);
  ASSERT_EQ(CASS_OK, wait(future)) << future_message(future);
  const CassResult* result = cass_future_get_result(future);
  ASSERT_NE(nullptr, result);
  EXPECT_FALSE(cass_result_has_more_pages(result));
  cass_result_free(result);
}

INSTANTIATE_TEST_SUITE_P(States, PagingStateTest,
                         ::testing::Values(PagingCase{"null", be32(-1)},
                                           PagingCase{"empty", be32(0)}),
                         [](const ::testing::TestParamInfo<PagingCase>& info) {
                           return info.param.name;
                         });

struct BadFrameCase {
  const char* name;
  int io_threads;
  int core_connections;
};

class BadFrameTest : public FaultTest, public ::testing::WithParamInterface<BadFrameCase> {};

// One bad frame on one connection closes that connection alone: the host stays up and the other
// connection (of another worker, or of the same pool) stays open.
TEST_P(BadFrameTest, ClosesOnlyItsConnection) {
  ASSERT_TRUE(start());
  cass_cluster_set_num_threads_io(cluster, GetParam().io_threads);
  cass_cluster_set_core_connections_per_host(cluster, GetParam().core_connections);
  cass_cluster_set_reconnect_wait_time(cluster, 100);
  ASSERT_TRUE(connect());
  ASSERT_TRUE(wait_until([&] { return sim->connection_count(1) == 3; }));
  std::vector<uint64_t> before = sim->connection_ids(1);
  uint64_t accepted = sim->accepted_count(1);
  qorsim::Rule rule = query_rule();
  rule.when.last_attempt = 1;
  rule.then.kind = qorsim::Reaction::kRaw;
  rule.then.raw = std::string("\x84\x00\x00\x00\xff\x00\x00\x00\x00", 9); // no such opcode
  sim->add_rule(rule);
  EXPECT_NE(CASS_OK, wait(execute(QUERY)));
  // The bad connection is replaced.
  EXPECT_TRUE(wait_until(
      [&] { return sim->accepted_count(1) > accepted && sim->connection_count(1) == 3; }));
  std::vector<uint64_t> after = sim->connection_ids(1);
  std::set<uint64_t> kept(before.begin(), before.end());
  size_t survivors = 0;
  for (uint64_t id : after)
    survivors += kept.count(id);
  // The control connection and the other connection.
  EXPECT_EQ(2u, survivors);
  EXPECT_TRUE(serves_again());
}

INSTANTIATE_TEST_SUITE_P(Connections, BadFrameTest,
                         ::testing::Values(BadFrameCase{"two_workers", 2, 1},
                                           BadFrameCase{"two_connections_in_one_pool", 1, 2}),
                         [](const ::testing::TestParamInfo<BadFrameCase>& info) {
                           return info.param.name;
                         });

// A plan with no host at all says so, instead of calling every connection busy.
TEST_F(FaultTest, EmptyPlanSaysNoHostsAvailable) {
  ASSERT_TRUE(start());
  cass_cluster_set_reconnect_wait_time(cluster, 60000);
  ASSERT_TRUE(connect());
  sim->stop_node(1);
  std::string message;
  EXPECT_TRUE(wait_until([&] {
    CassFuture* future = execute(QUERY);
    wait(future);
    message = future_message(future);
    return message == "No hosts available";
  })) << message;
  sim->start_node(1);
}

// Closing with requests in flight on a node that stopped reading, with neither request timeouts
// nor heartbeats to end them, still completes: the connections close under the requests after a
// bounded wait and the requests fail with the close.
TEST_F(FaultTest, CloseCompletesWhileANodeStoppedReading) {
  ASSERT_TRUE(start());
  cass_cluster_set_request_timeout(cluster, 0);
  cass_cluster_set_connection_heartbeat_interval(cluster, 0);
  cass_cluster_set_connect_timeout(cluster, 500);
  ASSERT_TRUE(connect());
  for (uint64_t id : sim->connection_ids(1))
    sim->pause_reading(1, id, true);
  std::vector<CassFuture*> futures;
  for (int i = 0; i < 8; ++i)
    futures.push_back(execute(QUERY));
  std::vector<uint64_t> paused = sim->connection_ids(1);
  close_session();
  for (CassFuture* future : futures) {
    EXPECT_TRUE(cass_future_ready(future));
    EXPECT_NE(CASS_OK, cass_future_error_code(future));
    EXPECT_NE(std::string::npos, future_message(future).find("The session closed"))
        << future_message(future);
  }
  // The node reads again, and so sees the connections' ends.
  for (uint64_t id : paused)
    sim->pause_reading(1, id, false);
}

} // namespace
