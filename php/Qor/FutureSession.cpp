/*
 * Turns a pending connect into a session object: get waits for the connect future, builds one
 * default session on success and returns that same object on later calls. On failure a
 * non-persistent future keeps its CassFuture and reads the error from it again, while a persistent
 * one copies the error into itself and drops its entry from the process's persistent list. The
 * checks in get follow that state: made session, recorded error, missing future, and only then the
 * wait.
 */
#include "Qor/FutureSession.hpp"

#include "Qor/DefaultSession.hpp"
#include "Qor/Exception.hpp"
#include "Qor/Future.hpp"
#include "util/future.hpp"
#include "util/object.hpp"

#include "Qor/FutureSession_arginfo.h"

#include <Zend/zend_exceptions.h>

zend_class_entry* php_driver_future_session_ce = nullptr;

namespace {

zend_object_handlers handlers;

zend_object* create_object(zend_class_entry* ce) {
  auto* self = static_cast<php_driver_future_session*>(
      zend_object_alloc(sizeof(php_driver_future_session), ce));
  self->future = nullptr;
  self->session = nullptr;
  ZVAL_UNDEF(&self->default_session);
  self->persist = 0;
  self->hash_key = nullptr;
  self->hash_key_len = 0;
  self->exception_message = nullptr;
  self->exception_code = CASS_OK;
  self->default_consistency = CASS_CONSISTENCY_LOCAL_ONE;
  self->default_page_size = 5000;
  ZVAL_UNDEF(&self->default_timeout);
  ZVAL_UNDEF(&self->graph_options);
  zend_object_std_init(&self->std, ce);
  object_properties_init(&self->std, ce);
  self->std.handlers = &handlers;
  return &self->std;
}

// With persist set, the key is freed but the connect future is not, since freeing it here would
// leave the list entry with a dangling pointer.
void free_object(zend_object* object) {
  auto* self = php_driver_fetch<php_driver_future_session>(object);
  if (self->persist) {
    if (self->hash_key != nullptr) efree(self->hash_key);
  } else if (self->future != nullptr) {
    cass_future_free(self->future);
  }
  self->future = nullptr;
  self->hash_key = nullptr;
  php_driver_ref_box_release(&self->session, true);
  self->session = nullptr;
  if (self->exception_message != nullptr) efree(self->exception_message);
  self->exception_message = nullptr;
  zval_ptr_dtor(&self->default_timeout);
  zval_ptr_dtor(&self->graph_options);
  ZVAL_UNDEF(&self->graph_options);
  zval_ptr_dtor(&self->default_session);
  ZVAL_UNDEF(&self->default_session);
  zend_object_std_dtor(object);
}

} // namespace

ZEND_METHOD(Qor_FutureSession, get) {
  zval* timeout = nullptr;
  PHP_DRIVER_PARSE_ARGS("|z", &timeout);
  auto* self = php_driver_fetch<php_driver_future_session>(ZEND_THIS);
  if (!Z_ISUNDEF(self->default_session)) {
    RETURN_COPY(&self->default_session);
  }
  // Tested before the null future, because a forgotten persistent connect has both a recorded
  // message and no future; the other order would report missing work instead of the connect error.
  if (self->exception_message != nullptr) {
    php_driver_throw_error_message(self->exception_code, self->exception_message,
                                   strlen(self->exception_message));
    return;
  }
  if (self->future == nullptr) {
    zend_throw_exception_ex(php_driver_logic_exception_ce, 0, "The future holds no driver work.");
    return;
  }
  if (php_driver_future_wait_timed(self->future, timeout) != 0) return;

  CassError rc = cass_future_error_code(self->future);
  if (rc == CASS_OK) {
    object_init_ex(&self->default_session, php_driver_default_session_ce);
    auto* session = php_driver_fetch<php_driver_default_session>(&self->default_session);
    session->session = self->session;
    // The new session shares the box and takes its own reference, so a count of 1 becomes 2 and
    // either object can be freed first.
    session->session->count += 1;
    session->persist = self->persist;
    session->default_consistency = self->default_consistency;
    session->default_page_size = self->default_page_size;
    if (!Z_ISUNDEF(self->default_timeout)) {
      ZVAL_COPY(&session->default_timeout, &self->default_timeout);
    }
    if (!Z_ISUNDEF(self->graph_options)) {
      ZVAL_COPY(&session->graph_options, &self->graph_options);
    }
    // The caller gets an added reference; the one in self->default_session stays as the cache.
    RETURN_COPY(&self->default_session);
  }

  const char* message = nullptr;
  size_t length = 0;
  cass_future_error_message(self->future, &message, &length);
  if (!self->persist) {
    // The future stays: a later get throws the same again.
    php_driver_throw_error_message(rc, message, length);
    return;
  }
  // A persistent connect that failed is forgotten, so the next connect of the process dials
  // again; this object keeps the error and throws it on every get.
  self->exception_message = estrndup(message, length);
  self->exception_code = rc;
  // Deleting the entry can free the future that message points into, so the text was copied before
  // this step and only the copy is used after it.
  if (zend_hash_str_del(&EG(persistent_list), self->hash_key,
                        static_cast<size_t>(self->hash_key_len)) == SUCCESS) {
    php_driver_ref_box_release(&self->session, true);
    self->session = nullptr;
    self->future = nullptr;
  }
  php_driver_throw_error_message(rc, self->exception_message, strlen(self->exception_message));
}

void php_driver_define_future_session() {
  php_driver_future_session_ce = register_class_Qor_FutureSession(php_driver_future_ce);
  php_driver_future_session_ce->create_object = create_object;
  // Copied by value, so php_driver_future_handlers must already be filled. The offset set next
  // tells the engine how far the zend_object lies from the start of the allocation, which it needs
  // to free the block.
  handlers = php_driver_future_handlers;
  handlers.offset = static_cast<int>(offsetof(php_driver_future_session, std));
  handlers.free_obj = free_object;
}
