/*
 * Registers the Qor\Column interface and keeps its class entry for other code.
 */
#include "Qor/Column.hpp"

#include "Qor/Column_arginfo.h"

zend_class_entry* php_driver_column_ce = nullptr;

void php_driver_define_column() {
  php_driver_column_ce = register_class_Qor_Column();
}
