/*
 * Wraps a driver schema snapshot in a PHP object and hands out its keyspaces.
 * php_driver_default_schema_new puts the snapshot in a counted box together with the function that
 * frees it, and each keyspace created here takes a count on that box. Methods get the snapshot
 * through snapshot_of, which also covers objects that have no box.
 */
#include "Qor/DefaultSchema.hpp"

#include "Qor/Exception.hpp"
#include "Qor/Schema.hpp"
#include "util/schema.hpp"

#include "Qor/DefaultSchema_arginfo.h"

zend_class_entry* php_driver_default_schema_ce = nullptr;

namespace {

void free_snapshot(void* snapshot) {
  cass_schema_meta_free(static_cast<const CassSchemaMeta*>(snapshot));
}

// The snapshot, or null after throwing for an object made with the new operator.
const CassSchemaMeta* snapshot_of(zval* object) {
  auto* self = php_driver_fetch<php_driver_default_schema>(object);
  // An object made with new has no box at all, so the box is tested before its data and both cases
  // end as one null.
  const void* snapshot = self->schema != nullptr ? self->schema->data : nullptr;
  if (php_driver_schema_unset(snapshot)) return nullptr;
  return static_cast<const CassSchemaMeta*>(snapshot);
}

} // namespace

void php_driver_default_schema_new(zval* out, const CassSchemaMeta* snapshot) {
  object_init_ex(out, php_driver_default_schema_ce);
  auto* self = php_driver_fetch<php_driver_default_schema>(out);
  // The box stores a non-const pointer, hence the cast; free_snapshot turns it back to const. From
  // here on the box owns the snapshot.
  self->schema =
      php_driver_ref_box_new(const_cast<CassSchemaMeta*>(snapshot), free_snapshot, false);
}

ZEND_METHOD(Qor_DefaultSchema, keyspace) {
  char* name = nullptr;
  size_t length = 0;
  PHP_DRIVER_PARSE_ARGS("s", &name, &length);
  const CassSchemaMeta* snapshot = snapshot_of(ZEND_THIS);
  if (snapshot == nullptr) return;
  const CassKeyspaceMeta* keyspace = cass_schema_meta_keyspace_by_name_n(snapshot, name, length);
  if (keyspace == nullptr) RETURN_FALSE;
  php_driver_create_keyspace(
      return_value, php_driver_fetch<php_driver_default_schema>(ZEND_THIS)->schema, keyspace);
}

ZEND_METHOD(Qor_DefaultSchema, keyspaces) {
  PHP_DRIVER_PARSE_NO_ARGS();
  const CassSchemaMeta* snapshot = snapshot_of(ZEND_THIS);
  if (snapshot == nullptr) return;
  php_driver_ref_box* box = php_driver_fetch<php_driver_default_schema>(ZEND_THIS)->schema;
  CassIterator* keyspaces = cass_iterator_keyspaces_from_schema_meta(snapshot);
  // The array is built in a local so that a failure part-way leaves return_value null instead of a
  // partial list.
  zval result;
  array_init(&result);
  while (cass_iterator_next(keyspaces)) {
    const CassKeyspaceMeta* meta = cass_iterator_get_keyspace_meta(keyspaces);
    // The key is the row's own "keyspace_name" field; a row without one fails the listing.
    const CassValue* field = cass_keyspace_meta_field_by_name(meta, "keyspace_name");
    const char* name = nullptr;
    size_t length = 0;
    CassError rc = field != nullptr ? cass_value_get_string(field, &name, &length)
                                    : CASS_ERROR_LIB_NULL_VALUE_SPECIFIED;
    if (rc != CASS_OK) {
      php_driver_throw_error(rc);
      // Destroying the array also releases the keyspaces already added, and the iterator is freed
      // separately.
      zval_ptr_dtor(&result);
      cass_iterator_free(keyspaces);
      return;
    }
    zval keyspace;
    php_driver_create_keyspace(&keyspace, box, meta);
    // Digit-only names become integer keys, and the array takes over the new keyspace.
    zend_symtable_str_update(Z_ARRVAL(result), name, length, &keyspace);
  }
  cass_iterator_free(keyspaces);
  RETURN_COPY_VALUE(&result);
}

ZEND_METHOD(Qor_DefaultSchema, version) {
  PHP_DRIVER_PARSE_NO_ARGS();
  const CassSchemaMeta* snapshot = snapshot_of(ZEND_THIS);
  if (snapshot == nullptr) return;
  RETURN_LONG(static_cast<zend_long>(cass_schema_meta_snapshot_version(snapshot)));
}

// Needs php_driver_schema_ce to be registered already.
void php_driver_define_default_schema() {
  php_driver_default_schema_ce = register_class_Qor_DefaultSchema(php_driver_schema_ce);
  php_driver_default_schema_class::define(php_driver_default_schema_ce, false);
}
