// The schema C interface over snapshots of real schema-table results of two server generations
// (3.0 with system_schema, 2.2 with the legacy system.schema_* tables).
#include "schema/schema_api.hpp"

#include "cass.h"
#include "result_builder.hpp"
#include "schema/metadata.hpp"
#include "schema_tables.hpp"
#include "values/data_type.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using cass::Metadata;
using cass::VersionNumber;
using qor_test::Cell;
using qor_test::Cells;

namespace {

using ResultPtr = cass::SharedRefPtr<cass::ResultResponse>;

// Prefix for the marshal class names that schema_2_2 puts into its cells; the 3.0 fixture writes
// CQL type texts instead. It is read only when schema_2_2 is called from a running test, after
// static initialization, since fixtures() stores that function without calling it.
const std::string M = "org.apache.cassandra.db.marshal.";

// Shortens the single text cells in the rows below. Lists, maps, booleans, integers and raw bytes
// go through their own Cell builders.
Cell T(const std::string& text) {
  return Cell::text(text);
}

// One decoded result for each kind of schema object. A member left null makes full_refresh skip
// that update: schema_2_2 leaves views and indexes null, and the near-empty refresh in
// SnapshotStaysUnchangedAfterRefreshes sets keyspaces alone.
struct SchemaResults {
  ResultPtr keyspaces, tables, views, columns, indexes, user_types, functions, aggregates;
};

// Replaces the whole schema of the store: the updates run between clear_and_update_back and
// swap_to_back_and_update_front, unlike the incremental changes in
// SnapshotStaysUnchangedAfterRefreshes, which run outside such a pair. Aggregates come after
// functions, and the tests expect an aggregate to point at the function objects of its keyspace.
// Columns come before user types, yet in 3.0 the addr column must end up with the very type object
// listed in the keyspace.
void full_refresh(Metadata* metadata, int pv, const VersionNumber& sv, const SchemaResults& r) {
  metadata->clear_and_update_back(sv);
  // The store gets raw pointers here and below; r keeps the references for the length of the call,
  // and a null member is skipped before it can be dereferenced.
  if (r.keyspaces) metadata->update_keyspaces(pv, sv, r.keyspaces.get());
  if (r.tables) metadata->update_tables(pv, sv, r.tables.get());
  if (r.views) metadata->update_views(pv, sv, r.views.get());
  if (r.columns) metadata->update_columns(pv, sv, r.columns.get());
  if (r.indexes) metadata->update_indexes(pv, sv, r.indexes.get());
  if (r.user_types) metadata->update_user_types(pv, sv, r.user_types.get());
  if (r.functions) metadata->update_functions(pv, sv, r.functions.get());
  if (r.aggregates) metadata->update_aggregates(pv, sv, r.aggregates.get());
  metadata->swap_to_back_and_update_front();
}

// 3.0: keyspaces "ks", "Ks" and "a"; in ks the tables users (two views, two indexes) and gaps
// (key positions that leave slots empty), the user type address, three functions (two overloads
// of avg) and an aggregate.
SchemaResults schema_3_0(int pv) {
  using qor_test::column_3_0;
  // pv goes into the map and list cells as well as the row builders, because the length fields
  // inside encoded collections depend on the protocol version.
  SchemaResults r;
  // The rows arrive as ks, Ks, a, while the expected walk is Ks, a, ks, so a walk in row order
  // would fail. "Ks" differs from "ks" in case and in durable_writes, which lets a test tell the
  // two apart by value. "a" has neither durable_writes nor replication.
  r.keyspaces =
      qor_test::keyspaces_3_0(pv)
          .row({{"keyspace_name", T("ks")},
                {"durable_writes", Cell::boolean(true)},
                {"replication",
                 Cell::text_map(pv, {{"class", "org.apache.cassandra.locator.SimpleStrategy"},
                                     {"replication_factor", "3"}})}})
          .row({{"keyspace_name", T("Ks")}, {"durable_writes", Cell::boolean(false)}})
          .row({{"keyspace_name", T("a")}})
          .decode();
  // users comes before gaps although the walk must yield gaps first. The comment "people" is the
  // value that the field lookups read back, and gaps leaves its optional cells unset.
  r.tables = qor_test::tables_3_0(pv)
                 .row({{"keyspace_name", T("ks")},
                       {"table_name", T("users")},
                       {"comment", T("people")},
                       {"gc_grace_seconds", Cell::int32(864000)}})
                 .row({{"keyspace_name", T("ks")}, {"table_name", T("gaps")}})
                 .decode();
  // Both views name users as base table, so the list on the table and the list on the keyspace
  // must agree. Only users_by_name has a where_clause, and the rows are in the reverse of the
  // expected name order.
  r.views = qor_test::views_3_0(pv)
                .row({{"keyspace_name", T("ks")},
                      {"view_name", T("users_by_name")},
                      {"base_table_name", T("users")},
                      {"where_clause", T("name IS NOT NULL")}})
                .row({{"keyspace_name", T("ks")},
                      {"view_name", T("by_bucket")},
                      {"base_table_name", T("users")}})
                .decode();
  // Rows are sorted by table and column name, not by key position. In users, bucket (position 1)
  // precedes id (position 0) and seq (1) precedes ts (0), so the key order the tests expect has to
  // come from kind and position. Regular and static columns carry position -1, and the last
  // argument, the clustering order, is given for clustering columns alone.
  r.columns = qor_test::columns_3_0(pv)
                  .row(column_3_0("ks", "by_bucket", "bucket", "partition_key", 0, "int"))
                  .row(column_3_0("ks", "by_bucket", "id", "clustering", 0, "uuid", "asc"))
                  // Two partition key and two clustering columns, one of each at a position past
                  // the count: slot 1 of both keys stays empty.
                  .row(column_3_0("ks", "gaps", "c0", "clustering", 0, "int", "desc"))
                  .row(column_3_0("ks", "gaps", "c5", "clustering", 5, "int", "asc"))
                  .row(column_3_0("ks", "gaps", "k0", "partition_key", 0, "int"))
                  .row(column_3_0("ks", "gaps", "k3", "partition_key", 3, "int"))
                  .row(column_3_0("ks", "users", "addr", "regular", -1, "frozen<address>"))
                  .row(column_3_0("ks", "users", "bucket", "partition_key", 1, "int"))
                  .row(column_3_0("ks", "users", "id", "partition_key", 0, "uuid"))
                  .row(column_3_0("ks", "users", "name", "regular", -1, "text"))
                  .row(column_3_0("ks", "users", "s", "static", -1, "text"))
                  .row(column_3_0("ks", "users", "seq", "clustering", 1, "int", "asc"))
                  .row(column_3_0("ks", "users", "tags", "regular", -1, "map<text, int>"))
                  .row(column_3_0("ks", "users", "ts", "clustering", 0, "timeuuid", "desc"))
                  .row(column_3_0("ks", "users_by_name", "id", "clustering", 0, "uuid", "asc"))
                  .row(column_3_0("ks", "users_by_name", "name", "partition_key", 0, "text"))
                  .decode();
  // Unlike tables and functions, indexes are expected back in the order of these rows:
  // users_name_idx, then custom_idx, which is not alphabetical. In the options of custom_idx the
  // class_name entry comes first, and the map iterator check relies on that.
  r.indexes = qor_test::indexes_3_0(pv)
                  .row({{"keyspace_name", T("ks")},
                        {"table_name", T("users")},
                        {"index_name", T("users_name_idx")},
                        {"kind", T("COMPOSITES")},
                        {"options", Cell::text_map(pv, {{"target", "name"}})}})
                  .row({{"keyspace_name", T("ks")},
                        {"table_name", T("users")},
                        {"index_name", T("custom_idx")},
                        {"kind", T("CUSTOM")},
                        {"options", Cell::text_map(pv, {{"class_name", "org.example.Idx"},
                                                        {"target", "keys(tags)"}})}})
                  .decode();
  // The two lists run in parallel: street is text and zip is int. They give the type the two sub
  // types that the tests count.
  r.user_types = qor_test::types_3_0(pv)
                     .row({{"keyspace_name", T("ks")},
                           {"type_name", T("address")},
                           {"field_names", Cell::text_list(pv, {"street", "zip"})},
                           {"field_types", Cell::text_list(pv, {"text", "int"})}})
                     .decode();
  // Builds one function row. types and names are parallel lists and must have the same length and
  // order, as the argument accessor pairs them by index: for avg, {"int", "text"} with {"x",
  // "label"} gives x int and label text.
  auto function = [&](const std::string& name, const std::vector<std::string>& types,
                      const std::vector<std::string>& names, const std::string& body,
                      const std::string& return_type) {
    return Cells{{"keyspace_name", T("ks")},
                 {"function_name", T(name)},
                 {"argument_types", Cell::text_list(pv, types)},
                 {"argument_names", Cell::text_list(pv, names)},
                 {"body", T(body)},
                 {"called_on_null_input", Cell::boolean(true)},
                 {"language", T("java")},
                 {"return_type", T(return_type)}};
  };
  // The two avg overloads differ in body and return type as well as in arguments, so a lookup that
  // picks the wrong one shows up in its values. The longer overload comes first in the rows but
  // second in the expected walk.
  r.functions =
      qor_test::functions_3_0(pv)
          .row(function("acc", {"int", "frozen<address>"}, {"s", "a"}, "return s;", "int"))
          .row(function("avg", {"int", "text"}, {"x", "label"}, "return x;", "int"))
          .row(function("avg", {"int"}, {"x"}, "return x + 0;", "double"))
          .row(function("fin", {"int"}, {"s"}, "return s * 2;", "bigint"))
          .decode();
  // The names acc and fin lead to functions through the types: the state function takes the state
  // type followed by the aggregate's arguments, here acc(int,frozen<address>), and the final
  // function takes the state type alone, here fin(int). Changing state_type or argument_types
  // therefore needs matching function rows above. In 3.0 initcond is plain text.
  r.aggregates = qor_test::aggregates_3_0(pv)
                     .row({{"keyspace_name", T("ks")},
                           {"aggregate_name", T("agg")},
                           {"argument_types", Cell::text_list(pv, {"frozen<address>"})},
                           {"state_type", T("int")},
                           {"state_func", T("acc")},
                           {"final_func", T("fin")},
                           {"initcond", T("0")},
                           {"return_type", T("bigint")}})
                     .decode();
  return r;
}

// 2.2: the same kinds of objects in keyspace ks from the legacy tables, with marshal class names;
// the legacy indexes come from the columns rows, the aggregate's initcond is the state type's
// bytes.
SchemaResults schema_2_2(int pv) {
  // The legacy table and column builders take the server version besides pv. Keep it equal to the
  // version that v22 and the legacy test pass to full_refresh.
  const VersionNumber sv(2, 2, 19);
  SchemaResults r;
  // Legacy keyspaces keep the strategy class in its own text column and the options as JSON text,
  // where the 3.0 row has a single replication map.
  r.keyspaces = qor_test::legacy_keyspaces(pv)
                    .row({{"keyspace_name", T("ks")},
                          {"durable_writes", Cell::boolean(true)},
                          {"strategy_class", T("org.apache.cassandra.locator.SimpleStrategy")},
                          {"strategy_options", T("{\"replication_factor\":\"3\"}")}})
                    .decode();
  // The comparator describes the clustering columns. Its first component, the reversed
  // TimeUUIDType, belongs to ts and stands for descending order; the trailing UTF8Type is the
  // component for the names of the regular columns. The component_index values below follow the
  // same count: 0 for ts, 1 for addr and name.
  r.tables = qor_test::legacy_tables(pv, sv)
                 .row({{"keyspace_name", T("ks")},
                       {"columnfamily_name", T("users")},
                       {"comment", T("people")},
                       {"key_validator", T(M + "UUIDType")},
                       {"comparator", T(M + "CompositeType(" + M + "ReversedType(" + M +
                                        "TimeUUIDType)," + M + "UTF8Type)")}})
                 .decode();
  // Builds one row of the legacy columns table. index is a whole Cell rather than an int so that a
  // row can pass null, as id does: a single partition key column has no component index.
  auto column = [&](const std::string& name, const std::string& kind, const Cell& index,
                    const std::string& validator) {
    return Cells{{"keyspace_name", T("ks")}, {"columnfamily_name", T("users")},
                 {"column_name", T(name)},   {"type", T(kind)},
                 {"component_index", index}, {"validator", T(validator)}};
  };
  // Starts from an ordinary column row and adds the three index cells, which is how a legacy index
  // is stored. Without them users would have no index, since r.indexes stays null in this fixture.
  Cells name_column = column("name", "regular", Cell::int32(1), M + "UTF8Type");
  name_column["index_name"] = T("users_name_idx");
  name_column["index_type"] = T("COMPOSITES");
  name_column["index_options"] = T("{}");
  // The addr validator spells out the complete user type, so it does not depend on the user type
  // row below. The validator of ts is wrapped in ReversedType, yet its column type must still read
  // timeuuid, with the reversal visible in the clustering order alone.
  r.columns = qor_test::legacy_columns(pv, sv)
                  .row(column("addr", "regular", Cell::int32(1),
                              M + "UserType(ks,61646472657373,737472656574:" + M +
                                  "UTF8Type,7a6970:" + M + "Int32Type)"))
                  .row(column("id", "partition_key", Cell::null(), M + "UUIDType"))
                  .row(name_column)
                  .row(column("ts", "clustering_key", Cell::int32(0),
                              M + "ReversedType(" + M + "TimeUUIDType)"))
                  .decode();
  // The same type as in 3.0, with marshal class names for the fields. Both fixtures must present
  // it as "address" with two sub types.
  r.user_types = qor_test::legacy_user_types(pv)
                     .row({{"keyspace_name", T("ks")},
                           {"type_name", T("address")},
                           {"field_names", Cell::text_list(pv, {"street", "zip"})},
                           {"field_types", Cell::text_list(pv, {M + "UTF8Type", M + "Int32Type"})}})
                     .decode();
  // signature lists the arguments as CQL names and types lists them as marshal classes. Both must
  // describe the same arguments in the same order, for instance {"int"} beside {M + "Int32Type"}.
  auto function = [&](const std::string& name, const std::vector<std::string>& signature,
                      const std::vector<std::string>& types,
                      const std::vector<std::string>& names) {
    // called_on_null_input is false here and true in the 3.0 rows, so between the two fixtures the
    // accessor has to return both values.
    return Cells{{"keyspace_name", T("ks")},
                 {"function_name", T(name)},
                 {"signature", Cell::text_list(pv, signature)},
                 {"argument_names", Cell::text_list(pv, names)},
                 {"argument_types", Cell::text_list(pv, types)},
                 {"body", T("return s;")},
                 {"called_on_null_input", Cell::boolean(false)},
                 {"language", T("java")},
                 {"return_type", T(M + "Int32Type")}};
  };
  // acc takes two ints because the legacy aggregate has an int state and an int argument; fin
  // takes the int state alone.
  r.functions =
      qor_test::legacy_functions(pv)
          .row(function("acc", {"int", "int"}, {M + "Int32Type", M + "Int32Type"}, {"s", "x"}))
          .row(function("fin", {"int"}, {M + "Int32Type"}, {"s"}))
          .decode();
  // The length 4 in the initcond cell is required: built from the literal alone, the string would
  // end at the first zero byte and be empty. The four bytes are a big-endian int, so 0, 0, 0, 7
  // reads back as 7 in the legacy test.
  r.aggregates = qor_test::legacy_aggregates(pv)
                     .row({{"keyspace_name", T("ks")},
                           {"aggregate_name", T("agg")},
                           {"signature", Cell::text_list(pv, {"int"})},
                           {"argument_types", Cell::text_list(pv, {M + "Int32Type"})},
                           {"state_type", T(M + "Int32Type")},
                           {"state_func", T("acc")},
                           {"final_func", T("fin")},
                           {"initcond", Cell::raw(std::string("\0\0\0\7", 4))},
                           {"return_type", T(M + "Int32Type")}})
                     .decode();
  return r;
}

// Owns one snapshot handle.
struct SchemaMetaFree {
  // Takes a const pointer because new_schema_meta hands out const handles. unique_ptr does not
  // call it for null, so freeing a null handle is tested by a direct call elsewhere.
  void operator()(const CassSchemaMeta* meta) const { cass_schema_meta_free(meta); }
};
using SchemaMetaPtr = std::unique_ptr<const CassSchemaMeta, SchemaMetaFree>;

// Frees an iterator on leaving the scope, including the early return that a failed ASSERT makes.
struct IteratorFree {
  void operator()(CassIterator* iterator) const { cass_iterator_free(iterator); }
};
using IteratorPtr = std::unique_ptr<CassIterator, IteratorFree>;

// The common shape of the text accessors: object, output pointer, output length. T is deduced from
// both the getter and the object in text_of, so a bare nullptr does not compile as the object; the
// null handle test passes typed null pointers for this reason.
template <class T> using TextGetter = void (*)(const T*, const char**, size_t*);

// Copies by the reported length and so needs no terminating zero. Starting from null and 0 means
// that a getter which writes nothing yields an empty string, the result expected for null handles.
template <class T> std::string text_of(TextGetter<T> getter, const T* object) {
  const char* text = nullptr;
  size_t length = 0;
  getter(object, &text, &length);
  return std::string(text, length);
}

// Casts the public handle straight to the internal class to reach to_string, which holds only
// while a CassDataType pointer is the address of a cass::DataType. A null type becomes the text
// "null", so render and the comparisons can go on.
std::string type_text(const CassDataType* type) {
  return type != nullptr ? reinterpret_cast<const cass::DataType*>(type)->to_string() : "null";
}

// Keeps two cases apart: "absent" means the lookup found no field, "null" means a field exists but
// the string getter refused it. The null test must come before the getter call for that
// distinction.
std::string value_text(const CassValue* value) {
  const char* text;
  size_t length;
  if (value == nullptr) return "absent";
  if (cass_value_get_string(value, &text, &length) != CASS_OK) return "null";
  return std::string(text, length);
}

// The names an iterator yields, read with get (the current item) and name.
template <class T>
std::vector<std::string> walk(CassIterator* raw, const T* (*get)(const CassIterator*),
                              TextGetter<T> name) {
  // Takes ownership at once, so callers can pass the result of an iterator constructor directly
  // and it is freed on each path out.
  IteratorPtr iterator(raw);
  std::vector<std::string> names;
  // EXPECT only records the failure, and ASSERT cannot be used in a function that returns a value,
  // hence the separate return before the pointer is used.
  EXPECT_NE(nullptr, iterator);
  if (!iterator) return names;
  EXPECT_EQ(nullptr, get(iterator.get())); // before the first next
  while (cass_iterator_next(iterator.get())) {
    // A null item is reported and then left out, so the returned list gets shorter and the
    // caller's comparison fails as well.
    const T* item = get(iterator.get());
    EXPECT_NE(nullptr, item);
    if (item != nullptr) names.push_back(text_of(name, item));
  }
  return names;
}

// Lists the raw field names in iterator order, checking that each one also has a value handle. It
// takes ownership of raw, which must not be null; walk does not fit here because fields are read
// through name and value getters rather than a current item.
std::vector<std::string> field_names(CassIterator* raw) {
  IteratorPtr iterator(raw);
  std::vector<std::string> names;
  while (cass_iterator_next(iterator.get())) {
    const char* name;
    size_t length;
    EXPECT_EQ(CASS_OK, cass_iterator_get_meta_field_name(iterator.get(), &name, &length));
    EXPECT_NE(nullptr, cass_iterator_get_meta_field_value(iterator.get()));
    names.push_back(std::string(name, length));
  }
  return names;
}

// The cast is unchecked, so the argument must be null or a user type. Calling it on any other data
// type would read the object as something it is not.
std::string user_type_name(const CassDataType* type) {
  return type != nullptr ? reinterpret_cast<const cass::UserType*>(type)->type_name() : "null";
}

// Everything a snapshot shows through the C interface, as text: two snapshots show the same
// schema when their renderings are equal. Walks every iterator and every accessor.
std::string render(const CassSchemaMeta* meta) {
  // Builds one line for each item, indented by depth, in the order the iterators and indexes give.
  // A change in order therefore changes the text too. The result is a plain copy, so it can be
  // compared after the handle it came from has gone.
  std::string out;
  IteratorPtr keyspaces(cass_iterator_keyspaces_from_schema_meta(meta));
  while (cass_iterator_next(keyspaces.get())) {
    const CassKeyspaceMeta* ks = cass_iterator_get_keyspace_meta(keyspaces.get());
    out += "keyspace " + text_of(cass_keyspace_meta_name, ks) + "\n";
    // Keyspace fields are written with their values. Those the string getter refuses appear as
    // "null".
    for (const std::string& field : field_names(cass_iterator_fields_from_keyspace_meta(ks))) {
      out += "  field " + field + "=" +
             value_text(cass_keyspace_meta_field_by_name(ks, field.c_str())) + "\n";
    }
    IteratorPtr tables(cass_iterator_tables_from_keyspace_meta(ks));
    while (cass_iterator_next(tables.get())) {
      const CassTableMeta* table = cass_iterator_get_table_meta(tables.get());
      out += "  table " + text_of(cass_table_meta_name, table) + "\n";
      // Only the names of table fields are written. Two snapshots that differ just in the comment
      // of a table render alike, which is why SnapshotStaysUnchangedAfterRefreshes reads the
      // comment separately.
      for (const std::string& field : field_names(cass_iterator_fields_from_table_meta(table))) {
        out += "    field " + field + "\n";
      }
      // Name, type and numeric kind, separated by blanks. The snapshot test searches for "column
      // addr frozen<address>" and "column email text", so a change to this wording must be made
      // there as well.
      for (size_t i = 0; i < cass_table_meta_column_count(table); ++i) {
        const CassColumnMeta* column = cass_table_meta_column(table, i);
        out += "    column " + text_of(cass_column_meta_name, column) + " " +
               type_text(cass_column_meta_data_type(column)) + " " +
               std::to_string(cass_column_meta_type(column)) + "\n";
      }
      // Keys are written by index after the columns, so a key that changes its order or loses a
      // part alters the text even when the column list stays the same.
      for (size_t i = 0; i < cass_table_meta_partition_key_count(table); ++i) {
        out += "    pk " + text_of(cass_column_meta_name, cass_table_meta_partition_key(table, i)) +
               "\n";
      }
      // The clustering order is read with the same index as the column and written as its enum
      // number.
      for (size_t i = 0; i < cass_table_meta_clustering_key_count(table); ++i) {
        out += "    ck " +
               text_of(cass_column_meta_name, cass_table_meta_clustering_key(table, i)) + " " +
               std::to_string(cass_table_meta_clustering_key_order(table, i)) + "\n";
      }
      for (size_t i = 0; i < cass_table_meta_index_count(table); ++i) {
        const CassIndexMeta* index = cass_table_meta_index(table, i);
        out += "    index " + text_of(cass_index_meta_name, index) + " " +
               std::to_string(cass_index_meta_type(index)) + " " +
               text_of(cass_index_meta_target, index) + "\n";
      }
      // Views contribute their name and column count only; their column names and keys are not
      // part of the text.
      for (size_t i = 0; i < cass_table_meta_materialized_view_count(table); ++i) {
        const CassMaterializedViewMeta* view = cass_table_meta_materialized_view(table, i);
        out += "    view " + text_of(cass_materialized_view_meta_name, view) + " columns " +
               std::to_string(cass_materialized_view_meta_column_count(view)) + "\n";
      }
    }
    // User types are written through to_string, not through user_type_name.
    IteratorPtr types(cass_iterator_user_types_from_keyspace_meta(ks));
    while (cass_iterator_next(types.get())) {
      out += "  type " + type_text(cass_iterator_get_user_type(types.get())) + "\n";
    }
    // A blank separates the full name from the body. The snapshot test searches for "function
    // avg(int) " including that blank, so the separator matters.
    IteratorPtr functions(cass_iterator_functions_from_keyspace_meta(ks));
    while (cass_iterator_next(functions.get())) {
      const CassFunctionMeta* function = cass_iterator_get_function_meta(functions.get());
      out += "  function " + text_of(cass_function_meta_full_name, function) + " " +
             text_of(cass_function_meta_body, function) + "\n";
    }
    IteratorPtr aggregates(cass_iterator_aggregates_from_keyspace_meta(ks));
    while (cass_iterator_next(aggregates.get())) {
      const CassAggregateMeta* aggregate = cass_iterator_get_aggregate_meta(aggregates.get());
      out += "  aggregate " + text_of(cass_aggregate_meta_full_name, aggregate) + "\n";
    }
  }
  return out;
}

// What a fixture must show through the C interface, for the table-driven test.
struct Expected {
  // Becomes the suffix of the generated test names, so it has to be unique among the fixtures and
  // made of letters, digits and underscores.
  const char* name;
  int protocol_version;
  VersionNumber server_version;
  // Builds the results on demand: SetUp calls it with protocol_version, so each test decodes its
  // own rows instead of sharing them.
  std::function<SchemaResults(int)> schema;
  std::vector<std::string> keyspaces;
  std::vector<std::string> tables;  // of ks
  std::vector<std::string> columns; // of ks.users, presentation order
  // column_types and column_kinds run parallel to columns, as clustering_order does to
  // clustering_key. The tests loop over the size of the first list and index the others with it,
  // so an entry added to one has to be added to its partners.
  std::vector<std::string> column_types;
  std::vector<CassColumnType> column_kinds;
  std::vector<std::string> partition_key;
  std::vector<std::string> clustering_key;
  std::vector<CassClusteringOrder> clustering_order;
  std::vector<std::string> indexes; // of ks.users, in order
  std::vector<std::string> views;   // of ks.users, by name
  std::vector<std::string> user_types;
  std::vector<std::string> functions; // full names
  std::vector<std::string> aggregates;
  // CQL type texts name the keyspace's user type; legacy class names carry their own definition.
  bool columns_share_user_type;
};

// The expected values are written out by hand from the rows in schema_3_0 and schema_2_2. A change
// to those rows usually needs a matching change here.
std::vector<Expected> fixtures() {
  std::vector<Expected> all;
  Expected v30;
  v30.name = "Cassandra30";
  v30.protocol_version = 4;
  v30.server_version = VersionNumber(3, 0, 15);
  v30.schema = schema_3_0;
  // Byte order, not alphabetical order: upper case letters come before lower case ones, so "Ks"
  // precedes "a", and "a" precedes "ks".
  v30.keyspaces = {"Ks", "a", "ks"};
  v30.tables = {"gaps", "users"};
  // Partition key columns by position (id 0, bucket 1), then clustering columns by position (ts 0,
  // seq 1), then the rest by name. Static columns are not grouped apart: s stands between name and
  // tags.
  v30.columns = {"id", "bucket", "ts", "seq", "addr", "name", "s", "tags"};
  v30.column_types = {"uuid", "int",  "timeuuid",      "int", "frozen<address>",
                      "text", "text", "map<text, int>"};
  v30.column_kinds = {CASS_COLUMN_TYPE_PARTITION_KEY,  CASS_COLUMN_TYPE_PARTITION_KEY,
                      CASS_COLUMN_TYPE_CLUSTERING_KEY, CASS_COLUMN_TYPE_CLUSTERING_KEY,
                      CASS_COLUMN_TYPE_REGULAR,        CASS_COLUMN_TYPE_REGULAR,
                      CASS_COLUMN_TYPE_STATIC,         CASS_COLUMN_TYPE_REGULAR};
  v30.partition_key = {"id", "bucket"};
  v30.clustering_key = {"ts", "seq"};
  // Parallel to clustering_key: ts was declared desc and seq asc in the column rows.
  v30.clustering_order = {CASS_CLUSTERING_ORDER_DESC, CASS_CLUSTERING_ORDER_ASC};
  v30.indexes = {"users_name_idx", "custom_idx"};
  v30.views = {"by_bucket", "users_by_name"};
  v30.user_types = {"address"};
  // Sorted by full name. "avg(int)" comes before "avg(int,text)" because the two first differ
  // where one has a closing parenthesis and the other a comma, and the parenthesis has the lower
  // character code.
  v30.functions = {"acc(int,frozen<address>)", "avg(int)", "avg(int,text)", "fin(int)"};
  v30.aggregates = {"agg(frozen<address>)"};
  v30.columns_share_user_type = true;
  all.push_back(v30);

  Expected v22;
  v22.name = "Cassandra22";
  v22.protocol_version = 4;
  v22.server_version = VersionNumber(2, 2, 19);
  v22.schema = schema_2_2;
  v22.keyspaces = {"ks"};
  v22.tables = {"users"};
  // id is the partition key and ts the clustering key; addr and name follow by name, as in the 3.0
  // list.
  v22.columns = {"id", "ts", "addr", "name"};
  v22.column_types = {"uuid", "timeuuid", "frozen<address>", "text"};
  v22.column_kinds = {CASS_COLUMN_TYPE_PARTITION_KEY, CASS_COLUMN_TYPE_CLUSTERING_KEY,
                      CASS_COLUMN_TYPE_REGULAR, CASS_COLUMN_TYPE_REGULAR};
  v22.partition_key = {"id"};
  v22.clustering_key = {"ts"};
  v22.clustering_order = {CASS_CLUSTERING_ORDER_DESC};
  v22.indexes = {"users_name_idx"};
  // This server generation has no materialized views, so the view walks must return an empty list
  // from a valid iterator, not a null iterator.
  v22.views = {};
  v22.user_types = {"address"};
  v22.functions = {"acc(int,int)", "fin(int)"};
  v22.aggregates = {"agg(int)"};
  v22.columns_share_user_type = false;
  all.push_back(v22);
  return all;
}

// Runs each TEST_P below once for each fixture. SetUp fills a store, takes one snapshot of it and
// looks up the objects that the tests share. ks and users are borrowed from meta and must not be
// freed or used after it is reset; metadata is declared first, so the handle is released before
// the store.
class SchemaApiFixtureTest : public ::testing::TestWithParam<Expected> {
protected:
  void SetUp() override {
    const Expected& e = GetParam();
    // The decoded results are a temporary that is gone after this statement. The snapshot taken
    // next, and the values the tests read from it, must not depend on the test keeping them.
    full_refresh(&metadata, e.protocol_version, e.server_version, e.schema(e.protocol_version));
    meta.reset(
        cass::new_schema_meta(metadata.schema_snapshot(e.protocol_version, e.server_version)));
    ASSERT_NE(nullptr, meta);
    // Fatal assertions follow each lookup. When one fails in SetUp, the body of the test is not
    // run, so the tests can use ks and users without checking them again.
    ks = cass_schema_meta_keyspace_by_name(meta.get(), "ks");
    ASSERT_NE(nullptr, ks);
    users = cass_keyspace_meta_table_by_name(ks, "users");
    ASSERT_NE(nullptr, users);
  }

  Metadata metadata;
  SchemaMetaPtr meta;
  const CassKeyspaceMeta* ks = nullptr;
  const CassTableMeta* users = nullptr;
};

TEST_P(SchemaApiFixtureTest, SnapshotAndKeyspaces) {
  const Expected& e = GetParam();
  // The version must be the one given to schema_snapshot, as three separate numbers: 3, 0, 15 or
  // 2, 2, 19.
  CassVersion version = cass_schema_meta_version(meta.get());
  EXPECT_EQ(e.server_version.major_version(), version.major_version);
  EXPECT_EQ(e.server_version.minor_version(), version.minor_version);
  EXPECT_EQ(e.server_version.patch_version(), version.patch_version);
  // A null handle reports 0, so a real snapshot has to report more.
  EXPECT_GT(cass_schema_meta_snapshot_version(meta.get()), 0u);

  EXPECT_EQ(e.keyspaces, walk(cass_iterator_keyspaces_from_schema_meta(meta.get()),
                              cass_iterator_get_keyspace_meta, cass_keyspace_meta_name));
  for (const std::string& name : e.keyspaces) {
    const CassKeyspaceMeta* found = cass_schema_meta_keyspace_by_name(meta.get(), name.c_str());
    ASSERT_NE(nullptr, found) << name;
    EXPECT_EQ(name, text_of(cass_keyspace_meta_name, found));
  }
  // "KS" matches neither "ks" nor "Ks": names are compared exactly, without folding case.
  EXPECT_EQ(nullptr, cass_schema_meta_keyspace_by_name(meta.get(), "KS"));
  EXPECT_EQ(nullptr, cass_schema_meta_keyspace_by_name(meta.get(), "missing"));
  // The _n form reads exactly length bytes: "ksX" cut to two bytes is "ks".
  EXPECT_EQ(ks, cass_schema_meta_keyspace_by_name_n(meta.get(), "ksX", 2));

  // Raw fields of the keyspace row.
  cass_bool_t durable = cass_false;
  // Fatal, because the next check hands the looked-up value to cass_value_get_bool. durable starts
  // as false, so the true expected afterwards has to come from the row.
  ASSERT_NE(nullptr, cass_keyspace_meta_field_by_name(ks, "durable_writes"));
  EXPECT_EQ(CASS_OK,
            cass_value_get_bool(cass_keyspace_meta_field_by_name(ks, "durable_writes"), &durable));
  EXPECT_EQ(cass_true, durable);
  EXPECT_EQ(nullptr, cass_keyspace_meta_field_by_name(ks, "no_such_field"));
  // Checks that the fields come sorted and that one known name is among them, not the full list,
  // since the two generations have different keyspace columns.
  std::vector<std::string> fields = field_names(cass_iterator_fields_from_keyspace_meta(ks));
  EXPECT_TRUE(std::is_sorted(fields.begin(), fields.end()));
  EXPECT_NE(fields.end(), std::find(fields.begin(), fields.end(), "durable_writes"));
}

TEST_P(SchemaApiFixtureTest, TablesColumnsAndKeys) {
  const Expected& e = GetParam();
  // walk covers the iterator; the loop below covers the lookup by name for the same tables.
  EXPECT_EQ(e.tables, walk(cass_iterator_tables_from_keyspace_meta(ks),
                           cass_iterator_get_table_meta, cass_table_meta_name));
  for (const std::string& name : e.tables) {
    EXPECT_EQ(name,
              text_of(cass_table_meta_name, cass_keyspace_meta_table_by_name(ks, name.c_str())));
  }
  EXPECT_EQ(nullptr, cass_keyspace_meta_table_by_name(ks, "Users"));
  EXPECT_EQ("people", value_text(cass_table_meta_field_by_name(users, "comment")));
  // One buffer, two lengths: all 10 bytes spell "commentary", which is no field, while the first 7
  // spell "comment".
  EXPECT_EQ("absent", value_text(cass_table_meta_field_by_name_n(users, "commentary", 10)));
  EXPECT_EQ("people", value_text(cass_table_meta_field_by_name_n(users, "commentary", 7)));

  // Columns by position, by name and by iterator, with their kinds and data types.
  ASSERT_EQ(e.columns.size(), cass_table_meta_column_count(users));
  EXPECT_EQ(e.columns, walk(cass_iterator_columns_from_table_meta(users),
                            cass_iterator_get_column_meta, cass_column_meta_name));
  // Reads the parallel expectation lists by the same index; the fatal size check above keeps
  // cass_table_meta_column within its range here.
  for (size_t i = 0; i < e.columns.size(); ++i) {
    const CassColumnMeta* column = cass_table_meta_column(users, i);
    EXPECT_EQ(e.columns[i], text_of(cass_column_meta_name, column));
    EXPECT_EQ(e.column_types[i], type_text(cass_column_meta_data_type(column))) << e.columns[i];
    EXPECT_EQ(e.column_kinds[i], cass_column_meta_type(column)) << e.columns[i];
  }
  // An index equal to the count is the first one out of range and gives null.
  EXPECT_EQ(nullptr, cass_table_meta_column(users, e.columns.size()));
  // Compares addresses, not names: access by position and by name must lead to the same column
  // object.
  EXPECT_EQ(cass_table_meta_column(users, e.columns.size() - 1),
            cass_table_meta_column_by_name(users, e.columns.back().c_str()));
  EXPECT_EQ(nullptr, cass_table_meta_column_by_name(users, "no_such_column"));

  // Fatal, so that a missing key part stops the test here instead of failing once more for each
  // index in the loop.
  ASSERT_EQ(e.partition_key.size(), cass_table_meta_partition_key_count(users));
  for (size_t i = 0; i < e.partition_key.size(); ++i) {
    EXPECT_EQ(e.partition_key[i],
              text_of(cass_column_meta_name, cass_table_meta_partition_key(users, i)));
  }
  EXPECT_EQ(nullptr, cass_table_meta_partition_key(users, e.partition_key.size()));
  ASSERT_EQ(e.clustering_key.size(), cass_table_meta_clustering_key_count(users));
  for (size_t i = 0; i < e.clustering_key.size(); ++i) {
    EXPECT_EQ(e.clustering_key[i],
              text_of(cass_column_meta_name, cass_table_meta_clustering_key(users, i)));
    EXPECT_EQ(e.clustering_order[i], cass_table_meta_clustering_key_order(users, i));
  }
  EXPECT_EQ(nullptr, cass_table_meta_clustering_key(users, e.clustering_key.size()));
  // Past the last clustering column the order is NONE, which a caller can tell from ASC and DESC.
  EXPECT_EQ(CASS_CLUSTERING_ORDER_NONE,
            cass_table_meta_clustering_key_order(users, e.clustering_key.size()));
}

TEST_P(SchemaApiFixtureTest, IndexesViewsAndUserTypes) {
  const Expected& e = GetParam();
  ASSERT_EQ(e.indexes.size(), cass_table_meta_index_count(users));
  EXPECT_EQ(e.indexes, walk(cass_iterator_indexes_from_table_meta(users),
                            cass_iterator_get_index_meta, cass_index_meta_name));
  // The lookup by name must return the same object as the lookup by position.
  for (size_t i = 0; i < e.indexes.size(); ++i) {
    EXPECT_EQ(cass_table_meta_index(users, i),
              cass_table_meta_index_by_name(users, e.indexes[i].c_str()));
  }
  EXPECT_EQ(nullptr, cass_table_meta_index(users, e.indexes.size()));
  EXPECT_EQ(nullptr, cass_table_meta_index_by_name(users, "no_idx"));
  const CassIndexMeta* by_name = cass_table_meta_index_by_name(users, "users_name_idx");
  EXPECT_EQ(CASS_INDEX_TYPE_COMPOSITES, cass_index_meta_type(by_name));
  EXPECT_EQ("name", text_of(cass_index_meta_target, by_name));
  EXPECT_NE(nullptr, cass_index_meta_options(by_name));

  EXPECT_EQ(e.views.size(), cass_table_meta_materialized_view_count(users));
  EXPECT_EQ(e.views,
            walk(cass_iterator_materialized_views_from_table_meta(users),
                 cass_iterator_get_materialized_view_meta, cass_materialized_view_meta_name));
  // Equal to the list of the table because each view in the fixtures has users as its base table.
  // A view added on another table would need a separate expectation here.
  EXPECT_EQ(e.views,
            walk(cass_iterator_materialized_views_from_keyspace_meta(ks),
                 cass_iterator_get_materialized_view_meta, cass_materialized_view_meta_name));
  // Three ways to a view, by position on the table, by name on the table and by name on the
  // keyspace, must give one object, and its base table must be the very users object it was
  // reached from.
  for (size_t i = 0; i < e.views.size(); ++i) {
    const CassMaterializedViewMeta* view = cass_table_meta_materialized_view(users, i);
    EXPECT_EQ(view, cass_table_meta_materialized_view_by_name(users, e.views[i].c_str()));
    EXPECT_EQ(view, cass_keyspace_meta_materialized_view_by_name(ks, e.views[i].c_str()));
    EXPECT_EQ(users, cass_materialized_view_meta_base_table(view));
  }
  EXPECT_EQ(nullptr, cass_table_meta_materialized_view(users, e.views.size()));
  // "users_by" is only the beginning of a view name, and "users" in the next check is a table;
  // neither may be found among the views.
  EXPECT_EQ(nullptr, cass_table_meta_materialized_view_by_name(users, "users_by"));
  EXPECT_EQ(nullptr, cass_keyspace_meta_materialized_view_by_name(ks, "users"));

  // Loops by hand because walk needs a text getter, while the name of a user type is read here
  // through the internal class. The null check before the first next mirrors the one in walk.
  std::vector<std::string> types;
  IteratorPtr iterator(cass_iterator_user_types_from_keyspace_meta(ks));
  EXPECT_EQ(nullptr, cass_iterator_get_user_type(iterator.get()));
  while (cass_iterator_next(iterator.get())) {
    types.push_back(user_type_name(cass_iterator_get_user_type(iterator.get())));
  }
  EXPECT_EQ(e.user_types, types);
  const CassDataType* address = cass_keyspace_meta_user_type_by_name(ks, "address");
  ASSERT_NE(nullptr, address);
  EXPECT_EQ(CASS_VALUE_TYPE_UDT, cass_data_type_type(address));
  // The two fields street and zip count as the sub types of the user type.
  EXPECT_EQ(2u, cass_data_type_sub_type_count(address));
  EXPECT_EQ(nullptr, cass_keyspace_meta_user_type_by_name(ks, "Address"));
  const CassDataType* addr =
      cass_column_meta_data_type(cass_table_meta_column_by_name(users, "addr"));
  EXPECT_EQ("address", user_type_name(addr));
  EXPECT_EQ(2u, cass_data_type_sub_type_count(addr));
  // Compares addresses. In 3.0 the addr column must hold the keyspace's own type object; in 2.2 it
  // must hold a separate one, although both have the same name and two sub types.
  EXPECT_EQ(e.columns_share_user_type, address == addr);
}

TEST_P(SchemaApiFixtureTest, FunctionsAndAggregates) {
  const Expected& e = GetParam();
  EXPECT_EQ(e.functions, walk(cass_iterator_functions_from_keyspace_meta(ks),
                              cass_iterator_get_function_meta, cass_function_meta_full_name));
  EXPECT_EQ(e.aggregates, walk(cass_iterator_aggregates_from_keyspace_meta(ks),
                               cass_iterator_get_aggregate_meta, cass_aggregate_meta_full_name));
  for (const std::string& full_name : e.functions) {
    // Splits a full name into the two parts that the lookup takes. For "avg(int,text)" the
    // parenthesis is at 3, so the name is "avg", and the arguments are the 13 - 3 - 2 = 8
    // characters "int,text", without either parenthesis.
    size_t open = full_name.find('(');
    std::string name = full_name.substr(0, open);
    std::string arguments = full_name.substr(open + 1, full_name.size() - open - 2);
    const CassFunctionMeta* function =
        cass_keyspace_meta_function_by_name(ks, name.c_str(), arguments.c_str());
    ASSERT_NE(nullptr, function) << full_name;
    EXPECT_EQ(full_name, text_of(cass_function_meta_full_name, function));
    EXPECT_EQ(name, text_of(cass_function_meta_name, function));
    EXPECT_EQ("java", text_of(cass_function_meta_language, function));
  }

  const CassAggregateMeta* agg = cass_keyspace_meta_aggregate_by_name(
      ks, "agg", e.aggregates[0].substr(4, e.aggregates[0].size() - 5).c_str());
  ASSERT_NE(nullptr, agg);
  EXPECT_EQ("agg", text_of(cass_aggregate_meta_name, agg));
  // The single argument answers at index 0, and index 1 must already give null.
  EXPECT_EQ(1u, cass_aggregate_meta_argument_count(agg));
  EXPECT_NE(nullptr, cass_aggregate_meta_argument_type(agg, 0));
  EXPECT_EQ(nullptr, cass_aggregate_meta_argument_type(agg, 1));
  EXPECT_EQ(CASS_VALUE_TYPE_INT, cass_data_type_type(cass_aggregate_meta_state_type(agg)));
  EXPECT_NE(nullptr, cass_aggregate_meta_return_type(agg));
  // Only the short name is compared, because the arguments of acc differ between the fixtures. The
  // final function is fin(int) in both, so its full name can be checked.
  EXPECT_EQ("acc", text_of(cass_function_meta_name, cass_aggregate_meta_state_func(agg)));
  EXPECT_EQ("fin(int)", text_of(cass_function_meta_full_name, cass_aggregate_meta_final_func(agg)));
  EXPECT_NE(nullptr, cass_aggregate_meta_field_by_name(agg, "state_func"));
  // Empty arguments ask for an aggregate without arguments, which is not the agg defined here;
  // they do not act as a wildcard.
  EXPECT_EQ(nullptr, cass_keyspace_meta_aggregate_by_name(ks, "agg", ""));
  EXPECT_EQ(nullptr, cass_keyspace_meta_function_by_name(ks, "agg", e.aggregates[0].c_str()));
}

// Creates one run of the fixture tests for each entry of fixtures(). Without the name function the
// runs would be numbered instead of ending in Cassandra30 or Cassandra22.
INSTANTIATE_TEST_SUITE_P(Generations, SchemaApiFixtureTest, ::testing::ValuesIn(fixtures()),
                         [](const ::testing::TestParamInfo<Expected>& info) {
                           return std::string(info.param.name);
                         });

// ---------------------------------------------------------------------------------------------
// The 3.0 fixture in detail.

class SchemaApiTest : public ::testing::Test {
protected:
  static const int pv = 4;
  // Sets up in the constructor, where ASSERT macros cannot be used, so ks is not checked here. A
  // missing keyspace shows up as a null ks in the tests.
  SchemaApiTest() : sv(3, 0, 15) {
    full_refresh(&metadata, pv, sv, schema_3_0(pv));
    meta.reset(take());
    ks = cass_schema_meta_keyspace_by_name(meta.get(), "ks");
  }

  // Returns a new handle on the present state of the store, owned by the caller, who should put it
  // into a SchemaMetaPtr. Calling it again after a change gives a second handle beside the first.
  const CassSchemaMeta* take() { return cass::new_schema_meta(metadata.schema_snapshot(pv, sv)); }

  VersionNumber sv;
  Metadata metadata;
  SchemaMetaPtr meta;
  // Borrowed from meta: valid until that handle is freed, whatever happens to metadata.
  const CassKeyspaceMeta* ks;
};

TEST_F(SchemaApiTest, KeyNamesAreCaseSensitive) {
  const CassKeyspaceMeta* upper = cass_schema_meta_keyspace_by_name(meta.get(), "Ks");
  ASSERT_NE(nullptr, upper);
  ASSERT_NE(nullptr, ks);
  EXPECT_NE(upper, ks);
  // Starts as true, the opposite of the expected value, so the false must have been read from the
  // row of "Ks".
  cass_bool_t durable = cass_true;
  EXPECT_EQ(CASS_OK, cass_value_get_bool(cass_keyspace_meta_field_by_name(upper, "durable_writes"),
                                         &durable));
  EXPECT_EQ(cass_false, durable);
  // "Ks" has no tables. Finding users here would mean that the two keyspaces had been mixed up.
  EXPECT_EQ(nullptr, cass_keyspace_meta_table_by_name(upper, "users"));
}

// The server's positions leave slot 1 of both keys of "gaps" empty: consumers see only the
// filled slots, and the clustering order belongs to the column at the same index.
TEST_F(SchemaApiTest, EmptyKeySlotsAreSkipped) {
  // gaps has two partition key columns, k0 at 0 and k3 at 3, hence slots 0 and 1. Position 3 fits
  // neither, so k0 is the only one filled and the count is 1, not 2. The clustering columns c0 at
  // 0 and c5 at 5 behave the same way.
  const CassTableMeta* gaps = cass_keyspace_meta_table_by_name(ks, "gaps");
  ASSERT_NE(nullptr, gaps);
  EXPECT_EQ(4u, cass_table_meta_column_count(gaps));
  ASSERT_EQ(1u, cass_table_meta_partition_key_count(gaps));
  EXPECT_EQ("k0", text_of(cass_column_meta_name, cass_table_meta_partition_key(gaps, 0)));
  EXPECT_EQ(nullptr, cass_table_meta_partition_key(gaps, 1));
  ASSERT_EQ(1u, cass_table_meta_clustering_key_count(gaps));
  EXPECT_EQ("c0", text_of(cass_column_meta_name, cass_table_meta_clustering_key(gaps, 0)));
  // c0 was declared desc and c5 asc, so DESC shows that the order was taken from the column that
  // fills the slot.
  EXPECT_EQ(CASS_CLUSTERING_ORDER_DESC, cass_table_meta_clustering_key_order(gaps, 0));
  EXPECT_EQ(nullptr, cass_table_meta_clustering_key(gaps, 1));
  EXPECT_EQ(CASS_CLUSTERING_ORDER_NONE, cass_table_meta_clustering_key_order(gaps, 1));
  // With the largest index, a bounds check that added one would wrap around to 0, so this value
  // must be rejected like any other past the end.
  EXPECT_EQ(CASS_CLUSTERING_ORDER_NONE, cass_table_meta_clustering_key_order(gaps, SIZE_MAX));
  // Out-of-range key columns are still columns.
  EXPECT_NE(nullptr, cass_table_meta_column_by_name(gaps, "k3"));
  EXPECT_NE(nullptr, cass_table_meta_column_by_name(gaps, "c5"));
}

TEST_F(SchemaApiTest, ViewsShareTheTableBodies) {
  const CassMaterializedViewMeta* view =
      cass_keyspace_meta_materialized_view_by_name(ks, "users_by_name");
  ASSERT_NE(nullptr, view);
  EXPECT_EQ("users_by_name", text_of(cass_materialized_view_meta_name, view));
  // The rows list id before name, but name is the partition key and therefore comes first.
  EXPECT_EQ(std::vector<std::string>({"name", "id"}),
            walk(cass_iterator_columns_from_materialized_view_meta(view),
                 cass_iterator_get_column_meta, cass_column_meta_name));
  EXPECT_EQ(2u, cass_materialized_view_meta_column_count(view));
  EXPECT_EQ(nullptr, cass_materialized_view_meta_column(view, 2));
  // "idx" cut to two bytes is "id", the clustering column at position 1; both ways must return the
  // same object.
  EXPECT_EQ(cass_materialized_view_meta_column(view, 1),
            cass_materialized_view_meta_column_by_name_n(view, "idx", 2));
  EXPECT_EQ(1u, cass_materialized_view_meta_partition_key_count(view));
  EXPECT_EQ("name",
            text_of(cass_column_meta_name, cass_materialized_view_meta_partition_key(view, 0)));
  EXPECT_EQ(1u, cass_materialized_view_meta_clustering_key_count(view));
  EXPECT_EQ("id",
            text_of(cass_column_meta_name, cass_materialized_view_meta_clustering_key(view, 0)));
  EXPECT_EQ(CASS_CLUSTERING_ORDER_ASC, cass_materialized_view_meta_clustering_key_order(view, 0));
  EXPECT_EQ(CASS_CLUSTERING_ORDER_NONE, cass_materialized_view_meta_clustering_key_order(view, 1));
  EXPECT_EQ("name IS NOT NULL",
            value_text(cass_materialized_view_meta_field_by_name(view, "where_clause")));
  std::vector<std::string> fields =
      field_names(cass_iterator_fields_from_materialized_view_meta(view));
  EXPECT_NE(fields.end(), std::find(fields.begin(), fields.end(), "base_table_name"));
}

TEST_F(SchemaApiTest, FunctionLookupsBuildTheFullName) {
  // One lookup: the texts given and the full name that must come back. what labels the failure
  // output.
  struct Case {
    const char* what;
    const char* name;
    const char* arguments;
    const char* found; // full name, or null for a miss
  };
  // The argument text is normalized before it is compared: blanks and tabs vanish, also inside a
  // type, and empty pieces between commas are dropped. So "int,,text," becomes int and text, and
  // the lookup finds avg(int,text). Case is kept, and arguments must match completely, so "text"
  // alone finds nothing even though an overload has a text argument.
  const Case cases[] = {
      {"blank after the comma", "avg", "int, text", "avg(int,text)"},
      {"no blanks", "avg", "int,text", "avg(int,text)"},
      {"blanks everywhere", "avg", " int ,\ttext ", "avg(int,text)"},
      {"one overload of several", "avg", "int", "avg(int)"},
      {"blanks inside a type", "acc", "int, frozen< address >", "acc(int,frozen<address>)"},
      {"empty pieces left out", "avg", "int,,text,", "avg(int,text)"},
      {"null arguments are none", "avg", nullptr, nullptr},
      {"wrong argument types", "avg", "text", nullptr},
      {"name differs in case", "AVG", "int", nullptr},
      {"unknown name", "nope", "int", nullptr},
      {"null name", nullptr, "int", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CassFunctionMeta* function = cass_keyspace_meta_function_by_name(ks, c.name, c.arguments);
    if (c.found == nullptr) {
      EXPECT_EQ(nullptr, function);
    } else {
      ASSERT_NE(nullptr, function);
      EXPECT_EQ(c.found, text_of(cass_function_meta_full_name, function));
    }
  }
  // The _n forms read exactly the given lengths.
  EXPECT_EQ(cass_keyspace_meta_function_by_name(ks, "avg", "int"),
            cass_keyspace_meta_function_by_name_n(ks, "avgX", 3, "int, text", 3));
  // The first 17 bytes are the 8 of " frozen " and the 9 of "<address>", so the question marks are
  // not read. Without its blanks the rest is frozen<address>.
  EXPECT_EQ(cass_keyspace_meta_aggregate_by_name(ks, "agg", "frozen<address>"),
            cass_keyspace_meta_aggregate_by_name_n(ks, "agg", 3, " frozen <address> ???", 17));
  // Needed besides the comparison above, which would also hold if both lookups returned null.
  EXPECT_NE(nullptr, cass_keyspace_meta_aggregate_by_name(ks, "agg", "frozen<address>"));

  // The signature is appended to what the string already holds, and empty arguments still produce
  // the pair of parentheses.
  std::string signature = "f";
  cass::append_function_signature("", &signature);
  EXPECT_EQ("f()", signature);
}

TEST_F(SchemaApiTest, FunctionAndAggregateAccessors) {
  const CassFunctionMeta* avg = cass_keyspace_meta_function_by_name(ks, "avg", "int,text");
  ASSERT_NE(nullptr, avg);
  EXPECT_EQ("return x;", text_of(cass_function_meta_body, avg));
  EXPECT_EQ(cass_true, cass_function_meta_called_on_null_input(avg));
  EXPECT_EQ("int", type_text(cass_function_meta_return_type(avg)));
  ASSERT_EQ(2u, cass_function_meta_argument_count(avg));

  struct Argument {
    const char* name;
    const char* type;
  };
  const Argument arguments[] = {{"x", "int"}, {"label", "text"}};
  // Each argument is read by index with all three outputs and then looked up by name, which must
  // give the same type object.
  for (size_t i = 0; i < 2; ++i) {
    const char* name = nullptr;
    size_t length = 0;
    const CassDataType* type = nullptr;
    ASSERT_EQ(CASS_OK, cass_function_meta_argument(avg, i, &name, &length, &type));
    EXPECT_EQ(arguments[i].name, std::string(name, length));
    EXPECT_EQ(arguments[i].type, type_text(type));
    EXPECT_EQ(type, cass_function_meta_argument_type_by_name(avg, arguments[i].name));
  }
  // Preset values that the failing call must leave alone: index 2 is one past the two arguments,
  // and the outputs may be written only on success. The null type pointer in that call must be
  // accepted too.
  const char* untouched = "kept";
  size_t untouched_length = 4;
  EXPECT_EQ(CASS_ERROR_LIB_INDEX_OUT_OF_BOUNDS,
            cass_function_meta_argument(avg, 2, &untouched, &untouched_length, nullptr));
  EXPECT_EQ("kept", std::string(untouched, untouched_length));
  // Argument names are case sensitive: "x" exists, "X" does not.
  EXPECT_EQ(nullptr, cass_function_meta_argument_type_by_name(avg, "X"));
  EXPECT_EQ(nullptr, cass_function_meta_argument_type_by_name(avg, nullptr));
  EXPECT_EQ(cass_function_meta_argument_type_by_name(avg, "label"),
            cass_function_meta_argument_type_by_name_n(avg, "labels", 5));
  EXPECT_EQ("return x;", value_text(cass_function_meta_field_by_name(avg, "body")));
  EXPECT_EQ(
      std::vector<std::string>({"argument_names", "argument_types", "body", "called_on_null_input",
                                "function_name", "keyspace_name", "language", "return_type"}),
      field_names(cass_iterator_fields_from_function_meta(avg)));

  const CassAggregateMeta* agg = cass_keyspace_meta_aggregate_by_name(ks, "agg", "frozen<address>");
  ASSERT_NE(nullptr, agg);
  // The argument type is the keyspace's user type object itself, not a copy and not a type parsed
  // separately.
  EXPECT_EQ(cass_keyspace_meta_user_type_by_name(ks, "address"),
            cass_aggregate_meta_argument_type(agg, 0));
  EXPECT_EQ("int", type_text(cass_aggregate_meta_state_type(agg)));
  EXPECT_EQ("bigint", type_text(cass_aggregate_meta_return_type(agg)));
  // The aggregate points at the same function objects that the keyspace lookups return. They are
  // found with the state type and argument types, as described by the names
  // acc(int,frozen<address>) and fin(int).
  EXPECT_EQ(cass_keyspace_meta_function_by_name(ks, "acc", "int, frozen<address>"),
            cass_aggregate_meta_state_func(agg));
  EXPECT_EQ(cass_keyspace_meta_function_by_name(ks, "fin", "int"),
            cass_aggregate_meta_final_func(agg));
  // In 3.0 the initial condition reads back as the text of the row, even though the state type is
  // int. The legacy test below expects a real int instead.
  EXPECT_EQ("0", value_text(cass_aggregate_meta_init_cond(agg)));
}

// Covers what differs in the older tables: an initial condition in binary form and an index
// described by a column row.
TEST(SchemaApiLegacyTest, AggregateInitialConditionIsAStateTypeValue) {
  const int pv = 4;
  const VersionNumber sv(2, 2, 19);
  Metadata metadata;
  full_refresh(&metadata, pv, sv, schema_2_2(pv));
  SchemaMetaPtr meta(cass::new_schema_meta(metadata.schema_snapshot(pv, sv)));
  const CassKeyspaceMeta* ks = cass_schema_meta_keyspace_by_name(meta.get(), "ks");
  const CassAggregateMeta* agg = cass_keyspace_meta_aggregate_by_name(ks, "agg", "int");
  ASSERT_NE(nullptr, agg);
  const CassValue* init = cass_aggregate_meta_init_cond(agg);
  ASSERT_NE(nullptr, init);
  // The value must carry the type of the aggregate's state; the integer getter on the next lines
  // depends on it. Its four bytes give 7.
  EXPECT_EQ(CASS_VALUE_TYPE_INT, cass_value_type(init));
  cass_int32_t value = 0;
  EXPECT_EQ(CASS_OK, cass_value_get_int32(init, &value));
  EXPECT_EQ(7, value);
  EXPECT_EQ(cass_false,
            cass_function_meta_called_on_null_input(cass_aggregate_meta_final_func(agg)));

  // Legacy indexes: kind, target and options read from the indexed column's row.
  const CassIndexMeta* index = cass_table_meta_index_by_name(
      cass_keyspace_meta_table_by_name(ks, "users"), "users_name_idx");
  ASSERT_NE(nullptr, index);
  EXPECT_EQ(CASS_INDEX_TYPE_COMPOSITES, cass_index_meta_type(index));
  EXPECT_EQ("name", text_of(cass_index_meta_target, index));
  // The row holds the options as the JSON text {}, and the accessor must still present a map, here
  // an empty one.
  EXPECT_EQ(CASS_VALUE_TYPE_MAP, cass_value_type(cass_index_meta_options(index)));
}

TEST_F(SchemaApiTest, IteratorGettersCheckTheIteratorType) {
  IteratorPtr keyspaces(cass_iterator_keyspaces_from_schema_meta(meta.get()));
  // Moves to the first keyspace before the getters are tried. Otherwise the nulls expected below
  // could just mean that the iterator has no current item yet.
  ASSERT_TRUE(cass_iterator_next(keyspaces.get()));
  EXPECT_NE(nullptr, cass_iterator_get_keyspace_meta(keyspaces.get()));
  EXPECT_EQ(nullptr, cass_iterator_get_table_meta(keyspaces.get()));
  EXPECT_EQ(nullptr, cass_iterator_get_materialized_view_meta(keyspaces.get()));
  EXPECT_EQ(nullptr, cass_iterator_get_user_type(keyspaces.get()));
  EXPECT_EQ(nullptr, cass_iterator_get_function_meta(keyspaces.get()));
  EXPECT_EQ(nullptr, cass_iterator_get_aggregate_meta(keyspaces.get()));
  EXPECT_EQ(nullptr, cass_iterator_get_column_meta(keyspaces.get()));
  EXPECT_EQ(nullptr, cass_iterator_get_index_meta(keyspaces.get()));
  EXPECT_EQ(nullptr, cass_iterator_get_meta_field_value(keyspaces.get()));
  const char* name = nullptr;
  size_t length = 0;
  // This getter returns an error code instead of a pointer, so a wrong iterator type is reported
  // as bad parameters.
  EXPECT_EQ(CASS_ERROR_LIB_BAD_PARAMETERS,
            cass_iterator_get_meta_field_name(keyspaces.get(), &name, &length));

  // Types as the iterators report them.
  struct Case {
    const char* what;
    CassIterator* iterator;
    CassIteratorType type;
  };
  // users has two indexes and two views, and ks has at least one item of the other kinds, so each
  // iterator in the table below can make the one step the loop expects.
  const CassTableMeta* users = cass_keyspace_meta_table_by_name(ks, "users");
  const Case cases[] = {
      {"fields", cass_iterator_fields_from_keyspace_meta(ks), CASS_ITERATOR_TYPE_META_FIELD},
      {"keyspaces", cass_iterator_keyspaces_from_schema_meta(meta.get()),
       CASS_ITERATOR_TYPE_KEYSPACE_META},
      {"tables", cass_iterator_tables_from_keyspace_meta(ks), CASS_ITERATOR_TYPE_TABLE_META},
      {"types", cass_iterator_user_types_from_keyspace_meta(ks), CASS_ITERATOR_TYPE_TYPE_META},
      {"functions", cass_iterator_functions_from_keyspace_meta(ks),
       CASS_ITERATOR_TYPE_FUNCTION_META},
      {"aggregates", cass_iterator_aggregates_from_keyspace_meta(ks),
       CASS_ITERATOR_TYPE_AGGREGATE_META},
      {"columns", cass_iterator_columns_from_table_meta(users), CASS_ITERATOR_TYPE_COLUMN_META},
      {"indexes", cass_iterator_indexes_from_table_meta(users), CASS_ITERATOR_TYPE_INDEX_META},
      {"keyspace views", cass_iterator_materialized_views_from_keyspace_meta(ks),
       CASS_ITERATOR_TYPE_MATERIALIZED_VIEW_META},
      {"table views", cass_iterator_materialized_views_from_table_meta(users),
       CASS_ITERATOR_TYPE_MATERIALIZED_VIEW_META},
  };
  // The table holds raw iterators. Each is handed to an IteratorPtr at the start of its turn, so
  // it is freed however the turn ends; the null check uses continue so that the remaining
  // iterators are still reached and freed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    IteratorPtr iterator(c.iterator);
    EXPECT_NE(nullptr, iterator);
    if (!iterator) continue;
    EXPECT_EQ(c.type, cass_iterator_type(iterator.get()));
    EXPECT_TRUE(cass_iterator_next(iterator.get()));
    // Only a field iterator answers the field getters, only a keyspace iterator the keyspace one.
    EXPECT_EQ(c.type == CASS_ITERATOR_TYPE_META_FIELD,
              cass_iterator_get_meta_field_value(iterator.get()) != nullptr);
    EXPECT_EQ(c.type == CASS_ITERATOR_TYPE_KEYSPACE_META,
              cass_iterator_get_keyspace_meta(iterator.get()) != nullptr);
  }

  // A value iterator is not a schema iterator.
  const CassValue* options =
      cass_index_meta_options(cass_table_meta_index_by_name(users, "custom_idx"));
  // Iterates over the options map of custom_idx, which has two entries. Stepping onto the first
  // one means the nulls that follow come from the iterator type, not from a missing current item.
  IteratorPtr map(cass_iterator_from_map(options));
  ASSERT_NE(nullptr, map);
  ASSERT_TRUE(cass_iterator_next(map.get()));
  EXPECT_EQ(nullptr, cass_iterator_get_meta_field_value(map.get()));
  EXPECT_EQ(nullptr, cass_iterator_get_column_meta(map.get()));
  // Shows that the map iterator still works through its own getter; class_name is the first entry
  // of the row.
  EXPECT_EQ("class_name", value_text(cass_iterator_get_map_key(map.get())));
}

TEST_F(SchemaApiTest, NullHandlesGiveNullsZerosAndErrors) {
  // Must return without effect, so callers can free a handle that was not obtained.
  cass_schema_meta_free(nullptr);
  EXPECT_EQ(0u, cass_schema_meta_snapshot_version(nullptr));
  EXPECT_EQ(0, cass_schema_meta_version(nullptr).major_version);
  EXPECT_EQ(nullptr, cass_schema_meta_keyspace_by_name(nullptr, "ks"));
  EXPECT_EQ(nullptr, cass_schema_meta_keyspace_by_name(meta.get(), nullptr));
  // A null handle gives a null iterator, not an empty one, here and in the other iterator
  // constructors below.
  EXPECT_EQ(nullptr, cass_iterator_keyspaces_from_schema_meta(nullptr));
  // The cast names the type from which text_of deduces its template parameter; no_table and the
  // similar variables below serve the same purpose.
  EXPECT_EQ("", text_of(cass_keyspace_meta_name, static_cast<const CassKeyspaceMeta*>(nullptr)));
  EXPECT_EQ(nullptr, cass_keyspace_meta_table_by_name(nullptr, "users"));
  EXPECT_EQ(nullptr, cass_keyspace_meta_table_by_name(ks, nullptr));
  // The length 5 claims text behind a null pointer. The lookup must give null instead of reading
  // those bytes.
  EXPECT_EQ(nullptr, cass_keyspace_meta_table_by_name_n(ks, nullptr, 5));
  EXPECT_EQ(nullptr, cass_keyspace_meta_field_by_name(nullptr, "x"));
  EXPECT_EQ(nullptr, cass_keyspace_meta_user_type_by_name(nullptr, "address"));
  EXPECT_EQ(nullptr, cass_keyspace_meta_function_by_name(nullptr, "avg", "int"));
  EXPECT_EQ(nullptr, cass_keyspace_meta_aggregate_by_name(nullptr, "agg", "int"));
  EXPECT_EQ(nullptr, cass_iterator_tables_from_keyspace_meta(nullptr));
  EXPECT_EQ(nullptr, cass_iterator_materialized_views_from_keyspace_meta(nullptr));
  EXPECT_EQ(nullptr, cass_iterator_user_types_from_keyspace_meta(nullptr));
  EXPECT_EQ(nullptr, cass_iterator_functions_from_keyspace_meta(nullptr));
  EXPECT_EQ(nullptr, cass_iterator_aggregates_from_keyspace_meta(nullptr));
  EXPECT_EQ(nullptr, cass_iterator_fields_from_keyspace_meta(nullptr));

  const CassTableMeta* no_table = nullptr;
  EXPECT_EQ("", text_of(cass_table_meta_name, no_table));
  EXPECT_EQ(0u, cass_table_meta_column_count(nullptr));
  EXPECT_EQ(nullptr, cass_table_meta_column(nullptr, 0));
  EXPECT_EQ(nullptr, cass_table_meta_column_by_name(nullptr, "id"));
  EXPECT_EQ(0u, cass_table_meta_partition_key_count(nullptr));
  EXPECT_EQ(nullptr, cass_table_meta_partition_key(nullptr, 0));
  EXPECT_EQ(0u, cass_table_meta_clustering_key_count(nullptr));
  EXPECT_EQ(nullptr, cass_table_meta_clustering_key(nullptr, 0));
  EXPECT_EQ(CASS_CLUSTERING_ORDER_NONE, cass_table_meta_clustering_key_order(nullptr, 0));
  EXPECT_EQ(nullptr, cass_table_meta_field_by_name(nullptr, "comment"));
  EXPECT_EQ(nullptr, cass_iterator_columns_from_table_meta(nullptr));
  EXPECT_EQ(nullptr, cass_iterator_fields_from_table_meta(nullptr));
  EXPECT_EQ(0u, cass_table_meta_index_count(nullptr));
  EXPECT_EQ(nullptr, cass_table_meta_index(nullptr, 0));
  EXPECT_EQ(nullptr, cass_table_meta_index_by_name(nullptr, "i"));
  EXPECT_EQ(nullptr, cass_iterator_indexes_from_table_meta(nullptr));
  EXPECT_EQ(0u, cass_table_meta_materialized_view_count(nullptr));
  EXPECT_EQ(nullptr, cass_table_meta_materialized_view(nullptr, 0));
  EXPECT_EQ(nullptr, cass_table_meta_materialized_view_by_name(nullptr, "v"));
  EXPECT_EQ(nullptr, cass_iterator_materialized_views_from_table_meta(nullptr));
  EXPECT_EQ(nullptr, cass_materialized_view_meta_base_table(nullptr));
  EXPECT_EQ(0u, cass_materialized_view_meta_column_count(nullptr));
  EXPECT_EQ(nullptr, cass_iterator_columns_from_materialized_view_meta(nullptr));

  const CassColumnMeta* no_column = nullptr;
  EXPECT_EQ("", text_of(cass_column_meta_name, no_column));
  // The kinds have no value for "none" in use here: a null column reports REGULAR, so the kind
  // alone does not tell a caller that the column exists.
  EXPECT_EQ(CASS_COLUMN_TYPE_REGULAR, cass_column_meta_type(nullptr));
  EXPECT_EQ(nullptr, cass_column_meta_data_type(nullptr));
  EXPECT_EQ(nullptr, cass_iterator_fields_from_column_meta(nullptr));
  const CassIndexMeta* no_index = nullptr;
  EXPECT_EQ("", text_of(cass_index_meta_target, no_index));
  EXPECT_EQ(CASS_INDEX_TYPE_UNKNOWN, cass_index_meta_type(nullptr));
  EXPECT_EQ(nullptr, cass_index_meta_options(nullptr));

  const CassFunctionMeta* no_function = nullptr;
  EXPECT_EQ("", text_of(cass_function_meta_body, no_function));
  EXPECT_EQ(cass_false, cass_function_meta_called_on_null_input(nullptr));
  EXPECT_EQ(0u, cass_function_meta_argument_count(nullptr));
  // Null handle and null outputs together: the handle is reported as bad parameters, a different
  // code from the out-of-bounds index of a real function.
  EXPECT_EQ(CASS_ERROR_LIB_BAD_PARAMETERS,
            cass_function_meta_argument(nullptr, 0, nullptr, nullptr, nullptr));
  EXPECT_EQ(nullptr, cass_function_meta_argument_type_by_name(nullptr, "x"));
  EXPECT_EQ(nullptr, cass_function_meta_return_type(nullptr));
  const CassAggregateMeta* no_aggregate = nullptr;
  EXPECT_EQ("", text_of(cass_aggregate_meta_full_name, no_aggregate));
  EXPECT_EQ(0u, cass_aggregate_meta_argument_count(nullptr));
  EXPECT_EQ(nullptr, cass_aggregate_meta_argument_type(nullptr, 0));
  EXPECT_EQ(nullptr, cass_aggregate_meta_state_type(nullptr));
  EXPECT_EQ(nullptr, cass_aggregate_meta_state_func(nullptr));
  EXPECT_EQ(nullptr, cass_aggregate_meta_final_func(nullptr));
  EXPECT_EQ(nullptr, cass_aggregate_meta_init_cond(nullptr));
  EXPECT_EQ(nullptr, cass_iterator_fields_from_aggregate_meta(nullptr));

  EXPECT_EQ(nullptr, cass_iterator_get_keyspace_meta(nullptr));
  EXPECT_EQ(nullptr, cass_iterator_get_materialized_view_meta(nullptr));
  EXPECT_EQ(CASS_ERROR_LIB_BAD_PARAMETERS,
            cass_iterator_get_meta_field_name(nullptr, nullptr, nullptr));
  EXPECT_EQ(nullptr, cass_iterator_get_meta_field_value(nullptr));

  // Null output pointers are skipped.
  cass_table_meta_name(cass_keyspace_meta_table_by_name(ks, "users"), nullptr, nullptr);
}

// A handle taken before schema changes shows the old schema whatever the store does afterwards,
// also once the store has released everything it held; a new handle shows the new schema with a
// higher version.
TEST_F(SchemaApiTest, SnapshotStaysUnchangedAfterRefreshes) {
  // The reference text for the old handle; the same handle must render to it again after each
  // change to the store.
  const std::string before = render(meta.get());
  const uint32_t version = cass_schema_meta_snapshot_version(meta.get());
  // Makes sure the text contains a column with the user type, in the wording that the later
  // searches rely on. If render changed its format, the search for a missing function could pass
  // for the wrong reason.
  ASSERT_NE(std::string::npos, before.find("column addr frozen<address>"));

  // An ALTER TABLE of users (a new comment, a column less), a dropped function and keyspace.
  using qor_test::column_3_0;
  ResultPtr tables =
      qor_test::tables_3_0(pv)
          .row({{"keyspace_name", T("ks")}, {"table_name", T("users")}, {"comment", T("altered")}})
          .decode();
  // Empty results, not null pointers: update_table_or_view gets all four results dereferenced from
  // valid objects, and this change has no view or index rows.
  ResultPtr views = qor_test::views_3_0(pv).decode();
  ResultPtr columns = qor_test::columns_3_0(pv)
                          .row(column_3_0("ks", "users", "id", "partition_key", 0, "uuid"))
                          .row(column_3_0("ks", "users", "email", "regular", -1, "text"))
                          .decode();
  ResultPtr indexes = qor_test::indexes_3_0(pv).decode();
  metadata.update_table_or_view(pv, sv, tables.get(), views.get(), columns.get(), indexes.get());
  // Functions are dropped by full name, so avg(int,text) stays.
  metadata.drop_function("ks", "avg(int)");
  metadata.drop_keyspace("a");
  // Releases the test's own references to these rows, so what the snapshots below show must not
  // depend on them.
  tables.reset();
  columns.reset();

  SchemaMetaPtr after(take());
  // Strictly greater, so a caller can compare two versions to detect that the schema has changed.
  EXPECT_GT(cass_schema_meta_snapshot_version(after.get()), version);
  const std::string changed = render(after.get());
  EXPECT_NE(before, changed);
  EXPECT_NE(std::string::npos, changed.find("column email text"));
  // The trailing blank matches the separator that render writes after the full name.
  EXPECT_EQ(std::string::npos, changed.find("function avg(int) "));
  EXPECT_EQ(nullptr, cass_schema_meta_keyspace_by_name(after.get(), "a"));
  EXPECT_EQ(before, render(meta.get()));

  // A full refresh with an almost empty schema, then the store is cleared and destroyed: the
  // first handle still shows everything (ASan checks that nothing it reaches was freed).
  SchemaResults empty;
  empty.keyspaces = qor_test::keyspaces_3_0(pv).row({{"keyspace_name", T("fresh")}}).decode();
  // The other members are null and their updates are skipped, so after this refresh the store
  // holds the keyspace fresh and nothing else.
  full_refresh(&metadata, pv, sv, empty);
  SchemaMetaPtr fresh(take());
  EXPECT_EQ(std::vector<std::string>({"fresh"}),
            walk(cass_iterator_keyspaces_from_schema_meta(fresh.get()),
                 cass_iterator_get_keyspace_meta, cass_keyspace_meta_name));
  // Clearing the store and then freeing the second handle removes further owners of the old
  // objects. The first handle must keep what it shows alive by itself.
  metadata.clear();
  after.reset();
  EXPECT_EQ(before, render(meta.get()));
  const CassTableMeta* users = cass_keyspace_meta_table_by_name(
      cass_schema_meta_keyspace_by_name(meta.get(), "ks"), "users");
  // Read directly because render leaves out the values of table fields. It must be the original
  // comment, not "altered".
  EXPECT_EQ("people", value_text(cass_table_meta_field_by_name(users, "comment")));
}

TEST(SchemaApiStoreLifetimeTest, HandleOutlivesTheStore) {
  const int pv = 4;
  const VersionNumber sv(3, 0, 15);
  // Declared outside the inner block, so the handle is still there when the store is destroyed at
  // the end of that block.
  SchemaMetaPtr meta;
  std::string before;
  {
    Metadata metadata;
    full_refresh(&metadata, pv, sv, schema_3_0(pv));
    meta.reset(cass::new_schema_meta(metadata.schema_snapshot(pv, sv)));
    before = render(meta.get());
  }
  // Walks the snapshot again with no store left; the objects it reaches must be owned through the
  // handle.
  EXPECT_EQ(before, render(meta.get()));
}

} // namespace
