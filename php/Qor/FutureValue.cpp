/*
 * Wraps a value that is already known in the future interface, so callers can treat it like a
 * pending one: php_driver_future_value_new stores it and get hands it out at once. The object
 * holds one counted reference, which it reports to the cycle collector and drops when freed.
 */
#include "Qor/Future.hpp"

#include "util/object.hpp"

#include "Qor/FutureValue_arginfo.h"

zend_class_entry* php_driver_future_value_ce = nullptr;

namespace {

zend_object_handlers handlers;

zend_object* create_object(zend_class_entry* ce) {
  auto* self =
      static_cast<php_driver_future_value*>(zend_object_alloc(sizeof(php_driver_future_value), ce));
  ZVAL_UNDEF(&self->value);
  zend_object_std_init(&self->std, ce);
  object_properties_init(&self->std, ce);
  self->std.handlers = &handlers;
  return &self->std;
}

void free_object(zend_object* object) {
  auto* self = php_driver_future_fetch<php_driver_future_value>(object);
  zval_ptr_dtor(&self->value);
  ZVAL_UNDEF(&self->value);
  zend_object_std_dtor(object);
}

// The value is a page that holds this future as its next future: a cycle for the collector.
HashTable* get_gc(zend_object* object, zval** table, int* count) {
  auto* self = php_driver_future_fetch<php_driver_future_value>(object);
  *table = Z_ISUNDEF(self->value) ? nullptr : &self->value;
  *count = Z_ISUNDEF(self->value) ? 0 : 1;
  return nullptr;
}

} // namespace

// The timeout is read and ignored: the value is there already.
ZEND_METHOD(Qor_FutureValue, get) {
  zval* timeout = nullptr;
  PHP_DRIVER_PARSE_ARGS("|z", &timeout);
  auto* self = php_driver_future_fetch<php_driver_future_value>(Z_OBJ_P(ZEND_THIS));
  if (Z_ISUNDEF(self->value)) RETURN_NULL();
  RETURN_COPY(&self->value);
}

// Takes its own reference with ZVAL_COPY, so the caller still has to release the one it holds. A
// null value leaves the field unset, and get then returns NULL.
void php_driver_future_value_new(zval* out, zval* value) {
  object_init_ex(out, php_driver_future_value_ce);
  if (value != nullptr) {
    ZVAL_COPY(&php_driver_future_fetch<php_driver_future_value>(Z_OBJ_P(out))->value, value);
  }
}

void php_driver_define_future_value() {
  php_driver_future_value_ce = register_class_Qor_FutureValue(php_driver_future_ce);
  php_driver_future_value_ce->create_object = create_object;
  handlers = php_driver_future_handlers;
  handlers.offset = static_cast<int>(offsetof(php_driver_future_value, std));
  handlers.free_obj = free_object;
  // Without this entry, a page and a future that point at each other would not be collected.
  handlers.get_gc = get_gc;
}
