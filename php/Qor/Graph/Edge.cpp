/*
 * Registers the abstract edge class, which needs the element interface registered first.
 */
#include "util/graph.hpp"

#include "Qor/Graph/Edge_arginfo.h"

zend_class_entry* php_driver_graph_edge_ce = nullptr;

void php_driver_define_graph_edge() {
  php_driver_graph_edge_ce = register_class_Qor_Graph_Edge(php_driver_graph_element_ce);
}
