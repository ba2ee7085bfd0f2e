#include "Qor/Function.hpp"

// Only the method table of the generated header is used: "function" is a keyword of the language,
// so the stub names the interface Function_ and the class entry is registered here under its real
// name.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include "Qor/Function_arginfo.h"
#pragma GCC diagnostic pop

zend_class_entry* php_driver_function_ce = nullptr;

void php_driver_define_function() {
  zend_class_entry ce;
  INIT_NS_CLASS_ENTRY(ce, "Qor", "Function", class_Qor_Function__methods);
  php_driver_function_ce = zend_register_internal_interface(&ce);
}
