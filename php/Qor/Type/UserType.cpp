// Qor\Type\UserType: a user-defined type, its named fields in order, with an optional keyspace
// and type name.
#include "util/types.hpp"

#include "Qor/Exception.hpp"
#include "Qor/UserTypeValue.hpp"
#include "util/marshal.hpp"

#include "Qor/Type/UserType_arginfo.h"

#include <Zend/zend_exceptions.h>

void php_driver_define_type_user_type() {
  // The result also serves copy_user_type, which creates its objects from this entry.
  php_driver_type_user_type_ce = register_class_Qor_Type_UserType(php_driver_type_ce);
  php_driver_type_user_type_ce->create_object = php_driver_type_create_object;
}

namespace {

// Shares the string by adding a reference. The null test is needed because an unnamed type holds
// null and zend_string_copy dereferences its argument.
zend_string* copy_name(zend_string* name) {
  return name != nullptr ? zend_string_copy(name) : nullptr;
}

// A copy of self with the same fields; the caller then replaces its name or keyspace.
php_driver_type* copy_user_type(php_driver_type* self, zval* result) {
  // Creates the object without running the constructor, which would throw.
  object_init_ex(result, php_driver_type_user_type_ce);
  php_driver_type* copy = php_driver_type_from_zval(result);
  // The copy gets its own driver data type, duplicated from the existing one, or a new empty UDT
  // when self has none.
  copy->data_type = self->data_type != nullptr ? cass_data_type_new_from_existing(self->data_type)
                                               : cass_data_type_new(CASS_VALUE_TYPE_UDT);
  // Copies the table but not the Types in it: zval_add_ref gives each shared field Type one more
  // reference, so either object can be destroyed first.
  zend_hash_copy(&copy->types, &self->types, zval_add_ref);
  copy->keyspace = copy_name(self->keyspace);
  copy->type_name = copy_name(self->type_name);
  return copy;
}

// The parameter has to be called return_value, because the RETURN_ macros write to that name. They
// also return from this helper, so the null line runs only for a missing name.
void return_name(zend_string* name, zval* return_value) {
  if (name != nullptr) {
    RETURN_STR_COPY(name);
  }
  RETURN_NULL();
}

} // namespace

ZEND_METHOD(Qor_Type_UserType, __construct) {
  zend_throw_exception_ex(php_driver_logic_exception_ce, 0, "%s",
                          "Instantiation of a Qor\\Type\\UserType type is not supported.");
}

ZEND_METHOD(Qor_Type_UserType, withName) {
  zend_string* name;
  PHP_DRIVER_PARSE_ARGS("S", &name);
  // The change is made on a copy, so the object the method was called on keeps its name and can be
  // reused under several names.
  php_driver_type* copy = copy_user_type(php_driver_type_from_zval(ZEND_THIS), return_value);
  // copy_user_type took a reference to the old name; it must be given back before the pointer is
  // overwritten, or that string would leak.
  if (copy->type_name != nullptr) zend_string_release(copy->type_name);
  copy->type_name = zend_string_copy(name);
}

ZEND_METHOD(Qor_Type_UserType, name) {
  PHP_DRIVER_PARSE_NO_ARGS();
  // Gives null until a name is set, unlike the other types here, whose name is a fixed word.
  return_name(php_driver_type_from_zval(ZEND_THIS)->type_name, return_value);
}

ZEND_METHOD(Qor_Type_UserType, withKeyspace) {
  zend_string* keyspace;
  PHP_DRIVER_PARSE_ARGS("S", &keyspace);
  php_driver_type* copy = copy_user_type(php_driver_type_from_zval(ZEND_THIS), return_value);
  // Same exchange as in withName: release the copied reference first, then take one on the new
  // keyspace.
  if (copy->keyspace != nullptr) zend_string_release(copy->keyspace);
  copy->keyspace = zend_string_copy(keyspace);
}

ZEND_METHOD(Qor_Type_UserType, keyspace) {
  PHP_DRIVER_PARSE_NO_ARGS();
  return_name(php_driver_type_from_zval(ZEND_THIS)->keyspace, return_value);
}

ZEND_METHOD(Qor_Type_UserType, __toString) {
  PHP_DRIVER_PARSE_NO_ARGS();
  smart_str text = {nullptr, 0};
  php_driver_type_to_text(php_driver_type_from_zval(ZEND_THIS), &text);
  RETURN_STR(smart_str_extract(&text));
}

ZEND_METHOD(Qor_Type_UserType, types) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_type_member_array(php_driver_type_from_zval(ZEND_THIS), return_value);
}

ZEND_METHOD(Qor_Type_UserType, create) {
  zval* values = nullptr;
  int count = 0;
  PHP_DRIVER_PARSE_ARGS("*", &values, &count);
  // Arguments come as name, value, name, value, so an odd count leaves a name without a value.
  // Zero is even and gives a value with no field set.
  if (count % 2 != 0) {
    zend_throw_exception_ex(
        php_driver_invalid_argument_exception_ce, 0, "%s",
        "Not enough name/value pairs, user_types can only be created from an even number of "
        "name/value pairs, where each odd argument is a name and each even argument is a value, "
        "e.g user_type(name, value, name, value, name, value)");
    return;
  }
  php_driver_type* self = php_driver_type_from_zval(ZEND_THIS);
  php_driver_user_type_value_new(ZEND_THIS, return_value);
  php_driver_user_type_value* value = php_driver_fetch<php_driver_user_type_value>(return_value);
  for (int i = 0; i < count; i += 2) {
    // Names sit at the even indexes, and the message counts from 1: a bad name at index 2 is
    // reported as argument 3.
    if (Z_TYPE(values[i]) != IS_STRING) {
      zend_throw_exception_ex(php_driver_invalid_argument_exception_ce, 0,
                              "Argument %d is not a string", i + 1);
      php_driver_discard(return_value);
      return;
    }
    // The lookup is by name, so pairs may come in any order and fields may be left out; a repeated
    // name is stored again and the last value stays.
    zval* field = zend_hash_find(&self->types, Z_STR(values[i]));
    if (field == nullptr) {
      zend_throw_exception_ex(php_driver_invalid_argument_exception_ce, 0, "Invalid name '%.*s'",
                              static_cast<int>(Z_STRLEN(values[i])), Z_STRVAL(values[i]));
      php_driver_discard(return_value);
      return;
    }
    // The check must come first, because php_driver_user_type_value_set_field stores whatever it
    // is given.
    if (!php_driver_check_value_for_type(&values[i + 1], field) ||
        !php_driver_user_type_value_set_field(value, Z_STRVAL(values[i]), Z_STRLEN(values[i]),
                                              &values[i + 1])) {
      if (!EG(exception)) {
        php_driver_throw_bad_argument(&values[i + 1], "argument", "a value of the field type");
      }
      // Fields from earlier pairs are already stored, so the partly filled value is released with
      // the exception left pending.
      php_driver_discard(return_value);
      return;
    }
  }
}
