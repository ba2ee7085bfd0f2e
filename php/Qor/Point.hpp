// Qor\Point: the PHP value of the extended server's PointType.
#ifndef QOR_PHP_QOR_POINT_HPP
#define QOR_PHP_QOR_POINT_HPP

#include "php_driver.hpp"

#include "qor.h"

struct php_driver_point {
  double x; // both 0 until the constructor or a reader has set them
  double y;
  zend_object std;
};

extern "C" {
extern PHP_DRIVER_API zend_class_entry* php_driver_point_ce;
}

void php_driver_define_point();

// A new Qor\Point at (x, y) into out.
php_driver_point* php_driver_point_new(double x, double y, zval* out);

// Binds the point to a statement parameter, by index or by name (pointer and length). 0, or -1
// with the driver's error thrown.
int php_driver_bind_point(CassStatement* statement, size_t index, zval* point);
int php_driver_bind_point_by_name(CassStatement* statement, const char* name, size_t name_length,
                                  zval* point);

// A new Qor\Point from a driver value of the point type. 0, or -1 with the driver's error thrown
// and out left IS_UNDEF.
int php_driver_point_from_cass_value(const CassValue* value, zval* out);

// The WKT text "POINT (x y)" and the display text "x,y": new strings owned by the caller.
zend_string* php_driver_point_to_wkt(const php_driver_point* point);
zend_string* php_driver_point_to_string(const php_driver_point* point);

#endif
