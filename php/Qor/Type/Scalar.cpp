// Qor\Type\Scalar: the twenty scalar CQL types, one object per code and request (the cache).
#include "util/types.hpp"

#include "Qor/Bigint.hpp"
#include "Qor/Blob.hpp"
#include "Qor/Date.hpp"
#include "Qor/Decimal.hpp"
#include "Qor/Exception.hpp"
#include "Qor/Float.hpp"
#include "Qor/Inet.hpp"
#include "Qor/Smallint.hpp"
#include "Qor/Time.hpp"
#include "Qor/Timestamp.hpp"
#include "Qor/Timeuuid.hpp"
#include "Qor/Tinyint.hpp"
#include "Qor/Uuid.hpp"
#include "Qor/Varint.hpp"

#include "Qor/Type/Scalar_arginfo.h"

#include <Zend/zend_exceptions.h>

// Implements the scalar Type, where one class serves many CQL types and the stored type code
// decides the behavior. The name methods look the code up, and create() switches on it: strings,
// booleans, doubles and ints come back as plain PHP values, while the other listed codes pass the
// whole call on to the construction routine of their value class.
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
  // RETURN_STRING copies the characters, so the looked-up name stays untouched by what PHP code
  // does with the result.
  RETURN_STRING(php_driver_scalar_type_name(php_driver_type_from_zval(ZEND_THIS)->type));
}

ZEND_METHOD(Qor_Type_Scalar, __toString) {
  PHP_DRIVER_PARSE_NO_ARGS();
  RETURN_STRING(php_driver_scalar_type_name(php_driver_type_from_zval(ZEND_THIS)->type));
}

// The value classes' construction routines make a new object in return_value when the call's
// this-object is not one of theirs, as here.
ZEND_METHOD(Qor_Type_Scalar, create) {
  // No arguments are parsed before the switch, because each code expects its own kind of argument.
  switch (php_driver_type_from_zval(ZEND_THIS)->type) {
  case CASS_VALUE_TYPE_ASCII:
  case CASS_VALUE_TYPE_TEXT:
  case CASS_VALUE_TYPE_VARCHAR: {
    zend_string* text;
    PHP_DRIVER_PARSE_ARGS("S", &text);
    // The parsed string belongs to the call frame; the copy macro adds the reference that the
    // return value needs.
    RETURN_STR_COPY(text);
  }
  case CASS_VALUE_TYPE_BOOLEAN: {
    bool flag;
    PHP_DRIVER_PARSE_ARGS("b", &flag);
    RETURN_BOOL(flag);
  }
  case CASS_VALUE_TYPE_DOUBLE: {
    double number;
    PHP_DRIVER_PARSE_ARGS("d", &number);
    RETURN_DOUBLE(number);
  }
  case CASS_VALUE_TYPE_INT: {
    zend_long number;
    PHP_DRIVER_PARSE_ARGS("l", &number);
    // An int is 32 bits: a larger PHP int is refused rather than cut to its low bits.
    if (number < INT32_MIN || number > INT32_MAX) {
      zend_throw_exception_ex(php_driver_range_exception_ce, 0,
                              "Value is too small or too big for int: '" ZEND_LONG_FMT "'", number);
      return;
    }
    RETURN_LONG(number);
  }
  // A counter value is built by the same routine as a bigint.
  case CASS_VALUE_TYPE_BIGINT:
  case CASS_VALUE_TYPE_COUNTER:
    // The macro passes on the call frame and return_value, so the routine reads the arguments
    // itself and its result becomes the result of create().
    php_driver_bigint_from_args(INTERNAL_FUNCTION_PARAM_PASSTHRU);
    return;
  case CASS_VALUE_TYPE_SMALL_INT:
    php_driver_smallint_from_args(INTERNAL_FUNCTION_PARAM_PASSTHRU);
    return;
  case CASS_VALUE_TYPE_TINY_INT:
    php_driver_tinyint_from_args(INTERNAL_FUNCTION_PARAM_PASSTHRU);
    return;
  case CASS_VALUE_TYPE_BLOB: php_driver_blob_from_args(INTERNAL_FUNCTION_PARAM_PASSTHRU); return;
  case CASS_VALUE_TYPE_DECIMAL:
    php_driver_decimal_from_args(INTERNAL_FUNCTION_PARAM_PASSTHRU);
    return;
  case CASS_VALUE_TYPE_FLOAT: php_driver_float_from_args(INTERNAL_FUNCTION_PARAM_PASSTHRU); return;
  case CASS_VALUE_TYPE_TIMESTAMP:
    php_driver_timestamp_from_args(INTERNAL_FUNCTION_PARAM_PASSTHRU);
    return;
  case CASS_VALUE_TYPE_DATE: php_driver_date_from_args(INTERNAL_FUNCTION_PARAM_PASSTHRU); return;
  case CASS_VALUE_TYPE_TIME: php_driver_time_from_args(INTERNAL_FUNCTION_PARAM_PASSTHRU); return;
  case CASS_VALUE_TYPE_UUID: php_driver_uuid_from_args(INTERNAL_FUNCTION_PARAM_PASSTHRU); return;
  case CASS_VALUE_TYPE_VARINT:
    php_driver_varint_from_args(INTERNAL_FUNCTION_PARAM_PASSTHRU);
    return;
  case CASS_VALUE_TYPE_TIMEUUID:
    php_driver_timeuuid_from_args(INTERNAL_FUNCTION_PARAM_PASSTHRU);
    return;
  case CASS_VALUE_TYPE_INET: php_driver_inet_from_args(INTERNAL_FUNCTION_PARAM_PASSTHRU); return;
  // Reached by a code without a case above. A scalar code newly added to the factories of Qor\Type
  // needs a case here as well, or its create() ends in this exception.
  default:
    zend_throw_exception_ex(php_driver_invalid_argument_exception_ce, 0, "Invalid type");
    return;
  }
}
