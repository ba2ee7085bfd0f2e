// Qor\Column: the interface of a column of a table or view.
#ifndef QOR_PHP_QOR_COLUMN_HPP
#define QOR_PHP_QOR_COLUMN_HPP

#include "php_driver.hpp"

extern "C" {
extern PHP_DRIVER_API zend_class_entry* php_driver_column_ce;
}

void php_driver_define_column();

#endif
