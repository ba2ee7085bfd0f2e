// Qor\Time: the PHP value of the CQL type time.
#ifndef QOR_PHP_QOR_TIME_HPP
#define QOR_PHP_QOR_TIME_HPP

#include "php_driver.hpp"

struct php_driver_time {
  cass_int64_t time; // nanoseconds since midnight, 0 to 86399999999999
  zend_object std;
};

extern "C" {
extern PHP_DRIVER_API zend_class_entry* php_driver_time_ce;
}

void php_driver_define_time();

// The constructor's body, shared with the time Type's create: fills this when the call's
// this-object is a Qor\Time, else a new Qor\Time in return_value. Throws on a bad argument.
void php_driver_time_from_args(INTERNAL_FUNCTION_PARAMETERS);

// A new Qor\Time holding the nanoseconds (a value read from the server). A value outside the
// day throws the class's range message and leaves out undefined; the result says which.
bool php_driver_time_new(cass_int64_t nanoseconds, zval* out);

// The decimal text of the nanoseconds.
zend_string* php_driver_time_to_string(const php_driver_time* time);

#endif
