// Older server generations: the protocol range of each release, which schema tables it has, and
// the legacy tables' real columns and marshal class names; functions, aggregates and views added
// by the test hooks, in both generations.
#include <gtest/gtest.h>

#include <algorithm>

#include "cluster.hpp"
#include "raw_client.hpp"
#include "rows.hpp"
#include "sim_test_util.hpp"

using namespace qorsim;
using namespace qorsim_test;

namespace {

// Builds the name in one static string and hands out its buffer, so a second call overwrites what
// the first returned. The use below copies it into a std::string at once.
const char* M(const char* cls) {
  static std::string s;
  s = std::string("org.apache.cassandra.db.marshal.") + cls;
  return s.c_str();
}
// Returns an own string, so several results can be joined in one expression. The argument is
// appended as it stands and may carry brackets or commas: "ReversedType(" followed by "UTF8Type)"
// gives one nested class name.
std::string marshal(const std::string& cls) {
  return "org.apache.cassandra.db.marshal." + cls;
}

// There is no SetUp: a test starts one cluster per release inside its loop and shuts it down at
// the end of the round. The fixture just holds the current one.
class ReleasesTest : public ::testing::Test {
public:
  // Replaces cluster_ with a single node of the given release and creates the same schema on it,
  // so the tests can compare how different releases describe identical tables.
  void start(const std::string& release) {
    ClusterConfig config;
    config.nodes = 1;
    config.node_configs = {NodeConfig::for_release(release)};
    cluster_ = std::make_unique<Cluster>(config);
    std::string error;
    ASSERT_TRUE(cluster_->start(&error)) << error;
    // The order matters: the type must exist before the table that uses it, and the table before
    // its index. The DESC order and the quoted replication factor both show up again in the
    // expected legacy values.
    for (const char* q :
         {"CREATE KEYSPACE ks WITH replication = {'class': 'SimpleStrategy', "
          "'replication_factor': '2'}",
          "CREATE TYPE ks.addr (street text, zip int)",
          "CREATE TABLE ks.t (k int, c text, v list<int>, a frozen<addr>, PRIMARY KEY (k, c)) "
          "WITH CLUSTERING ORDER BY (c DESC)",
          "CREATE INDEX t_a ON ks.t (a)"}) {
      cluster_->execute(q);
    }
  }
  // Covers a test that stopped early on an ASSERT. After a full run the cluster has already been
  // shut down by the test, so this is a second shutdown() on the same object. The pointer is null
  // if no cluster was made.
  void TearDown() override {
    if (cluster_) cluster_->shutdown();
  }
  // The version must lie in the range of the running release, or the startup expectation fails.
  // EXPECT is used because gtest's ASSERT macros need a function that returns void.
  std::unique_ptr<RawClient> client(int version) {
    auto c = std::make_unique<RawClient>(version);
    EXPECT_TRUE(c->connect(cluster_->address(1), cluster_->port()));
    EXPECT_TRUE(c->startup());
    return c;
  }
  // The body is built for the client's own version, since the QUERY layout depends on it: version
  // 1 has no flags byte after the consistency.
  Frame run(RawClient& c, const std::string& q) {
    return c.call(kOpQuery, query_body(q, c.version()));
  }
  std::unique_ptr<Cluster> cluster_;
};

TEST_F(ReleasesTest, ProtocolRangeAndSchemaTablesFollowTheRelease) {
  struct Case {
    const char* release;
    int lowest, highest;
    bool legacy, usertypes, functions;
  } cases[] = {{"1.2.19", 1, 1, true, false, false},  {"2.0.17", 1, 2, true, false, false},
               {"2.1.21", 1, 3, true, true, false},   {"2.2.19", 1, 4, true, true, true},
               {"3.0.29", 3, 4, false, false, false}, {"4.0.11", 3, 4, false, false, false}};
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.release);
    start(tc.release);
    // Each version gets its own connection, and OPTIONS is sent without a STARTUP, so the answer
    // depends on the version alone. For 2.0.17, versions 1 and 2 give SUPPORTED while 3 and 4 give
    // ERROR.
    for (int v = 1; v <= 4; ++v) {
      RawClient c(v);
      ASSERT_TRUE(c.connect(cluster_->address(1), cluster_->port()));
      Frame f = c.call(kOpOptions, "");
      bool supported = v >= tc.lowest && v <= tc.highest;
      EXPECT_EQ(f.header.opcode, supported ? kOpSupported : kOpError) << v;
    }
    auto c = client(tc.highest);
    // Reads the existence of a table from the opcode: an empty table still answers with RESULT, an
    // unknown one with ERROR. The contents are not looked at here.
    auto ok = [&](const std::string& q) { return run(*c, q).header.opcode == kOpResult; };
    EXPECT_EQ(ok("SELECT * FROM system.schema_keyspaces"), tc.legacy);
    EXPECT_EQ(ok("SELECT * FROM system.schema_columnfamilies"), tc.legacy);
    EXPECT_EQ(ok("SELECT * FROM system.schema_columns"), tc.legacy);
    EXPECT_EQ(ok("SELECT * FROM system.schema_usertypes"), tc.usertypes);
    EXPECT_EQ(ok("SELECT * FROM system.schema_functions"), tc.functions);
    EXPECT_EQ(ok("SELECT * FROM system.schema_aggregates"), tc.functions);
    // The new keyspace is the exact opposite of the legacy tables: a release serves one set or the
    // other, so one flag decides both checks.
    for (const char* t : {"keyspaces", "tables", "views", "columns", "indexes", "types",
                          "functions", "aggregates"}) {
      EXPECT_EQ(ok(std::string("SELECT * FROM system_schema.") + t), !tc.legacy) << t;
    }
    cluster_->shutdown();
  }
}

TEST_F(ReleasesTest, LegacyTablesCarryTheirColumnsAndMarshalClasses) {
  struct Case {
    const char* release;
    // Both lists are checked against the column names of the result, so a column counts as present
    // even when its value is null.
    std::vector<std::string> has, lacks; // schema_columnfamilies columns
  } cases[] = {
      {"1.2.19",
       {"id", "key_alias", "key_aliases", "column_aliases", "replicate_on_write"},
       {"cf_id", "is_dense", "default_time_to_live"}},
      {"2.0.17",
       {"cf_id", "is_dense", "index_interval", "populate_io_cache_on_flush"},
       {"id", "key_alias", "max_index_interval"}},
      {"2.1.21",
       {"cf_id", "max_index_interval", "min_index_interval", "key_aliases"},
       {"id", "replicate_on_write"}},
      {"2.2.19", {"cf_id", "max_index_interval", "dropped_columns"}, {"id"}},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.release);
    start(tc.release);
    // 1.2.19 speaks version 1 alone. Version 2 is in the range of the other three releases.
    auto c = client(std::string(tc.release) == "1.2.19" ? 1 : 2);
    Rows ks =
        decode_rows(run(*c, "SELECT * FROM system.schema_keyspaces WHERE keyspace_name='ks'"));
    // The keyspace was created with the short class name, and the legacy table has to show the
    // full one. The class is left out of strategy_options, which holds the other options as JSON
    // text.
    EXPECT_EQ(column_texts(ks, "strategy_class"),
              std::vector<std::string>{"org.apache.cassandra.locator.SimpleStrategy"});
    EXPECT_EQ(column_texts(ks, "strategy_options"),
              std::vector<std::string>{"{\"replication_factor\":\"2\"}"});

    Rows cf = decode_rows(run(*c, "SELECT * FROM system.schema_columnfamilies WHERE "
                                  "keyspace_name='ks' AND columnfamily_name='t'"));
    ASSERT_EQ(cf.rows.size(), 1u);
    for (const auto& col : tc.has)
      EXPECT_NE(std::find(cf.names.begin(), cf.names.end(), col), cf.names.end()) << col;
    for (const auto& col : tc.lacks)
      EXPECT_EQ(std::find(cf.names.begin(), cf.names.end(), col), cf.names.end()) << col;
    // A single partition key column is described by its plain type, with no CompositeType around
    // it.
    EXPECT_EQ(column_texts(cf, "key_validator"), std::vector<std::string>{M("Int32Type")});
    EXPECT_EQ(column_texts(cf, "key_aliases"), std::vector<std::string>{"[\"k\"]"});
    EXPECT_EQ(column_texts(cf, "column_aliases"), std::vector<std::string>{"[\"c\"]"});
    // Spelled out, without the package prefix:
    // CompositeType(ReversedType(UTF8Type),UTF8Type,ColumnToCollectionType(76:ListType(Int32Type))).
    // The reversed part is the clustering column c with its DESC order, the next UTF8Type is the
    // column name, and 76 is the hex form of the name "v", the list column.
    EXPECT_EQ(column_texts(cf, "comparator"),
              std::vector<std::string>{marshal("CompositeType(") + marshal("ReversedType(") +
                                       marshal("UTF8Type),") + marshal("UTF8Type,") +
                                       marshal("ColumnToCollectionType(76:") +
                                       marshal("ListType(") + marshal("Int32Type)))")});

    Rows cols = decode_rows(run(*c, "SELECT * FROM system.schema_columns WHERE keyspace_name='ks' "
                                    "AND columnfamily_name='t'"));
    std::vector<std::string> names = column_texts(cols, "column_name");
    bool v12 = std::string(tc.release) == "1.2.19";
    // Version 1.2 lists the regular columns alone, its keys being visible through the alias
    // columns above. Later releases list the key columns too. The rows come sorted by name, which
    // the fixed positions below rely on: 1 is c, 2 is k, 3 is v.
    EXPECT_EQ(names, v12 ? (std::vector<std::string>{"a", "v"})
                         : (std::vector<std::string>{"a", "c", "k", "v"}));
    if (!v12) {
      EXPECT_EQ(column_texts(cols, "type"), (std::vector<std::string>{"regular", "clustering_key",
                                                                      "partition_key", "regular"}));
      EXPECT_EQ(column_texts(cols, "validator")[1],
                marshal("ReversedType(") + marshal("UTF8Type)"));
      // column_texts returns the raw cell, so an int is compared with its four bytes and not with
      // a printed number.
      auto index = column_texts(cols, "component_index");
      EXPECT_EQ(index[1], be32(0));  // the clustering column
      EXPECT_EQ(index[2], "<null>"); // a single partition key column
      EXPECT_EQ(index[3], be32(1));  // regular columns follow the clustering columns
    }
    // The index sits on its column's row.
    EXPECT_EQ(column_texts(cols, "index_name")[0], "t_a");
    // Row 0 is column a in both name lists, so the index checks need no branch on the release.
    EXPECT_EQ(column_texts(cols, "index_type")[0], "COMPOSITES");
    EXPECT_EQ(column_texts(cols, "index_options")[0], "{}");
    cluster_->shutdown();
  }
}

TEST_F(ReleasesTest, UserTypesFunctionsAggregatesAndViewsInBothGenerations) {
  // One release from each generation: 2.2.19 has functions in the legacy tables, 3.11.4 uses
  // system_schema.
  for (const char* release : {"2.2.19", "3.11.4"}) {
    SCOPED_TRACE(release);
    bool legacy = std::string(release) == "2.2.19";
    start(release);
    FunctionDef f;
    f.keyspace = "ks";
    f.name = "plus";
    // Names and types are parallel lists: a is an int and b is a text. The type order also fixes
    // the signature bound further down.
    f.argument_names = {"a", "b"};
    f.argument_types = {"int", "text"};
    f.return_type = "bigint";
    cluster_->add_function(f);
    AggregateDef a;
    a.keyspace = "ks";
    a.name = "total";
    a.argument_types = {"int"};
    a.state_func = "plus";
    a.state_type = "int";
    a.initcond = "0";
    // The start value is given twice, as CQL text and as the serialized int. The legacy table
    // shows the bytes and the newer one the text, as the initcond check below expects.
    a.initcond_value = be32(0);
    cluster_->add_aggregate(a);
    auto c = client(4);

    Rows types = decode_rows(run(*c, legacy ? "SELECT * FROM system.schema_usertypes"
                                            : "SELECT * FROM system_schema.types"));
    // The one type is addr, created by start().
    ASSERT_EQ(types.rows.size(), 1u);
    Rows fns = decode_rows(run(*c, legacy ? "SELECT * FROM system.schema_functions"
                                          : "SELECT * FROM system_schema.functions"));
    ASSERT_EQ(fns.rows.size(), 1u);
    EXPECT_EQ(column_texts(fns, "return_type"),
              std::vector<std::string>{legacy ? marshal("LongType") : "bigint"});
    // The driver's single-function refresh binds the argument types as a list of texts.
    Bytes args;
    Writer w(&args);
    // Bound values start with their count, followed by the values in the order of the question
    // marks.
    w.u16(3);
    w.bytes("ks");
    w.bytes("plus");
    // The signature must be spelled the way the queried table stores it: marshal class names in
    // the legacy table, CQL names in the newer one. The other spelling would find no row.
    std::vector<std::string> sig =
        legacy ? std::vector<std::string>{marshal("Int32Type"), marshal("UTF8Type")}
               : std::vector<std::string>{"int", "text"};
    // From protocol version 3 on, a list is an int count followed by elements with int lengths.
    // For "int" and "text" that is 4 + (4 + 3) + (4 + 4) = 19 bytes, which are then bound as one
    // value.
    Bytes list;
    Writer lw(&list);
    lw.i32(2);
    for (const auto& s : sig)
      lw.bytes(s);
    w.bytes(list);
    std::string refresh =
        legacy ? "SELECT * FROM system.schema_functions WHERE keyspace_name=? AND function_name=? "
                 "AND signature=?"
               : "SELECT * FROM system_schema.functions WHERE keyspace_name=? AND function_name=? "
                 "AND argument_types=?";
    // Flag 0x01 tells the server that bound values follow.
    Frame one = c->call(kOpQuery, query_body(refresh, 4, 0x01, args));
    EXPECT_EQ(decode_rows(one).rows.size(), 1u) << error_message(one);

    Rows aggs = decode_rows(run(*c, legacy ? "SELECT * FROM system.schema_aggregates"
                                           : "SELECT * FROM system_schema.aggregates"));
    ASSERT_EQ(aggs.rows.size(), 1u);
    EXPECT_EQ(column_texts(aggs, "initcond"), std::vector<std::string>{legacy ? be32(0) : "0"});

    // Views are checked for the newer release alone, because the 2.2 schema has no table for them.
    if (!legacy) {
      ViewDef v;
      v.keyspace = "ks";
      v.name = "t_by_c";
      v.base_table = "t";
      // The view swaps the keys of the base table: c becomes the partition key and k the
      // clustering column.
      v.partition_key = {"c"};
      v.clustering = {"k"};
      v.where_clause = "c IS NOT NULL AND k IS NOT NULL";
      cluster_->add_view(v);
      Rows views = decode_rows(run(*c, "SELECT * FROM system_schema.views"));
      EXPECT_EQ(column_texts(views, "base_table_name"), std::vector<std::string>{"t"});
      Rows vcols = decode_rows(run(*c, "SELECT * FROM system_schema.columns WHERE "
                                       "keyspace_name='ks' AND table_name='t_by_c'"));
      // Rows are sorted by column name, so the kinds belong to a, c, k and v. The definition lists
      // no other columns, yet a and v appear as regular ones. The clustering kind is "clustering"
      // here, not "clustering_key" as in the legacy table.
      EXPECT_EQ(column_texts(vcols, "kind"),
                (std::vector<std::string>{"regular", "partition_key", "clustering", "regular"}));
    }
    cluster_->shutdown();
  }
}

} // namespace
