/*
 * Gives PHP a future that ends in a page of rows: php_driver_future_rows_new wraps a pending
 * driver request, and get waits for it and returns a rows object. Two steps are cached on the
 * object, first the driver result and then the PHP rows built from it, so a get after a successful
 * one neither waits nor decodes again. The define function reads php_driver_future_ce and
 * php_driver_future_handlers, so both must be set up before it runs.
 */
#include "Qor/Future.hpp"

#include "Qor/Exception.hpp"
#include "Qor/Rows.hpp"
#include "util/convert.hpp"
#include "util/future.hpp"
#include "util/object.hpp"

#include <Zend/zend_exceptions.h>

#include "Qor/FutureRows_arginfo.h"

zend_class_entry* php_driver_future_rows_ce = nullptr;

namespace {

zend_object_handlers handlers;

zend_object* create_object(zend_class_entry* ce) {
  auto* self =
      static_cast<php_driver_future_rows*>(zend_object_alloc(sizeof(php_driver_future_rows), ce));
  self->statement = nullptr;
  self->session = nullptr;
  ZVAL_UNDEF(&self->rows);
  self->result = nullptr;
  self->future = nullptr;
  zend_object_std_init(&self->std, ce);
  object_properties_init(&self->std, ce);
  self->std.handlers = &handlers;
  return &self->std;
}

void php_driver_future_rows_free_obj(zend_object* object) {
  auto* self = php_driver_future_fetch<php_driver_future_rows>(object);
  zval_ptr_dtor(&self->rows);
  ZVAL_UNDEF(&self->rows);
  php_driver_ref_box_release(&self->statement, false);
  self->statement = nullptr;
  php_driver_ref_box_release(&self->session, true);
  self->session = nullptr;
  php_driver_ref_box_release(&self->result, false);
  self->result = nullptr;
  // Freeing a pending future leaves the request to finish in the driver.
  if (self->future != nullptr) cass_future_free(self->future);
  self->future = nullptr;
  zend_object_std_dtor(object);
}

} // namespace

// Returns 0 once self->result is filled and -1 on failure. With a cached result it returns at once
// and never reads the timeout.
int php_driver_future_rows_get_result(php_driver_future_rows* self, zval* timeout) {
  if (self->result != nullptr) return 0;
  if (self->future == nullptr) {
    zend_throw_exception_ex(php_driver_logic_exception_ce, 0, "The future holds no driver work.");
    return -1;
  }
  // The timed wait comes first because cass_future_get_result blocks without limit on a future
  // that is not set yet.
  if (php_driver_future_wait_timed(self->future, timeout) != 0) return -1;
  if (php_driver_future_is_error(self->future) != 0) return -1;
  const CassResult* result = cass_future_get_result(self->future);
  if (result == nullptr) {
    zend_throw_exception_ex(php_driver_runtime_exception_ce, 0, "Future doesn't contain a result.");
    return -1;
  }
  self->result = php_driver_result_box_new(result);
  return 0;
}

ZEND_METHOD(Qor_FutureRows, get) {
  zval* timeout = nullptr;
  PHP_DRIVER_PARSE_ARGS("|z", &timeout);
  auto* self = php_driver_future_fetch<php_driver_future_rows>(Z_OBJ_P(ZEND_THIS));
  if (php_driver_future_rows_get_result(self, timeout) != 0) return;
  if (Z_ISUNDEF(self->rows)) {
    zval rows;
    if (php_driver_rows_from_result(static_cast<const CassResult*>(self->result->data), &rows) !=
        0) {
      return;
    }
    // The reference moves into self->rows without a count change, so the local must not be
    // destroyed afterwards.
    ZVAL_COPY_VALUE(&self->rows, &rows);
  }
  php_driver_rows_new(return_value, &self->rows, self->statement, self->session, self->result);
}

// Stores the three pointers without raising a count: the caller's references pass to the object,
// and the free handler gives them up.
void php_driver_future_rows_new(zval* out, CassFuture* future, php_driver_ref_box* statement,
                                php_driver_ref_box* session) {
  object_init_ex(out, php_driver_future_rows_ce);
  auto* self = php_driver_future_fetch<php_driver_future_rows>(Z_OBJ_P(out));
  self->future = future;
  self->statement = statement;
  self->session = session;
}

void php_driver_define_future_rows() {
  php_driver_future_rows_ce = register_class_Qor_FutureRows(php_driver_future_ce);
  php_driver_future_rows_ce->create_object = create_object;
  // Copying the whole table comes first, as it would overwrite the offset and the free handler set
  // below.
  handlers = php_driver_future_handlers;
  handlers.offset = static_cast<int>(offsetof(php_driver_future_rows, std));
  handlers.free_obj = php_driver_future_rows_free_obj;
}
