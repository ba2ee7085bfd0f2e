// The control channel of the qor-sim binary, through its request handler and over HTTP.
#include <gtest/gtest.h>

#include <thread>

#include "control_server.hpp"
#include "json.hpp"
#include "raw_client.hpp"
#include "rows.hpp"

using namespace qorsim;

namespace {

// Tests drive a ControlServer from two sides: requests go in through handle() or a real HTTP
// socket, and their effects are checked in the reply, on the cluster object or over CQL
// connections to the simulated nodes. The function below is the factory handed to the server,
// which starts a demo cluster, or returns null and leaves the reason in the error string. handle()
// returns the HTTP status and writes the body into its last argument, so most checks need no
// serving loop, and only the first test runs one on a thread. Posting to /cluster replaces the
// cluster, so references taken earlier must not be used afterwards.
std::unique_ptr<Cluster> make_cluster(int nodes, int port, std::string* error) {
  ClusterConfig config;
  config.nodes = nodes;
  config.port = port;
  config.demo_keyspace = true;
  auto c = std::make_unique<Cluster>(config);
  // Returning null also destroys the cluster object that failed to start, so the caller gets
  // either a started cluster or nothing but the error text.
  if (!c->start(error)) return nullptr;
  return c;
}

// Sends `request` as it is and returns the whole response.
std::string raw_http(int port, const std::string& req) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
  // A failed connection yields an empty string, in which find() locates nothing, so a caller that
  // looks for a status line fails its expectation and does not crash.
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return "";
  }
  ::send(fd, req.data(), req.size(), MSG_NOSIGNAL);
  std::string out;
  char buf[4096];
  ssize_t n;
  // Reads until the peer closes the connection or an error occurs, so replies longer than the
  // buffer are joined from several reads. This relies on the server closing after one response; on
  // a connection kept open the loop would go on waiting.
  while ((n = ::recv(fd, buf, sizeof buf, 0)) > 0)
    out.append(buf, static_cast<size_t>(n));
  ::close(fd);
  return out;
}

std::string http(int port, const std::string& method, const std::string& path,
                 const std::string& body = "") {
  // The length is computed from the body and sent even when it is zero, as for a GET. The body
  // {"nodes": 3} goes out with Content-Length: 12.
  return raw_http(port, method + " " + path + " HTTP/1.1\r\nHost: x\r\nContent-Length: " +
                            std::to_string(body.size()) + "\r\n\r\n" + body);
}

TEST(ControlServer, DrivesTheClusterAndShutsDown) {
  ControlServer server(make_cluster);
  std::string error;
  ASSERT_TRUE(server.start(2, 0, 0, &error)) << error;
  // run() blocks while it serves, so it gets its own thread and the test body acts as the client.
  // The lambda holds the server by reference, which is why the thread is joined before the server
  // goes out of scope.
  std::thread serving([&] { server.run(); });

  // The port is read back from the server because the test passed no fixed number to start().
  std::string status = http(server.port(), "GET", "/status");
  EXPECT_NE(status.find("200 OK"), std::string::npos);
  EXPECT_NE(status.find("\"address\":\"127.0.0.2\""), std::string::npos);

  std::string r;
  // Called directly, handle() works on the same cluster that the serving thread exposes. Node
  // numbers in paths start at 1, and node 2 has the address 127.0.0.2.
  EXPECT_EQ(server.handle("POST", "/nodes/2/stop", "", &r), 200);
  EXPECT_NE(r.find("\"node\":2,\"address\":\"127.0.0.2\",\"running\":false"), std::string::npos)
      << r;
  EXPECT_EQ(server.handle("POST", "/nodes/2/start", "", &r), 200);
  EXPECT_NE(r.find("\"node\":2,\"address\":\"127.0.0.2\",\"running\":true"), std::string::npos)
      << r;
  // A node number outside the two-node cluster is answered like an unknown path, with 404, and not
  // as a bad request.
  EXPECT_EQ(server.handle("POST", "/nodes/7/stop", "", &r), 404);
  EXPECT_EQ(server.handle("GET", "/nope", "", &r), 404);

  // The body of /query is the bare CQL text, not JSON.
  EXPECT_EQ(server.handle("POST", "/query", "SELECT * FROM qor_demo.users", &r), 200)
      << "the demo keyspace is served";
  EXPECT_NE(r.find("\"rows\":3"), std::string::npos) << r;
  // A statement the cluster rejects becomes HTTP 400 with the CQL code in the body: 8704 is
  // 0x2200, the protocol's Invalid error.
  EXPECT_EQ(server.handle("POST", "/query", "SELECT * FROM nope.t", &r), 400);
  EXPECT_NE(r.find("\"code\":8704"), std::string::npos) << r;

  {
    // Completes a real handshake with node 1 so that its log has a STARTUP entry to find. The
    // client goes out of scope before the log is read.
    qorsim_test::RawClient c;
    ASSERT_TRUE(c.connect("127.0.0.1", server.cluster()->port()));
    ASSERT_TRUE(c.startup());
  }
  EXPECT_EQ(server.handle("GET", "/nodes/1/log", "", &r), 200);
  EXPECT_NE(r.find("\"opcode\":\"STARTUP\""), std::string::npos) << r;
  // Filtering by a connection number that has no entries is a valid request with an empty answer,
  // so the status is 200 and not 404.
  EXPECT_EQ(server.handle("GET", "/nodes/1/log?connection=999", "", &r), 200);
  EXPECT_EQ(r, "[]");
  // Clearing the log leaves the node in place: the next read still succeeds and finds an empty
  // array.
  EXPECT_EQ(server.handle("DELETE", "/nodes/1/log", "", &r), 200);
  EXPECT_EQ(server.handle("GET", "/nodes/1/log", "", &r), 200);
  EXPECT_EQ(r, "[]");

  // Saved before the replacement, since the comparison below needs the port of the cluster that is
  // about to go away.
  int port = server.cluster()->port();
  std::string replaced = http(server.port(), "POST", "/cluster", "{\"nodes\": 3}");
  EXPECT_NE(replaced.find("127.0.0.3"), std::string::npos) << replaced;
  // The cluster is fetched from the server again here, because the POST has put a different object
  // behind cluster().
  EXPECT_EQ(server.cluster()->port(), port) << "a new cluster keeps the port";
  // The node count has no default: a JSON object without it is refused.
  EXPECT_EQ(server.handle("POST", "/cluster", "{}", &r), 400);

  // Content-Length is read from its own header line only, never from a header that merely
  // ends in that name; a length that is not a number is refused.
  const std::string body = R"({"nodes": 2})";
  // The decoy header comes first and claims 999 bytes while the body has 12, so a match on the end
  // of the header name would pick the wrong length. The real header is in lower case, which also
  // checks that names are compared without regard to case.
  std::string decoy = raw_http(server.port(), "POST /cluster HTTP/1.1\r\nX-Content-Length: 999\r\n"
                                              "content-length: " +
                                                  std::to_string(body.size()) + "\r\n\r\n" + body);
  EXPECT_NE(decoy.find("200 OK"), std::string::npos) << decoy;
  // The cluster had three nodes before this request, so a size of two shows that the body was read
  // and applied, not merely answered with 200.
  EXPECT_EQ(server.cluster()->size(), 2);
  // A lenient number parser would read "1x" as 1; the whole value has to be numeric.
  EXPECT_NE(raw_http(server.port(), "POST /cluster HTTP/1.1\r\nContent-Length: 1x\r\n\r\n")
                .find("400 Bad Request"),
            std::string::npos);

  // The reply must reach the client before the loop ends. After that run() returns, and without
  // this request the join below would have nothing to wait for but an endless loop.
  EXPECT_NE(http(server.port(), "POST", "/shutdown").find("200 OK"), std::string::npos);
  serving.join();
}

// The graph analytics lookup as an HTTP user scripts it: a map<text, text> cell written as an
// object of its entries.
TEST(ControlServer, MapCellsAreObjectsOfTheirEntries) {
  ControlServer server(make_cluster);
  std::string error;
  ASSERT_TRUE(server.start(1, 0, 0, &error)) << error;
  // Holding a reference is fine in this test because it never posts to /cluster, which would
  // replace the object.
  Cluster& cluster = *server.cluster();
  std::string r;
  // The raw string needs its own delimiter because the query text contains a closing parenthesis
  // followed by a quote, which would end a plain raw string early.
  const std::string rule =
      R"json({"when": {"query": "CALL QorClientTool.getAnalyticsGraphServer()"},
              "then": {"kind": "rows",
                       "columns": [{"name": "result", "type": "map<text, text>"}],
                       "rows": [[{"location": "127.0.0.2:8182", "none": null}]]}})json";
  ASSERT_EQ(server.handle("POST", "/rules", rule, &r), 200) << r;
  qorsim_test::RawClient client;
  ASSERT_TRUE(client.connect("127.0.0.1", cluster.port()));
  ASSERT_TRUE(client.startup());
  auto rows = qorsim_test::decode_rows(client.call(
      kOpQuery, qorsim_test::query_body("CALL QorClientTool.getAnalyticsGraphServer()", 4)));
  EXPECT_EQ(qorsim_test::column_texts(rows, "result"),
            std::vector<std::string>{be32(2) + be32(8) + "location" + be32(14) + "127.0.0.2:8182" +
                                     be32(4) + "none" + be32(-1)});
  // The declared value type is int but the cell holds an array. The mismatch is reported when the
  // rule is posted, not later when a query would meet it.
  const std::string bad_value =
      R"({"then": {"kind": "rows", "columns": [{"name": "m", "type": "map<text, int>"}],
                   "rows": [[{"a": [1]}]]}})";
  EXPECT_EQ(server.handle("POST", "/rules", bad_value, &r), 400) << r;
  cluster.shutdown();
}

TEST(ControlServer, RulesNodeControlFaultsAndEventsOverJson) {
  ControlServer server(make_cluster);
  std::string error;
  ASSERT_TRUE(server.start(2, 0, 0, &error)) << error;
  Cluster& cluster = *server.cluster();
  std::string r;

  // last_attempt 1 limits the rule to the first query that fits its condition. Code 4352 is
  // 0x1100, the write timeout error, and the fields after the message are the extra ones that
  // error carries in its body.
  const std::string rule =
      R"({"when": {"opcode": "QUERY", "query": "SELECT * FROM qor_demo.users", "match": "prefix",
                   "consistency": 1, "last_attempt": 1},
          "then": {"kind": "error", "error": {"code": 4352, "message": "timed out",
                   "consistency": 1, "received": 0, "block_for": 1, "write_type": "SIMPLE"},
                   "warnings": ["w"]}})";
  ASSERT_EQ(server.handle("POST", "/rules", rule, &r), 200) << r;
  EXPECT_EQ(r, R"({"id":1,"attempts":0,"matches":0})");
  // This rule is tied to node 2 and mixes the ways to write a cell: plain JSON values encoded by
  // column type, null, and an object with the raw bytes in hex.
  const std::string rows =
      R"({"when": {"node": 2, "query": "SELECT name FROM t"},
          "then": {"kind": "rows", "columns": [{"name": "name", "type": "text"},
                   {"name": "n", "type": "int"}], "rows": [["Ada", 7], [null, {"hex": "00000001"}]],
                   "delay_ms": 1}})";
  ASSERT_EQ(server.handle("POST", "/rules", rows, &r), 200) << r;

  qorsim_test::RawClient c1, c2;
  ASSERT_TRUE(c1.connect("127.0.0.1", cluster.port()));
  ASSERT_TRUE(c1.startup());
  // The second client has to connect to node 2's address, since the second rule applies to that
  // node only.
  ASSERT_TRUE(c2.connect("127.0.0.2", cluster.port()));
  ASSERT_TRUE(c2.startup());
  auto first = c1.call(kOpQuery, qorsim_test::query_body("SELECT * FROM qor_demo.users", 4));
  EXPECT_EQ(first.header.opcode, kOpError);
  EXPECT_EQ(first.header.flags, kFlagWarning);
  // The body is read in wire order. The warning flag in the header announces a string list ahead
  // of the error code, so reading the code first would yield the list's bytes instead.
  Reader body(first.body);
  EXPECT_EQ(body.string_list(), std::vector<std::string>{"w"}); // the warnings come first
  EXPECT_EQ(body.i32(), 0x1100);
  // The same query again is attempt 2, past last_attempt, so the cluster answers it normally; the
  // helper's -1 stands for a reply that is not an error.
  EXPECT_EQ(qorsim_test::error_code(
                c1.call(kOpQuery, qorsim_test::query_body("SELECT * FROM qor_demo.users", 4))),
            -1);
  auto scripted =
      qorsim_test::decode_rows(c2.call(kOpQuery, qorsim_test::query_body("SELECT name FROM t", 4)));
  EXPECT_EQ(qorsim_test::column_texts(scripted, "name"),
            (std::vector<std::string>{"Ada", "<null>"}));
  // Cells are compared as raw bytes: the JSON number 7 was encoded as a four-byte int, and the hex
  // cell 00000001 passed through as the int 1.
  EXPECT_EQ(qorsim_test::column_texts(scripted, "n"), (std::vector<std::string>{be32(7), be32(1)}));
  EXPECT_EQ(server.handle("GET", "/rules/1", "", &r), 200);
  // Attempts count the requests that fit the condition, matches those the rule answered. Both
  // queries from the first client fit, but only the first was within last_attempt, hence 2 and 1.
  EXPECT_EQ(r, R"({"id":1,"attempts":2,"matches":1})");
  EXPECT_EQ(server.handle("GET", "/rules", "", &r), 200);
  EXPECT_EQ(r, R"([{"id":1,"attempts":2,"matches":1},{"id":2,"attempts":1,"matches":1}])");

  // Bad bodies are refused with a reason, never half applied.
  for (const char* bad :
       {"{", "[]", R"({"then": {"kind": "explode"}})", R"({"when": {"node": 12}})",
        R"({"then": {"raw_hex": "abc"}})", R"({"when": {"query": "(", "match": "regex"}})",
        R"({"then": {"kind": "rows", "columns": [{"name": "a"}], "rows": [[1, 2]]}})"}) {
    // The bodies fail at different stages: broken JSON, a non-object, an unknown kind, node 12 in
    // a two-node cluster, an odd number of hex digits, a regex that does not compile, and a row
    // with two cells under one column.
    EXPECT_EQ(server.handle("POST", "/rules", bad, &r), 400) << bad;
    EXPECT_NE(r.find("\"error\""), std::string::npos) << r;
  }
  // Removes both rules so that the queries below get the nodes' own answers.
  EXPECT_EQ(server.handle("DELETE", "/rules", "", &r), 200);
  EXPECT_EQ(server.handle("GET", "/rules", "", &r), 200);
  EXPECT_EQ(r, "[]");

  // Faults, location and schema version.
  ASSERT_EQ(server.handle("POST", "/nodes/1/faults", R"({"empty_local": true})", &r), 200) << r;
  // The fault takes effect on a connection opened before it was set, and the query still succeeds,
  // with a result that has no rows.
  EXPECT_TRUE(qorsim_test::decode_rows(
                  c1.call(kOpQuery, qorsim_test::query_body("SELECT * FROM system.local", 4)))
                  .rows.empty());
  EXPECT_EQ(server.handle("POST", "/nodes/1/faults", R"({"rpc_address": "sideways"})", &r), 400);
  // Set on node 2 but checked through node 1: the peers table there lists the other node, so its
  // first row is node 2. The text form loses its dashes and arrives as 16 bytes.
  ASSERT_EQ(server.handle("POST", "/nodes/2/schema-version",
                          R"({"version": "00112233-4455-6677-8899-aabbccddeeff"})", &r),
            200);
  auto peers = qorsim_test::decode_rows(
      c1.call(kOpQuery, qorsim_test::query_body("SELECT schema_version FROM system.peers", 4)));
  EXPECT_EQ(hex(qorsim_test::column_texts(peers, "schema_version")[0]),
            "00112233445566778899aabbccddeeff");

  // Events and node control.
  Bytes reg;
  Writer(&reg).string_list({"TOPOLOGY_CHANGE", "STATUS_CHANGE"});
  ASSERT_EQ(c1.call(kOpRegister, reg).header.opcode, kOpReady);
  // The event is about node 2 yet reaches the client of node 1, because that connection registered
  // for status changes.
  ASSERT_EQ(server.handle("POST", "/events",
                          R"({"about": 2, "type": "STATUS_CHANGE", "change": "DOWN"})", &r),
            200);
  auto ev = c1.read();
  EXPECT_EQ(ev.header.opcode, kOpEvent);
  // Events answer no request, so the protocol gives them stream -1.
  EXPECT_EQ(ev.header.stream, -1);
  ASSERT_EQ(
      server.handle("POST", "/nodes", R"({"data_center": "dc2", "release_version": "2.1.21"})", &r),
      200)
      << r;
  EXPECT_EQ(r, R"({"node":3,"address":"127.0.0.3"})");
  // Events queue on the connection in order, so the DOWN event had to be read first for this read
  // to see the one caused by adding node 3.
  EXPECT_EQ(c1.read().header.opcode, kOpEvent); // NEW_NODE
  EXPECT_EQ(server.handle("POST", "/nodes/3/accept", R"({"mode": "refuse"})", &r), 200);
  qorsim_test::RawClient refused;
  // In refuse mode the node still exists, but a new connection to its address fails.
  EXPECT_FALSE(refused.connect("127.0.0.3", cluster.port()));
  EXPECT_EQ(server.handle("POST", "/nodes/3/remove", "", &r), 200);
  // A second removal conflicts with the node's state, so it gets 409, unlike a number that was
  // never assigned, which gets 404.
  EXPECT_EQ(server.handle("POST", "/nodes/3/remove", "", &r), 409);
  EXPECT_EQ(server.handle("GET", "/nodes/2/connections", "", &r), 200);
  EXPECT_NE(r, "[]");
  EXPECT_EQ(server.handle("POST", "/nodes/2/close-connections", "", &r), 200);
  // The one connection closed is that of the second client, still open since the rules were
  // tested.
  EXPECT_EQ(r, R"({"closed":1})");
  cluster.shutdown();
}

// Every body is read as JSON with typed fields: a field of the wrong type, a body that is not a
// JSON object, or a key that merely appears somewhere else in the body is refused with a reason,
// and nothing is applied.
TEST(ControlServer, BodiesWithWrongFieldsAreRefused) {
  ControlServer server(make_cluster);
  std::string error;
  ASSERT_TRUE(server.start(2, 0, 0, &error)) << error;
  struct Case {
    const char* method;
    const char* path;
    const char* body;
  };
  // Several rows sit close to valid input. The first holds the word "nodes" as a value with a 2
  // nearby, which a plain text search would accept. Among the conditions, "or" needs a non-empty
  // list, "and" a list and "not" a single object, and last_attempt is refused inside a nested
  // condition.
  const Case cases[] = {
      {"POST", "/cluster", R"({"label": "nodes", "other": 2})"},
      {"POST", "/cluster", R"({"nodes": "3"})"},
      {"POST", "/cluster", R"({"nodes": 2.5})"},
      {"POST", "/cluster", R"(["nodes", 2])"},
      {"POST", "/nodes/1/accept", R"({"mode": 5})"},
      {"POST", "/nodes/1/accept", "mode=refuse"},
      {"POST", "/nodes/1/faults", R"({"empty_local": "yes"})"},
      {"POST", "/nodes/1/faults", R"({"ghost_peers": "127.0.0.9"})"},
      {"POST", "/nodes/1/pause", R"({"paused": "no"})"},
      {"POST", "/nodes/1/location", R"({"data_center": 2})"},
      {"POST", "/nodes/1/move", R"({"tokens": "1"})"},
      {"POST", "/nodes/1/schema-version", R"({"version": 5})"},
      {"GET", "/nodes/1/log?connection=x", ""},
      {"POST", "/nodes", R"({"data_center": ["dc2"]})"},
      {"POST", "/nodes", R"({"release_version": 3})"},
      {"POST", "/events", R"({"about": 1, "type": 7})"},
      {"POST", "/events", R"({"node": 1, "body_hex": 12})"},
      {"POST", "/functions", R"({"keyspace": "qor_demo", "name": 1})"},
      {"POST", "/aggregates", R"({"keyspace": "qor_demo", "name": "a", "initcond": 0})"},
      {"POST", "/views", R"({"keyspace": "qor_demo", "name": "v", "include_all_columns": "yes"})"},
      {"POST", "/rules", R"({"when": "QUERY"})"},
      {"POST", "/rules", R"({"when": {"query": 1}})"},
      {"POST", "/rules", R"({"when": {"opcode": true}})"},
      {"POST", "/rules", R"({"then": {"kind": 1}})"},
      {"POST", "/rules", R"({"then": {"out_of_order": 1}})"},
      {"POST", "/rules", R"({"then": {"error": "timeout"}})"},
      {"POST", "/rules", R"({"then": {"payload": {"k": 1}}})"},
      {"POST", "/rules", R"({"then": {"kind": "rows", "columns": "a"}})"},
      {"POST", "/rules", R"({"then": {"kind": "rows", "columns": [{"name": 1}]}})"},
      {"POST", "/rules",
       R"({"then": {"kind": "rows", "columns": [{"name": "a"}], "rows": [[{"hex": 1}]]}})"},
      {"POST", "/rules", R"({"when": {"or": []}})"},
      {"POST", "/rules", R"({"when": {"and": {"node": 1}}})"},
      {"POST", "/rules", R"({"when": {"not": [{"node": 1}]}})"},
      {"POST", "/rules", R"({"when": {"and": [{"node": 1, "last_attempt": 1}]}})"},
      {"POST", "/rules", R"({"when": {"not": {"query": "(", "match": "regex"}}})"},
  };
  std::string r;
  for (const Case& c : cases) {
    EXPECT_EQ(server.handle(c.method, c.path, c.body, &r), 400) << c.path << " " << c.body;
    EXPECT_NE(r.find("\"error\":\""), std::string::npos) << r;
  }
  // The status codes alone would not reveal a change made before the refusal, so the node count
  // and the rule list are checked once the loop is done.
  EXPECT_EQ(server.cluster()->size(), 2) << "no node was added nor the cluster replaced";
  EXPECT_TRUE(server.cluster()->rules().empty());
  // The counterpart of the first case: an unknown "label" field is accepted once "nodes" is
  // present, so that case was refused for the missing count and not for the extra keys.
  ASSERT_EQ(server.handle("POST", "/cluster", R"({"label": "x", "nodes": 1})", &r), 200) << r;
  EXPECT_EQ(server.cluster()->size(), 1);
  server.cluster()->shutdown();
}

// The JSON form of And / Or / Not, over the wire.
TEST(ControlServer, RuleConditionsCombineInJson) {
  ControlServer server(make_cluster);
  std::string error;
  ASSERT_TRUE(server.start(1, 0, 0, &error)) << error;
  // Fields side by side must all hold, so this reads as QUERY and (PING or (SELECT prefix and not
  // system.). The doubled backslash is JSON escaping; the regex sees one, which makes the dot
  // literal.
  const std::string rule = R"({"when": {"opcode": "QUERY", "or": [
                                  {"query": "PING"},
                                  {"and": [{"query": "SELECT", "match": "prefix"},
                                           {"not": {"query": "system\\.", "match": "regex"}}]}]},
                               "then": {"kind": "error", "error": {"code": 4096,
                                                                   "message": "unavailable"}}})";
  std::string r;
  ASSERT_EQ(server.handle("POST", "/rules", rule, &r), 200) << r;
  qorsim_test::RawClient c;
  ASSERT_TRUE(c.connect("127.0.0.1", server.cluster()->port()));
  ASSERT_TRUE(c.startup());
  // PING fits the first branch and the users query the second. The system.local query has the
  // prefix but fails the "not", and the INSERT fits neither branch, so both get normal answers,
  // shown as -1. The code 0x1000 is the 4096 in the rule.
  const std::pair<const char*, int> queries[] = {
      {"PING", 0x1000},
      {"SELECT * FROM qor_demo.users", 0x1000},
      {"SELECT * FROM system.local", -1},
      {"INSERT INTO qor_demo.users (id) VALUES (9)", -1},
  };
  for (const auto& q : queries) {
    EXPECT_EQ(qorsim_test::error_code(c.call(kOpQuery, qorsim_test::query_body(q.first, 4))),
              q.second)
        << q.first;
  }
  EXPECT_EQ(server.handle("GET", "/rules/1", "", &r), 200);
  // The two queries that failed the condition are not counted as attempts either.
  EXPECT_EQ(r, R"({"id":1,"attempts":2,"matches":2})");
  server.cluster()->shutdown();
}

} // namespace
