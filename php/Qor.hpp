// The class Qor: the script's entry point, with the module's constants and the builder factories.
#ifndef QOR_PHP_QOR_HPP
#define QOR_PHP_QOR_HPP

#include "php_driver.hpp"

extern "C" {
extern PHP_DRIVER_API zend_class_entry* php_driver_core_ce;
}

void php_driver_define_core();

#endif
