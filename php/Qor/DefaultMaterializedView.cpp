/*
 * Exposes one materialized view of a schema snapshot to PHP. Most methods do the same three
 * things: parse arguments, let source_of describe the record in a php_driver_table_source on the
 * stack, and pass that to a shared php_driver_table_source function that writes the result. Only
 * name and baseTable read the record directly. The view's name is stored at creation, while its
 * base table object is made on the first request and then kept. Each view holds a count on the
 * snapshot's box, because its metadata pointer is borrowed from there.
 */
#include "Qor/DefaultMaterializedView.hpp"

#include "Qor/MaterializedView.hpp"
#include "util/schema.hpp"

#include "Qor/DefaultMaterializedView_arginfo.h"

// Null until php_driver_define_default_materialized_view has run, so no view can be created before
// that.
zend_class_entry* php_driver_default_materialized_view_ce = nullptr;

namespace {

// The shared view of the record, or false after throwing for an object made with the new
// operator.
bool source_of(zval* object, php_driver_table_source* source) {
  auto* self = php_driver_fetch<php_driver_default_materialized_view>(object);
  if (php_driver_schema_unset(self->meta)) return false;
  // These are addresses of values inside the object's record, not copies, so what the shared
  // functions store through them is still there on the next call. The source must therefore not be
  // used after the object is gone.
  source->options = &self->options;
  source->partition_key = &self->partition_key;
  source->primary_key = &self->primary_key;
  source->clustering_key = &self->clustering_key;
  source->clustering_order = &self->clustering_order;
  source->schema = self->schema;
  // The source is an uninitialised local in each caller, so the unused pointer has to be cleared
  // explicitly. Null table and non-null view tell a view from a table.
  source->table = nullptr;
  source->view = self->meta;
  return true;
}

} // namespace

void php_driver_create_materialized_view(zval* out, php_driver_ref_box* schema,
                                         const CassMaterializedViewMeta* meta) {
  object_init_ex(out, php_driver_default_materialized_view_ce);
  auto* self = php_driver_fetch<php_driver_default_materialized_view>(out);
  // One count per object, taken on the box the creator passed in. The view's metadata lives in the
  // snapshot behind that box, so it has to stay there as long as the view does.
  ++schema->count;
  self->schema = schema;
  self->meta = meta;
  const char* name = nullptr;
  size_t length = 0;
  cass_materialized_view_meta_name(meta, &name, &length);
  // The bytes are copied into a PHP string using the length the driver reported. A missing name
  // becomes an empty string, so name never has to handle an unset value on a created view.
  ZVAL_STRINGL(&self->name, name != nullptr ? name : "", length);
}

ZEND_METHOD(Qor_DefaultMaterializedView, name) {
  PHP_DRIVER_PARSE_NO_ARGS();
  auto* self = php_driver_fetch<php_driver_default_materialized_view>(ZEND_THIS);
  if (php_driver_schema_unset(self->meta)) return;
  // Adds a reference for the caller, so the record keeps its own and later calls return the same
  // string.
  RETURN_COPY(&self->name);
}

// The "p" format refuses a name with a zero byte in it. That is needed because only the pointer is
// passed on, without the length: "a", a zero byte and "b" would otherwise be looked up as just
// "a".
ZEND_METHOD(Qor_DefaultMaterializedView, option) {
  char* name = nullptr;
  size_t length = 0;
  PHP_DRIVER_PARSE_ARGS("p", &name, &length);
  php_driver_table_source source;
  if (!source_of(ZEND_THIS, &source)) return;
  php_driver_table_source_option(&source, name, return_value);
}

// Works on the same options slot as the single-option getters, since source_of puts its address in
// each source.
ZEND_METHOD(Qor_DefaultMaterializedView, options) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_table_source source;
  if (!source_of(ZEND_THIS, &source)) return;
  php_driver_table_source_options(&source, return_value);
}

// This getter and the ones down to minIndexInterval are option with a fixed key, so comment gives
// what option("comment") gives. The key text is what selects the value; the PHP method name plays
// no part.
ZEND_METHOD(Qor_DefaultMaterializedView, comment) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_table_source source;
  if (!source_of(ZEND_THIS, &source)) return;
  php_driver_table_source_option(&source, "comment", return_value);
}

ZEND_METHOD(Qor_DefaultMaterializedView, readRepairChance) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_table_source source;
  if (!source_of(ZEND_THIS, &source)) return;
  php_driver_table_source_option(&source, "read_repair_chance", return_value);
}

ZEND_METHOD(Qor_DefaultMaterializedView, localReadRepairChance) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_table_source source;
  if (!source_of(ZEND_THIS, &source)) return;
  php_driver_table_source_option(&source, "local_read_repair_chance", return_value);
}

ZEND_METHOD(Qor_DefaultMaterializedView, gcGraceSeconds) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_table_source source;
  if (!source_of(ZEND_THIS, &source)) return;
  php_driver_table_source_option(&source, "gc_grace_seconds", return_value);
}

ZEND_METHOD(Qor_DefaultMaterializedView, caching) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_table_source source;
  if (!source_of(ZEND_THIS, &source)) return;
  php_driver_table_source_option(&source, "caching", return_value);
}

// The keys do not follow from the method names by a simple rule: here FPChance stands for
// "fp_chance", so each key has to be written out.
ZEND_METHOD(Qor_DefaultMaterializedView, bloomFilterFPChance) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_table_source source;
  if (!source_of(ZEND_THIS, &source)) return;
  php_driver_table_source_option(&source, "bloom_filter_fp_chance", return_value);
}

// The key has "in_ms" at its end, where the method name has only Ms.
ZEND_METHOD(Qor_DefaultMaterializedView, memtableFlushPeriodMs) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_table_source source;
  if (!source_of(ZEND_THIS, &source)) return;
  php_driver_table_source_option(&source, "memtable_flush_period_in_ms", return_value);
}

// TTL is spelled out in the key as "time_to_live".
ZEND_METHOD(Qor_DefaultMaterializedView, defaultTTL) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_table_source source;
  if (!source_of(ZEND_THIS, &source)) return;
  php_driver_table_source_option(&source, "default_time_to_live", return_value);
}

ZEND_METHOD(Qor_DefaultMaterializedView, speculativeRetry) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_table_source source;
  if (!source_of(ZEND_THIS, &source)) return;
  php_driver_table_source_option(&source, "speculative_retry", return_value);
}

ZEND_METHOD(Qor_DefaultMaterializedView, indexInterval) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_table_source source;
  if (!source_of(ZEND_THIS, &source)) return;
  php_driver_table_source_option(&source, "index_interval", return_value);
}

// Reads an option of its own, separate from the "compaction_strategy_options" that the next method
// reads.
ZEND_METHOD(Qor_DefaultMaterializedView, compactionStrategyClassName) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_table_source source;
  if (!source_of(ZEND_THIS, &source)) return;
  php_driver_table_source_option(&source, "compaction_strategy_class", return_value);
}

ZEND_METHOD(Qor_DefaultMaterializedView, compactionStrategyOptions) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_table_source source;
  if (!source_of(ZEND_THIS, &source)) return;
  php_driver_table_source_option(&source, "compaction_strategy_options", return_value);
}

ZEND_METHOD(Qor_DefaultMaterializedView, compressionParameters) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_table_source source;
  if (!source_of(ZEND_THIS, &source)) return;
  php_driver_table_source_option(&source, "compression_parameters", return_value);
}

ZEND_METHOD(Qor_DefaultMaterializedView, populateIOCacheOnFlush) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_table_source source;
  if (!source_of(ZEND_THIS, &source)) return;
  php_driver_table_source_option(&source, "populate_io_cache_on_flush", return_value);
}

ZEND_METHOD(Qor_DefaultMaterializedView, replicateOnWrite) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_table_source source;
  if (!source_of(ZEND_THIS, &source)) return;
  php_driver_table_source_option(&source, "replicate_on_write", return_value);
}

// The upper and lower index intervals are options apart from the plain "index_interval", and none
// of the three getters falls back to another.
ZEND_METHOD(Qor_DefaultMaterializedView, maxIndexInterval) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_table_source source;
  if (!source_of(ZEND_THIS, &source)) return;
  php_driver_table_source_option(&source, "max_index_interval", return_value);
}

ZEND_METHOD(Qor_DefaultMaterializedView, minIndexInterval) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_table_source source;
  if (!source_of(ZEND_THIS, &source)) return;
  php_driver_table_source_option(&source, "min_index_interval", return_value);
}

// The name goes on as a plain C string, so "p" is used here for the same reason as in option.
ZEND_METHOD(Qor_DefaultMaterializedView, column) {
  char* name = nullptr;
  size_t length = 0;
  PHP_DRIVER_PARSE_ARGS("p", &name, &length);
  php_driver_table_source source;
  if (!source_of(ZEND_THIS, &source)) return;
  php_driver_table_source_column(&source, name, return_value);
}

// Unlike the keys, the columns have no slot in the record that source_of passes along.
ZEND_METHOD(Qor_DefaultMaterializedView, columns) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_table_source source;
  if (!source_of(ZEND_THIS, &source)) return;
  php_driver_table_source_columns(&source, return_value);
}

// The shared function can keep its result in the record's partition_key through the source.
// primaryKey, clusteringKey and clusteringOrder have the same arrangement, each with a slot of its
// own.
ZEND_METHOD(Qor_DefaultMaterializedView, partitionKey) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_table_source source;
  if (!source_of(ZEND_THIS, &source)) return;
  php_driver_table_source_partition_key(&source, return_value);
}

ZEND_METHOD(Qor_DefaultMaterializedView, primaryKey) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_table_source source;
  if (!source_of(ZEND_THIS, &source)) return;
  php_driver_table_source_primary_key(&source, return_value);
}

ZEND_METHOD(Qor_DefaultMaterializedView, clusteringKey) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_table_source source;
  if (!source_of(ZEND_THIS, &source)) return;
  php_driver_table_source_clustering_key(&source, return_value);
}

ZEND_METHOD(Qor_DefaultMaterializedView, clusteringOrder) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_table_source source;
  if (!source_of(ZEND_THIS, &source)) return;
  php_driver_table_source_clustering_order(&source, return_value);
}

// Creates the table object on the first call and returns that same object afterwards, so two calls
// on one view compare identical with ===.
ZEND_METHOD(Qor_DefaultMaterializedView, baseTable) {
  PHP_DRIVER_PARSE_NO_ARGS();
  auto* self = php_driver_fetch<php_driver_default_materialized_view>(ZEND_THIS);
  if (php_driver_schema_unset(self->meta)) return;
  // Undefined means not created yet, which is how the slot of a new record has to start out.
  if (Z_ISUNDEF(self->base_table)) {
    const CassTableMeta* table = cass_materialized_view_meta_base_table(self->meta);
    // A missing table is not remembered, so the next call asks the driver again.
    if (table == nullptr) RETURN_NULL();
    // The table is given the view's box and built directly in the record's slot, which then owns
    // it.
    php_driver_create_table(&self->base_table, self->schema, table);
  }
  // The caller gets an extra reference; without it, releasing the result would destroy the table
  // the record still points to.
  RETURN_COPY(&self->base_table);
}

// The interface entry php_driver_materialized_view_ce has to be registered before this runs.
void php_driver_define_default_materialized_view() {
  php_driver_default_materialized_view_ce =
      register_class_Qor_DefaultMaterializedView(php_driver_materialized_view_ce);
  php_driver_default_materialized_view_class::define(php_driver_default_materialized_view_ce, true);
}
