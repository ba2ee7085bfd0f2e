// The readers of the schema tables: each turns the rows of one table (system_schema.* from 3.0,
// system.schema_* before) into the keyspace, table, view, column, index, user type, function
// and aggregate objects of the store's working copy.
#include "schema/metadata.hpp"

#include "core/logger.hpp"
#include "schema/metadata_support.hpp"

#include <set>
#include <utility>

namespace cass {

// Walks the rows of a schema query result with SchemaRows, finds or creates the keyspace a row
// names, and builds or refreshes the object the row describes; a row without its key names is
// logged and skipped. Table rows must be read before view, column and index rows, because those
// look their table up and pass over a row when it is not there. View rows likewise come before
// column rows, and legacy indexes after the columns they belong to. A null result has no rows and
// changes nothing.
void Metadata::InternalData::update_keyspaces(int protocol_version,
                                              const VersionNumber& server_version,
                                              const ResultResponse* result) {
  RefBufferHolder buffer = buffer_of(result);
  SchemaRows rows(result);
  while (rows.next()) {
    // The first row belongs to the result and later ones are decoded into a single reused row, so
    // this pointer describes the current row only until the following next().
    const Row* row = rows.row();
    std::string keyspace_name;
    if (!row->get_string_by_name("keyspace_name", &keyspace_name)) {
      LOG_ERROR("Unable to get column value for 'keyspace_name'");
      continue;
    }
    get_or_create_keyspace(keyspace_name)->update(protocol_version, server_version, buffer, row);
  }
}

// Makes a new TableMetadata for each row instead of changing the one already there. Columns and
// indexes are filled in afterwards by update_columns and by one of the two index readers.
void Metadata::InternalData::update_tables(int protocol_version,
                                           const VersionNumber& server_version,
                                           const NativeDataTypes& native_types,
                                           const ResultResponse* result, uint64_t serial) {
  // The key column was renamed in 3.0: for 2.2 this gives "columnfamily_name", for 3.0.0
  // "table_name".
  const char* table_column = table_column_name(server_version);
  RefBufferHolder buffer = buffer_of(result);
  KeyspaceMetadata* keyspace = nullptr;
  SchemaRows rows(result);
  while (rows.next()) {
    const Row* row = rows.row();
    std::string keyspace_name;
    std::string table_name;
    if (!row->get_string_by_name("keyspace_name", &keyspace_name) ||
        !row->get_string_by_name(table_column, &table_name)) {
      LOG_ERROR("Unable to get column value for 'keyspace_name' or '%s'", table_column);
      continue;
    }
    // Rows of one keyspace normally follow each other, so the lookup is done only when the name
    // changes. Rows in mixed order would still reach the right keyspace, at the price of more
    // lookups.
    if (keyspace == nullptr || keyspace->name() != keyspace_name) {
      keyspace = get_or_create_keyspace(keyspace_name);
    }
    TableMetadata::Ptr table(
        new TableMetadata(protocol_version, server_version, table_name, buffer, row));
    table->set_serial(serial);
    // Before 2.0.0 the keys come from the table's own fields, so every table gets them now,
    // also one that no columns row will name (a table without regular columns).
    if (is_before_2_0(server_version)) {
      table->build_keys_and_sort(protocol_version, server_version, native_types);
    }
    keyspace->add_table(table, serial);
  }
}

// A view is attached to its base table, so the base must already be in the same keyspace; a view
// whose base is not found is logged and left out.
void Metadata::InternalData::update_views(int protocol_version, const VersionNumber& server_version,
                                          const ResultResponse* result, uint64_t serial) {
  RefBufferHolder buffer = buffer_of(result);
  KeyspaceMetadata* keyspace = nullptr;
  // A set, so that a base with several views is sorted once: three views over two tables lead to
  // two sorts, run after the last row.
  std::set<TableMetadata*> updated_tables;
  SchemaRows rows(result);
  while (rows.next()) {
    const Row* row = rows.row();
    std::string keyspace_name;
    std::string view_name;
    if (!row->get_string_by_name("keyspace_name", &keyspace_name) ||
        !row->get_string_by_name("view_name", &view_name)) {
      LOG_ERROR("Unable to get column value for 'keyspace_name' and 'view_name'");
      continue;
    }
    if (keyspace == nullptr || keyspace->name() != keyspace_name) {
      keyspace = get_or_create_keyspace(keyspace_name);
    }
    std::string base_table_name;
    if (!row->get_string_by_name("base_table_name", &base_table_name)) {
      LOG_ERROR("Unable to get column value for 'base_table_name'");
      continue;
    }
    // Fetched with this update's serial because the base is about to be changed: the view is built
    // against this pointer and the base's views are sorted through it below.
    TableMetadata* base = keyspace->table_for_update(base_table_name, serial);
    if (base == nullptr) {
      LOG_ERROR("No table metadata for view with base table name '%s'", base_table_name.c_str());
      continue;
    }
    ViewMetadata::Ptr view(
        new ViewMetadata(protocol_version, server_version, view_name, buffer, row, base));
    view->set_serial(serial);
    keyspace->add_view(view, serial);
    updated_tables.insert(base);
  }
  for (TableMetadata* table : updated_tables)
    table->sort_views();
}

// The keyspace, table and column names that key a row of the columns tables (also read for the
// legacy index definitions); a row without them is logged and skipped.
static bool read_column_row_names(const Row* row, const char* table_column,
                                  std::string* keyspace_name, std::string* table_name,
                                  std::string* column_name) {
  // The && stops at the first name that fails and leaves the later strings untouched, so callers
  // pass fresh strings for each row and use them only after a true result.
  if (row->get_string_by_name("keyspace_name", keyspace_name) &&
      row->get_string_by_name(table_column, table_name) &&
      row->get_string_by_name("column_name", column_name)) {
    return true;
  }
  LOG_ERROR("Unable to get column value for 'keyspace_name', '%s' or 'column_name'", table_column);
  return false;
}

// Rebuilds the column lists of tables and views. A table's rows must be adjacent: the first one
// clears its old columns, the following ones add to it, and the keys are built once the group has
// ended. If the rows of a table came in two separate runs, the second run would clear what the
// first had added.
void Metadata::InternalData::update_columns(int protocol_version,
                                            const VersionNumber& server_version,
                                            const NativeDataTypes& native_types,
                                            const ResultResponse* result, uint64_t serial) {
  const char* table_column = table_column_name(server_version);
  RefBufferHolder buffer = buffer_of(result);
  KeyspaceMetadata* keyspace = nullptr;
  // Tells "no group open yet" apart from a group whose name was already looked up without success;
  // in the second case the remaining rows of that name are passed over without another lookup.
  bool has_table_name = false;
  std::string table_name;
  TableMetadataBase* table = nullptr;
  SchemaRows rows(result);
  while (rows.next()) {
    const Row* row = rows.row();
    std::string keyspace_name;
    std::string row_table_name;
    std::string column_name;
    if (!read_column_row_names(row, table_column, &keyspace_name, &row_table_name, &column_name)) {
      continue;
    }
    if (keyspace == nullptr || keyspace->name() != keyspace_name) {
      keyspace = get_or_create_keyspace(keyspace_name);
      // Two keyspaces may have tables of the same name. Without this reset, rows of ks1.t followed
      // by rows of ks2.t would look like one group, and the columns of the second would land in
      // the first.
      has_table_name = false;
    }
    if (!has_table_name || row_table_name != table_name) {
      // A new name closes the group before it. The pointer outlives a change of keyspace, so the
      // last table of one keyspace is built when the first row of the next arrives. For the rows
      // t1, t1, t2, t1 is built at the third row and t2 after the loop.
      if (table != nullptr) {
        table->build_keys_and_sort(protocol_version, server_version, native_types);
      }
      has_table_name = true;
      table_name = row_table_name;
      table = keyspace->table_for_update(table_name, serial);
      // Columns of views come in the same rows as those of tables, so a name that is no table is
      // tried as a view.
      if (table == nullptr) table = keyspace->view_for_update(table_name, serial);
      if (table != nullptr) table->clear_columns();
    }
    if (table != nullptr) {
      table->add_column(ColumnMetadata::Ptr(new ColumnMetadata(
          protocol_version, server_version, native_types, keyspace, column_name, buffer, row)));
    }
  }
  // No later row closes the last group, so it is built here; the pointer is still null when no row
  // led to a table or view.
  if (table != nullptr) table->build_keys_and_sort(protocol_version, server_version, native_types);
}

// Before 3.0 an index is described by fields of its column, so this goes over the rows of the
// columns table again and needs the columns that update_columns has added.
void Metadata::InternalData::update_legacy_indexes(int protocol_version,
                                                   const VersionNumber& server_version,
                                                   const ResultResponse* result, uint64_t serial) {
  const char* table_column = table_column_name(server_version);
  RefBufferHolder buffer = buffer_of(result);
  KeyspaceMetadata* keyspace = nullptr;
  bool has_table_name = false;
  std::string table_name;
  TableMetadata* table = nullptr;
  SchemaRows rows(result);
  while (rows.next()) {
    const Row* row = rows.row();
    std::string keyspace_name;
    std::string row_table_name;
    std::string column_name;
    if (!read_column_row_names(row, table_column, &keyspace_name, &row_table_name, &column_name)) {
      continue;
    }
    if (keyspace == nullptr || keyspace->name() != keyspace_name) {
      keyspace = get_or_create_keyspace(keyspace_name);
      has_table_name = false;
    }
    if (!has_table_name || row_table_name != table_name) {
      has_table_name = true;
      table_name = row_table_name;
      table = keyspace->table_for_update(table_name, serial);
      // Done at the first row of the table, whether or not a column has an index, so a table whose
      // last index was dropped ends with an empty list.
      if (table != nullptr) table->clear_indexes();
    }
    if (table == nullptr) continue;
    const ColumnMetadata* column = table->get_column(column_name);
    // The column is looked up by name in the table, and a row whose column is not there gives no
    // index.
    if (column == nullptr) continue;
    const Value* index_type = column->get_field("index_type");
    // The index type decides whether the column is indexed at all: a missing, null or non-text
    // value means there is none, which is normal and therefore not logged.
    if (index_type == nullptr || index_type->is_null() || !is_text(index_type)) continue;
    std::string index_name = column->get_string_field("index_name");
    table->add_index(IndexMetadata::from_legacy(protocol_version, index_name, column, buffer, row));
  }
}

// Reads index rows that name the index directly, so unlike update_legacy_indexes it needs no
// column lookup. The grouping is the same: the first row of a table clears its old indexes and the
// adjacent rows after it add the new ones. Only tables are looked up, not views.
void Metadata::InternalData::update_indexes(int protocol_version,
                                            const VersionNumber& server_version,
                                            const ResultResponse* result, uint64_t serial) {
  (void)protocol_version;
  (void)server_version;
  RefBufferHolder buffer = buffer_of(result);
  KeyspaceMetadata* keyspace = nullptr;
  bool has_table_name = false;
  std::string table_name;
  TableMetadata* table = nullptr;
  SchemaRows rows(result);
  while (rows.next()) {
    const Row* row = rows.row();
    std::string keyspace_name;
    std::string row_table_name;
    std::string index_name;
    if (!row->get_string_by_name("keyspace_name", &keyspace_name) ||
        !row->get_string_by_name("table_name", &row_table_name) ||
        !row->get_string_by_name("index_name", &index_name)) {
      LOG_ERROR("Unable to get column value for 'keyspace_name', 'table_name' or 'index_name'");
      continue;
    }
    if (keyspace == nullptr || keyspace->name() != keyspace_name) {
      keyspace = get_or_create_keyspace(keyspace_name);
      has_table_name = false;
    }
    if (!has_table_name || row_table_name != table_name) {
      has_table_name = true;
      table_name = row_table_name;
      table = keyspace->table_for_update(table_name, serial);
      if (table != nullptr) table->clear_indexes();
    }
    if (table != nullptr) table->add_index(IndexMetadata::from_row(index_name, buffer, row));
  }
}

// Refreshes the field list of each user type in place. Names and types arrive as two parallel
// lists that are paired by position, and a row where either list is null leaves the type
// untouched.
void Metadata::InternalData::update_user_types(int protocol_version,
                                               const VersionNumber& server_version,
                                               const NativeDataTypes& native_types,
                                               const ResultResponse* result) {
  (void)protocol_version;
  KeyspaceMetadata* keyspace = nullptr;
  SchemaRows rows(result);
  while (rows.next()) {
    const Row* row = rows.row();
    std::string keyspace_name;
    std::string type_name;
    if (!row->get_string_by_name("keyspace_name", &keyspace_name) ||
        !row->get_string_by_name("type_name", &type_name)) {
      LOG_ERROR("Unable to get column value for 'keyspace_name' or 'type_name'");
      continue;
    }
    if (keyspace == nullptr || keyspace->name() != keyspace_name) {
      keyspace = get_or_create_keyspace(keyspace_name);
    }

    const Value* names = row->get_by_name("field_names");
    if (names == nullptr || names->is_null()) {
      LOG_ERROR("'field_name's column for keyspace \"%s\" and type \"%s\" is null",
                keyspace_name.c_str(), type_name.c_str());
      continue;
    }
    const Value* types = row->get_by_name("field_types");
    if (types == nullptr || types->is_null()) {
      LOG_ERROR("'field_type's column for keyspace '%s' and type '%s' is null",
                keyspace_name.c_str(), type_name.c_str());
      continue;
    }

    // Obtained before the fields are parsed, because the check for a type that contains itself
    // needs this object to compare with.
    UserTypePtr user_type = keyspace->get_or_create_user_type(type_name, false);
    std::vector<Item> name_items = collection_items(names);
    std::vector<Item> type_items = collection_items(types);
    UserType::FieldVec fields;
    for (size_t i = 0; i < name_items.size(); ++i) {
      // collection_items stops at an item that does not fit its content, so the lists can differ
      // in length. With three names and two types, i = 2 has no type to read.
      if (i >= type_items.size()) {
        LOG_ERROR("The number of 'field_type's doesn\"t match the number of field_names for "
                  "keyspace \"%s\" and type \"%s\"",
                  keyspace_name.c_str(), type_name.c_str());
        break;
      }
      if (name_items[i].is_null() || type_items[i].is_null()) {
        LOG_ERROR("'field_name' or 'field_type' is null for keyspace \"%s\" and type \"%s\"",
                  keyspace_name.c_str(), type_name.c_str());
        break;
      }
      std::string field_name = name_items[i].text().to_string();
      std::string text = type_items[i].text().to_string();
      DataType::ConstPtr type;
      // From 3.0 the types are written as CQL names, which are parsed with the keyspace at hand;
      // earlier servers give class names, which are parsed without it.
      if (is_from_3_0(server_version)) {
        type = DataTypeCqlNameParser::parse(text, native_types, keyspace, false);
      } else {
        type = DataTypeClassNameParser::parse_one(text, native_types);
      }
      // A field may not contain its own type: such a type has no finite value and would make
      // every walk over it endless.
      if (!type || refers_to(type.get(), user_type.get(), 0)) {
        LOG_ERROR("Invalid 'field_type' for field \"%s\", keyspace \"%s\" and type \"%s\"",
                  field_name.c_str(), keyspace_name.c_str(), type_name.c_str());
        break;
      }
      fields.push_back(UserType::Field(field_name, type));
    }
    // Every column, field and argument naming the type refers to this object, so they all see
    // the new fields; the old list stays intact for readers still walking it.
    user_type->replace_fields(fields);
  }
}

namespace {

// The rows of a function or an aggregate table in order, each with its keyspace, its name (from
// name_column) and its signature; a row without them is logged and skipped.
template <class GetKeyspace, class Add>
void for_each_signed_row(const VersionNumber& server_version, const ResultResponse* result,
                         const char* name_column, GetKeyspace get_keyspace, Add add) {
  // This column was renamed in 3.0 too: "argument_types" from then on, "signature" before.
  const char* signature_column = signature_column_name(server_version);
  KeyspaceMetadata* keyspace = nullptr;
  SchemaRows rows(result);
  while (rows.next()) {
    const Row* row = rows.row();
    const Value* signature = row->get_by_name(signature_column);
    std::string keyspace_name;
    std::string name;
    if (signature == nullptr || !row->get_string_by_name("keyspace_name", &keyspace_name) ||
        !row->get_string_by_name(name_column, &name)) {
      LOG_ERROR("Unable to get column value for 'keyspace_name', '%s' or 'signature'",
                name_column);
      continue;
    }
    if (keyspace == nullptr || keyspace->name() != keyspace_name) {
      // Keyspaces are reached through a callback because this free function has no access to the
      // store; it runs only when the keyspace name changes.
      keyspace = get_keyspace(keyspace_name);
    }
    // The signature and the row are valid only during this call, since the next step of the loop
    // may overwrite the reused row.
    add(keyspace, name, signature, row);
  }
}

} // namespace

// The signature goes into each function along with its name, because overloads share a name and
// differ only in their argument types.
void Metadata::InternalData::update_functions(int protocol_version,
                                              const VersionNumber& server_version,
                                              const NativeDataTypes& native_types,
                                              const ResultResponse* result) {
  RefBufferHolder buffer = buffer_of(result);
  for_each_signed_row(
      server_version, result, "function_name",
      [this](const std::string& name) { return get_or_create_keyspace(name); },
      [&](KeyspaceMetadata* keyspace, const std::string& name, const Value* signature,
          const Row* row) {
        keyspace->add_function(FunctionMetadata::Ptr(new FunctionMetadata(
            protocol_version, server_version, native_types, name, signature, keyspace, buffer,
            row)));
      });
}

// Follows the same path as update_functions with another name column and object type. The keyspace
// is handed to the constructor as well as receiving the finished aggregate.
void Metadata::InternalData::update_aggregates(int protocol_version,
                                               const VersionNumber& server_version,
                                               const NativeDataTypes& native_types,
                                               const ResultResponse* result) {
  RefBufferHolder buffer = buffer_of(result);
  for_each_signed_row(
      server_version, result, "aggregate_name",
      [this](const std::string& name) { return get_or_create_keyspace(name); },
      [&](KeyspaceMetadata* keyspace, const std::string& name, const Value* signature,
          const Row* row) {
        keyspace->add_aggregate(AggregateMetadata::Ptr(new AggregateMetadata(
            protocol_version, server_version, native_types, name, signature, keyspace, buffer,
            row)));
      });
}

} // namespace cass
