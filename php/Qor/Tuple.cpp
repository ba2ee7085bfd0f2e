/*
 * Implements a fixed-shape tuple: a Type object lists the members, and a separate table holds the
 * values set so far, under the same keys. Reading, comparing, hashing and iterating walk the
 * Type's member table and look up each value from there, so the order in which values were set
 * does not show. The php_driver_members functions also accept string keys and a caller's handler
 * table, so a class with named fields can share the record. An object starts without a Type and
 * gets it from the constructor or from php_driver_tuple_new; code that needs one checks first.
 */
#include "Qor/Tuple.hpp"

#include "Qor/Exception.hpp"
#include "Qor/Value.hpp"
#include "util/hash.hpp"
#include "util/marshal.hpp"
#include "util/types.hpp"
#include "util/value_object.hpp"

#include "Qor/Tuple_arginfo.h"

#include <Zend/zend_exceptions.h>
#include <Zend/zend_interfaces.h>

zend_class_entry* php_driver_tuple_ce = nullptr;

namespace {

php_driver_value_handlers tuple_handlers;

php_driver_tuple* tuple_of(zval* object) {
  return php_driver_fetch<php_driver_tuple>(object);
}

void members_free_object(zend_object* object) {
  auto* self = php_driver_fetch<php_driver_tuple>(object);
  // Releases the stored values through the table's destructor. The Type may still be undefined,
  // for which zval_ptr_dtor does nothing.
  zend_hash_destroy(&self->values);
  zval_ptr_dtor(&self->type);
  zend_object_std_dtor(&self->std);
}

// The values of the Type's members in member order, each entry keyed as the member is: a
// position or a field name. Unset members give null.
void members_to_array(php_driver_tuple* self, zval* out) {
  HashTable* members = php_driver_members_of(self);
  // The array is made before the test, so an object without a Type gives an empty array.
  array_init_size(out, members != nullptr ? zend_hash_num_elements(members) : 0);
  if (members == nullptr) return;
  zend_ulong index;
  zend_string* name;
  ZEND_HASH_FOREACH_KEY(members, index, name) {
    zval* value = name != nullptr ? zend_hash_find(&self->values, name)
                                  : zend_hash_index_find(&self->values, index);
    zval entry;
    if (value != nullptr) {
      // The new array needs a reference of its own beside the one the tuple keeps.
      ZVAL_COPY(&entry, value);
    } else {
      ZVAL_NULL(&entry);
    }
    if (name != nullptr) {
      zend_hash_update(Z_ARRVAL_P(out), name, &entry);
    } else {
      zend_hash_index_update(Z_ARRVAL_P(out), index, &entry);
    }
  }
  ZEND_HASH_FOREACH_END();
}

HashTable* members_get_properties(zend_object* object) {
  HashTable* properties = php_driver_value_properties(object);
  auto* self = php_driver_fetch<php_driver_tuple>(object);
  // Without a Type there is nothing to show, so neither property is added.
  if (Z_TYPE(self->type) != IS_OBJECT) return properties;
  zval value;
  // The extra reference goes to the property table; the object keeps its own.
  ZVAL_COPY(&value, &self->type);
  php_driver_value_property(properties, "type", &value);
  members_to_array(self, &value);
  php_driver_value_property(properties, "values", &value);
  return properties;
}

// Member by member in the Type's order: a member without a value (unset, or set to null: the
// protocol carries both as a null) orders before one with a value, members with values by their
// values. So values stored at different positions never make two tuples equal.
int members_compare(zval* a, zval* b) {
  PHP_DRIVER_COMPARE_VALUE_OBJECTS(a, b);
  php_driver_tuple* x = tuple_of(a);
  php_driver_tuple* y = tuple_of(b);
  // Tuples of different Types are ordered by Type alone, before a value is looked at.
  int order = php_driver_compare_composite_types(&x->type, &y->type);
  if (order != 0) return order;
  HashTable* members = php_driver_members_of(x);
  if (members == nullptr) return 0;
  HashPosition pos;
  // A local position leaves a script's running iteration in iter_pos undisturbed.
  for (zend_hash_internal_pointer_reset_ex(members, &pos);
       zend_hash_get_current_data_ex(members, &pos) != nullptr;
       zend_hash_move_forward_ex(members, &pos)) {
    // Equal Types have their members under the same keys.
    zval* value_x = php_driver_members_value_at(x, pos);
    zval* value_y = php_driver_members_value_at(y, pos);
    // An explicit null is folded into the unset case here, so the tests below see one kind of
    // missing value.
    if (value_x != nullptr && Z_TYPE_P(value_x) == IS_NULL) value_x = nullptr;
    if (value_y != nullptr && Z_TYPE_P(value_y) == IS_NULL) value_y = nullptr;
    if (value_x == nullptr || value_y == nullptr) {
      // At least one is missing here, so unequal pointers mean exactly one is. With (null, 5)
      // against (1, 0) the first member decides and gives -1; two missing values move on to the
      // next member.
      if (value_x != value_y) return value_x == nullptr ? -1 : 1;
      continue;
    }
    order = php_driver_compare_zvals(value_x, value_y);
    if (order != 0) return order;
  }
  return 0;
}

// Member by member in the Type's order, an unset member hashing as a null does.
uint32_t members_hash(zval* object) {
  php_driver_tuple* self = tuple_of(object);
  // The hash is kept until php_driver_tuple_set_at marks it dirty.
  if (!self->hash_dirty) return self->hash;
  uint32_t hash = 0;
  HashTable* members = php_driver_members_of(self);
  if (members != nullptr) {
    HashPosition pos;
    for (zend_hash_internal_pointer_reset_ex(members, &pos);
         zend_hash_get_current_data_ex(members, &pos) != nullptr;
         zend_hash_move_forward_ex(members, &pos)) {
      zval* value = php_driver_members_value_at(self, pos);
      // The running hash is fed back in, so it builds up in member order.
      hash = php_driver_hash_combine(hash, value != nullptr ? php_driver_hash_zval(value) : 0);
    }
  }
  self->hash = hash;
  self->hash_dirty = 0;
  return hash;
}

// Gives nullptr with an exception pending when the object has no Type, so callers must return at
// once.
php_driver_tuple* typed_this(zend_execute_data* execute_data) {
  php_driver_tuple* self = tuple_of(getThis());
  if (Z_TYPE(self->type) != IS_OBJECT) {
    php_driver_throw_untyped(php_driver_tuple_ce);
    return nullptr;
  }
  return self;
}

// The member Type at the position; throws "Index out of bounds" for a position outside the
// Type (the whole PHP int is tested: 2^32 + 1 is not position 1).
zval* member_type(php_driver_tuple* self, zend_long index) {
  // The sign is tested first because the lookup takes an unsigned index. The tuple must have a
  // Type, which callers ensure with typed_this.
  zval* type = index >= 0 ? zend_hash_index_find(php_driver_members_of(self), index) : nullptr;
  if (type == nullptr) {
    zend_throw_exception_ex(php_driver_invalid_argument_exception_ce, 0, "Index out of bounds");
  }
  return type;
}

} // namespace

zend_object* php_driver_members_create(zend_class_entry* ce, php_driver_value_handlers* handlers) {
  auto* self = static_cast<php_driver_tuple*>(zend_object_alloc(sizeof(php_driver_tuple), ce));
  // Undefined marks an object without a Type; the constructor relies on this to tell a first call
  // from a second.
  ZVAL_UNDEF(&self->type);
  // With ZVAL_PTR_DTOR the table owns one reference to each value and drops it on overwrite or
  // destruction.
  zend_hash_init(&self->values, 0, nullptr, ZVAL_PTR_DTOR, 0);
  // An invalid position makes valid() false until rewind() is called, which foreach does first.
  self->iter_pos = HT_INVALID_IDX;
  self->hash = 0;
  // Starts dirty so that the 0 above is not taken for a computed hash.
  self->hash_dirty = 1;
  zend_object_std_init(&self->std, ce);
  object_properties_init(&self->std, ce);
  self->std.handlers = &handlers->std;
  return &self->std;
}

// Call it once per table, before objects use it. The shared slots are set after the general
// initialisation so that they prevail.
void php_driver_members_init_handlers(php_driver_value_handlers* handlers) {
  php_driver_init_value_handlers<php_driver_tuple>(handlers, members_hash);
  handlers->std.free_obj = members_free_object;
  handlers->std.get_properties = members_get_properties;
  handlers->std.get_gc = php_driver_value_get_gc;
  handlers->std.compare = members_compare;
}

// The table belongs to the Type; callers must not free it. nullptr means that the object has no
// Type.
HashTable* php_driver_members_of(php_driver_tuple* self) {
  if (Z_TYPE(self->type) != IS_OBJECT) return nullptr;
  return &php_driver_type_from_zval(&self->type)->types;
}

// The position refers to the Type's member table, not to the values table, whose layout depends on
// the order of setting. Gives nullptr both for an unset member and for a position past the end.
zval* php_driver_members_value_at(php_driver_tuple* self, HashPosition pos) {
  HashTable* members = php_driver_members_of(self);
  if (members == nullptr) return nullptr;
  zend_string* name;
  zend_ulong index;
  switch (zend_hash_get_current_key_ex(members, &name, &index, &pos)) {
  case HASH_KEY_IS_STRING: return zend_hash_find(&self->values, name);
  case HASH_KEY_IS_LONG: return zend_hash_index_find(&self->values, index);
  default: return nullptr;
  }
}

// Stores without checking the position or the value against the Type; that is left to the caller,
// as in set().
int php_driver_tuple_set_at(php_driver_tuple* tuple, zend_ulong position, zval* value) {
  if (zend_hash_index_update(&tuple->values, position, value) == nullptr) return 0;
  // The table copied the zval without counting it, so the reference it now owns is added here.
  // Plain values such as ints carry no count and are skipped.
  Z_TRY_ADDREF_P(value);
  tuple->hash_dirty = 1;
  return 1;
}

void php_driver_tuple_to_array(php_driver_tuple* tuple, zval* out) {
  members_to_array(tuple, out);
}

// On 1 the caller owns the driver tuple in out; on 0 out is left untouched.
int php_driver_tuple_to_cass_tuple(php_driver_tuple* tuple, CassTuple** out) {
  if (Z_TYPE(tuple->type) != IS_OBJECT) {
    php_driver_throw_untyped(php_driver_tuple_ce);
    return 0;
  }
  php_driver_type* type = php_driver_type_from_zval(&tuple->type);
  CassTuple* driver_tuple = cass_tuple_new_from_data_type(type->data_type);
  if (driver_tuple == nullptr) {
    php_driver_throw_error(CASS_ERROR_LIB_INVALID_VALUE_TYPE);
    return 0;
  }
  zend_ulong position;
  zval* value;
  // Visits stored values, so a member that was not set is not written to the driver tuple.
  ZEND_HASH_FOREACH_NUM_KEY_VAL(&tuple->values, position, value) {
    zval* member = zend_hash_index_find(&type->types, position);
    // The missing-member test must come first because the later calls use member. The value is
    // checked again since php_driver_tuple_set_at accepts anything.
    if (member == nullptr || !php_driver_check_value_for_type(value, member) ||
        !php_driver_set_cass_tuple_element(driver_tuple, position, value,
                                           php_driver_type_from_zval(member)->type)) {
      if (member == nullptr && !EG(exception)) {
        php_driver_throw_error(CASS_ERROR_LIB_INDEX_OUT_OF_BOUNDS);
      }
      // Nobody else holds the half-filled driver tuple yet, so it is freed here.
      cass_tuple_free(driver_tuple);
      return 0;
    }
  }
  ZEND_HASH_FOREACH_END();
  *out = driver_tuple;
  return 1;
}

void php_driver_tuple_new(zval* type, zval* out) {
  object_init_ex(out, php_driver_tuple_ce);
  // Shares the Type by reference, and the caller keeps its own. The new object's type was
  // undefined, so nothing is overwritten.
  ZVAL_COPY(&tuple_of(out)->type, type);
}

PHP_METHOD(Qor_Tuple, __construct) {
  HashTable* types;
  PHP_DRIVER_PARSE_ARGS("h", &types);
  php_driver_tuple* self = tuple_of(getThis());
  // A repeated call to __construct is refused: it would replace the Type under values already
  // stored.
  if (Z_TYPE(self->type) != IS_UNDEF) {
    php_driver_throw_constructed(php_driver_tuple_ce);
    return;
  }
  php_driver_tuple_type_new(&self->type);
  php_driver_type* type = php_driver_type_from_zval(&self->type);
  zval* entry;
  ZEND_HASH_FOREACH_VAL(types, entry) {
    zval member;
    if (!php_driver_type_from_argument(entry, "sub_type", &member)) return;
    if (!php_driver_type_tuple_add_type(type, &member)) {
      // On failure the member's reference is still held here and has to be dropped; on success it
      // stays with the tuple Type.
      zval_ptr_dtor(&member);
      return;
    }
  }
  ZEND_HASH_FOREACH_END();
}

PHP_METHOD(Qor_Tuple, type) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_tuple* self = typed_this(execute_data);
  if (self == nullptr) return;
  // Returns the tuple's own Type object, not a clone.
  RETURN_COPY(&self->type);
}

PHP_METHOD(Qor_Tuple, values) {
  PHP_DRIVER_PARSE_NO_ARGS();
  members_to_array(tuple_of(getThis()), return_value);
}

PHP_METHOD(Qor_Tuple, set) {
  zend_long index;
  zval* value;
  PHP_DRIVER_PARSE_ARGS("lz", &index, &value);
  php_driver_tuple* self = typed_this(execute_data);
  if (self == nullptr) return;
  zval* type = member_type(self, index);
  // Nothing is stored unless both the position and the value pass.
  if (type == nullptr || !php_driver_check_value_for_type(value, type)) return;
  php_driver_tuple_set_at(self, static_cast<zend_ulong>(index), value);
}

PHP_METHOD(Qor_Tuple, get) {
  zend_long index;
  PHP_DRIVER_PARSE_ARGS("l", &index);
  php_driver_tuple* self = typed_this(execute_data);
  // A position outside the Type throws, while a valid one without a value gives null below.
  if (self == nullptr || member_type(self, index) == nullptr) return;
  zval* value = zend_hash_index_find(&self->values, static_cast<zend_ulong>(index));
  if (value == nullptr) RETURN_NULL();
  RETURN_COPY(value);
}

PHP_METHOD(Qor_Tuple, count) {
  PHP_DRIVER_PARSE_NO_ARGS();
  HashTable* members = php_driver_members_of(tuple_of(getThis()));
  // Counts the Type's members, not the values set: three member types with one value give 3.
  RETURN_LONG(members != nullptr ? zend_hash_num_elements(members) : 0);
}

PHP_METHOD(Qor_Tuple, current) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_tuple* self = tuple_of(getThis());
  zval* value = php_driver_members_value_at(self, self->iter_pos);
  // null can mean an unset member, a stored null or the end; valid() tells the end apart.
  if (value == nullptr) RETURN_NULL();
  RETURN_COPY(value);
}

PHP_METHOD(Qor_Tuple, key) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_tuple* self = tuple_of(getThis());
  HashTable* members = php_driver_members_of(self);
  if (members == nullptr) RETURN_NULL();
  // Yields an int or string key, or null past the last member.
  zend_hash_get_current_key_zval_ex(members, return_value, &self->iter_pos);
}

PHP_METHOD(Qor_Tuple, next) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_tuple* self = tuple_of(getThis());
  HashTable* members = php_driver_members_of(self);
  if (members != nullptr) zend_hash_move_forward_ex(members, &self->iter_pos);
}

PHP_METHOD(Qor_Tuple, valid) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_tuple* self = tuple_of(getThis());
  HashTable* members = php_driver_members_of(self);
  // Tests the member table, so iteration also stops at members without a value instead of ending
  // there.
  RETURN_BOOL(members != nullptr &&
              zend_hash_get_current_data_ex(members, &self->iter_pos) != nullptr);
}

PHP_METHOD(Qor_Tuple, rewind) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_tuple* self = tuple_of(getThis());
  HashTable* members = php_driver_members_of(self);
  // Goes to the Type's first member, whether or not it has a value.
  if (members != nullptr) zend_hash_internal_pointer_reset_ex(members, &self->iter_pos);
}

namespace {

zend_object* tuple_create_object(zend_class_entry* ce) {
  return php_driver_members_create(ce, &tuple_handlers);
}

} // namespace

void php_driver_define_tuple() {
  php_driver_tuple_ce =
      register_class_Qor_Tuple(php_driver_value_ce, zend_ce_countable, zend_ce_iterator);
  // The hook refers to tuple_handlers, so the table must be filled below before a first tuple is
  // created.
  php_driver_tuple_ce->create_object = tuple_create_object;
  php_driver_members_init_handlers(&tuple_handlers);
}
