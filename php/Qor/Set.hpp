// Qor\Set: the PHP value of a CQL set.
#ifndef QOR_PHP_QOR_SET_HPP
#define QOR_PHP_QOR_SET_HPP

#include "php_driver.hpp"
#include "util/uthash_values.hpp"

#include <cstdint>

struct php_driver_set_member {
  zval value; // one reference; also the table key
  UT_hash_handle hh;
};

struct php_driver_set {
  zval type;                      // the Qor\Type\Set; IS_UNDEF until set
  php_driver_set_member* members; // the table's head, null when empty
  uint32_t hash;                  // cached while hash_dirty is 0
  int hash_dirty;
  // The Iterator: the current member (null before rewind, past the end, or once removed) and
  // the one after it, taken when current was, so removing current does not lose the walk.
  php_driver_set_member* iter_current;
  php_driver_set_member* iter_next;
  zend_long iter_index;
  zend_object std;
};

extern "C" {
extern PHP_DRIVER_API zend_class_entry* php_driver_set_ce;
}

void php_driver_define_set();

// Adds the value after checking it against the element Type: 1 when it is a member afterwards
// (a member already present changes nothing), 0 with an exception pending for null or a value
// that does not fit (no exception for a composite value of another Type).
int php_driver_set_insert(php_driver_set* set, zval* value);
// 1 when the value (which must fit the element Type, else 0 and the check's exception) is a
// member.
int php_driver_set_contains(php_driver_set* set, zval* value);
int php_driver_set_delete(php_driver_set* set, zval* value);
void php_driver_set_to_array(php_driver_set* set, zval* out);

// A new driver set of the members in insertion order, owned by the caller; 1, or 0 with an
// exception pending and nothing allocated.
int php_driver_set_to_cass_collection(php_driver_set* set, CassCollection** out);

// A new, empty Qor\Set of the Type (one reference added to it) into out.
void php_driver_set_new(zval* type, zval* out);

#endif
