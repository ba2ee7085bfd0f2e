// Qor\Type: the abstract base of the Type classes and its static factories.
#include "util/types.hpp"

#include "Qor/Exception.hpp"

#include "Qor/Type_arginfo.h"

#include <Zend/zend_exceptions.h>

// Registers the abstract base of the Type classes and implements the static factories that hand
// Type objects to PHP code. The scalar factories share one helper that asks a cache for the object
// of their code, while collection, set, map, tuple and userType check their arguments first, then
// build a new Type and pass it an added reference to each member Type. php_driver_type_ce has to
// be set here before the subclasses are defined, because they register with it as their parent.
void php_driver_define_type() {
  php_driver_type_init_handlers();
  php_driver_type_ce = register_class_Qor_Type();
}

namespace {

void return_scalar(INTERNAL_FUNCTION_PARAMETERS, int type) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_scalar_type_cached(type, return_value);
  // IS_UNDEF is not a value PHP code may receive, so a lookup that gave no object returns null.
  if (Z_TYPE_P(return_value) == IS_UNDEF) {
    ZVAL_NULL(return_value);
  }
}

} // namespace

// Each use defines one static method that forwards its call with a fixed code: ascii() runs
// return_scalar with CASS_VALUE_TYPE_ASCII.
#define PHP_DRIVER_SCALAR_FACTORY(method, code)                                                    \
  ZEND_METHOD(Qor_Type, method) {                                                                  \
    return_scalar(INTERNAL_FUNCTION_PARAM_PASSTHRU, code);                                         \
  }

PHP_DRIVER_SCALAR_FACTORY(ascii, CASS_VALUE_TYPE_ASCII)
PHP_DRIVER_SCALAR_FACTORY(bigint, CASS_VALUE_TYPE_BIGINT)
PHP_DRIVER_SCALAR_FACTORY(smallint, CASS_VALUE_TYPE_SMALL_INT)
PHP_DRIVER_SCALAR_FACTORY(tinyint, CASS_VALUE_TYPE_TINY_INT)
PHP_DRIVER_SCALAR_FACTORY(blob, CASS_VALUE_TYPE_BLOB)
PHP_DRIVER_SCALAR_FACTORY(boolean, CASS_VALUE_TYPE_BOOLEAN)
PHP_DRIVER_SCALAR_FACTORY(counter, CASS_VALUE_TYPE_COUNTER)
PHP_DRIVER_SCALAR_FACTORY(decimal, CASS_VALUE_TYPE_DECIMAL)
PHP_DRIVER_SCALAR_FACTORY(double, CASS_VALUE_TYPE_DOUBLE)
PHP_DRIVER_SCALAR_FACTORY(float, CASS_VALUE_TYPE_FLOAT)
PHP_DRIVER_SCALAR_FACTORY(int, CASS_VALUE_TYPE_INT)
PHP_DRIVER_SCALAR_FACTORY(text, CASS_VALUE_TYPE_TEXT)
PHP_DRIVER_SCALAR_FACTORY(timestamp, CASS_VALUE_TYPE_TIMESTAMP)
PHP_DRIVER_SCALAR_FACTORY(date, CASS_VALUE_TYPE_DATE)
PHP_DRIVER_SCALAR_FACTORY(time, CASS_VALUE_TYPE_TIME)
PHP_DRIVER_SCALAR_FACTORY(uuid, CASS_VALUE_TYPE_UUID)
PHP_DRIVER_SCALAR_FACTORY(varchar, CASS_VALUE_TYPE_VARCHAR)
PHP_DRIVER_SCALAR_FACTORY(varint, CASS_VALUE_TYPE_VARINT)
PHP_DRIVER_SCALAR_FACTORY(timeuuid, CASS_VALUE_TYPE_TIMEUUID)
PHP_DRIVER_SCALAR_FACTORY(inet, CASS_VALUE_TYPE_INET)

#undef PHP_DRIVER_SCALAR_FACTORY

ZEND_METHOD(Qor_Type, collection) {
  zval* type;
  PHP_DRIVER_PARSE_ARGS("O", &type, php_driver_type_ce);
  if (!php_driver_check_type_object(type, "type")) return;
  // The argument is borrowed from the call frame, so the new Type needs a reference of its own.
  Z_ADDREF_P(type);
  php_driver_collection_type_new(type, return_value);
}

ZEND_METHOD(Qor_Type, set) {
  zval* type;
  PHP_DRIVER_PARSE_ARGS("O", &type, php_driver_type_ce);
  if (!php_driver_check_type_object(type, "type")) return;
  Z_ADDREF_P(type);
  php_driver_set_type_new(type, return_value);
}

ZEND_METHOD(Qor_Type, map) {
  zval* key_type;
  zval* value_type;
  PHP_DRIVER_PARSE_ARGS("OO", &key_type, php_driver_type_ce, &value_type, php_driver_type_ce);
  // Both checks come before any reference is added, so the early return has nothing to undo.
  if (!php_driver_check_type_object(key_type, "keyType") ||
      !php_driver_check_type_object(value_type, "valueType")) {
    return;
  }
  Z_ADDREF_P(key_type);
  Z_ADDREF_P(value_type);
  php_driver_map_type_new(key_type, value_type, return_value);
}

ZEND_METHOD(Qor_Type, tuple) {
  zval* args;
  int count;
  PHP_DRIVER_PARSE_ARGS("+", &args, &count);
  // A full pass over the arguments before the object is made: a bad last argument leaves no
  // half-built tuple Type behind.
  for (int i = 0; i < count; ++i) {
    if (!php_driver_check_type_object(&args[i], "type")) return;
  }
  php_driver_tuple_type_new(return_value);
  php_driver_type* tuple = php_driver_type_from_zval(return_value);
  for (int i = 0; i < count; ++i) {
    Z_ADDREF(args[i]);
    if (!php_driver_type_tuple_add_type(tuple, &args[i])) {
      // The refused member did not take over the reference added above. A bare decrement is
      // enough, since the call frame still holds the argument.
      Z_DELREF(args[i]);
      break;
    }
  }
}

ZEND_METHOD(Qor_Type, userType) {
  zval* args;
  int count;
  PHP_DRIVER_PARSE_ARGS("+", &args, &count);
  // The "+" spec has already refused an empty call, so an even count means at least one whole
  // pair.
  if (count % 2 != 0) {
    zend_throw_exception_ex(
        php_driver_invalid_argument_exception_ce, 0, "%s",
        "Not enough name/type pairs, user types can only be created from an even number of "
        "name/type pairs, where each odd argument is a name and each even argument is a type, "
        "e.g userType(name, type, name, type, name, type)");
    return;
  }
  for (int i = 0; i < count; i += 2) {
    zval* name = &args[i];
    if (Z_TYPE_P(name) != IS_STRING) {
      // i counts from 0 and the message from 1: a bad name at i = 2 is reported as argument 3.
      zend_throw_exception_ex(php_driver_invalid_argument_exception_ce, 0,
                              "Argument %d is not a string", i + 1);
      return;
    }
    if (!php_driver_check_type_object(&args[i + 1], "type")) return;
    // A field name given twice would leave the driver's data type with a field that the Type's
    // member table does not have.
    for (int j = 0; j < i; j += 2) {
      // Earlier names have passed the string check, so Z_STR may be read. The comparison is by
      // exact bytes: "id" and "Id" count as two fields, while names a, b, a fail at i = 4 against
      // j = 0.
      if (zend_string_equals(Z_STR(args[j]), Z_STR_P(name))) {
        zend_throw_exception_ex(php_driver_invalid_argument_exception_ce, 0,
                                "Field name '%.*s' appears more than once",
                                static_cast<int>(Z_STRLEN_P(name)), Z_STRVAL_P(name));
        return;
      }
    }
  }
  php_driver_user_type_type_new(return_value);
  php_driver_type* user_type = php_driver_type_from_zval(return_value);
  for (int i = 0; i < count; i += 2) {
    Z_ADDREF(args[i + 1]);
    if (!php_driver_type_user_type_add_field(user_type, Z_STRVAL(args[i]), Z_STRLEN(args[i]),
                                             &args[i + 1])) {
      Z_DELREF(args[i + 1]);
      break;
    }
  }
}
