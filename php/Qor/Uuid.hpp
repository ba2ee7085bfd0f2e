// Qor\Uuid: the PHP value of the CQL type uuid; and the record, views, order and hash that it
// shares with Qor\Timeuuid.
#ifndef QOR_PHP_QOR_UUID_HPP
#define QOR_PHP_QOR_UUID_HPP

#include "php_driver.hpp"

struct php_driver_value_handlers;

// The record of Qor\Uuid and Qor\Timeuuid.
struct php_driver_uuid {
  CassUuid uuid; // all zero until constructed
  zend_object std;
};

extern "C" {
extern PHP_DRIVER_API zend_class_entry* php_driver_uuid_ce;
}

void php_driver_define_uuid();

// The constructor's body, shared with the uuid Type's create: fills this when the call's
// this-object is a Qor\Uuid, else a new Qor\Uuid in return_value. Without an argument the UUID
// is a new random one; a text that is no UUID throws and leaves the object unfilled.
void php_driver_uuid_from_args(INTERNAL_FUNCTION_PARAMETERS);

// A new Qor\Uuid holding the UUID.
void php_driver_uuid_new(const CassUuid& uuid, zval* out);

// Shared with Qor\Timeuuid: the 36-character text; a new zeroed object of ce with the class's
// handler table; the view ("type", "uuid", "version"); the order (time_and_version, then
// clock_seq_and_node, both unsigned); the hash.
zend_string* php_driver_uuid_to_string(const CassUuid& uuid);
zend_object* php_driver_uuid_create(zend_class_entry* ce, php_driver_value_handlers* handlers);
HashTable* php_driver_uuid_properties(zend_object* object, CassValueType type);
int php_driver_uuid_compare(zval* a, zval* b);
uint32_t php_driver_uuid_hash(zval* object);

#endif
