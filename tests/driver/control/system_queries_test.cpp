/*
 * Checks the query text that cass::system_queries builds for reading schema and peers, release by
 * release. A parameterized test runs full_schema once per row of the release table and compares
 * the order of the query names and the table prefix; plain tests then pin down the exact text of
 * single queries. Everything is string comparison on returned values, so no server is contacted
 * and the tests may run in any order.
 */
#include "control/system_queries.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

namespace {

using cass::VersionNumber;
namespace queries = cass::system_queries;

struct ReleaseCase {
  const char* label;
  VersionNumber version;
  // False cuts the read down to the keyspaces query alone, as the first two rows show for 3.11.4
  // and 2.2.0.
  bool with_schema;
  // The names of the full schema read, in order, joined by spaces.
  const char* names;
  // The table every query of the full read goes to (a prefix of each text).
  const char* prefix;
};

void PrintTo(const ReleaseCase& c, std::ostream* os) {
  *os << c.label;
}

class FullSchemaTest : public ::testing::TestWithParam<ReleaseCase> {};

TEST_P(FullSchemaTest, ReadsTheTablesTheReleaseHas) {
  const ReleaseCase& c = GetParam();
  std::string names;
  for (const queries::NamedQuery& query : queries::full_schema(c.version, c.with_schema)) {
    if (!names.empty()) names += " ";
    names += query.name;
    // Only the first strlen(prefix) characters are compared, so one prefix such as "SELECT * FROM
    // system.schema_" fits both schema_columns and schema_usertypes.
    EXPECT_EQ(query.text.compare(0, strlen(c.prefix), c.prefix), 0) << query.text;
  }
  // The loop checks nothing when no query comes back; this comparison fails in that case, and also
  // when the order changes.
  EXPECT_EQ(names, c.names);
}

INSTANTIATE_TEST_SUITE_P(
    Releases, FullSchemaTest,
    ::testing::Values(
        ReleaseCase{"keyspaces_only_without_schema", VersionNumber(3, 11, 4), false, "keyspaces",
                    "SELECT * FROM system_schema."},
        ReleaseCase{"legacy_keyspaces_only_without_schema", VersionNumber(2, 2, 0), false,
                    "keyspaces", "SELECT * FROM system.schema_"},
        ReleaseCase{"release_2_0_has_no_types_or_functions", VersionNumber(2, 0, 17), true,
                    "keyspaces tables columns", "SELECT * FROM system.schema_"},
        ReleaseCase{"release_2_1_adds_user_types", VersionNumber(2, 1, 0), true,
                    "keyspaces tables columns user_types", "SELECT * FROM system.schema_"},
        ReleaseCase{"release_2_2_adds_functions", VersionNumber(2, 2, 8), true,
                    "keyspaces tables columns user_types functions aggregates",
                    "SELECT * FROM system.schema_"},
        ReleaseCase{"release_3_0_reads_system_schema", VersionNumber(3, 0, 0), true,
                    "keyspaces tables views columns indexes user_types functions aggregates",
                    "SELECT * FROM system_schema."}),
    [](const ::testing::TestParamInfo<ReleaseCase>& info) { return info.param.label; });

TEST(SystemQueriesTest, SchemaEventNamesStayInsideTheirLiterals) {
  const VersionNumber v3(3, 0, 0);
  const VersionNumber v2(2, 1, 0);
  // A quote inside a name is doubled so that the name cannot end its literal: t' is written as
  // 't''', which is the opening quote, t, the doubled quote and the closing quote.
  EXPECT_EQ(queries::keyspace(v3, "k'; DROP"),
            "SELECT * FROM system_schema.keyspaces WHERE keyspace_name='k''; DROP'");
  EXPECT_EQ(queries::user_type(v2, "ks", "t'"),
            "SELECT * FROM system.schema_usertypes WHERE keyspace_name='ks' AND type_name='t'''");
  EXPECT_EQ(queries::peer(false, "10.0.0.1'"),
            "SELECT peer, data_center, rack, release_version, rpc_address FROM system.peers "
            "WHERE peer = '10.0.0.1'''");

  const queries::NamedQueryVec legacy = queries::table_or_view(v2, "ks", "t'");
  ASSERT_EQ(legacy.size(), 2u);
  EXPECT_EQ(legacy[1].name, "columns");
  EXPECT_EQ(legacy[1].text, "SELECT * FROM system.schema_columns WHERE keyspace_name='ks' AND "
                            "columnfamily_name='t'''");
  const queries::NamedQueryVec current = queries::table_or_view(v3, "ks", "v");
  ASSERT_EQ(current.size(), 4u);
  EXPECT_EQ(current[1].name, "views");
  EXPECT_EQ(current[1].text,
            "SELECT * FROM system_schema.views WHERE keyspace_name='ks' AND view_name='v'");
}

TEST(SystemQueriesTest, FunctionsAreBoundByTheirReleasesSignatureColumn) {
  // The flag picks aggregates (true) or functions (false). Names are left as ? markers to be
  // bound, so no quoting takes place here.
  EXPECT_EQ(queries::function(VersionNumber(3, 0, 0), true),
            "SELECT * FROM system_schema.aggregates WHERE keyspace_name=? AND aggregate_name=? "
            "AND argument_types=?");
  EXPECT_EQ(queries::function(VersionNumber(2, 2, 0), false),
            "SELECT * FROM system.schema_functions WHERE keyspace_name=? AND function_name=? AND "
            "signature=?");
}

} // namespace
