/*
 * Presents one index of a schema snapshot as a PHP object. Creation counts a reference on the
 * schema box and reads the name; kind, target and options are filled on first use and kept.
 * option(), options(), className() and isCustom() all work from one options array, which
 * populate_index_options must have filled before it is read.
 */
#include "Qor/DefaultIndex.hpp"

#include "Qor/Index.hpp"
#include "util/schema.hpp"

#include "Qor/DefaultIndex_arginfo.h"

zend_class_entry* php_driver_default_index_ce = nullptr;

namespace {

// Returns null when the object has no metadata, and the methods then stop without a value.
php_driver_default_index* index_of(zval* object) {
  auto* self = php_driver_fetch<php_driver_default_index>(object);
  return php_driver_schema_unset(self->meta) ? nullptr : self;
}

// Fills the options array once: the text entries of the index's options map. An entry whose key
// or value is not text is left out.
void populate_index_options(php_driver_default_index* self) {
  if (!Z_ISUNDEF(self->options)) return;
  // Created before the early returns below, so an index without a usable options map ends up with
  // an empty array, and readers can use Z_ARRVAL without a check.
  array_init(&self->options);
  const CassValue* options = cass_index_meta_options(self->meta);
  if (options == nullptr || cass_value_type(options) != CASS_VALUE_TYPE_MAP ||
      cass_value_is_null(options)) {
    return;
  }
  CassIterator* entries = cass_iterator_from_map(options);
  if (entries == nullptr) return;
  while (cass_iterator_next(entries)) {
    const char* key = nullptr;
    size_t key_length = 0;
    const char* value = nullptr;
    size_t value_length = 0;
    // Skipping with continue stays inside the loop, so the iterator is still freed at its end.
    if (cass_value_get_string(cass_iterator_get_map_key(entries), &key, &key_length) != CASS_OK ||
        cass_value_get_string(cass_iterator_get_map_value(entries), &value, &value_length) !=
            CASS_OK) {
      continue;
    }
    zval text;
    // Copies the text out of the driver's memory, so the array does not depend on the iterator.
    ZVAL_STRINGL(&text, value, value_length);
    zend_symtable_str_update(Z_ARRVAL(self->options), key, key_length, &text);
  }
  cass_iterator_free(entries);
}

void option(php_driver_default_index* self, const char* name, size_t length, zval* out) {
  populate_index_options(self);
  // Uses the same key rule as the insert above: "12" is stored and looked up as the integer 12. A
  // plain string lookup would miss it.
  zval* entry = zend_symtable_str_find(Z_ARRVAL(self->options), name, length);
  if (entry == nullptr) {
    // False stands for an absent option; it cannot be mistaken for a stored value, since those are
    // all strings.
    ZVAL_FALSE(out);
    return;
  }
  ZVAL_COPY_DEREF(out, entry);
}

} // namespace

void php_driver_create_index(zval* out, php_driver_ref_box* schema, const CassIndexMeta* meta) {
  object_init_ex(out, php_driver_default_index_ce);
  auto* self = php_driver_fetch<php_driver_default_index>(out);
  // Keeps alive the snapshot that meta points into.
  ++schema->count;
  self->schema = schema;
  self->meta = meta;
  const char* name = nullptr;
  size_t length = 0;
  cass_index_meta_name(meta, &name, &length);
  ZVAL_STRINGL(&self->name, name != nullptr ? name : "", length);
}

ZEND_METHOD(Qor_DefaultIndex, name) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_default_index* self = index_of(ZEND_THIS);
  if (self == nullptr) return;
  RETURN_COPY(&self->name);
}

ZEND_METHOD(Qor_DefaultIndex, kind) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_default_index* self = index_of(ZEND_THIS);
  if (self == nullptr) return;
  if (Z_ISUNDEF(self->kind)) {
    // The driver's index type is turned into a fixed word once. A type outside the three named
    // ones becomes "unknown" and raises no error.
    switch (cass_index_meta_type(self->meta)) {
    case CASS_INDEX_TYPE_KEYS: ZVAL_STRING(&self->kind, "keys"); break;
    case CASS_INDEX_TYPE_CUSTOM: ZVAL_STRING(&self->kind, "custom"); break;
    case CASS_INDEX_TYPE_COMPOSITES: ZVAL_STRING(&self->kind, "composites"); break;
    default: ZVAL_STRING(&self->kind, "unknown"); break;
    }
  }
  RETURN_COPY(&self->kind);
}

ZEND_METHOD(Qor_DefaultIndex, target) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_default_index* self = index_of(ZEND_THIS);
  if (self == nullptr) return;
  if (Z_ISUNDEF(self->target)) {
    const char* target = nullptr;
    size_t length = 0;
    cass_index_meta_target(self->meta, &target, &length);
    // A missing target is kept as an empty string, so the driver is asked only once.
    ZVAL_STRINGL(&self->target, target != nullptr ? target : "", length);
  }
  RETURN_COPY(&self->target);
}

ZEND_METHOD(Qor_DefaultIndex, option) {
  char* name = nullptr;
  size_t length = 0;
  PHP_DRIVER_PARSE_ARGS("s", &name, &length);
  php_driver_default_index* self = index_of(ZEND_THIS);
  if (self == nullptr) return;
  option(self, name, length, return_value);
}

ZEND_METHOD(Qor_DefaultIndex, options) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_default_index* self = index_of(ZEND_THIS);
  if (self == nullptr) return;
  // Must run before the copy, because the array is undefined until the first use of any option
  // method.
  populate_index_options(self);
  RETURN_COPY(&self->options);
}

ZEND_METHOD(Qor_DefaultIndex, className) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_default_index* self = index_of(ZEND_THIS);
  if (self == nullptr) return;
  // 10 is the length of "class_name" without its end mark. The result is false when the index has
  // no such option.
  option(self, "class_name", 10, return_value);
}

ZEND_METHOD(Qor_DefaultIndex, isCustom) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_default_index* self = index_of(ZEND_THIS);
  if (self == nullptr) return;
  populate_index_options(self);
  // Decided by the presence of the option and not by kind(). The plain lookup is enough here,
  // because "class_name" is not numeric and so keeps its string key.
  RETURN_BOOL(zend_hash_str_exists(Z_ARRVAL(self->options), "class_name", 10));
}

// Qor\Index must be registered first, since its entry is passed on as the interface.
void php_driver_define_default_index() {
  php_driver_default_index_ce = register_class_Qor_DefaultIndex(php_driver_index_ce);
  php_driver_default_index_class::define(php_driver_default_index_ce, true);
}
