// Qor\Timestamp: the PHP value of the CQL type timestamp.
#ifndef QOR_PHP_QOR_TIMESTAMP_HPP
#define QOR_PHP_QOR_TIMESTAMP_HPP

#include "php_driver.hpp"

struct php_driver_timestamp {
  cass_int64_t timestamp; // milliseconds since 1970-01-01 00:00:00 UTC
  zend_object std;
};

extern "C" {
extern PHP_DRIVER_API zend_class_entry* php_driver_timestamp_ce;
}

void php_driver_define_timestamp();

// The constructor's body, shared with the timestamp Type's create: fills this when the call's
// this-object is a Qor\Timestamp, else a new Qor\Timestamp in return_value.
void php_driver_timestamp_from_args(INTERNAL_FUNCTION_PARAMETERS);

// A new Qor\Timestamp holding the milliseconds (every 64-bit value is a timestamp).
void php_driver_timestamp_new(cass_int64_t milliseconds, zval* out);

#endif
