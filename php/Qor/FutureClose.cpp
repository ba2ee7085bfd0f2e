/*
 * Lets a script wait for a session to close. php_driver_future_close_new puts the driver future
 * into a fresh object, get waits on it and reports its error, and free_object releases it. The
 * define function needs the base class and handlers to be set up first.
 */
#include "Qor/Future.hpp"

#include "Qor/Exception.hpp"
#include "util/future.hpp"
#include "util/object.hpp"

#include <Zend/zend_exceptions.h>

#include "Qor/FutureClose_arginfo.h"

zend_class_entry* php_driver_future_close_ce = nullptr;

namespace {

zend_object_handlers handlers;

zend_object* create_object(zend_class_entry* ce) {
  auto* self =
      static_cast<php_driver_future_close*>(zend_object_alloc(sizeof(php_driver_future_close), ce));
  // Stays null in an object not made by php_driver_future_close_new; get and free_object both test
  // for it.
  self->future = nullptr;
  zend_object_std_init(&self->std, ce);
  object_properties_init(&self->std, ce);
  self->std.handlers = &handlers;
  return &self->std;
}

void free_object(zend_object* object) {
  auto* self = php_driver_future_fetch<php_driver_future_close>(object);
  if (self->future != nullptr) cass_future_free(self->future);
  self->future = nullptr;
  zend_object_std_dtor(object);
}

} // namespace

// Nothing is cached: every call waits (at once when done) and throws a held error again.
ZEND_METHOD(Qor_FutureClose, get) {
  zval* timeout = nullptr;
  PHP_DRIVER_PARSE_ARGS("|z", &timeout);
  auto* self = php_driver_future_fetch<php_driver_future_close>(Z_OBJ_P(ZEND_THIS));
  if (self->future == nullptr) {
    zend_throw_exception_ex(php_driver_logic_exception_ce, 0, "The future holds no driver work.");
    return;
  }
  // A nonzero result ends the call at once, before the error check, which needs a finished future.
  if (php_driver_future_wait_timed(self->future, timeout) != 0) return;
  if (php_driver_future_is_error(self->future) != 0) return;
  RETURN_NULL();
}

void php_driver_future_close_new(zval* out, CassFuture* future) {
  object_init_ex(out, php_driver_future_close_ce);
  php_driver_future_fetch<php_driver_future_close>(Z_OBJ_P(out))->future = future;
}

void php_driver_define_future_close() {
  php_driver_future_close_ce = register_class_Qor_FutureClose(php_driver_future_ce);
  php_driver_future_close_ce->create_object = create_object;
  handlers = php_driver_future_handlers;
  // The engine gets only the address of std and subtracts this offset to find the start of the
  // block to free.
  handlers.offset = static_cast<int>(offsetof(php_driver_future_close, std));
  handlers.free_obj = free_object;
}
