/*
 * Implements a PHP value whose fields are named and typed by a user type. The object holds the
 * Type and a table of set values keyed by field name; the Type decides which names exist and in
 * what order, while the table may lack some of them. Scripts store through set, which looks up and
 * checks the field before calling the unchecked setter, and the type's create does the same from
 * outside. Iteration and conversion to the driver's form both walk the Type's fields, so unset
 * ones keep their place.
 */
#include "Qor/UserTypeValue.hpp"

#include "Qor/Exception.hpp"
#include "Qor/Value.hpp"
#include "util/hash.hpp"
#include "util/marshal.hpp"
#include "util/types.hpp"

#include "Qor/UserTypeValue_arginfo.h"

#include <Zend/zend_exceptions.h>
#include <Zend/zend_interfaces.h>

#include <climits>

zend_class_entry* php_driver_user_type_value_ce = nullptr;

namespace {

// One table for all objects of the class. It must be filled by php_driver_members_init_handlers
// before the first object is created.
php_driver_value_handlers user_type_value_handlers;

php_driver_user_type_value* value_of(zval* object) {
  return php_driver_fetch<php_driver_user_type_value>(object);
}

// For methods that cannot work without a Type. It returns null with an exception pending, so
// callers just return. The parameter must be named execute_data because getThis() expands to code
// that uses that name.
php_driver_user_type_value* typed_this(zend_execute_data* execute_data) {
  php_driver_user_type_value* self = value_of(getThis());
  if (Z_TYPE(self->type) != IS_OBJECT) {
    php_driver_throw_untyped(php_driver_user_type_value_ce);
    return nullptr;
  }
  return self;
}

// The field's Type; throws "Invalid name '%s'" for a name the Type does not have.
zval* field_type(php_driver_user_type_value* self, zend_string* name) {
  zval* type = zend_hash_find(php_driver_members_of(self), name);
  if (type == nullptr) {
    // The precision of %.*s is an int, so a longer length is capped at INT_MAX; a plain cast could
    // turn negative and lose the limit.
    int length = ZSTR_LEN(name) > INT_MAX ? INT_MAX : static_cast<int>(ZSTR_LEN(name));
    zend_throw_exception_ex(php_driver_invalid_argument_exception_ce, 0, "Invalid name '%.*s'",
                            length, ZSTR_VAL(name));
  }
  return type;
}

zend_object* user_type_value_create_object(zend_class_entry* ce) {
  return php_driver_members_create(ce, &user_type_value_handlers);
}

} // namespace

int php_driver_user_type_value_set_field(php_driver_user_type_value* value, const char* name,
                                         size_t name_length, zval* field_value) {
  // The update copies the zval without adding a reference, so one is added below, and only after
  // the table has accepted the value.
  if (zend_hash_str_update(&value->values, name, name_length, field_value) == nullptr) return 0;
  Z_TRY_ADDREF_P(field_value);
  // Every store has to raise this flag, so change fields through this function and not by writing
  // to values directly.
  value->hash_dirty = 1;
  return 1;
}

void php_driver_user_type_value_to_array(php_driver_user_type_value* value, zval* out) {
  // Works because this record is the Tuple's record under another name, so the shared function
  // finds the same fields.
  php_driver_tuple_to_array(value, out);
}

int php_driver_user_type_value_to_cass_user_type(php_driver_user_type_value* value,
                                                 CassUserType** out) {
  if (Z_TYPE(value->type) != IS_OBJECT) {
    php_driver_throw_untyped(php_driver_user_type_value_ce);
    return 0;
  }
  php_driver_type* type = php_driver_type_from_zval(&value->type);
  // The driver value takes its layout from the Type's data type, so positions below refer to that
  // layout.
  CassUserType* user_type = cass_user_type_new_from_data_type(type->data_type);
  if (user_type == nullptr) {
    php_driver_throw_error(CASS_ERROR_LIB_INVALID_VALUE_TYPE);
    return 0;
  }
  // The Type's fields are the data type's, in one order: a field is set by its position.
  size_t index = 0;
  zend_string* name;
  zval* member;
  ZEND_HASH_FOREACH_STR_KEY_VAL(&type->types, name, member) {
    zval* field = name != nullptr ? zend_hash_find(&value->values, name) : nullptr;
    // An unset field is skipped without a driver call. Values are checked again here, just before
    // they are handed to the driver.
    if (field != nullptr &&
        (!php_driver_check_value_for_type(field, member) ||
         !php_driver_set_cass_user_type_field(user_type, index, field,
                                              php_driver_type_from_zval(member)->type))) {
      // Replaces a silent failure with a general error, so a 0 result comes with an exception, and
      // keeps a more exact one if present.
      if (!EG(exception)) php_driver_throw_error(CASS_ERROR_LIB_INVALID_VALUE_TYPE);
      cass_user_type_free(user_type);
      return 0;
    }
    // Counts skipped fields too: with fields a, b, c and only a and c set, the driver gets
    // positions 0 and 2.
    ++index;
  }
  ZEND_HASH_FOREACH_END();
  *out = user_type;
  return 1;
}

void php_driver_user_type_value_new(zval* type, zval* out) {
  // The constructor is not run, so the Type must be put in place right after; a later __construct
  // call then throws.
  object_init_ex(out, php_driver_user_type_value_ce);
  ZVAL_COPY(&value_of(out)->type, type);
}

PHP_METHOD(Qor_UserTypeValue, __construct) {
  HashTable* types;
  PHP_DRIVER_PARSE_ARGS("h", &types);
  php_driver_user_type_value* self = value_of(getThis());
  // The type slot is undefined only until the object gets its Type, so this refuses a second
  // constructor call.
  if (Z_TYPE(self->type) != IS_UNDEF) {
    php_driver_throw_constructed(php_driver_user_type_value_ce);
    return;
  }
  php_driver_user_type_type_new(&self->type);
  php_driver_type* type = php_driver_type_from_zval(&self->type);
  int position = 0;
  zend_string* name;
  zval* entry;
  ZEND_HASH_FOREACH_STR_KEY_VAL(types, name, entry) {
    ++position;
    // A null name means an integer key. PHP turns a key such as "12" into an integer, so that is
    // refused too. Positions count from 1: an integer key in the second entry gives "Argument 2 is
    // not a string".
    if (name == nullptr) {
      zend_throw_exception_ex(php_driver_invalid_argument_exception_ce, 0,
                              "Argument %d is not a string", position);
      return;
    }
    zval field;
    if (!php_driver_type_from_argument(entry, "sub_type", &field)) return;
    if (!php_driver_type_user_type_add_field(type, ZSTR_VAL(name), ZSTR_LEN(name), &field)) {
      // field is released here only when adding failed; after success the reference belongs to the
      // Type.
      zval_ptr_dtor(&field);
      return;
    }
  }
  ZEND_HASH_FOREACH_END();
}

PHP_METHOD(Qor_UserTypeValue, type) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_user_type_value* self = typed_this(execute_data);
  if (self == nullptr) return;
  RETURN_COPY(&self->type);
}

PHP_METHOD(Qor_UserTypeValue, values) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_user_type_value_to_array(value_of(getThis()), return_value);
}

PHP_METHOD(Qor_UserTypeValue, set) {
  zend_string* name;
  zval* value;
  PHP_DRIVER_PARSE_ARGS("Sz", &name, &value);
  php_driver_user_type_value* self = typed_this(execute_data);
  if (self == nullptr) return;
  zval* type = field_type(self, name);
  // Nothing is stored for an unknown name or a value that fails the check; the old field value
  // stays.
  if (type == nullptr || !php_driver_check_value_for_type(value, type)) return;
  php_driver_user_type_value_set_field(self, ZSTR_VAL(name), ZSTR_LEN(name), value);
}

PHP_METHOD(Qor_UserTypeValue, get) {
  zend_string* name;
  PHP_DRIVER_PARSE_ARGS("S", &name);
  php_driver_user_type_value* self = typed_this(execute_data);
  if (self == nullptr || field_type(self, name) == nullptr) return;
  zval* value = zend_hash_find(&self->values, name);
  // A known field that was never set gives null, while an unknown name has already thrown in
  // field_type.
  if (value == nullptr) RETURN_NULL();
  RETURN_COPY(value);
}

PHP_METHOD(Qor_UserTypeValue, count) {
  PHP_DRIVER_PARSE_NO_ARGS();
  // Counts the fields of the Type, not the values set: three fields with one set give 3. Without a
  // Type the result is 0.
  HashTable* members = php_driver_members_of(value_of(getThis()));
  RETURN_LONG(members != nullptr ? zend_hash_num_elements(members) : 0);
}

PHP_METHOD(Qor_UserTypeValue, current) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_user_type_value* self = value_of(getThis());
  // iter_pos is a position in the Type's field table, not in values, so iteration also visits
  // unset fields.
  zval* value = php_driver_members_value_at(self, self->iter_pos);
  if (value == nullptr) RETURN_NULL();
  RETURN_COPY(value);
}

PHP_METHOD(Qor_UserTypeValue, key) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_user_type_value* self = value_of(getThis());
  HashTable* members = php_driver_members_of(self);
  if (members == nullptr) RETURN_NULL();
  zend_hash_get_current_key_zval_ex(members, return_value, &self->iter_pos);
}

PHP_METHOD(Qor_UserTypeValue, next) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_user_type_value* self = value_of(getThis());
  HashTable* members = php_driver_members_of(self);
  if (members != nullptr) zend_hash_move_forward_ex(members, &self->iter_pos);
}

PHP_METHOD(Qor_UserTypeValue, valid) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_user_type_value* self = value_of(getThis());
  HashTable* members = php_driver_members_of(self);
  // The position is past the end when it has no data, which ends foreach. Without a Type the loop
  // ends at once.
  RETURN_BOOL(members != nullptr &&
              zend_hash_get_current_data_ex(members, &self->iter_pos) != nullptr);
}

PHP_METHOD(Qor_UserTypeValue, rewind) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_user_type_value* self = value_of(getThis());
  HashTable* members = php_driver_members_of(self);
  if (members != nullptr) zend_hash_internal_pointer_reset_ex(members, &self->iter_pos);
}

void php_driver_define_user_type_value() {
  php_driver_user_type_value_ce =
      register_class_Qor_UserTypeValue(php_driver_value_ce, zend_ce_countable, zend_ce_iterator);
  php_driver_user_type_value_ce->create_object = user_type_value_create_object;
  php_driver_members_init_handlers(&user_type_value_handlers);
}
