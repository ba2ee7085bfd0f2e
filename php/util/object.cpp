#include "util/object.hpp"

#include "Qor/Exception.hpp"

#include <Zend/zend_exceptions.h>

zend_object_handlers php_driver_base_handlers;

void php_driver_init_base_handlers() {
  php_driver_base_handlers = std_object_handlers;
  // Records hold driver handles that cannot be copied blindly; a class that can be cloned says so.
  php_driver_base_handlers.clone_obj = nullptr;
}

void php_driver_throw_cpp_exception(const char* what) {
  zend_throw_exception_ex(php_driver_runtime_exception_ce, 0, "%s", what);
}
