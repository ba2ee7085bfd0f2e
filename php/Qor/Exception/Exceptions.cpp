// Registration of the exception classes. They have no methods or state of their own; each is a
// plain subclass of its parent and behaves like it. Those whose parent is an SPL exception (and
// DivideByZeroException) implement Qor\Exception themselves, the others inherit it.
#include "Qor/Exception.hpp"

#include <ext/spl/spl_exceptions.h>

#include "Qor/Exception/AlreadyExistsException_arginfo.h"
#include "Qor/Exception/AuthenticationException_arginfo.h"
#include "Qor/Exception/ConfigurationException_arginfo.h"
#include "Qor/Exception/DivideByZeroException_arginfo.h"
#include "Qor/Exception/DomainException_arginfo.h"
#include "Qor/Exception/ExecutionException_arginfo.h"
#include "Qor/Exception/InvalidArgumentException_arginfo.h"
#include "Qor/Exception/InvalidQueryException_arginfo.h"
#include "Qor/Exception/InvalidSyntaxException_arginfo.h"
#include "Qor/Exception/IsBootstrappingException_arginfo.h"
#include "Qor/Exception/LogicException_arginfo.h"
#include "Qor/Exception/OverloadedException_arginfo.h"
#include "Qor/Exception/ProtocolException_arginfo.h"
#include "Qor/Exception/RangeException_arginfo.h"
#include "Qor/Exception/ReadTimeoutException_arginfo.h"
#include "Qor/Exception/RuntimeException_arginfo.h"
#include "Qor/Exception/ServerException_arginfo.h"
#include "Qor/Exception/TimeoutException_arginfo.h"
#include "Qor/Exception/TruncateException_arginfo.h"
#include "Qor/Exception/UnauthorizedException_arginfo.h"
#include "Qor/Exception/UnavailableException_arginfo.h"
#include "Qor/Exception/UnpreparedException_arginfo.h"
#include "Qor/Exception/ValidationException_arginfo.h"
#include "Qor/Exception/WriteTimeoutException_arginfo.h"

zend_class_entry* php_driver_timeout_exception_ce = nullptr;

extern "C" {
#define PHP_DRIVER_DEFINE_CE(name)                                                                 \
  PHP_DRIVER_API zend_class_entry* php_driver_##name##_ce = nullptr;
PHP_DRIVER_EXPORTED_EXCEPTIONS(PHP_DRIVER_DEFINE_CE)
#undef PHP_DRIVER_DEFINE_CE
}

void php_driver_define_invalid_argument_exception() {
  php_driver_invalid_argument_exception_ce = register_class_Qor_Exception_InvalidArgumentException(
      spl_ce_InvalidArgumentException, php_driver_exception_ce);
}

void php_driver_define_domain_exception() {
  php_driver_domain_exception_ce =
      register_class_Qor_Exception_DomainException(spl_ce_DomainException, php_driver_exception_ce);
}

void php_driver_define_runtime_exception() {
  php_driver_runtime_exception_ce = register_class_Qor_Exception_RuntimeException(
      spl_ce_RuntimeException, php_driver_exception_ce);
}

void php_driver_define_timeout_exception() {
  php_driver_timeout_exception_ce =
      register_class_Qor_Exception_TimeoutException(php_driver_runtime_exception_ce);
}

void php_driver_define_logic_exception() {
  php_driver_logic_exception_ce =
      register_class_Qor_Exception_LogicException(spl_ce_LogicException, php_driver_exception_ce);
}

void php_driver_define_execution_exception() {
  php_driver_execution_exception_ce =
      register_class_Qor_Exception_ExecutionException(php_driver_runtime_exception_ce);
}

void php_driver_define_read_timeout_exception() {
  php_driver_read_timeout_exception_ce =
      register_class_Qor_Exception_ReadTimeoutException(php_driver_execution_exception_ce);
}

void php_driver_define_write_timeout_exception() {
  php_driver_write_timeout_exception_ce =
      register_class_Qor_Exception_WriteTimeoutException(php_driver_execution_exception_ce);
}

void php_driver_define_unavailable_exception() {
  php_driver_unavailable_exception_ce =
      register_class_Qor_Exception_UnavailableException(php_driver_execution_exception_ce);
}

void php_driver_define_truncate_exception() {
  php_driver_truncate_exception_ce =
      register_class_Qor_Exception_TruncateException(php_driver_execution_exception_ce);
}

void php_driver_define_validation_exception() {
  php_driver_validation_exception_ce =
      register_class_Qor_Exception_ValidationException(php_driver_runtime_exception_ce);
}

void php_driver_define_invalid_query_exception() {
  php_driver_invalid_query_exception_ce =
      register_class_Qor_Exception_InvalidQueryException(php_driver_validation_exception_ce);
}

void php_driver_define_invalid_syntax_exception() {
  php_driver_invalid_syntax_exception_ce =
      register_class_Qor_Exception_InvalidSyntaxException(php_driver_validation_exception_ce);
}

void php_driver_define_unauthorized_exception() {
  php_driver_unauthorized_exception_ce =
      register_class_Qor_Exception_UnauthorizedException(php_driver_validation_exception_ce);
}

void php_driver_define_unprepared_exception() {
  php_driver_unprepared_exception_ce =
      register_class_Qor_Exception_UnpreparedException(php_driver_validation_exception_ce);
}

void php_driver_define_configuration_exception() {
  php_driver_configuration_exception_ce =
      register_class_Qor_Exception_ConfigurationException(php_driver_validation_exception_ce);
}

void php_driver_define_already_exists_exception() {
  php_driver_already_exists_exception_ce =
      register_class_Qor_Exception_AlreadyExistsException(php_driver_configuration_exception_ce);
}

void php_driver_define_authentication_exception() {
  php_driver_authentication_exception_ce =
      register_class_Qor_Exception_AuthenticationException(php_driver_runtime_exception_ce);
}

void php_driver_define_protocol_exception() {
  php_driver_protocol_exception_ce =
      register_class_Qor_Exception_ProtocolException(php_driver_runtime_exception_ce);
}

void php_driver_define_server_exception() {
  php_driver_server_exception_ce =
      register_class_Qor_Exception_ServerException(php_driver_runtime_exception_ce);
}

void php_driver_define_is_bootstrapping_exception() {
  php_driver_is_bootstrapping_exception_ce =
      register_class_Qor_Exception_IsBootstrappingException(php_driver_server_exception_ce);
}

void php_driver_define_overloaded_exception() {
  php_driver_overloaded_exception_ce =
      register_class_Qor_Exception_OverloadedException(php_driver_server_exception_ce);
}

void php_driver_define_range_exception() {
  php_driver_range_exception_ce =
      register_class_Qor_Exception_RangeException(spl_ce_RangeException, php_driver_exception_ce);
}

void php_driver_define_divide_by_zero_exception() {
  php_driver_divide_by_zero_exception_ce = register_class_Qor_Exception_DivideByZeroException(
      php_driver_range_exception_ce, php_driver_exception_ce);
}
