// Qor\Type\Tuple: a fixed sequence of member Types.
#include "util/types.hpp"

#include "Qor/Exception.hpp"
#include "Qor/Tuple.hpp"
#include "util/marshal.hpp"

#include "Qor/Type/Tuple_arginfo.h"

#include <Zend/zend_exceptions.h>

void php_driver_define_type_tuple() {
  // The parent entry is passed in, so php_driver_type_ce must be registered before this runs.
  php_driver_type_tuple_ce = register_class_Qor_Type_Tuple(php_driver_type_ce);
  php_driver_type_tuple_ce->create_object = php_driver_type_create_object;
}

ZEND_METHOD(Qor_Type_Tuple, __construct) {
  zend_throw_exception_ex(php_driver_logic_exception_ce, 0, "%s",
                          "Instantiation of a Qor\\Type\\Tuple type is not supported.");
}

ZEND_METHOD(Qor_Type_Tuple, name) {
  PHP_DRIVER_PARSE_NO_ARGS();
  RETURN_STRING("tuple");
}

ZEND_METHOD(Qor_Type_Tuple, __toString) {
  PHP_DRIVER_PARSE_NO_ARGS();
  // Starts empty; php_driver_type_to_text appends to it, and smart_str_extract hands the finished
  // string to return_value, leaving nothing to free here.
  smart_str text = {nullptr, 0};
  php_driver_type_to_text(php_driver_type_from_zval(ZEND_THIS), &text);
  RETURN_STR(smart_str_extract(&text));
}

ZEND_METHOD(Qor_Type_Tuple, types) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_type_member_array(php_driver_type_from_zval(ZEND_THIS), return_value);
}

ZEND_METHOD(Qor_Type_Tuple, create) {
  zval* values = nullptr;
  int count = 0;
  PHP_DRIVER_PARSE_ARGS("*", &values, &count);
  php_driver_type* self = php_driver_type_from_zval(ZEND_THIS);
  uint32_t members = zend_hash_num_elements(&self->types);
  // No arguments at all is allowed and skips the loop, giving a tuple with no member set.
  // Otherwise the count must match: with three member Types, 0 and 3 pass, while 2 throws
  // "Expected 3 arguments".
  if (count != 0 && static_cast<uint32_t>(count) != members) {
    zend_throw_exception_ex(php_driver_invalid_argument_exception_ce, 0,
                            "Invalid number of elements given. Expected %d arguments.",
                            static_cast<int>(members));
    return;
  }
  php_driver_tuple_new(ZEND_THIS, return_value);
  php_driver_tuple* tuple = php_driver_fetch<php_driver_tuple>(return_value);
  for (int i = 0; i < count; ++i) {
    zval* member = zend_hash_index_find(&self->types, static_cast<zend_ulong>(i));
    // The tests short-circuit, so a value is stored only after its position has a member Type and
    // the value has passed that Type's check.
    if (member == nullptr || !php_driver_check_value_for_type(&values[i], member) ||
        !php_driver_tuple_set_at(tuple, static_cast<zend_ulong>(i), &values[i])) {
      if (!EG(exception)) {
        php_driver_throw_bad_argument(&values[i], "argument", "a value of the member type");
      }
      // Members before the failing one are already stored, so the half-filled tuple is dropped.
      php_driver_discard(return_value);
      return;
    }
  }
}
