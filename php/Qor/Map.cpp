/*
 * Implements a typed map whose entries are malloc'ed pairs in a uthash table, which also links
 * them in insertion order. The constructor or php_driver_map_new fixes the key and value types,
 * and keys and values are checked against them before they are stored. Script methods, both the
 * named ones and those behind array syntax, go through a few shared helpers to the php_driver_map_
 * functions. The object also carries a two-pointer cursor for foreach and a cached hash, and
 * changes to the entries have to keep both valid.
 */
#include "Qor/Map.hpp"

#include "Qor/Exception.hpp"
#include "Qor/Value.hpp"
#include "util/hash.hpp"
#include "util/marshal.hpp"
#include "util/types.hpp"
#include "util/value_object.hpp"

#include "Qor/Map_arginfo.h"

#include <Zend/zend_exceptions.h>
#include <Zend/zend_interfaces.h>

#include <cstdlib>

zend_class_entry* php_driver_map_ce = nullptr;

namespace {

php_driver_value_handlers map_handlers;

php_driver_map* map_of(zval* object) {
  return php_driver_fetch<php_driver_map>(object);
}

php_driver_map_pair* next_of(php_driver_map_pair* pair) {
  // Follows uthash's list in the order of insertion, which the walk, the arrays and the driver
  // collection all share.
  return static_cast<php_driver_map_pair*>(pair->hh.next);
}

// Reads through self->type, so the map must already be typed. The result is borrowed from the Type
// object.
zval* key_type(php_driver_map* self) {
  return &php_driver_type_from_zval(&self->type)->key_type;
}

zval* value_type(php_driver_map* self) {
  return &php_driver_type_from_zval(&self->type)->value_type;
}

// Guards the methods that need the key and value types. A map whose constructor did not run has no
// type, and reading one would follow an undefined zval; keys, values and count skip this guard
// because an empty table suits them.
php_driver_map* typed_this(zend_execute_data* execute_data) {
  php_driver_map* self = map_of(getThis());
  if (Z_TYPE(self->type) != IS_OBJECT) {
    php_driver_throw_untyped(php_driver_map_ce);
    return nullptr;
  }
  return self;
}

php_driver_map_pair* find_pair(php_driver_map* self, zval* key) {
  php_driver_map_pair* pair = nullptr;
  // The key is handed over as a zval pointer with length 0, the same form in which
  // php_driver_map_put adds it; the two must stay alike or stored keys would not be found.
  HASH_FIND(hh, self->entries, key, 0, pair);
  return pair;
}

zend_object* map_create_object(zend_class_entry* ce) {
  auto* self = static_cast<php_driver_map*>(zend_object_alloc(sizeof(php_driver_map), ce));
  ZVAL_UNDEF(&self->type);
  self->entries = nullptr;
  self->hash = 0;
  // No hash has been computed yet, so the 0 above must not pass for one.
  self->hash_dirty = 1;
  self->iter_current = nullptr;
  self->iter_next = nullptr;
  zend_object_std_init(&self->std, ce);
  object_properties_init(&self->std, ce);
  self->std.handlers = &map_handlers.std;
  return &self->std;
}

void map_free_object(zend_object* object) {
  auto* self = php_driver_fetch<php_driver_map>(object);
  php_driver_map_pair* pair;
  php_driver_map_pair* next;
  // This form of the loop fetches the next pair before the body runs, so the current one may be
  // freed.
  HASH_ITER(hh, self->entries, pair, next) {
    HASH_DELETE(hh, self->entries, pair);
    zval_ptr_dtor(&pair->key);
    zval_ptr_dtor(&pair->value);
    // Pairs come from malloc in php_driver_map_put, so they go back through free and not efree.
    free(pair);
  }
  zval_ptr_dtor(&self->type);
  zend_object_std_dtor(&self->std);
}

HashTable* map_get_properties(zend_object* object) {
  HashTable* properties = php_driver_value_properties(object);
  auto* self = php_driver_fetch<php_driver_map>(object);
  // An untyped map cannot hold entries, so only the common properties are shown.
  if (Z_TYPE(self->type) != IS_OBJECT) return properties;
  zval value;
  ZVAL_COPY(&value, &self->type);
  php_driver_value_property(properties, "type", &value);
  php_driver_map_keys_to_array(self, &value);
  // Sorts the new array, not the map, and renumbers it from 0. Keys and values are sorted
  // separately, so equal positions need not belong together: in ascending order, a => 2 and b => 1
  // show keys a, b and values 1, 2.
  zend_hash_sort(Z_ARRVAL(value), php_driver_compare_buckets, 1);
  php_driver_value_property(properties, "keys", &value);
  php_driver_map_values_to_array(self, &value);
  zend_hash_sort(Z_ARRVAL(value), php_driver_compare_buckets, 1);
  php_driver_value_property(properties, "values", &value);
  return properties;
}

// Same Type, same count, and every key of a mapped in b to an equal value.
int map_compare(zval* a, zval* b) {
  PHP_DRIVER_COMPARE_VALUE_OBJECTS(a, b);
  php_driver_map* x = map_of(a);
  php_driver_map* y = map_of(b);
  int order = php_driver_compare_composite_types(&x->type, &y->type);
  if (order != 0) return order;
  unsigned count_x = HASH_COUNT(x->entries);
  unsigned count_y = HASH_COUNT(y->entries);
  if (count_x != count_y) return count_x < count_y ? -1 : 1;
  // One pass over x is enough. The counts are equal, so if each key of x is found in y, then y has
  // no room for another key.
  for (php_driver_map_pair* pair = x->entries; pair != nullptr; pair = next_of(pair)) {
    php_driver_map_pair* other = find_pair(y, &pair->key);
    if (other == nullptr) return 1;
    order = php_driver_compare_zvals(&pair->value, &other->value);
    if (order != 0) return order;
  }
  return 0;
}

// A sum over the entries of each key's hash combined with its value's, so that two maps holding
// the same entries hash alike whatever order they were put in.
uint32_t map_hash(zval* object) {
  php_driver_map* self = map_of(object);
  // The cached hash holds until a put or a delete marks it dirty.
  if (!self->hash_dirty) return self->hash;
  uint32_t sum = 0;
  for (php_driver_map_pair* pair = self->entries; pair != nullptr; pair = next_of(pair)) {
    // Addition gives the same total in any order, and unsigned overflow simply wraps. Combining
    // key and value first keeps 1 => 2, 3 => 4 from being reduced to two separate sets of keys and
    // values.
    sum += php_driver_hash_combine(php_driver_hash_zval(&pair->key),
                                   php_driver_hash_zval(&pair->value));
  }
  self->hash = php_driver_hash_combine(HASH_COUNT(self->entries), sum);
  self->hash_dirty = 0;
  return self->hash;
}

} // namespace

// Returns 1 when the entry is stored and 0 when it is refused. The checks all come before the
// first change, so a refused entry leaves the map and its cached hash as they were.
int php_driver_map_put(php_driver_map* map, zval* key, zval* value) {
  if (Z_TYPE_P(key) == IS_NULL) {
    zend_throw_exception_ex(php_driver_invalid_argument_exception_ce, 0,
                            "Invalid key: null is not supported inside maps");
    return 0;
  }
  if (Z_TYPE_P(value) == IS_NULL) {
    zend_throw_exception_ex(php_driver_invalid_argument_exception_ce, 0,
                            "Invalid value: null is not supported inside maps");
    return 0;
  }
  if (!php_driver_check_value_for_type(key, key_type(map))) return 0;
  if (!php_driver_check_value_for_type(value, value_type(map))) return 0;
  map->hash_dirty = 1;
  if (php_driver_map_pair* pair = find_pair(map, key)) {
    // The old value is released last, after the new one is in place, because its release can run a
    // script destructor that may look at this map. The entry keeps its original key and its place
    // in the order.
    zval old;
    ZVAL_COPY_VALUE(&old, &pair->value);
    ZVAL_COPY(&pair->value, value);
    zval_ptr_dtor(&old);
    return 1;
  }
  auto* pair = static_cast<php_driver_map_pair*>(malloc(sizeof(php_driver_map_pair)));
  if (pair == nullptr) exit(-1);
  ZVAL_COPY(&pair->key, key);
  ZVAL_COPY(&pair->value, value);
  // uthash keeps the pointer to the key and does not copy it. The key lives inside the pair, so
  // the pointer stays good until the pair is removed.
  HASH_ADD_KEYPTR(hh, map->entries, &pair->key, 0, pair);
  return 1;
}

// Answers 0 both for an absent key and for one of the wrong type. On success out points into the
// entry, so a caller that keeps the value must take its own reference before the map changes.
int php_driver_map_lookup(php_driver_map* map, zval* key, zval** out) {
  if (!php_driver_check_value_for_type(key, key_type(map))) return 0;
  php_driver_map_pair* pair = find_pair(map, key);
  if (pair == nullptr) return 0;
  *out = &pair->value;
  return 1;
}

int php_driver_map_contains(php_driver_map* map, zval* key) {
  zval* value;
  return php_driver_map_lookup(map, key, &value);
}

int php_driver_map_delete(php_driver_map* map, zval* key) {
  if (!php_driver_check_value_for_type(key, key_type(map))) return 0;
  php_driver_map_pair* pair = find_pair(map, key);
  if (pair == nullptr) return 0;
  // Set only once an entry is really found; a delete that misses keeps the cached hash.
  map->hash_dirty = 1;
  // The walk goes on from what follows the removed entry; a removed current entry is gone.
  if (map->iter_next == pair) map->iter_next = next_of(pair);
  // With entries A, B, C and the cursor on A, deleting A leaves B as the next one, so next() goes
  // on to B. Deleting B instead makes C the next one.
  if (map->iter_current == pair) map->iter_current = nullptr;
  // The pair is unlinked before its key and value are released, so code run by their destructors
  // no longer finds it.
  HASH_DELETE(hh, map->entries, pair);
  zval_ptr_dtor(&pair->key);
  zval_ptr_dtor(&pair->value);
  free(pair);
  return 1;
}

void php_driver_map_keys_to_array(php_driver_map* map, zval* out) {
  array_init_size(out, HASH_COUNT(map->entries));
  for (php_driver_map_pair* pair = map->entries; pair != nullptr; pair = next_of(pair)) {
    // The array takes over one reference per element, so one is added first; plain values such as
    // integers have no count and are skipped.
    Z_TRY_ADDREF(pair->key);
    add_next_index_zval(out, &pair->key);
  }
}

// Walks the entries in the same order as the keys, so position i in both arrays belongs to one
// entry.
void php_driver_map_values_to_array(php_driver_map* map, zval* out) {
  array_init_size(out, HASH_COUNT(map->entries));
  for (php_driver_map_pair* pair = map->entries; pair != nullptr; pair = next_of(pair)) {
    Z_TRY_ADDREF(pair->value);
    add_next_index_zval(out, &pair->value);
  }
}

// On success the caller owns the collection in out; on failure out is not written.
int php_driver_map_to_cass_collection(php_driver_map* map, CassCollection** out) {
  if (Z_TYPE(map->type) != IS_OBJECT) {
    php_driver_throw_untyped(php_driver_map_ce);
    return 0;
  }
  php_driver_type* type = php_driver_type_from_zval(&map->type);
  CassValueType key = php_driver_type_from_zval(&type->key_type)->type;
  CassValueType value = php_driver_type_from_zval(&type->value_type)->type;
  CassCollection* collection =
      cass_collection_new_from_data_type(type->data_type, HASH_COUNT(map->entries));
  if (collection == nullptr) {
    php_driver_throw_error(CASS_ERROR_LIB_INVALID_VALUE_TYPE);
    return 0;
  }
  for (php_driver_map_pair* pair = map->entries; pair != nullptr; pair = next_of(pair)) {
    // A driver map is a flat collection of alternating items, key first: a => 1, b => 2 is
    // appended as a, 1, b, 2.
    if (!php_driver_append_to_cass_collection(collection, &pair->key, key) ||
        !php_driver_append_to_cass_collection(collection, &pair->value, value)) {
      // A failed append gives up the whole collection, since a key without its value would shift
      // all later items.
      cass_collection_free(collection);
      return 0;
    }
  }
  *out = collection;
  return 1;
}

// Makes a map without its PHP constructor; type must be a map Type object, and the map takes its
// own reference to it.
void php_driver_map_new(zval* type, zval* out) {
  object_init_ex(out, php_driver_map_ce);
  ZVAL_COPY(&map_of(out)->type, type);
}

PHP_METHOD(Qor_Map, __construct) {
  zval* key_argument;
  zval* value_argument;
  PHP_DRIVER_PARSE_ARGS("zz", &key_argument, &value_argument);
  php_driver_map* self = map_of(getThis());
  // A second constructor call is refused, because new types would no longer match the entries
  // already stored.
  if (Z_TYPE(self->type) != IS_UNDEF) {
    php_driver_throw_constructed(php_driver_map_ce);
    return;
  }
  zval key;
  zval value;
  if (!php_driver_type_from_argument(key_argument, "keyType", &key)) return;
  if (!php_driver_type_from_argument(value_argument, "valueType", &value)) {
    // The key type is already held at this point and has to be released when the value type is
    // refused.
    zval_ptr_dtor(&key);
    return;
  }
  // Written last, so a failed argument leaves the map untyped and the constructor can be called
  // again.
  php_driver_map_type_new(&key, &value, &self->type);
}

PHP_METHOD(Qor_Map, type) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_map* self = typed_this(execute_data);
  if (self == nullptr) return;
  RETURN_COPY(&self->type);
}

PHP_METHOD(Qor_Map, keys) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_map_keys_to_array(map_of(getThis()), return_value);
}

PHP_METHOD(Qor_Map, values) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_map_values_to_array(map_of(getThis()), return_value);
}

namespace {

// Serves both set and offsetSet. answer is false for the array form, whose return value PHP
// ignores, and return_value then stays null.
void put(INTERNAL_FUNCTION_PARAMETERS, bool answer) {
  zval* key;
  zval* value;
  PHP_DRIVER_PARSE_ARGS("zz", &key, &value);
  php_driver_map* self = typed_this(execute_data);
  if (self == nullptr) return;
  int stored = php_driver_map_put(self, key, value);
  if (answer) RETVAL_BOOL(stored);
}

void lookup(INTERNAL_FUNCTION_PARAMETERS) {
  zval* key;
  PHP_DRIVER_PARSE_ARGS("z", &key);
  php_driver_map* self = typed_this(execute_data);
  if (self == nullptr) return;
  zval* value;
  // A missing key gives null rather than an exception. Null cannot be stored, so the answer is
  // never ambiguous between the two.
  if (!php_driver_map_lookup(self, key, &value)) RETURN_NULL();
  RETURN_COPY(value);
}

void contains(INTERNAL_FUNCTION_PARAMETERS) {
  zval* key;
  PHP_DRIVER_PARSE_ARGS("z", &key);
  php_driver_map* self = typed_this(execute_data);
  if (self == nullptr) return;
  RETURN_BOOL(php_driver_map_contains(self, key));
}

void remove(INTERNAL_FUNCTION_PARAMETERS, bool answer) {
  zval* key;
  PHP_DRIVER_PARSE_ARGS("z", &key);
  php_driver_map* self = typed_this(execute_data);
  if (self == nullptr) return;
  // An absent key is no error: the result is 0 and nothing changes.
  int removed = php_driver_map_delete(self, key);
  if (answer) RETVAL_BOOL(removed);
}

} // namespace

PHP_METHOD(Qor_Map, set) {
  put(INTERNAL_FUNCTION_PARAM_PASSTHRU, true);
}

PHP_METHOD(Qor_Map, get) {
  lookup(INTERNAL_FUNCTION_PARAM_PASSTHRU);
}

PHP_METHOD(Qor_Map, remove) {
  remove(INTERNAL_FUNCTION_PARAM_PASSTHRU, true);
}

PHP_METHOD(Qor_Map, has) {
  contains(INTERNAL_FUNCTION_PARAM_PASSTHRU);
}

PHP_METHOD(Qor_Map, count) {
  PHP_DRIVER_PARSE_NO_ARGS();
  RETURN_LONG(HASH_COUNT(map_of(getThis())->entries));
}

PHP_METHOD(Qor_Map, current) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_map* self = map_of(getThis());
  // There is no current entry before rewind, past the end, or after the current entry was removed.
  if (self->iter_current == nullptr) RETURN_NULL();
  RETURN_COPY(&self->iter_current->value);
}

PHP_METHOD(Qor_Map, key) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_map* self = map_of(getThis());
  if (self->iter_current == nullptr) RETURN_NULL();
  RETURN_COPY(&self->iter_current->key);
}

PHP_METHOD(Qor_Map, next) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_map* self = map_of(getThis());
  // Moves to the successor chosen earlier instead of following the current pair, which may have
  // been freed meanwhile. An entry added while the cursor is on the last one is therefore not
  // visited.
  self->iter_current = self->iter_next;
  self->iter_next = self->iter_current != nullptr ? next_of(self->iter_current) : nullptr;
}

PHP_METHOD(Qor_Map, valid) {
  PHP_DRIVER_PARSE_NO_ARGS();
  RETURN_BOOL(map_of(getThis())->iter_current != nullptr);
}

PHP_METHOD(Qor_Map, rewind) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_map* self = map_of(getThis());
  // The table head is the oldest entry, or null for an empty map, which makes valid() false at
  // once.
  self->iter_current = self->entries;
  self->iter_next = self->iter_current != nullptr ? next_of(self->iter_current) : nullptr;
}

PHP_METHOD(Qor_Map, offsetSet) {
  put(INTERNAL_FUNCTION_PARAM_PASSTHRU, false);
}

PHP_METHOD(Qor_Map, offsetGet) {
  lookup(INTERNAL_FUNCTION_PARAM_PASSTHRU);
}

PHP_METHOD(Qor_Map, offsetUnset) {
  remove(INTERNAL_FUNCTION_PARAM_PASSTHRU, false);
}

PHP_METHOD(Qor_Map, offsetExists) {
  contains(INTERNAL_FUNCTION_PARAM_PASSTHRU);
}

void php_driver_define_map() {
  // The order of the interface entries has to match the parameters of the generated function. They
  // give the class count(), foreach and array syntax.
  php_driver_map_ce = register_class_Qor_Map(php_driver_value_ce, zend_ce_countable,
                                             zend_ce_iterator, zend_ce_arrayaccess);
  php_driver_map_ce->create_object = map_create_object;
  php_driver_init_value_handlers<php_driver_map>(&map_handlers, map_hash);
  // Required because the pairs live outside the engine's memory manager and would otherwise never
  // be freed.
  map_handlers.std.free_obj = map_free_object;
  map_handlers.std.get_properties = map_get_properties;
  map_handlers.std.get_gc = php_driver_value_get_gc;
  map_handlers.std.compare = map_compare;
}
