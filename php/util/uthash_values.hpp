// uthash tables keyed by PHP values, for Qor\Map and Qor\Set: an entry's hash is
// php_driver_hash_zval of its key and two keys match when php_driver_compare_zvals answers 0.
// The key length handed to the table is always 0, so only that comparison decides. A failed
// allocation inside the table ends the process (exit status -1); iteration follows insertion
// order, which growth leaves as it is and a deletion only unlinks.
//
// Include this header instead of uthash.h: the table's hash and key comparison must be set before
// uthash.h is read.
#ifndef QOR_PHP_UTIL_UTHASH_VALUES_HPP
#define QOR_PHP_UTIL_UTHASH_VALUES_HPP

#include "php_driver.hpp"
#include "util/hash.hpp"

#include <cstdlib>

inline unsigned php_driver_uthash_key_hash(const void* key) {
  return php_driver_hash_zval(const_cast<zval*>(static_cast<const zval*>(key)));
}

inline int php_driver_uthash_key_compare(const void* a, const void* b) {
  return php_driver_compare_zvals(const_cast<zval*>(static_cast<const zval*>(a)),
                                  const_cast<zval*>(static_cast<const zval*>(b)));
}

#define HASH_FUNCTION(keyptr, keylen, hashv) ((hashv) = php_driver_uthash_key_hash(keyptr))
#define HASH_KEYCMP(a, b, n) php_driver_uthash_key_compare((a), (b))
#define uthash_fatal(msg) exit(-1)

#include <uthash.h>

#endif
