/*
 * Implements the PHP methods of Qor\DefaultTable, a read-only view of one table in a schema
 * snapshot. php_driver_create_table builds an object from the driver's metadata and a counted
 * reference to the snapshot. Methods for options, columns and keys go through source_of, which
 * gathers pointers to the object's record for the shared php_driver_table_source helpers; those
 * for indexes and materialized views use table_of and query the metadata directly. Both stop with
 * an exception pending when the object has no metadata. The class must be registered through
 * php_driver_define_default_table before a table can be created.
 */
#include "Qor/DefaultTable.hpp"

#include "Qor/Table.hpp"
#include "util/schema.hpp"

#include "Qor/DefaultTable_arginfo.h"

// Stays null until php_driver_define_default_table runs; php_driver_create_table needs it to
// instantiate the class.
zend_class_entry* php_driver_default_table_ce = nullptr;

namespace {

// The shared view of the record, or false after throwing for an object made with the new
// operator.
bool source_of(zval* object, php_driver_table_source* source) {
  auto* self = php_driver_fetch<php_driver_default_table>(object);
  if (php_driver_schema_unset(self->meta)) return false;
  // These are addresses inside the object's record, so whatever a helper writes through them stays
  // with the object after the call. The source must therefore not outlive the object.
  source->options = &self->options;
  source->partition_key = &self->partition_key;
  source->primary_key = &self->primary_key;
  source->clustering_key = &self->clustering_key;
  source->clustering_order = &self->clustering_order;
  // Borrowed without raising the box's count, which is enough because the source lives on the
  // stack of a method whose object already holds the snapshot.
  source->schema = self->schema;
  source->table = self->meta;
  // A source describes a table here, so the view slot is cleared explicitly; callers declare the
  // struct without an initialiser of their own.
  source->view = nullptr;
  return true;
}

// Gives the record itself to methods that need meta and schema directly, or null after throwing,
// under the same test as source_of. Callers must return at once on null.
php_driver_default_table* table_of(zval* object) {
  auto* self = php_driver_fetch<php_driver_default_table>(object);
  return php_driver_schema_unset(self->meta) ? nullptr : self;
}

} // namespace

// Fills out with a new table object. Both schema and meta must be valid on entry, as neither is
// checked, and meta must belong to that schema snapshot.
void php_driver_create_table(zval* out, php_driver_ref_box* schema, const CassTableMeta* meta) {
  object_init_ex(out, php_driver_default_table_ce);
  auto* self = php_driver_fetch<php_driver_default_table>(out);
  // Metadata from the driver is valid just as long as its schema snapshot, so the object takes its
  // own count on the box before keeping the two pointers.
  ++schema->count;
  self->schema = schema;
  self->meta = meta;
  const char* name = nullptr;
  size_t length = 0;
  cass_table_meta_name(meta, &name, &length);
  // The driver reports the name as pointer and length, so it is copied by length and not up to a
  // NUL. If no name comes back, the initial null and 0 give an empty string.
  ZVAL_STRINGL(&self->name, name != nullptr ? name : "", length);
}

ZEND_METHOD(Qor_DefaultTable, name) {
  PHP_DRIVER_PARSE_NO_ARGS();
  auto* self = php_driver_fetch<php_driver_default_table>(ZEND_THIS);
  if (php_driver_schema_unset(self->meta)) return;
  // Adds a reference to the stored string, so the caller and the object can release theirs
  // independently.
  RETURN_COPY(&self->name);
}

ZEND_METHOD(Qor_DefaultTable, option) {
  char* name = nullptr;
  size_t length = 0;
  // The "p" format rejects a name holding NUL bytes. That matters because just the pointer is
  // passed on below: "a\0b" would otherwise be looked up as "a".
  PHP_DRIVER_PARSE_ARGS("p", &name, &length);
  php_driver_table_source source;
  if (!source_of(ZEND_THIS, &source)) return;
  php_driver_table_source_option(&source, name, return_value);
}

ZEND_METHOD(Qor_DefaultTable, options) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_table_source source;
  if (!source_of(ZEND_THIS, &source)) return;
  php_driver_table_source_options(&source, return_value);
}

// Like the fixed-name getters after it, this is option() with the name built in, so the result is
// the same as asking option("comment").
ZEND_METHOD(Qor_DefaultTable, comment) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_table_source source;
  if (!source_of(ZEND_THIS, &source)) return;
  php_driver_table_source_option(&source, "comment", return_value);
}

ZEND_METHOD(Qor_DefaultTable, readRepairChance) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_table_source source;
  if (!source_of(ZEND_THIS, &source)) return;
  php_driver_table_source_option(&source, "read_repair_chance", return_value);
}

ZEND_METHOD(Qor_DefaultTable, localReadRepairChance) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_table_source source;
  if (!source_of(ZEND_THIS, &source)) return;
  php_driver_table_source_option(&source, "local_read_repair_chance", return_value);
}

ZEND_METHOD(Qor_DefaultTable, gcGraceSeconds) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_table_source source;
  if (!source_of(ZEND_THIS, &source)) return;
  php_driver_table_source_option(&source, "gc_grace_seconds", return_value);
}

ZEND_METHOD(Qor_DefaultTable, caching) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_table_source source;
  if (!source_of(ZEND_THIS, &source)) return;
  php_driver_table_source_option(&source, "caching", return_value);
}

ZEND_METHOD(Qor_DefaultTable, bloomFilterFPChance) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_table_source source;
  if (!source_of(ZEND_THIS, &source)) return;
  php_driver_table_source_option(&source, "bloom_filter_fp_chance", return_value);
}

// The option is spelled with "_in_ms" at the end, unlike the method name; the literal has to match
// the metadata's key, not the PHP name.
ZEND_METHOD(Qor_DefaultTable, memtableFlushPeriodMs) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_table_source source;
  if (!source_of(ZEND_THIS, &source)) return;
  php_driver_table_source_option(&source, "memtable_flush_period_in_ms", return_value);
}

// Reads the option under its full name, "default_time_to_live".
ZEND_METHOD(Qor_DefaultTable, defaultTTL) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_table_source source;
  if (!source_of(ZEND_THIS, &source)) return;
  php_driver_table_source_option(&source, "default_time_to_live", return_value);
}

ZEND_METHOD(Qor_DefaultTable, speculativeRetry) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_table_source source;
  if (!source_of(ZEND_THIS, &source)) return;
  php_driver_table_source_option(&source, "speculative_retry", return_value);
}

ZEND_METHOD(Qor_DefaultTable, indexInterval) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_table_source source;
  if (!source_of(ZEND_THIS, &source)) return;
  php_driver_table_source_option(&source, "index_interval", return_value);
}

ZEND_METHOD(Qor_DefaultTable, compactionStrategyClassName) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_table_source source;
  if (!source_of(ZEND_THIS, &source)) return;
  php_driver_table_source_option(&source, "compaction_strategy_class", return_value);
  // Falls back to the other option name when the first lookup leaves false. For a table that has
  // just "compaction", the first call gives false and the second fills the result. False holds no
  // counted memory, so it can be overwritten without a release.
  if (Z_TYPE_P(return_value) == IS_FALSE) {
    php_driver_table_source_option(&source, "compaction", return_value);
  }
}

ZEND_METHOD(Qor_DefaultTable, compactionStrategyOptions) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_table_source source;
  if (!source_of(ZEND_THIS, &source)) return;
  php_driver_table_source_option(&source, "compaction_strategy_options", return_value);
  // Same fallback as in compactionStrategyClassName, and to the same option: when neither older
  // name is found, both methods return what "compaction" yields.
  if (Z_TYPE_P(return_value) == IS_FALSE) {
    php_driver_table_source_option(&source, "compaction", return_value);
  }
}

ZEND_METHOD(Qor_DefaultTable, compressionParameters) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_table_source source;
  if (!source_of(ZEND_THIS, &source)) return;
  php_driver_table_source_option(&source, "compression_parameters", return_value);
  // Here the fallback pairs "compression_parameters" with "compression"; a non-false first result
  // is kept and the second lookup is skipped.
  if (Z_TYPE_P(return_value) == IS_FALSE) {
    php_driver_table_source_option(&source, "compression", return_value);
  }
}

ZEND_METHOD(Qor_DefaultTable, populateIOCacheOnFlush) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_table_source source;
  if (!source_of(ZEND_THIS, &source)) return;
  php_driver_table_source_option(&source, "populate_io_cache_on_flush", return_value);
}

ZEND_METHOD(Qor_DefaultTable, replicateOnWrite) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_table_source source;
  if (!source_of(ZEND_THIS, &source)) return;
  php_driver_table_source_option(&source, "replicate_on_write", return_value);
}

ZEND_METHOD(Qor_DefaultTable, maxIndexInterval) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_table_source source;
  if (!source_of(ZEND_THIS, &source)) return;
  php_driver_table_source_option(&source, "max_index_interval", return_value);
}

ZEND_METHOD(Qor_DefaultTable, minIndexInterval) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_table_source source;
  if (!source_of(ZEND_THIS, &source)) return;
  php_driver_table_source_option(&source, "min_index_interval", return_value);
}

ZEND_METHOD(Qor_DefaultTable, column) {
  char* name = nullptr;
  size_t length = 0;
  PHP_DRIVER_PARSE_ARGS("p", &name, &length);
  php_driver_table_source source;
  if (!source_of(ZEND_THIS, &source)) return;
  php_driver_table_source_column(&source, name, return_value);
}

ZEND_METHOD(Qor_DefaultTable, columns) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_table_source source;
  if (!source_of(ZEND_THIS, &source)) return;
  php_driver_table_source_columns(&source, return_value);
}

ZEND_METHOD(Qor_DefaultTable, partitionKey) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_table_source source;
  if (!source_of(ZEND_THIS, &source)) return;
  php_driver_table_source_partition_key(&source, return_value);
}

ZEND_METHOD(Qor_DefaultTable, primaryKey) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_table_source source;
  if (!source_of(ZEND_THIS, &source)) return;
  php_driver_table_source_primary_key(&source, return_value);
}

ZEND_METHOD(Qor_DefaultTable, clusteringKey) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_table_source source;
  if (!source_of(ZEND_THIS, &source)) return;
  php_driver_table_source_clustering_key(&source, return_value);
}

ZEND_METHOD(Qor_DefaultTable, clusteringOrder) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_table_source source;
  if (!source_of(ZEND_THIS, &source)) return;
  php_driver_table_source_clustering_order(&source, return_value);
}

ZEND_METHOD(Qor_DefaultTable, index) {
  char* name = nullptr;
  size_t length = 0;
  PHP_DRIVER_PARSE_ARGS("p", &name, &length);
  php_driver_default_table* self = table_of(ZEND_THIS);
  if (self == nullptr) return;
  // This driver call takes a NUL-terminated name without a length, which is why the argument is
  // parsed with "p".
  const CassIndexMeta* index = cass_table_meta_index_by_name(self->meta, name);
  if (index == nullptr) RETURN_FALSE;
  // Builds a new object on each call, so two lookups of one index give distinct PHP objects. The
  // snapshot goes along because the index metadata belongs to it.
  php_driver_create_index(return_value, self->schema, index);
}

ZEND_METHOD(Qor_DefaultTable, indexes) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_default_table* self = table_of(ZEND_THIS);
  if (self == nullptr) return;
  // The array is set up before the iterator is requested, so a null iterator still gives an empty
  // array and not null.
  array_init(return_value);
  CassIterator* indexes = cass_iterator_indexes_from_table_meta(self->meta);
  if (indexes == nullptr) return;
  // The iterator starts before the first element, so it has to be advanced before the first read.
  while (cass_iterator_next(indexes)) {
    const CassIndexMeta* meta = cass_iterator_get_index_meta(indexes);
    if (meta == nullptr) continue;
    zval index;
    php_driver_create_index(&index, self->schema, meta);
    // The name is read from the record of the object just created, so creation has to come first.
    php_driver_schema_add_named(return_value,
                                &php_driver_fetch<php_driver_default_index>(&index)->name, &index);
  }
  // The iterator is owned by this method and must be freed once the loop ends; an early exit added
  // to the loop would have to free it too.
  cass_iterator_free(indexes);
}

ZEND_METHOD(Qor_DefaultTable, materializedView) {
  char* name = nullptr;
  size_t length = 0;
  // Unlike index(), this uses "s", which lets NUL bytes through, because the lookup below receives
  // the length and compares the whole name.
  PHP_DRIVER_PARSE_ARGS("s", &name, &length);
  php_driver_default_table* self = table_of(ZEND_THIS);
  if (self == nullptr) return;
  const CassMaterializedViewMeta* view =
      cass_table_meta_materialized_view_by_name_n(self->meta, name, length);
  // An unknown name is an ordinary result, false, and raises no exception.
  if (view == nullptr) RETURN_FALSE;
  php_driver_create_materialized_view(return_value, self->schema, view);
}

ZEND_METHOD(Qor_DefaultTable, materializedViews) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_default_table* self = table_of(ZEND_THIS);
  if (self == nullptr) return;
  array_init(return_value);
  // Follows the same pattern as indexes(): a null iterator leaves the empty array, entries without
  // metadata are skipped, and the iterator is freed after the loop.
  CassIterator* views = cass_iterator_materialized_views_from_table_meta(self->meta);
  if (views == nullptr) return;
  while (cass_iterator_next(views)) {
    const CassMaterializedViewMeta* meta = cass_iterator_get_materialized_view_meta(views);
    if (meta == nullptr) continue;
    zval view;
    php_driver_create_materialized_view(&view, self->schema, meta);
    php_driver_schema_add_named(
        return_value, &php_driver_fetch<php_driver_default_materialized_view>(&view)->name, &view);
  }
  cass_iterator_free(views);
}

// Must run after the Qor\Table interface is registered, since php_driver_table_ce is read here and
// passed on by value.
void php_driver_define_default_table() {
  php_driver_default_table_ce = register_class_Qor_DefaultTable(php_driver_table_ce);
  // Works on the class entry stored by the line above, so the two steps can't be swapped.
  php_driver_default_table_class::define(php_driver_default_table_ce, true);
}
