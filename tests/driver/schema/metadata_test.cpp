/*
 * Feeds hand-built schema results to the metadata store and compares what its snapshots then
 * return. Result builders make rows and decode them, full_refresh passes the decoded results to
 * the store's update calls between clear_and_update_back and swap_to_back_and_update_front, and a
 * snapshot taken afterwards is read through its getters. The generation tests use the row shapes
 * of different server versions, while the iterator and store tests share the schema built by
 * schema_3_0. Pointers from the getters are borrowed, so a test that compares old and new state
 * keeps the earlier snapshot in a variable.
 */
#include "schema/metadata.hpp"

#include "result_builder.hpp"
#include "schema_tables.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using cass::AggregateMetadata;
using cass::ColumnMetadata;
using cass::DataType;
using cass::FunctionMetadata;
using cass::IndexMetadata;
using cass::KeyspaceMetadata;
using cass::Metadata;
using cass::TableMetadata;
using cass::UserType;
using cass::Value;
using cass::VersionNumber;
using cass::ViewMetadata;
using qor_test::Cell;
using qor_test::Cells;
using qor_test::ResultBuilder;

namespace {

// Counted reference to a decoded result. The update calls get the bare pointer through get(), so
// the reference has to outlive the call it is passed to.
typedef cass::SharedRefPtr<cass::ResultResponse> ResultPtr;

// Prefix of the marshal class names that legacy tables use for types. A test adds the class to it,
// so M + "Int32Type" is read back as the CQL type int.
const std::string M = "org.apache.cassandra.db.marshal.";

Cell T(const std::string& text) {
  return Cell::text(text);
}

// The results of one full schema read; absent ones are not sent.
struct SchemaResults {
  // Each pointer starts out null, and full_refresh skips the null ones. A test therefore fills in
  // just what its server has: the 1.2 test sets three of them, schema_3_0 all eight.
  ResultPtr keyspaces, tables, views, columns, indexes, user_types, functions, aggregates;
};

// Runs the same sequence for each generation. Tables go in before the views and columns that refer
// to them, because a view with an unknown base table and a column row with an unknown table are
// both left out of the schema. Functions go in before the aggregates that name them. User types
// come after the columns on purpose, so that a column can name a type whose row has not been read
// yet.
void full_refresh(Metadata* metadata, int protocol_version, const VersionNumber& server_version,
                  const SchemaResults& results) {
  // From here until the swap the updates build a copy that snapshots do not see.
  // FullRefreshPublishesAtTheSwap checks this by taking a snapshot half way.
  metadata->clear_and_update_back(server_version);
  if (results.keyspaces) {
    metadata->update_keyspaces(protocol_version, server_version, results.keyspaces.get());
  }
  if (results.tables) {
    metadata->update_tables(protocol_version, server_version, results.tables.get());
  }
  // A view is attached to its base table, so the tables result must already have been applied.
  if (results.views) metadata->update_views(protocol_version, server_version, results.views.get());
  if (results.columns) {
    metadata->update_columns(protocol_version, server_version, results.columns.get());
  }
  if (results.indexes) {
    metadata->update_indexes(protocol_version, server_version, results.indexes.get());
  }
  if (results.user_types) {
    metadata->update_user_types(protocol_version, server_version, results.user_types.get());
  }
  if (results.functions) {
    metadata->update_functions(protocol_version, server_version, results.functions.get());
  }
  // Aggregates are linked to function objects, which the functions result has to supply first.
  if (results.aggregates) {
    metadata->update_aggregates(protocol_version, server_version, results.aggregates.get());
  }
  // Publishes the new copy and adds one to the version, on top of one for each result applied.
  metadata->swap_to_back_and_update_front();
}

// Column names in order; an empty key slot shows as "-".
std::vector<std::string> names(const ColumnMetadata::Vec& columns) {
  // The null check is needed because a clustering key can hold an empty slot, as the stats table
  // of schema_3_0 does. Printing "-" keeps such a slot visible in the comparison where a skipped
  // one would go unnoticed.
  std::vector<std::string> result;
  for (const ColumnMetadata::Ptr& column : columns)
    result.push_back(column ? column->name() : "-");
  return result;
}

// Keeps the order of the table's view list, so a comparison checks the sorting as well as the
// contents.
std::vector<std::string> view_names(const TableMetadata* table) {
  std::vector<std::string> result;
  for (const ViewMetadata* view : table->views())
    result.push_back(view->name());
  return result;
}

// Needs two null checks, one for an empty key slot and one for a column that has no type. Both
// print as "-".
std::vector<std::string> type_names(const ColumnMetadata::Vec& columns) {
  std::vector<std::string> result;
  for (const ColumnMetadata::Ptr& column : columns) {
    result.push_back(column && column->data_type() ? column->data_type()->to_string() : "-");
  }
  return result;
}

// A field that is not there gives "<absent>", so a missing column makes the comparison fail with a
// readable message where dereferencing the null would crash the test.
std::string field_text(const cass::MetadataBase* object, const std::string& name) {
  const Value* value = object->get_field(name);
  return value != nullptr ? value->to_string() : "<absent>";
}

} // namespace

// ---------------------------------------------------------------------------------------------
// One fixture per server generation, each at the protocol version that generation speaks.

TEST(MetadataGenerationTest, Cassandra12AtProtocol1) {
  // In this generation the column rows carry no "type" and no rows exist for key columns. The
  // store has to work out the keys from the table row alone: names from key_aliases and
  // column_aliases, types from key_validator and comparator.
  const int pv = 1;
  const VersionNumber sv(1, 2, 19);
  SchemaResults results;

  // Legacy keyspace rows hold the strategy class in a column of its own and the options as JSON
  // text, which the store is expected to turn into a map.
  results.keyspaces =
      qor_test::legacy_keyspaces(pv)
          .row({{"keyspace_name", T("ks1")},
                {"durable_writes", Cell::boolean(true)},
                {"strategy_class", T("org.apache.cassandra.locator.SimpleStrategy")},
                {"strategy_options", T("{\"replication_factor\":\"1\"}")}})
          .decode();

  // Each table takes a different path through key derivation. The users row names its key and has
  // a comparator whose single component is not a clustering column. The events row has two unnamed
  // key parts and one named, reversed clustering column. The counters row has a comparator that is
  // not composite. The last row has no keyspace name and must add nothing.
  results.tables =
      qor_test::legacy_tables(pv, sv)
          .row({{"keyspace_name", T("ks1")},
                {"columnfamily_name", T("users")},
                {"comment", T("people")},
                {"key_aliases", T("[\"id\"]")},
                {"key_validator", T(M + "UUIDType")},
                {"column_aliases", T("[]")},
                {"comparator", T(M + "CompositeType(" + M + "UTF8Type)")},
                {"compression_parameters", T("{\"sstable_compression\":\"Snappy\"}")}})
          .row({{"keyspace_name", T("ks1")},
                {"columnfamily_name", T("events")},
                {"key_aliases", T("[]")},
                {"key_validator", T(M + "CompositeType(" + M + "Int32Type," + M + "UTF8Type)")},
                {"column_aliases", T("[\"ts\"]")},
                {"comparator", T(M + "CompositeType(" + M + "ReversedType(" + M + "TimeUUIDType)," +
                                 M + "UTF8Type)")}})
          // No regular columns, so no columns row will name it.
          .row({{"keyspace_name", T("ks1")},
                {"columnfamily_name", T("counters")},
                {"key_aliases", T("[\"k\"]")},
                {"key_validator", T(M + "UTF8Type")},
                {"column_aliases", T("[]")},
                {"comparator", T(M + "UTF8Type")}})
          .row({{"columnfamily_name", T("no_keyspace")}})
          .decode();

  // The index of a legacy column is described in the column's own row, here for "name", so no
  // separate indexes result is sent. The "ghost" row belongs to a table that the tables result
  // does not list.
  results.columns = qor_test::legacy_columns(pv, sv)
                        .row({{"keyspace_name", T("ks1")},
                              {"columnfamily_name", T("users")},
                              {"column_name", T("age")},
                              {"component_index", Cell::int32(0)},
                              {"validator", T(M + "Int32Type")}})
                        .row({{"keyspace_name", T("ks1")},
                              {"columnfamily_name", T("users")},
                              {"column_name", T("name")},
                              {"component_index", Cell::int32(0)},
                              {"validator", T(M + "UTF8Type")},
                              {"index_name", T("users_name_idx")},
                              {"index_type", T("COMPOSITES")},
                              {"index_options", T("{}")}})
                        .row({{"keyspace_name", T("ks1")},
                              {"columnfamily_name", T("events")},
                              {"column_name", T("payload")},
                              {"validator", T(M + "BytesType")}})
                        .row({{"keyspace_name", T("ks1")},
                              {"columnfamily_name", T("ghost")},
                              {"column_name", T("g")},
                              {"validator", T(M + "BytesType")}})
                        .decode();

  Metadata metadata;
  full_refresh(&metadata, pv, sv, results);
  // The snapshot has to stay in scope, since ks, users, events and counters below are pointers
  // into what it holds.
  Metadata::SchemaSnapshot snapshot = metadata.schema_snapshot(pv, sv);
  EXPECT_EQ(4u, snapshot.version()); // three results and the swap

  const KeyspaceMetadata* ks = snapshot.get_keyspace("ks1");
  // ASSERT rather than EXPECT, because the lines below dereference the pointer.
  ASSERT_NE(nullptr, ks);
  EXPECT_EQ("org.apache.cassandra.locator.SimpleStrategy", ks->strategy_class().to_string());
  // A map is flattened into keys and values in turn, so one option becomes a list of two strings.
  ASSERT_TRUE(ks->strategy_options()->is_map());
  EXPECT_EQ(std::vector<std::string>({"replication_factor", "1"}),
            ks->strategy_options()->as_stringlist());
  // Five table names appear in the rows above and three of them count: users, events and counters.
  // The row without a keyspace and the table known just from a column row are left out.
  EXPECT_EQ(3u, ks->tables().size());

  const TableMetadata* users = ks->get_table("users");
  ASSERT_NE(nullptr, users);
  EXPECT_EQ("people", field_text(users, "comment"));
  EXPECT_EQ(std::vector<std::string>({"sstable_compression", "Snappy"}),
            users->get_field("compression_parameters")->as_stringlist());
  // The key column comes first although no column row mentions it. The others follow in the order
  // of their rows.
  EXPECT_EQ(std::vector<std::string>({"id", "age", "name"}), names(users->columns()));
  EXPECT_EQ(std::vector<std::string>({"uuid", "int", "text"}), type_names(users->columns()));
  EXPECT_EQ(std::vector<std::string>({"id"}), names(users->partition_key()));
  // The comparator is a composite of one UTF8Type and column_aliases is empty, so no component is
  // left over for a clustering column.
  EXPECT_TRUE(users->clustering_key().empty());
  // Derived key columns carry the class name they came from, but are not found by name.
  EXPECT_EQ(M + "UUIDType", field_text(users->partition_key()[0].get(), "validator"));
  // The derived "id" is present in columns() and partition_key() but not in the lookup by name, so
  // code that needs key columns here has to go through the lists.
  EXPECT_EQ(nullptr, users->get_column("id"));
  ASSERT_NE(nullptr, users->get_column("age"));
  ASSERT_EQ(1u, users->indexes().size());
  EXPECT_EQ("users_name_idx", users->indexes()[0]->name());
  // Kind and target both come from the column row: index_type gives the kind and, with empty
  // options, the target is the plain column name.
  EXPECT_EQ(IndexMetadata::COMPOSITES, users->indexes()[0]->kind());
  EXPECT_EQ("name", users->indexes()[0]->target());

  const TableMetadata* events = ks->get_table("events");
  ASSERT_NE(nullptr, events);
  // The key_validator has two components and key_aliases is empty, so the names are made up: "key"
  // for the first and "key2" for the second. The comparator has two components and one alias, so
  // the first becomes "ts" and the trailing UTF8Type adds no column.
  EXPECT_EQ(std::vector<std::string>({"key", "key2", "ts", "payload"}), names(events->columns()));
  EXPECT_EQ(std::vector<std::string>({"int", "text", "timeuuid", "blob"}),
            type_names(events->columns()));
  EXPECT_EQ(std::vector<std::string>({"key", "key2"}), names(events->partition_key()));
  EXPECT_EQ(std::vector<std::string>({"ts"}), names(events->clustering_key()));
  // An order of 2 stands for descending, taken from the ReversedType wrapper, and 1 for ascending.
  // The wrapper affects the order and not the type, which is why the type above reads as plain
  // timeuuid.
  EXPECT_EQ(std::vector<int32_t>({2}), events->clustering_key_order());
  EXPECT_EQ(M + "ReversedType(" + M + "TimeUUIDType)",
            field_text(events->clustering_key()[0].get(), "validator"));

  // No column row names this table, so its keys must be derived without any help from the columns
  // result. The key takes its alias "k", and the comparator, which is neither composite nor
  // aliased, yields one clustering column with the default name "column".
  const TableMetadata* counters = ks->get_table("counters");
  ASSERT_NE(nullptr, counters);
  EXPECT_EQ(std::vector<std::string>({"k", "column"}), names(counters->columns()));
  EXPECT_EQ(std::vector<std::string>({"k"}), names(counters->partition_key()));
  EXPECT_EQ(std::vector<std::string>({"column"}), names(counters->clustering_key()));
  EXPECT_EQ(std::vector<int32_t>({1}), counters->clustering_key_order());

  // A column row does not create the table it refers to.
  EXPECT_EQ(nullptr, ks->get_table("ghost"));
  // Names are matched exactly, with no folding of case: the keyspace was stored as "ks1".
  EXPECT_EQ(nullptr, snapshot.get_keyspace("KS1"));

  // A single refresh of a table with no regular columns derives its keys too.
  ResultPtr counters_again = qor_test::legacy_tables(pv, sv)
                                 .row({{"keyspace_name", T("ks1")},
                                       {"columnfamily_name", T("counters")},
                                       {"key_aliases", T("[\"k\"]")},
                                       {"key_validator", T(M + "Int32Type")},
                                       {"column_aliases", T("[]")},
                                       {"comparator", T(M + "UTF8Type")}})
                                 .decode();
  // A result with no rows is not the same as a null pointer: it tells the store that the columns
  // were read and there were none.
  ResultPtr no_columns = qor_test::legacy_columns(pv, sv).decode();
  // Passes null for views and indexes, which this server generation does not deliver as separate
  // results.
  metadata.update_table_or_view(pv, sv, counters_again.get(), nullptr, no_columns.get(), nullptr);
  // A second snapshot is taken because the first one keeps showing the old state. Both stay alive,
  // so that the old and the new table can be compared below.
  Metadata::SchemaSnapshot after = metadata.schema_snapshot(pv, sv);
  const TableMetadata* counters2 = after.get_keyspace("ks1")->get_table("counters");
  // The refreshed row changed the key_validator from UTF8Type to Int32Type, so the derived key
  // type goes from text to int in the new snapshot.
  EXPECT_EQ(std::vector<std::string>({"int", "text"}), type_names(counters2->columns()));
  EXPECT_EQ(std::vector<std::string>({"text", "text"}),
            type_names(counters->columns())); // unchanged
}

// From this generation on the column rows carry a "type", so key columns have rows of their own
// and are placed by component_index. The test also covers how legacy index options turn into index
// targets.
TEST(MetadataGenerationTest, Cassandra20AtProtocol2) {
  const int pv = 2;
  const VersionNumber sv(2, 0, 17);
  SchemaResults results;

  results.keyspaces =
      qor_test::legacy_keyspaces(pv)
          .row({{"keyspace_name", T("ks2")},
                {"durable_writes", Cell::boolean(true)},
                {"strategy_class", T("org.apache.cassandra.locator.NetworkTopologyStrategy")},
                {"strategy_options", T("{\"dc1\":\"3\",\"dc2\":\"2\"}")}})
          .decode();
  // The comparator still describes the clustering column, but "c" now has a column row too. It
  // must show up once in the column list and not once from each source.
  results.tables =
      qor_test::legacy_tables(pv, sv)
          .row({{"keyspace_name", T("ks2")},
                {"columnfamily_name", T("t")},
                {"key_aliases", T("[\"k1\",\"k2\"]")},
                {"key_validator", T(M + "CompositeType(" + M + "Int32Type," + M + "UTF8Type)")},
                {"column_aliases", T("[\"c\"]")},
                {"comparator", T(M + "CompositeType(" + M + "ReversedType(" + M + "Int32Type)," +
                                 M + "UTF8Type)")}})
          .decode();

  // Takes component_index as a Cell and not as a number, so that a row can leave it null, as the
  // regular columns and k1 do.
  auto column = [&](const std::string& name, const std::string& type, const Cell& index,
                    const std::string& validator) {
    return Cells{{"keyspace_name", T("ks2")}, {"columnfamily_name", T("t")},
                 {"column_name", T(name)},    {"type", T(type)},
                 {"component_index", index},  {"validator", T(validator)}};
  };
  // Takes the cells by value, so the index columns are added to a private copy of the row.
  auto indexed = [&](Cells cells, const std::string& index_name, const std::string& index_type,
                     const std::string& options) {
    cells["index_name"] = T(index_name);
    cells["index_type"] = T(index_type);
    cells["index_options"] = T(options);
    return cells;
  };
  // Class form of a map from text to int. It must come back in CQL form, as "map<text, int>".
  const std::string text_int_map = M + "MapType(" + M + "UTF8Type," + M + "Int32Type)";
  // Row order differs from schema order on purpose: "c" is sent before the partition key. k1 has a
  // null component_index and is still expected in the first slot, with k2 at index 1 after it.
  results.columns =
      qor_test::legacy_columns(pv, sv)
          .row(
              column("c", "clustering_key", Cell::int32(0), M + "ReversedType(" + M + "Int32Type)"))
          .row(indexed(column("e", "regular", Cell::null(), text_int_map), "e_idx", "COMPOSITES",
                       "{\"index_keys_and_values\":\"\"}"))
          .row(indexed(column("f", "regular", Cell::null(), M + "ListType(" + M + "Int32Type)"),
                       "f_idx", "COMPOSITES", "{\"index_values\":\"\"}"))
          .row(column("k1", "partition_key", Cell::null(), M + "Int32Type"))
          .row(column("k2", "partition_key", Cell::int32(1), M + "UTF8Type"))
          .row(indexed(column("m", "regular", Cell::null(), text_int_map), "m_idx", "COMPOSITES",
                       "{\"index_keys\":\"\"}"))
          .row(indexed(column("Val", "regular", Cell::null(), M + "UTF8Type"), "Val_idx", "KEYS",
                       "{}"))
          .decode();

  Metadata metadata;
  full_refresh(&metadata, pv, sv, results);
  Metadata::SchemaSnapshot snapshot = metadata.schema_snapshot(pv, sv);

  const KeyspaceMetadata* ks = snapshot.get_keyspace("ks2");
  ASSERT_NE(nullptr, ks);
  // Two options flatten to four strings, each data center followed by its replica count.
  EXPECT_EQ(std::vector<std::string>({"dc1", "3", "dc2", "2"}),
            ks->strategy_options()->as_stringlist());

  const TableMetadata* t = ks->get_table("t");
  ASSERT_NE(nullptr, t);
  // The JSON array text is stored as a list value, so the field can be read without parsing it
  // again.
  EXPECT_EQ(std::vector<std::string>({"k1", "k2"}), t->get_field("key_aliases")->as_stringlist());
  // Partition key, then clustering key, then the remaining columns in row order. "Val" stays last,
  // which shows that the rest is not sorted: in byte order its upper-case V would come first.
  EXPECT_EQ(std::vector<std::string>({"k1", "k2", "c", "e", "f", "m", "Val"}), names(t->columns()));
  EXPECT_EQ(std::vector<std::string>({"k1", "k2"}), names(t->partition_key()));
  EXPECT_EQ(std::vector<std::string>({"c"}), names(t->clustering_key()));
  // The descending order comes from the ReversedType in the column's validator, and the column
  // itself reports it through is_reversed as well.
  EXPECT_EQ(std::vector<int32_t>({2}), t->clustering_key_order());
  EXPECT_TRUE(t->get_column("c")->is_reversed());
  EXPECT_EQ("map<text, int>", t->get_column("m")->data_type()->to_string());

  // Four of the seven columns carry an index. Lookup is by index name, not by column name.
  ASSERT_EQ(4u, t->indexes().size());
  // The option key decides the wrapper around the column name: index_keys_and_values gives
  // entries(e), and index_keys gives keys(m) below.
  EXPECT_EQ("entries(e)", t->get_index("e_idx")->target());
  EXPECT_EQ("full(f)", t->get_index("f_idx")->target());
  EXPECT_EQ("keys(m)", t->get_index("m_idx")->target());
  // The target is CQL text, where an unquoted name is folded to lower case, so a name with an
  // upper-case letter must be written in quotes.
  EXPECT_EQ("\"Val\"", t->get_index("Val_idx")->target());
  EXPECT_EQ(IndexMetadata::KEYS, t->get_index("Val_idx")->kind());
  EXPECT_EQ(IndexMetadata::COMPOSITES, t->get_index("m_idx")->kind());
  EXPECT_TRUE(t->get_index("m_idx")->options()->is_map());
}

// Adds user types to the legacy form, both as class strings inside a column validator and as rows
// of their own. Some of those rows are damaged, to show how much of a type survives.
TEST(MetadataGenerationTest, Cassandra21AtProtocol3) {
  const int pv = 3;
  const VersionNumber sv(2, 1, 20);
  SchemaResults results;

  // The options are sent as null, which must not be confused with a column that was not sent. The
  // field has to exist and hold a null value.
  results.keyspaces =
      qor_test::legacy_keyspaces(pv)
          .row({{"keyspace_name", T("ks3")},
                {"strategy_class", T("org.apache.cassandra.locator.SimpleStrategy")},
                {"strategy_options", Cell::null()}})
          .decode();
  // The row has no aliases and no comparator, so the clustering column "sc" can be known just from
  // its column row.
  results.tables = qor_test::legacy_tables(pv, sv)
                       .row({{"keyspace_name", T("ks3")},
                             {"columnfamily_name", T("people")},
                             {"cf_id", Cell::uuid(7)},
                             {"key_validator", T(M + "UUIDType")}})
                       .decode();
  // Class form of a user type: the keyspace, then the type name and the field names in
  // hexadecimal, each field followed by a colon and its class. The column using it must print as
  // frozen<address>.
  const std::string address_class =
      M + "UserType(ks3,61646472657373,737472656574:" + M + "UTF8Type,7a6970:" + M + "Int32Type)";
  auto column = [&](const std::string& name, const std::string& type, int32_t index,
                    const std::string& validator) {
    return Cells{{"keyspace_name", T("ks3")},
                 {"columnfamily_name", T("people")},
                 {"column_name", T(name)},
                 {"type", T(type)},
                 {"component_index", Cell::int32(index)},
                 {"validator", T(validator)}};
  };
  // The regular columns have component_index 1 here, which must not push them into a key slot. The
  // "type" of the row decides where a column goes, and the index matters among key columns.
  results.columns = qor_test::legacy_columns(pv, sv)
                        .row(column("addr", "regular", 1, address_class))
                        .row(column("id", "partition_key", 0, M + "UUIDType"))
                        .row(column("sc", "clustering_key", 0, M + "TimeUUIDType"))
                        .row(column("tags", "regular", 1,
                                    M + "FrozenType(" + M + "ListType(" + M + "Int32Type))"))
                        .decode();
  // Field names and field types arrive as two parallel lists. The rows cover equal lengths, a name
  // without a type, a type that cannot be parsed, and no lists at all.
  results.user_types =
      qor_test::legacy_user_types(pv)
          .row({{"keyspace_name", T("ks3")},
                {"type_name", T("address")},
                {"field_names", Cell::text_list(pv, {"street", "zip"})},
                {"field_types", Cell::text_list(pv, {M + "UTF8Type", M + "Int32Type"})}})
          .row({{"keyspace_name", T("ks3")},
                {"type_name", T("phone")},
                {"field_names", Cell::text_list(pv, {"kind", "number", "ext"})},
                {"field_types", Cell::text_list(pv, {M + "UTF8Type", M + "UTF8Type"})}})
          .row({{"keyspace_name", T("ks3")},
                {"type_name", T("broken")},
                {"field_names", Cell::text_list(pv, {"a", "b"})},
                {"field_types", Cell::text_list(pv, {M + "Int32Type", M + "ListType("})}})
          .row({{"keyspace_name", T("ks3")}, {"type_name", T("nameless")}})
          .decode();

  Metadata metadata;
  full_refresh(&metadata, pv, sv, results);
  Metadata::SchemaSnapshot snapshot = metadata.schema_snapshot(pv, sv);
  const KeyspaceMetadata* ks = snapshot.get_keyspace("ks3");
  ASSERT_NE(nullptr, ks);
  // strategy_options() can be dereferenced even when the server sent null, because it returns a
  // null value and not a null pointer.
  EXPECT_TRUE(ks->strategy_options()->is_null());
  ASSERT_NE(nullptr, ks->get_field("strategy_options"));
  EXPECT_TRUE(ks->get_field("strategy_options")->is_null());

  const TableMetadata* people = ks->get_table("people");
  ASSERT_NE(nullptr, people);
  EXPECT_EQ(std::vector<std::string>({"id", "sc", "addr", "tags"}), names(people->columns()));
  // The two frozen types come from different sources: FrozenType around the list class is spelled
  // out, while a UserType class reads as frozen without any wrapper.
  EXPECT_EQ(std::vector<std::string>({"uuid", "timeuuid", "frozen<address>", "frozen<list<int>>"}),
            type_names(people->columns()));
  const DataType* addr = people->get_column("addr")->data_type().get();
  // Position 1 is the second field, "zip", whose class is Int32Type. This shows that the fields
  // kept their order.
  ASSERT_EQ(2u, addr->sub_type_count());
  EXPECT_EQ(CASS_VALUE_TYPE_INT, addr->sub_type(1)->value_type());

  // Three of the four rows make a type. A damaged type still appears with the fields read before
  // the damage, so a maintainer cannot take its presence as proof that the field list is full.
  EXPECT_EQ(3u, ks->user_types().size()); // "nameless" has no field lists
  EXPECT_EQ(2u, ks->get_user_type("address")->fields().size());
  EXPECT_EQ("zip", ks->get_user_type("address")->fields()[1].name);
  EXPECT_EQ(2u, ks->get_user_type("phone")->fields().size());  // three names, two types
  EXPECT_EQ(1u, ks->get_user_type("broken")->fields().size()); // stops at the bad type
  EXPECT_EQ(nullptr, ks->get_user_type("nameless"));
}

// Some legacy servers write function signatures with marshal class names, as they write the
// state type: the aggregate still finds its state and final functions.
TEST(MetadataGenerationTest, LegacyAggregateFindsFunctionsSignedWithClassNames) {
  // Uses the same server version as the next test, but with class names in the signatures where
  // that one has CQL names.
  const int pv = 4;
  const VersionNumber sv(2, 2, 19);
  SchemaResults results;
  results.keyspaces =
      qor_test::legacy_keyspaces(pv)
          .row({{"keyspace_name", T("ks")},
                {"strategy_class", T("org.apache.cassandra.locator.SimpleStrategy")},
                {"strategy_options", T("{\"replication_factor\":\"1\"}")}})
          .decode();
  const std::string int_class = M + "Int32Type";
  // Uses one list for the signature and the argument types, and makes up a name for each argument:
  // two arguments are called a0 and a1.
  auto function = [&](const std::string& name, const std::vector<std::string>& signature) {
    std::vector<std::string> argument_names;
    for (size_t i = 0; i < signature.size(); ++i)
      argument_names.push_back("a" + std::to_string(i));
    return Cells{{"keyspace_name", T("ks")},
                 {"function_name", T(name)},
                 {"signature", Cell::text_list(pv, signature)},
                 {"argument_names", Cell::text_list(pv, argument_names)},
                 {"argument_types", Cell::text_list(pv, signature)},
                 {"body", T("return 0;")},
                 {"called_on_null_input", Cell::boolean(true)},
                 {"language", T("java")},
                 {"return_type", T(int_class)}};
  };
  // The signature text is part of the name a function is stored under, so these two are found by
  // the full class name and not as acc(int,int).
  results.functions = qor_test::legacy_functions(pv)
                          .row(function("acc", {int_class, int_class}))
                          .row(function("fin", {int_class}))
                          .decode();
  // The state function is sought with the state type followed by the argument types, and the final
  // function with the state type alone. One argument of the int class therefore calls for an "acc"
  // with two int parameters and a "fin" with one.
  results.aggregates = qor_test::legacy_aggregates(pv)
                           .row({{"keyspace_name", T("ks")},
                                 {"aggregate_name", T("agg")},
                                 {"signature", Cell::text_list(pv, {int_class})},
                                 {"argument_types", Cell::text_list(pv, {int_class})},
                                 {"state_type", T(int_class)},
                                 {"state_func", T("acc")},
                                 {"final_func", T("fin")},
                                 {"return_type", T(int_class)}})
                           .decode();
  Metadata metadata;
  full_refresh(&metadata, pv, sv, results);
  Metadata::SchemaSnapshot snapshot = metadata.schema_snapshot(pv, sv);
  const KeyspaceMetadata* ks = snapshot.get_keyspace("ks");
  ASSERT_NE(nullptr, ks);
  // The aggregate's own lookup name is built from its signature as written, so the class name
  // appears here as well.
  const AggregateMetadata* agg = ks->get_aggregate("agg(" + int_class + ")");
  ASSERT_NE(nullptr, agg);
  ASSERT_NE(nullptr, agg->state_func());
  // Compares pointers, which shows that the aggregate refers to the keyspace's own function object
  // and not to a copy of it.
  EXPECT_EQ(ks->get_function("acc(" + int_class + "," + int_class + ")"), agg->state_func());
  ASSERT_NE(nullptr, agg->final_func());
  EXPECT_EQ(ks->get_function("fin(" + int_class + ")"), agg->final_func());
}

// Covers functions and aggregates in their legacy form, where signatures use CQL names while the
// argument, state and return types use class names. The initial condition arrives as raw bytes
// that have to be read as a value of the state type.
TEST(MetadataGenerationTest, Cassandra22AtProtocol4) {
  const int pv = 4;
  const VersionNumber sv(2, 2, 19);
  SchemaResults results;
  results.keyspaces =
      qor_test::legacy_keyspaces(pv)
          .row({{"keyspace_name", T("ks4")},
                {"strategy_class", T("org.apache.cassandra.locator.SimpleStrategy")},
                {"strategy_options", T("{\"replication_factor\":\"1\"}")}})
          .decode();

  // The argument types are made to match the signature in length, with the int class for each
  // entry, so a signature of "int" and "int" gives two class names.
  auto function = [&](const std::string& name, const std::vector<std::string>& signature,
                      const std::vector<std::string>& argument_names, const std::string& body) {
    std::vector<std::string> types;
    for (size_t i = 0; i < signature.size(); ++i)
      types.push_back(M + "Int32Type");
    return Cells{{"keyspace_name", T("ks4")},
                 {"function_name", T(name)},
                 {"signature", Cell::text_list(pv, signature)},
                 {"argument_names", Cell::text_list(pv, argument_names)},
                 {"argument_types", Cell::text_list(pv, types)},
                 {"body", T(body)},
                 {"called_on_null_input", Cell::boolean(true)},
                 {"language", T("java")},
                 {"return_type", T(M + "Int32Type")}};
  };
  // Five rows make four functions. The two "avg" rows have the same name and signature, so they
  // collide, and the last row has no signature column at all.
  results.functions = qor_test::legacy_functions(pv)
                          .row(function("avg", {"int"}, {"x"}, "return x;"))
                          .row(function("acc", {"int", "int"}, {"s", "x"}, "return s + x;"))
                          .row(function("fin", {"int"}, {"s"}, "return s;"))
                          .row(function("avg", {"int"}, {"x"}, "return 2 * x;"))
                          .row({{"keyspace_name", T("ks4")}, {"function_name", T("unsigned")}})
                          .decode();

  // Takes initcond as a Cell so that each aggregate can carry its own bytes. Everything else apart
  // from the state type stays the same.
  auto aggregate = [&](const std::string& name, const std::string& state_type,
                       const Cell& initcond) {
    return Cells{{"keyspace_name", T("ks4")},
                 {"aggregate_name", T(name)},
                 {"signature", Cell::text_list(pv, {"int"})},
                 {"argument_types", Cell::text_list(pv, {M + "Int32Type"})},
                 {"state_type", T(state_type)},
                 {"state_func", T("acc")},
                 {"final_func", T("fin")},
                 {"initcond", initcond},
                 {"return_type", T(M + "Int32Type")}};
  };
  // The explicit length of 12 in the strings below is needed because the literals contain zero
  // bytes, at which a plain C string would end.
  const std::string int_list = M + "ListType(" + M + "Int32Type)";
  // Read at protocol 4, an int takes four bytes, so the three-byte value cannot be one. A list
  // starts with a four-byte item count, and each item has a four-byte length before it. The bytes
  // of list_init say one item, four bytes long, with the value 7. Those of bad_list_init promise
  // five items and then run out after the first.
  results.aggregates =
      qor_test::legacy_aggregates(pv)
          .row(aggregate("agg", M + "Int32Type", Cell::raw(std::string(4, '\0'))))
          .row(aggregate("short_init", M + "Int32Type", Cell::raw(std::string(3, '\0'))))
          .row(aggregate("list_init", int_list,
                         Cell::raw(std::string("\0\0\0\1\0\0\0\4\0\0\0\7", 12))))
          // Five items announced, one present: not a list of int.
          .row(aggregate("bad_list_init", int_list,
                         Cell::raw(std::string("\0\0\0\5\0\0\0\4\0\0\0\7", 12))))
          .decode();

  Metadata metadata;
  full_refresh(&metadata, pv, sv, results);
  Metadata::SchemaSnapshot snapshot = metadata.schema_snapshot(pv, sv);
  const KeyspaceMetadata* ks = snapshot.get_keyspace("ks4");
  ASSERT_NE(nullptr, ks);

  // avg, acc, fin and unsigned: the repeated "avg" row replaced an entry and did not add one.
  ASSERT_EQ(4u, ks->functions().size());
  EXPECT_NE(nullptr, ks->get_function("unsigned()")); // a null signature is no arguments
  // The lookup name comes from the signature column, which says "int", and not from the argument
  // types, which hold the class name.
  const FunctionMetadata* avg = ks->get_function("avg(int)");
  ASSERT_NE(nullptr, avg);
  EXPECT_EQ("avg", avg->simple_name());
  EXPECT_EQ("return 2 * x;", avg->body().to_string()); // the later row replaced the first
  EXPECT_EQ("java", avg->language().to_string());
  EXPECT_TRUE(avg->called_on_null_input());
  ASSERT_EQ(1u, avg->arguments().size());
  EXPECT_EQ("x", avg->arguments()[0].name.to_string());
  EXPECT_EQ(CASS_VALUE_TYPE_INT, avg->get_argument_type("x")->value_type());
  EXPECT_EQ(CASS_VALUE_TYPE_INT, avg->return_type()->value_type());
  ASSERT_NE(nullptr, ks->get_function("acc(int,int)"));

  const AggregateMetadata* agg = ks->get_aggregate("agg(int)");
  ASSERT_NE(nullptr, agg);
  // The state type is written as a class and the function signature as a CQL name, and the two
  // must still match: the Int32Type state plus one int argument leads to acc(int,int).
  EXPECT_EQ(ks->get_function("acc(int,int)"), agg->state_func());
  EXPECT_EQ(ks->get_function("fin(int)"), agg->final_func());
  ASSERT_EQ(1u, agg->argument_types().size());
  EXPECT_EQ(CASS_VALUE_TYPE_INT, agg->state_type()->value_type());
  // Four zero bytes are the int 0, which is a real value and has to stay distinct from a null
  // initial condition.
  ASSERT_FALSE(agg->init_cond()->is_null());
  EXPECT_EQ(CASS_VALUE_TYPE_INT, agg->init_cond()->value_type());
  EXPECT_EQ(0, agg->init_cond()->as_int32());

  const AggregateMetadata* list_init = ks->get_aggregate("list_init(int)");
  ASSERT_NE(nullptr, list_init);
  ASSERT_FALSE(list_init->init_cond()->is_null());
  EXPECT_EQ(1, list_init->init_cond()->count());

  // Bytes that are not a value of the state type are never exposed as one.
  EXPECT_TRUE(ks->get_aggregate("short_init(int)")->init_cond()->is_null());
  EXPECT_TRUE(ks->get_aggregate("bad_list_init(int)")->init_cond()->is_null());
}

namespace {

// A 3.0 schema: keyspace ks5 with tables users and stats, two views of users, indexes, a user
// type that columns name before its row is read, functions and an aggregate.
SchemaResults schema_3_0(int pv) {
  // Unlike in the legacy tests, types are CQL strings here and indexes have rows of their own.
  // Several rows are odd on purpose, and the tests below depend on the exact names and counts, so
  // a change here can break tests far from this function.
  SchemaResults results;
  // The order of the extra keyspaces is scrambled to show that the store sorts them. The names
  // cover upper case, lower case and bytes above 0x7f, where a signed comparison would give a
  // different order. They send nothing but a name.
  results.keyspaces =
      qor_test::keyspaces_3_0(pv)
          .row({{"keyspace_name", T("ks5")},
                {"durable_writes", Cell::boolean(true)},
                {"replication",
                 Cell::text_map(pv, {{"class", "org.apache.cassandra.locator.SimpleStrategy"},
                                     {"replication_factor", "3"}})}})
          .row({{"keyspace_name", T("b")}})
          .row({{"keyspace_name", T("\xc3\xa9t\xc3\xa9")}})
          .row({{"keyspace_name", T("a")}})
          .row({{"keyspace_name", T("B")}})
          .decode();
  // The comment "v1" marks the first state of users, so that a later refresh with other text can
  // be told apart from it.
  results.tables = qor_test::tables_3_0(pv)
                       .row({{"keyspace_name", T("ks5")},
                             {"table_name", T("stats")},
                             {"flags", Cell::text_list(pv, {"compound"})}})
                       .row({{"keyspace_name", T("ks5")},
                             {"table_name", T("users")},
                             {"comment", T("v1")},
                             {"flags", Cell::text_list(pv, {"compound"})}})
                       .decode();
  // Sent in reverse name order, because a table's views are expected sorted. The view "orphan"
  // names a base table that is not in the tables result and must be dropped.
  results.views = qor_test::views_3_0(pv)
                      .row({{"keyspace_name", T("ks5")},
                            {"view_name", T("users_by_name")},
                            {"base_table_name", T("users")},
                            {"where_clause", T("name IS NOT NULL")}})
                      .row({{"keyspace_name", T("ks5")},
                            {"view_name", T("by_bucket")},
                            {"base_table_name", T("users")}})
                      .row({{"keyspace_name", T("ks5")},
                            {"view_name", T("orphan")},
                            {"base_table_name", T("missing")}})
                      .decode();
  using qor_test::column_3_0;
  // View columns come in the same result as table columns and are told apart by the table name
  // alone. Rows follow the column names, so positions have to restore the key order: "bucket"
  // arrives before "id" but has position 1. The order text appears as "asc" and as "DESC", so
  // matching must not depend on case. Regular and static columns have position -1.
  results.columns =
      qor_test::columns_3_0(pv)
          .row(column_3_0("ks5", "by_bucket", "bucket", "partition_key", 0, "int"))
          .row(column_3_0("ks5", "by_bucket", "id", "clustering", 0, "uuid", "asc"))
          .row(column_3_0("ks5", "stats", "c", "clustering", 5, "int", "asc"))
          .row(column_3_0("ks5", "stats", "k", "partition_key", 0, "int"))
          .row(column_3_0("ks5", "users", "addr", "regular", -1, "frozen<address>"))
          .row(column_3_0("ks5", "users", "bucket", "partition_key", 1, "int"))
          .row(column_3_0("ks5", "users", "id", "partition_key", 0, "uuid"))
          .row(column_3_0("ks5", "users", "loc", "regular", -1,
                          "'org.apache.cassandra.db.marshal.PointType'"))
          .row(column_3_0("ks5", "users", "name", "regular", -1, "text"))
          .row(column_3_0("ks5", "users", "s", "static", -1, "text"))
          .row(column_3_0("ks5", "users", "seq", "clustering", 1, "int", "asc"))
          .row(column_3_0("ks5", "users", "ts", "clustering", 0, "timeuuid", "DESC"))
          .row(column_3_0("ks5", "users_by_name", "id", "clustering", 0, "uuid", "asc"))
          .row(column_3_0("ks5", "users_by_name", "name", "partition_key", 0, "text"))
          .decode();
  // The target is given directly in the options, with no need to build it from legacy option keys.
  results.indexes =
      qor_test::indexes_3_0(pv)
          .row({{"keyspace_name", T("ks5")},
                {"table_name", T("users")},
                {"index_name", T("users_name_idx")},
                {"kind", T("COMPOSITES")},
                {"options", Cell::text_map(pv, {{"target", "name"}})}})
          .row({{"keyspace_name", T("ks5")},
                {"table_name", T("users")},
                {"index_name", T("custom_idx")},
                {"kind", T("CUSTOM")},
                {"options",
                 Cell::text_map(pv, {{"class_name", "org.example.Idx"}, {"target", "s"}})}})
          .decode();
  // Applied after the columns that already name frozen<address>, so the type has to exist as a
  // placeholder until this row fills in its fields.
  results.user_types = qor_test::types_3_0(pv)
                           .row({{"keyspace_name", T("ks5")},
                                 {"type_name", T("address")},
                                 {"field_names", Cell::text_list(pv, {"street", "zip"})},
                                 {"field_types", Cell::text_list(pv, {"text", "int"})}})
                           .decode();
  // There is no signature column here, so the lookup name has to be built from the argument types.
  auto function = [&](const std::string& name, const std::vector<std::string>& types,
                      const std::vector<std::string>& argument_names) {
    return Cells{{"keyspace_name", T("ks5")},
                 {"function_name", T(name)},
                 {"argument_types", Cell::text_list(pv, types)},
                 {"argument_names", Cell::text_list(pv, argument_names)},
                 {"body", T("return 0;")},
                 {"called_on_null_input", Cell::boolean(false)},
                 {"language", T("java")},
                 {"return_type", T("int")}};
  };
  results.functions = qor_test::functions_3_0(pv)
                          .row(function("acc", {"int", "frozen<address>"}, {"s", "a"}))
                          .row(function("fin", {"int"}, {"s"}))
                          .decode();
  // The initial condition is text in this generation, not serialized bytes, so it is stored as a
  // string whatever the state type is.
  results.aggregates = qor_test::aggregates_3_0(pv)
                           .row({{"keyspace_name", T("ks5")},
                                 {"aggregate_name", T("agg")},
                                 {"argument_types", Cell::text_list(pv, {"frozen<address>"})},
                                 {"state_type", T("int")},
                                 {"state_func", T("acc")},
                                 {"final_func", T("fin")},
                                 {"initcond", T("0")},
                                 {"return_type", T("int")}})
                           .decode();
  return results;
}

} // namespace

// The main check of the shared schema: sorting, key placement, links between objects, and the rows
// of schema_3_0 that are out of the ordinary.
TEST(MetadataGenerationTest, Cassandra30AtProtocol4) {
  const int pv = 4;
  const VersionNumber sv(3, 0, 15);
  Metadata metadata;
  full_refresh(&metadata, pv, sv, schema_3_0(pv));
  Metadata::SchemaSnapshot snapshot = metadata.schema_snapshot(pv, sv);
  // Eight results at one count each, plus one for the swap.
  EXPECT_EQ(9u, snapshot.version());

  // Unsigned byte order: upper case, lower case, then UTF-8 multi-byte names.
  std::vector<std::string> keyspaces;
  for (const auto& entry : snapshot.keyspaces())
    keyspaces.push_back(entry.first);
  EXPECT_EQ(std::vector<std::string>({"B", "a", "b", "ks5", "\xc3\xa9t\xc3\xa9"}), keyspaces);

  const KeyspaceMetadata* ks = snapshot.get_keyspace("ks5");
  ASSERT_NE(nullptr, ks);
  EXPECT_EQ("org.apache.cassandra.locator.SimpleStrategy", ks->strategy_class().to_string());
  // The replication map is kept whole, so its "class" entry counts as an option next to
  // replication_factor. In the legacy form the class has a column of its own and is not among the
  // options.
  EXPECT_EQ(2, ks->strategy_options()->count());

  const TableMetadata* users = ks->get_table("users");
  ASSERT_NE(nullptr, users);
  // Partition key by position, clustering key by position, then the rest in row order. A static
  // column gets no group of its own: "s" simply follows "name".
  EXPECT_EQ(std::vector<std::string>({"id", "bucket", "ts", "seq", "addr", "loc", "name", "s"}),
            names(users->columns()));
  EXPECT_EQ(std::vector<std::string>({"id", "bucket"}), names(users->partition_key()));
  EXPECT_EQ(std::vector<std::string>({"ts", "seq"}), names(users->clustering_key()));
  EXPECT_EQ(std::vector<int32_t>({2, 1}), users->clustering_key_order());
  EXPECT_EQ(ColumnMetadata::STATIC, users->get_column("s")->kind());
  EXPECT_EQ(0, users->get_column("name")->position()); // -1 reads as 0
  // The single quotes mark a custom type in the schema text and are not part of the class name.
  EXPECT_EQ("org.apache.cassandra.db.marshal.PointType",
            users->get_column("loc")->data_type()->to_string());
  EXPECT_TRUE(users->get_column("loc")->data_type()->is_custom());

  // The column named the type before the types result was read, and sees its fields.
  const DataType* addr = users->get_column("addr")->data_type().get();
  // The same object, not an equal one. That is what lets a later change to the type reach the
  // columns that use it.
  EXPECT_EQ(ks->get_user_type("address"), addr);
  EXPECT_TRUE(addr->is_frozen());
  EXPECT_EQ(2u, addr->sub_type_count());

  // The views were sent in the opposite order, so this shows sorting by name.
  EXPECT_EQ(std::vector<std::string>({"by_bucket", "users_by_name"}), view_names(users));
  EXPECT_EQ(2u, ks->views().size());
  EXPECT_EQ(nullptr, ks->get_view("orphan"));
  // Each view is reachable from the table and from the keyspace, and it points back to its table.
  // A change to a table must keep the three links in agreement.
  for (const ViewMetadata* view : users->views()) {
    EXPECT_EQ(users, view->base_table());
    EXPECT_EQ(ks->get_view(view->name()), view);
  }
  EXPECT_EQ(users->get_view("users_by_name"), ks->get_view("users_by_name"));
  EXPECT_EQ("name IS NOT NULL", field_text(ks->get_view("users_by_name"), "where_clause"));
  // The row of "id" comes first, but the partition key goes before the clustering column.
  EXPECT_EQ(std::vector<std::string>({"name", "id"}),
            names(ks->get_view("users_by_name")->columns()));

  ASSERT_EQ(2u, users->indexes().size());
  EXPECT_EQ("users_name_idx", users->indexes()[0]->name());
  EXPECT_EQ(IndexMetadata::COMPOSITES, users->indexes()[0]->kind());
  EXPECT_EQ("name", users->indexes()[0]->target());
  EXPECT_EQ(IndexMetadata::CUSTOM, users->get_index("custom_idx")->kind());
  EXPECT_EQ("s", users->get_index("custom_idx")->target());

  // A clustering position beyond the clustering count leaves its slot empty.
  const TableMetadata* stats = ks->get_table("stats");
  // The table has one clustering column, which sets the size of the clustering key to 1, and that
  // column claims position 5. The slot at 0 stays empty with order 0, while "c" is still listed in
  // columns(). Code that walks a clustering key therefore has to check for null.
  ASSERT_NE(nullptr, stats);
  EXPECT_EQ(std::vector<std::string>({"k", "c"}), names(stats->columns()));
  EXPECT_EQ(std::vector<std::string>({"-"}), names(stats->clustering_key()));
  EXPECT_EQ(std::vector<int32_t>({0}), stats->clustering_key_order());

  const FunctionMetadata* acc = ks->get_function("acc(int,frozen<address>)");
  ASSERT_NE(nullptr, acc);
  // An argument type is shared with the keyspace in the same way as a column type is.
  EXPECT_EQ(ks->get_user_type("address"), acc->get_argument_type("a"));
  const AggregateMetadata* agg = ks->get_aggregate("agg(frozen<address>)");
  ASSERT_NE(nullptr, agg);
  EXPECT_EQ(acc, agg->state_func());
  EXPECT_EQ(ks->get_function("fin(int)"), agg->final_func());
  // The value is a string although the state type is int, so a caller cannot read it with as_int32
  // as it can in the legacy form.
  EXPECT_EQ(CASS_VALUE_TYPE_VARCHAR, agg->init_cond()->value_type());
  EXPECT_EQ("0", agg->init_cond()->to_string());
}

// Field values borrow their types, which came with results that are gone once the refresh is
// over: the fields keep them, so every stored value still answers for its type.
TEST(MetadataFieldTest, FieldsKeepTheirTypesOnceTheResultsAreGone) {
  const int pv = 4;
  const VersionNumber sv(3, 0, 15);
  Metadata metadata;
  // The results are a temporary that ends with this statement, so from the next line on nothing in
  // the test keeps them alive.
  full_refresh(&metadata, pv, sv, schema_3_0(pv));
  Metadata::SchemaSnapshot snapshot = metadata.schema_snapshot(pv, sv);
  const KeyspaceMetadata* ks = snapshot.get_keyspace("ks5");
  ASSERT_NE(nullptr, ks);
  // A keyspace, a table and a column, so the check covers the three kinds of object through their
  // common base.
  const cass::MetadataBase* objects[] = {ks, ks->get_table("users"),
                                         ks->get_table("users")->get_column("addr")};
  // Counts the values that were really checked. Without it, the test would pass if the loops found
  // nothing but null fields.
  size_t typed = 0;
  for (const cass::MetadataBase* object : objects) {
    ASSERT_NE(nullptr, object);
    for (const auto& entry : object->fields()) {
      const Value* value = entry.second.value();
      // Null values are left out, since the checks below are about values that have content.
      if (value->is_null()) continue;
      ASSERT_NE(nullptr, value->data_type()) << entry.first;
      EXPECT_NE(CASS_VALUE_TYPE_UNKNOWN, value->value_type()) << entry.first;
      // A collection also depends on the type of its elements, so that one has to be kept alive
      // along with the outer type.
      if (value->is_collection()) {
        EXPECT_NE(nullptr, value->primary_data_type()) << entry.first;
      }
      ++typed;
    }
  }
  EXPECT_LT(5u, typed);
  EXPECT_TRUE(ks->strategy_options()->is_map());
  // A map has two inner types, the key as the primary and the value as the secondary, and the loop
  // above looks at the first alone.
  EXPECT_NE(nullptr, ks->strategy_options()->secondary_data_type());
}

// The iterators share one protocol: next() moves forward and tells whether there is an item, and
// the item may be read after it has returned true.
TEST(MetadataIteratorTest, IteratorsWalkInOrder) {
  const int pv = 4;
  const VersionNumber sv(3, 0, 15);
  Metadata metadata;
  full_refresh(&metadata, pv, sv, schema_3_0(pv));
  Metadata::SchemaSnapshot snapshot = metadata.schema_snapshot(pv, sv);

  // The iterator belongs to the caller, hence the unique_ptr. It walks data held by the snapshot,
  // which is why that stays in scope for the whole test.
  std::unique_ptr<cass::Iterator> keyspaces(snapshot.iterator_keyspaces());
  EXPECT_EQ(CASS_ITERATOR_TYPE_KEYSPACE_META, keyspaces->type());
  // The type tag checked just above says which class is behind the base pointer, and the
  // static_cast relies on it.
  auto* keyspace_iterator = static_cast<Metadata::KeyspaceIterator*>(keyspaces.get());
  // Before the first next() there is no current item, and the getter answers null.
  EXPECT_EQ(nullptr, keyspace_iterator->item());
  std::vector<std::string> keyspace_names;
  while (keyspaces->next())
    keyspace_names.push_back(keyspace_iterator->item()->name());
  EXPECT_EQ(5u, keyspace_names.size());
  EXPECT_EQ("B", keyspace_names.front());
  // Calling next() once more after the end still gives false and does not start over.
  EXPECT_FALSE(keyspaces->next());

  const KeyspaceMetadata* ks = snapshot.get_keyspace("ks5");
  const TableMetadata* users = ks->get_table("users");
  std::unique_ptr<cass::Iterator> views(users->iterator_views());
  EXPECT_EQ(CASS_ITERATOR_TYPE_MATERIALIZED_VIEW_META, views->type());
  std::vector<std::string> names_seen;
  // Iterators over a table's views and over a keyspace's views are read through this one base
  // class, as the cast further down shows.
  auto* view_iterator = static_cast<cass::ViewIteratorBase*>(views.get());
  EXPECT_EQ(nullptr, view_iterator->view());
  while (views->next())
    names_seen.push_back(view_iterator->view()->name());
  EXPECT_EQ(std::vector<std::string>({"by_bucket", "users_by_name"}), names_seen);

  std::unique_ptr<cass::Iterator> keyspace_views(ks->iterator_views());
  ASSERT_TRUE(keyspace_views->next());
  EXPECT_EQ(ks->get_view("by_bucket"),
            static_cast<cass::ViewIteratorBase*>(keyspace_views.get())->view());

  std::unique_ptr<cass::Iterator> columns(users->iterator_columns());
  size_t column_count = 0;
  while (columns->next()) {
    // The item is a pointer to the stored reference, so it is dereferenced once to compare with
    // the entry in the vector.
    EXPECT_EQ(users->columns()[column_count],
              *static_cast<cass::TableMetadataBase::ColumnIterator*>(columns.get())->item());
    ++column_count;
  }
  // Catches an iterator that stops early, which the comparisons inside the loop would not notice.
  EXPECT_EQ(users->columns().size(), column_count);

  std::unique_ptr<cass::Iterator> fields(users->iterator_fields());
  EXPECT_EQ(CASS_ITERATOR_TYPE_META_FIELD, fields->type());
  std::vector<std::string> field_names;
  while (fields->next()) {
    field_names.push_back(static_cast<cass::MetadataFieldIterator*>(fields.get())->item()->name());
  }
  // Fields come out by name and not in the column order of the result.
  EXPECT_TRUE(std::is_sorted(field_names.begin(), field_names.end()));
  EXPECT_EQ(users->fields().size(), field_names.size());

  std::unique_ptr<cass::Iterator> functions(ks->iterator_functions());
  std::vector<std::string> function_names;
  while (functions->next()) {
    // The item is a pointer to a reference, as with the columns, and name() is the full name with
    // the argument types.
    function_names.push_back(
        (*static_cast<KeyspaceMetadata::FunctionIterator*>(functions.get())->item())->name());
  }
  EXPECT_EQ(std::vector<std::string>({"acc(int,frozen<address>)", "fin(int)"}), function_names);
  std::unique_ptr<cass::Iterator> indexes(users->iterator_indexes());
  EXPECT_EQ(CASS_ITERATOR_TYPE_INDEX_META, indexes->type());
  std::unique_ptr<cass::Iterator> types(ks->iterator_user_types());
  // One user type is in the schema, so the second next() has to fail.
  ASSERT_TRUE(types->next());
  EXPECT_FALSE(types->next());
}

// ---------------------------------------------------------------------------------------------
// The store: snapshots, versions, single refreshes and drops.

class MetadataStoreTest : public ::testing::Test {
protected:
  // Fixture for tests that change a store already holding schema_3_0. Each test gets a fresh store
  // at version 9, so changes do not carry over from one test to the next.
  static const int pv = 4;
  MetadataStoreTest() : sv(3, 0, 15) { full_refresh(&metadata, pv, sv, schema_3_0(pv)); }

  // Returns the state as of this call. A test that goes on reading objects after a later update
  // keeps the returned snapshot in a variable, because the snapshot holds on to them.
  Metadata::SchemaSnapshot snapshot() { return metadata.schema_snapshot(pv, sv); }

  // A refresh of users: a new comment and an added column, as after an ALTER TABLE.
  void alter_users(const std::string& comment) {
    // The row leaves out everything but the comment, since the refresh replaces the table object
    // and does not merge into the old one.
    ResultPtr tables =
        qor_test::tables_3_0(pv)
            .row({{"keyspace_name", T("ks5")}, {"table_name", T("users")}, {"comment", T(comment)}})
            .decode();
    // Sent without rows: the server is asked for the name as a table and as a view, and here it
    // turns out to be a table.
    ResultPtr views = qor_test::views_3_0(pv).decode();
    using qor_test::column_3_0;
    // Replaces the whole column list, so a table that had eight columns ends up with these two.
    ResultPtr columns = qor_test::columns_3_0(pv)
                            .row(column_3_0("ks5", "users", "email", "regular", -1, "text"))
                            .row(column_3_0("ks5", "users", "id", "partition_key", 0, "uuid"))
                            .decode();
    // An empty indexes result means that the table has no indexes now, so the two old ones must
    // go.
    ResultPtr indexes = qor_test::indexes_3_0(pv).decode();
    metadata.update_table_or_view(pv, sv, tables.get(), views.get(), columns.get(), indexes.get());
  }

  void refresh_view(const std::string& where_clause) {
    // With no rows here the store goes on to the views result. This is how one call serves both
    // tables and views.
    ResultPtr tables = qor_test::tables_3_0(pv).decode();
    ResultPtr views = qor_test::views_3_0(pv)
                          .row({{"keyspace_name", T("ks5")},
                                {"view_name", T("users_by_name")},
                                {"base_table_name", T("users")},
                                {"where_clause", T(where_clause)}})
                          .decode();
    // One column where the view had two, so that a test can tell whether the list was replaced.
    ResultPtr columns =
        qor_test::columns_3_0(pv)
            .row(qor_test::column_3_0("ks5", "users_by_name", "name", "partition_key", 0, "text"))
            .decode();
    metadata.update_table_or_view(pv, sv, tables.get(), views.get(), columns.get(), nullptr);
  }

  VersionNumber sv;
  Metadata metadata;
};

// A refresh builds a new table object and puts it into the published copy. The test checks both
// sides of that: the old object keeps its data and its views, and the new one takes over the views
// without their being sent again.
TEST_F(MetadataStoreTest, TableRefreshLeavesEarlierSnapshotsAndCarriesViews) {
  Metadata::SchemaSnapshot before = snapshot();
  // Still valid after the refresh because "before" keeps the old table alive.
  const TableMetadata* old_users = before.get_keyspace("ks5")->get_table("users");
  alter_users("v2");
  Metadata::SchemaSnapshot after = snapshot();

  // Tables (views are not read when tables has rows), columns and indexes: three counts.
  EXPECT_EQ(before.version() + 3, after.version());

  // The old table must be untouched in full: comment, columns, indexes, and views that still point
  // back to it and not to its successor.
  EXPECT_EQ("v1", field_text(old_users, "comment"));
  EXPECT_EQ(8u, old_users->columns().size());
  EXPECT_EQ(2u, old_users->indexes().size());
  for (const ViewMetadata* view : old_users->views())
    EXPECT_EQ(old_users, view->base_table());

  const KeyspaceMetadata* ks = after.get_keyspace("ks5");
  const TableMetadata* users = ks->get_table("users");
  // If the two pointers were equal, the table would have been changed in place under readers of
  // the old snapshot.
  ASSERT_NE(old_users, users);
  EXPECT_EQ("v2", field_text(users, "comment"));
  // "email" was sent before "id", but the key column comes first again.
  EXPECT_EQ(std::vector<std::string>({"id", "email"}), names(users->columns()));
  EXPECT_TRUE(users->indexes().empty());
  // The views moved to the new table object, and the keyspace's view map holds the same ones.
  EXPECT_EQ(std::vector<std::string>({"by_bucket", "users_by_name"}), view_names(users));
  for (const ViewMetadata* view : users->views()) {
    EXPECT_EQ(users, view->base_table());
    EXPECT_EQ(ks->get_view(view->name()), view);
    EXPECT_FALSE(view->columns().empty());
  }
  // The other table is shared, not copied.
  EXPECT_EQ(before.get_keyspace("ks5")->get_table("stats"), ks->get_table("stats"));
}

// Two refreshes in a row, because a mistake such as adding the view a second time or leaving a
// link to the previous object shows up when an already replaced view is replaced again.
TEST_F(MetadataStoreTest, ViewRefreshedAgainReplacesItsEntry) {
  Metadata::SchemaSnapshot before = snapshot();
  refresh_view("again 1");
  refresh_view("again 2");
  Metadata::SchemaSnapshot after = snapshot();

  const KeyspaceMetadata* ks = after.get_keyspace("ks5");
  const TableMetadata* users = ks->get_table("users");
  // Still two names in sorted order, so the refreshed view took the place of its old entry.
  EXPECT_EQ(std::vector<std::string>({"by_bucket", "users_by_name"}), view_names(users));
  const ViewMetadata* view = users->get_view("users_by_name");
  // The table and the keyspace must agree on the same new object, with the text of the last
  // refresh.
  EXPECT_EQ(ks->get_view("users_by_name"), view);
  EXPECT_EQ("again 2", field_text(view, "where_clause"));
  EXPECT_EQ(users, view->base_table());
  EXPECT_EQ(std::vector<std::string>({"name"}), names(view->columns()));
  // The base table kept its columns and indexes; the old snapshot its old view.
  EXPECT_EQ(8u, users->columns().size());
  EXPECT_EQ(2u, users->indexes().size());
  EXPECT_EQ("name IS NOT NULL",
            field_text(before.get_keyspace("ks5")->get_view("users_by_name"), "where_clause"));
}

// Version counts run through the whole test: 9 at the start, 10 after the first drop, 12 after two
// that find nothing, 13 after the table, and 17 after the four at the end.
TEST_F(MetadataStoreTest, DropsOfTablesAndViews) {
  uint32_t version = snapshot().version();
  // The same call drops tables and views, so here it has to recognize the name as a view and also
  // take it out of the base table's list.
  metadata.drop_table_or_view("ks5", "users_by_name");
  Metadata::SchemaSnapshot s1 = snapshot();
  EXPECT_EQ(version + 1, s1.version());
  EXPECT_EQ(nullptr, s1.get_keyspace("ks5")->get_view("users_by_name"));
  EXPECT_EQ(std::vector<std::string>({"by_bucket"}),
            view_names(s1.get_keyspace("ks5")->get_table("users")));

  // Neither name exists. Such a drop does no harm but still raises the version, so a new version
  // number does not prove that the schema changed.
  metadata.drop_table_or_view("ks5", "nothing");
  metadata.drop_table_or_view("no_such_keyspace", "users");
  EXPECT_EQ(version + 3, snapshot().version());

  // Dropping a base table takes its remaining view with it, as a view cannot be left pointing at a
  // table that is gone.
  metadata.drop_table_or_view("ks5", "users");
  Metadata::SchemaSnapshot s2 = snapshot();
  EXPECT_EQ(nullptr, s2.get_keyspace("ks5")->get_table("users"));
  EXPECT_TRUE(s2.get_keyspace("ks5")->views().empty());
  // The earlier snapshot still has everything.
  EXPECT_NE(nullptr, s1.get_keyspace("ks5")->get_table("users"));
  EXPECT_NE(nullptr, s1.get_keyspace("ks5")->get_view("by_bucket"));

  // Functions and aggregates are dropped by full name with argument types, since the bare name can
  // stand for several overloads.
  metadata.drop_user_type("ks5", "address");
  metadata.drop_function("ks5", "fin(int)");
  metadata.drop_aggregate("ks5", "agg(frozen<address>)");
  metadata.drop_keyspace("a");
  Metadata::SchemaSnapshot s3 = snapshot();
  EXPECT_EQ(version + 8, s3.version());
  EXPECT_EQ(nullptr, s3.get_keyspace("ks5")->get_user_type("address"));
  EXPECT_EQ(nullptr, s3.get_keyspace("ks5")->get_function("fin(int)"));
  EXPECT_EQ(nullptr, s3.get_keyspace("ks5")->get_aggregate("agg(frozen<address>)"));
  EXPECT_EQ(nullptr, s3.get_keyspace("a"));
  // The aggregate dropped its function; the function object lives on in older snapshots.
  EXPECT_NE(nullptr, s2.get_keyspace("ks5")->get_aggregate("agg(frozen<address>)")->final_func());
}

// Readers must see the old schema or the new one, with nothing in between, so the test looks
// before, during and after a full refresh.
TEST_F(MetadataStoreTest, FullRefreshPublishesAtTheSwap) {
  Metadata::SchemaSnapshot before = snapshot();
  metadata.clear_and_update_back(sv);
  ResultPtr keyspaces = qor_test::keyspaces_3_0(pv).row({{"keyspace_name", T("fresh")}}).decode();
  metadata.update_keyspaces(pv, sv, keyspaces.get());
  // The update has already been applied, but to the unpublished copy: the old keyspace is still
  // there and the new one is not.
  Metadata::SchemaSnapshot during = snapshot();
  EXPECT_NE(nullptr, during.get_keyspace("ks5"));
  EXPECT_EQ(nullptr, during.get_keyspace("fresh"));
  metadata.swap_to_back_and_update_front();

  Metadata::SchemaSnapshot after = snapshot();
  // The new copy started out empty, so what the refresh did not send is gone. Nothing is merged
  // from the old schema.
  EXPECT_EQ(nullptr, after.get_keyspace("ks5"));
  EXPECT_NE(nullptr, after.get_keyspace("fresh"));
  EXPECT_GT(after.version(), during.version());
  EXPECT_NE(nullptr, before.get_keyspace("ks5")->get_table("users"));

  // Single refreshes after the swap go to the published copy again.
  metadata.update_keyspaces(pv, sv, keyspaces.get());
  EXPECT_EQ(after.version() + 1, snapshot().version());

  // Resets the version to zero as well, so versions can be compared for order just between two
  // calls to clear().
  metadata.clear();
  EXPECT_EQ(0u, snapshot().version());
  EXPECT_TRUE(snapshot().keyspaces().empty());
  // Clearing the store does not reach into snapshots that were taken earlier.
  EXPECT_EQ(1u, after.keyspaces().size());
}

// A keyspace row describes the keyspace's own settings alone. Applying it must change those and
// leave alone the tables, views, functions, aggregates and types that came from other results.
TEST_F(MetadataStoreTest, KeyspaceRefreshKeepsItsObjects) {
  // The second row has a null name and has to be skipped without disturbing the first.
  ResultPtr keyspaces =
      qor_test::keyspaces_3_0(pv)
          .row({{"keyspace_name", T("ks5")},
                {"durable_writes", Cell::boolean(false)},
                {"replication",
                 Cell::text_map(pv, {{"class", "NetworkTopologyStrategy"}, {"dc1", "1"}})}})
          .row({{"keyspace_name", Cell::null()}})
          .decode();
  Metadata::SchemaSnapshot before = snapshot();
  metadata.update_keyspaces(pv, sv, keyspaces.get());
  const KeyspaceMetadata* ks = snapshot().get_keyspace("ks5");
  EXPECT_EQ("NetworkTopologyStrategy", ks->strategy_class().to_string());
  // The counts equal those of schema_3_0, although the refresh sent none of these objects.
  EXPECT_EQ(2u, ks->tables().size());
  EXPECT_EQ(2u, ks->views().size());
  EXPECT_EQ(2u, ks->functions().size());
  EXPECT_EQ(1u, ks->aggregates().size());
  EXPECT_EQ(1u, ks->user_types().size());
  EXPECT_EQ("org.apache.cassandra.locator.SimpleStrategy",
            before.get_keyspace("ks5")->strategy_class().to_string());

  // A replication value that is not a text map clears the class rather than keep a reference
  // into the replaced field.
  ResultPtr odd = ResultBuilder(pv, "system_schema", "keyspaces")
                      .column("keyspace_name", qor_test::ColumnType::varchar())
                      .column("replication", qor_test::ColumnType::int32())
                      .row({{"keyspace_name", T("ks5")}, {"replication", Cell::int32(3)}})
                      .decode();
  // The column is built as an int, so the store finds neither a map nor a class in it and must
  // fall back to an empty class and null options.
  metadata.update_keyspaces(pv, sv, odd.get());
  // Fetched again because the refresh publishes a changed keyspace object, and the old pointer
  // would show the old settings.
  ks = snapshot().get_keyspace("ks5");
  EXPECT_TRUE(ks->strategy_class().empty());
  EXPECT_TRUE(ks->strategy_options()->is_null());
}

// User types differ from tables here: the type object is shared by snapshots and columns and stays
// the same, while its field list is swapped as a whole.
TEST_F(MetadataStoreTest, UserTypeRefreshReplacesTheFieldListWhole) {
  Metadata::SchemaSnapshot before = snapshot();
  const UserType* address = before.get_keyspace("ks5")->get_user_type("address");
  // A reference to the list itself, taken before the refresh. It plays the part of a reader that
  // is half way through the fields.
  const UserType::FieldTable& old_fields = address->fields();

  ResultPtr types = qor_test::types_3_0(pv)
                        .row({{"keyspace_name", T("ks5")},
                              {"type_name", T("address")},
                              {"field_names", Cell::text_list(pv, {"street", "zip", "city"})},
                              {"field_types", Cell::text_list(pv, {"text", "int", "text"})}})
                        .decode();
  metadata.update_user_types(pv, sv, types.get());

  // One object, seen through every column that names it; the list a reader held is intact.
  const KeyspaceMetadata* ks = snapshot().get_keyspace("ks5");
  // The pointer came from the earlier snapshot, so new fields also show through old snapshots.
  // This is the one kind of object here that a snapshot does not freeze.
  EXPECT_EQ(address, ks->get_user_type("address"));
  // The users table was not refreshed, yet its column sees three fields, because it refers to the
  // type object.
  EXPECT_EQ(3u, ks->get_table("users")->get_column("addr")->data_type()->sub_type_count());
  // The old list still has two entries. Adding "city" to it in place would have changed it under
  // the reader.
  EXPECT_EQ(2u, old_fields.size());
  EXPECT_EQ("zip", old_fields[1].name);

  // A type whose field names itself is refused at that field.
  ResultPtr self = qor_test::types_3_0(pv)
                       .row({{"keyspace_name", T("ks5")},
                             {"type_name", T("node")},
                             {"field_names", Cell::text_list(pv, {"value", "next"})},
                             {"field_types", Cell::text_list(pv, {"int", "frozen<node>"})}})
                       .decode();
  metadata.update_user_types(pv, sv, self.get());
  EXPECT_EQ(1u, snapshot().get_keyspace("ks5")->get_user_type("node")->fields().size());
}

// Covers JSON text in table columns, where the stored field depends both on the text and on
// whether the column is meant to hold an array or an object.
TEST(MetadataFieldTest, JsonFieldsAndEmptyValues) {
  const int pv = 2;
  const VersionNumber sv(2, 0, 0);
  // The first table holds empty, null and mismatched JSON. The second holds an array cut short, an
  // array with a null inside, and an object whose member is nested 100000 levels deep, which could
  // use up the stack if each level took a function call.
  ResultPtr result = qor_test::legacy_tables(pv, sv)
                         .row({{"keyspace_name", T("ks")},
                               {"columnfamily_name", T("t")},
                               {"comment", T("")},
                               {"column_aliases", T("[]")},
                               {"key_aliases", T("null")},
                               {"compaction_strategy_options", T("{not json")},
                               {"compression_parameters", T("[\"a\"]")},
                               {"comparator", T(M + "UTF8Type")}})
                         .row({{"keyspace_name", T("ks")},
                               {"columnfamily_name", T("u")},
                               {"column_aliases", T("[")},
                               {"key_aliases", T("[\"a\", null, \"b\"]")},
                               {"compression_parameters", T("{\"a\":" + std::string(100000, '[') +
                                                            std::string(100000, ']') + "}")}})
                         .decode();
  Metadata metadata;
  SchemaResults results;
  results.tables = result;
  full_refresh(&metadata, pv, sv, results);
  Metadata::SchemaSnapshot snapshot = metadata.schema_snapshot(pv, sv);
  // No keyspaces result was sent, yet the keyspace exists: a table row brings its keyspace into
  // being.
  const TableMetadata* t = snapshot.get_keyspace("ks")->get_table("t");
  ASSERT_NE(nullptr, t);

  // An empty text is a null field; an absent column no field at all.
  ASSERT_NE(nullptr, t->get_field("comment"));
  // The text was sent with zero length and counts as null, so "no comment" has one form for the
  // caller to check.
  EXPECT_TRUE(t->get_field("comment")->is_null());
  EXPECT_EQ(nullptr, t->get_field("no_such_column"));
  // The string getter turns the null into an empty string, so it cannot tell a null field from an
  // empty one. Code that needs the difference has to use get_field.
  EXPECT_EQ("", t->get_string_field("comment"));

  // An empty JSON array is an empty list; JSON null and a non-object are null fields; a
  // malformed array stores nothing and a malformed object a null field.
  ASSERT_NE(nullptr, t->get_field("column_aliases"));
  EXPECT_TRUE(t->get_field("column_aliases")->is_collection());
  // Zero items but still a collection, unlike the JSON null in key_aliases, which leaves a null
  // field.
  EXPECT_EQ(0, t->get_field("column_aliases")->count());
  EXPECT_TRUE(t->get_field("key_aliases")->is_null());
  EXPECT_TRUE(t->get_field("compaction_strategy_options")->is_null());
  EXPECT_TRUE(t->get_field("compression_parameters")->is_null());

  const TableMetadata* u = snapshot.get_keyspace("ks")->get_table("u");
  // A malformed array leaves no field at all, so get_field gives a null pointer here and not a
  // null value.
  EXPECT_EQ(nullptr, u->get_field("column_aliases"));
  // The null item keeps its place and reads as an empty string, so the items after it do not
  // shift.
  EXPECT_EQ(std::vector<std::string>({"a", "", "b"}), u->get_field("key_aliases")->as_stringlist());
  // Deep nesting is read without recursion; a member that is not a string is a null item.
  EXPECT_EQ(1, u->get_field("compression_parameters")->count());
}

// Full names are lookup keys, so different spellings of the same argument list must give one
// result. The blanks and the tab around and inside "frozen< list<int> >" are removed, no arguments
// give empty parentheses, and an argument of nothing but blanks is left out without leaving a
// stray comma.
TEST(MetadataFunctionNameTest, FullNames) {
  EXPECT_EQ("avg(int,frozen<list<int>>)",
            Metadata::full_function_name("avg", {"int", " frozen< list<int> >\t"}));
  EXPECT_EQ("f()", Metadata::full_function_name("f", {}));
  EXPECT_EQ("f(int)", Metadata::full_function_name("f", {"  ", "int"}));
}
