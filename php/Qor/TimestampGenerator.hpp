// Qor\TimestampGenerator and its two classes: thin wrappers of one driver timestamp generator.
#ifndef QOR_PHP_QOR_TIMESTAMP_GENERATOR_HPP
#define QOR_PHP_QOR_TIMESTAMP_GENERATOR_HPP

#include "php_driver.hpp"

// The record of both generator classes; the generator holds one reference of its own.
struct php_driver_timestamp_gen {
  CassTimestampGen* gen;
  zend_object std;
};

// The interface's entry is the module's own; the classes' entries are exported.
extern zend_class_entry* php_driver_timestamp_gen_ce;
extern "C" {
extern PHP_DRIVER_API zend_class_entry* php_driver_timestamp_gen_monotonic_ce;
extern PHP_DRIVER_API zend_class_entry* php_driver_timestamp_gen_server_side_ce;
}

// Registration, in this order.
void php_driver_define_timestamp_gen();
void php_driver_define_timestamp_gen_monotonic();
void php_driver_define_timestamp_gen_server_side();

// True when value is an object of one of the module's generator classes (a script's own class
// implementing the interface has no record and gives false).
bool php_driver_is_timestamp_gen(const zval* value);

// The driver generator of such an object; the caller takes its own reference where needed.
CassTimestampGen* php_driver_timestamp_gen_of(const zval* value);

zend_object* php_driver_timestamp_gen_new(zend_class_entry* ce, CassTimestampGen* gen);

#endif
