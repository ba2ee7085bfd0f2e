/*
 * Implements the line-string value as an object that owns one PHP array of Qor\Point objects.
 * Points arrive as constructor arguments, or through a driver iterator that reads either WKT or a
 * value from the server. They leave as WKT, as display text, or as a driver builder that is bound
 * to a statement and then freed. The array may be shared with scripts and property views, so code
 * that adds points first goes through writable_points.
 */
#include "Qor/LineString.hpp"

#include "Qor/Custom.hpp"
#include "Qor/Exception.hpp"
#include "Qor/Point.hpp"
#include "util/geometry.hpp"
#include "util/hash.hpp"
#include "util/object.hpp"
#include "util/value_object.hpp"

#include "Qor/LineString_arginfo.h"

#include <Zend/zend_exceptions.h>
#include <ext/spl/spl_exceptions.h>

#include <cstdio>

zend_class_entry* php_driver_line_string_ce = nullptr;

namespace {

zend_object_handlers line_string_handlers;

zend_object* line_string_create_object(zend_class_entry* ce) {
  auto* self =
      static_cast<php_driver_line_string*>(zend_object_alloc(sizeof(php_driver_line_string), ce));
  // The array exists from the start, so the other functions can use Z_ARRVAL even when the
  // constructor added nothing or failed.
  array_init(&self->points);
  zend_object_std_init(&self->std, ce);
  object_properties_init(&self->std, ce);
  self->std.handlers = &line_string_handlers;
  return &self->std;
}

void line_string_free_object(zend_object* object) {
  auto* self = php_driver_fetch<php_driver_line_string>(object);
  // Drops only this object's reference; an array that a script got from points() lives on.
  zval_ptr_dtor(&self->points);
  zend_object_std_dtor(&self->std);
}

HashTable* line_string_get_properties(zend_object* object) {
  HashTable* properties = php_driver_value_properties(object);
  zval points;
  // The view takes a counted reference to the same array rather than a copy, which is one reason
  // why writable_points has to separate before a change.
  ZVAL_COPY(&points, &php_driver_fetch<php_driver_line_string>(object)->points);
  php_driver_value_property(properties, "points", &points);
  return properties;
}

// The point count first (the fewer points, -1), then the points pairwise in order.
int line_string_compare(zval* a, zval* b) {
  PHP_DRIVER_COMPARE_VALUE_OBJECTS(a, b);
  HashTable* x = Z_ARRVAL(php_driver_line_string_of(a)->points);
  HashTable* y = Z_ARRVAL(php_driver_line_string_of(b)->points);
  return php_driver_geometry_compare_parts(x, y);
}

// The points array, ready to be changed: a copy when a script or a property view shares it.
HashTable* writable_points(php_driver_line_string* self) {
  // Copies the array only when its reference count is above one. Without this, adding a point
  // would also change an array already handed out.
  SEPARATE_ARRAY(&self->points);
  return Z_ARRVAL(self->points);
}

} // namespace

php_driver_line_string* php_driver_line_string_of(zval* object) {
  return php_driver_fetch<php_driver_line_string>(object);
}

php_driver_line_string* php_driver_line_string_new(zval* out) {
  object_init_ex(out, php_driver_line_string_ce);
  return php_driver_line_string_of(out);
}

// The iterator must have been reset with success, since its point count is trusted for the loop.
int php_driver_line_string_from_iterator(QorLineStringIterator* iterator,
                                         php_driver_line_string* line_string) {
  HashTable* points = writable_points(line_string);
  cass_uint32_t count = qor_line_string_iterator_num_points(iterator);
  for (cass_uint32_t i = 0; i < count; ++i) {
    zval point;
    php_driver_point* record = php_driver_point_new(0.0, 0.0, &point);
    // The array takes over the reference in point. record stays valid even if the array grows,
    // because it points into the object and not into the array's storage.
    zend_hash_next_index_insert(points, &point);
    double x = 0.0;
    double y = 0.0;
    // The point is already in the array when its coordinates are read. If the second of three
    // reads fails, the array holds the first point and one at (0, 0), and the third is never
    // created.
    if (!php_driver_geometry_check(qor_line_string_iterator_next_point(iterator, &x, &y))) {
      return -1;
    }
    record->x = x;
    record->y = y;
  }
  return 0;
}

int php_driver_line_string_from_cass_value(const CassValue* value, zval* out) {
  // Set before anything can fail, so that a failed reset also leaves out undefined.
  ZVAL_UNDEF(out);
  QorLineStringIterator* iterator = qor_line_string_iterator_new();
  int result = -1;
  if (php_driver_geometry_check(qor_line_string_iterator_reset(iterator, value))) {
    result = php_driver_line_string_from_iterator(iterator, php_driver_line_string_new(out));
    // Releasing the object discards the points read before the failure, so the caller never sees a
    // partial line string.
    if (result != 0) {
      zval_ptr_dtor(out);
      ZVAL_UNDEF(out);
    }
  }
  qor_line_string_iterator_free(iterator);
  return result;
}

// Writes the coordinates of a point with a space between them and a comma between points, so two
// points have the shape LINESTRING (x y, x y).
zend_string* php_driver_line_string_to_wkt(php_driver_line_string* line_string) {
  HashTable* points = Z_ARRVAL(line_string->points);
  // Without points there is no list to put in parentheses, and WKT has the word EMPTY for that. 16
  // is the length of the text without its terminator.
  if (zend_hash_num_elements(points) == 0) return zend_string_init("LINESTRING EMPTY", 16, 0);
  smart_str text = {};
  smart_str_appends(&text, "LINESTRING (");
  bool first = true;
  zval* point;
  ZEND_HASH_FOREACH_VAL(points, point) {
    const php_driver_point* record = php_driver_fetch<php_driver_point>(point);
    if (!first) smart_str_appends(&text, ", ");
    first = false;
    php_driver_geometry_append_number(&text, record->x);
    smart_str_appendc(&text, ' ');
    php_driver_geometry_append_number(&text, record->y);
  }
  ZEND_HASH_FOREACH_END();
  smart_str_appendc(&text, ')');
  // Ends the text with its terminator and passes ownership of the string to the caller.
  return smart_str_extract(&text);
}

zend_string* php_driver_line_string_to_string(php_driver_line_string* line_string) {
  smart_str text = {};
  bool first = true;
  zval* point;
  ZEND_HASH_FOREACH_VAL(Z_ARRVAL(line_string->points), point) {
    if (!first) smart_str_appends(&text, " to ");
    first = false;
    zend_string* part = php_driver_point_to_string(php_driver_fetch<php_driver_point>(point));
    smart_str_append(&text, part);
    // smart_str_append copied the characters, so the part is released here or it would leak on
    // each turn.
    zend_string_release(part);
  }
  ZEND_HASH_FOREACH_END();
  // The buffer is allocated by the first append, so it is still null when there are no points.
  if (text.s == nullptr) return ZSTR_EMPTY_ALLOC();
  return smart_str_extract(&text);
}

QorLineString* php_driver_line_string_to_qor_line_string(php_driver_line_string* line_string) {
  QorLineString* builder = qor_line_string_new();
  HashTable* points = Z_ARRVAL(line_string->points);
  // Only reserves room from the count known here; the points are still added one by one.
  qor_line_string_reserve(builder, zend_hash_num_elements(points));
  zval* point;
  ZEND_HASH_FOREACH_VAL(points, point) {
    const php_driver_point* record = php_driver_fetch<php_driver_point>(point);
    qor_line_string_add_point(builder, record->x, record->y);
  }
  ZEND_HASH_FOREACH_END();
  // The builder checks the line as a whole at this step. On refusal it is freed here, as the
  // caller gets null and has nothing to release.
  if (!php_driver_geometry_check(qor_line_string_finish(builder))) {
    qor_line_string_free(builder);
    return nullptr;
  }
  return builder;
}

int php_driver_bind_line_string(CassStatement* statement, size_t index, zval* line_string) {
  QorLineString* builder =
      php_driver_line_string_to_qor_line_string(php_driver_line_string_of(line_string));
  if (builder == nullptr) return -1;
  CassError rc = cass_statement_bind_qor_line_string(statement, index, builder);
  // Freed whatever the bind answered, and before rc is turned into an exception, so both outcomes
  // release the builder.
  qor_line_string_free(builder);
  return php_driver_geometry_check(rc) ? 0 : -1;
}

// Works like the bind by index, but the name comes with its length and needs no terminator.
int php_driver_bind_line_string_by_name(CassStatement* statement, const char* name,
                                        size_t name_length, zval* line_string) {
  QorLineString* builder =
      php_driver_line_string_to_qor_line_string(php_driver_line_string_of(line_string));
  if (builder == nullptr) return -1;
  CassError rc =
      cass_statement_bind_qor_line_string_by_name_n(statement, name, name_length, builder);
  qor_line_string_free(builder);
  return php_driver_geometry_check(rc) ? 0 : -1;
}

// The argument count picks the meaning: none leaves the line empty, one must be a WKT string, and
// two or more must be points. A single Qor\Point is therefore refused, since a line needs two.
ZEND_METHOD(Qor_LineString, __construct) {
  zval* args = nullptr;
  int count = 0;
  PHP_DRIVER_PARSE_ARGS("*", &args, &count);
  php_driver_line_string* self = php_driver_line_string_of(ZEND_THIS);
  if (count == 0) return;
  if (count == 1) {
    if (Z_TYPE(args[0]) != IS_STRING) {
      zend_throw_exception_ex(spl_ce_BadFunctionCallException, 0,
                              "A line-string must have at least two points or be empty");
      return;
    }
    QorLineStringIterator* iterator = qor_line_string_iterator_new();
    CassError rc =
        qor_line_string_iterator_reset_with_wkt_n(iterator, Z_STRVAL(args[0]), Z_STRLEN(args[0]));
    // A reading error after a good reset is thrown first and becomes the previous exception.
    if (rc != CASS_OK || php_driver_line_string_from_iterator(iterator, self) != 0) {
      php_driver_throw_bad_argument(&args[0], "Argument 1", "valid WKT for a LineString");
    }
    qor_line_string_iterator_free(iterator);
    return;
  }
  // All arguments are checked before the first is stored, so a bad one in third place does not
  // leave two points behind. The class must be exactly Qor\Point.
  for (int i = 0; i < count; ++i) {
    if (Z_TYPE(args[i]) != IS_OBJECT || Z_OBJCE(args[i]) != php_driver_point_ce) {
      char name[32];
      // Scripts count arguments from one, so i = 1 is reported as "Argument 2".
      snprintf(name, sizeof(name), "Argument %d", i + 1);
      php_driver_throw_bad_argument(&args[i], name, "an instance of Qor\\Point");
      return;
    }
  }
  HashTable* points = writable_points(self);
  for (int i = 0; i < count; ++i) {
    // The argument belongs to the call frame, and the array needs a reference of its own.
    Z_ADDREF(args[i]);
    zend_hash_next_index_insert(points, &args[i]);
  }
}

ZEND_METHOD(Qor_LineString, type) {
  // Arguments are ignored.
  php_driver_geometry_type(PHP_DRIVER_TYPE_CACHE_LINE_STRING, PHP_DRIVER_LINE_STRING_CLASS,
                           sizeof(PHP_DRIVER_LINE_STRING_CLASS) - 1, return_value);
}

ZEND_METHOD(Qor_LineString, points) {
  PHP_DRIVER_PARSE_NO_ARGS();
  // Returns the stored array with one more reference; a script that writes to it gets its own copy
  // by PHP's copy-on-write.
  RETURN_COPY(&php_driver_line_string_of(ZEND_THIS)->points);
}

ZEND_METHOD(Qor_LineString, point) {
  zend_long index = 0;
  PHP_DRIVER_PARSE_ARGS("l", &index);
  // A negative index becomes a huge unsigned key: -1 turns into the largest one. The keys run from
  // 0 upward, so it is not found and the answer is null, as for an index past the end.
  zval* point = zend_hash_index_find(Z_ARRVAL(php_driver_line_string_of(ZEND_THIS)->points),
                                     static_cast<zend_ulong>(index));
  if (point == nullptr) RETURN_NULL();
  RETURN_COPY(point);
}

ZEND_METHOD(Qor_LineString, wkt) {
  PHP_DRIVER_PARSE_NO_ARGS();
  RETURN_STR(php_driver_line_string_to_wkt(php_driver_line_string_of(ZEND_THIS)));
}

ZEND_METHOD(Qor_LineString, __toString) {
  PHP_DRIVER_PARSE_NO_ARGS();
  RETURN_STR(php_driver_line_string_to_string(php_driver_line_string_of(ZEND_THIS)));
}

// The class entry of Qor\Custom has to exist already, because it becomes the parent. The handlers
// are filled in after the shared setup, and before a script can create an object.
void php_driver_define_line_string() {
  php_driver_line_string_ce = register_class_Qor_LineString(php_driver_custom_ce);
  php_driver_line_string_ce->create_object = line_string_create_object;
  php_driver_init_handlers<php_driver_line_string>(&line_string_handlers);
  // Needed because the record owns the points array, which the engine's default free handler does
  // not know about.
  line_string_handlers.free_obj = line_string_free_object;
  line_string_handlers.get_properties = line_string_get_properties;
  line_string_handlers.get_gc = php_driver_value_get_gc;
  line_string_handlers.compare = line_string_compare;
}
