/*
 * Exposes one keyspace of a schema snapshot to PHP as a read-only object.
 * php_driver_create_keyspace gives each object a pointer into the snapshot and one count on the
 * box that owns it, and that box is handed on to the tables, views, functions and aggregates made
 * from it. The methods parse their arguments, get the record through keyspace_of, and then read a
 * metadata field, look up one child by name, or walk a driver iterator into an array. The class
 * has to be registered by php_driver_define_default_keyspace before the first keyspace is created.
 */
#include "Qor/DefaultKeyspace.hpp"

#include "Qor/Exception.hpp"
#include "Qor/Keyspace.hpp"
#include "util/convert.hpp"
#include "util/schema.hpp"
#include "util/types.hpp"

#include <Zend/zend_exceptions.h>
#include <Zend/zend_smart_str.h>

#include "Qor/DefaultKeyspace_arginfo.h"

// Stays null until php_driver_define_default_keyspace runs; php_driver_create_keyspace needs it
// set.
zend_class_entry* php_driver_default_keyspace_ce = nullptr;

namespace {

// The record, or null after throwing for an object made with the new operator.
php_driver_default_keyspace* keyspace_of(zval* object) {
  auto* self = php_driver_fetch<php_driver_default_keyspace>(object);
  return php_driver_schema_unset(self->meta) ? nullptr : self;
}

// A field of the keyspace's row, dereferenced; null when absent or null.
void field(INTERNAL_FUNCTION_PARAMETERS, const char* name) {
  // Returning early leaves return_value as the null the engine put there before the call.
  php_driver_default_keyspace* self = keyspace_of(ZEND_THIS);
  if (self == nullptr) return;
  zval value;
  // On a failure value is neither copied nor released, so it counts as holding nothing.
  if (php_driver_keyspace_field_to_zval(self->meta, name, &value) != 0) return;
  // The copy takes its own reference to the value before the local one is dropped. In the other
  // order a value with a single owner would be gone before it was copied.
  ZVAL_COPY_DEREF(return_value, &value);
  zval_ptr_dtor(&value);
}

// The first field that does not read as null, of the two.
void field_or(INTERNAL_FUNCTION_PARAMETERS, const char* name, const char* fallback) {
  php_driver_default_keyspace* self = keyspace_of(ZEND_THIS);
  if (self == nullptr) return;
  zval value;
  if (php_driver_keyspace_field_to_zval(self->meta, name, &value) != 0) return;
  // The fallback is tried only after a successful read that gave null, not after a failed one.
  // Overwriting value without releasing it is fine here because a null owns no memory.
  if (Z_TYPE(value) == IS_NULL) {
    if (php_driver_keyspace_field_to_zval(self->meta, fallback, &value) != 0) return;
  }
  ZVAL_COPY_DEREF(return_value, &value);
  zval_ptr_dtor(&value);
}

// The argument types after the name, as one text ("int,text"), or null after throwing for a
// value that is neither a string nor a Type.
zend_string* argument_types_text(zval* types, uint32_t count) {
  // The buffer has no string until the first append, which is how a call with no types is
  // recognised at the end.
  smart_str text = {};
  for (uint32_t i = 0; i < count; ++i) {
    zval* type = &types[i];
    ZVAL_DEREF(type);
    // The comma goes before every type but the first, so "int" and "text" give "int", then "int,",
    // then "int,text", with no trailing comma.
    if (i > 0) smart_str_appendc(&text, ',');
    if (Z_TYPE_P(type) == IS_STRING) {
      smart_str_append(&text, Z_STR_P(type));
    } else if (Z_TYPE_P(type) == IS_OBJECT &&
               instanceof_function(Z_OBJCE_P(type), php_driver_type_ce)) {
      php_driver_type_to_text(php_driver_type_from_zval(type), &text);
    } else {
      // The part of the text built so far is freed before throwing, as the caller gets only null
      // and could not release it.
      smart_str_free(&text);
      zend_throw_exception_ex(php_driver_invalid_argument_exception_ce, 0,
                              "Argument types must be either a string or an instance of Qor\\Type");
      return nullptr;
    }
  }
  smart_str_0(&text);
  // With no types the result is the shared empty string. It is interned, so the callers can
  // release the result in the same way in both cases.
  return text.s != nullptr ? text.s : ZSTR_EMPTY_ALLOC();
}

// Fills out with one child per metadata entry and takes over the iterator, which it frees at the
// end. A null iterator gives an empty array. The key is read from the finished child rather than
// from the metadata, so create has to run before name_of.
template <typename Meta, typename Create>
void list(zval* out, php_driver_ref_box* schema, CassIterator* iterator,
          const Meta* (*get)(const CassIterator*), Create create, zval* (*name_of)(zval*)) {
  array_init(out);
  if (iterator == nullptr) return;
  while (cass_iterator_next(iterator)) {
    const Meta* meta = get(iterator);
    if (meta == nullptr) continue;
    zval child;
    create(&child, schema, meta);
    php_driver_schema_add_named(out, name_of(&child), &child);
  }
  cass_iterator_free(iterator);
}

// Like the three helpers after it, this returns a pointer into the child's own record without
// adding a reference, so it is valid only while the child lives.
zval* table_name(zval* object) {
  return &php_driver_fetch<php_driver_default_table>(object)->name;
}
zval* view_name(zval* object) {
  return &php_driver_fetch<php_driver_default_materialized_view>(object)->name;
}
// Functions may share a name and differ in their argument types, so the list is keyed by
// signature; with the bare name, overloads would compete for one key.
zval* function_signature(zval* object) {
  return &php_driver_fetch<php_driver_default_function>(object)->signature;
}
zval* aggregate_signature(zval* object) {
  return &php_driver_fetch<php_driver_default_aggregate>(object)->signature;
}

} // namespace

// The metadata pointer is borrowed from the snapshot and is not freed on its own. The count taken
// on the box is what ties the snapshot's lifetime to this object, so a keyspace can outlive the
// schema object it came from.
void php_driver_create_keyspace(zval* out, php_driver_ref_box* schema,
                                const CassKeyspaceMeta* meta) {
  object_init_ex(out, php_driver_default_keyspace_ce);
  auto* self = php_driver_fetch<php_driver_default_keyspace>(out);
  ++schema->count;
  self->schema = schema;
  self->meta = meta;
}

ZEND_METHOD(Qor_DefaultKeyspace, name) {
  PHP_DRIVER_PARSE_NO_ARGS();
  field(INTERNAL_FUNCTION_PARAM_PASSTHRU, "keyspace_name");
}

ZEND_METHOD(Qor_DefaultKeyspace, replicationClassName) {
  PHP_DRIVER_PARSE_NO_ARGS();
  field_or(INTERNAL_FUNCTION_PARAM_PASSTHRU, "strategy_class", "replication");
}

ZEND_METHOD(Qor_DefaultKeyspace, replicationOptions) {
  PHP_DRIVER_PARSE_NO_ARGS();
  field_or(INTERNAL_FUNCTION_PARAM_PASSTHRU, "strategy_options", "replication");
}

ZEND_METHOD(Qor_DefaultKeyspace, hasDurableWrites) {
  PHP_DRIVER_PARSE_NO_ARGS();
  field(INTERNAL_FUNCTION_PARAM_PASSTHRU, "durable_writes");
}

// Looks up by pointer and length and gives false when the keyspace has no such table. The new
// table gets the same box as the keyspace, so it does not depend on this object staying alive.
ZEND_METHOD(Qor_DefaultKeyspace, table) {
  char* name = nullptr;
  size_t length = 0;
  PHP_DRIVER_PARSE_ARGS("s", &name, &length);
  php_driver_default_keyspace* self = keyspace_of(ZEND_THIS);
  if (self == nullptr) return;
  const CassTableMeta* table = cass_keyspace_meta_table_by_name_n(self->meta, name, length);
  if (table == nullptr) RETURN_FALSE;
  php_driver_create_table(return_value, self->schema, table);
}

ZEND_METHOD(Qor_DefaultKeyspace, tables) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_default_keyspace* self = keyspace_of(ZEND_THIS);
  if (self == nullptr) return;
  list(return_value, self->schema, cass_iterator_tables_from_keyspace_meta(self->meta),
       cass_iterator_get_table_meta, php_driver_create_table, table_name);
}

ZEND_METHOD(Qor_DefaultKeyspace, userType) {
  char* name = nullptr;
  size_t length = 0;
  PHP_DRIVER_PARSE_ARGS("s", &name, &length);
  php_driver_default_keyspace* self = keyspace_of(ZEND_THIS);
  if (self == nullptr) return;
  const CassDataType* type = cass_keyspace_meta_user_type_by_name_n(self->meta, name, length);
  // A miss is null here, while the table, view, function and aggregate lookups give false; the
  // declared return type is a nullable user type.
  if (type == nullptr) RETURN_NULL();
  php_driver_type_from_cass_type(type, return_value);
}

// Has its own loop instead of using list, because a data type is converted without the schema box
// and its name comes from the driver, not from a child record.
ZEND_METHOD(Qor_DefaultKeyspace, userTypes) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_default_keyspace* self = keyspace_of(ZEND_THIS);
  if (self == nullptr) return;
  array_init(return_value);
  CassIterator* types = cass_iterator_user_types_from_keyspace_meta(self->meta);
  if (types == nullptr) return;
  while (cass_iterator_next(types)) {
    const CassDataType* data_type = cass_iterator_get_user_type(types);
    if (data_type == nullptr) continue;
    zval type;
    php_driver_type_from_cass_type(data_type, &type);
    // An undefined value marks an empty slot inside a PHP array, so it must not be stored as an
    // element.
    if (Z_ISUNDEF(type)) continue;
    const char* name = nullptr;
    size_t length = 0;
    cass_data_type_type_name(data_type, &name, &length);
    // A name made of decimal digits, such as "42", becomes the integer key 42. A repeated name
    // replaces the earlier entry, and the array takes over the reference held by type.
    zend_symtable_str_update(Z_ARRVAL_P(return_value), name != nullptr ? name : "", length, &type);
  }
  cass_iterator_free(types);
}

ZEND_METHOD(Qor_DefaultKeyspace, materializedView) {
  char* name = nullptr;
  size_t length = 0;
  PHP_DRIVER_PARSE_ARGS("s", &name, &length);
  php_driver_default_keyspace* self = keyspace_of(ZEND_THIS);
  if (self == nullptr) return;
  const CassMaterializedViewMeta* view =
      cass_keyspace_meta_materialized_view_by_name_n(self->meta, name, length);
  if (view == nullptr) RETURN_FALSE;
  php_driver_create_materialized_view(return_value, self->schema, view);
}

ZEND_METHOD(Qor_DefaultKeyspace, materializedViews) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_default_keyspace* self = keyspace_of(ZEND_THIS);
  if (self == nullptr) return;
  list(return_value, self->schema, cass_iterator_materialized_views_from_keyspace_meta(self->meta),
       cass_iterator_get_materialized_view_meta, php_driver_create_materialized_view, view_name);
}

// Finds one overload by its name and the exact list of argument types. A call with "f", "int" and
// "text" searches for f with "int,text"; with no types it searches with an empty list.
ZEND_METHOD(Qor_DefaultKeyspace, function) {
  char* name = nullptr;
  size_t length = 0;
  zval* types = nullptr;
  uint32_t count = 0;
  PHP_DRIVER_PARSE_ARGS("s*", &name, &length, &types, &count);
  php_driver_default_keyspace* self = keyspace_of(ZEND_THIS);
  if (self == nullptr) return;
  zend_string* text = argument_types_text(types, count);
  // An exception is already pending at this point, so the method just returns.
  if (text == nullptr) return;
  const CassFunctionMeta* function = cass_keyspace_meta_function_by_name_n(
      self->meta, name, length, ZSTR_VAL(text), ZSTR_LEN(text));
  // The text is needed only for the lookup, and releasing it before the null check covers both the
  // hit and the miss.
  zend_string_release(text);
  if (function == nullptr) RETURN_FALSE;
  php_driver_create_function(return_value, self->schema, function);
}

ZEND_METHOD(Qor_DefaultKeyspace, functions) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_default_keyspace* self = keyspace_of(ZEND_THIS);
  if (self == nullptr) return;
  list(return_value, self->schema, cass_iterator_functions_from_keyspace_meta(self->meta),
       cass_iterator_get_function_meta, php_driver_create_function, function_signature);
}

// Works as function does, with the same type text and the same false on a miss, but searches the
// aggregates of the keyspace.
ZEND_METHOD(Qor_DefaultKeyspace, aggregate) {
  char* name = nullptr;
  size_t length = 0;
  zval* types = nullptr;
  uint32_t count = 0;
  PHP_DRIVER_PARSE_ARGS("s*", &name, &length, &types, &count);
  php_driver_default_keyspace* self = keyspace_of(ZEND_THIS);
  if (self == nullptr) return;
  zend_string* text = argument_types_text(types, count);
  if (text == nullptr) return;
  const CassAggregateMeta* aggregate = cass_keyspace_meta_aggregate_by_name_n(
      self->meta, name, length, ZSTR_VAL(text), ZSTR_LEN(text));
  zend_string_release(text);
  if (aggregate == nullptr) RETURN_FALSE;
  php_driver_create_aggregate(return_value, self->schema, aggregate);
}

ZEND_METHOD(Qor_DefaultKeyspace, aggregates) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_default_keyspace* self = keyspace_of(ZEND_THIS);
  if (self == nullptr) return;
  list(return_value, self->schema, cass_iterator_aggregates_from_keyspace_meta(self->meta),
       cass_iterator_get_aggregate_meta, php_driver_create_aggregate, aggregate_signature);
}

// php_driver_keyspace_ce has to be registered first, as the new class implements it.
void php_driver_define_default_keyspace() {
  php_driver_default_keyspace_ce = register_class_Qor_DefaultKeyspace(php_driver_keyspace_ce);
  php_driver_default_keyspace_class::define(php_driver_default_keyspace_ce, true);
}
