/*
 * Registers the element interface, which the edge registration takes as its argument.
 */
#include "util/graph.hpp"

#include "Qor/Graph/Element_arginfo.h"

zend_class_entry* php_driver_graph_element_ce = nullptr;

void php_driver_define_graph_element() {
  php_driver_graph_element_ce = register_class_Qor_Graph_Element();
}
