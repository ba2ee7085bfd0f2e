/*
 * Registers the Qor\UuidInterface interface and keeps its class entry for implementing classes.
 */
#include "Qor/UuidInterface.hpp"

#include "Qor/UuidInterface_arginfo.h"

zend_class_entry* php_driver_uuid_interface_ce = nullptr;

void php_driver_define_uuid_interface() {
  php_driver_uuid_interface_ce = register_class_Qor_UuidInterface();
}
