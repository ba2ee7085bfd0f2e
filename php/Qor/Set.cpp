/*
 * Implements a typed set of PHP values on a uthash table that also keeps insertion order. The
 * constructor or php_driver_set_new fixes the type, and insertion, lookup and removal check each
 * value against its element type first. Changes mark the cached hash as stale, and removal also
 * repairs the iterator's two pointers into the table. The same member list feeds comparison,
 * hashing, conversion to a PHP array and conversion to a driver collection.
 */
#include "Qor/Set.hpp"

#include "Qor/Exception.hpp"
#include "Qor/Value.hpp"
#include "util/hash.hpp"
#include "util/marshal.hpp"
#include "util/types.hpp"
#include "util/value_object.hpp"

#include "Qor/Set_arginfo.h"

#include <Zend/zend_exceptions.h>
#include <Zend/zend_interfaces.h>

#include <cstdlib>

zend_class_entry* php_driver_set_ce = nullptr;

namespace {

php_driver_value_handlers set_handlers;

php_driver_set* set_of(zval* object) {
  return php_driver_fetch<php_driver_set>(object);
}

// Needs a set whose type is already stored; the PHP methods ensure that through typed_this before
// they reach it.
zval* element_type(php_driver_set* self) {
  return &php_driver_type_from_zval(&self->type)->value_type;
}

// Gives null with an exception pending when no type has been set, so callers return at once.
php_driver_set* typed_this(zend_execute_data* execute_data) {
  php_driver_set* self = set_of(getThis());
  if (Z_TYPE(self->type) != IS_OBJECT) {
    php_driver_throw_untyped(php_driver_set_ce);
    return nullptr;
  }
  return self;
}

php_driver_set_member* find_member(php_driver_set* self, zval* value) {
  php_driver_set_member* member = nullptr;
  // The key is a pointer to the value with length 0, the same form that insertion uses; the two
  // have to stay in step or lookups miss.
  HASH_FIND(hh, self->members, value, 0, member);
  return member;
}

zend_object* set_create_object(zend_class_entry* ce) {
  auto* self = static_cast<php_driver_set*>(zend_object_alloc(sizeof(php_driver_set), ce));
  ZVAL_UNDEF(&self->type);
  self->members = nullptr;
  self->hash = 0;
  // Starts stale so that the first request computes the hash instead of returning the 0 above.
  self->hash_dirty = 1;
  self->iter_current = nullptr;
  self->iter_next = nullptr;
  self->iter_index = 0;
  zend_object_std_init(&self->std, ce);
  object_properties_init(&self->std, ce);
  self->std.handlers = &set_handlers.std;
  return &self->std;
}

void set_free_object(zend_object* object) {
  auto* self = php_driver_fetch<php_driver_set>(object);
  php_driver_set_member* member;
  php_driver_set_member* next;
  // This loop form fetches the next member beforehand, so the current one can be unlinked and
  // freed inside it.
  HASH_ITER(hh, self->members, member, next) {
    HASH_DELETE(hh, self->members, member);
    zval_ptr_dtor(&member->value);
    free(member);
  }
  zval_ptr_dtor(&self->type);
  zend_object_std_dtor(&self->std);
}

HashTable* set_get_properties(zend_object* object) {
  HashTable* properties = php_driver_value_properties(object);
  auto* self = php_driver_fetch<php_driver_set>(object);
  if (Z_TYPE(self->type) != IS_OBJECT) return properties;
  zval value;
  ZVAL_COPY(&value, &self->type);
  php_driver_value_property(properties, "type", &value);
  php_driver_set_to_array(self, &value);
  // The final 1 renumbers the sorted values from 0, so the listing has no gaps or shuffled keys.
  zend_hash_sort(Z_ARRVAL(value), php_driver_compare_buckets, 1);
  php_driver_value_property(properties, "values", &value);
  return properties;
}

// Same Type, same count, and every member of a also in b: the two hold the same members.
int set_compare(zval* a, zval* b) {
  PHP_DRIVER_COMPARE_VALUE_OBJECTS(a, b);
  php_driver_set* x = set_of(a);
  php_driver_set* y = set_of(b);
  int order = php_driver_compare_composite_types(&x->type, &y->type);
  if (order != 0) return order;
  unsigned count_x = HASH_COUNT(x->members);
  unsigned count_y = HASH_COUNT(y->members);
  if (count_x != count_y) return count_x < count_y ? -1 : 1;
  for (php_driver_set_member* member = x->members; member != nullptr;
       member = static_cast<php_driver_set_member*>(member->hh.next)) {
    // Reports a difference, not an order: {1, 2} against {1, 3} gives 1 in both directions.
    if (find_member(y, &member->value) == nullptr) return 1;
  }
  return 0;
}

// A sum of the members' hashes, so that two sets holding the same members hash alike whatever
// order they were added in.
uint32_t set_hash(zval* object) {
  php_driver_set* self = set_of(object);
  if (!self->hash_dirty) return self->hash;
  // Unsigned, so a large sum wraps around in a defined way; addition gives the same total in any
  // order.
  uint32_t sum = 0;
  for (php_driver_set_member* member = self->members; member != nullptr;
       member = static_cast<php_driver_set_member*>(member->hh.next)) {
    sum += php_driver_hash_zval(&member->value);
  }
  self->hash = php_driver_hash_combine(HASH_COUNT(self->members), sum);
  self->hash_dirty = 0;
  return self->hash;
}

} // namespace

// Returns 1 when the value is in the set afterwards, also if it was there before: adding 5 twice
// returns 1 both times and leaves one member. A 0 means that the value was refused.
int php_driver_set_insert(php_driver_set* set, zval* value) {
  if (Z_TYPE_P(value) == IS_NULL) {
    zend_throw_exception_ex(php_driver_invalid_argument_exception_ce, 0,
                            "Invalid value: null is not supported inside sets");
    return 0;
  }
  if (!php_driver_check_value_for_type(value, element_type(set))) return 0;
  if (find_member(set, value) != nullptr) return 1;
  set->hash_dirty = 1;
  auto* member = static_cast<php_driver_set_member*>(malloc(sizeof(php_driver_set_member)));
  if (member == nullptr) exit(-1);
  // The member's own copy must be in place before the table is updated, since the key points at it
  // and the caller's zval may not outlive the call.
  ZVAL_COPY(&member->value, value);
  HASH_ADD_KEYPTR(hh, set->members, &member->value, 0, member);
  return 1;
}

int php_driver_set_contains(php_driver_set* set, zval* value) {
  if (!php_driver_check_value_for_type(value, element_type(set))) return 0;
  return find_member(set, value) != nullptr ? 1 : 0;
}

// Returns 1 only if a member was removed; a value of the wrong type or an absent one gives 0 and
// leaves the cached hash valid.
int php_driver_set_delete(php_driver_set* set, zval* value) {
  if (!php_driver_check_value_for_type(value, element_type(set))) return 0;
  php_driver_set_member* member = find_member(set, value);
  if (member == nullptr) return 0;
  set->hash_dirty = 1;
  // The walk goes on from what follows the removed member; a removed current member is gone.
  if (set->iter_next == member) {
    // Read while the member is still linked. With members 1, 2, 3 and the walk at 1, removing 2
    // moves the next pointer to 3, and the following next call yields 3 with key 1.
    set->iter_next = static_cast<php_driver_set_member*>(member->hh.next);
  }
  if (set->iter_current == member) set->iter_current = nullptr;
  HASH_DELETE(hh, set->members, member);
  zval_ptr_dtor(&member->value);
  free(member);
  return 1;
}

// Needs no type: an untyped set has no members and gives an empty array. Each value gains a
// reference for the array, and the order is that of insertion.
void php_driver_set_to_array(php_driver_set* set, zval* out) {
  array_init_size(out, HASH_COUNT(set->members));
  for (php_driver_set_member* member = set->members; member != nullptr;
       member = static_cast<php_driver_set_member*>(member->hh.next)) {
    Z_TRY_ADDREF(member->value);
    add_next_index_zval(out, &member->value);
  }
}

// On success the caller receives the collection and must free it; on failure out is left untouched
// and a partly filled collection is freed here.
int php_driver_set_to_cass_collection(php_driver_set* set, CassCollection** out) {
  if (Z_TYPE(set->type) != IS_OBJECT) {
    php_driver_throw_untyped(php_driver_set_ce);
    return 0;
  }
  php_driver_type* type = php_driver_type_from_zval(&set->type);
  CassValueType element = php_driver_type_from_zval(&type->value_type)->type;
  CassCollection* collection =
      cass_collection_new_from_data_type(type->data_type, HASH_COUNT(set->members));
  if (collection == nullptr) {
    php_driver_throw_error(CASS_ERROR_LIB_INVALID_VALUE_TYPE);
    return 0;
  }
  for (php_driver_set_member* member = set->members; member != nullptr;
       member = static_cast<php_driver_set_member*>(member->hh.next)) {
    if (!php_driver_append_to_cass_collection(collection, &member->value, element)) {
      cass_collection_free(collection);
      return 0;
    }
  }
  *out = collection;
  return 1;
}

// Expects the complete set type, not the element type that the PHP constructor takes, and stores
// another reference to it.
void php_driver_set_new(zval* type, zval* out) {
  object_init_ex(out, php_driver_set_ce);
  ZVAL_COPY(&set_of(out)->type, type);
}

PHP_METHOD(Qor_Set, __construct) {
  zval* argument;
  PHP_DRIVER_PARSE_ARGS("z", &argument);
  php_driver_set* self = set_of(getThis());
  // The type may be set only once, since existing members were checked against it.
  if (Z_TYPE(self->type) != IS_UNDEF) {
    php_driver_throw_constructed(php_driver_set_ce);
    return;
  }
  zval element;
  if (!php_driver_type_from_argument(argument, "type", &element)) return;
  php_driver_set_type_new(&element, &self->type);
}

PHP_METHOD(Qor_Set, type) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_set* self = typed_this(execute_data);
  if (self == nullptr) return;
  RETURN_COPY(&self->type);
}

PHP_METHOD(Qor_Set, values) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_set_to_array(set_of(getThis()), return_value);
}

PHP_METHOD(Qor_Set, add) {
  zval* value;
  PHP_DRIVER_PARSE_ARGS("z", &value);
  php_driver_set* self = typed_this(execute_data);
  if (self == nullptr) return;
  RETURN_BOOL(php_driver_set_insert(self, value));
}

PHP_METHOD(Qor_Set, has) {
  zval* value;
  PHP_DRIVER_PARSE_ARGS("z", &value);
  php_driver_set* self = typed_this(execute_data);
  if (self == nullptr) return;
  RETURN_BOOL(php_driver_set_contains(self, value));
}

PHP_METHOD(Qor_Set, remove) {
  zval* value;
  PHP_DRIVER_PARSE_ARGS("z", &value);
  php_driver_set* self = typed_this(execute_data);
  if (self == nullptr) return;
  RETURN_BOOL(php_driver_set_delete(self, value));
}

PHP_METHOD(Qor_Set, count) {
  PHP_DRIVER_PARSE_NO_ARGS();
  RETURN_LONG(HASH_COUNT(set_of(getThis())->members));
}

PHP_METHOD(Qor_Set, current) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_set* self = set_of(getThis());
  // Null covers a walk that has not begun, one that has ended and a current member that was
  // removed.
  if (self->iter_current == nullptr) RETURN_NULL();
  RETURN_COPY(&self->iter_current->value);
}

// The key is a position that next increments and rewind clears; it is unrelated to the member's
// value.
PHP_METHOD(Qor_Set, key) {
  PHP_DRIVER_PARSE_NO_ARGS();
  RETURN_LONG(set_of(getThis())->iter_index);
}

PHP_METHOD(Qor_Set, next) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_set* self = set_of(getThis());
  // Uses the stored successor instead of asking the current member, which may have been freed by a
  // removal.
  self->iter_current = self->iter_next;
  self->iter_next = self->iter_current != nullptr
                        ? static_cast<php_driver_set_member*>(self->iter_current->hh.next)
                        : nullptr;
  self->iter_index += 1;
}

PHP_METHOD(Qor_Set, valid) {
  PHP_DRIVER_PARSE_NO_ARGS();
  RETURN_BOOL(set_of(getThis())->iter_current != nullptr);
}

PHP_METHOD(Qor_Set, rewind) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_set* self = set_of(getThis());
  // The table's head is the oldest member, or null for an empty set, in which case valid is false
  // at once.
  self->iter_current = self->members;
  self->iter_next = self->iter_current != nullptr
                        ? static_cast<php_driver_set_member*>(self->iter_current->hh.next)
                        : nullptr;
  self->iter_index = 0;
}

// The value, countable and iterator entries have to exist before this call, and the specific
// handlers are assigned after the shared initialisation so that they are not overwritten.
void php_driver_define_set() {
  php_driver_set_ce =
      register_class_Qor_Set(php_driver_value_ce, zend_ce_countable, zend_ce_iterator);
  php_driver_set_ce->create_object = set_create_object;
  php_driver_init_value_handlers<php_driver_set>(&set_handlers, set_hash);
  set_handlers.std.free_obj = set_free_object;
  set_handlers.std.get_properties = set_get_properties;
  set_handlers.std.get_gc = php_driver_value_get_gc;
  set_handlers.std.compare = set_compare;
}
