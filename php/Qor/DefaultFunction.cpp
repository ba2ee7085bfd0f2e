/*
 * Presents one user-defined function of a schema snapshot as a PHP object. Creation counts a
 * reference on the schema box and reads the full name; simple name, arguments, return type,
 * language and body are fetched on first use and then kept in the object. An undefined zval marks
 * a value not fetched yet. The null-input flag is asked of the driver on each call.
 */
#include "Qor/DefaultFunction.hpp"

#include "Qor/Function.hpp"
#include "util/schema.hpp"
#include "util/types.hpp"

#include <Zend/zend_exceptions.h>

#include "Qor/DefaultFunction_arginfo.h"

zend_class_entry* php_driver_default_function_ce = nullptr;

namespace {

// Returns null when the object has no metadata, and the methods then stop without a value.
php_driver_default_function* function_of(zval* object) {
  auto* self = php_driver_fetch<php_driver_default_function>(object);
  return php_driver_schema_unset(self->meta) ? nullptr : self;
}

using text_getter = void (*)(const CassFunctionMeta*, const char**, size_t*);

// A text of the function, read once and kept in `cache`.
void text(zval* return_value, php_driver_default_function* self, zval* cache, text_getter get) {
  // The getter runs only while the cache is undefined. A missing text is stored as an empty
  // string, so it counts as fetched too.
  if (Z_ISUNDEF_P(cache)) {
    const char* text = nullptr;
    size_t length = 0;
    get(self->meta, &text, &length);
    ZVAL_STRINGL(cache, text != nullptr ? text : "", length);
  }
  RETURN_COPY(cache);
}

} // namespace

void php_driver_create_function(zval* out, php_driver_ref_box* schema,
                                const CassFunctionMeta* meta) {
  object_init_ex(out, php_driver_default_function_ce);
  auto* self = php_driver_fetch<php_driver_default_function>(out);
  // Keeps the snapshot alive for as long as this object uses meta, which points into it.
  ++schema->count;
  self->schema = schema;
  self->meta = meta;
  const char* name = nullptr;
  size_t length = 0;
  cass_function_meta_full_name(meta, &name, &length);
  ZVAL_STRINGL(&self->signature, name != nullptr ? name : "", length);
}

// Returns the full name, the same string as signature(). The name without argument types comes
// from simpleName().
ZEND_METHOD(Qor_DefaultFunction, name) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_default_function* self = function_of(ZEND_THIS);
  if (self == nullptr) return;
  RETURN_COPY(&self->signature);
}

ZEND_METHOD(Qor_DefaultFunction, simpleName) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_default_function* self = function_of(ZEND_THIS);
  if (self == nullptr) return;
  text(return_value, self, &self->simple_name, cass_function_meta_name);
}

ZEND_METHOD(Qor_DefaultFunction, arguments) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_default_function* self = function_of(ZEND_THIS);
  if (self == nullptr) return;
  if (Z_ISUNDEF(self->arguments)) {
    // The cache is defined before the loop, so skipped arguments are not tried again on a later
    // call.
    array_init(&self->arguments);
    size_t count = cass_function_meta_argument_count(self->meta);
    for (size_t i = 0; i < count; ++i) {
      const char* name = nullptr;
      size_t length = 0;
      const CassDataType* data_type = nullptr;
      if (cass_function_meta_argument(self->meta, i, &name, &length, &data_type) != CASS_OK ||
          data_type == nullptr) {
        continue;
      }
      zval type;
      php_driver_type_from_cass_type(data_type, &type);
      if (Z_ISUNDEF(type)) {
        // An argument the module has no Type for is left out of the list.
        zend_clear_exception();
        continue;
      }
      // The array takes over the type's reference. A name made of decimal digits, such as "12",
      // becomes the integer key 12, and a repeated name replaces the earlier entry.
      zend_symtable_str_update(Z_ARRVAL(self->arguments), name != nullptr ? name : "", length,
                               &type);
    }
  }
  RETURN_COPY(&self->arguments);
}

ZEND_METHOD(Qor_DefaultFunction, returnType) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_default_function* self = function_of(ZEND_THIS);
  if (self == nullptr) return;
  if (Z_ISUNDEF(self->return_type)) {
    const CassDataType* data_type = cass_function_meta_return_type(self->meta);
    // Null is returned without being cached, so the next call asks the driver again.
    if (data_type == nullptr) RETURN_NULL();
    php_driver_type_from_cass_type(data_type, &self->return_type);
    // A failed conversion leaves the cache undefined and its exception pending for the script.
    if (Z_ISUNDEF(self->return_type)) return;
  }
  RETURN_COPY(&self->return_type);
}

ZEND_METHOD(Qor_DefaultFunction, signature) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_default_function* self = function_of(ZEND_THIS);
  if (self == nullptr) return;
  RETURN_COPY(&self->signature);
}

ZEND_METHOD(Qor_DefaultFunction, language) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_default_function* self = function_of(ZEND_THIS);
  if (self == nullptr) return;
  text(return_value, self, &self->language, cass_function_meta_language);
}

ZEND_METHOD(Qor_DefaultFunction, body) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_default_function* self = function_of(ZEND_THIS);
  if (self == nullptr) return;
  text(return_value, self, &self->body, cass_function_meta_body);
}

ZEND_METHOD(Qor_DefaultFunction, isCalledOnNullInput) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_default_function* self = function_of(ZEND_THIS);
  if (self == nullptr) return;
  RETURN_BOOL(cass_function_meta_called_on_null_input(self->meta));
}

// Qor\Function must be registered before this, as its entry is the interface of the class.
void php_driver_define_default_function() {
  php_driver_default_function_ce = register_class_Qor_DefaultFunction(php_driver_function_ce);
  php_driver_default_function_class::define(php_driver_default_function_ce, true);
}
