/*
 * Lets a script wait for a statement to be prepared. The first successful get turns the driver's
 * result into a statement object and caches it in the record; later calls hand out that same
 * object. The record owns both the driver future and the cached object until free_object drops
 * them.
 */
#include "Qor/Future.hpp"

#include "Qor/Exception.hpp"
#include "Qor/Statement.hpp"
#include "util/future.hpp"
#include "util/object.hpp"

#include <Zend/zend_exceptions.h>

#include "Qor/FuturePreparedStatement_arginfo.h"

zend_class_entry* php_driver_future_prepared_statement_ce = nullptr;

namespace {

zend_object_handlers handlers;

zend_object* create_object(zend_class_entry* ce) {
  auto* self = static_cast<php_driver_future_prepared_statement*>(
      zend_object_alloc(sizeof(php_driver_future_prepared_statement), ce));
  self->future = nullptr;
  // Undefined marks an empty cache. It also makes the release in free_object harmless when get
  // never succeeded.
  ZVAL_UNDEF(&self->prepared_statement);
  zend_object_std_init(&self->std, ce);
  object_properties_init(&self->std, ce);
  self->std.handlers = &handlers;
  return &self->std;
}

void free_object(zend_object* object) {
  auto* self = php_driver_future_fetch<php_driver_future_prepared_statement>(object);
  if (self->future != nullptr) cass_future_free(self->future);
  self->future = nullptr;
  zval_ptr_dtor(&self->prepared_statement);
  ZVAL_UNDEF(&self->prepared_statement);
  zend_object_std_dtor(object);
}

} // namespace

ZEND_METHOD(Qor_FuturePreparedStatement, get) {
  zval* timeout = nullptr;
  PHP_DRIVER_PARSE_ARGS("|z", &timeout);
  auto* self = php_driver_future_fetch<php_driver_future_prepared_statement>(Z_OBJ_P(ZEND_THIS));
  // Comes before the wait, so once the statement is cached the timeout plays no part. The copy
  // adds a reference and the record keeps its own.
  if (!Z_ISUNDEF(self->prepared_statement)) RETURN_COPY(&self->prepared_statement);
  if (self->future == nullptr) {
    zend_throw_exception_ex(php_driver_logic_exception_ce, 0, "The future holds no driver work.");
    return;
  }
  if (php_driver_future_wait_timed(self->future, timeout) != 0) return;
  if (php_driver_future_is_error(self->future) != 0) return;
  const CassPrepared* prepared = cass_future_get_prepared(self->future);
  // The driver gives null when the future carries no prepared statement; the cache is still empty
  // then.
  if (prepared == nullptr) {
    zend_throw_exception_ex(php_driver_runtime_exception_ce, 0,
                            "Future doesn't contain a prepared statement.");
    return;
  }
  // Builds the object straight in the cache slot, so the return below needs a reference of its
  // own.
  php_driver_prepared_statement_new(&self->prepared_statement, prepared);
  RETURN_COPY(&self->prepared_statement);
}

void php_driver_future_prepared_statement_new(zval* out, CassFuture* future) {
  object_init_ex(out, php_driver_future_prepared_statement_ce);
  php_driver_future_fetch<php_driver_future_prepared_statement>(Z_OBJ_P(out))->future = future;
}

void php_driver_define_future_prepared_statement() {
  php_driver_future_prepared_statement_ce =
      register_class_Qor_FuturePreparedStatement(php_driver_future_ce);
  php_driver_future_prepared_statement_ce->create_object = create_object;
  // Copies the shared table as it is now, so php_driver_define_future has to have filled it.
  handlers = php_driver_future_handlers;
  // Without the right offset the engine would free from a wrong address, as std is not at the
  // start of the record.
  handlers.offset = static_cast<int>(offsetof(php_driver_future_prepared_statement, std));
  handlers.free_obj = free_object;
}
