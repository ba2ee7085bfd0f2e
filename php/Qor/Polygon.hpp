// Qor\Polygon: the PHP value of the extended server's PolygonType.
#ifndef QOR_PHP_QOR_POLYGON_HPP
#define QOR_PHP_QOR_POLYGON_HPP

#include "php_driver.hpp"

#include "qor.h"

struct php_driver_polygon {
  zval rings; // a PHP array of Qor\LineString objects under the keys 0, 1, 2 ..., the exterior
              // ring first; may be shared with scripts, so it is separated before every change
  zend_object std;
};

extern "C" {
extern PHP_DRIVER_API zend_class_entry* php_driver_polygon_ce;
}

void php_driver_define_polygon();

// A new, empty Qor\Polygon into out.
php_driver_polygon* php_driver_polygon_new(zval* out);

// Binds the polygon to a statement parameter, by index or by name (pointer and length). 0, or -1
// with an exception thrown (a ring of one or two points cannot be bound).
int php_driver_bind_polygon(CassStatement* statement, size_t index, zval* polygon);
int php_driver_bind_polygon_by_name(CassStatement* statement, const char* name, size_t name_length,
                                    zval* polygon);

// A new Qor\Polygon from a driver value of the polygon type. 0, or -1 with the driver's error
// thrown and out left IS_UNDEF.
int php_driver_polygon_from_cass_value(const CassValue* value, zval* out);

// Appends the rings of an iterator that was reset with success. 0, or -1 with the driver's error
// thrown; what was appended before the failure stays.
int php_driver_polygon_from_iterator(QorPolygonIterator* iterator, php_driver_polygon* polygon);

// The WKT text and the display text: new strings owned by the caller.
zend_string* php_driver_polygon_to_wkt(php_driver_polygon* polygon);
zend_string* php_driver_polygon_to_string(php_driver_polygon* polygon);

// A new, finished driver builder of the rings, owned by the caller (qor_polygon_free); null with
// the driver's error thrown when the builder refuses them.
QorPolygon* php_driver_polygon_to_qor_polygon(php_driver_polygon* polygon);

#endif
