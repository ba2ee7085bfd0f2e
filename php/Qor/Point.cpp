/*
 * Holds two doubles as a PHP value and carries them between scripts, driver values, statement
 * parameters and text. A script sets them through the constructor, from WKT or from two numbers; a
 * driver value arrives through php_driver_point_from_cass_value, which builds the object with
 * php_driver_point_new. Binding, comparison and text output then read the same two fields.
 * php_driver_define_point has to run before any point is made, because it sets the class entry and
 * fills the handler table that each new object points to, and it needs php_driver_custom_ce
 * registered first.
 */
#include "Qor/Point.hpp"

#include "Qor/Custom.hpp"
#include "Qor/Exception.hpp"
#include "util/geometry.hpp"
#include "util/hash.hpp"
#include "util/object.hpp"
#include "util/value_object.hpp"

#include "Qor/Point_arginfo.h"

#include <Zend/zend_exceptions.h>
#include <ext/spl/spl_exceptions.h>

#include <cstdio>

zend_class_entry* php_driver_point_ce = nullptr;

namespace {

zend_object_handlers point_handlers;

php_driver_point* point_of(zval* object) {
  return php_driver_fetch<php_driver_point>(object);
}

// Called by the engine for every new point, before any constructor. The two doubles own nothing,
// so the class sets no free handler of its own.
zend_object* point_create_object(zend_class_entry* ce) {
  auto* self = static_cast<php_driver_point*>(zend_object_alloc(sizeof(php_driver_point), ce));
  self->x = 0.0;
  self->y = 0.0;
  zend_object_std_init(&self->std, ce);
  object_properties_init(&self->std, ce);
  self->std.handlers = &point_handlers;
  return &self->std;
}

// Writes the current fields into the property table at each call, so a dump shows x and y although
// they are not declared properties.
HashTable* point_get_properties(zend_object* object) {
  HashTable* properties = php_driver_value_properties(object);
  const php_driver_point* self = php_driver_fetch<php_driver_point>(object);
  zval value;
  ZVAL_DOUBLE(&value, self->x);
  php_driver_value_property(properties, "x", &value);
  ZVAL_DOUBLE(&value, self->y);
  php_driver_value_property(properties, "y", &value);
  return properties;
}

// -1 when a's coordinate is the smaller, 1 when it is the greater or either is NaN, 0 when equal.
int compare_coordinate(double a, double b) {
  if (a < b) return -1;
  if (a == b) return 0;
  return 1;
}

// x first, then y.
int point_compare(zval* a, zval* b) {
  PHP_DRIVER_COMPARE_VALUE_OBJECTS(a, b);
  const php_driver_point* x = point_of(a);
  const php_driver_point* y = point_of(b);
  // y matters only when the x values are equal: (1, 5) sorts before (2, 0) but after (1, 2). With
  // a NaN in x the result is 1 whichever point comes first.
  int result = compare_coordinate(x->x, y->x);
  return result != 0 ? result : compare_coordinate(x->y, y->y);
}

// A PHP int or float as a double; otherwise the bad-argument report naming its position.
bool coordinate_from(zval* value, int position, double* out) {
  // Nothing is coerced: the string "3" is refused. Integers beyond 2^53 may be rounded by the
  // conversion.
  if (Z_TYPE_P(value) == IS_LONG) {
    *out = static_cast<double>(Z_LVAL_P(value));
    return true;
  }
  if (Z_TYPE_P(value) == IS_DOUBLE) {
    *out = Z_DVAL_P(value);
    return true;
  }
  // "Argument " takes 9 characters and an int at most 11, so 32 bytes are enough.
  char name[32];
  snprintf(name, sizeof(name), "Argument %d", position);
  php_driver_throw_bad_argument(value, name, "a long or a double");
  return false;
}

} // namespace

// The returned pointer is borrowed from out and lasts only as long as the object does.
php_driver_point* php_driver_point_new(double x, double y, zval* out) {
  object_init_ex(out, php_driver_point_ce);
  php_driver_point* self = point_of(out);
  self->x = x;
  self->y = y;
  return self;
}

// Does not check the class of the zval, so the caller must already know that it is a Qor\Point.
int php_driver_bind_point(CassStatement* statement, size_t index, zval* point) {
  const php_driver_point* self = point_of(point);
  return php_driver_geometry_check(
             cass_statement_bind_qor_point(statement, index, self->x, self->y))
             ? 0
             : -1;
}

int php_driver_bind_point_by_name(CassStatement* statement, const char* name, size_t name_length,
                                  zval* point) {
  const php_driver_point* self = point_of(point);
  return php_driver_geometry_check(cass_statement_bind_qor_point_by_name_n(
             statement, name, name_length, self->x, self->y))
             ? 0
             : -1;
}

int php_driver_point_from_cass_value(const CassValue* value, zval* out) {
  ZVAL_UNDEF(out);
  double x = 0.0;
  double y = 0.0;
  // The object is made only after the read succeeds, so a failure leaves nothing to release.
  if (!php_driver_geometry_check(cass_value_get_qor_point(value, &x, &y))) return -1;
  php_driver_point_new(x, y, out);
  return 0;
}

zend_string* php_driver_point_to_wkt(const php_driver_point* point) {
  smart_str text = {};
  smart_str_appends(&text, "POINT (");
  php_driver_geometry_append_number(&text, point->x);
  smart_str_appendc(&text, ' ');
  php_driver_geometry_append_number(&text, point->y);
  smart_str_appendc(&text, ')');
  // Terminates the text and passes its buffer to the caller, so there is no smart_str to free.
  return smart_str_extract(&text);
}

zend_string* php_driver_point_to_string(const php_driver_point* point) {
  smart_str text = {};
  php_driver_geometry_append_number(&text, point->x);
  smart_str_appendc(&text, ',');
  php_driver_geometry_append_number(&text, point->y);
  return smart_str_extract(&text);
}

ZEND_METHOD(Qor_Point, __construct) {
  zval* args = nullptr;
  int count = 0;
  PHP_DRIVER_PARSE_ARGS("*", &args, &count);
  php_driver_point* self = point_of(ZEND_THIS);
  // One string is read as WKT and two arguments as numbers. Anything else, such as no argument or
  // a single number, ends in the exception below.
  if (count == 1 && Z_TYPE(args[0]) == IS_STRING) {
    double x = 0.0;
    double y = 0.0;
    // Parsed into locals, so bad text leaves the object's own fields as they were.
    if (qor_point_from_wkt_n(Z_STRVAL(args[0]), Z_STRLEN(args[0]), &x, &y) != CASS_OK) {
      php_driver_throw_bad_argument(&args[0], "Argument 1", "valid WKT for a Point");
      return;
    }
    self->x = x;
    self->y = y;
  } else if (count == 2) {
    double x = 0.0;
    double y = 0.0;
    // The first bad argument stops the check, so only one exception is thrown and neither field is
    // changed.
    if (!coordinate_from(&args[0], 1, &x) || !coordinate_from(&args[1], 2, &y)) return;
    self->x = x;
    self->y = y;
  } else {
    zend_throw_exception_ex(
        spl_ce_BadFunctionCallException, 0,
        "A Point may only be constructed with 1 string argument (WKT) or 2 numbers (x,y)");
  }
}

ZEND_METHOD(Qor_Point, type) {
  // Arguments are ignored.
  php_driver_geometry_type(PHP_DRIVER_TYPE_CACHE_POINT, PHP_DRIVER_POINT_CLASS,
                           sizeof(PHP_DRIVER_POINT_CLASS) - 1, return_value);
}

ZEND_METHOD(Qor_Point, x) {
  PHP_DRIVER_PARSE_NO_ARGS();
  RETURN_DOUBLE(point_of(ZEND_THIS)->x);
}

ZEND_METHOD(Qor_Point, y) {
  PHP_DRIVER_PARSE_NO_ARGS();
  RETURN_DOUBLE(point_of(ZEND_THIS)->y);
}

ZEND_METHOD(Qor_Point, wkt) {
  PHP_DRIVER_PARSE_NO_ARGS();
  // RETURN_STR hands over the new string without adding a reference.
  RETURN_STR(php_driver_point_to_wkt(point_of(ZEND_THIS)));
}

ZEND_METHOD(Qor_Point, __toString) {
  PHP_DRIVER_PARSE_NO_ARGS();
  RETURN_STR(php_driver_point_to_string(point_of(ZEND_THIS)));
}

void php_driver_define_point() {
  // Qor\Point extends Qor\Custom, so that entry has to exist by now.
  php_driver_point_ce = register_class_Qor_Point(php_driver_custom_ce);
  php_driver_point_ce->create_object = point_create_object;
  php_driver_init_handlers<php_driver_point>(&point_handlers);
  point_handlers.get_properties = point_get_properties;
  point_handlers.get_gc = php_driver_value_get_gc;
  point_handlers.compare = point_compare;
}
