// Qor\Map: the PHP value of a CQL map.
#ifndef QOR_PHP_QOR_MAP_HPP
#define QOR_PHP_QOR_MAP_HPP

#include "php_driver.hpp"
#include "util/uthash_values.hpp"

#include <cstdint>

struct php_driver_map_pair {
  zval key;   // one reference; also the table key
  zval value; // one reference
  UT_hash_handle hh;
};

struct php_driver_map {
  zval type;                    // the Qor\Type\Map; IS_UNDEF until set
  php_driver_map_pair* entries; // the table's head, null when empty
  uint32_t hash;                // cached while hash_dirty is 0
  int hash_dirty;
  // The Iterator, as for Qor\Set: the current entry and the one after it.
  php_driver_map_pair* iter_current;
  php_driver_map_pair* iter_next;
  zend_object std;
};

extern "C" {
extern PHP_DRIVER_API zend_class_entry* php_driver_map_ce;
}

void php_driver_define_map();

// Puts the entry after checking key and value against their Types: 1 when stored (an equal key
// keeps its place and gets the new value), 0 with an exception pending for a null key or value or
// one that does not fit (no exception for a composite value of another Type).
int php_driver_map_put(php_driver_map* map, zval* key, zval* value);
// 1 and the mapped value (borrowed) in *out when the key is present; 0 otherwise (with the
// check's exception when the key does not fit the key Type).
int php_driver_map_lookup(php_driver_map* map, zval* key, zval** out);
int php_driver_map_delete(php_driver_map* map, zval* key);
int php_driver_map_contains(php_driver_map* map, zval* key);
void php_driver_map_keys_to_array(php_driver_map* map, zval* out);
void php_driver_map_values_to_array(php_driver_map* map, zval* out);

// A new driver map (key, value, key, value ... in insertion order), owned by the caller; 1, or 0
// with an exception pending and nothing allocated.
int php_driver_map_to_cass_collection(php_driver_map* map, CassCollection** out);

// A new, empty Qor\Map of the Type (one reference added to it) into out.
void php_driver_map_new(zval* type, zval* out);

#endif
