/*
 * Registers the abstract class Qor\Graph\Vertex; php_driver_graph_element_ce must be set before
 * that.
 */
#include "util/graph.hpp"

#include "Qor/Graph/Vertex_arginfo.h"

zend_class_entry* php_driver_graph_vertex_ce = nullptr;

void php_driver_define_graph_vertex() {
  php_driver_graph_vertex_ce = register_class_Qor_Graph_Vertex(php_driver_graph_element_ce);
}
