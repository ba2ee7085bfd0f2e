/*
 * Registers the abstract Qor\MaterializedView as a Qor\Table, so php_driver_table_ce must be set
 * first.
 */
#include "Qor/MaterializedView.hpp"

#include "Qor/Table.hpp"

#include "Qor/MaterializedView_arginfo.h"

zend_class_entry* php_driver_materialized_view_ce = nullptr;

void php_driver_define_materialized_view() {
  php_driver_materialized_view_ce = register_class_Qor_MaterializedView(php_driver_table_ce);
}
