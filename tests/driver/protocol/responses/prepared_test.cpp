/*
 * Checks how a prepared statement learns which parameters form the partition key, and what a
 * statement bound from it carries. The shared query names its parameters in the order b, a while
 * the table's key is (a, b), so the right answer is {1, 0} and cannot be mistaken for plain
 * parameter order. Protocol 4 takes that list from the prepared result; protocol 3 works it out by
 * looking up the schema's key columns among the parameter names. The later tests go through the C
 * API, down to the routing key made from the bound values.
 */
#include "cass.h"
#include "protocol/requests/execute_request.hpp"
#include "protocol/responses/prepared.hpp"
#include "request_test_support.hpp"
#include "schema/metadata.hpp"
#include "schema/prepared_schema.hpp"
#include "schema_tables.hpp"

#include <gtest/gtest.h>

using namespace qor_test;

namespace {

using PreparedPtr = cass::SharedRefPtr<cass::Prepared>;

// "... WHERE b = ? AND a = ?" on ks.t.
PreparedPtr prepare_b_then_a(int protocol_version, const cass::PreparedSchema* schema,
                             std::vector<uint16_t> pk = {1, 0}) {
  // pk goes into the prepared result, but at protocol 3 it must not show: the tests expecting no
  // key indices use this same default of {1, 0}.
  auto result = prepared_result(protocol_version, "id", "ks", "t",
                                {{"b", CASS_VALUE_TYPE_INT}, {"a", CASS_VALUE_TYPE_TEXT}}, pk, {});
  return PreparedPtr(
      new cass::Prepared(result.get(), "SELECT * FROM ks.t WHERE b = ? AND a = ?", schema));
}

TEST(PreparedTest, ProtocolFourTakesTheResultsKeyIndicesWhateverTheSchema) {
  FakeSchema empty(4);
  PreparedPtr prepared = prepare_b_then_a(4, &empty);
  EXPECT_EQ(prepared->key_indices(), (cass::Prepared::KeyIndexVec{1, 0}));
  EXPECT_EQ(prepared->id(), "id");
  EXPECT_EQ(prepared->query(), "SELECT * FROM ks.t WHERE b = ? AND a = ?");
  EXPECT_EQ(prepare_b_then_a(4, nullptr)->key_indices(), (cass::Prepared::KeyIndexVec{1, 0}));
}

TEST(PreparedTest, BelowProtocolFourKeyIndicesFollowTheTablesPartitionKeyOrder) {
  FakeSchema schema(3);
  // The key is walked in table order: a is parameter 1 and b is parameter 0, which gives {1, 0}.
  schema.tables["ks.t"] = {"a", "b"};
  LogCapture log;
  EXPECT_EQ(prepare_b_then_a(3, &schema)->key_indices(), (cass::Prepared::KeyIndexVec{1, 0}));
  EXPECT_TRUE(log.lines().empty());
}

TEST(PreparedTest, KeyColumnMissingFromTheParametersLeavesNoKeyIndices) {
  FakeSchema schema(3);
  // Column a is found at parameter 1, yet the missing c empties the whole list, so no partial key
  // is left behind. The warning is logged once and names the column.
  schema.tables["ks.t"] = {"a", "c"};
  LogCapture log;
  EXPECT_TRUE(prepare_b_then_a(3, &schema)->key_indices().empty());
  EXPECT_EQ(log.count(CASS_LOG_WARN, "Unable to find key column 'c' in prepared query"), 1u);
}

TEST(PreparedTest, UnknownTableOrNoSchemaLeavesNoKeyIndicesSilently) {
  FakeSchema schema(3);
  schema.tables["ks.other"] = {"a"};
  LogCapture log;
  EXPECT_TRUE(prepare_b_then_a(3, &schema)->key_indices().empty());
  EXPECT_TRUE(prepare_b_then_a(3, nullptr)->key_indices().empty());
  EXPECT_TRUE(log.lines().empty());
}

TEST(PreparedTest, SchemaSnapshotGivesThePartitionKeyOfTheTable) {
  const int pv = 3;
  const cass::VersionNumber sv(3, 0, 15);
  using qor_test::Cell;
  using qor_test::column_3_0;
  cass::Metadata metadata;
  metadata.update_keyspaces(
      pv, sv,
      qor_test::keyspaces_3_0(pv).row({{"keyspace_name", Cell::text("ks")}}).decode().get());
  metadata.update_tables(pv, sv,
                         qor_test::tables_3_0(pv)
                             .row({{"keyspace_name", Cell::text("ks")},
                                   {"table_name", Cell::text("t")},
                                   {"flags", Cell::text_list(pv, {"compound"})}})
                             .decode()
                             .get());
  // The rows arrive as b, c, a with positions 1, -1 and 0. The key must follow the positions,
  // giving {a, b}, and leave out the regular column c.
  metadata.update_columns(pv, sv,
                          qor_test::columns_3_0(pv)
                              .row(column_3_0("ks", "t", "b", "partition_key", 1, "int"))
                              .row(column_3_0("ks", "t", "c", "regular", -1, "int"))
                              .row(column_3_0("ks", "t", "a", "partition_key", 0, "text"))
                              .decode()
                              .get());
  cass::SnapshotPreparedSchema schema(metadata.schema_snapshot(pv, sv));
  std::vector<std::string> key;
  ASSERT_TRUE(schema.partition_key("ks", "t", &key));
  EXPECT_EQ(key, (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(schema.partition_key("ks", "missing", &key));
  EXPECT_FALSE(schema.partition_key("other", "t", &key));

  metadata.clear(); // the snapshot keeps what it saw
  EXPECT_EQ(prepare_b_then_a(pv, &schema)->key_indices(), (cass::Prepared::KeyIndexVec{1, 0}));
}

TEST(PreparedTest, ParameterAccessors) {
  PreparedPtr prepared = prepare_b_then_a(4, nullptr);
  const CassPrepared* handle = cass::to_cass_prepared(prepared.get());
  const char* name;
  size_t length;
  // The name is returned as pointer and length, so the string is built from both. With two
  // parameters, index 1 is the last valid one and 2 the first out of range.
  ASSERT_EQ(cass_prepared_parameter_name(handle, 1, &name, &length), CASS_OK);
  EXPECT_EQ(std::string(name, length), "a");
  EXPECT_EQ(cass_prepared_parameter_name(handle, 2, &name, &length),
            CASS_ERROR_LIB_INDEX_OUT_OF_BOUNDS);

  const CassDataType* type = cass_prepared_parameter_data_type(handle, 0);
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(cass_data_type_type(type), CASS_VALUE_TYPE_INT);
  EXPECT_EQ(cass_prepared_parameter_data_type(handle, 2), nullptr);
  // An unquoted name matches without regard to case, so A finds a. In double quotes the match is
  // exact, and no parameter is spelled with a capital A.
  ASSERT_NE(cass_prepared_parameter_data_type_by_name(handle, "A"), nullptr);
  EXPECT_EQ(cass_data_type_type(cass_prepared_parameter_data_type_by_name(handle, "A")),
            CASS_VALUE_TYPE_TEXT);
  EXPECT_EQ(cass_prepared_parameter_data_type_by_name(handle, "\"A\""), nullptr);
  // The length of 1 cuts "bx" down to b, which is parameter 0, so the same type pointer as above
  // comes back.
  EXPECT_EQ(cass_prepared_parameter_data_type_by_name_n(handle, "bx", 1), type);
  EXPECT_EQ(cass_prepared_parameter_data_type_by_name(handle, nullptr), nullptr);
}

TEST(PreparedTest, BindMakesAnExecuteStatementThatOutlivesTheHandle) {
  PreparedPtr prepared = prepare_b_then_a(4, nullptr);
  prepared->inc_ref(); // the caller's reference, as cass_future_get_prepared gives it
  const CassPrepared* handle = cass::to_cass_prepared(prepared.get());
  CassStatement* statement = cass_prepared_bind(handle);
  cass_prepared_free(handle);
  // With the handle freed and this pointer reset, both references taken here are gone, so the
  // statement must itself keep alive whatever it still uses.
  prepared.reset();

  cass::ExecuteRequest* execute = static_cast<cass::ExecuteRequest*>(cass::to_statement(statement));
  // The caller of cass_prepared_bind owns exactly one reference, which cass_statement_free gives
  // up at the end.
  EXPECT_EQ(execute->ref_count(), 1);
  EXPECT_EQ(execute->elements_count(), 2u);
  EXPECT_EQ(execute->keyspace(), "ks");
  EXPECT_EQ(execute->key_indices(), (cass::Statement::KeyIndexVec{1, 0}));
  EXPECT_EQ(execute->flags() & cass::Statement::FLAG_SKIP_METADATA, 0);
  EXPECT_EQ(cass_statement_bind_int32(statement, 0, 1), CASS_OK);
  EXPECT_EQ(cass_statement_bind_string(statement, 1, "x"), CASS_OK);
  cass::RoutingKey key;
  ASSERT_TRUE(execute->get_routing_key(&key, nullptr));
  // Components follow key_indices, not bind order. Each is a two-byte length, the value and a zero
  // byte: "x" gives 00 01 78 00, then the int 1 gives 00 04 00 00 00 01 00.
  EXPECT_EQ(hex(key.to_string()), "00 01 78 00 00 04 00 00 00 01 00");
  cass_statement_free(statement);
}

} // namespace
