/*
 * Registers the Qor\Graph\Statement interface, which SimpleStatement's registration later reads
 * through php_driver_graph_statement_ce.
 */
#include "util/graph.hpp"

#include "Qor/Graph/Statement_arginfo.h"

zend_class_entry* php_driver_graph_statement_ce = nullptr;

void php_driver_define_graph_statement() {
  php_driver_graph_statement_ce = register_class_Qor_Graph_Statement();
}
