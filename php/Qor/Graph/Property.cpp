/*
 * Registers the property interface and keeps its entry.
 */
#include "util/graph.hpp"

#include "Qor/Graph/Property_arginfo.h"

zend_class_entry* php_driver_graph_property_ce = nullptr;

void php_driver_define_graph_property() {
  php_driver_graph_property_ce = register_class_Qor_Graph_Property();
}
