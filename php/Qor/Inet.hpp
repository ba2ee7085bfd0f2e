// Qor\Inet: the PHP value of the CQL type inet.
#ifndef QOR_PHP_QOR_INET_HPP
#define QOR_PHP_QOR_INET_HPP

#include "php_driver.hpp"

struct php_driver_inet {
  CassInet inet; // address length 4 or 16; all zero (length 0) until constructed
  zend_object std;
};

extern "C" {
extern PHP_DRIVER_API zend_class_entry* php_driver_inet_ce;
}

void php_driver_define_inet();

// The constructor's body, shared with the inet Type's create: parses the one string argument
// into this when the call's this-object is a Qor\Inet, else into a new Qor\Inet in
// return_value. A bad address throws and leaves the object unfilled.
void php_driver_inet_from_args(INTERNAL_FUNCTION_PARAMETERS);

// A new Qor\Inet holding the address.
void php_driver_inet_new(const CassInet& inet, zval* out);

#endif
