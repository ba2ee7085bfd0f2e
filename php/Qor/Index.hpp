// Qor\Index: the interface of a secondary index of a table.
#ifndef QOR_PHP_QOR_INDEX_HPP
#define QOR_PHP_QOR_INDEX_HPP

#include "php_driver.hpp"

extern "C" {
extern PHP_DRIVER_API zend_class_entry* php_driver_index_ce;
}

void php_driver_define_index();

#endif
