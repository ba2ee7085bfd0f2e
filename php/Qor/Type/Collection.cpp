// Qor\Type\Collection: the list of one element Type.
#include "util/types.hpp"

#include "Qor/Collection.hpp"
#include "Qor/Exception.hpp"
#include "util/marshal.hpp"

#include "Qor/Type/Collection_arginfo.h"

#include <Zend/zend_exceptions.h>

// Implements the list Type, which holds one element Type and describes itself as text through the
// shared type printer. Its create() makes a Qor\Collection of this Type and pushes the arguments
// in order, giving up on the first one that does not fit. The base class entry must be registered
// before this one.
void php_driver_define_type_collection() {
  php_driver_type_collection_ce = register_class_Qor_Type_Collection(php_driver_type_ce);
  php_driver_type_collection_ce->create_object = php_driver_type_create_object;
}

ZEND_METHOD(Qor_Type_Collection, __construct) {
  zend_throw_exception_ex(php_driver_logic_exception_ce, 0, "%s",
                          "Instantiation of a Qor\\Type\\Collection type is not supported.");
}

ZEND_METHOD(Qor_Type_Collection, name) {
  PHP_DRIVER_PARSE_NO_ARGS();
  RETURN_STRING("list");
}

ZEND_METHOD(Qor_Type_Collection, valueType) {
  PHP_DRIVER_PARSE_NO_ARGS();
  RETURN_COPY(&php_driver_type_from_zval(ZEND_THIS)->value_type);
}

ZEND_METHOD(Qor_Type_Collection, __toString) {
  PHP_DRIVER_PARSE_NO_ARGS();
  smart_str text = {nullptr, 0};
  php_driver_type_to_text(php_driver_type_from_zval(ZEND_THIS), &text);
  RETURN_STR(smart_str_extract(&text));
}

ZEND_METHOD(Qor_Type_Collection, create) {
  zval* values = nullptr;
  int count = 0;
  // The "*" spec accepts no arguments at all, which gives an empty collection.
  PHP_DRIVER_PARSE_ARGS("*", &values, &count);
  php_driver_type* self = php_driver_type_from_zval(ZEND_THIS);
  php_driver_collection_new(ZEND_THIS, return_value);
  php_driver_collection* collection = php_driver_fetch<php_driver_collection>(return_value);
  for (int i = 0; i < count; ++i) {
    // The push runs only for a value that passed the check.
    if (!php_driver_check_value_for_type(&values[i], &self->value_type) ||
        !php_driver_collection_push(collection, &values[i])) {
      // An exception already raised by the check or the push is kept; the general one is only a
      // fallback.
      if (!EG(exception)) {
        php_driver_throw_bad_argument(&values[i], "argument", "a value of the element type");
      }
      php_driver_discard(return_value);
      return;
    }
  }
}
