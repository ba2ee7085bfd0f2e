/*
 * Registers the abstract class Qor\Graph\VertexProperty, once the property and element interface
 * entries it implements are set.
 */
#include "util/graph.hpp"

#include "Qor/Graph/VertexProperty_arginfo.h"

zend_class_entry* php_driver_graph_vertex_property_ce = nullptr;

void php_driver_define_graph_vertex_property() {
  php_driver_graph_vertex_property_ce = register_class_Qor_Graph_VertexProperty(
      php_driver_graph_property_ce, php_driver_graph_element_ce);
}
