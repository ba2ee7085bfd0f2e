/*
 * Presents the metadata of a CQL aggregate to PHP as a read-only object.
 * php_driver_create_aggregate ties the object to a counted schema and a metadata pointer, and
 * stores the full name at once. The other details are looked up on first request and, when there
 * is something to keep, stored in the object, so later calls return the same value. Each method
 * first passes through aggregate_of and returns without touching the metadata if that yields null.
 */
#include "Qor/DefaultAggregate.hpp"

#include "Qor/Aggregate.hpp"
#include "util/convert.hpp"
#include "util/schema.hpp"
#include "util/types.hpp"

#include <Zend/zend_exceptions.h>

#include "Qor/DefaultAggregate_arginfo.h"

zend_class_entry* php_driver_default_aggregate_ce = nullptr;

namespace {

php_driver_default_aggregate* aggregate_of(zval* object) {
  auto* self = php_driver_fetch<php_driver_default_aggregate>(object);
  return php_driver_schema_unset(self->meta) ? nullptr : self;
}

// A Type kept in `cache` once made; null (nothing kept) when the aggregate has none.
void cached_type(zval* return_value, zval* cache, const CassDataType* data_type) {
  // An undefined cache means that nothing has been made yet. A failed conversion leaves it
  // undefined, so the next call tries again.
  if (Z_ISUNDEF_P(cache)) {
    if (data_type == nullptr) RETURN_NULL();
    php_driver_type_from_cass_type(data_type, cache);
    if (Z_ISUNDEF_P(cache)) return;
  }
  // Adds a reference for the caller while the cache keeps its own.
  RETURN_COPY(cache);
}

// A function object kept in `cache` once made; null (nothing kept) when there is none.
void cached_function(zval* return_value, php_driver_default_aggregate* self, zval* cache,
                     const CassFunctionMeta* function) {
  if (Z_ISUNDEF_P(cache)) {
    if (function == nullptr) RETURN_NULL();
    // The function's metadata comes from the same schema as the aggregate's, so the schema box is
    // passed along with it.
    php_driver_create_function(cache, self->schema, function);
  }
  RETURN_COPY(cache);
}

} // namespace

void php_driver_create_aggregate(zval* out, php_driver_ref_box* schema,
                                 const CassAggregateMeta* meta) {
  object_init_ex(out, php_driver_default_aggregate_ce);
  auto* self = php_driver_fetch<php_driver_default_aggregate>(out);
  // The metadata pointer leads into memory that the schema owns, so this object counts itself as
  // one more user of it.
  ++schema->count;
  self->schema = schema;
  self->meta = meta;
  const char* name = nullptr;
  size_t length = 0;
  cass_aggregate_meta_full_name(meta, &name, &length);
  // The bytes are copied into a PHP string. An absent name leaves length at 0 and gives an empty
  // string.
  ZVAL_STRINGL(&self->signature, name != nullptr ? name : "", length);
}

// Returns the full name, argument types included, exactly as signature() does; simpleName() gives
// the bare name.
ZEND_METHOD(Qor_DefaultAggregate, name) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_default_aggregate* self = aggregate_of(ZEND_THIS);
  if (self == nullptr) return;
  RETURN_COPY(&self->signature);
}

ZEND_METHOD(Qor_DefaultAggregate, simpleName) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_default_aggregate* self = aggregate_of(ZEND_THIS);
  if (self == nullptr) return;
  if (Z_ISUNDEF(self->simple_name)) {
    const char* name = nullptr;
    size_t length = 0;
    cass_aggregate_meta_name(self->meta, &name, &length);
    ZVAL_STRINGL(&self->simple_name, name != nullptr ? name : "", length);
  }
  RETURN_COPY(&self->simple_name);
}

ZEND_METHOD(Qor_DefaultAggregate, argumentTypes) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_default_aggregate* self = aggregate_of(ZEND_THIS);
  if (self == nullptr) return;
  if (Z_ISUNDEF(self->argument_types)) {
    // Filled directly in the cache, so an aggregate without arguments keeps an empty array and
    // isn't looked up again.
    array_init(&self->argument_types);
    size_t count = cass_aggregate_meta_argument_count(self->meta);
    for (size_t i = 0; i < count; ++i) {
      const CassDataType* data_type = cass_aggregate_meta_argument_type(self->meta, i);
      // Skipped arguments leave no gap, so the list can be shorter than the argument count and
      // later entries move up.
      if (data_type == nullptr) continue;
      zval type;
      php_driver_type_from_cass_type(data_type, &type);
      if (Z_ISUNDEF(type)) {
        // An argument the module has no Type for is left out of the list.
        zend_clear_exception();
        continue;
      }
      // The array takes over the Type's reference, so the local isn't released.
      add_next_index_zval(&self->argument_types, &type);
    }
  }
  RETURN_COPY(&self->argument_types);
}

ZEND_METHOD(Qor_DefaultAggregate, stateFunction) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_default_aggregate* self = aggregate_of(ZEND_THIS);
  if (self == nullptr) return;
  cached_function(return_value, self, &self->state_function,
                  cass_aggregate_meta_state_func(self->meta));
}

ZEND_METHOD(Qor_DefaultAggregate, finalFunction) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_default_aggregate* self = aggregate_of(ZEND_THIS);
  if (self == nullptr) return;
  cached_function(return_value, self, &self->final_function,
                  cass_aggregate_meta_final_func(self->meta));
}

ZEND_METHOD(Qor_DefaultAggregate, initialCondition) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_default_aggregate* self = aggregate_of(ZEND_THIS);
  if (self == nullptr) return;
  if (Z_ISUNDEF(self->initial_condition)) {
    const CassValue* value = cass_aggregate_meta_init_cond(self->meta);
    const CassDataType* data_type = value != nullptr ? cass_value_data_type(value) : nullptr;
    // An aggregate without an initial condition gives null, which isn't stored.
    if (data_type == nullptr) RETURN_NULL();
    zval converted;
    // Converting into a local means that a failure leaves the cache undefined and not half filled.
    if (php_driver_zval_from_cass_value(value, data_type, &converted) != 0) return;
    // Moves the value into the cache without adding a reference; the return below adds the
    // caller's.
    ZVAL_COPY_VALUE(&self->initial_condition, &converted);
  }
  RETURN_COPY(&self->initial_condition);
}

ZEND_METHOD(Qor_DefaultAggregate, stateType) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_default_aggregate* self = aggregate_of(ZEND_THIS);
  if (self == nullptr) return;
  cached_type(return_value, &self->state_type, cass_aggregate_meta_state_type(self->meta));
}

ZEND_METHOD(Qor_DefaultAggregate, returnType) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_default_aggregate* self = aggregate_of(ZEND_THIS);
  if (self == nullptr) return;
  cached_type(return_value, &self->return_type, cass_aggregate_meta_return_type(self->meta));
}

ZEND_METHOD(Qor_DefaultAggregate, signature) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_default_aggregate* self = aggregate_of(ZEND_THIS);
  if (self == nullptr) return;
  RETURN_COPY(&self->signature);
}

void php_driver_define_default_aggregate() {
  // The aggregate interface must be registered first, and the class entry made here must exist
  // before the next line sets it up.
  php_driver_default_aggregate_ce = register_class_Qor_DefaultAggregate(php_driver_aggregate_ce);
  php_driver_default_aggregate_class::define(php_driver_default_aggregate_ce, true);
}
