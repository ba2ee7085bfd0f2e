/*
 * Registers the Qor\Value interface and keeps its class entry.
 */
#include "Qor/Value.hpp"

#include "Qor/Value_arginfo.h"

zend_class_entry* php_driver_value_ce = nullptr;

void php_driver_define_value() {
  php_driver_value_ce = register_class_Qor_Value();
}
