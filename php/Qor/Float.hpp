// Qor\Float: the CQL float values.
#ifndef QOR_PHP_QOR_FLOAT_HPP
#define QOR_PHP_QOR_FLOAT_HPP

#include "php_driver.hpp"

extern "C" {
extern PHP_DRIVER_API zend_class_entry* php_driver_float_ce;
}

void php_driver_define_float();

// Builds the number from the call's one argument (int, float, numeric string or Qor\Float) into
// this when the call has a Qor\Float this (the constructor), else into a new object in
// return_value. On failure an exception is pending.
void php_driver_float_from_args(zend_execute_data* execute_data, zval* return_value);

// The text form: fixed notation with the engine's "precision" digits after the point, "." as the
// point in every locale; with precision -1 the fewest digits that read back as the same float.
zend_string* php_driver_float_to_string(float value);

#endif
