// Qor\Type\Map: a map from a key Type to a value Type.
#include "util/types.hpp"

#include "Qor/Exception.hpp"

#include "Qor/Type/Map_arginfo.h"

#include <Zend/zend_exceptions.h>

void php_driver_define_type_map() {
  php_driver_type_map_ce = register_class_Qor_Type_Map(php_driver_type_ce);
  php_driver_type_map_ce->create_object = php_driver_type_create_object;
}

ZEND_METHOD(Qor_Type_Map, __construct) {
  zend_throw_exception_ex(php_driver_logic_exception_ce, 0, "%s",
                          "Instantiation of a Qor\\Type\\Map type is not supported.");
}

ZEND_METHOD(Qor_Type_Map, name) {
  PHP_DRIVER_PARSE_NO_ARGS();
  RETURN_STRING("map");
}

ZEND_METHOD(Qor_Type_Map, keyType) {
  PHP_DRIVER_PARSE_NO_ARGS();
  RETURN_COPY(&php_driver_type_from_zval(ZEND_THIS)->key_type);
}

ZEND_METHOD(Qor_Type_Map, valueType) {
  PHP_DRIVER_PARSE_NO_ARGS();
  RETURN_COPY(&php_driver_type_from_zval(ZEND_THIS)->value_type);
}

ZEND_METHOD(Qor_Type_Map, __toString) {
  PHP_DRIVER_PARSE_NO_ARGS();
  smart_str text = {nullptr, 0};
  php_driver_type_to_text(php_driver_type_from_zval(ZEND_THIS), &text);
  RETURN_STR(smart_str_extract(&text));
}
