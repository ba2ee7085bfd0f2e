// Qor\LineString: the PHP value of the extended server's LineStringType.
#ifndef QOR_PHP_QOR_LINE_STRING_HPP
#define QOR_PHP_QOR_LINE_STRING_HPP

#include "php_driver.hpp"

#include "qor.h"

struct php_driver_line_string {
  zval points; // a PHP array of Qor\Point objects under the keys 0, 1, 2 ...; may be shared
               // with scripts, so it is separated before every change
  zend_object std;
};

extern "C" {
extern PHP_DRIVER_API zend_class_entry* php_driver_line_string_ce;
}

void php_driver_define_line_string();

// A new, empty Qor\LineString into out.
php_driver_line_string* php_driver_line_string_new(zval* out);

// Binds the line string to a statement parameter, by index or by name (pointer and length). 0, or
// -1 with an exception thrown (a line string of exactly one point cannot be bound).
int php_driver_bind_line_string(CassStatement* statement, size_t index, zval* line_string);
int php_driver_bind_line_string_by_name(CassStatement* statement, const char* name,
                                        size_t name_length, zval* line_string);

// A new Qor\LineString from a driver value of the line-string type. 0, or -1 with the driver's
// error thrown and out left IS_UNDEF.
int php_driver_line_string_from_cass_value(const CassValue* value, zval* out);

// Appends the points of an iterator that was reset with success. 0, or -1 with the driver's
// error thrown; the points appended before the failure stay, the failing one with (0, 0).
int php_driver_line_string_from_iterator(QorLineStringIterator* iterator,
                                         php_driver_line_string* line_string);

// The WKT text and the display text: new strings owned by the caller.
zend_string* php_driver_line_string_to_wkt(php_driver_line_string* line_string);
zend_string* php_driver_line_string_to_string(php_driver_line_string* line_string);

// A new, finished driver builder of the points, owned by the caller (qor_line_string_free); null
// with the driver's error thrown when the builder refuses them.
QorLineString* php_driver_line_string_to_qor_line_string(php_driver_line_string* line_string);

// The record of a Qor\LineString object.
php_driver_line_string* php_driver_line_string_of(zval* object);

#endif
