// Qor\DefaultSchema: one schema snapshot taken by Qor\DefaultSession::schema.
// The record and the factory are in util/schema.hpp, with the rest of the family.
#ifndef QOR_PHP_QOR_DEFAULTSCHEMA_HPP
#define QOR_PHP_QOR_DEFAULTSCHEMA_HPP

#include "php_driver.hpp"

extern "C" {
extern PHP_DRIVER_API zend_class_entry* php_driver_default_schema_ce;
}

void php_driver_define_default_schema();

#endif
