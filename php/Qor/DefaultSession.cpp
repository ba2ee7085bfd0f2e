#include "Qor/DefaultSession.hpp"

#include "Qor/Exception.hpp"
#include "Qor/Session.hpp"
#include "util/future_wait.hpp"
#include "util/object.hpp"

#include "Qor/DefaultSession_arginfo.h"

#include <Zend/zend_exceptions.h>

zend_class_entry* php_driver_default_session_ce = nullptr;

void php_driver_cluster_free_session(void* session) {
  cass_session_free(static_cast<CassSession*>(session));
}

namespace {

zend_object_handlers session_handlers;

zend_object* session_create(zend_class_entry* ce) {
  auto* self = static_cast<php_driver_default_session*>(
      zend_object_alloc(sizeof(php_driver_default_session), ce));
  self->session = nullptr;
  self->default_consistency = CASS_CONSISTENCY_LOCAL_ONE;
  self->default_page_size = 5000;
  ZVAL_UNDEF(&self->default_timeout);
  self->persist = 0;
  zend_object_std_init(&self->std, ce);
  object_properties_init(&self->std, ce);
  self->std.handlers = &session_handlers;
  return &self->std;
}

void session_free(zend_object* object) {
  auto* self = php_driver_fetch<php_driver_default_session>(object);
  // The last holder's release frees the driver session (closing it first when connected).
  php_driver_ref_box_release(&self->session, true);
  self->session = nullptr;
  zval_ptr_dtor(&self->default_timeout);
  zend_object_std_dtor(object);
}

int session_compare(zval* a, zval* b) {
  ZEND_COMPARE_OBJECTS_FALLBACK(a, b);
  return Z_OBJCE_P(a) == Z_OBJCE_P(b) ? 0 : 1;
}

// The session's driver session, or null after throwing for an object made without connect.
CassSession* driver_session(php_driver_default_session* self) {
  if (self->session == nullptr) {
    zend_throw_exception_ex(php_driver_logic_exception_ce, 0, "The session is not connected");
    return nullptr;
  }
  return static_cast<CassSession*>(self->session->data);
}

} // namespace

ZEND_METHOD(Qor_DefaultSession, execute) {
  zval* statement;
  zval* options = nullptr;
  PHP_DRIVER_PARSE_ARGS("z|z!", &statement, &options);
  zend_throw_exception_ex(php_driver_logic_exception_ce, 0, "Not implemented");
}

ZEND_METHOD(Qor_DefaultSession, executeAsync) {
  zval* statement;
  zval* options = nullptr;
  PHP_DRIVER_PARSE_ARGS("z|z!", &statement, &options);
  zend_throw_exception_ex(php_driver_logic_exception_ce, 0, "Not implemented");
}

ZEND_METHOD(Qor_DefaultSession, prepare) {
  zend_string* cql;
  zval* options = nullptr;
  PHP_DRIVER_PARSE_ARGS("S|z!", &cql, &options);
  zend_throw_exception_ex(php_driver_logic_exception_ce, 0, "Not implemented");
}

ZEND_METHOD(Qor_DefaultSession, prepareAsync) {
  zend_string* cql;
  zval* options = nullptr;
  PHP_DRIVER_PARSE_ARGS("S|z!", &cql, &options);
  zend_throw_exception_ex(php_driver_logic_exception_ce, 0, "Not implemented");
}

ZEND_METHOD(Qor_DefaultSession, close) {
  zval* timeout = nullptr;
  PHP_DRIVER_PARSE_ARGS("|z", &timeout);
  auto* self = php_driver_fetch<php_driver_default_session>(ZEND_THIS);
  CassSession* session = driver_session(self);
  if (session == nullptr) return;
  // Later requests of the process go on using a persistent session.
  if (self->persist) RETURN_NULL();
  CassFuture* future = cass_session_close(session);
  if (php_driver_future_wait_timed(future, timeout) == 0) {
    php_driver_future_is_error(future);
  }
  cass_future_free(future);
  RETURN_NULL();
}

ZEND_METHOD(Qor_DefaultSession, closeAsync) {
  PHP_DRIVER_PARSE_NO_ARGS();
  zend_throw_exception_ex(php_driver_logic_exception_ce, 0, "Not implemented");
}

void php_driver_define_default_session() {
  php_driver_default_session_ce = register_class_Qor_DefaultSession(php_driver_session_ce);
  php_driver_default_session_ce->create_object = session_create;
  php_driver_init_handlers<php_driver_default_session>(&session_handlers);
  session_handlers.free_obj = session_free;
  session_handlers.compare = session_compare;
}
