/*
 * Backs the PHP class Qor\Graph\ResultSet, a read-only list of rows held in one PHP array per
 * object. C++ code builds a set through php_driver_graph_result_set_new, since the PHP constructor
 * is private and throws. The Iterator methods move the array's own internal pointer, so nested
 * loops over one object share a position, while offset access and first leave it alone.
 * php_driver_define_graph_result_set must run before a set is made, as it fills the class entry
 * and handler table that creation uses.
 */
#include "Qor/Exception.hpp"
#include "util/future.hpp"
#include "util/graph.hpp"
#include "util/object.hpp"

#include <Zend/zend_exceptions.h>
#include <Zend/zend_interfaces.h>

#include "Qor/Graph/ResultSet_arginfo.h"

zend_class_entry* php_driver_graph_result_set_ce = nullptr;

namespace {

zend_object_handlers handlers;

php_driver_graph_result_set* self_of(zval* value) {
  return php_driver_fetch<php_driver_graph_result_set>(value);
}

zend_object* create_object(zend_class_entry* ce) {
  auto* self = static_cast<php_driver_graph_result_set*>(
      zend_object_alloc(sizeof(php_driver_graph_result_set), ce));
  // Starting with a real empty array lets results_of and free_object work on an object that has
  // not been given rows yet.
  array_init(&self->results);
  zend_object_std_init(&self->std, ce);
  object_properties_init(&self->std, ce);
  self->std.handlers = &handlers;
  return &self->std;
}

void free_object(zend_object* object) {
  auto* self = php_driver_fetch<php_driver_graph_result_set>(object);
  zval_ptr_dtor(&self->results);
  ZVAL_UNDEF(&self->results);
  zend_object_std_dtor(object);
}

HashTable* get_properties(zend_object* object) {
  auto* self = php_driver_fetch<php_driver_graph_result_set>(object);
  HashTable* view = php_driver_graph_view(object);
  php_driver_graph_view_set_copy(view, "results", &self->results);
  return view;
}

// Reports the array to the cycle collector, which could not otherwise trace a cycle running from a
// row back to this set.
HashTable* get_gc(zend_object* object, zval** table, int* count) {
  auto* self = php_driver_fetch<php_driver_graph_result_set>(object);
  *table = &self->results;
  *count = 1;
  return object->properties;
}

HashTable* results_of(zval* value) {
  return Z_ARRVAL(self_of(value)->results);
}

// Takes real integers from 0 up: 0 and 7 pass, while -1 and the string "1" throw. On false an
// exception is pending and out is untouched, so callers return at once.
bool read_offset(zval* offset, zend_ulong* out) {
  if (Z_TYPE_P(offset) != IS_LONG || Z_LVAL_P(offset) < 0) {
    php_driver_throw_bad_argument(offset, "offset", "a positive integer");
    return false;
  }
  *out = static_cast<zend_ulong>(Z_LVAL_P(offset));
  return true;
}

} // namespace

void php_driver_graph_result_set_new(zval* out, zval* results) {
  object_init_ex(out, php_driver_graph_result_set_ce);
  php_driver_graph_result_set* self = self_of(out);
  // Releases the empty array made by create_object, which would leak once the slot is overwritten
  // below.
  zval_ptr_dtor(&self->results);
  // The iteration position lives in the array, so it must be one of the set's own.
  ZVAL_ARR(&self->results, zend_array_dup(Z_ARRVAL_P(results)));
}

ZEND_METHOD(Qor_Graph_ResultSet, __construct) {
  PHP_DRIVER_PARSE_NO_ARGS();
  zend_throw_exception_ex(php_driver_logic_exception_ce, 0,
                          "Instantiation of a Qor\\Graph\\ResultSet objects directly is not "
                          "supported.");
}

ZEND_METHOD(Qor_Graph_ResultSet, count) {
  PHP_DRIVER_PARSE_NO_ARGS();
  RETURN_LONG(zend_hash_num_elements(results_of(ZEND_THIS)));
}

ZEND_METHOD(Qor_Graph_ResultSet, rewind) {
  PHP_DRIVER_PARSE_NO_ARGS();
  zend_hash_internal_pointer_reset(results_of(ZEND_THIS));
}

ZEND_METHOD(Qor_Graph_ResultSet, current) {
  PHP_DRIVER_PARSE_NO_ARGS();
  zval* entry = zend_hash_get_current_data(results_of(ZEND_THIS));
  // Null here means the pointer is past the last row, or the set is empty.
  if (entry == nullptr) RETURN_NULL();
  RETURN_COPY_DEREF(entry);
}

ZEND_METHOD(Qor_Graph_ResultSet, key) {
  PHP_DRIVER_PARSE_NO_ARGS();
  HashTable* results = results_of(ZEND_THIS);
  if (zend_hash_get_current_data(results) == nullptr) RETURN_NULL();
  zend_hash_get_current_key_zval(results, return_value);
}

ZEND_METHOD(Qor_Graph_ResultSet, next) {
  PHP_DRIVER_PARSE_NO_ARGS();
  // At the end the pointer stays where it is, so further calls change nothing.
  zend_hash_move_forward(results_of(ZEND_THIS));
}

ZEND_METHOD(Qor_Graph_ResultSet, valid) {
  PHP_DRIVER_PARSE_NO_ARGS();
  RETURN_BOOL(zend_hash_get_current_data(results_of(ZEND_THIS)) != nullptr);
}

ZEND_METHOD(Qor_Graph_ResultSet, offsetExists) {
  zval* offset = nullptr;
  PHP_DRIVER_PARSE_ARGS("z", &offset);
  zend_ulong index = 0;
  if (!read_offset(offset, &index)) return;
  RETURN_BOOL(zend_hash_index_exists(results_of(ZEND_THIS), index));
}

ZEND_METHOD(Qor_Graph_ResultSet, offsetGet) {
  zval* offset = nullptr;
  PHP_DRIVER_PARSE_ARGS("z", &offset);
  zend_ulong index = 0;
  if (!read_offset(offset, &index)) return;
  zval* entry = zend_hash_index_find(results_of(ZEND_THIS), index);
  // A missing row gives false, not the null that first uses: with keys 0 to 2, offset 3 returns
  // false without an exception.
  if (entry == nullptr) RETURN_FALSE;
  RETURN_COPY_DEREF(entry);
}

ZEND_METHOD(Qor_Graph_ResultSet, offsetSet) {
  zval* offset = nullptr;
  zval* value = nullptr;
  PHP_DRIVER_PARSE_ARGS("zz", &offset, &value);
  zend_throw_exception_ex(php_driver_domain_exception_ce, 0,
                          "Cannot overwrite a row at a given offset, rows are immutable.");
}

ZEND_METHOD(Qor_Graph_ResultSet, offsetUnset) {
  zval* offset = nullptr;
  PHP_DRIVER_PARSE_ARGS("z", &offset);
  zend_throw_exception_ex(php_driver_domain_exception_ce, 0,
                          "Cannot delete a row at a given offset, rows are immutable.");
}

ZEND_METHOD(Qor_Graph_ResultSet, first) {
  PHP_DRIVER_PARSE_NO_ARGS();
  HashTable* results = results_of(ZEND_THIS);
  // A local position keeps the array's pointer still: if a loop stands at row 2, first returns row
  // 0 and current still returns row 2.
  HashPosition position;
  zend_hash_internal_pointer_reset_ex(results, &position);
  zval* entry = zend_hash_get_current_data_ex(results, &position);
  if (entry == nullptr) RETURN_NULL();
  RETURN_COPY_DEREF(entry);
}

void php_driver_define_graph_result_set() {
  php_driver_graph_result_set_ce =
      register_class_Qor_Graph_ResultSet(zend_ce_iterator, zend_ce_arrayaccess);
  php_driver_graph_result_set_ce->create_object = create_object;
  // The table is initialised before the overrides below, so that they replace its defaults.
  php_driver_init_handlers<php_driver_graph_result_set>(&handlers);
  handlers.free_obj = free_object;
  handlers.get_properties = get_properties;
  handlers.get_gc = get_gc;
  handlers.compare = php_driver_compare_same_class;
}
