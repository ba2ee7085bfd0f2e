/*
 * Implements a PHP list value on top of a Zend hash table, with an element type that decides what
 * add() lets in. Values enter through php_driver_collection_push and leave as a PHP array, one at
 * a time through get() or the iterator methods, or as a driver list. The iterator methods and
 * remove() share the table's internal pointer and current_removed, so they have to be changed
 * together. Both push and remove() mark the cached hash stale. php_driver_define_collection must
 * run before the first object is made, since it sets the class entry and the handlers.
 */
#include "Qor/Collection.hpp"

#include "Qor/Exception.hpp"
#include "Qor/Value.hpp"
#include "util/hash.hpp"
#include "util/marshal.hpp"
#include "util/types.hpp"
#include "util/value_object.hpp"

#include "Qor/Collection_arginfo.h"

#include <Zend/zend_exceptions.h>
#include <Zend/zend_interfaces.h>

// Null until php_driver_define_collection runs; php_driver_collection_new passes it to
// object_init_ex and so depends on that.
zend_class_entry* php_driver_collection_ce = nullptr;

namespace {

php_driver_value_handlers collection_handlers;

php_driver_collection* collection_of(zval* object) {
  return php_driver_fetch<php_driver_collection>(object);
}

// The element Type of a Collection that has its Type.
zval* element_type(php_driver_collection* self) {
  return &php_driver_type_from_zval(&self->type)->value_type;
}

// The record of `this` for a method that needs the Type; throws when the object never got one.
php_driver_collection* typed_this(zend_execute_data* execute_data) {
  // The type is unset when the constructor never ran or threw. Callers must return at once on
  // nullptr, because an exception is then pending.
  php_driver_collection* self = collection_of(getThis());
  if (Z_TYPE(self->type) != IS_OBJECT) {
    php_driver_throw_untyped(php_driver_collection_ce);
    return nullptr;
  }
  return self;
}

zend_object* collection_create_object(zend_class_entry* ce) {
  auto* self =
      static_cast<php_driver_collection*>(zend_object_alloc(sizeof(php_driver_collection), ce));
  ZVAL_UNDEF(&self->type);
  // With ZVAL_PTR_DTOR the table releases one reference for each element it drops, which balances
  // the one that php_driver_collection_push adds.
  zend_hash_init(&self->values, 0, nullptr, ZVAL_PTR_DTOR, 0);
  self->hash = 0;
  // Starts at 1 so that the zero in hash is not taken for a computed result.
  self->hash_dirty = 1;
  self->current_removed = false;
  zend_object_std_init(&self->std, ce);
  object_properties_init(&self->std, ce);
  self->std.handlers = &collection_handlers.std;
  return &self->std;
}

// Releases what the record owns but not its memory, which the engine frees after this handler. An
// unset type is harmless here, as zval_ptr_dtor ignores values without a reference count.
void collection_free_object(zend_object* object) {
  auto* self = php_driver_fetch<php_driver_collection>(object);
  zend_hash_destroy(&self->values);
  zval_ptr_dtor(&self->type);
  zend_object_std_dtor(&self->std);
}

// Packs the elements under fresh keys from 0, so the array's keys can differ from the
// Collection's: after remove(1) on keys 0, 1, 2 the value at key 2 lands at index 1. Each element
// gets a reference for the new array. The loop leaves the internal pointer alone, so an iteration
// under way is not disturbed.
void values_to_array(php_driver_collection* self, zval* out) {
  array_init_size(out, zend_hash_num_elements(&self->values));
  zval* value;
  ZEND_HASH_FOREACH_VAL(&self->values, value) {
    Z_TRY_ADDREF_P(value);
    add_next_index_zval(out, value);
  }
  ZEND_HASH_FOREACH_END();
}

HashTable* collection_get_properties(zend_object* object) {
  HashTable* properties = php_driver_value_properties(object);
  auto* self = php_driver_fetch<php_driver_collection>(object);
  // An object without a type shows only its base properties; going on would put an undefined value
  // into the table.
  if (Z_TYPE(self->type) != IS_OBJECT) return properties;
  zval value;
  ZVAL_COPY(&value, &self->type);
  php_driver_value_property(properties, "type", &value);
  values_to_array(self, &value);
  php_driver_value_property(properties, "values", &value);
  return properties;
}

// Orders by type, then by element count, then by the first pair of elements that differ. With
// equal types, [9] therefore sorts before [1, 2], since the count is decided before any element is
// looked at.
int collection_compare(zval* a, zval* b) {
  // Has to stay ahead of the two fetches, which reinterpret the object's memory as a Collection
  // record.
  PHP_DRIVER_COMPARE_VALUE_OBJECTS(a, b);
  php_driver_collection* x = collection_of(a);
  php_driver_collection* y = collection_of(b);
  int order = php_driver_compare_composite_types(&x->type, &y->type);
  if (order != 0) return order;
  uint32_t count_x = zend_hash_num_elements(&x->values);
  uint32_t count_y = zend_hash_num_elements(&y->values);
  if (count_x != count_y) return count_x < count_y ? -1 : 1;
  // Separate positions keep the comparison from moving either object's internal pointer, which
  // would break a foreach in progress.
  HashPosition pos_x, pos_y;
  zend_hash_internal_pointer_reset_ex(&x->values, &pos_x);
  zend_hash_internal_pointer_reset_ex(&y->values, &pos_y);
  zval* value_x;
  while ((value_x = zend_hash_get_current_data_ex(&x->values, &pos_x)) != nullptr) {
    // Not null here: the counts are equal and both positions advance in step.
    zval* value_y = zend_hash_get_current_data_ex(&y->values, &pos_y);
    order = php_driver_compare_zvals(value_x, value_y);
    if (order != 0) return order;
    zend_hash_move_forward_ex(&x->values, &pos_x);
    zend_hash_move_forward_ex(&y->values, &pos_y);
  }
  return 0;
}

// Folds the element hashes in list order and caches the result until hash_dirty is set again. The
// type is not mixed in, so empty lists of different types both hash to 0 although
// collection_compare tells them apart; equal hashes do not imply equal values.
uint32_t collection_hash(zval* object) {
  php_driver_collection* self = collection_of(object);
  if (!self->hash_dirty) return self->hash;
  uint32_t hash = 0;
  zval* value;
  ZEND_HASH_FOREACH_VAL(&self->values, value) {
    hash = php_driver_hash_combine(hash, php_driver_hash_zval(value));
  }
  ZEND_HASH_FOREACH_END();
  self->hash = hash;
  self->hash_dirty = 0;
  return hash;
}

} // namespace

int php_driver_collection_push(php_driver_collection* collection, zval* value) {
  // The next key is one past the highest ever used, even after removals: with keys 0, 1, 2,
  // remove(2) and another push give key 3. The insert fails only when the integer keys run out.
  if (zend_hash_next_index_insert(&collection->values, value) == nullptr) return 0;
  // Counted only after the insert succeeded, so a refused value keeps its old reference count.
  Z_TRY_ADDREF_P(value);
  collection->hash_dirty = 1;
  return 1;
}

// Builds the driver list from the element type and appends the values in order. The caller's out
// is written only on full success, so after a 0 it still holds whatever it held before.
int php_driver_collection_to_cass_collection(php_driver_collection* collection,
                                             CassCollection** out) {
  if (Z_TYPE(collection->type) != IS_OBJECT) {
    php_driver_throw_untyped(php_driver_collection_ce);
    return 0;
  }
  php_driver_type* type = php_driver_type_from_zval(&collection->type);
  CassValueType element = php_driver_type_from_zval(&type->value_type)->type;
  // The element count is passed as the expected size of the new list.
  CassCollection* list = cass_collection_new_from_data_type(
      type->data_type, zend_hash_num_elements(&collection->values));
  if (list == nullptr) {
    php_driver_throw_error(CASS_ERROR_LIB_INVALID_VALUE_TYPE);
    return 0;
  }
  zval* value;
  ZEND_HASH_FOREACH_VAL(&collection->values, value) {
    if (!php_driver_append_to_cass_collection(list, value, element)) {
      // The half-filled list is still owned here, so it has to be freed before leaving.
      cass_collection_free(list);
      return 0;
    }
  }
  ZEND_HASH_FOREACH_END();
  *out = list;
  return 1;
}

void php_driver_collection_new(zval* type, zval* out) {
  object_init_ex(out, php_driver_collection_ce);
  // Overwriting the field without a release is right because the fresh object's type is still
  // undefined. The PHP constructor is not run on this path.
  ZVAL_COPY(&collection_of(out)->type, type);
}

PHP_METHOD(Qor_Collection, __construct) {
  zval* argument;
  PHP_DRIVER_PARSE_ARGS("z", &argument);
  php_driver_collection* self = collection_of(getThis());
  // The type can be set only once. A second explicit __construct call would otherwise replace it
  // under elements that were checked against the old one.
  if (Z_TYPE(self->type) != IS_UNDEF) {
    php_driver_throw_constructed(php_driver_collection_ce);
    return;
  }
  zval element;
  if (!php_driver_type_from_argument(argument, "type", &element)) return;
  php_driver_collection_type_new(&element, &self->type);
}

PHP_METHOD(Qor_Collection, type) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_collection* self = typed_this(execute_data);
  if (self == nullptr) return;
  RETURN_COPY(&self->type);
}

PHP_METHOD(Qor_Collection, values) {
  PHP_DRIVER_PARSE_NO_ARGS();
  // Needs no type: an object that never got one has an empty table and yields an empty array.
  values_to_array(collection_of(getThis()), return_value);
}

// Takes one or more values and returns the new element count, so adding two values to a list of
// three returns 5.
PHP_METHOD(Qor_Collection, add) {
  zval* values;
  int count;
  PHP_DRIVER_PARSE_ARGS("+", &values, &count);
  php_driver_collection* self = typed_this(execute_data);
  if (self == nullptr) return;
  // Every value is checked before the first one is stored: all or nothing.
  for (int i = 0; i < count; ++i) {
    if (Z_TYPE(values[i]) == IS_NULL) {
      zend_throw_exception_ex(php_driver_invalid_argument_exception_ce, 0,
                              "Invalid value: null is not supported inside collections");
      RETURN_FALSE;
    }
    // Read afresh from the object's type; typed_this has already ruled out an unset one.
    if (!php_driver_check_value_for_type(&values[i], element_type(self))) RETURN_FALSE;
  }
  for (int i = 0; i < count; ++i) {
    if (!php_driver_collection_push(self, &values[i])) RETURN_FALSE;
  }
  RETURN_LONG(zend_hash_num_elements(&self->values));
}

PHP_METHOD(Qor_Collection, get) {
  zend_long index;
  PHP_DRIVER_PARSE_ARGS("l", &index);
  // Looks up the key, not the ordinal place, so after remove(1) index 1 gives null while index 2
  // still finds its element. A negative index turns into a huge unsigned key and is not found.
  zval* value = zend_hash_index_find(&collection_of(getThis())->values, index);
  if (value == nullptr) RETURN_NULL();
  RETURN_COPY(value);
}

PHP_METHOD(Qor_Collection, find) {
  zval* needle;
  PHP_DRIVER_PARSE_ARGS("z", &needle);
  zend_ulong key;
  zval* value;
  ZEND_HASH_FOREACH_NUM_KEY_VAL(&collection_of(getThis())->values, key, value) {
    // zend_compare follows PHP's loose == rules, so an integer 1 in the list is found by the
    // string "1". The first match wins, and its key can be passed straight to get() or remove().
    if (zend_compare(needle, value) == 0) RETURN_LONG(static_cast<zend_long>(key));
    // Comparing objects can throw; going on would run further comparisons with an exception
    // pending.
    if (EG(exception)) return;
  }
  ZEND_HASH_FOREACH_END();
  RETURN_NULL();
}

PHP_METHOD(Qor_Collection, count) {
  PHP_DRIVER_PARSE_NO_ARGS();
  RETURN_LONG(zend_hash_num_elements(&collection_of(getThis())->values));
}

PHP_METHOD(Qor_Collection, current) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_collection* self = collection_of(getThis());
  // The pointer already stands on the following element, which must not be shown before next() has
  // been called.
  if (self->current_removed) RETURN_NULL();
  zval* value = zend_hash_get_current_data(&self->values);
  if (value == nullptr) RETURN_NULL();
  RETURN_COPY(value);
}

PHP_METHOD(Qor_Collection, key) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_collection* self = collection_of(getThis());
  if (self->current_removed) RETURN_NULL();
  zend_ulong key;
  if (zend_hash_get_current_key(&self->values, nullptr, &key) != HASH_KEY_IS_LONG) RETURN_NULL();
  RETURN_LONG(static_cast<zend_long>(key));
}

// Normally steps the pointer. After the current element was removed it only clears the flag: with
// keys 0, 1, 2 and the position on 1, remove(1) leaves the pointer on 2, and this call then makes
// 2 current. A real step would skip it.
PHP_METHOD(Qor_Collection, next) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_collection* self = collection_of(getThis());
  if (self->current_removed) {
    self->current_removed = false;
    return;
  }
  zend_hash_move_forward(&self->values);
}

PHP_METHOD(Qor_Collection, valid) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_collection* self = collection_of(getThis());
  // Ignores current_removed, so it stays true after a removal as long as a following element
  // exists, even though current() and key() give null until next().
  RETURN_BOOL(zend_hash_get_current_data(&self->values) != nullptr);
}

PHP_METHOD(Qor_Collection, rewind) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_collection* self = collection_of(getThis());
  self->current_removed = false;
  zend_hash_internal_pointer_reset(&self->values);
}

PHP_METHOD(Qor_Collection, remove) {
  zend_long index;
  PHP_DRIVER_PARSE_ARGS("l", &index);
  php_driver_collection* self = collection_of(getThis());
  zend_ulong current;
  // Has to be worked out before the deletion, which moves the pointer. If the flag is already set,
  // the pointer's element is not the current one, and deleting it just moves the pointer further
  // while the flag stays set.
  bool is_current =
      !self->current_removed &&
      zend_hash_get_current_key(&self->values, nullptr, &current) == HASH_KEY_IS_LONG &&
      current == static_cast<zend_ulong>(index);
  // Deleting the element under the internal pointer moves the pointer on to the next element.
  if (zend_hash_index_del(&self->values, index) != SUCCESS) RETURN_FALSE;
  if (is_current) self->current_removed = true;
  self->hash_dirty = 1;
  RETURN_TRUE;
}

void php_driver_define_collection() {
  // php_driver_value_ce is passed by value, so the Qor\Value interface must have been registered
  // before this call.
  php_driver_collection_ce =
      register_class_Qor_Collection(php_driver_value_ce, zend_ce_countable, zend_ce_iterator);
  php_driver_collection_ce->create_object = collection_create_object;
  php_driver_init_value_handlers<php_driver_collection>(&collection_handlers, collection_hash);
  collection_handlers.std.free_obj = collection_free_object;
  collection_handlers.std.get_properties = collection_get_properties;
  collection_handlers.std.get_gc = php_driver_value_get_gc;
  collection_handlers.std.compare = collection_compare;
}
