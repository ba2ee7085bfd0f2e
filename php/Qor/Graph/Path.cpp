/*
 * Registers the abstract path class and keeps its entry.
 */
#include "util/graph.hpp"

#include "Qor/Graph/Path_arginfo.h"

zend_class_entry* php_driver_graph_path_ce = nullptr;

void php_driver_define_graph_path() {
  php_driver_graph_path_ce = register_class_Qor_Graph_Path();
}
