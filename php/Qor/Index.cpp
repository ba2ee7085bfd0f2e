/*
 * Registers the Qor\Index interface and publishes its entry as php_driver_index_ce.
 */
#include "Qor/Index.hpp"

#include "Qor/Index_arginfo.h"

zend_class_entry* php_driver_index_ce = nullptr;

void php_driver_define_index() {
  php_driver_index_ce = register_class_Qor_Index();
}
