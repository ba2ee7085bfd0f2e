#include "schema/schema_api.hpp"

#include "core/c_boundary.hpp"

#include <cstring>
#include <exception>
#include <new>
#include <vector>

namespace cass {

CassSchemaMeta* new_schema_meta(const Metadata::SchemaSnapshot& snapshot) {
  return reinterpret_cast<CassSchemaMeta*>(new (std::nothrow) Metadata::SchemaSnapshot(snapshot));
}

void append_function_signature(StringRef arguments, std::string* name) {
  std::vector<std::string> pieces;
  size_t start = 0;
  while (start <= arguments.size()) {
    size_t comma = arguments.find(",", start);
    if (comma == StringRef::npos) comma = arguments.size();
    pieces.push_back(arguments.substr(start, comma - start).to_string());
    start = comma + 1;
  }
  *name = Metadata::full_function_name(*name, pieces);
}

} // namespace cass

// ---------------------------------------------------------------------------------------------
// C interface
// ---------------------------------------------------------------------------------------------

namespace {

using cass::AggregateMetadata;
using cass::ColumnMetadata;
using cass::DataType;
using cass::FunctionMetadata;
using cass::IndexMetadata;
using cass::Iterator;
using cass::KeyspaceMetadata;
using cass::Metadata;
using cass::MetadataBase;
using cass::MetadataFieldIterator;
using cass::StringRef;
using cass::TableMetadata;
using cass::TableMetadataBase;
using cass::Value;
using cass::ViewMetadata;

using SchemaSnapshot = Metadata::SchemaSnapshot;

// Handles are the objects themselves, seen through an opaque type.
#define SCHEMA_HANDLE(Handle, Impl)                                                                \
  inline const Impl* to_impl(const Handle* handle) {                                               \
    return reinterpret_cast<const Impl*>(handle);                                                  \
  }                                                                                                \
  inline const Handle* to_handle(const Impl* impl) {                                               \
    return reinterpret_cast<const Handle*>(impl);                                                  \
  }

SCHEMA_HANDLE(CassSchemaMeta, SchemaSnapshot)
SCHEMA_HANDLE(CassKeyspaceMeta, KeyspaceMetadata)
SCHEMA_HANDLE(CassTableMeta, TableMetadata)
SCHEMA_HANDLE(CassMaterializedViewMeta, ViewMetadata)
SCHEMA_HANDLE(CassColumnMeta, ColumnMetadata)
SCHEMA_HANDLE(CassIndexMeta, IndexMetadata)
SCHEMA_HANDLE(CassFunctionMeta, FunctionMetadata)
SCHEMA_HANDLE(CassAggregateMeta, AggregateMetadata)
SCHEMA_HANDLE(CassValue, Value)
SCHEMA_HANDLE(CassDataType, DataType)

#undef SCHEMA_HANDLE

inline const Iterator* to_impl(const CassIterator* iterator) {
  return reinterpret_cast<const Iterator*>(iterator);
}
inline CassIterator* to_handle(Iterator* iterator) {
  return reinterpret_cast<CassIterator*>(iterator);
}

// A name given by NUL-terminated text; null counts as empty.
inline size_t text_length(const char* text) {
  return text != nullptr ? std::strlen(text) : 0;
}

// Copies the caller's bytes into a key for the schema maps; a null pointer is the empty name.
// False when the copy cannot be made (no memory, an impossible length), which reads as a miss:
// nothing may throw across the C interface.
bool make_key(const char* name, size_t length, std::string* key) {
  try {
    if (name != nullptr) {
      key->assign(name, length);
    } else {
      key->clear();
    }
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

void write_text(StringRef text, const char** output, size_t* output_length) {
  if (output != nullptr) *output = text.data();
  if (output_length != nullptr) *output_length = text.size();
}

// Every text getter of a null handle writes the empty text.
template <class T, class Getter>
void object_text(const T* object, Getter getter, const char** output, size_t* output_length) {
  write_text(object != nullptr ? StringRef(getter(object)) : StringRef(), output, output_length);
}

const CassValue* field_by_name(const MetadataBase* object, const char* name, size_t length) {
  std::string key;
  if (object == nullptr || !make_key(name, length, &key)) return nullptr;
  return to_handle(object->get_field(key));
}

CassIterator* fields_iterator(const MetadataBase* object) {
  if (object == nullptr) return nullptr;
  return to_handle(new (std::nothrow)
                       MetadataFieldIterator(CASS_ITERATOR_TYPE_META_FIELD, object->fields()));
}

// A lookup by name in one of the schema's maps: find(key) gives the object or null.
template <class T, class Find>
auto find_by_name(const T* object, const char* name, size_t length, Find find)
    -> decltype(find(object, std::string())) {
  std::string key;
  if (object == nullptr || !make_key(name, length, &key)) return nullptr;
  return find(object, key);
}

// Key vectors are indexed by position in the key, and a position the server left unfilled is an
// empty slot. Callers see only the filled slots, counted and indexed in key order.
size_t key_count(const ColumnMetadata::Vec& key) {
  size_t count = 0;
  for (const ColumnMetadata::Ptr& column : key) {
    if (column) ++count;
  }
  return count;
}

// The slot of the index-th filled entry, or key.size() when there are fewer.
size_t key_slot(const ColumnMetadata::Vec& key, size_t index) {
  for (size_t slot = 0; slot < key.size(); ++slot) {
    if (!key[slot]) continue;
    if (index == 0) return slot;
    --index;
  }
  return key.size();
}

const ColumnMetadata* key_column(const ColumnMetadata::Vec& key, size_t index) {
  size_t slot = key_slot(key, index);
  return slot < key.size() ? key[slot].get() : nullptr;
}

// One body for tables and views.

void table_name(const TableMetadataBase* table, const char** name, size_t* name_length) {
  object_text(
      table, [](const TableMetadataBase* t) -> const std::string& { return t->name(); }, name,
      name_length);
}

size_t column_count(const TableMetadataBase* table) {
  return table != nullptr ? table->columns().size() : 0;
}

const CassColumnMeta* column_at(const TableMetadataBase* table, size_t index) {
  if (table == nullptr || index >= table->columns().size()) return nullptr;
  return to_handle(table->columns()[index].get());
}

const CassColumnMeta* column_by_name(const TableMetadataBase* table, const char* name,
                                     size_t length) {
  return to_handle(
      find_by_name(table, name, length, [](const TableMetadataBase* t, const std::string& key) {
        return t->get_column(key);
      }));
}

size_t partition_key_count(const TableMetadataBase* table) {
  return table != nullptr ? key_count(table->partition_key()) : 0;
}

const CassColumnMeta* partition_key(const TableMetadataBase* table, size_t index) {
  return table != nullptr ? to_handle(key_column(table->partition_key(), index)) : nullptr;
}

size_t clustering_key_count(const TableMetadataBase* table) {
  return table != nullptr ? key_count(table->clustering_key()) : 0;
}

const CassColumnMeta* clustering_key(const TableMetadataBase* table, size_t index) {
  return table != nullptr ? to_handle(key_column(table->clustering_key(), index)) : nullptr;
}

// The order of the same slot that clustering_key gives for index.
CassClusteringOrder clustering_key_order(const TableMetadataBase* table, size_t index) {
  if (table == nullptr) return CASS_CLUSTERING_ORDER_NONE;
  size_t slot = key_slot(table->clustering_key(), index);
  const std::vector<int32_t>& order = table->clustering_key_order();
  if (slot >= table->clustering_key().size() || slot >= order.size()) {
    return CASS_CLUSTERING_ORDER_NONE;
  }
  switch (order[slot]) {
  case CASS_CLUSTERING_ORDER_ASC: return CASS_CLUSTERING_ORDER_ASC;
  case CASS_CLUSTERING_ORDER_DESC: return CASS_CLUSTERING_ORDER_DESC;
  default: return CASS_CLUSTERING_ORDER_NONE;
  }
}

CassIterator* columns_iterator(const TableMetadataBase* table) {
  if (table == nullptr) return nullptr;
  return to_handle(new (std::nothrow) TableMetadataBase::ColumnIterator(
      CASS_ITERATOR_TYPE_COLUMN_META, table->columns()));
}

// Functions and aggregates are stored under name(argument types).
template <class T, class Find>
const T* find_overload(const KeyspaceMetadata* keyspace, const char* name, size_t name_length,
                       const char* arguments, size_t arguments_length, Find find) {
  std::string full_name;
  if (keyspace == nullptr || !make_key(name, name_length, &full_name)) return nullptr;
  try {
    cass::append_function_signature(
        arguments != nullptr ? StringRef(arguments, arguments_length) : StringRef(), &full_name);
  } catch (const std::exception&) {
    return nullptr;
  }
  return find(keyspace, full_name);
}

const FunctionMetadata* function_of(const KeyspaceMetadata* keyspace, const std::string& key) {
  return keyspace->get_function(key);
}

const AggregateMetadata* aggregate_of(const KeyspaceMetadata* keyspace, const std::string& key) {
  return keyspace->get_aggregate(key);
}

// The current item of a schema iterator of class I, or null for any other iterator and before
// the first next.
template <class I> const typename I::Item* current_item(const CassIterator* iterator) {
  const I* impl = dynamic_cast<const I*>(to_impl(iterator));
  return impl != nullptr ? impl->item() : nullptr;
}

// The object a current map item or vector element holds (a counted pointer), or null.
template <class I>
auto current_object(const CassIterator* iterator) -> decltype(current_item<I>(iterator)->get()) {
  const typename I::Item* item = current_item<I>(iterator);
  return item != nullptr ? item->get() : nullptr;
}

} // namespace

extern "C" {

// Snapshots.

CASS_EXPORT void cass_schema_meta_free(const CassSchemaMeta* schema_meta) {
  QOR_C_BEGIN
  delete to_impl(schema_meta);
  QOR_C_END()
}

CASS_EXPORT cass_uint32_t cass_schema_meta_snapshot_version(const CassSchemaMeta* schema_meta) {
  QOR_C_BEGIN
  return schema_meta != nullptr ? to_impl(schema_meta)->version() : 0;
  QOR_C_END(0)
}

CASS_EXPORT CassVersion cass_schema_meta_version(const CassSchemaMeta* schema_meta) {
  QOR_C_BEGIN
  CassVersion version = {0, 0, 0};
  if (schema_meta != nullptr) {
    const cass::VersionNumber& server = to_impl(schema_meta)->server_version();
    version.major_version = server.major_version();
    version.minor_version = server.minor_version();
    version.patch_version = server.patch_version();
  }
  return version;
  QOR_C_END(CassVersion{})
}

CASS_EXPORT const CassKeyspaceMeta*
cass_schema_meta_keyspace_by_name(const CassSchemaMeta* schema_meta, const char* keyspace) {
  QOR_C_BEGIN
  return cass_schema_meta_keyspace_by_name_n(schema_meta, keyspace, text_length(keyspace));
  QOR_C_END(nullptr)
}

CASS_EXPORT const CassKeyspaceMeta*
cass_schema_meta_keyspace_by_name_n(const CassSchemaMeta* schema_meta, const char* keyspace,
                                    size_t keyspace_length) {
  QOR_C_BEGIN
  return to_handle(find_by_name(
      to_impl(schema_meta), keyspace, keyspace_length,
      [](const SchemaSnapshot* s, const std::string& key) { return s->get_keyspace(key); }));
  QOR_C_END(nullptr)
}

CASS_EXPORT CassIterator*
cass_iterator_keyspaces_from_schema_meta(const CassSchemaMeta* schema_meta) {
  QOR_C_BEGIN
  if (schema_meta == nullptr) return nullptr;
  return to_handle(new (std::nothrow) Metadata::KeyspaceIterator(
      CASS_ITERATOR_TYPE_KEYSPACE_META, to_impl(schema_meta)->keyspaces()));
  QOR_C_END(nullptr)
}

// Keyspaces.

CASS_EXPORT void cass_keyspace_meta_name(const CassKeyspaceMeta* keyspace_meta, const char** name,
                                         size_t* name_length) {
  QOR_C_BEGIN
  object_text(
      to_impl(keyspace_meta),
      [](const KeyspaceMetadata* k) -> const std::string& { return k->name(); }, name, name_length);
  QOR_C_END()
}

CASS_EXPORT const CassValue* cass_keyspace_meta_field_by_name(const CassKeyspaceMeta* keyspace_meta,
                                                              const char* name) {
  QOR_C_BEGIN
  return field_by_name(to_impl(keyspace_meta), name, text_length(name));
  QOR_C_END(nullptr)
}

CASS_EXPORT const CassValue*
cass_keyspace_meta_field_by_name_n(const CassKeyspaceMeta* keyspace_meta, const char* name,
                                   size_t name_length) {
  QOR_C_BEGIN
  return field_by_name(to_impl(keyspace_meta), name, name_length);
  QOR_C_END(nullptr)
}

CASS_EXPORT const CassTableMeta*
cass_keyspace_meta_table_by_name(const CassKeyspaceMeta* keyspace_meta, const char* table) {
  QOR_C_BEGIN
  return cass_keyspace_meta_table_by_name_n(keyspace_meta, table, text_length(table));
  QOR_C_END(nullptr)
}

CASS_EXPORT const CassTableMeta*
cass_keyspace_meta_table_by_name_n(const CassKeyspaceMeta* keyspace_meta, const char* table,
                                   size_t table_length) {
  QOR_C_BEGIN
  return to_handle(find_by_name(
      to_impl(keyspace_meta), table, table_length,
      [](const KeyspaceMetadata* k, const std::string& key) { return k->get_table(key); }));
  QOR_C_END(nullptr)
}

CASS_EXPORT const CassMaterializedViewMeta*
cass_keyspace_meta_materialized_view_by_name(const CassKeyspaceMeta* keyspace_meta,
                                             const char* view) {
  QOR_C_BEGIN
  return cass_keyspace_meta_materialized_view_by_name_n(keyspace_meta, view, text_length(view));
  QOR_C_END(nullptr)
}

CASS_EXPORT const CassMaterializedViewMeta*
cass_keyspace_meta_materialized_view_by_name_n(const CassKeyspaceMeta* keyspace_meta,
                                               const char* view, size_t view_length) {
  QOR_C_BEGIN
  return to_handle(find_by_name(
      to_impl(keyspace_meta), view, view_length,
      [](const KeyspaceMetadata* k, const std::string& key) { return k->get_view(key); }));
  QOR_C_END(nullptr)
}

CASS_EXPORT const CassDataType*
cass_keyspace_meta_user_type_by_name(const CassKeyspaceMeta* keyspace_meta, const char* type) {
  QOR_C_BEGIN
  return cass_keyspace_meta_user_type_by_name_n(keyspace_meta, type, text_length(type));
  QOR_C_END(nullptr)
}

CASS_EXPORT const CassDataType*
cass_keyspace_meta_user_type_by_name_n(const CassKeyspaceMeta* keyspace_meta, const char* type,
                                       size_t type_length) {
  QOR_C_BEGIN
  return to_handle(static_cast<const DataType*>(find_by_name(
      to_impl(keyspace_meta), type, type_length,
      [](const KeyspaceMetadata* k, const std::string& key) { return k->get_user_type(key); })));
  QOR_C_END(nullptr)
}

CASS_EXPORT const CassFunctionMeta*
cass_keyspace_meta_function_by_name(const CassKeyspaceMeta* keyspace_meta, const char* name,
                                    const char* arguments) {
  QOR_C_BEGIN
  return cass_keyspace_meta_function_by_name_n(keyspace_meta, name, text_length(name), arguments,
                                               text_length(arguments));
  QOR_C_END(nullptr)
}

CASS_EXPORT const CassFunctionMeta*
cass_keyspace_meta_function_by_name_n(const CassKeyspaceMeta* keyspace_meta, const char* name,
                                      size_t name_length, const char* arguments,
                                      size_t arguments_length) {
  QOR_C_BEGIN
  return to_handle(find_overload<FunctionMetadata>(to_impl(keyspace_meta), name, name_length,
                                                   arguments, arguments_length, function_of));
  QOR_C_END(nullptr)
}

CASS_EXPORT const CassAggregateMeta*
cass_keyspace_meta_aggregate_by_name(const CassKeyspaceMeta* keyspace_meta, const char* name,
                                     const char* arguments) {
  QOR_C_BEGIN
  return cass_keyspace_meta_aggregate_by_name_n(keyspace_meta, name, text_length(name), arguments,
                                                text_length(arguments));
  QOR_C_END(nullptr)
}

CASS_EXPORT const CassAggregateMeta*
cass_keyspace_meta_aggregate_by_name_n(const CassKeyspaceMeta* keyspace_meta, const char* name,
                                       size_t name_length, const char* arguments,
                                       size_t arguments_length) {
  QOR_C_BEGIN
  return to_handle(find_overload<AggregateMetadata>(to_impl(keyspace_meta), name, name_length,
                                                    arguments, arguments_length, aggregate_of));
  QOR_C_END(nullptr)
}

CASS_EXPORT CassIterator*
cass_iterator_tables_from_keyspace_meta(const CassKeyspaceMeta* keyspace_meta) {
  QOR_C_BEGIN
  if (keyspace_meta == nullptr) return nullptr;
  return to_handle(new (std::nothrow) KeyspaceMetadata::TableIterator(
      CASS_ITERATOR_TYPE_TABLE_META, to_impl(keyspace_meta)->tables()));
  QOR_C_END(nullptr)
}

CASS_EXPORT CassIterator*
cass_iterator_materialized_views_from_keyspace_meta(const CassKeyspaceMeta* keyspace_meta) {
  QOR_C_BEGIN
  if (keyspace_meta == nullptr) return nullptr;
  return to_handle(new (std::nothrow) cass::ViewIteratorMap(to_impl(keyspace_meta)->views()));
  QOR_C_END(nullptr)
}

CASS_EXPORT CassIterator*
cass_iterator_user_types_from_keyspace_meta(const CassKeyspaceMeta* keyspace_meta) {
  QOR_C_BEGIN
  if (keyspace_meta == nullptr) return nullptr;
  return to_handle(new (std::nothrow) KeyspaceMetadata::TypeIterator(
      CASS_ITERATOR_TYPE_TYPE_META, to_impl(keyspace_meta)->user_types()));
  QOR_C_END(nullptr)
}

CASS_EXPORT CassIterator*
cass_iterator_functions_from_keyspace_meta(const CassKeyspaceMeta* keyspace_meta) {
  QOR_C_BEGIN
  if (keyspace_meta == nullptr) return nullptr;
  return to_handle(new (std::nothrow) KeyspaceMetadata::FunctionIterator(
      CASS_ITERATOR_TYPE_FUNCTION_META, to_impl(keyspace_meta)->functions()));
  QOR_C_END(nullptr)
}

CASS_EXPORT CassIterator*
cass_iterator_aggregates_from_keyspace_meta(const CassKeyspaceMeta* keyspace_meta) {
  QOR_C_BEGIN
  if (keyspace_meta == nullptr) return nullptr;
  return to_handle(new (std::nothrow) KeyspaceMetadata::AggregateIterator(
      CASS_ITERATOR_TYPE_AGGREGATE_META, to_impl(keyspace_meta)->aggregates()));
  QOR_C_END(nullptr)
}

CASS_EXPORT CassIterator*
cass_iterator_fields_from_keyspace_meta(const CassKeyspaceMeta* keyspace_meta) {
  QOR_C_BEGIN
  return fields_iterator(to_impl(keyspace_meta));
  QOR_C_END(nullptr)
}

// Tables.

CASS_EXPORT void cass_table_meta_name(const CassTableMeta* table_meta, const char** name,
                                      size_t* name_length) {
  QOR_C_BEGIN
  table_name(to_impl(table_meta), name, name_length);
  QOR_C_END()
}

CASS_EXPORT size_t cass_table_meta_column_count(const CassTableMeta* table_meta) {
  QOR_C_BEGIN
  return column_count(to_impl(table_meta));
  QOR_C_END(0)
}

CASS_EXPORT const CassColumnMeta* cass_table_meta_column(const CassTableMeta* table_meta,
                                                         size_t index) {
  QOR_C_BEGIN
  return column_at(to_impl(table_meta), index);
  QOR_C_END(nullptr)
}

CASS_EXPORT const CassColumnMeta* cass_table_meta_column_by_name(const CassTableMeta* table_meta,
                                                                 const char* column) {
  QOR_C_BEGIN
  return column_by_name(to_impl(table_meta), column, text_length(column));
  QOR_C_END(nullptr)
}

CASS_EXPORT const CassColumnMeta* cass_table_meta_column_by_name_n(const CassTableMeta* table_meta,
                                                                   const char* column,
                                                                   size_t column_length) {
  QOR_C_BEGIN
  return column_by_name(to_impl(table_meta), column, column_length);
  QOR_C_END(nullptr)
}

CASS_EXPORT size_t cass_table_meta_partition_key_count(const CassTableMeta* table_meta) {
  QOR_C_BEGIN
  return partition_key_count(to_impl(table_meta));
  QOR_C_END(0)
}

CASS_EXPORT const CassColumnMeta* cass_table_meta_partition_key(const CassTableMeta* table_meta,
                                                                size_t index) {
  QOR_C_BEGIN
  return partition_key(to_impl(table_meta), index);
  QOR_C_END(nullptr)
}

CASS_EXPORT size_t cass_table_meta_clustering_key_count(const CassTableMeta* table_meta) {
  QOR_C_BEGIN
  return clustering_key_count(to_impl(table_meta));
  QOR_C_END(0)
}

CASS_EXPORT const CassColumnMeta* cass_table_meta_clustering_key(const CassTableMeta* table_meta,
                                                                 size_t index) {
  QOR_C_BEGIN
  return clustering_key(to_impl(table_meta), index);
  QOR_C_END(nullptr)
}

CASS_EXPORT CassClusteringOrder
cass_table_meta_clustering_key_order(const CassTableMeta* table_meta, size_t index) {
  QOR_C_BEGIN
  return clustering_key_order(to_impl(table_meta), index);
  QOR_C_END(CASS_CLUSTERING_ORDER_NONE)
}

CASS_EXPORT const CassValue* cass_table_meta_field_by_name(const CassTableMeta* table_meta,
                                                           const char* name) {
  QOR_C_BEGIN
  return field_by_name(to_impl(table_meta), name, text_length(name));
  QOR_C_END(nullptr)
}

CASS_EXPORT const CassValue* cass_table_meta_field_by_name_n(const CassTableMeta* table_meta,
                                                             const char* name, size_t name_length) {
  QOR_C_BEGIN
  return field_by_name(to_impl(table_meta), name, name_length);
  QOR_C_END(nullptr)
}

CASS_EXPORT CassIterator* cass_iterator_columns_from_table_meta(const CassTableMeta* table_meta) {
  QOR_C_BEGIN
  return columns_iterator(to_impl(table_meta));
  QOR_C_END(nullptr)
}

CASS_EXPORT CassIterator* cass_iterator_fields_from_table_meta(const CassTableMeta* table_meta) {
  QOR_C_BEGIN
  return fields_iterator(to_impl(table_meta));
  QOR_C_END(nullptr)
}

CASS_EXPORT size_t cass_table_meta_index_count(const CassTableMeta* table_meta) {
  QOR_C_BEGIN
  return table_meta != nullptr ? to_impl(table_meta)->indexes().size() : 0;
  QOR_C_END(0)
}

CASS_EXPORT const CassIndexMeta* cass_table_meta_index(const CassTableMeta* table_meta,
                                                       size_t index) {
  QOR_C_BEGIN
  if (table_meta == nullptr || index >= to_impl(table_meta)->indexes().size()) return nullptr;
  return to_handle(to_impl(table_meta)->indexes()[index].get());
  QOR_C_END(nullptr)
}

CASS_EXPORT const CassIndexMeta* cass_table_meta_index_by_name(const CassTableMeta* table_meta,
                                                               const char* index) {
  QOR_C_BEGIN
  return cass_table_meta_index_by_name_n(table_meta, index, text_length(index));
  QOR_C_END(nullptr)
}

CASS_EXPORT const CassIndexMeta* cass_table_meta_index_by_name_n(const CassTableMeta* table_meta,
                                                                 const char* index,
                                                                 size_t index_length) {
  QOR_C_BEGIN
  return to_handle(find_by_name(
      to_impl(table_meta), index, index_length,
      [](const TableMetadata* t, const std::string& key) { return t->get_index(key); }));
  QOR_C_END(nullptr)
}

CASS_EXPORT CassIterator* cass_iterator_indexes_from_table_meta(const CassTableMeta* table_meta) {
  QOR_C_BEGIN
  if (table_meta == nullptr) return nullptr;
  return to_handle(new (std::nothrow) TableMetadata::IndexIterator(CASS_ITERATOR_TYPE_INDEX_META,
                                                                   to_impl(table_meta)->indexes()));
  QOR_C_END(nullptr)
}

CASS_EXPORT size_t cass_table_meta_materialized_view_count(const CassTableMeta* table_meta) {
  QOR_C_BEGIN
  return table_meta != nullptr ? to_impl(table_meta)->views().size() : 0;
  QOR_C_END(0)
}

CASS_EXPORT const CassMaterializedViewMeta*
cass_table_meta_materialized_view(const CassTableMeta* table_meta, size_t index) {
  QOR_C_BEGIN
  if (table_meta == nullptr || index >= to_impl(table_meta)->views().size()) return nullptr;
  return to_handle(to_impl(table_meta)->views()[index]);
  QOR_C_END(nullptr)
}

CASS_EXPORT const CassMaterializedViewMeta*
cass_table_meta_materialized_view_by_name(const CassTableMeta* table_meta, const char* view) {
  QOR_C_BEGIN
  return cass_table_meta_materialized_view_by_name_n(table_meta, view, text_length(view));
  QOR_C_END(nullptr)
}

CASS_EXPORT const CassMaterializedViewMeta*
cass_table_meta_materialized_view_by_name_n(const CassTableMeta* table_meta, const char* view,
                                            size_t view_length) {
  QOR_C_BEGIN
  return to_handle(find_by_name(
      to_impl(table_meta), view, view_length,
      [](const TableMetadata* t, const std::string& key) { return t->get_view(key); }));
  QOR_C_END(nullptr)
}

CASS_EXPORT CassIterator*
cass_iterator_materialized_views_from_table_meta(const CassTableMeta* table_meta) {
  QOR_C_BEGIN
  if (table_meta == nullptr) return nullptr;
  return to_handle(new (std::nothrow) cass::ViewIteratorVec(to_impl(table_meta)->views()));
  QOR_C_END(nullptr)
}

// Materialized views: the tables' bodies.

CASS_EXPORT void cass_materialized_view_meta_name(const CassMaterializedViewMeta* view_meta,
                                                  const char** name, size_t* name_length) {
  QOR_C_BEGIN
  table_name(to_impl(view_meta), name, name_length);
  QOR_C_END()
}

CASS_EXPORT const CassTableMeta*
cass_materialized_view_meta_base_table(const CassMaterializedViewMeta* view_meta) {
  QOR_C_BEGIN
  return view_meta != nullptr ? to_handle(to_impl(view_meta)->base_table()) : nullptr;
  QOR_C_END(nullptr)
}

CASS_EXPORT size_t
cass_materialized_view_meta_column_count(const CassMaterializedViewMeta* view_meta) {
  QOR_C_BEGIN
  return column_count(to_impl(view_meta));
  QOR_C_END(0)
}

CASS_EXPORT const CassColumnMeta*
cass_materialized_view_meta_column(const CassMaterializedViewMeta* view_meta, size_t index) {
  QOR_C_BEGIN
  return column_at(to_impl(view_meta), index);
  QOR_C_END(nullptr)
}

CASS_EXPORT const CassColumnMeta*
cass_materialized_view_meta_column_by_name(const CassMaterializedViewMeta* view_meta,
                                           const char* column) {
  QOR_C_BEGIN
  return column_by_name(to_impl(view_meta), column, text_length(column));
  QOR_C_END(nullptr)
}

CASS_EXPORT const CassColumnMeta*
cass_materialized_view_meta_column_by_name_n(const CassMaterializedViewMeta* view_meta,
                                             const char* column, size_t column_length) {
  QOR_C_BEGIN
  return column_by_name(to_impl(view_meta), column, column_length);
  QOR_C_END(nullptr)
}

CASS_EXPORT size_t
cass_materialized_view_meta_partition_key_count(const CassMaterializedViewMeta* view_meta) {
  QOR_C_BEGIN
  return partition_key_count(to_impl(view_meta));
  QOR_C_END(0)
}

CASS_EXPORT const CassColumnMeta*
cass_materialized_view_meta_partition_key(const CassMaterializedViewMeta* view_meta, size_t index) {
  QOR_C_BEGIN
  return partition_key(to_impl(view_meta), index);
  QOR_C_END(nullptr)
}

CASS_EXPORT size_t
cass_materialized_view_meta_clustering_key_count(const CassMaterializedViewMeta* view_meta) {
  QOR_C_BEGIN
  return clustering_key_count(to_impl(view_meta));
  QOR_C_END(0)
}

CASS_EXPORT const CassColumnMeta*
cass_materialized_view_meta_clustering_key(const CassMaterializedViewMeta* view_meta,
                                           size_t index) {
  QOR_C_BEGIN
  return clustering_key(to_impl(view_meta), index);
  QOR_C_END(nullptr)
}

CASS_EXPORT CassClusteringOrder cass_materialized_view_meta_clustering_key_order(
    const CassMaterializedViewMeta* view_meta, size_t index) {
  QOR_C_BEGIN
  return clustering_key_order(to_impl(view_meta), index);
  QOR_C_END(CASS_CLUSTERING_ORDER_NONE)
}

CASS_EXPORT const CassValue*
cass_materialized_view_meta_field_by_name(const CassMaterializedViewMeta* view_meta,
                                          const char* name) {
  QOR_C_BEGIN
  return field_by_name(to_impl(view_meta), name, text_length(name));
  QOR_C_END(nullptr)
}

CASS_EXPORT const CassValue*
cass_materialized_view_meta_field_by_name_n(const CassMaterializedViewMeta* view_meta,
                                            const char* name, size_t name_length) {
  QOR_C_BEGIN
  return field_by_name(to_impl(view_meta), name, name_length);
  QOR_C_END(nullptr)
}

CASS_EXPORT CassIterator*
cass_iterator_columns_from_materialized_view_meta(const CassMaterializedViewMeta* view_meta) {
  QOR_C_BEGIN
  return columns_iterator(to_impl(view_meta));
  QOR_C_END(nullptr)
}

CASS_EXPORT CassIterator*
cass_iterator_fields_from_materialized_view_meta(const CassMaterializedViewMeta* view_meta) {
  QOR_C_BEGIN
  return fields_iterator(to_impl(view_meta));
  QOR_C_END(nullptr)
}

// Columns.

CASS_EXPORT void cass_column_meta_name(const CassColumnMeta* column_meta, const char** name,
                                       size_t* name_length) {
  QOR_C_BEGIN
  object_text(
      to_impl(column_meta), [](const ColumnMetadata* c) -> const std::string& { return c->name(); },
      name, name_length);
  QOR_C_END()
}

CASS_EXPORT CassColumnType cass_column_meta_type(const CassColumnMeta* column_meta) {
  QOR_C_BEGIN
  if (column_meta == nullptr) return CASS_COLUMN_TYPE_REGULAR;
  return static_cast<CassColumnType>(to_impl(column_meta)->kind());
  QOR_C_END(CASS_COLUMN_TYPE_REGULAR)
}

CASS_EXPORT const CassDataType* cass_column_meta_data_type(const CassColumnMeta* column_meta) {
  QOR_C_BEGIN
  return column_meta != nullptr ? to_handle(to_impl(column_meta)->data_type().get()) : nullptr;
  QOR_C_END(nullptr)
}

CASS_EXPORT const CassValue* cass_column_meta_field_by_name(const CassColumnMeta* column_meta,
                                                            const char* name) {
  QOR_C_BEGIN
  return field_by_name(to_impl(column_meta), name, text_length(name));
  QOR_C_END(nullptr)
}

CASS_EXPORT const CassValue* cass_column_meta_field_by_name_n(const CassColumnMeta* column_meta,
                                                              const char* name,
                                                              size_t name_length) {
  QOR_C_BEGIN
  return field_by_name(to_impl(column_meta), name, name_length);
  QOR_C_END(nullptr)
}

CASS_EXPORT CassIterator* cass_iterator_fields_from_column_meta(const CassColumnMeta* column_meta) {
  QOR_C_BEGIN
  return fields_iterator(to_impl(column_meta));
  QOR_C_END(nullptr)
}

// Indexes.

CASS_EXPORT void cass_index_meta_name(const CassIndexMeta* index_meta, const char** name,
                                      size_t* name_length) {
  QOR_C_BEGIN
  object_text(
      to_impl(index_meta), [](const IndexMetadata* i) -> const std::string& { return i->name(); },
      name, name_length);
  QOR_C_END()
}

CASS_EXPORT CassIndexType cass_index_meta_type(const CassIndexMeta* index_meta) {
  QOR_C_BEGIN
  if (index_meta == nullptr) return CASS_INDEX_TYPE_UNKNOWN;
  return static_cast<CassIndexType>(to_impl(index_meta)->kind());
  QOR_C_END(CASS_INDEX_TYPE_UNKNOWN)
}

CASS_EXPORT void cass_index_meta_target(const CassIndexMeta* index_meta, const char** target,
                                        size_t* target_length) {
  QOR_C_BEGIN
  object_text(
      to_impl(index_meta), [](const IndexMetadata* i) -> const std::string& { return i->target(); },
      target, target_length);
  QOR_C_END()
}

CASS_EXPORT const CassValue* cass_index_meta_options(const CassIndexMeta* index_meta) {
  QOR_C_BEGIN
  return index_meta != nullptr ? to_handle(to_impl(index_meta)->options()) : nullptr;
  QOR_C_END(nullptr)
}

CASS_EXPORT const CassValue* cass_index_meta_field_by_name(const CassIndexMeta* index_meta,
                                                           const char* name) {
  QOR_C_BEGIN
  return field_by_name(to_impl(index_meta), name, text_length(name));
  QOR_C_END(nullptr)
}

CASS_EXPORT const CassValue* cass_index_meta_field_by_name_n(const CassIndexMeta* index_meta,
                                                             const char* name, size_t name_length) {
  QOR_C_BEGIN
  return field_by_name(to_impl(index_meta), name, name_length);
  QOR_C_END(nullptr)
}

CASS_EXPORT CassIterator* cass_iterator_fields_from_index_meta(const CassIndexMeta* index_meta) {
  QOR_C_BEGIN
  return fields_iterator(to_impl(index_meta));
  QOR_C_END(nullptr)
}

// Functions.

CASS_EXPORT void cass_function_meta_name(const CassFunctionMeta* function_meta, const char** name,
                                         size_t* name_length) {
  QOR_C_BEGIN
  object_text(
      to_impl(function_meta),
      [](const FunctionMetadata* f) -> const std::string& { return f->simple_name(); }, name,
      name_length);
  QOR_C_END()
}

CASS_EXPORT void cass_function_meta_full_name(const CassFunctionMeta* function_meta,
                                              const char** full_name, size_t* full_name_length) {
  QOR_C_BEGIN
  object_text(
      to_impl(function_meta),
      [](const FunctionMetadata* f) -> const std::string& { return f->name(); }, full_name,
      full_name_length);
  QOR_C_END()
}

CASS_EXPORT void cass_function_meta_body(const CassFunctionMeta* function_meta, const char** body,
                                         size_t* body_length) {
  QOR_C_BEGIN
  object_text(
      to_impl(function_meta), [](const FunctionMetadata* f) { return f->body(); }, body,
      body_length);
  QOR_C_END()
}

CASS_EXPORT void cass_function_meta_language(const CassFunctionMeta* function_meta,
                                             const char** language, size_t* language_length) {
  QOR_C_BEGIN
  object_text(
      to_impl(function_meta), [](const FunctionMetadata* f) { return f->language(); }, language,
      language_length);
  QOR_C_END()
}

CASS_EXPORT cass_bool_t
cass_function_meta_called_on_null_input(const CassFunctionMeta* function_meta) {
  QOR_C_BEGIN
  return function_meta != nullptr && to_impl(function_meta)->called_on_null_input() ? cass_true
                                                                                    : cass_false;
  QOR_C_END(cass_false)
}

CASS_EXPORT size_t cass_function_meta_argument_count(const CassFunctionMeta* function_meta) {
  QOR_C_BEGIN
  return function_meta != nullptr ? to_impl(function_meta)->arguments().size() : 0;
  QOR_C_END(0)
}

CASS_EXPORT CassError cass_function_meta_argument(const CassFunctionMeta* function_meta,
                                                  size_t index, const char** name,
                                                  size_t* name_length, const CassDataType** type) {
  QOR_C_BEGIN
  if (function_meta == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  const FunctionMetadata::ArgumentVec& arguments = to_impl(function_meta)->arguments();
  if (index >= arguments.size()) return CASS_ERROR_LIB_INDEX_OUT_OF_BOUNDS;
  const FunctionMetadata::Argument& argument = arguments[index];
  write_text(argument.name, name, name_length);
  if (type != nullptr) *type = to_handle(argument.type.get());
  return CASS_OK;
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT const CassDataType*
cass_function_meta_argument_type_by_name(const CassFunctionMeta* function_meta, const char* name) {
  QOR_C_BEGIN
  return cass_function_meta_argument_type_by_name_n(function_meta, name, text_length(name));
  QOR_C_END(nullptr)
}

CASS_EXPORT const CassDataType*
cass_function_meta_argument_type_by_name_n(const CassFunctionMeta* function_meta, const char* name,
                                           size_t name_length) {
  QOR_C_BEGIN
  if (function_meta == nullptr) return nullptr;
  StringRef argument = name != nullptr ? StringRef(name, name_length) : StringRef();
  return to_handle(to_impl(function_meta)->get_argument_type(argument));
  QOR_C_END(nullptr)
}

CASS_EXPORT const CassDataType*
cass_function_meta_return_type(const CassFunctionMeta* function_meta) {
  QOR_C_BEGIN
  if (function_meta == nullptr) return nullptr;
  return to_handle(to_impl(function_meta)->return_type().get());
  QOR_C_END(nullptr)
}

CASS_EXPORT const CassValue* cass_function_meta_field_by_name(const CassFunctionMeta* function_meta,
                                                              const char* name) {
  QOR_C_BEGIN
  return field_by_name(to_impl(function_meta), name, text_length(name));
  QOR_C_END(nullptr)
}

CASS_EXPORT const CassValue*
cass_function_meta_field_by_name_n(const CassFunctionMeta* function_meta, const char* name,
                                   size_t name_length) {
  QOR_C_BEGIN
  return field_by_name(to_impl(function_meta), name, name_length);
  QOR_C_END(nullptr)
}

CASS_EXPORT CassIterator*
cass_iterator_fields_from_function_meta(const CassFunctionMeta* function_meta) {
  QOR_C_BEGIN
  return fields_iterator(to_impl(function_meta));
  QOR_C_END(nullptr)
}

// Aggregates.

CASS_EXPORT void cass_aggregate_meta_name(const CassAggregateMeta* aggregate_meta,
                                          const char** name, size_t* name_length) {
  QOR_C_BEGIN
  object_text(
      to_impl(aggregate_meta),
      [](const AggregateMetadata* a) -> const std::string& { return a->simple_name(); }, name,
      name_length);
  QOR_C_END()
}

CASS_EXPORT void cass_aggregate_meta_full_name(const CassAggregateMeta* aggregate_meta,
                                               const char** full_name, size_t* full_name_length) {
  QOR_C_BEGIN
  object_text(
      to_impl(aggregate_meta),
      [](const AggregateMetadata* a) -> const std::string& { return a->name(); }, full_name,
      full_name_length);
  QOR_C_END()
}

CASS_EXPORT size_t cass_aggregate_meta_argument_count(const CassAggregateMeta* aggregate_meta) {
  QOR_C_BEGIN
  return aggregate_meta != nullptr ? to_impl(aggregate_meta)->argument_types().size() : 0;
  QOR_C_END(0)
}

CASS_EXPORT const CassDataType*
cass_aggregate_meta_argument_type(const CassAggregateMeta* aggregate_meta, size_t index) {
  QOR_C_BEGIN
  if (aggregate_meta == nullptr) return nullptr;
  const DataType::Vec& types = to_impl(aggregate_meta)->argument_types();
  return index < types.size() ? to_handle(types[index].get()) : nullptr;
  QOR_C_END(nullptr)
}

CASS_EXPORT const CassDataType*
cass_aggregate_meta_return_type(const CassAggregateMeta* aggregate_meta) {
  QOR_C_BEGIN
  if (aggregate_meta == nullptr) return nullptr;
  return to_handle(to_impl(aggregate_meta)->return_type().get());
  QOR_C_END(nullptr)
}

CASS_EXPORT const CassDataType*
cass_aggregate_meta_state_type(const CassAggregateMeta* aggregate_meta) {
  QOR_C_BEGIN
  if (aggregate_meta == nullptr) return nullptr;
  return to_handle(to_impl(aggregate_meta)->state_type().get());
  QOR_C_END(nullptr)
}

CASS_EXPORT const CassFunctionMeta*
cass_aggregate_meta_state_func(const CassAggregateMeta* aggregate_meta) {
  QOR_C_BEGIN
  return aggregate_meta != nullptr ? to_handle(to_impl(aggregate_meta)->state_func()) : nullptr;
  QOR_C_END(nullptr)
}

CASS_EXPORT const CassFunctionMeta*
cass_aggregate_meta_final_func(const CassAggregateMeta* aggregate_meta) {
  QOR_C_BEGIN
  return aggregate_meta != nullptr ? to_handle(to_impl(aggregate_meta)->final_func()) : nullptr;
  QOR_C_END(nullptr)
}

CASS_EXPORT const CassValue*
cass_aggregate_meta_init_cond(const CassAggregateMeta* aggregate_meta) {
  QOR_C_BEGIN
  return aggregate_meta != nullptr ? to_handle(to_impl(aggregate_meta)->init_cond()) : nullptr;
  QOR_C_END(nullptr)
}

CASS_EXPORT const CassValue*
cass_aggregate_meta_field_by_name(const CassAggregateMeta* aggregate_meta, const char* name) {
  QOR_C_BEGIN
  return field_by_name(to_impl(aggregate_meta), name, text_length(name));
  QOR_C_END(nullptr)
}

CASS_EXPORT const CassValue*
cass_aggregate_meta_field_by_name_n(const CassAggregateMeta* aggregate_meta, const char* name,
                                    size_t name_length) {
  QOR_C_BEGIN
  return field_by_name(to_impl(aggregate_meta), name, name_length);
  QOR_C_END(nullptr)
}

CASS_EXPORT CassIterator*
cass_iterator_fields_from_aggregate_meta(const CassAggregateMeta* aggregate_meta) {
  QOR_C_BEGIN
  return fields_iterator(to_impl(aggregate_meta));
  QOR_C_END(nullptr)
}

// Iterators.

CASS_EXPORT const CassKeyspaceMeta* cass_iterator_get_keyspace_meta(const CassIterator* iterator) {
  QOR_C_BEGIN
  const Metadata::KeyspaceIterator::Item* keyspace =
      current_item<Metadata::KeyspaceIterator>(iterator);
  return to_handle(keyspace);
  QOR_C_END(nullptr)
}

CASS_EXPORT const CassTableMeta* cass_iterator_get_table_meta(const CassIterator* iterator) {
  QOR_C_BEGIN
  return to_handle(current_object<KeyspaceMetadata::TableIterator>(iterator));
  QOR_C_END(nullptr)
}

CASS_EXPORT const CassMaterializedViewMeta*
cass_iterator_get_materialized_view_meta(const CassIterator* iterator) {
  QOR_C_BEGIN
  const cass::ViewIteratorBase* views =
      dynamic_cast<const cass::ViewIteratorBase*>(to_impl(iterator));
  return views != nullptr ? to_handle(views->view()) : nullptr;
  QOR_C_END(nullptr)
}

CASS_EXPORT const CassDataType* cass_iterator_get_user_type(const CassIterator* iterator) {
  QOR_C_BEGIN
  return to_handle(
      static_cast<const DataType*>(current_object<KeyspaceMetadata::TypeIterator>(iterator)));
  QOR_C_END(nullptr)
}

CASS_EXPORT const CassFunctionMeta* cass_iterator_get_function_meta(const CassIterator* iterator) {
  QOR_C_BEGIN
  return to_handle(current_object<KeyspaceMetadata::FunctionIterator>(iterator));
  QOR_C_END(nullptr)
}

CASS_EXPORT const CassAggregateMeta*
cass_iterator_get_aggregate_meta(const CassIterator* iterator) {
  QOR_C_BEGIN
  return to_handle(current_object<KeyspaceMetadata::AggregateIterator>(iterator));
  QOR_C_END(nullptr)
}

CASS_EXPORT const CassColumnMeta* cass_iterator_get_column_meta(const CassIterator* iterator) {
  QOR_C_BEGIN
  return to_handle(current_object<TableMetadataBase::ColumnIterator>(iterator));
  QOR_C_END(nullptr)
}

CASS_EXPORT const CassIndexMeta* cass_iterator_get_index_meta(const CassIterator* iterator) {
  QOR_C_BEGIN
  return to_handle(current_object<TableMetadata::IndexIterator>(iterator));
  QOR_C_END(nullptr)
}

CASS_EXPORT CassError cass_iterator_get_meta_field_name(const CassIterator* iterator,
                                                        const char** name, size_t* name_length) {
  QOR_C_BEGIN
  const cass::MetadataField* field = current_item<MetadataFieldIterator>(iterator);
  if (field == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  write_text(field->name(), name, name_length);
  return CASS_OK;
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT const CassValue* cass_iterator_get_meta_field_value(const CassIterator* iterator) {
  QOR_C_BEGIN
  const cass::MetadataField* field = current_item<MetadataFieldIterator>(iterator);
  return field != nullptr ? to_handle(field->value()) : nullptr;
  QOR_C_END(nullptr)
}

} // extern "C"
