/*
 * Registers the Qor\Cluster interface and keeps its class entry.
 */
#include "Qor/Cluster.hpp"

#include "Qor/Cluster_arginfo.h"

zend_class_entry* php_driver_cluster_ce = nullptr;

void php_driver_define_cluster() {
  php_driver_cluster_ce = register_class_Qor_Cluster();
}
