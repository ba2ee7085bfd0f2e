// Qor\Tuple: the PHP value of a CQL tuple.
#ifndef QOR_PHP_QOR_TUPLE_HPP
#define QOR_PHP_QOR_TUPLE_HPP

#include "php_driver.hpp"

#include <cstdint>

// Also the record of Qor\UserTypeValue (php_driver_user_type_value), keyed by field name there.
struct php_driver_tuple {
  zval type;        // the Qor\Type\Tuple; IS_UNDEF until set
  HashTable values; // position => value, only for positions that were set (a value may be null)
  HashPosition iter_pos; // the Iterator: a position in the Type's member table
  uint32_t hash;         // cached while hash_dirty is 0
  int hash_dirty;
  zend_object std;
};

extern "C" {
extern PHP_DRIVER_API zend_class_entry* php_driver_tuple_ce;
}

void php_driver_define_tuple();

// Stores the value at the position with no check (one reference added); 1, or 0 when the table
// refuses. Used by the reader of server values and by the tuple Type's create.
int php_driver_tuple_set_at(php_driver_tuple* tuple, zend_ulong position, zval* value);
// One entry per member, in member order: the value, or null when unset.
void php_driver_tuple_to_array(php_driver_tuple* tuple, zval* out);
// A new driver tuple of the set positions, owned by the caller (cass_tuple_free); 1, or 0 with an
// exception pending and nothing allocated.
int php_driver_tuple_to_cass_tuple(php_driver_tuple* tuple, CassTuple** out);
// A new Qor\Tuple of the Type (one reference added to it) with no position set, into out.
void php_driver_tuple_new(zval* type, zval* out);

// What Qor\Tuple and Qor\UserTypeValue share: both walk their Type's member table (position or
// field name keys) and look each member up in their values.
struct php_driver_value_handlers;
zend_object* php_driver_members_create(zend_class_entry* ce, php_driver_value_handlers* handlers);
void php_driver_members_init_handlers(php_driver_value_handlers* handlers);
// The value stored for the member under the Type's member table position, or null when unset.
zval* php_driver_members_value_at(php_driver_tuple* self, HashPosition pos);
// The member table of the Type; an object without a Type has none.
HashTable* php_driver_members_of(php_driver_tuple* self);

#endif
