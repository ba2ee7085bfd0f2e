// Qor\Type\Set: the set of one element Type.
#include "util/types.hpp"

#include "Qor/Exception.hpp"
#include "Qor/Set.hpp"
#include "util/marshal.hpp"

#include "Qor/Type/Set_arginfo.h"

#include <Zend/zend_exceptions.h>

void php_driver_define_type_set() {
  php_driver_type_set_ce = register_class_Qor_Type_Set(php_driver_type_ce);
  // Set after registration because object_init_ex and new call create_object to allocate the
  // record that php_driver_type_from_zval reads.
  php_driver_type_set_ce->create_object = php_driver_type_create_object;
}

ZEND_METHOD(Qor_Type_Set, __construct) {
  zend_throw_exception_ex(php_driver_logic_exception_ce, 0, "%s",
                          "Instantiation of a Qor\\Type\\Set type is not supported.");
}

ZEND_METHOD(Qor_Type_Set, name) {
  PHP_DRIVER_PARSE_NO_ARGS();
  RETURN_STRING("set");
}

ZEND_METHOD(Qor_Type_Set, valueType) {
  PHP_DRIVER_PARSE_NO_ARGS();
  // RETURN_COPY adds a reference, so the returned Type and the value_type field each hold their
  // own.
  RETURN_COPY(&php_driver_type_from_zval(ZEND_THIS)->value_type);
}

ZEND_METHOD(Qor_Type_Set, __toString) {
  PHP_DRIVER_PARSE_NO_ARGS();
  smart_str text = {nullptr, 0};
  php_driver_type_to_text(php_driver_type_from_zval(ZEND_THIS), &text);
  RETURN_STR(smart_str_extract(&text));
}

ZEND_METHOD(Qor_Type_Set, create) {
  zval* values = nullptr;
  int count = 0;
  PHP_DRIVER_PARSE_ARGS("*", &values, &count);
  php_driver_set_new(ZEND_THIS, return_value);
  php_driver_set* set = php_driver_fetch<php_driver_set>(return_value);
  for (int i = 0; i < count; ++i) {
    if (!php_driver_set_insert(set, &values[i])) {
      // A failed insert that already raised an exception keeps it; only a silent refusal gets this
      // general message.
      if (!EG(exception)) {
        php_driver_throw_bad_argument(&values[i], "argument", "a value of the element type");
      }
      // Earlier values are already in the set, so the whole object is dropped: with a bad third
      // argument the caller gets no two-element set.
      php_driver_discard(return_value);
      return;
    }
  }
}
