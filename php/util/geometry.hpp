// What the three geometry classes (Qor\Point, Qor\LineString, Qor\Polygon) share: their numbers in
// text, the request's cached Type of each, and the report of a driver error.
#ifndef QOR_PHP_UTIL_GEOMETRY_HPP
#define QOR_PHP_UTIL_GEOMETRY_HPP

#include "php_driver.hpp"

#include <Zend/zend_smart_str.h>

// The three custom class names of the extended server's geometry types.
#define PHP_DRIVER_POINT_CLASS "org.apache.cassandra.db.marshal.PointType"
#define PHP_DRIVER_LINE_STRING_CLASS "org.apache.cassandra.db.marshal.LineStringType"
#define PHP_DRIVER_POLYGON_CLASS "org.apache.cassandra.db.marshal.PolygonType"

// Appends the number as printf's "%.17g" writes it in the C locale ("1", "2.5",
// "0.10000000000000001", "1e+20", "inf", "nan"), whatever LC_NUMERIC the script has set: a
// decimal comma would run into the commas that separate the points of a text.
void php_driver_geometry_append_number(smart_str* text, double value);

// The request's cached Qor\Type\Custom of a geometry slot of the Type cache, made on first use
// from the class name, with one more reference, into out.
void php_driver_geometry_type(php_driver_type_cache_slot slot, const char* class_name,
                              size_t class_name_length, zval* out);

// The result of a driver call: true for CASS_OK, otherwise false after throwing the exception
// mapped for the code with the driver's text for it.
bool php_driver_geometry_check(CassError rc);

// The order of two line strings' points or two polygons' rings: the count first (the fewer, -1),
// then the parts pairwise in order.
int php_driver_geometry_compare_parts(HashTable* x, HashTable* y);

#endif
