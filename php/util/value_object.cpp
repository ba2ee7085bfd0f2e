/*
 * Gives value objects a property table they may write to, a collector hook, a byte hash and access
 * to the cached scalar Types.
 */
#include "util/value_object.hpp"

#include "util/types.hpp"

HashTable* php_driver_value_properties(zend_object* object) {
  HashTable* properties = zend_std_get_properties(object);
  // A table with other holders is duplicated before it is written to, so their arrays stay
  // unchanged.
  if (GC_REFCOUNT(properties) > 1) {
    if (!(GC_FLAGS(properties) & IS_ARRAY_IMMUTABLE)) GC_DELREF(properties);
    properties = zend_array_dup(properties);
    object->properties = properties;
  }
  return properties;
}

void php_driver_value_property(HashTable* properties, const char* name, zval* value) {
  zend_hash_str_update(properties, name, strlen(name), value);
}

HashTable* php_driver_value_get_gc(zend_object* object, zval** table, int* n) {
  *table = nullptr;
  *n = 0;
  return object->properties;
}

uint32_t php_driver_hash_bytes(const void* bytes, size_t length) {
  const auto* p = static_cast<const signed char*>(bytes);
  uint32_t hash = 5381;
  for (size_t i = 0; i < length; ++i) {
    // Bytes count as signed: the single byte 0xFF adds -1 and gives 5381 * 33 - 1 = 177572.
    hash = hash * 33 + static_cast<uint32_t>(static_cast<int32_t>(p[i]));
  }
  return hash;
}

void php_driver_value_type(CassValueType code, zval* out) {
  php_driver_scalar_type_cached(code, out);
}
