// Qor\Custom: the abstract base of the values of custom CQL types (the geometry classes).
#ifndef QOR_PHP_QOR_CUSTOM_HPP
#define QOR_PHP_QOR_CUSTOM_HPP

#include "php_driver.hpp"

extern "C" {
extern PHP_DRIVER_API zend_class_entry* php_driver_custom_ce;
}

void php_driver_define_custom();

#endif
