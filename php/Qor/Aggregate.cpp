/*
 * Registers the interface Qor\Aggregate and keeps its class entry globally.
 */
#include "Qor/Aggregate.hpp"

#include "Qor/Aggregate_arginfo.h"

zend_class_entry* php_driver_aggregate_ce = nullptr;

void php_driver_define_aggregate() {
  php_driver_aggregate_ce = register_class_Qor_Aggregate();
}
