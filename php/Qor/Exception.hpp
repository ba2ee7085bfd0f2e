// The Qor\Exception interface, the exception classes under Qor\Exception\, the mapping from a
// driver error code to the class to throw, and the two forms in which the module throws.
#ifndef QOR_PHP_QOR_EXCEPTION_HPP
#define QOR_PHP_QOR_EXCEPTION_HPP

#include "php_driver.hpp"

#include <cstddef>

// Internal: the interface and TimeoutException are not part of the exported symbols.
extern zend_class_entry* php_driver_exception_ce;
extern zend_class_entry* php_driver_timeout_exception_ce;

// The class entries of every other exception class, in registration order.
#define PHP_DRIVER_EXPORTED_EXCEPTIONS(XX)                                                         \
  XX(invalid_argument_exception)                                                                   \
  XX(domain_exception)                                                                             \
  XX(runtime_exception)                                                                            \
  XX(logic_exception)                                                                              \
  XX(execution_exception)                                                                          \
  XX(read_timeout_exception)                                                                       \
  XX(write_timeout_exception)                                                                      \
  XX(unavailable_exception)                                                                        \
  XX(truncate_exception)                                                                           \
  XX(validation_exception)                                                                         \
  XX(invalid_query_exception)                                                                      \
  XX(invalid_syntax_exception)                                                                     \
  XX(unauthorized_exception)                                                                       \
  XX(unprepared_exception)                                                                         \
  XX(configuration_exception)                                                                      \
  XX(already_exists_exception)                                                                     \
  XX(authentication_exception)                                                                     \
  XX(protocol_exception)                                                                           \
  XX(server_exception)                                                                             \
  XX(is_bootstrapping_exception)                                                                   \
  XX(overloaded_exception)                                                                         \
  XX(range_exception)                                                                              \
  XX(divide_by_zero_exception)

extern "C" {
#define PHP_DRIVER_DECLARE_CE(name) extern PHP_DRIVER_API zend_class_entry* php_driver_##name##_ce;
PHP_DRIVER_EXPORTED_EXCEPTIONS(PHP_DRIVER_DECLARE_CE)
#undef PHP_DRIVER_DECLARE_CE
}

// Registration, called by module start-up in this order: the interface first, then each class
// after its parent.
void php_driver_define_exception();
void php_driver_define_invalid_argument_exception();
void php_driver_define_domain_exception();
void php_driver_define_runtime_exception();
void php_driver_define_timeout_exception();
void php_driver_define_logic_exception();
void php_driver_define_execution_exception();
void php_driver_define_read_timeout_exception();
void php_driver_define_write_timeout_exception();
void php_driver_define_unavailable_exception();
void php_driver_define_truncate_exception();
void php_driver_define_validation_exception();
void php_driver_define_invalid_query_exception();
void php_driver_define_invalid_syntax_exception();
void php_driver_define_unauthorized_exception();
void php_driver_define_unprepared_exception();
void php_driver_define_configuration_exception();
void php_driver_define_already_exists_exception();
void php_driver_define_authentication_exception();
void php_driver_define_protocol_exception();
void php_driver_define_server_exception();
void php_driver_define_is_bootstrapping_exception();
void php_driver_define_overloaded_exception();
void php_driver_define_range_exception();
void php_driver_define_divide_by_zero_exception();

// The class to throw for a driver error code; unknown codes give Qor\Exception\RuntimeException.
zend_class_entry* php_driver_exception_ce_for_error(CassError rc);

// Throws the class mapped for rc with rc as code and the driver's text for rc as message.
void php_driver_throw_error(CassError rc);

// Throws the class mapped for rc with rc as code and the given text as message. The text is read
// for exactly length bytes (server texts carry a length and need not end with a NUL).
void php_driver_throw_error_message(CassError rc, const char* message, size_t length);

// Throws Qor\Exception\InvalidArgumentException (code 0) saying that argument name must be
// expected, showing what was given: "port must be an integer between 1 and 65535, 'abc' given".
// Callers return from their PHP method right after.
void php_driver_throw_bad_argument(zval* value, const char* name, const char* expected);

#endif
