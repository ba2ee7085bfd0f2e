// Qor\Keyspace: the interface of a keyspace of a schema snapshot.
#ifndef QOR_PHP_QOR_KEYSPACE_HPP
#define QOR_PHP_QOR_KEYSPACE_HPP

#include "php_driver.hpp"

extern "C" {
extern PHP_DRIVER_API zend_class_entry* php_driver_keyspace_ce;
}

void php_driver_define_keyspace();

#endif
