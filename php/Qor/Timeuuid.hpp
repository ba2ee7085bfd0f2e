// Qor\Timeuuid: the PHP value of the CQL type timeuuid (a version 1 UUID). Its record is
// php_driver_uuid (Qor/Uuid.hpp).
#ifndef QOR_PHP_QOR_TIMEUUID_HPP
#define QOR_PHP_QOR_TIMEUUID_HPP

#include "php_driver.hpp"

extern "C" {
extern PHP_DRIVER_API zend_class_entry* php_driver_timeuuid_ce;
}

void php_driver_define_timeuuid();

// The constructor's body, shared with the timeuuid Type's create: fills this when the call's
// this-object is a Qor\Timeuuid, else a new Qor\Timeuuid in return_value. Without an argument
// the UUID is for now; milliseconds outside what a version 1 UUID can hold throw.
void php_driver_timeuuid_from_args(INTERNAL_FUNCTION_PARAMETERS);

// A new Qor\Timeuuid holding the UUID.
void php_driver_timeuuid_new(const CassUuid& uuid, zval* out);

#endif
