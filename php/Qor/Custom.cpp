/*
 * Registers the abstract class Qor\Custom, which requires Qor\Value to be registered first.
 */
#include "Qor/Custom.hpp"

#include "Qor/Value.hpp"

#include "Qor/Custom_arginfo.h"

zend_class_entry* php_driver_custom_ce = nullptr;

void php_driver_define_custom() {
  php_driver_custom_ce = register_class_Qor_Custom(php_driver_value_ce);
}
