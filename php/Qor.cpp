/*
 * Registers the class Qor and implements its factories, which create builder objects for clusters,
 * graph options and SSL. object_init_ex runs no constructor, so a builder starts with what its
 * class's create_object sets.
 */
#include "Qor.hpp"

#include "Qor/Cluster/Builder.hpp"
#include "Qor/SSLOptions/Builder.hpp"
#include "util/graph.hpp"
#include "util/object.hpp"

#include "Qor_arginfo.h"

zend_class_entry* php_driver_core_ce = nullptr;

// The factories take no arguments; extra ones are not looked at.
ZEND_METHOD(Qor, cluster) {
  object_init_ex(return_value, php_driver_cluster_builder_ce);
}

ZEND_METHOD(Qor, graphOptions) {
  object_init_ex(return_value, php_driver_graph_options_builder_ce);
}

ZEND_METHOD(Qor, ssl) {
  object_init_ex(return_value, php_driver_ssl_builder_ce);
}

void php_driver_define_core() {
  php_driver_core_ce = register_class_Qor();
}
