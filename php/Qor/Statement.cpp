#include "Qor/Statement.hpp"

#include "util/future.hpp"
#include "util/object.hpp"

#include "Qor/Statement_arginfo.h"

zend_class_entry* php_driver_statement_ce = nullptr;

namespace {

zend_object_handlers handlers;

void free_statement(zend_object* object) {
  auto* self = php_driver_statement_fetch(object);
  if (self->cql != nullptr) {
    zend_string_release(self->cql);
    self->cql = nullptr;
  }
  if (self->prepared != nullptr) {
    cass_prepared_free(self->prepared);
    self->prepared = nullptr;
  }
  if (self->entries != nullptr) {
    zend_hash_destroy(self->entries);
    FREE_HASHTABLE(self->entries);
    self->entries = nullptr;
  }
  zend_object_std_dtor(object);
}

// A batch's entries may lead back to the batch through their arguments.
HashTable* get_gc(zend_object* object, zval** table, int* count) {
  auto* self = php_driver_statement_fetch(object);
  zend_get_gc_buffer* buffer = zend_get_gc_buffer_create();
  if (self->entries != nullptr) {
    zval* entry;
    ZEND_HASH_FOREACH_VAL(self->entries, entry) {
      auto* item = static_cast<php_driver_batch_statement_entry*>(Z_PTR_P(entry));
      zend_get_gc_buffer_add_zval(buffer, &item->statement);
      zend_get_gc_buffer_add_zval(buffer, &item->arguments);
    }
    ZEND_HASH_FOREACH_END();
  }
  zend_get_gc_buffer_use(buffer, table, count);
  return nullptr;
}

} // namespace

void php_driver_define_statement() {
  php_driver_statement_ce = register_class_Qor_Statement();
  php_driver_init_handlers<php_driver_statement>(&handlers);
  handlers.free_obj = free_statement;
  handlers.get_gc = get_gc;
  handlers.compare = php_driver_compare_same_class;
}

zend_object* php_driver_statement_new(zend_class_entry* ce, int32_t kind) {
  auto* self =
      static_cast<php_driver_statement*>(zend_object_alloc(sizeof(php_driver_statement), ce));
  self->kind = kind;
  self->cql = nullptr;
  self->prepared = nullptr;
  self->batch_type = CASS_BATCH_TYPE_LOGGED;
  self->entries = nullptr;
  zend_object_std_init(&self->std, ce);
  object_properties_init(&self->std, ce);
  self->std.handlers = &handlers;
  return &self->std;
}

bool php_driver_is_statement(const zval* value) {
  if (Z_TYPE_P(value) != IS_OBJECT) return false;
  const zend_class_entry* ce = Z_OBJCE_P(value);
  return ce == php_driver_simple_statement_ce || ce == php_driver_prepared_statement_ce ||
         ce == php_driver_batch_statement_ce;
}

void php_driver_prepared_statement_new(zval* out, const CassPrepared* prepared) {
  object_init_ex(out, php_driver_prepared_statement_ce);
  php_driver_statement_fetch(Z_OBJ_P(out))->prepared = prepared;
}
