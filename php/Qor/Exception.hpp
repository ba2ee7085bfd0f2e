// The Qor\Exception interface, the exception classes under Qor\Exception\, the mapping from a
// driver error code to the class to throw, and the two forms in which the module throws.
#ifndef QOR_PHP_QOR_EXCEPTION_HPP
#define QOR_PHP_QOR_EXCEPTION_HPP

#include "php_driver.hpp"

#include <cstddef>

// The interface's class entry; internal, like TimeoutException's.
extern zend_class_entry* php_driver_exception_ce;

// Every exception class, in registration order (each after its parent); the one place that names
// them. A row is EXPORTED (its class entry is a data symbol of the module) or INTERNAL, and gives:
//   name       the snake-case name of the class entry php_driver_<name>_ce and of
//              php_driver_define_<name>();
//   Class      the class under Qor\Exception\ (its .stub.php and generated arginfo);
//   parent     the parent's class entry;
//   interface  OWN when the class names Qor\Exception among its own interfaces (those whose
//              parent is an SPL exception, and DivideByZeroException), INHERITED otherwise;
//   codes      the driver error codes thrown as this class, in parentheses. Codes no row lists
//              are thrown as Qor\Exception\RuntimeException.
// The parents and codes are only expanded where the SPL and driver headers are included.
#define PHP_DRIVER_EXCEPTION_CLASSES(EXPORTED, INTERNAL)                                           \
  EXPORTED(invalid_argument_exception, InvalidArgumentException, spl_ce_InvalidArgumentException,  \
           OWN,                                                                                    \
           (CASS_ERROR_LIB_BAD_PARAMETERS, CASS_ERROR_LIB_INDEX_OUT_OF_BOUNDS,                     \
            CASS_ERROR_LIB_INVALID_ITEM_COUNT, CASS_ERROR_LIB_INVALID_VALUE_TYPE,                  \
            CASS_ERROR_LIB_INVALID_STATEMENT_TYPE, CASS_ERROR_LIB_NO_VALUE_OR_COLUMN_FOR_NAME,     \
            CASS_ERROR_LIB_NULL_VALUE_SPECIFIED, CASS_ERROR_SSL_UNABLE_TO_LOAD_CERTIFICATE,        \
            CASS_ERROR_SSL_UNABLE_TO_LOAD_PRIVATE_KEY, CASS_ERROR_SSL_NO_PEER_CERTIFICATE,         \
            CASS_ERROR_SSL_INVALID_PEER_CERTIFICATE,                                               \
            CASS_ERROR_SSL_CERTIFICATE_DOES_NOT_MATCH_HOST_OR_IP_ADDRESS))                         \
  EXPORTED(domain_exception, DomainException, spl_ce_DomainException, OWN, ())                     \
  EXPORTED(runtime_exception, RuntimeException, spl_ce_RuntimeException, OWN, ())                  \
  INTERNAL(timeout_exception, TimeoutException, php_driver_runtime_exception_ce, INHERITED,        \
           (CASS_ERROR_LIB_REQUEST_TIMED_OUT))                                                     \
  EXPORTED(logic_exception, LogicException, spl_ce_LogicException, OWN,                            \
           (CASS_ERROR_LIB_CALLBACK_ALREADY_SET, CASS_ERROR_LIB_NOT_IMPLEMENTED))                  \
  EXPORTED(execution_exception, ExecutionException, php_driver_runtime_exception_ce, INHERITED,    \
           ())                                                                                     \
  EXPORTED(read_timeout_exception, ReadTimeoutException, php_driver_execution_exception_ce,        \
           INHERITED, (CASS_ERROR_SERVER_READ_TIMEOUT))                                            \
  EXPORTED(write_timeout_exception, WriteTimeoutException, php_driver_execution_exception_ce,      \
           INHERITED, (CASS_ERROR_SERVER_WRITE_TIMEOUT))                                           \
  EXPORTED(unavailable_exception, UnavailableException, php_driver_execution_exception_ce,         \
           INHERITED, (CASS_ERROR_SERVER_UNAVAILABLE))                                             \
  EXPORTED(truncate_exception, TruncateException, php_driver_execution_exception_ce, INHERITED,    \
           (CASS_ERROR_SERVER_TRUNCATE_ERROR))                                                     \
  EXPORTED(validation_exception, ValidationException, php_driver_runtime_exception_ce, INHERITED,  \
           ())                                                                                     \
  EXPORTED(invalid_query_exception, InvalidQueryException, php_driver_validation_exception_ce,     \
           INHERITED, (CASS_ERROR_SERVER_INVALID_QUERY))                                           \
  EXPORTED(invalid_syntax_exception, InvalidSyntaxException, php_driver_validation_exception_ce,   \
           INHERITED, (CASS_ERROR_SERVER_SYNTAX_ERROR))                                            \
  EXPORTED(unauthorized_exception, UnauthorizedException, php_driver_validation_exception_ce,      \
           INHERITED, (CASS_ERROR_SERVER_UNAUTHORIZED))                                            \
  EXPORTED(unprepared_exception, UnpreparedException, php_driver_validation_exception_ce,          \
           INHERITED, (CASS_ERROR_SERVER_UNPREPARED))                                              \
  EXPORTED(configuration_exception, ConfigurationException, php_driver_validation_exception_ce,    \
           INHERITED, (CASS_ERROR_SERVER_CONFIGURATION_ERROR))                                     \
  EXPORTED(already_exists_exception, AlreadyExistsException,                                       \
           php_driver_configuration_exception_ce, INHERITED, (CASS_ERROR_SERVER_ALREADY_EXISTS))   \
  EXPORTED(authentication_exception, AuthenticationException, php_driver_runtime_exception_ce,     \
           INHERITED, (CASS_ERROR_SERVER_BAD_CREDENTIALS))                                         \
  EXPORTED(protocol_exception, ProtocolException, php_driver_runtime_exception_ce, INHERITED,      \
           (CASS_ERROR_SERVER_PROTOCOL_ERROR))                                                     \
  EXPORTED(server_exception, ServerException, php_driver_runtime_exception_ce, INHERITED,          \
           (CASS_ERROR_SERVER_SERVER_ERROR))                                                       \
  EXPORTED(is_bootstrapping_exception, IsBootstrappingException, php_driver_server_exception_ce,   \
           INHERITED, (CASS_ERROR_SERVER_IS_BOOTSTRAPPING))                                        \
  EXPORTED(overloaded_exception, OverloadedException, php_driver_server_exception_ce, INHERITED,   \
           (CASS_ERROR_SERVER_OVERLOADED))                                                         \
  EXPORTED(range_exception, RangeException, spl_ce_RangeException, OWN, ())                        \
  EXPORTED(divide_by_zero_exception, DivideByZeroException, php_driver_range_exception_ce, OWN, ())

#define PHP_DRIVER_EXCEPTION_DECLARE_EXPORTED(name, Class, parent, interface, codes)               \
  extern "C" PHP_DRIVER_API zend_class_entry* php_driver_##name##_ce;
#define PHP_DRIVER_EXCEPTION_DECLARE_INTERNAL(name, Class, parent, interface, codes)               \
  extern zend_class_entry* php_driver_##name##_ce;
PHP_DRIVER_EXCEPTION_CLASSES(PHP_DRIVER_EXCEPTION_DECLARE_EXPORTED,
                             PHP_DRIVER_EXCEPTION_DECLARE_INTERNAL)
#undef PHP_DRIVER_EXCEPTION_DECLARE_EXPORTED
#undef PHP_DRIVER_EXCEPTION_DECLARE_INTERNAL

// Registration. php_driver_define_exceptions (module start-up) registers the interface, then
// every class in the table's order; each php_driver_define_<name> registers one class with its
// parent (and the interface where the table says OWN) and stores its class entry.
void php_driver_define_exception();
#define PHP_DRIVER_EXCEPTION_DECLARE_DEFINE(name, Class, parent, interface, codes)                 \
  void php_driver_define_##name();
PHP_DRIVER_EXCEPTION_CLASSES(PHP_DRIVER_EXCEPTION_DECLARE_DEFINE,
                             PHP_DRIVER_EXCEPTION_DECLARE_DEFINE)
#undef PHP_DRIVER_EXCEPTION_DECLARE_DEFINE
void php_driver_define_exceptions();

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
