// Qor\Type\Map: a map from a key Type to a value Type.
#include "util/types.hpp"

#include "Qor/Exception.hpp"
#include "Qor/Map.hpp"
#include "util/marshal.hpp"

#include "Qor/Type/Map_arginfo.h"

#include <Zend/zend_exceptions.h>

// Implements the map Type, which holds a key Type and a value Type and hands out either with an
// added reference. Its create() reads a flat argument list as alternating keys and values and puts
// each pair into a new Qor\Map of this Type.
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

ZEND_METHOD(Qor_Type_Map, create) {
  zval* values = nullptr;
  int count = 0;
  PHP_DRIVER_PARSE_ARGS("*", &values, &count);
  // Zero is even, so a call without arguments passes and gives an empty map; three arguments are
  // refused before a map is made.
  if (count % 2 != 0) {
    zend_throw_exception_ex(php_driver_invalid_argument_exception_ce, 0, "%s",
                            "Not enough values, maps can only be created from an even number of "
                            "values, where each odd value is a key and each even value is a value, "
                            "e.g create(key, value, key, value, key, value)");
    return;
  }
  php_driver_map_new(ZEND_THIS, return_value);
  php_driver_map* map = php_driver_fetch<php_driver_map>(return_value);
  for (int i = 0; i < count; i += 2) {
    // With four arguments the loop puts (0, 1) and then (2, 3).
    if (!php_driver_map_put(map, &values[i], &values[i + 1])) {
      if (!EG(exception)) {
        php_driver_throw_bad_argument(&values[i], "argument",
                                      "a key and a value of the map's types");
      }
      // Drops the partly filled map, so a failed call does not hand PHP code the pairs put so far.
      php_driver_discard(return_value);
      return;
    }
  }
}
