// The C interface of tables, materialized views (one body for both), columns and indexes.
#include "schema/schema_api.hpp"

#include "core/c_boundary.hpp"
#include "schema/schema_api_handles.hpp"

#include <vector>

using namespace cass::schema_c;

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

// Key vectors are indexed by position in the key, and a position the server left unfilled is an
// empty slot. Callers see only the filled slots, counted and indexed in key order.
size_t key_count(const ColumnMetadata::Vec& key) {
  // size() would include the empty slots, so the vector is walked. A key of [a, empty, b] counts
  // as 2.
  size_t count = 0;
  for (const ColumnMetadata::Ptr& column : key) {
    if (column) ++count;
  }
  return count;
}

// The slot of the index-th filled entry, or key.size() when there are fewer.
size_t key_slot(const ColumnMetadata::Vec& key, size_t index) {
  // An empty slot is passed over before index is looked at, so it neither uses up an index nor can
  // be returned. In [a, empty, b], index 1 drops to 0 at slot 0, slot 1 is skipped and slot 2 is
  // returned; index 2 runs off the end and gives 3.
  for (size_t slot = 0; slot < key.size(); ++slot) {
    if (!key[slot]) continue;
    if (index == 0) return slot;
    --index;
  }
  return key.size();
}

// One comparison is enough: key_slot returns either a filled slot or key.size(), so an in-range
// slot holds a non-null pointer.
const ColumnMetadata* key_column(const ColumnMetadata::Vec& key, size_t index) {
  size_t slot = key_slot(key, index);
  return slot < key.size() ? key[slot].get() : nullptr;
}

// One body for tables and views.

void table_name(const TableMetadataBase* table, const char** name, size_t* name_length) {
  // The lambda must keep returning a reference, so that the text written points into the table's
  // stored name and not into a temporary copy.
  object_text(
      table, [](const TableMetadataBase* t) -> const std::string& { return t->name(); }, name,
      name_length);
}

// Goes with column_at: each index below this count passes the bound test there.
size_t column_count(const TableMetadataBase* table) {
  return table != nullptr ? table->columns().size() : 0;
}

// Uses the index as the position in columns(). Unlike the key lookups it skips nothing, so an
// entry without a pointer would come out as null instead of shifting the later columns.
const CassColumnMeta* column_at(const TableMetadataBase* table, size_t index) {
  if (table == nullptr || index >= table->columns().size()) return nullptr;
  return to_handle(table->columns()[index].get());
}

const CassColumnMeta* column_by_name(const TableMetadataBase* table, const char* name,
                                     size_t length) {
  // The lambda takes the base class, so get_column is reached in the same way for tables and
  // views. A null table ends in find_by_name before the lambda runs.
  return to_handle(
      find_by_name(table, name, length, [](const TableMetadataBase* t, const std::string& key) {
        return t->get_column(key);
      }));
}

// Counts filled slots so that it agrees with partition_key: each index below this count yields a
// column, and the first index at or above it yields null.
size_t partition_key_count(const TableMetadataBase* table) {
  return table != nullptr ? key_count(table->partition_key()) : 0;
}

// The null test has to be here, because table->partition_key() is evaluated before key_column gets
// control.
const CassColumnMeta* partition_key(const TableMetadataBase* table, size_t index) {
  return table != nullptr ? to_handle(key_column(table->partition_key(), index)) : nullptr;
}

// 0 can mean a null handle as well as a key with no filled clustering column.
size_t clustering_key_count(const TableMetadataBase* table) {
  return table != nullptr ? key_count(table->clustering_key()) : 0;
}

// Shares key_slot with clustering_key_order. Both must go on using it, or a column could be
// reported with another column's order.
const CassColumnMeta* clustering_key(const TableMetadataBase* table, size_t index) {
  return table != nullptr ? to_handle(key_column(table->clustering_key(), index)) : nullptr;
}

// The order of the same slot that clustering_key gives for index.
CassClusteringOrder clustering_key_order(const TableMetadataBase* table, size_t index) {
  if (table == nullptr) return CASS_CLUSTERING_ORDER_NONE;
  // The order vector is read by slot, not by the caller's index. For a key of [a, empty, b] and
  // index 1 the slot is 2, so order[2] is read; order[1] would belong to the empty slot.
  size_t slot = key_slot(table->clustering_key(), index);
  const std::vector<int32_t>& order = table->clustering_key_order();
  // The first test catches an index beyond the filled columns, the second an order vector shorter
  // than the key. Both must pass before order[slot] is read.
  if (slot >= table->clustering_key().size() || slot >= order.size()) {
    return CASS_CLUSTERING_ORDER_NONE;
  }
  // The stored number is matched against named cases rather than cast, so a number that is neither
  // ascending nor descending becomes NONE and not an undeclared enum value.
  switch (order[slot]) {
  case CASS_CLUSTERING_ORDER_ASC: return CASS_CLUSTERING_ORDER_ASC;
  case CASS_CLUSTERING_ORDER_DESC: return CASS_CLUSTERING_ORDER_DESC;
  default: return CASS_CLUSTERING_ORDER_NONE;
  }
}

// Tables and views get the same iterator class, the one cass_iterator_get_column_meta tests for.
// Null means a null table or a failed allocation, not a table without columns.
CassIterator* columns_iterator(const TableMetadataBase* table) {
  if (table == nullptr) return nullptr;
  return to_handle(new (std::nothrow) TableMetadataBase::ColumnIterator(
      CASS_ITERATOR_TYPE_COLUMN_META, table->columns()));
}

} // namespace

extern "C" {

// Tables.

CASS_EXPORT void cass_table_meta_name(const CassTableMeta* table_meta, const char** name,
                                      size_t* name_length) {
  // to_impl yields a TableMetadata pointer, which converts to TableMetadataBase on the way into
  // the shared body. The conversion keeps null as null, so the body makes the null test; the
  // wrappers below that pass to_impl straight on rely on the same thing.
  QOR_C_BEGIN
  table_name(to_impl(table_meta), name, name_length);
  QOR_C_END()
}

CASS_EXPORT size_t cass_table_meta_column_count(const CassTableMeta* table_meta) {
  QOR_C_BEGIN
  return column_count(to_impl(table_meta));
  QOR_C_END(0)
}

// With three columns, index 2 is the last one answered and index 3 gives null. There is no error
// code, so a null handle looks the same.
CASS_EXPORT const CassColumnMeta* cass_table_meta_column(const CassTableMeta* table_meta,
                                                         size_t index) {
  QOR_C_BEGIN
  return column_at(to_impl(table_meta), index);
  QOR_C_END(nullptr)
}

// A null column text measures 0 and becomes the empty key, so it is an ordinary lookup and not a
// parameter error.
CASS_EXPORT const CassColumnMeta* cass_table_meta_column_by_name(const CassTableMeta* table_meta,
                                                                 const char* column) {
  QOR_C_BEGIN
  return column_by_name(to_impl(table_meta), column, text_length(column));
  QOR_C_END(nullptr)
}

// The bytes are copied into a key for the search, so the text needs no terminating NUL and is not
// referred to once the call returns.
CASS_EXPORT const CassColumnMeta* cass_table_meta_column_by_name_n(const CassTableMeta* table_meta,
                                                                   const char* column,
                                                                   size_t column_length) {
  QOR_C_BEGIN
  return column_by_name(to_impl(table_meta), column, column_length);
  QOR_C_END(nullptr)
}

// Can be smaller than the number of key positions when some are unfilled, so the count does not
// show whether the key is complete.
CASS_EXPORT size_t cass_table_meta_partition_key_count(const CassTableMeta* table_meta) {
  QOR_C_BEGIN
  return partition_key_count(to_impl(table_meta));
  QOR_C_END(0)
}

// The index is a rank among the filled positions, not the position itself: when position 0 is
// empty, index 0 gives the column at position 1.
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

// The same index passed to cass_table_meta_clustering_key_order describes this column, gaps
// included.
CASS_EXPORT const CassColumnMeta* cass_table_meta_clustering_key(const CassTableMeta* table_meta,
                                                                 size_t index) {
  QOR_C_BEGIN
  return clustering_key(to_impl(table_meta), index);
  QOR_C_END(nullptr)
}

// NONE covers a null handle, an index too high and an unrecognised stored order alike. To learn
// whether the column exists, ask cass_table_meta_clustering_key for the same index.
CASS_EXPORT CassClusteringOrder
cass_table_meta_clustering_key_order(const CassTableMeta* table_meta, size_t index) {
  QOR_C_BEGIN
  return clustering_key_order(to_impl(table_meta), index);
  QOR_C_END(CASS_CLUSTERING_ORDER_NONE)
}

// Searches the table's metadata fields, not its columns, which have their own lookup by name.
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

// Builds a MetadataFieldIterator, whose items are read with cass_iterator_get_meta_field_name and
// cass_iterator_get_meta_field_value.
CASS_EXPORT CassIterator* cass_iterator_fields_from_table_meta(const CassTableMeta* table_meta) {
  QOR_C_BEGIN
  return fields_iterator(to_impl(table_meta));
  QOR_C_END(nullptr)
}

// Indexes are read from TableMetadata and not from the base shared with views, so these functions
// have no counterpart for views.
CASS_EXPORT size_t cass_table_meta_index_count(const CassTableMeta* table_meta) {
  QOR_C_BEGIN
  return table_meta != nullptr ? to_impl(table_meta)->indexes().size() : 0;
  QOR_C_END(0)
}

// The null test must stay to the left of ||, since the bound on its right is read through the
// handle.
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

// Here index is the index's name and index_length its size in bytes, whereas in
// cass_table_meta_index the parameter called index is a number.
CASS_EXPORT const CassIndexMeta* cass_table_meta_index_by_name_n(const CassTableMeta* table_meta,
                                                                 const char* index,
                                                                 size_t index_length) {
  QOR_C_BEGIN
  return to_handle(find_by_name(
      to_impl(table_meta), index, index_length,
      [](const TableMetadata* t, const std::string& key) { return t->get_index(key); }));
  QOR_C_END(nullptr)
}

// The class must stay the one cass_iterator_get_index_meta tests for, or that getter returns null
// for every item.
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

// The view comes straight from the table's list, without the get() step used for indexes and
// columns, and is lent to the caller like they are.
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

// Asks the table, where the keyspace lookup asks the keyspace. A view that the keyspace knows is
// still a miss here unless this table's get_view finds it.
CASS_EXPORT const CassMaterializedViewMeta*
cass_table_meta_materialized_view_by_name_n(const CassTableMeta* table_meta, const char* view,
                                            size_t view_length) {
  QOR_C_BEGIN
  return to_handle(find_by_name(
      to_impl(table_meta), view, view_length,
      [](const TableMetadata* t, const std::string& key) { return t->get_view(key); }));
  QOR_C_END(nullptr)
}

// A table without views still gets an iterator. Null is left for a null handle or a failed
// allocation.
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
  // The handle is cast to ViewMetadata first and only then converted to the shared base. A view
  // handle must therefore not be passed to a cass_table_meta function, which would cast it to
  // TableMetadata.
  QOR_C_BEGIN
  table_name(to_impl(view_meta), name, name_length);
  QOR_C_END()
}

// Leads from a view back to its table, the opposite direction to the table's own view list. The
// table is lent and must not be freed.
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

// Positions are those of the view's own column vector, so an index obtained from the base table
// may name a different column here.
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

// Looks among the view's own columns, so a base table column that the view leaves out is a miss.
CASS_EXPORT const CassColumnMeta*
cass_materialized_view_meta_column_by_name_n(const CassMaterializedViewMeta* view_meta,
                                             const char* column, size_t column_length) {
  QOR_C_BEGIN
  return column_by_name(to_impl(view_meta), column, column_length);
  QOR_C_END(nullptr)
}

// A view has a key of its own, which in CQL can be arranged differently from the base table's, so
// the two counts are not interchangeable.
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

// Unfilled positions are left out here as for tables, so this is the right bound for both the
// column and the order getter.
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

// Reads the order vector of the view, not of its base table; CQL lets a view declare its own
// clustering order.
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

// The fields are those of the view object. Properties of the base table need a second iterator,
// made from cass_materialized_view_meta_base_table.
CASS_EXPORT CassIterator*
cass_iterator_fields_from_materialized_view_meta(const CassMaterializedViewMeta* view_meta) {
  QOR_C_BEGIN
  return fields_iterator(to_impl(view_meta));
  QOR_C_END(nullptr)
}

// Columns.

CASS_EXPORT void cass_column_meta_name(const CassColumnMeta* column_meta, const char** name,
                                       size_t* name_length) {
  // Returning the name by reference keeps the written pointer on the column's stored string, which
  // lasts as long as the column does.
  QOR_C_BEGIN
  object_text(
      to_impl(column_meta), [](const ColumnMetadata* c) -> const std::string& { return c->name(); },
      name, name_length);
  QOR_C_END()
}

// A null handle reads as a regular column, which is also a genuine answer, so a caller that may
// hold null must test the handle itself.
CASS_EXPORT CassColumnType cass_column_meta_type(const CassColumnMeta* column_meta) {
  QOR_C_BEGIN
  if (column_meta == nullptr) return CASS_COLUMN_TYPE_REGULAR;
  // The cast carries the number over unchanged, so the values of kind() must stay equal to the
  // CassColumnType constants. Unlike clustering_key_order, nothing here catches a number outside
  // them.
  return static_cast<CassColumnType>(to_impl(column_meta)->kind());
  QOR_C_END(CASS_COLUMN_TYPE_REGULAR)
}

// The type is owned through the column's counted pointer and lent here without a new count.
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

// Each call makes a separate iterator, so several can walk the same column's fields independently.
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

// Unlike the column getter, a null handle has a constant of its own kind to return, UNKNOWN, and
// is not mistaken for a definite index type.
CASS_EXPORT CassIndexType cass_index_meta_type(const CassIndexMeta* index_meta) {
  QOR_C_BEGIN
  if (index_meta == nullptr) return CASS_INDEX_TYPE_UNKNOWN;
  // Depends on kind() using the same numbers as CassIndexType; a new kind must be added to both
  // with the same value.
  return static_cast<CassIndexType>(to_impl(index_meta)->kind());
  QOR_C_END(CASS_INDEX_TYPE_UNKNOWN)
}

CASS_EXPORT void cass_index_meta_target(const CassIndexMeta* index_meta, const char** target,
                                        size_t* target_length) {
  // A null handle still writes the outputs, as empty text with length 0, so the caller is not left
  // with values from an earlier call.
  QOR_C_BEGIN
  object_text(
      to_impl(index_meta), [](const IndexMetadata* i) -> const std::string& { return i->target(); },
      target, target_length);
  QOR_C_END()
}

// Gives the options as one value, lent by the index. Null stands for a null handle and equally for
// an index whose options() is null.
CASS_EXPORT const CassValue* cass_index_meta_options(const CassIndexMeta* index_meta) {
  QOR_C_BEGIN
  return index_meta != nullptr ? to_handle(to_impl(index_meta)->options()) : nullptr;
  QOR_C_END(nullptr)
}

// A key that cannot be copied for lack of memory reads as a field that is not there, as in the
// other lookups by name.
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

// IndexMetadata converts to MetadataBase here, which is why indexes need no field iterator class
// of their own.
CASS_EXPORT CassIterator* cass_iterator_fields_from_index_meta(const CassIndexMeta* index_meta) {
  QOR_C_BEGIN
  return fields_iterator(to_impl(index_meta));
  QOR_C_END(nullptr)
}

} // extern "C"
