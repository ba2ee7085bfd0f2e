// Qor\Type\Tuple: a fixed sequence of member Types.
#include "util/types.hpp"

#include "Qor/Exception.hpp"

#include "Qor/Type/Tuple_arginfo.h"

#include <Zend/zend_exceptions.h>

void php_driver_define_type_tuple() {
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
  smart_str text = {nullptr, 0};
  php_driver_type_to_text(php_driver_type_from_zval(ZEND_THIS), &text);
  RETURN_STR(smart_str_extract(&text));
}

ZEND_METHOD(Qor_Type_Tuple, types) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_type_member_array(php_driver_type_from_zval(ZEND_THIS), return_value);
}
