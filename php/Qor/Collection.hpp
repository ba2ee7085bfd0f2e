// Qor\Collection: the PHP value of a CQL list.
#ifndef QOR_PHP_QOR_COLLECTION_HPP
#define QOR_PHP_QOR_COLLECTION_HPP

#include "php_driver.hpp"

#include <cstdint>

struct php_driver_collection {
  zval type;        // the Qor\Type\Collection; IS_UNDEF until the constructor or a reader sets it
  HashTable values; // integer keys in rising order, never given twice; its internal pointer
                    // is the Iterator position
  uint32_t hash;    // cached while hash_dirty is 0
  int hash_dirty;   // 1 after every change of the elements
  // The element under the Iterator position was removed: the position already stands on the
  // following element, so the next next() must not move it again.
  bool current_removed;
  zend_object std;
};

extern "C" {
extern PHP_DRIVER_API zend_class_entry* php_driver_collection_ce;
}

void php_driver_define_collection();

// Appends the value under the next key with no check (one reference added); 1, or 0 when the
// table refuses. Used by the reader of server values and by the list Type's create.
int php_driver_collection_push(php_driver_collection* collection, zval* value);

// A new driver list of the Collection's elements, owned by the caller (cass_collection_free);
// 1, or 0 with an exception pending and nothing allocated.
int php_driver_collection_to_cass_collection(php_driver_collection* collection,
                                             CassCollection** out);

// A new, empty Qor\Collection of the Type (one reference added to it) into out.
void php_driver_collection_new(zval* type, zval* out);

#endif
