#include "Qor/Exception.hpp"

#include "Qor/Exception_arginfo.h"

#include <Zend/zend_exceptions.h>

#include <climits>

zend_class_entry* php_driver_exception_ce = nullptr;

void php_driver_define_exception() {
  php_driver_exception_ce = register_class_Qor_Exception();
}

zend_class_entry* php_driver_exception_ce_for_error(CassError rc) {
  switch (rc) {
  case CASS_ERROR_LIB_BAD_PARAMETERS:
  case CASS_ERROR_LIB_INDEX_OUT_OF_BOUNDS:
  case CASS_ERROR_LIB_INVALID_ITEM_COUNT:
  case CASS_ERROR_LIB_INVALID_VALUE_TYPE:
  case CASS_ERROR_LIB_INVALID_STATEMENT_TYPE:
  case CASS_ERROR_LIB_NO_VALUE_OR_COLUMN_FOR_NAME:
  case CASS_ERROR_LIB_NULL_VALUE_SPECIFIED:
  case CASS_ERROR_SSL_UNABLE_TO_LOAD_CERTIFICATE:
  case CASS_ERROR_SSL_UNABLE_TO_LOAD_PRIVATE_KEY:
  case CASS_ERROR_SSL_NO_PEER_CERTIFICATE:
  case CASS_ERROR_SSL_INVALID_PEER_CERTIFICATE:
  case CASS_ERROR_SSL_CERTIFICATE_DOES_NOT_MATCH_HOST_OR_IP_ADDRESS:
    return php_driver_invalid_argument_exception_ce;
  case CASS_ERROR_LIB_REQUEST_TIMED_OUT: return php_driver_timeout_exception_ce;
  case CASS_ERROR_LIB_CALLBACK_ALREADY_SET:
  case CASS_ERROR_LIB_NOT_IMPLEMENTED: return php_driver_logic_exception_ce;
  case CASS_ERROR_SERVER_SERVER_ERROR: return php_driver_server_exception_ce;
  case CASS_ERROR_SERVER_PROTOCOL_ERROR: return php_driver_protocol_exception_ce;
  case CASS_ERROR_SERVER_BAD_CREDENTIALS: return php_driver_authentication_exception_ce;
  case CASS_ERROR_SERVER_UNAVAILABLE: return php_driver_unavailable_exception_ce;
  case CASS_ERROR_SERVER_OVERLOADED: return php_driver_overloaded_exception_ce;
  case CASS_ERROR_SERVER_IS_BOOTSTRAPPING: return php_driver_is_bootstrapping_exception_ce;
  case CASS_ERROR_SERVER_TRUNCATE_ERROR: return php_driver_truncate_exception_ce;
  case CASS_ERROR_SERVER_WRITE_TIMEOUT: return php_driver_write_timeout_exception_ce;
  case CASS_ERROR_SERVER_READ_TIMEOUT: return php_driver_read_timeout_exception_ce;
  case CASS_ERROR_SERVER_SYNTAX_ERROR: return php_driver_invalid_syntax_exception_ce;
  case CASS_ERROR_SERVER_UNAUTHORIZED: return php_driver_unauthorized_exception_ce;
  case CASS_ERROR_SERVER_INVALID_QUERY: return php_driver_invalid_query_exception_ce;
  case CASS_ERROR_SERVER_CONFIGURATION_ERROR: return php_driver_configuration_exception_ce;
  case CASS_ERROR_SERVER_ALREADY_EXISTS: return php_driver_already_exists_exception_ce;
  case CASS_ERROR_SERVER_UNPREPARED: return php_driver_unprepared_exception_ce;
  default: return php_driver_runtime_exception_ce;
  }
}

void php_driver_throw_error(CassError rc) {
  zend_throw_exception_ex(php_driver_exception_ce_for_error(rc), static_cast<zend_long>(rc), "%s",
                          cass_error_desc(rc));
}

void php_driver_throw_error_message(CassError rc, const char* message, size_t length) {
  // The message goes in with its length: a server's text may hold NUL bytes, and a formatted
  // "%s" would end it at the first.
  zend_object* exception = zend_throw_exception(php_driver_exception_ce_for_error(rc), "",
                                                static_cast<zend_long>(rc));
  if (exception != nullptr && message != nullptr) {
    zend_update_property_stringl(zend_ce_exception, exception, "message", sizeof("message") - 1,
                                 message, length);
  }
}

void php_driver_throw_bad_argument(zval* value, const char* name, const char* expected) {
  if (Z_TYPE_P(value) == IS_OBJECT) {
    zend_string* class_name = Z_OBJCE_P(value)->name;
    zend_throw_exception_ex(php_driver_invalid_argument_exception_ce, 0,
                            "%s must be %s, an instance of %.*s given", name, expected,
                            static_cast<int>(ZSTR_LEN(class_name)), ZSTR_VAL(class_name));
    return;
  }
  // The engine's own text of the value: integers in decimal, floats in the engine's float form,
  // true as 1, false and null as nothing, an array as "Array" (with the engine's notice).
  zend_string* text = zval_get_string(value);
  int length =
      ZSTR_LEN(text) > static_cast<size_t>(INT_MAX) ? INT_MAX : static_cast<int>(ZSTR_LEN(text));
  if (Z_TYPE_P(value) == IS_STRING) {
    zend_throw_exception_ex(php_driver_invalid_argument_exception_ce, 0,
                            "%s must be %s, '%.*s' given", name, expected, length, ZSTR_VAL(text));
  } else {
    zend_throw_exception_ex(php_driver_invalid_argument_exception_ce, 0,
                            "%s must be %s, %.*s given", name, expected, length, ZSTR_VAL(text));
  }
  zend_string_release(text);
}
