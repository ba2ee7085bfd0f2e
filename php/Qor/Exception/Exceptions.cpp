// Registration of the exception classes of the table in Qor/Exception.hpp. They have no methods or
// state of their own; each is a plain subclass of its parent and behaves like it.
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

// Storage for the class entries that other modules may link to: extern "C" keeps the symbol name
// unmangled and PHP_DRIVER_API exports it. A row whose name is foo yields php_driver_foo_ce, null
// until its define function has run.
#define PHP_DRIVER_EXCEPTION_STORAGE_EXPORTED(name, Class, parent, interface, codes)               \
  extern "C" {                                                                                     \
  PHP_DRIVER_API zend_class_entry* php_driver_##name##_ce = nullptr;                               \
  }
// Same variable without C linkage or the export mark, for classes used inside the module.
#define PHP_DRIVER_EXCEPTION_STORAGE_INTERNAL(name, Class, parent, interface, codes)               \
  zend_class_entry* php_driver_##name##_ce = nullptr;
// The table takes two macros, so one list can give its two kinds of rows different storage. The
// later passes treat both kinds alike and hand over the same macro twice.
PHP_DRIVER_EXCEPTION_CLASSES(PHP_DRIVER_EXCEPTION_STORAGE_EXPORTED,
                             PHP_DRIVER_EXCEPTION_STORAGE_INTERNAL)
#undef PHP_DRIVER_EXCEPTION_STORAGE_EXPORTED
#undef PHP_DRIVER_EXCEPTION_STORAGE_INTERNAL

// The arguments of a generated register_class_* function: the parent, then the interface for a
// class that names it itself.
#define PHP_DRIVER_EXCEPTION_REGISTER_ARGS_OWN(parent) parent, php_driver_exception_ce
#define PHP_DRIVER_EXCEPTION_REGISTER_ARGS_INHERITED(parent) parent

#define PHP_DRIVER_EXCEPTION_DEFINE(name, Class, parent, interface, codes)                         \
  void php_driver_define_##name() {                                                                \
    php_driver_##name##_ce = register_class_Qor_Exception_##Class(                                 \
        PHP_DRIVER_EXCEPTION_REGISTER_ARGS_##interface(parent));                                   \
  }
PHP_DRIVER_EXCEPTION_CLASSES(PHP_DRIVER_EXCEPTION_DEFINE, PHP_DRIVER_EXCEPTION_DEFINE)
#undef PHP_DRIVER_EXCEPTION_DEFINE

void php_driver_define_exceptions() {
  // Must come before the table: rows marked OWN read php_driver_exception_ce when their define
  // function runs and pass it on as the interface to implement.
  php_driver_define_exception();
#define PHP_DRIVER_EXCEPTION_CALL_DEFINE(name, Class, parent, interface, codes)                    \
  php_driver_define_##name();
  // Calls follow the order of the table, and each one reads its parent's variable at that moment,
  // so a parent's row has to stand above its children. For example RuntimeException comes first,
  // then ValidationException, ConfigurationException and AlreadyExistsException. A child placed
  // too early would pass a null parent and be registered without any base class.
  PHP_DRIVER_EXCEPTION_CLASSES(PHP_DRIVER_EXCEPTION_CALL_DEFINE, PHP_DRIVER_EXCEPTION_CALL_DEFINE)
#undef PHP_DRIVER_EXCEPTION_CALL_DEFINE
}
