/*
 * Lets PHP wait for a graph query and read its rows later. A future is wrapped by
 * php_driver_graph_future_result_set_new; the first successful get waits for it, converts the
 * answer and stores the result set in the object, and later calls return that same set without
 * waiting. The object owns both the driver future and the stored set, and gives them up when it is
 * freed.
 */
#include "Qor/Exception.hpp"
#include "Qor/Future.hpp"
#include "util/future.hpp"
#include "util/graph.hpp"
#include "util/object.hpp"

#include <Zend/zend_exceptions.h>

#include "Qor/Graph/FutureResultSet_arginfo.h"

zend_class_entry* php_driver_graph_future_result_set_ce = nullptr;

namespace {

// One table for all objects of this class, filled in when the class is defined.
zend_object_handlers handlers;

// std must stay the last member, because the engine places the declared property slots right after
// it.
struct php_driver_graph_future_result_set {
  zval result_set; // undefined until fetched
  CassFuture* future;
  zend_object std;
};

zend_object* create_object(zend_class_entry* ce) {
  auto* self = static_cast<php_driver_graph_future_result_set*>(
      zend_object_alloc(sizeof(php_driver_graph_future_result_set), ce));
  // Undefined, not null, is the mark that get tests to see whether the answer was fetched.
  ZVAL_UNDEF(&self->result_set);
  self->future = nullptr;
  zend_object_std_init(&self->std, ce);
  object_properties_init(&self->std, ce);
  self->std.handlers = &handlers;
  return &self->std;
}

void free_object(zend_object* object) {
  auto* self = php_driver_fetch<php_driver_graph_future_result_set>(object);
  // Does nothing when the value is still undefined, so a future that was never read needs no
  // special case.
  zval_ptr_dtor(&self->result_set);
  ZVAL_UNDEF(&self->result_set);
  // A pending request goes on in the driver.
  if (self->future != nullptr) cass_future_free(self->future);
  self->future = nullptr;
  zend_object_std_dtor(object);
}

// Shows the stored result set to the cycle collector, which can't find a zval kept outside the
// property table.
HashTable* get_gc(zend_object* object, zval** table, int* count) {
  auto* self = php_driver_fetch<php_driver_graph_future_result_set>(object);
  *table = &self->result_set;
  *count = Z_ISUNDEF(self->result_set) ? 0 : 1;
  return object->properties;
}

} // namespace

// Takes over the future: the object frees it, so the caller must not.
void php_driver_graph_future_result_set_new(zval* out, CassFuture* future) {
  object_init_ex(out, php_driver_graph_future_result_set_ce);
  php_driver_fetch<php_driver_graph_future_result_set>(out)->future = future;
}

ZEND_METHOD(Qor_Graph_FutureResultSet, get) {
  zval* timeout = nullptr;
  PHP_DRIVER_PARSE_ARGS("|z", &timeout);
  auto* self = php_driver_fetch<php_driver_graph_future_result_set>(ZEND_THIS);
  if (Z_ISUNDEF(self->result_set)) {
    if (self->future == nullptr) {
      zend_throw_exception_ex(php_driver_logic_exception_ce, 0, "The future holds no driver work.");
      return;
    }
    // The wait comes first, since asking a future for its error blocks until it is done. When
    // either check fails nothing is stored, so a later get tries again.
    if (php_driver_future_wait_timed(self->future, timeout) != 0 ||
        php_driver_future_is_error(self->future) != 0) {
      return;
    }
    // A failed conversion keeps the rows converted so far.
    php_driver_create_graph_result_set(self->future, &self->result_set);
    if (EG(exception) != nullptr) return;
  }
  // Adds a reference for the caller, while the object keeps its own for later calls.
  RETURN_COPY(&self->result_set);
}

void php_driver_define_graph_future_result_set() {
  php_driver_graph_future_result_set_ce =
      register_class_Qor_Graph_FutureResultSet(php_driver_future_ce);
  php_driver_graph_future_result_set_ce->create_object = create_object;
  php_driver_init_handlers<php_driver_graph_future_result_set>(&handlers);
  handlers.free_obj = free_object;
  handlers.get_gc = get_gc;
  handlers.compare = php_driver_compare_same_class;
}
