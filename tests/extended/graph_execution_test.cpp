// Graph queries through cass_session_execute_qor_graph against three qor-sim nodes: the payload
// items reach the node, "gremlin" rows come back as results, and analytics queries (source "a")
// ask for the master first and go to it, or fall back to the load-balancing plan with the log
// lines that say why.
#include "../session/session_test_support.hpp"
#include "qor.h"
#include "request_test_support.hpp"
#include "session/session.hpp"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using qor_session_test::count_queries;
using qor_session_test::future_message;
using qor_session_test::SessionTest;
using qor_session_test::wait_until;

// The sim rules and nodes_with compare query texts whole, so this must equal, byte for byte, the
// CALL the session sends. With any other text the lookup rules would not fire and the lookup
// counts would stay at zero.
const std::string kLookup = "CALL QorClientTool.getAnalyticsGraphServer()";
const std::string kQuery = "g.V().count()";
const char* const kNoMaster = "Unable to determine the master node's address for the analytics "
                              "query. Using a coordinator node to route request...";
// FallbackCase::error_line is compared with this pointer and kBadLocation by address, not by text,
// so the cases have to name these constants rather than repeat the words.
const char* const kBadColumn = "The 'result' column is either not present or is not the expected "
                               "type 'map<text, text>' in analytics master lookup response.";
const char* const kBadLocation = "The 'location' map entry's value is not a valid address in "
                                 "analytics master lookup response.";

// Fills the four bytes from the last to the first, taking the low byte of v each time, which gives
// big-endian order: 8 becomes 00 00 00 08.
std::string be32(uint32_t v) {
  std::string out(4, '\0');
  for (int i = 3; i >= 0; --i, v >>= 8)
    out[i] = static_cast<char>(v & 0xFF);
  return out;
}

// A map cell in the v3/v4 form; a null value is written with length -1.
std::string map_cell(const std::vector<std::pair<std::string, const char*>>& entries) {
  std::string out = be32(static_cast<uint32_t>(entries.size()));
  for (const auto& e : entries) {
    out += be32(static_cast<uint32_t>(e.first.size())) + e.first;
    // Values are C strings measured with strlen, so they cannot hold a zero byte. 0xFFFFFFFF is -1
    // when read as a signed 32-bit length.
    out += e.second != nullptr ? be32(static_cast<uint32_t>(strlen(e.second))) + e.second
                               : be32(0xFFFFFFFF);
  }
  return out;
}

// Uses EXPECT because ASSERT macros need a function that returns void. A type that does not parse
// is therefore reported, and the column is still returned, with a null type.
qorsim::ColumnSpec column(const std::string& name, const std::string& type) {
  std::string error;
  qorsim::TypePtr parsed = qorsim::parse_type(type, "ks", nullptr, &error);
  EXPECT_TRUE(parsed) << error;
  return qorsim::ColumnSpec{"ks", "t", name, parsed};
}

// Scripts a one-column answer to a QUERY whose text equals `query`. Each entry of `cells` is the
// raw cell of one row: an empty vector gives an answer without rows, and nullopt gives a row with
// a null cell. Nothing here checks the bytes against the column's type, so the caller encodes them
// to fit.
qorsim::Rule rows_rule(const std::string& query, const qorsim::ColumnSpec& result_column,
                       const std::vector<std::optional<std::string>>& cells) {
  qorsim::Rule rule;
  rule.when.opcode = qorsim::kOpQuery;
  rule.when.query_match = qorsim::RuleCondition::kExact;
  rule.when.query = query;
  rule.then.kind = qorsim::Reaction::kRows;
  rule.then.columns = {result_column};
  for (const auto& cell : cells)
    rule.then.rows.push_back(qorsim::Row{cell});
  return rule;
}

// Tests call start() first, add a lookup answer if they need one, then run queries and read the
// sim's logs. Rules and logs belong to the sim, so they carry over from one query of a test to the
// next.
class GraphExecutionTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    // The base fixture has already made a cluster. It is freed before the member is overwritten,
    // and this happens before any test configures or connects it.
    cass_cluster_free(cluster);
    cluster = cass_cluster_new_qor();
  }

  void TearDown() override {
    // Freed here rather than at the end of the tests, because a failing ASSERT leaves a test early
    // and would skip a free written there.
    for (QorGraphStatement* s : graph_statements_)
      qor_graph_statement_free(s);
    SessionTest::TearDown();
  }

  // Three nodes, plans in address order; the graph query answers with two "gremlin" rows.
  void start() {
    ASSERT_TRUE(start_sim(3, {}, true));
    // With round robin and no token awareness, the plan depends neither on latency nor on a key. A
    // query that keeps landing on one node then shows that the master was preferred.
    cass_cluster_set_load_balance_round_robin(cluster);
    cass_cluster_set_token_aware_routing(cluster, cass_false);
    ASSERT_TRUE(connect());
    sim->add_rule(rows_rule(kQuery, column("gremlin", "text"),
                            {std::string("{\"result\":3}"), std::string("{\"result\":\"x\"}")}));
    // Drops what the nodes logged while the session connected, so the tests read only what they
    // caused themselves.
    for (int node = 1; node <= 3; ++node)
      sim->clear_log(node);
  }

  void answer_lookup(const std::string& type, const std::optional<std::string>& cell) {
    // The inner braces make a vector of one cell, hence one row. A nullopt cell is still a row,
    // unlike an empty vector.
    answer_lookup_rows(type, {cell});
  }
  void answer_lookup_rows(const std::string& type,
                          const std::vector<std::optional<std::string>>& cells) {
    // The column is always named "result"; only its type and its cells vary, which is how the
    // fallback cases produce a column of the wrong type.
    sim->add_rule(rows_rule(kLookup, column("result", type), cells));
  }

  CassFuture* execute_graph(const char* source) {
    // The options can go as soon as the statement exists, since the statement holds the payload
    // itself and has its own copy of the source.
    QorGraphOptions* options = qor_graph_options_new();
    qor_graph_options_set_graph_source(options, source);
    QorGraphStatement* statement = qor_graph_statement_new(kQuery.c_str(), options);
    qor_graph_options_free(options);
    CassFuture* future = track(cass_session_execute_qor_graph(session, statement));
    // The request keeps what it needs.
    qor_graph_statement_free(statement);
    return future;
  }

  // The nodes (1-based) whose logs hold the query, one entry per time it was received.
  std::vector<int> nodes_with(const std::string& query) const {
    // Ordered by node number and not by time: two receipts on node 2 and one on node 3 give {2, 2,
    // 3}. Tests can therefore compare the result with a fixed vector, but cannot read from it
    // which query came first.
    std::vector<int> nodes;
    for (int node = 1; node <= sim->size(); ++node) {
      for (size_t i = count_queries(sim->log(node), query); i > 0; --i)
        nodes.push_back(node);
    }
    return nodes;
  }

  std::string served_by(CassFuture* future) const {
    // The cast holds only for futures that come from executing a request. The tests wait for the
    // future before they ask, so that the address is the one of the node that answered.
    cass::ResponseFuture* f = static_cast<cass::ResponseFuture*>(cass::to_future(future));
    return f->address().to_string();
  }

  // The query completes with the two scripted results, served by `node` when it is not 0.
  void expect_results(CassFuture* future) {
    // Waiting comes first, and the ASSERT ends the helper on an error, so a failed query is
    // reported with its message instead of as a missing result set.
    ASSERT_EQ(CASS_OK, wait(future)) << future_message(future);
    QorGraphResultSet* set = cass_future_get_qor_graph_resultset(future);
    ASSERT_NE(nullptr, set);
    EXPECT_EQ(2u, qor_graph_resultset_count(set));
    // The results come in the order of the rule's rows, the number 3 and then the string "x". Each
    // call to next moves on by one row, so these lines cannot be swapped.
    EXPECT_EQ(3, qor_graph_result_get_int32(qor_graph_resultset_next(set)));
    size_t length = 0;
    const char* text = qor_graph_result_get_string(qor_graph_resultset_next(set), &length);
    EXPECT_EQ("x", std::string(text != nullptr ? text : "", length));
    // A third call finds no row left and gives null.
    EXPECT_EQ(nullptr, qor_graph_resultset_next(set));
    qor_graph_resultset_free(set);
  }

  // Statements that tests create directly and leave to TearDown. Those made by execute_graph are
  // freed there and must not be added, or they would be freed twice.
  std::vector<QorGraphStatement*> graph_statements_;
};

TEST_F(GraphExecutionTest, SourceGSendsOneQueryWithItsPayloadAndNoLookup) {
  start();
  CassFuture* future = execute_graph("g");
  expect_results(future);
  EXPECT_TRUE(nodes_with(kLookup).empty());
  std::vector<int> nodes = nodes_with(kQuery);
  // Has to be an ASSERT: the loop below indexes nodes[0], which does not exist when no node
  // received the query.
  ASSERT_EQ(1u, nodes.size());
  for (const qorsim::LogEntry& e : sim->log(nodes[0])) {
    if (e.query != kQuery) continue;
    // Compared as an ordered list, so the order of the items on the wire is checked along with
    // their names and values.
    std::vector<std::pair<std::string, std::string>> expected = {
        {"graph-language", "gremlin-groovy"}, {"graph-source", "g"}};
    EXPECT_EQ(expected, e.custom_payload);
    EXPECT_TRUE(e.values.empty());
  }
}

TEST_F(GraphExecutionTest, ArgumentsTravelAsOneJsonValue) {
  start();
  QorGraphStatement* statement = qor_graph_statement_new(kQuery.c_str(), nullptr);
  graph_statements_.push_back(statement);
  QorGraphObject* values = qor_graph_object_new();
  // 2 to the power 40 is 1099511627776, too large for 32 bits, so a value cut on the way would
  // show in the JSON below.
  qor_graph_object_add_int64(values, "big", 1LL << 40);
  qor_graph_object_add_point(values, "p", 1, 2);
  // Binding refuses an object that is not finished, so this has to come before the bind.
  qor_graph_object_finish(values);
  ASSERT_EQ(CASS_OK, qor_graph_statement_bind_values(statement, values));
  // Freed before the statement is executed: what is sent must not depend on the caller's object
  // still being there.
  qor_graph_object_free(values);
  expect_results(track(cass_session_execute_qor_graph(session, statement)));
  std::vector<int> nodes = nodes_with(kQuery);
  ASSERT_EQ(1u, nodes.size());
  for (const qorsim::LogEntry& e : sim->log(nodes[0])) {
    if (e.query != kQuery) continue;
    // Two members were added but one value travels: the whole object is a single JSON text.
    ASSERT_EQ(1u, e.values.size());
    ASSERT_EQ(qorsim::WireValue::kValue, e.values[0].kind);
    EXPECT_EQ("{\"big\":1099511627776,\"p\":\"POINT (1 2)\"}", e.values[0].data);
  }
}

TEST_F(GraphExecutionTest, AnalyticsQueriesGoToTheMasterFirst) {
  start();
  // "location" is the second entry, so the lookup has to search by key instead of taking the first
  // value. The port is part of the text but not of the address expected below.
  answer_lookup("map<text, text>", map_cell({{"other", "x"}, {"location", "127.0.0.2:8182"}}));
  // Started after start(), so lines logged while connecting are not counted.
  qor_test::LogCapture logs(CASS_LOG_INFO);
  // Round robin alone would spread these over the three nodes.
  for (int i = 0; i < 6; ++i) {
    CassFuture* future = execute_graph("a");
    expect_results(future);
    EXPECT_EQ("127.0.0.2", served_by(future));
  }
  // One lookup for each query: the master's address is asked for again every time and not kept
  // from the query before.
  EXPECT_EQ(6u, nodes_with(kLookup).size());
  // This constructor takes a count and a value, so it means six entries of node 2.
  EXPECT_EQ(std::vector<int>(6, 2), nodes_with(kQuery));
  // The lookup is a plain query: no payload, no values.
  for (int node = 1; node <= 3; ++node) {
    for (const qorsim::LogEntry& e : sim->log(node)) {
      if (e.query != kLookup) continue;
      EXPECT_TRUE(e.custom_payload.empty());
      EXPECT_TRUE(e.values.empty());
    }
  }
  for (int node = 1; node <= 3; ++node) {
    for (const qorsim::LogEntry& e : sim->log(node)) {
      if (e.query != kQuery) continue;
      std::vector<std::pair<std::string, std::string>> expected = {
          {"graph-language", "gremlin-groovy"}, {"graph-source", "a"}};
      EXPECT_EQ(expected, e.custom_payload);
    }
  }
  EXPECT_EQ(0u, logs.count(CASS_LOG_INFO, kNoMaster));
}

// Locations that name node 3 in each accepted form.
TEST_F(GraphExecutionTest, LocationForms) {
  start();
  const char* const locations[] = {"127.0.0.3", "127.0.0.3:8182", "[127.0.0.3]:8182"};
  for (const char* location : locations) {
    // Rules add up and an earlier match wins, so the last round's location would keep answering.
    // Clearing also removes the "gremlin" rows, which is why they are added again.
    sim->clear_rules();
    sim->add_rule(rows_rule(kQuery, column("gremlin", "text"),
                            {std::string("{\"result\":3}"), std::string("{\"result\":\"x\"}")}));
    answer_lookup("map<text, text>", map_cell({{"location", location}}));
    CassFuture* future = execute_graph("a");
    expect_results(future);
    EXPECT_EQ("127.0.0.3", served_by(future)) << location;
  }
  // Three rounds, each served by node 3, give {3, 3, 3}.
  EXPECT_EQ(std::vector<int>(3, 3), nodes_with(kQuery));
}

TEST_F(GraphExecutionTest, OtherSourcesAreNotAnalytics) {
  start();
  answer_lookup("map<text, text>", map_cell({{"location", "127.0.0.2"}}));
  // Only the exact text "a" asks for a master. These differ from it in case, by an extra character
  // and by being empty.
  for (const char* source : {"A", "ab", ""})
    expect_results(execute_graph(source));
  EXPECT_TRUE(nodes_with(kLookup).empty());
  EXPECT_EQ(3u, nodes_with(kQuery).size());
}

// A numeric address of a host the session does not know is a master found (no log line) that
// the routing cannot prefer.
struct FallbackCase {
  // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
  // and underscores.
  const char* name;
  std::string type; // of the lookup's "result" column; empty: the CALL fails
  // One entry per row of the lookup's answer; an empty list is an answer without rows and nullopt
  // is a null cell.
  std::vector<std::optional<std::string>> cells;
  const char* error_line; // null: no ERROR line
  bool info_line;         // the master is unknown
};

class GraphFallbackTest : public GraphExecutionTest,
                          public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(GraphFallbackTest, TheGraphQueryStillRunsWithThePolicysPlan) {
  const FallbackCase& c = GetParam();
  start();
  // An empty type cannot describe a column, so it is free to mark the case where the CALL itself
  // is answered with an error.
  if (c.type.empty()) {
    qorsim::Rule rule;
    rule.when.query_match = qorsim::RuleCondition::kExact;
    rule.when.query = kLookup;
    rule.then.kind = qorsim::Reaction::kError;
    // Invalid: a server error (0x0000) would also defunct the connection that carried it.
    rule.then.error.code = 0x2200;
    rule.then.error.message = "unknown procedure";
    sim->add_rule(rule);
  } else {
    answer_lookup_rows(c.type, c.cells);
  }
  qor_test::LogCapture logs(CASS_LOG_INFO);
  // Round robin: three queries reach three different nodes.
  for (int i = 0; i < 3; ++i)
    expect_results(execute_graph("a"));
  std::vector<int> nodes = nodes_with(kQuery);
  std::sort(nodes.begin(), nodes.end());
  // Each node got the graph query exactly once, so no node was preferred. Which query went to
  // which node is left open.
  EXPECT_EQ(std::vector<int>({1, 2, 3}), nodes);
  // A lookup runs for each of the three queries and each failed one logs its line, hence three
  // lines or none.
  EXPECT_EQ(c.info_line ? 3u : 0u, logs.count(CASS_LOG_INFO, kNoMaster));
  // Compares addresses, as the cases use the same constants. A null error_line matches neither, so
  // both counts must then be zero.
  EXPECT_EQ(c.error_line == kBadColumn ? 3u : 0u, logs.count(CASS_LOG_ERROR, kBadColumn));
  EXPECT_EQ(c.error_line == kBadLocation ? 3u : 0u, logs.count(CASS_LOG_ERROR, kBadLocation));
}

// A well-formed map<text, int> cell: one entry, the 8-byte key "location" and a 4-byte int of 2.
// Only the declared value type is wrong, so the column check is what has to refuse it.
std::string int_map_cell() {
  return be32(1) + be32(8) + "location" + be32(4) + be32(2);
}

// The cases run from no usable answer, through columns of the wrong type, to locations that are
// not addresses; "node7" is refused as a name and not resolved. In the last three the address is
// valid but is no node of this session, so nothing is logged and the plan stays as it was. "::1"
// without brackets is read as a whole address and not as a host and a port.
INSTANTIATE_TEST_SUITE_P(
    Lookups, GraphFallbackTest,
    ::testing::Values(
        FallbackCase{"lookup_error", "", {}, nullptr, true},
        FallbackCase{"no_rows", "map<text, text>", {}, nullptr, true},
        FallbackCase{"map_of_ints", "map<text, int>", {int_map_cell()}, kBadColumn, true},
        FallbackCase{"not_a_map", "text", {std::string("127.0.0.2")}, kBadColumn, true},
        FallbackCase{"null_map", "map<text, text>", {std::nullopt}, kBadLocation, true},
        FallbackCase{"host_name",
                     "map<text, text>",
                     {map_cell({{"location", "node7:8182"}})},
                     kBadLocation,
                     true},
        FallbackCase{"empty_host",
                     "map<text, text>",
                     {map_cell({{"location", ":8182"}})},
                     kBadLocation,
                     true},
        FallbackCase{"null_location",
                     "map<text, text>",
                     {map_cell({{"location", nullptr}})},
                     kBadLocation,
                     true},
        FallbackCase{"no_location",
                     "map<text, text>",
                     {map_cell({{"host", "127.0.0.2"}})},
                     kBadLocation,
                     true},
        FallbackCase{"unclosed_bracket",
                     "map<text, text>",
                     {map_cell({{"location", "[::1:8182"}})},
                     kBadLocation,
                     true},
        FallbackCase{"ipv6_in_brackets",
                     "map<text, text>",
                     {map_cell({{"location", "[::1]:8182"}})},
                     nullptr,
                     false},
        FallbackCase{
            "bare_ipv6", "map<text, text>", {map_cell({{"location", "::1"}})}, nullptr, false},
        FallbackCase{"unknown_host",
                     "map<text, text>",
                     {map_cell({{"location", "10.1.2.3"}})},
                     nullptr,
                     false}),
    [](const ::testing::TestParamInfo<FallbackCase>& info) { return info.param.name; });

TEST_F(GraphExecutionTest, AMasterThatIsDownIsNotTargeted) {
  start();
  answer_lookup("map<text, text>", map_cell({{"location", "127.0.0.2"}}));
  ASSERT_TRUE(sim->stop_node(2));
  cass::Session* s = cass::to_session(session);
  // Stopping the node does not mean the session has noticed yet. Without this wait a query could
  // still prefer node 2 and the test would depend on timing. A host that is not listed counts as
  // not yet down.
  ASSERT_TRUE(wait_until([&] {
    for (const cass::HostPtr& host : s->hosts())
      if (host->address().to_string() == "127.0.0.2") return !host->is_up();
    return false;
  }));
  // Four queries are more than the two nodes left, so the plan wraps around and still has to avoid
  // node 2.
  for (int i = 0; i < 4; ++i) {
    CassFuture* future = execute_graph("a");
    expect_results(future);
    EXPECT_NE("127.0.0.2", served_by(future));
  }
  std::vector<int> nodes = nodes_with(kQuery);
  EXPECT_EQ(4u, nodes.size());
  EXPECT_EQ(0, std::count(nodes.begin(), nodes.end(), 2));
}

TEST_F(GraphExecutionTest, TheMastersErrorReachesTheCaller) {
  start();
  qorsim::Rule rule;
  // Limits the error to the master. After the rules are cleared no other node has a scripted
  // answer to this query, so the message can only come from node 2.
  rule.when.node = 2;
  rule.when.query_match = qorsim::RuleCondition::kExact;
  rule.when.query = kQuery;
  rule.then.kind = qorsim::Reaction::kError;
  rule.then.error.code = 0x2200;
  rule.then.error.message = "no such traversal";
  // Tried before the gremlin rows rule.
  sim->clear_rules();
  sim->add_rule(rule);
  answer_lookup("map<text, text>", map_cell({{"location", "127.0.0.2"}}));
  CassFuture* future = execute_graph("a");
  // The server's code 0x2200 is reported as the driver's invalid-query error, with the server's
  // own message.
  EXPECT_EQ(CASS_ERROR_SERVER_INVALID_QUERY, wait(future));
  EXPECT_EQ("no such traversal", future_message(future));
  EXPECT_EQ("127.0.0.2", served_by(future));
  const CassErrorResult* error = cass_future_get_error_result(future);
  EXPECT_NE(nullptr, error);
  // The caller owns the error result and frees it. The EXPECT above does not stop the test, hence
  // the null check.
  if (error != nullptr) cass_error_result_free(error);
  EXPECT_EQ(nullptr, cass_future_get_qor_graph_resultset(future));
}

TEST_F(GraphExecutionTest, NotConnectedFailsAtOnce) {
  // start() is not called, so a node is running but the session was never connected.
  ASSERT_TRUE(start_sim(1));
  QorGraphStatement* statement = qor_graph_statement_new(kQuery.c_str(), nullptr);
  graph_statements_.push_back(statement);
  CassFuture* future = track(cass_session_execute_qor_graph(session, statement));
  EXPECT_EQ(CASS_ERROR_LIB_NO_HOSTS_AVAILABLE, wait(future));
  // An analytics query has to fail with the same error, although it would otherwise begin with a
  // lookup.
  future = execute_graph("a");
  EXPECT_EQ(CASS_ERROR_LIB_NO_HOSTS_AVAILABLE, wait(future));
  EXPECT_EQ("Session is not connected", future_message(future));
  // The missing statement is reported even though the session is not connected either, so that
  // check comes before the one for the connection.
  EXPECT_EQ(CASS_ERROR_LIB_BAD_PARAMETERS,
            wait(track(cass_session_execute_qor_graph(session, nullptr))));
}

} // namespace
