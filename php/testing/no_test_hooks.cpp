// Production builds register no global functions.
#include "php_driver.hpp"

const zend_function_entry* php_driver_test_functions() {
  return nullptr;
}
