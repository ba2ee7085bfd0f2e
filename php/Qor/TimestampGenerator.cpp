/*
 * Ties a driver timestamp generator to the life of a PHP object: the concrete classes' create
 * hooks pass a new generator to php_driver_timestamp_gen_new, which takes it over, and
 * free_timestamp_gen releases it with the object.
 */
#include "Qor/TimestampGenerator.hpp"

#include "util/object.hpp"

#include "Qor/TimestampGenerator_arginfo.h"

zend_class_entry* php_driver_timestamp_gen_ce = nullptr;

namespace {

zend_object_handlers handlers;

void free_timestamp_gen(zend_object* object) {
  auto* self = php_driver_fetch<php_driver_timestamp_gen>(object);
  if (self->gen != nullptr) {
    cass_timestamp_gen_free(self->gen);
    self->gen = nullptr;
  }
  zend_object_std_dtor(object);
}

} // namespace

void php_driver_define_timestamp_gen() {
  php_driver_timestamp_gen_ce = register_class_Qor_TimestampGenerator();
  php_driver_init_handlers<php_driver_timestamp_gen>(&handlers);
  handlers.free_obj = free_timestamp_gen;
}

zend_object* php_driver_timestamp_gen_new(zend_class_entry* ce, CassTimestampGen* gen) {
  auto* self = static_cast<php_driver_timestamp_gen*>(
      zend_object_alloc(sizeof(php_driver_timestamp_gen), ce));
  self->gen = gen;
  zend_object_std_init(&self->std, ce);
  object_properties_init(&self->std, ce);
  self->std.handlers = &handlers;
  return &self->std;
}

bool php_driver_is_timestamp_gen(const zval* value) {
  if (Z_TYPE_P(value) != IS_OBJECT) return false;
  const zend_class_entry* ce = Z_OBJCE_P(value);
  // Exact comparison is enough because both classes are final.
  return ce == php_driver_timestamp_gen_monotonic_ce ||
         ce == php_driver_timestamp_gen_server_side_ce;
}

// Call it after php_driver_is_timestamp_gen has given true; other objects lack this record. The
// pointer stays owned by the object.
CassTimestampGen* php_driver_timestamp_gen_of(const zval* value) {
  return php_driver_fetch<php_driver_timestamp_gen>(Z_OBJ_P(value))->gen;
}
