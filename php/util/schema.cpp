/*
 * Turns the driver's schema metadata into PHP values for tables and views. Each
 * php_driver_table_source function reads through the table pointer when it is set and through the
 * view pointer otherwise. Options, key lists and clustering order are built on first use into the
 * slots the source points to, and later calls hand out the same array with one more reference.
 * Single columns and the column map are made anew on each call.
 */
#include "util/schema.hpp"

#include "Qor/Exception.hpp"
#include "util/convert.hpp"

#include <Zend/zend_exceptions.h>

#include <cstring>

// True means an exception has just been thrown, so the caller must return without reading its
// metadata.
bool php_driver_schema_unset(const void* meta) {
  if (meta != nullptr) return false;
  zend_throw_exception_ex(php_driver_logic_exception_ce, 0,
                          "This schema object was not taken from a schema snapshot; use "
                          "Qor\\Session::schema()");
  return true;
}

void php_driver_schema_add_named(zval* array, zval* name, zval* child) {
  if (Z_TYPE_P(name) == IS_STRING) {
    // The symtable form turns a numeric name into an integer key: a child named "12" is stored
    // under 12. A second child of the same name replaces the first.
    zend_symtable_update(Z_ARRVAL_P(array), Z_STR_P(name), child);
  } else {
    zend_hash_next_index_insert(Z_ARRVAL_P(array), child);
  }
}

void php_driver_populate_schema_options(zval* target, CassIterator* fields) {
  array_init(target);
  while (cass_iterator_next(fields)) {
    const char* name = nullptr;
    size_t length = 0;
    if (cass_iterator_get_meta_field_name(fields, &name, &length) != CASS_OK) continue;
    // The name comes as a pointer and a length, so it is not treated as a zero-terminated string;
    // testing the length first also keeps memcmp from reading past a shorter name.
    if ((length == 13 && std::memcmp(name, "keyspace_name", 13) == 0) ||
        (length == 10 && std::memcmp(name, "table_name", 10) == 0) ||
        (length == 17 && std::memcmp(name, "columnfamily_name", 17) == 0)) {
      continue;
    }
    const CassValue* value = cass_iterator_get_meta_field_value(fields);
    const CassDataType* data_type = value != nullptr ? cass_value_data_type(value) : nullptr;
    if (data_type == nullptr) continue;
    zval converted;
    if (php_driver_zval_from_cass_value(value, data_type, &converted) != 0) {
      // A field the module cannot show is left out; the options of the table stay readable.
      if (EG(exception) != nullptr) zend_clear_exception();
      continue;
    }
    // The array takes over the reference held by converted, so nothing is released here. Numeric
    // field names become integer keys, which php_driver_table_source_option still finds because it
    // looks up with the symtable form as well.
    zend_symtable_str_update(Z_ARRVAL_P(target), name, length, &converted);
  }
}

namespace {

void ensure_options(php_driver_table_source* source) {
  // Undefined means not read yet. Once the slot is filled, even with the empty array used when
  // there is no iterator, the driver is not asked again.
  if (!Z_ISUNDEF_P(source->options)) return;
  CassIterator* fields = source->table != nullptr
                             ? cass_iterator_fields_from_table_meta(source->table)
                             : cass_iterator_fields_from_materialized_view_meta(source->view);
  if (fields == nullptr) {
    array_init(source->options);
    return;
  }
  php_driver_populate_schema_options(source->options, fields);
  cass_iterator_free(fields);
}

size_t partition_key_count(php_driver_table_source* source) {
  return source->table != nullptr ? cass_table_meta_partition_key_count(source->table)
                                  : cass_materialized_view_meta_partition_key_count(source->view);
}

size_t clustering_key_count(php_driver_table_source* source) {
  return source->table != nullptr ? cass_table_meta_clustering_key_count(source->table)
                                  : cass_materialized_view_meta_clustering_key_count(source->view);
}

// Appends new column objects of one key to `array`. A column that is missing, or whose object
// cannot be made, adds nothing; a pending exception stops nothing here, it propagates when the
// method returns.
void append_key(php_driver_table_source* source, bool partition, zval* array) {
  size_t count = partition ? partition_key_count(source) : clustering_key_count(source);
  for (size_t i = 0; i < count; ++i) {
    const CassColumnMeta* column;
    if (source->table != nullptr) {
      column = partition ? cass_table_meta_partition_key(source->table, i)
                         : cass_table_meta_clustering_key(source->table, i);
    } else {
      column = partition ? cass_materialized_view_meta_partition_key(source->view, i)
                         : cass_materialized_view_meta_clustering_key(source->view, i);
    }
    if (column == nullptr) continue;
    zval object;
    // On failure object is left undefined, so there is nothing to release before moving on.
    if (php_driver_create_column(&object, source->schema, column) != 0) continue;
    add_next_index_zval(array, &object);
  }
}

} // namespace

void php_driver_table_source_option(php_driver_table_source* source, const char* name, zval* out) {
  ensure_options(source);
  zval* entry = zend_symtable_str_find(Z_ARRVAL_P(source->options), name, std::strlen(name));
  if (entry == nullptr) {
    ZVAL_FALSE(out);
    return;
  }
  // Looks through a PHP reference, if the entry is one, and gives the caller its own count on the
  // value; the cached array keeps its entry.
  ZVAL_COPY_DEREF(out, entry);
}

void php_driver_table_source_options(php_driver_table_source* source, zval* out) {
  ensure_options(source);
  // Only the count goes up: PHP arrays separate on write, so a script that changes its copy leaves
  // the cached one as it was.
  ZVAL_COPY(out, source->options);
}

void php_driver_table_source_partition_key(php_driver_table_source* source, zval* out) {
  if (Z_ISUNDEF_P(source->partition_key)) {
    array_init(source->partition_key);
    append_key(source, true, source->partition_key);
  }
  ZVAL_COPY(out, source->partition_key);
}

void php_driver_table_source_clustering_key(php_driver_table_source* source, zval* out) {
  if (Z_ISUNDEF_P(source->clustering_key)) {
    array_init(source->clustering_key);
    append_key(source, false, source->clustering_key);
  }
  ZVAL_COPY(out, source->clustering_key);
}

void php_driver_table_source_primary_key(php_driver_table_source* source, zval* out) {
  if (Z_ISUNDEF_P(source->primary_key)) {
    array_init(source->primary_key);
    // Partition columns go first: with two of them and one clustering column, the partition
    // columns sit at 0 and 1 and the clustering column at 2. These are new column objects, not the
    // ones cached in the separate key lists.
    append_key(source, true, source->primary_key);
    append_key(source, false, source->primary_key);
  }
  ZVAL_COPY(out, source->primary_key);
}

void php_driver_table_source_clustering_order(php_driver_table_source* source, zval* out) {
  if (Z_ISUNDEF_P(source->clustering_order)) {
    array_init(source->clustering_order);
    size_t count = clustering_key_count(source);
    for (size_t i = 0; i < count; ++i) {
      // Uses the same index as the clustering key, so a key of two columns, the first descending
      // and the second ascending, gives ["desc", "asc"].
      CassClusteringOrder order =
          source->table != nullptr
              ? cass_table_meta_clustering_key_order(source->table, i)
              : cass_materialized_view_meta_clustering_key_order(source->view, i);
      switch (order) {
      case CASS_CLUSTERING_ORDER_NONE:
        add_next_index_string(source->clustering_order, "none");
        break;
      case CASS_CLUSTERING_ORDER_ASC: add_next_index_string(source->clustering_order, "asc"); break;
      case CASS_CLUSTERING_ORDER_DESC:
        add_next_index_string(source->clustering_order, "desc");
        break;
      default: break;
      }
    }
  }
  ZVAL_COPY(out, source->clustering_order);
}

void php_driver_table_source_column(php_driver_table_source* source, const char* name, zval* out) {
  const CassColumnMeta* column =
      source->table != nullptr ? cass_table_meta_column_by_name(source->table, name)
                               : cass_materialized_view_meta_column_by_name(source->view, name);
  // An unknown name gives false and no exception; a column that exists but cannot be made leaves
  // out undefined with an exception pending.
  if (column == nullptr) {
    ZVAL_FALSE(out);
    return;
  }
  if (php_driver_create_column(out, source->schema, column) != 0) ZVAL_UNDEF(out);
}

void php_driver_table_source_columns(php_driver_table_source* source, zval* out) {
  array_init(out);
  CassIterator* columns = source->table != nullptr
                              ? cass_iterator_columns_from_table_meta(source->table)
                              : cass_iterator_columns_from_materialized_view_meta(source->view);
  // The result is already an empty array at this point, so the caller gets a valid value without
  // an iterator.
  if (columns == nullptr) return;
  while (cass_iterator_next(columns)) {
    const CassColumnMeta* meta = cass_iterator_get_column_meta(columns);
    if (meta == nullptr) continue;
    zval column;
    if (php_driver_create_column(&column, source->schema, meta) != 0) continue;
    // The name cached in the new object's record serves as the key. The object's one reference
    // then passes to the array, so the loop does not release it.
    auto* record = php_driver_fetch<php_driver_default_column>(&column);
    php_driver_schema_add_named(out, &record->name, &column);
  }
  cass_iterator_free(columns);
}
