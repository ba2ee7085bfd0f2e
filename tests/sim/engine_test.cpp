// The shared CQL engine: schema changes, reads and writes, paging, bind metadata and the
// generated system tables.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine.hpp"
#include "sim_test_util.hpp"

using namespace qorsim;
using qorsim_test::unhex;

namespace {

// Runs CQL text directly against an in-process engine and compares rows, metadata and error codes
// with expected values, mostly as the hex of serialized cells. Each test gets its own fixture,
// which already holds the keyspace ks and describes two nodes, itself and one peer. Statements go
// through run, which builds a new context per call and carries over the keyspace in use. error_of
// wraps run to turn a CqlError into its code, and column picks one named column out of a result.
// Tests of prepared metadata call the engine's prepare themselves.
class EngineTest : public ::testing::Test {
protected:
  void SetUp() override {
    self_.address = unhex("7f000001");
    self_.data_center = "dc1";
    self_.rack = "r1";
    self_.release_version = "3.11.4";
    self_.partitioner = "org.apache.cassandra.dht.Murmur3Partitioner";
    self_.cluster_name = "c";
    self_.host_id = unhex("00112233445566778899aabbccddeeff");
    // The tokens are deliberately out of text order, so the system.local test can tell that the
    // set comes back sorted.
    self_.tokens = {"10", "-5"};
    // The peer is a copy that differs from self in its address alone, so both report the same data
    // center, rack, version and tokens.
    NodeView peer = self_;
    peer.address = unhex("7f000002");
    peers_ = {peer};
    // This has to come after self_ and peers_ are filled, because run hands both to the engine.
    run("CREATE KEYSPACE ks WITH replication = {'class': 'SimpleStrategy', 'replication_factor': "
        "'1'}");
  }

  // Executes one statement the way a connection would, with optional bound values, page size and
  // paging state. A CqlError passes through to the caller, and keyspace_ then keeps its earlier
  // value.
  Result run(const std::string& q, BoundValues values = {}, int32_t page_size = -1,
             std::optional<Bytes> paging = std::nullopt) {
    ExecContext ctx;
    ctx.keyspace = keyspace_;
    ctx.self = &self_;
    ctx.peers = peers_;
    ctx.values = std::move(values);
    ctx.page_size = page_size;
    ctx.paging_state = paging;
    Result r = engine_.execute(q, ctx);
    // The engine reports a USE by changing the context, so the keyspace is copied back for the
    // next call to start from.
    keyspace_ = ctx.keyspace;
    return r;
  }

  // Returns the code of the CqlError the statement raises, or -1 when it succeeds, so a statement
  // that wrongly succeeds fails the comparison with an expected code. Other exception types are
  // not caught and fail the test.
  int32_t error_of(const std::string& q) {
    try {
      run(q);
    } catch (const CqlError& e) {
      return e.code;
    }
    return -1;
  }

  // Column `name` of every row, as hex.
  static std::vector<std::string> column(const Result& r, const std::string& name) {
    std::vector<std::string> out;
    size_t i = 0;
    // When no column has the name, i stops at columns.size() and every row yields "null". A
    // missing column therefore looks the same as a column of nulls.
    while (i < r.columns.size() && r.columns[i].name != name)
      ++i;
    for (const auto& row : r.rows)
      out.push_back(i < row.size() && row[i] ? hex(*row[i]) : "null");
    return out;
  }

  // A fixture object is built per test, so tables created in one test are not there in the next,
  // and several tests can reuse the name ks.t.
  Engine engine_;
  NodeView self_;
  std::vector<NodeView> peers_;
  // Keyspace for unqualified table names. It starts empty, so statements must write ks.t until a
  // USE has run.
  std::string keyspace_;
};

TEST_F(EngineTest, ClusteringOrderRangesAndLimit) {
  run("CREATE TABLE ks.t (k int, c int, v text, PRIMARY KEY (k, c)) WITH CLUSTERING ORDER BY (c "
      "DESC)");
  // The rows go in as 3, 1, 2, 5, so neither ascending nor descending output can come from
  // insertion order.
  for (int c : {3, 1, 2, 5})
    run("INSERT INTO ks.t (k, c, v) VALUES (1, " + std::to_string(c) + ", 'x')");
  run("INSERT INTO ks.t (k, c, v) VALUES (2, 9, 'other partition')");
  EXPECT_EQ(column(run("SELECT c FROM ks.t WHERE k = 1"), "c"),
            (std::vector<std::string>{"00000005", "00000003", "00000002", "00000001"}));
  // The lower bound is exclusive and the upper inclusive: of 5, 3, 2, 1 this drops 5 and 1 and
  // keeps the table's descending order.
  EXPECT_EQ(column(run("SELECT c FROM ks.t WHERE k = 1 AND c > 1 AND c <= 3"), "c"),
            (std::vector<std::string>{"00000003", "00000002"}));
  // The order is reversed before the limit applies. Limiting first would take 5 and 3 and return
  // 3, 5 instead of 1, 2.
  EXPECT_EQ(column(run("SELECT c FROM ks.t WHERE k = 1 ORDER BY c ASC LIMIT 2"), "c"),
            (std::vector<std::string>{"00000001", "00000002"}));
  EXPECT_EQ(run("SELECT * FROM ks.t").rows.size(), 5u);
  // The count spans both partitions, 4 rows plus 1, and comes back as one 8-byte bigint.
  EXPECT_EQ(column(run("SELECT COUNT(*) FROM ks.t WHERE k IN (1, 2)"), "count"),
            (std::vector<std::string>{"0000000000000005"}));
}

TEST_F(EngineTest, SelectStarOrdersKeysThenOtherColumnsByName) {
  // The columns are declared in scrambled order, so the expected names show the rule: partition
  // key, clustering key, static, then regular columns by name. The table is empty, yet the result
  // still carries its columns.
  run("CREATE TABLE ks.t (z int, k int, y text, c int, a text, s text static, PRIMARY KEY (k, c))");
  Result r = run("SELECT * FROM ks.t");
  std::vector<std::string> names;
  for (const auto& c : r.columns)
    names.push_back(c.name);
  EXPECT_EQ(names, (std::vector<std::string>{"k", "c", "s", "a", "y", "z"}));
}

TEST_F(EngineTest, UpdatesCountersCollectionsAndStatics) {
  run("CREATE TABLE ks.c (k int PRIMARY KEY, n counter)");
  // A counter with no stored value counts from zero: 0 + 5 - 7 gives -2, which is fffffffffffffffe
  // as a 64-bit two's complement number.
  run("UPDATE ks.c SET n = n + 5 WHERE k = 1");
  run("UPDATE ks.c SET n = n - 7 WHERE k = 1");
  EXPECT_EQ(column(run("SELECT n FROM ks.c WHERE k = 1"), "n"),
            (std::vector<std::string>{"fffffffffffffffe"}));
  // Counters change through UPDATE increments; an INSERT that sets one is refused.
  EXPECT_EQ(error_of("INSERT INTO ks.c (k, n) VALUES (1, 1)"), kErrInvalid);

  run("CREATE TABLE ks.col (k int, c int, s int static, l list<int>, st set<int>, m map<int, int>, "
      "PRIMARY KEY (k, c))");
  run("INSERT INTO ks.col (k, c, l, st, m) VALUES (1, 1, [1], {1}, {1: 1})");
  // Appending gives l = [1, 2], st = {0, 1} and m = {1: 1, 2: 2}. The static column s is set in
  // the same statement.
  run("UPDATE ks.col SET l = l + [2], st = st + {0}, m = m + {2: 2}, s = 7 WHERE k = 1 AND c = 1");
  // Putting the literal on the left prepends, so l becomes [0, 1, 2], while m[1] = 10 replaces the
  // value under an existing key.
  run("UPDATE ks.col SET l = [0] + l, m[1] = 10 WHERE k = 1 AND c = 1");
  run("UPDATE ks.col SET st = st - {1} WHERE k = 1 AND c = 1");
  Result r = run("SELECT l, st, m, s FROM ks.col WHERE k = 1");
  // A serialized list is a 4-byte element count followed by each element with its own 4-byte
  // length: here 3 elements, each 4 bytes long.
  EXPECT_EQ(column(r, "l"), (std::vector<std::string>{"00000003"
                                                      "0000000400000000"
                                                      "0000000400000001"
                                                      "0000000400000002"}));
  EXPECT_EQ(column(r, "st"), (std::vector<std::string>{"00000001"
                                                       "0000000400000000"}));
  // A map counts its pairs, not its items: 2 pairs, then key and value in turn, each with a
  // length, ordered by key.
  EXPECT_EQ(column(r, "m"), (std::vector<std::string>{"00000002"
                                                      "0000000400000001"
                                                      "000000040000000a"
                                                      "0000000400000002"
                                                      "0000000400000002"}));
  // This row does not mention s, so the 7 it shows below has to come from the partition.
  run("INSERT INTO ks.col (k, c) VALUES (1, 2)");
  EXPECT_EQ(column(run("SELECT s FROM ks.col WHERE k = 1"), "s"),
            (std::vector<std::string>{"00000007", "00000007"}))
      << "a static column is shared by the partition's rows";
}

// An empty non-frozen collection is no cells, so it reads back null; a frozen collection is one
// cell and keeps its empty value, written as a literal, bound, or set by an UPDATE.
TEST_F(EngineTest, EmptyFrozenCollectionsStayEmptyAndOthersReadNull) {
  run("CREATE TABLE ks.e (k int PRIMARY KEY, l list<int>, s set<int>, m map<int, int>, "
      "fl frozen<list<int>>, fs frozen<set<int>>, fm frozen<map<int, int>>)");
  const std::vector<std::string> empty{"00000000"}, null{"null"};
  // Expects null in the three plain collections and a 4-byte zero count in the three frozen ones,
  // for the row with the given key.
  auto check = [&](int k) {
    Result r = run("SELECT * FROM ks.e WHERE k = " + std::to_string(k));
    for (const char* name : {"l", "s", "m"})
      EXPECT_EQ(column(r, name), null) << "key " << k << ", column " << name;
    for (const char* name : {"fl", "fs", "fm"})
      EXPECT_EQ(column(r, name), empty) << "key " << k << ", column " << name;
  };
  run("INSERT INTO ks.e (k, l, s, m, fl, fs, fm) VALUES (1, [], {}, {}, [], {}, {})");
  check(1);
  // Four zero bytes are an element count of zero, so the same value serves as an empty list, set
  // and map. Slot 0 is the int key and is replaced with 2.
  BoundValues v(7, WireValue{WireValue::kValue, be32(0), ""});
  v[0] = WireValue{WireValue::kValue, be32(2), ""};
  run("INSERT INTO ks.e (k, l, s, m, fl, fs, fm) VALUES (?, ?, ?, ?, ?, ?, ?)", v);
  check(2);
  // Both lists start with an element, so the UPDATE has to remove existing content as well as
  // write empty values.
  run("INSERT INTO ks.e (k, l, fl) VALUES (3, [1], [1])");
  run("UPDATE ks.e SET l = [], s = {}, m = {}, fl = [], fs = {}, fm = {} WHERE k = 3");
  check(3);
}

TEST_F(EngineTest, DeletesRowsRangesColumnsAndPartitions) {
  run("CREATE TABLE ks.t (k int, c int, v int, PRIMARY KEY (k, c))");
  for (int c = 0; c < 5; ++c)
    run("INSERT INTO ks.t (k, c, v) VALUES (1, " + std::to_string(c) + ", 1)");
  run("INSERT INTO ks.t (k, c, v) VALUES (2, 0, 1)");
  // Of the rows 0 to 4, this removes row 0 and the range delete removes 3 and 4, which leaves 1
  // and 2.
  run("DELETE FROM ks.t WHERE k = 1 AND c = 0");
  run("DELETE FROM ks.t WHERE k = 1 AND c >= 3");
  // Deleting a column keeps its row: c = 1 is still returned below, with v as null.
  run("DELETE v FROM ks.t WHERE k = 1 AND c = 1");
  Result r = run("SELECT c, v FROM ks.t WHERE k = 1");
  EXPECT_EQ(column(r, "c"), (std::vector<std::string>{"00000001", "00000002"}));
  EXPECT_EQ(column(r, "v"), (std::vector<std::string>{"null", "00000001"}));
  // Naming just the partition key deletes the whole partition.
  run("DELETE FROM ks.t WHERE k = 2");
  EXPECT_TRUE(run("SELECT * FROM ks.t WHERE k = 2").rows.empty());
  run("TRUNCATE ks.t");
  EXPECT_TRUE(run("SELECT * FROM ks.t").rows.empty());
}

TEST_F(EngineTest, LightweightExistenceConditions) {
  run("CREATE TABLE ks.t (k int PRIMARY KEY, v int)");
  // A conditional write answers with a row whose first column is the boolean [applied], 01 for
  // done and 00 for refused.
  Result first = run("INSERT INTO ks.t (k, v) VALUES (1, 1) IF NOT EXISTS");
  ASSERT_EQ(first.columns[0].name, "[applied]");
  EXPECT_EQ(hex(*first.rows[0][0]), "01");
  Result second = run("INSERT INTO ks.t (k, v) VALUES (1, 2) IF NOT EXISTS");
  EXPECT_EQ(hex(*second.rows[0][0]), "00");
  // The value is still 1, not the 2 of the refused insert.
  EXPECT_EQ(column(second, "v"), (std::vector<std::string>{"00000001"}))
      << "the existing row comes back";
  // An UPDATE without a condition would create row 2; IF EXISTS must stop that.
  Result missing = run("UPDATE ks.t SET v = 3 WHERE k = 2 IF EXISTS");
  EXPECT_EQ(hex(*missing.rows[0][0]), "00");
  EXPECT_TRUE(run("SELECT * FROM ks.t WHERE k = 2").rows.empty())
      << "a failed condition writes nothing";
  // Row 1 exists and its v is 1, so the condition would hold. The error shows that conditions on
  // column values are refused as such, whatever the data.
  EXPECT_EQ(error_of("UPDATE ks.t SET v = 3 WHERE k = 1 IF v = 1"), kErrInvalid);
  EXPECT_EQ(error_of("DELETE FROM ks.t WHERE k = 1 IF v = 1"), kErrInvalid);
}

TEST_F(EngineTest, PagingWalksTheWholeResult) {
  run("CREATE TABLE ks.p (k int, c int, PRIMARY KEY (k, c))");
  // i % 3 spreads the rows over partitions of 9, 8 and 8. None holds 10, so a full page of 10 has
  // to cross from one partition into another.
  for (int i = 0; i < 25; ++i)
    run("INSERT INTO ks.p (k, c) VALUES (" + std::to_string(i % 3) + ", " + std::to_string(i) +
        ")");
  std::optional<Bytes> state;
  std::vector<size_t> pages;
  size_t total = 0;
  // An empty state asks for the first page, and each answer's state leads to the next. The loop
  // ends when a result carries none.
  do {
    Result r = run("SELECT * FROM ks.p", {}, 10, state);
    pages.push_back(r.rows.size());
    total += r.rows.size();
    state = r.paging_state;
  } while (state);
  EXPECT_EQ(pages, (std::vector<size_t>{10, 10, 5}));
  EXPECT_EQ(total, 25u);
  // The page size equals the row count, so the page is full although nothing follows it.
  EXPECT_FALSE(run("SELECT * FROM ks.p", {}, 25).paging_state)
      << "an exact last page says no more pages";
  // error_of cannot pass a paging state, so the exception is caught here. The expected code is the
  // protocol error, not the invalid query error.
  try {
    run("SELECT * FROM ks.p", {}, 10, Bytes("junk"));
    FAIL() << "accepted a foreign paging state";
  } catch (const CqlError& e) {
    EXPECT_EQ(e.code, kErrProtocol);
  }
}

TEST_F(EngineTest, BindMetadataAndPartitionKeyIndices) {
  run("CREATE TABLE ks.t (a int, b text, c int, v list<int>, PRIMARY KEY ((a, b), c))");
  // The table name is unqualified, so it resolves through the keyspace argument. Binds are listed
  // in marker order: c, v, bee, a, [ttl].
  auto p = engine_.prepare("INSERT INTO t (c, v, b, a) VALUES (?, ?, :bee, ?) USING TTL ?", "ks");
  ASSERT_EQ(p->binds.size(), 5u);
  EXPECT_EQ(p->binds[0].name, "c");
  EXPECT_EQ(p->binds[1].type->kind, Kind::kList);
  // A named marker reports its own name instead of the column's.
  EXPECT_EQ(p->binds[2].name, "bee");
  EXPECT_EQ(p->binds[4].name, "[ttl]");
  EXPECT_EQ(p->binds[0].keyspace, "ks");
  // The indices follow the partition key's order, not the markers' order: a is marker 3 and b is
  // marker 2. A client can use them to assemble the routing key.
  EXPECT_EQ(p->pk_indices, (std::vector<uint16_t>{3, 2}));
  EXPECT_TRUE(p->result_columns.empty());

  auto s = engine_.prepare("SELECT v FROM ks.t WHERE a = ? AND b = 'x' AND c IN ? LIMIT ?", "");
  EXPECT_TRUE(s->pk_indices.empty()) << "b is not bound, so no full routing key";
  ASSERT_EQ(s->binds.size(), 3u);
  // A single marker after IN binds the whole list of values, which is why its type is a list and
  // its name is in(c).
  EXPECT_EQ(s->binds[1].name, "in(c)");
  EXPECT_EQ(s->binds[1].type->kind, Kind::kList);
  EXPECT_EQ(s->binds[2].name, "[limit]");
  ASSERT_EQ(s->result_columns.size(), 1u);
  EXPECT_EQ(s->result_columns[0].name, "v");
  // The id depends on the statement text: preparing the same text again gives the same id, and
  // changing one literal gives another.
  EXPECT_EQ(engine_.prepare("SELECT v FROM ks.t WHERE a = 1", "")->id,
            engine_.prepare("SELECT v FROM ks.t WHERE a = 1", "")->id);
  EXPECT_NE(engine_.prepare("SELECT v FROM ks.t WHERE a = 1", "")->id,
            engine_.prepare("SELECT v FROM ks.t WHERE a = 2", "")->id);
}

TEST_F(EngineTest, BoundValuesAndUnsetLeaveColumnsAlone) {
  run("CREATE TABLE ks.t (k int PRIMARY KEY, a int, b int)");
  run("INSERT INTO ks.t (k, a, b) VALUES (1, 1, 1)");
  BoundValues v(3);
  v[0] = WireValue{WireValue::kValue, be32(1), ""};
  // An unset value leaves the column as it was, while a null clears it. So a keeps its 1 and b
  // reads back null.
  v[1] = WireValue{WireValue::kUnset, "", ""};
  v[2] = WireValue{WireValue::kNull, "", ""};
  run("INSERT INTO ks.t (k, a, b) VALUES (?, ?, ?)", v);
  Result r = run("SELECT a, b FROM ks.t WHERE k = 1");
  EXPECT_EQ(column(r, "a"), (std::vector<std::string>{"00000001"}));
  EXPECT_EQ(column(r, "b"), (std::vector<std::string>{"null"}));
  // One value for two markers must be rejected instead of treating the second as null or unset.
  BoundValues too_few(1);
  too_few[0] = v[0];
  EXPECT_THROW(run("INSERT INTO ks.t (k, a) VALUES (?, ?)", too_few), CqlError);
}

TEST_F(EngineTest, SchemaErrorsCarryServerCodes) {
  run("CREATE TABLE ks.t (k int PRIMARY KEY)");
  // Each entry pairs a statement that must fail with its expected code. They share one engine and
  // run in order, so each relies on the earlier ones having changed nothing.
  struct Case {
    const char* query;
    int32_t code;
  } cases[] = {
      {"CREATE KEYSPACE ks WITH replication = {'class': 'SimpleStrategy', 'replication_factor': "
       "'1'}",
       kErrAlreadyExists},
      {"CREATE TABLE ks.t (k int PRIMARY KEY)", kErrAlreadyExists},
      {"CREATE KEYSPACE x WITH replication = {'class': 'SimpleStrategy'}", kErrConfig},
      {"DROP KEYSPACE nope", kErrConfig},
      {"SELECT * FROM ks.nope", kErrInvalid},
      {"SELECT nope FROM ks.t", kErrInvalid},
      {"SELECT * FROM t", kErrInvalid}, // no keyspace in use
      {"USE nope", kErrInvalid},
      {"INSERT INTO ks.t (k) VALUES (null)", kErrInvalid},
      {"CREATE TABLE ks.u (k list<int> PRIMARY KEY)", kErrInvalid},
      {"CREATE TABLE ks.u (k int PRIMARY KEY, s int static)", kErrInvalid},
      {"CREATE TABLE ks.u (k int PRIMARY KEY, n counter, v int)", kErrInvalid},
      {"INSERT INTO system.local (key) VALUES ('x')", 0x2100},
      {"DROP KEYSPACE system", 0x2100},
  };
  for (const auto& c : cases)
    EXPECT_EQ(error_of(c.query), c.code) << c.query;
  // With IF NOT EXISTS or IF EXISTS, the same situation is no error and no schema change, and the
  // result is void.
  EXPECT_TRUE(run("CREATE TABLE IF NOT EXISTS ks.t (k int PRIMARY KEY)").kind == Result::kVoid);
  EXPECT_TRUE(run("DROP TABLE IF EXISTS ks.nope").kind == Result::kVoid);
}

TEST_F(EngineTest, SchemaChangesMoveTheVersionAndReportTheirTarget) {
  // Taken before the change, since a client notices schema changes by comparing versions.
  Bytes before = engine_.schema_version();
  Result r = run("CREATE TABLE ks.t (k int PRIMARY KEY, v int)");
  EXPECT_EQ(r.kind, Result::kSchemaChange);
  EXPECT_EQ(r.change.change, "CREATED");
  EXPECT_EQ(r.change.target, "TABLE");
  EXPECT_EQ(r.change.name, "t");
  EXPECT_NE(engine_.schema_version(), before);
  EXPECT_EQ(run("CREATE INDEX ON ks.t (v)").change.target, "TABLE") << "an index changes its table";
  EXPECT_EQ(run("CREATE TYPE ks.a (x int)").change.target, "TYPE");
  // An unknown type gives the invalid query code, unlike an unknown keyspace, which gives the
  // configuration code.
  EXPECT_EQ(error_of("DROP TYPE ks.nope"), kErrInvalid);
  // No keyspace is in use, so the unqualified type name a has to resolve in the keyspace of the
  // table being created.
  run("CREATE TABLE ks.u (k int PRIMARY KEY, a frozen<a>)");
  EXPECT_EQ(error_of("DROP TYPE ks.a"), kErrInvalid) << "still used by ks.u";
  // Dropping the keyspace succeeds although it still holds tables and a type in use.
  EXPECT_EQ(run("DROP KEYSPACE ks").change.target, "KEYSPACE");
  EXPECT_FALSE(engine_.has_keyspace("ks"));
}

TEST_F(EngineTest, SystemLocalAndPeersDescribeTheNodes) {
  Result local = run("SELECT data_center, rack, release_version, partitioner, tokens FROM "
                     "system.local WHERE key='local'");
  ASSERT_EQ(local.rows.size(), 1u);
  EXPECT_EQ(*local.rows[0][0], "dc1");
  EXPECT_EQ(*local.rows[0][1], "r1");
  EXPECT_EQ(*local.rows[0][3], "org.apache.cassandra.dht.Murmur3Partitioner");
  // The set is a count of 2, then length 2 with the text -5 (2d35), then length 2 with the text 10
  // (3130).
  EXPECT_EQ(hex(*local.rows[0][4]), hex(unhex("00000002 00000002 2d35 00000002 3130")))
      << "set<text> sorted: -5, 10";
  EXPECT_EQ(local.columns[4].type->cql(), "set<text>");
  Result peers = run("SELECT peer, rpc_address, schema_version FROM system.peers");
  // The node itself is not listed among its peers, so the two-node fixture gives one row.
  ASSERT_EQ(peers.rows.size(), 1u);
  EXPECT_EQ(hex(*peers.rows[0][0]), "7f000002");
  // The peer reports the engine's own schema version, so a client that waits for schema agreement
  // sees the two match.
  EXPECT_EQ(*peers.rows[0][2], engine_.schema_version());
  // Filtering on an address that no peer has gives an empty result, not an error.
  EXPECT_TRUE(run("SELECT * FROM system.peers WHERE peer = '127.0.0.9'").rows.empty());
}

TEST_F(EngineTest, SystemSchemaTablesDescribeTheEngineSchema) {
  run("CREATE TYPE ks.addr (street text, zip int)");
  run("CREATE TABLE ks.t (k int, c text, s int static, a frozen<addr>, m map<text, int>, "
      "PRIMARY KEY (k, c)) WITH CLUSTERING ORDER BY (c DESC) AND comment = 'hello'");
  // The index names the bare map column; the options checked below must spell this out as
  // values(m).
  run("CREATE INDEX t_s ON ks.t (m)");
  Result ks = run(
      "SELECT keyspace_name, replication FROM system_schema.keyspaces WHERE keyspace_name = 'ks'");
  ASSERT_EQ(ks.rows.size(), 1u);
  // The keyspace was created with the short strategy name, and the table reports the full class
  // name.
  EXPECT_NE(ks.rows[0][1]->find("org.apache.cassandra.locator.SimpleStrategy"), std::string::npos);
  Result tables = run("SELECT comment, flags FROM system_schema.tables WHERE keyspace_name='ks' "
                      "AND table_name='t'");
  ASSERT_EQ(tables.rows.size(), 1u);
  EXPECT_EQ(*tables.rows[0][0], "hello");
  Result cols =
      run("SELECT column_name, kind, position, clustering_order, type FROM system_schema.columns "
          "WHERE keyspace_name = 'ks' AND table_name = 't'");
  std::vector<std::string> got;
  for (const auto& row : cols.rows) {
    // Joins each row into one string for comparison. Rows come sorted by column name, and position
    // is -1 for columns outside the primary key.
    got.push_back(*row[0] + "|" + *row[1] + "|" + std::to_string(read_be(*row[2])) + "|" + *row[3] +
                  "|" + *row[4]);
  }
  EXPECT_EQ(got,
            (std::vector<std::string>{"a|regular|-1|none|frozen<addr>", "c|clustering|0|desc|text",
                                      "k|partition_key|0|none|int",
                                      "m|regular|-1|none|map<text, int>", "s|static|-1|none|int"}));
  for (const auto& c : cols.columns)
    EXPECT_NE(c.type->kind, Kind::kCustom);
  EXPECT_EQ(cols.columns[1].type->kind, Kind::kVarchar) << "text columns are varchar (0x000D)";
  Result types =
      run("SELECT field_names, field_types FROM system_schema.types WHERE keyspace_name = 'ks'");
  ASSERT_EQ(types.rows.size(), 1u);
  // field_types is a list of type names: a count of 2, then length 4 with text and length 3 with
  // int, in the order the fields were declared.
  EXPECT_EQ(hex(*types.rows[0][1]), hex(unhex("00000002 00000004" + qorsim_test::text_hex("text") +
                                              "00000003" + qorsim_test::text_hex("int"))));
  Result idx =
      run("SELECT index_name, kind, options FROM system_schema.indexes WHERE keyspace_name = 'ks'");
  ASSERT_EQ(idx.rows.size(), 1u);
  EXPECT_EQ(*idx.rows[0][1], "COMPOSITES");
  EXPECT_NE(idx.rows[0][2]->find("values(m)"), std::string::npos);
  // the driver's full schema read: every one of these tables exists
  for (const char* t :
       {"keyspaces", "tables", "views", "columns", "indexes", "types", "functions", "aggregates"}) {
    EXPECT_NO_THROW(run(std::string("SELECT * FROM system_schema.") + t)) << t;
  }
}

// The exact texts the driver's control connection, schema refresh and schema agreement wait send,
// with the columns each reads.
TEST_F(EngineTest, AnswersTheDriversControlAndSchemaQueries) {
  run("CREATE TYPE ks.a (x int)");
  run("CREATE TABLE ks.t (k int PRIMARY KEY, v int)");
  // Each case gives a query, the column names its result must include and the exact number of rows
  // expected.
  struct Case {
    std::string query;
    std::vector<std::string> columns; // must be present
    size_t rows;
  } cases[] = {
      {"SELECT schema_version FROM system.local WHERE key='local'", {"schema_version"}, 1},
      {"SELECT peer, rpc_address, schema_version FROM system.peers",
       {"peer", "rpc_address", "schema_version"},
       1},
      {"SELECT data_center, rack, release_version, partitioner, tokens FROM system.local WHERE "
       "key='local'",
       {"data_center", "rack", "release_version", "partitioner", "tokens"},
       1},
      {"SELECT data_center, rack, release_version FROM system.local WHERE key='local'",
       {"data_center"},
       1},
      {"SELECT peer, data_center, rack, release_version, rpc_address, tokens FROM system.peers",
       {"tokens"},
       1},
      {"SELECT peer, data_center, rack, release_version, rpc_address FROM system.peers",
       {"rpc_address"},
       1},
      {"SELECT peer, data_center, rack, release_version, rpc_address, tokens FROM system.peers "
       "WHERE peer = '127.0.0.2'",
       {"peer"},
       1},
      {"SELECT * FROM system_schema.keyspaces WHERE keyspace_name='ks'",
       {"keyspace_name", "durable_writes", "replication"},
       1},
      {"SELECT * FROM system_schema.tables WHERE keyspace_name='ks' AND table_name='t'",
       {"keyspace_name", "table_name", "bloom_filter_fp_chance", "caching", "comment",
        "default_time_to_live", "gc_grace_seconds", "id", "speculative_retry", "max_index_interval",
        "min_index_interval", "memtable_flush_period_in_ms", "read_repair_chance",
        "dclocal_read_repair_chance", "crc_check_chance", "compaction", "compression", "extensions",
        "flags"},
       1},
      {"SELECT * FROM system_schema.views WHERE keyspace_name='ks' AND view_name='t'",
       {"keyspace_name", "view_name", "base_table_name", "base_table_id", "include_all_columns",
        "where_clause"},
       0},
      {"SELECT * FROM system_schema.columns WHERE keyspace_name='ks' AND table_name='t'",
       {"keyspace_name", "table_name", "column_name", "clustering_order", "column_name_bytes",
        "kind", "position", "type"},
       2},
      {"SELECT * FROM system_schema.indexes WHERE keyspace_name='ks' AND table_name='t'",
       {"kind", "options"},
       0},
      {"SELECT * FROM system_schema.types WHERE keyspace_name='ks' AND type_name='a'",
       {"keyspace_name", "type_name", "field_names", "field_types"},
       1},
      {"SELECT * FROM system_schema.functions",
       {"keyspace_name", "function_name", "argument_names", "argument_types", "return_type", "body",
        "language", "called_on_null_input"},
       0},
      {"SELECT * FROM system_schema.aggregates",
       {"keyspace_name", "aggregate_name", "argument_types", "return_type", "state_type",
        "final_func", "state_func", "initcond"},
       0},
  };
  for (const auto& c : cases) {
    Result r = run(c.query);
    std::vector<std::string> names;
    for (const auto& col : r.columns)
      names.push_back(col.name);
    // Additional columns are allowed; a missing one fails with its name and the query.
    for (const auto& want : c.columns) {
      EXPECT_NE(std::find(names.begin(), names.end(), want), names.end())
          << c.query << " lacks " << want;
    }
    // The row counts follow from the fixture and the two statements above: for example, 2 rows in
    // columns for k and v, and 0 for views and indexes.
    EXPECT_EQ(r.rows.size(), c.rows) << c.query;
  }
  // the function refresh binds the keyspace, the name and the argument types as a list of texts
  for (const char* q : {"SELECT * FROM system_schema.functions WHERE keyspace_name=? AND "
                        "function_name=? AND argument_types=?",
                        "SELECT * FROM system_schema.aggregates WHERE keyspace_name=? AND "
                        "aggregate_name=? AND argument_types=?"}) {
    BoundValues v(3);
    v[0] = WireValue{WireValue::kValue, "ks", ""};
    v[1] = WireValue{WireValue::kValue, "f", ""};
    // The bytes are a list holding one text: count 1, length 3, then int. No functions or
    // aggregates exist, so the check is that the binds are accepted and nothing matches.
    v[2] = WireValue{WireValue::kValue, unhex("00000001 00000003") + "int", ""};
    EXPECT_TRUE(run(q, v).rows.empty()) << q;
  }
}

TEST_F(EngineTest, UseChangesTheConnectionKeyspace) {
  // The quotes are not part of the name: the keyspace in use afterwards is plain ks.
  Result r = run("USE \"ks\"");
  EXPECT_EQ(r.kind, Result::kSetKeyspace);
  EXPECT_EQ(keyspace_, "ks");
  // This unqualified name works because run copied the keyspace back after the USE.
  run("CREATE TABLE t (k int PRIMARY KEY)");
  EXPECT_NO_THROW(run("SELECT * FROM t"));
}

} // namespace
