// What the scalar value classes (dates, times, bytes, addresses, UUIDs) share: the object that a
// construction routine fills, and the property table that their views show.
#ifndef QOR_PHP_UTIL_VALUE_OBJECT_HPP
#define QOR_PHP_UTIL_VALUE_OBJECT_HPP

#include "php_driver.hpp"
#include "util/object.hpp"

// The record that a construction routine fills: the call's this-object when it is an instance
// of ce (a constructor), otherwise a new object of ce put into return_value (a Type's create).
template <typename Record>
inline Record* php_driver_value_target(zend_execute_data* execute_data, zval* return_value,
                                       zend_class_entry* ce) {
  zval* self = getThis();
  if (self != nullptr && instanceof_function(Z_OBJCE_P(self), ce)) {
    return php_driver_fetch<Record>(self);
  }
  object_init_ex(return_value, ce);
  return php_driver_fetch<Record>(return_value);
}

// The object's standard property table, ready to be written: the view handlers set their
// entries in it on every read. A table that an earlier read handed out and that is still held
// elsewhere (an array cast) is copied first, so that holder never sees it change.
HashTable* php_driver_value_properties(zend_object* object);

// Sets name in the table to value, taking over the caller's reference.
void php_driver_value_property(HashTable* properties, const char* name, zval* value);

// The gc handler of the value classes: the standard property table as it is, with no further
// values. It never rebuilds the view (the engine's default would call get_properties from
// inside a collection).
HashTable* php_driver_value_get_gc(zend_object* object, zval** table, int* n);

// The request's cached Type of a scalar CQL type code, with one more reference, into out.
void php_driver_value_type(CassValueType code, zval* out);

// The DJB hash of a byte string, each byte taken as a signed 8-bit number: the hash that a PHP
// string of the same bytes has, so that equal byte strings hash alike whatever holds them.
uint32_t php_driver_hash_bytes(const void* bytes, size_t length);

#endif
