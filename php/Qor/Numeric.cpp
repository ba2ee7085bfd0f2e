#include "Qor/Numeric.hpp"

#include "Qor/Numeric_arginfo.h"

zend_class_entry* php_driver_numeric_ce = nullptr;

void php_driver_define_numeric() {
  php_driver_numeric_ce = register_class_Qor_Numeric();
}
