// Qor\UuidInterface: what Qor\Uuid and Qor\Timeuuid share.
#ifndef QOR_PHP_QOR_UUID_INTERFACE_HPP
#define QOR_PHP_QOR_UUID_INTERFACE_HPP

#include "php_driver.hpp"

extern "C" {
extern PHP_DRIVER_API zend_class_entry* php_driver_uuid_interface_ce;
}

void php_driver_define_uuid_interface();

#endif
