/*
 * Wraps a driver TLS context in a PHP object and registers its class. Creation gives each object
 * its own context and a digest of the default flags; the builder then configures that context and
 * overwrites the digest, and freeing the object gives the context back.
 */
#include "Qor/SSLOptions.hpp"

#include "Qor/Exception.hpp"
#include "util/object.hpp"

#include "Qor/SSLOptions_arginfo.h"

zend_class_entry* php_driver_ssl_ce = nullptr;

namespace {

zend_object_handlers ssl_handlers;

zend_object* ssl_create(zend_class_entry* ce) {
  auto* self = static_cast<php_driver_ssl*>(zend_object_alloc(sizeof(php_driver_ssl), ce));
  // The driver's defaults: the peer's chain is checked and nothing is trusted yet.
  self->ssl = cass_ssl_new();
  // Hashes the one integer that a builder with default flags and no files would also add, so the
  // digest is filled even before build replaces it.
  php_driver_keyed_digest digest;
  digest.add_int(CASS_SSL_VERIFY_PEER_CERT);
  digest.finish_hex(self->digest);
  zend_object_std_init(&self->std, ce);
  object_properties_init(&self->std, ce);
  self->std.handlers = &ssl_handlers;
  return &self->std;
}

void ssl_free(zend_object* object) {
  auto* self = php_driver_fetch<php_driver_ssl>(object);
  cass_ssl_free(self->ssl);
  self->ssl = nullptr;
  zend_object_std_dtor(object);
}

int ssl_compare(zval* a, zval* b) {
  ZEND_COMPARE_OBJECTS_FALLBACK(a, b);
  return Z_OBJCE_P(a) == Z_OBJCE_P(b) ? 0 : 1;
}

} // namespace

void php_driver_define_ssl() {
  php_driver_ssl_ce = register_class_Qor_SSLOptions();
  php_driver_ssl_ce->create_object = ssl_create;
  // Fills the whole table, so the overrides for free and compare have to follow it.
  php_driver_init_handlers<php_driver_ssl>(&ssl_handlers);
  ssl_handlers.free_obj = ssl_free;
  ssl_handlers.compare = ssl_compare;
}
