/*
 * Registers the Qor\Schema interface and keeps its class entry.
 */
#include "Qor/Schema.hpp"

#include "Qor/Schema_arginfo.h"

zend_class_entry* php_driver_schema_ce = nullptr;

void php_driver_define_schema() {
  php_driver_schema_ce = register_class_Qor_Schema();
}
