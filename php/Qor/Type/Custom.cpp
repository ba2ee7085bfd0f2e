// Qor\Type\Custom: a type the server names by its class name.
#include "util/types.hpp"

#include "Qor/Exception.hpp"

#include "Qor/Type/Custom_arginfo.h"

#include <Zend/zend_exceptions.h>

// Implements the Type that is known only by a class name string: name() and __toString() both
// return that string, and neither the constructor nor create() yields an object, as both throw.
void php_driver_define_type_custom() {
  php_driver_type_custom_ce = register_class_Qor_Type_Custom(php_driver_type_ce);
  php_driver_type_custom_ce->create_object = php_driver_type_create_object;
}

ZEND_METHOD(Qor_Type_Custom, __construct) {
  zend_throw_exception_ex(php_driver_logic_exception_ce, 0, "%s",
                          "Instantiation of a Qor\\Type\\Custom type is not supported.");
}

namespace {

// The parameter must be called return_value because the RETURN_ macros write to that name. A Type
// with no class name gives an empty string, not null.
void return_class_name(zval* self, zval* return_value) {
  zend_string* class_name = php_driver_type_from_zval(self)->class_name;
  if (class_name != nullptr) {
    RETURN_STR_COPY(class_name);
  }
  RETURN_EMPTY_STRING();
}

} // namespace

ZEND_METHOD(Qor_Type_Custom, name) {
  PHP_DRIVER_PARSE_NO_ARGS();
  return_class_name(ZEND_THIS, return_value);
}

ZEND_METHOD(Qor_Type_Custom, __toString) {
  PHP_DRIVER_PARSE_NO_ARGS();
  return_class_name(ZEND_THIS, return_value);
}

ZEND_METHOD(Qor_Type_Custom, create) {
  zend_throw_exception_ex(php_driver_logic_exception_ce, 0, "%s",
                          "Instantiation of a Qor\\Type\\Custom instance is not supported.");
}
