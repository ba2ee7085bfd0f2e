// Qor\Date: the PHP value of the CQL type date.
#ifndef QOR_PHP_QOR_DATE_HPP
#define QOR_PHP_QOR_DATE_HPP

#include "php_driver.hpp"

struct php_driver_date {
  cass_uint32_t date; // days since 1970-01-01 plus 2^31 (2147483648 is 1970-01-01)
  zend_object std;
};

extern "C" {
extern PHP_DRIVER_API zend_class_entry* php_driver_date_ce;
}

void php_driver_define_date();

// The constructor's body, shared with the date Type's create: fills this when the call's
// this-object is a Qor\Date, else a new Qor\Date in return_value. Throws on a bad argument.
void php_driver_date_from_args(INTERNAL_FUNCTION_PARAMETERS);

// A new Qor\Date holding the day number, as read from the server (every day number is a date).
void php_driver_date_new(cass_uint32_t date, zval* out);

#endif
