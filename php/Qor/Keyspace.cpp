/*
 * Registers the Qor\Keyspace interface and keeps its class entry.
 */
#include "Qor/Keyspace.hpp"

#include "Qor/Keyspace_arginfo.h"

zend_class_entry* php_driver_keyspace_ce = nullptr;

void php_driver_define_keyspace() {
  php_driver_keyspace_ce = register_class_Qor_Keyspace();
}
