/*
 * Implements a PHP value object that owns a copy of a byte string and shows it to scripts as hex
 * text or as raw bytes. Creation starts with an empty object, and both the constructor path and
 * the C++ path then fill it through set_bytes. Comparison, hashing and property dumps read the
 * same two fields, data and size. The define function must run at startup before any object is
 * made, because it fills the class entry and the handler table that creation uses.
 */
#include "Qor/Blob.hpp"

#include "Qor/Value.hpp"
#include "util/bytes.hpp"
#include "util/hash.hpp"
#include "util/value_object.hpp"

#include "Qor/Blob_arginfo.h"

#include <cstring>

zend_class_entry* php_driver_blob_ce = nullptr;

namespace {

// One table serves every blob object; it is filled once in php_driver_define_blob.
php_driver_value_handlers blob_handlers;

// Replaces the bytes with a copy of the given ones, kept with their length (NULs included).
void set_bytes(php_driver_blob* self, const void* bytes, size_t size) {
  if (self->data != nullptr) efree(self->data);
  // Cleared before the size test, so an empty input leaves null here and not a freed pointer.
  self->data = nullptr;
  self->size = size;
  if (size > 0) {
    // emalloc does not return null when memory runs out but ends the request, so no check follows.
    self->data = static_cast<cass_byte_t*>(emalloc(size));
    memcpy(self->data, bytes, size);
  }
}

// The helper's text is copied into a new zend_string, which the caller owns, and then freed.
zend_string* hex_of(const php_driver_blob* self) {
  char* text;
  size_t length;
  php_driver_hex_from_bytes(reinterpret_cast<const char*>(self->data),
                            static_cast<size_t>(self->size), &text, &length);
  zend_string* result = zend_string_init(text, length, 0);
  efree(text);
  return result;
}

// Null data with size 0 is a valid empty blob, so the object can be read or freed even if its
// constructor never ran.
zend_object* blob_create_object(zend_class_entry* ce) {
  auto* self = static_cast<php_driver_blob*>(zend_object_alloc(sizeof(php_driver_blob), ce));
  self->data = nullptr;
  self->size = 0;
  zend_object_std_init(&self->std, ce);
  object_properties_init(&self->std, ce);
  self->std.handlers = &blob_handlers.std;
  return &self->std;
}

void blob_free(zend_object* object) {
  auto* self = php_driver_fetch<php_driver_blob>(object);
  if (self->data != nullptr) efree(self->data);
  self->data = nullptr;
  zend_object_std_dtor(object);
}

HashTable* blob_get_properties(zend_object* object) {
  HashTable* properties = php_driver_value_properties(object);
  zval value;
  php_driver_value_type(CASS_VALUE_TYPE_BLOB, &value);
  php_driver_value_property(properties, "type", &value);
  ZVAL_STR(&value, hex_of(php_driver_fetch<php_driver_blob>(object)));
  php_driver_value_property(properties, "bytes", &value);
  return properties;
}

// The shorter blob first; blobs of one length by their bytes.
int blob_compare(zval* a, zval* b) {
  PHP_DRIVER_COMPARE_VALUE_OBJECTS(a, b);
  auto* x = php_driver_fetch<php_driver_blob>(a);
  auto* y = php_driver_fetch<php_driver_blob>(b);
  // Length decides first: bytes FF FF (2) sort before 00 00 00 (3). The sizes are unsigned, so
  // they are compared and not subtracted.
  if (x->size != y->size) return x->size < y->size ? -1 : 1;
  // Both data pointers are null here, and memcmp must not be given null even for length 0.
  if (x->size == 0) return 0;
  return memcmp(x->data, y->data, static_cast<size_t>(x->size));
}

// Hashes the bytes that blob_compare looks at, so equal blobs get equal hashes.
uint32_t blob_hash(zval* object) {
  auto* self = php_driver_fetch<php_driver_blob>(object);
  return php_driver_hash_bytes(self->data, static_cast<size_t>(self->size));
}

} // namespace

void php_driver_blob_from_args(INTERNAL_FUNCTION_PARAMETERS) {
  zend_string* bytes;
  PHP_DRIVER_PARSE_ARGS("S", &bytes);
  set_bytes(
      php_driver_value_target<php_driver_blob>(execute_data, return_value, php_driver_blob_ce),
      ZSTR_VAL(bytes), ZSTR_LEN(bytes));
}

void php_driver_blob_new(const cass_byte_t* bytes, size_t size, zval* out) {
  // This runs blob_create_object but not the PHP constructor.
  object_init_ex(out, php_driver_blob_ce);
  set_bytes(php_driver_fetch<php_driver_blob>(out), bytes, size);
}

ZEND_METHOD(Qor_Blob, __construct) {
  php_driver_blob_from_args(INTERNAL_FUNCTION_PARAM_PASSTHRU);
}

ZEND_METHOD(Qor_Blob, __toString) {
  PHP_DRIVER_PARSE_NO_ARGS();
  RETURN_STR(hex_of(php_driver_fetch<php_driver_blob>(ZEND_THIS)));
}

ZEND_METHOD(Qor_Blob, type) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_value_type(CASS_VALUE_TYPE_BLOB, return_value);
}

ZEND_METHOD(Qor_Blob, bytes) {
  PHP_DRIVER_PARSE_NO_ARGS();
  RETURN_STR(hex_of(php_driver_fetch<php_driver_blob>(ZEND_THIS)));
}

ZEND_METHOD(Qor_Blob, toBinaryString) {
  PHP_DRIVER_PARSE_NO_ARGS();
  auto* self = php_driver_fetch<php_driver_blob>(ZEND_THIS);
  // data is null for an empty blob, so it must not reach the string copy.
  if (self->size == 0) RETURN_EMPTY_STRING();
  RETURN_STRINGL(reinterpret_cast<const char*>(self->data), static_cast<size_t>(self->size));
}

void php_driver_define_blob() {
  php_driver_blob_ce = register_class_Qor_Blob(php_driver_value_ce);
  php_driver_blob_ce->create_object = blob_create_object;
  // Comes before the assignments below, which replace single entries in the table it fills.
  php_driver_init_value_handlers<php_driver_blob>(&blob_handlers, blob_hash);
  blob_handlers.std.free_obj = blob_free;
  blob_handlers.std.get_properties = blob_get_properties;
  blob_handlers.std.get_gc = php_driver_value_get_gc;
  blob_handlers.std.compare = blob_compare;
}
