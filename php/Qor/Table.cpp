#include "Qor/Table.hpp"

#include "Qor/Table_arginfo.h"

zend_class_entry* php_driver_table_ce = nullptr;

void php_driver_define_table() {
  php_driver_table_ce = register_class_Qor_Table();
}
