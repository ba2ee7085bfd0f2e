/*
 * Each table function here gives a ResultBuilder its keyspace and table name, declares the columns
 * and returns it by value without rows, ready for a test to add them. The legacy_ functions
 * describe tables in the system keyspace, the _3_0 ones tables in system_schema, and the caller
 * picks the group that fits the server it imitates. Only legacy_tables and legacy_columns take a
 * server version, since their column sets vary within the legacy group. column_3_0 goes with
 * columns_3_0: it makes a row whose keys repeat the column names declared there, so the two have
 * to change together.
 */
#include "schema_tables.hpp"

namespace qor_test {

namespace {

using C = ColumnType;

} // namespace

// Replication is spread over two text columns, strategy_class and strategy_options, where
// keyspaces_3_0 has a single map. A row made for one layout does not fit the other.
ResultBuilder legacy_keyspaces(int protocol_version) {
  ResultBuilder result(protocol_version, "system", "schema_keyspaces");
  result.column("keyspace_name", C::varchar())
      .column("durable_writes", C::boolean())
      .column("strategy_class", C::varchar())
      .column("strategy_options", C::varchar());
  return result;
}

// Structured settings such as caching and compression_parameters are plain text columns here,
// while table_options_3_0 declares its counterparts as maps. Cells for them therefore have to be
// built differently for the two generations.
ResultBuilder legacy_tables(int protocol_version, const cass::VersionNumber& server_version) {
  ResultBuilder result(protocol_version, "system", "schema_columnfamilies");
  result.column("keyspace_name", C::varchar())
      .column("columnfamily_name", C::varchar())
      .column("bloom_filter_fp_chance", C::double_())
      .column("caching", C::varchar())
      .column("column_aliases", C::varchar())
      .column("comment", C::varchar())
      .column("comparator", C::varchar())
      .column("compaction_strategy_class", C::varchar())
      .column("compaction_strategy_options", C::varchar())
      .column("compression_parameters", C::varchar())
      .column("default_validator", C::varchar())
      .column("gc_grace_seconds", C::int32())
      .column("key_aliases", C::varchar())
      .column("key_validator", C::varchar())
      .column("subcomparator", C::varchar())
      .column("type", C::varchar())
      .column("value_alias", C::varchar());
  // The bound is inclusive: 2.0.9 gets the 17 columns above, and 2.1.0 gets cf_id as an 18th. A
  // row for an older version should not carry a cf_id cell.
  if (server_version >= cass::VersionNumber(2, 1, 0)) result.column("cf_id", C::uuid());
  return result;
}

// Secondary indexes have no table of their own in this generation; the three index_ columns
// describe them on the row of the indexed column. Compare indexes_3_0.
ResultBuilder legacy_columns(int protocol_version, const cass::VersionNumber& server_version) {
  ResultBuilder result(protocol_version, "system", "schema_columns");
  result.column("keyspace_name", C::varchar())
      .column("columnfamily_name", C::varchar())
      .column("column_name", C::varchar())
      .column("component_index", C::int32())
      .column("index_name", C::varchar())
      .column("index_options", C::varchar())
      .column("index_type", C::varchar())
      .column("validator", C::varchar());
  // Only the major number counts, so any 1.x version yields eight columns and 2.0.0 already yields
  // nine.
  if (server_version.major_version() >= 2) result.column("type", C::varchar());
  return result;
}

// The two lists run in parallel: the type at position n belongs to the field name at position n,
// so a row needs lists of equal length.
ResultBuilder legacy_user_types(int protocol_version) {
  ResultBuilder result(protocol_version, "system", "schema_usertypes");
  result.column("keyspace_name", C::varchar())
      .column("type_name", C::varchar())
      .column("field_names", C::text_list())
      .column("field_types", C::text_list());
  return result;
}

// Overloads share a function_name and are told apart by signature, which exists beside
// argument_types here and is absent from functions_3_0.
ResultBuilder legacy_functions(int protocol_version) {
  ResultBuilder result(protocol_version, "system", "schema_functions");
  result.column("keyspace_name", C::varchar())
      .column("function_name", C::varchar())
      .column("signature", C::text_list())
      .column("argument_names", C::text_list())
      .column("argument_types", C::text_list())
      .column("body", C::varchar())
      .column("called_on_null_input", C::boolean())
      .column("language", C::varchar())
      .column("return_type", C::varchar());
  return result;
}

// initcond is a blob in this generation, so its cell holds the serialized state value;
// aggregates_3_0 declares the same column as text.
ResultBuilder legacy_aggregates(int protocol_version) {
  ResultBuilder result(protocol_version, "system", "schema_aggregates");
  result.column("keyspace_name", C::varchar())
      .column("aggregate_name", C::varchar())
      .column("signature", C::text_list())
      .column("argument_types", C::text_list())
      .column("final_func", C::varchar())
      .column("initcond", C::blob())
      .column("return_type", C::varchar())
      .column("state_func", C::varchar())
      .column("state_type", C::varchar());
  return result;
}

// The strategy class and its options share the replication map as ordinary entries, which replaces
// the two text columns of legacy_keyspaces.
ResultBuilder keyspaces_3_0(int protocol_version) {
  ResultBuilder result(protocol_version, "system_schema", "keyspaces");
  result.column("keyspace_name", C::varchar())
      .column("durable_writes", C::boolean())
      .column("replication", C::text_map());
  return result;
}

namespace {

// Appends the 12 columns that tables and views have in common to a builder that already holds its
// leading columns. It takes a pointer because it extends the caller's builder in place. A column
// added here shows up in both tables_3_0 and views_3_0, so one that belongs to a single table has
// to stay in that table's function.
void table_options_3_0(ResultBuilder* result) {
  result->column("bloom_filter_fp_chance", C::double_())
      .column("caching", C::text_map())
      .column("comment", C::varchar())
      .column("compaction", C::text_map())
      .column("compression", C::text_map())
      .column("crc_check_chance", C::double_())
      .column("dclocal_read_repair_chance", C::double_())
      .column("default_time_to_live", C::int32())
      .column("extensions", C::map(C::varchar(), C::blob()))
      .column("gc_grace_seconds", C::int32())
      .column("id", C::uuid())
      .column("speculative_retry", C::varchar());
}

} // namespace

// The result has 15 columns: two names, the 12 shared options and flags.
ResultBuilder tables_3_0(int protocol_version) {
  ResultBuilder result(protocol_version, "system_schema", "tables");
  result.column("keyspace_name", C::varchar()).column("table_name", C::varchar());
  table_options_3_0(&result);
  // Kept out of the shared helper because views_3_0 declares no flags column.
  result.column("flags", C::text_set());
  return result;
}

ResultBuilder views_3_0(int protocol_version) {
  ResultBuilder result(protocol_version, "system_schema", "views");
  result.column("keyspace_name", C::varchar()).column("view_name", C::varchar());
  // These four tie a view to its base table and have no place in tables_3_0. With the two names
  // and the 12 shared options they bring the view to 18 columns.
  result.column("base_table_id", C::uuid())
      .column("base_table_name", C::varchar())
      .column("include_all_columns", C::boolean())
      .column("where_clause", C::varchar());
  table_options_3_0(&result);
  return result;
}

// The column name is declared twice, as text and as a blob in column_name_bytes, so a row needs
// both cells; column_3_0 fills them from one string.
ResultBuilder columns_3_0(int protocol_version) {
  ResultBuilder result(protocol_version, "system_schema", "columns");
  result.column("keyspace_name", C::varchar())
      .column("table_name", C::varchar())
      .column("column_name", C::varchar())
      .column("clustering_order", C::varchar())
      .column("column_name_bytes", C::blob())
      .column("kind", C::varchar())
      .column("position", C::int32())
      .column("type", C::varchar());
  return result;
}

// One row describes one index, with its settings in a map, instead of the index_ columns that
// legacy_columns places on the column's own row.
ResultBuilder indexes_3_0(int protocol_version) {
  ResultBuilder result(protocol_version, "system_schema", "indexes");
  result.column("keyspace_name", C::varchar())
      .column("table_name", C::varchar())
      .column("index_name", C::varchar())
      .column("kind", C::varchar())
      .column("options", C::text_map());
  return result;
}

// The columns match legacy_user_types in name and type; only the keyspace and table name differ.
ResultBuilder types_3_0(int protocol_version) {
  ResultBuilder result(protocol_version, "system_schema", "types");
  result.column("keyspace_name", C::varchar())
      .column("type_name", C::varchar())
      .column("field_names", C::text_list())
      .column("field_types", C::text_list());
  return result;
}

// With no signature column, argument_types is what separates overloads of one function_name.
ResultBuilder functions_3_0(int protocol_version) {
  ResultBuilder result(protocol_version, "system_schema", "functions");
  result.column("keyspace_name", C::varchar())
      .column("function_name", C::varchar())
      .column("argument_types", C::text_list())
      .column("argument_names", C::text_list())
      .column("body", C::varchar())
      .column("called_on_null_input", C::boolean())
      .column("language", C::varchar())
      .column("return_type", C::varchar());
  return result;
}

// initcond is text here, so a blob cell written for legacy_aggregates does not match this column.
ResultBuilder aggregates_3_0(int protocol_version) {
  ResultBuilder result(protocol_version, "system_schema", "aggregates");
  result.column("keyspace_name", C::varchar())
      .column("aggregate_name", C::varchar())
      .column("argument_types", C::text_list())
      .column("final_func", C::varchar())
      .column("initcond", C::varchar())
      .column("return_type", C::varchar())
      .column("state_func", C::varchar())
      .column("state_type", C::varchar());
  return result;
}

// Fills all eight columns of columns_3_0, so a test need not add cells of its own. For example,
// ("ks", "t", "id", "partition_key", 0, "int") gives position 0 and the default clustering_order
// "none".
Cells column_3_0(const std::string& keyspace, const std::string& table, const std::string& column,
                 const std::string& kind, int32_t position, const std::string& type,
                 const std::string& clustering_order) {
  // Cells is a std::map, so iteration follows the sorted names and not the declared column order;
  // each key must be spelled exactly as in columns_3_0.
  return Cells{
      {"keyspace_name", Cell::text(keyspace)},  {"table_name", Cell::text(table)},
      {"column_name", Cell::text(column)},      {"clustering_order", Cell::text(clustering_order)},
      {"column_name_bytes", Cell::raw(column)}, {"kind", Cell::text(kind)},
      {"position", Cell::int32(position)},      {"type", Cell::text(type)}};
}

} // namespace qor_test
