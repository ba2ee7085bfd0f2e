// What the schema classes share: their records, their one set of object handlers and the
// factories through which they make one another.
//
// Every object of the family holds one counted reference to the request-memory box that owns a
// CassSchemaMeta snapshot, and (except Qor\DefaultSchema) a borrowed pointer to its own metadata
// inside that snapshot. The reference keeps the snapshot, and so the pointer, alive for as long as
// the object lives: objects taken from one snapshot keep describing it after the driver has
// published newer ones and after the session has gone. Cached PHP values come first in every
// record, start undefined and are never refreshed.
#ifndef QOR_PHP_UTIL_SCHEMA_HPP
#define QOR_PHP_UTIL_SCHEMA_HPP

#include "php_driver.hpp"
#include "util/future.hpp"
#include "util/object.hpp"
#include "util/ref_box.hpp"

#include <cstdint>

struct php_driver_default_schema {
  php_driver_ref_box* schema;
  zend_object std;
};

struct php_driver_default_keyspace {
  php_driver_ref_box* schema;
  const CassKeyspaceMeta* meta;
  zend_object std;
};

struct php_driver_default_table {
  zval name; // filled at creation
  zval options;
  zval partition_key;
  zval primary_key;
  zval clustering_key;
  zval clustering_order;
  php_driver_ref_box* schema;
  const CassTableMeta* meta;
  zend_object std;
};

struct php_driver_default_materialized_view {
  zval name; // filled at creation
  zval options;
  zval partition_key;
  zval primary_key;
  zval clustering_key;
  zval clustering_order;
  zval base_table;
  php_driver_ref_box* schema;
  const CassMaterializedViewMeta* meta;
  zend_object std;
};

struct php_driver_default_column {
  zval name; // filled at creation
  zval type; // filled at creation; undefined when the column has no data type
  int32_t reversed;
  int32_t frozen;
  php_driver_ref_box* schema;
  const CassColumnMeta* meta;
  zend_object std;
};

struct php_driver_default_index {
  zval name; // filled at creation
  zval kind;
  zval target;
  zval options;
  php_driver_ref_box* schema;
  const CassIndexMeta* meta;
  zend_object std;
};

struct php_driver_default_function {
  zval simple_name;
  zval arguments;
  zval return_type;
  zval signature; // filled at creation
  zval language;
  zval body;
  php_driver_ref_box* schema;
  const CassFunctionMeta* meta;
  zend_object std;
};

struct php_driver_default_aggregate {
  zval simple_name;
  zval argument_types;
  zval state_function;
  zval final_function;
  zval initial_condition;
  zval state_type;
  zval return_type;
  zval signature; // filled at creation
  php_driver_ref_box* schema;
  const CassAggregateMeta* meta;
  zend_object std;
};

// The handlers of a schema class whose record starts with `Values` cached zvals. Objects made
// with the new operator carry no snapshot; their methods throw (php_driver_schema_unset).
template <typename Record, int Values> struct php_driver_schema_class {
  static zend_object_handlers handlers;

  static zend_object* create_object(zend_class_entry* ce) {
    auto* self = static_cast<Record*>(zend_object_alloc(sizeof(Record), ce));
    zval* values = reinterpret_cast<zval*>(self);
    for (int i = 0; i < Values; ++i)
      ZVAL_UNDEF(&values[i]);
    self->schema = nullptr;
    clear_meta(self);
    zend_object_std_init(&self->std, ce);
    object_properties_init(&self->std, ce);
    self->std.handlers = &handlers;
    return &self->std;
  }

  static void free_obj(zend_object* object) {
    auto* self = php_driver_fetch<Record>(object);
    zval* values = reinterpret_cast<zval*>(self);
    for (int i = 0; i < Values; ++i) {
      zval_ptr_dtor(&values[i]);
      ZVAL_UNDEF(&values[i]);
    }
    php_driver_ref_box_release(&self->schema, false);
    self->schema = nullptr;
    clear_meta(self);
    zend_object_std_dtor(object);
  }

  // The cached values are never shown to the collector: they are Types, strings, arrays of
  // strings and schema objects, none of which can lead back to their holder.
  static HashTable* get_gc(zend_object* object, zval** table, int* count) {
    *table = nullptr;
    *count = 0;
    return zend_std_get_properties(object);
  }

  static void define(zend_class_entry* ce, bool with_gc) {
    ce->create_object = create_object;
    php_driver_init_handlers<Record>(&handlers);
    handlers.free_obj = free_obj;
    if (with_gc) handlers.get_gc = get_gc;
    handlers.compare = php_driver_compare_same_class;
  }

private:
  template <typename R> static auto clear_meta(R* self) -> decltype(self->meta, void()) {
    self->meta = nullptr;
  }
  static void clear_meta(...) {}
};

template <typename Record, int Values>
zend_object_handlers php_driver_schema_class<Record, Values>::handlers;

using php_driver_default_schema_class = php_driver_schema_class<php_driver_default_schema, 0>;
using php_driver_default_keyspace_class = php_driver_schema_class<php_driver_default_keyspace, 0>;
using php_driver_default_table_class = php_driver_schema_class<php_driver_default_table, 6>;
using php_driver_default_materialized_view_class =
    php_driver_schema_class<php_driver_default_materialized_view, 7>;
using php_driver_default_column_class = php_driver_schema_class<php_driver_default_column, 2>;
using php_driver_default_index_class = php_driver_schema_class<php_driver_default_index, 4>;
using php_driver_default_function_class = php_driver_schema_class<php_driver_default_function, 6>;
using php_driver_default_aggregate_class = php_driver_schema_class<php_driver_default_aggregate, 8>;

// Throws Qor\Exception\LogicException for an object made with the new operator, which holds no
// snapshot to read. Returns true when `meta` is unset (the method must return).
bool php_driver_schema_unset(const void* meta);

// Factories. Each new object takes one more reference to `schema`. The column factory can fail:
// it then leaves `out` undefined with an exception pending and returns -1; the others cannot.
void php_driver_default_schema_new(zval* out, const CassSchemaMeta* snapshot);
void php_driver_create_keyspace(zval* out, php_driver_ref_box* schema,
                                const CassKeyspaceMeta* meta);
void php_driver_create_table(zval* out, php_driver_ref_box* schema, const CassTableMeta* meta);
void php_driver_create_materialized_view(zval* out, php_driver_ref_box* schema,
                                         const CassMaterializedViewMeta* meta);
int php_driver_create_column(zval* out, php_driver_ref_box* schema, const CassColumnMeta* meta);
void php_driver_create_index(zval* out, php_driver_ref_box* schema, const CassIndexMeta* meta);
void php_driver_create_function(zval* out, php_driver_ref_box* schema,
                                const CassFunctionMeta* meta);
void php_driver_create_aggregate(zval* out, php_driver_ref_box* schema,
                                 const CassAggregateMeta* meta);

// Fills `target` with a new array of the iterator's fields: raw field name to PHP value, without
// "keyspace_name", "table_name" and "columnfamily_name"; a field that cannot be converted is left
// out (and the exception it raised is dropped). The caller frees the iterator.
void php_driver_populate_schema_options(zval* target, CassIterator* fields);

// What a table and a view share: their cached options, keys and clustering order, read through
// whichever of the two metadata pointers is set.
struct php_driver_table_source {
  zval* options;
  zval* partition_key;
  zval* primary_key;
  zval* clustering_key;
  zval* clustering_order;
  php_driver_ref_box* schema;
  const CassTableMeta* table;
  const CassMaterializedViewMeta* view;
};

// A copy of the options entry `name` into out, or false when there is none.
void php_driver_table_source_option(php_driver_table_source* source, const char* name, zval* out);
// A copy of the whole options array.
void php_driver_table_source_options(php_driver_table_source* source, zval* out);
// The cached key lists and clustering order (copies). The key lists may throw while a column is
// made: that column is left out and the exception stays pending.
void php_driver_table_source_partition_key(php_driver_table_source* source, zval* out);
void php_driver_table_source_clustering_key(php_driver_table_source* source, zval* out);
void php_driver_table_source_primary_key(php_driver_table_source* source, zval* out);
void php_driver_table_source_clustering_order(php_driver_table_source* source, zval* out);
// A new column object for the column of that name, or false; nothing when making it threw.
void php_driver_table_source_column(php_driver_table_source* source, const char* name, zval* out);
// New column objects keyed by column name, in the driver's column order.
void php_driver_table_source_columns(php_driver_table_source* source, zval* out);

// Adds `child` to `array` under its cached name, or under the next integer index when the name is
// not a string. Takes over the child's reference.
void php_driver_schema_add_named(zval* array, zval* name, zval* child);

#endif
