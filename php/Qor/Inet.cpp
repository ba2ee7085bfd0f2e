/*
 * Implements the inet value object: a fixed-size address record placed in front of the engine's
 * object header, with its own create, compare, hash and property-view handlers. Text goes through
 * the parser once, in php_driver_inet_from_args, and addresses that are already binary enter
 * through php_driver_inet_new. From then on the handlers and methods read the stored bytes and
 * make text only on request. php_driver_define_inet must run before the first object is made,
 * because it fills the handler table that each object points to.
 */
#include "Qor/Inet.hpp"

#include "Qor/Value.hpp"
#include "util/hash.hpp"
#include "util/inet.hpp"
#include "util/value_object.hpp"

#include "Qor/Inet_arginfo.h"

#include <cstring>

zend_class_entry* php_driver_inet_ce = nullptr;

namespace {

php_driver_value_handlers inet_handlers;

// The bytes of the address that its length covers (never more than the 16 it has).
size_t length_of(const CassInet& inet) {
  // A length of 4 gives 4 and 0 gives 0, while 200 would be cut to 16, so the compare and the hash
  // cannot read past the array.
  return inet.address_length <= sizeof(inet.address) ? inet.address_length : sizeof(inet.address);
}

zend_object* inet_create_object(zend_class_entry* ce) {
  auto* self = static_cast<php_driver_inet*>(zend_object_alloc(sizeof(php_driver_inet), ce));
  // Length zero marks an object whose constructor has not run, which still has defined bytes to
  // compare and hash.
  memset(&self->inet, 0, sizeof(self->inet));
  zend_object_std_init(&self->std, ce);
  object_properties_init(&self->std, ce);
  self->std.handlers = &inet_handlers.std;
  return &self->std;
}

HashTable* inet_get_properties(zend_object* object) {
  HashTable* properties = php_driver_value_properties(object);
  zval value;
  php_driver_value_type(CASS_VALUE_TYPE_INET, &value);
  php_driver_value_property(properties, "type", &value);
  ZVAL_STR(&value, php_driver_inet_to_text(php_driver_fetch<php_driver_inet>(object)->inet));
  php_driver_value_property(properties, "address", &value);
  return properties;
}

// IPv4 before IPv6; addresses of one length by their bytes.
int inet_compare(zval* a, zval* b) {
  PHP_DRIVER_COMPARE_VALUE_OBJECTS(a, b);
  const CassInet& x = php_driver_fetch<php_driver_inet>(a)->inet;
  const CassInet& y = php_driver_fetch<php_driver_inet>(b)->inet;
  // An IPv4 address has length 4 and an IPv6 address 16, so this test alone puts IPv4 first. Past
  // it the lengths are equal, and the length of x serves for both.
  if (x.address_length != y.address_length) return x.address_length < y.address_length ? -1 : 1;
  return memcmp(x.address, y.address, length_of(x));
}

// Covers the same bytes that inet_compare reads, so equal addresses hash alike.
uint32_t inet_hash(zval* object) {
  const CassInet& inet = php_driver_fetch<php_driver_inet>(object)->inet;
  return php_driver_hash_bytes(inet.address, length_of(inet));
}

} // namespace

void php_driver_inet_from_args(INTERNAL_FUNCTION_PARAMETERS) {
  zend_string* address;
  PHP_DRIVER_PARSE_ARGS("S", &address);
  // Parsed into a local and copied over only on success, so bad text never leaves a half-written
  // address in the target.
  CassInet inet;
  if (!php_driver_inet_from_text(ZSTR_VAL(address), ZSTR_LEN(address), &inet)) return;
  php_driver_value_target<php_driver_inet>(execute_data, return_value, php_driver_inet_ce)->inet =
      inet;
}

void php_driver_inet_new(const CassInet& inet, zval* out) {
  // Runs inet_create_object but not the PHP constructor, so the address has to be filled in here.
  object_init_ex(out, php_driver_inet_ce);
  php_driver_fetch<php_driver_inet>(out)->inet = inet;
}

ZEND_METHOD(Qor_Inet, __construct) {
  php_driver_inet_from_args(INTERNAL_FUNCTION_PARAM_PASSTHRU);
}

ZEND_METHOD(Qor_Inet, __toString) {
  PHP_DRIVER_PARSE_NO_ARGS();
  RETURN_STR(php_driver_inet_to_text(php_driver_fetch<php_driver_inet>(ZEND_THIS)->inet));
}

ZEND_METHOD(Qor_Inet, type) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_value_type(CASS_VALUE_TYPE_INET, return_value);
}

ZEND_METHOD(Qor_Inet, address) {
  PHP_DRIVER_PARSE_NO_ARGS();
  RETURN_STR(php_driver_inet_to_text(php_driver_fetch<php_driver_inet>(ZEND_THIS)->inet));
}

void php_driver_define_inet() {
  php_driver_inet_ce = register_class_Qor_Inet(php_driver_value_ce);
  php_driver_inet_ce->create_object = inet_create_object;
  // The shared setup comes first, so that it cannot replace the handlers set below. No free
  // handler is added, since the record owns no memory of its own.
  php_driver_init_value_handlers<php_driver_inet>(&inet_handlers, inet_hash);
  inet_handlers.std.get_properties = inet_get_properties;
  inet_handlers.std.get_gc = php_driver_value_get_gc;
  inet_handlers.std.compare = inet_compare;
}
