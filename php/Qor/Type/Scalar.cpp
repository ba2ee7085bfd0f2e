// Qor\Type\Scalar: the twenty scalar CQL types, one object per code and request (the cache).
#include "util/types.hpp"

#include "Qor/Exception.hpp"

#include "Qor/Type/Scalar_arginfo.h"

#include <Zend/zend_exceptions.h>

void php_driver_define_type_scalar() {
  php_driver_type_scalar_ce = register_class_Qor_Type_Scalar(php_driver_type_ce);
  php_driver_type_scalar_ce->create_object = php_driver_type_create_object;
}

ZEND_METHOD(Qor_Type_Scalar, __construct) {
  zend_throw_exception_ex(
      php_driver_logic_exception_ce, 0, "%s",
      "Instantiation of a Qor\\Type\\Scalar objects directly is not supported, call varchar(), "
      "text(), blob(), ascii(), bigint(), smallint(), tinyint(), counter(), int(), varint(), "
      "boolean(), decimal(), double(), float(), inet(), timestamp(), uuid(), timeuuid(), map(), "
      "collection() or set() on Qor\\Type statically instead.");
}

ZEND_METHOD(Qor_Type_Scalar, name) {
  PHP_DRIVER_PARSE_NO_ARGS();
  RETURN_STRING(php_driver_scalar_type_name(php_driver_type_from_zval(ZEND_THIS)->type));
}

ZEND_METHOD(Qor_Type_Scalar, __toString) {
  PHP_DRIVER_PARSE_NO_ARGS();
  RETURN_STRING(php_driver_scalar_type_name(php_driver_type_from_zval(ZEND_THIS)->type));
}
