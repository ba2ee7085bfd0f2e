/*
 * Keeps a polygon as a PHP array of line strings, the exterior ring at index 0 and the interior
 * rings after it. Rings enter as constructor arguments, which are checked, or through
 * php_driver_polygon_from_iterator, which serves WKT text and driver values alike. They leave as
 * PHP values, as text assembled from each ring's own text, or through a QorPolygon builder shared
 * by both bind functions. Scripts may hold the same array, so code that adds rings first separates
 * it with writable. php_driver_define_polygon has to run before any polygon is made and needs
 * php_driver_custom_ce.
 */
#include "Qor/Polygon.hpp"

#include "Qor/Custom.hpp"
#include "Qor/Exception.hpp"
#include "Qor/LineString.hpp"
#include "Qor/Point.hpp"
#include "util/geometry.hpp"
#include "util/hash.hpp"
#include "util/object.hpp"
#include "util/value_object.hpp"

#include "Qor/Polygon_arginfo.h"

#include <cstdio>

zend_class_entry* php_driver_polygon_ce = nullptr;

namespace {

zend_object_handlers polygon_handlers;

php_driver_polygon* polygon_of(zval* object) {
  return php_driver_fetch<php_driver_polygon>(object);
}

zend_object* polygon_create_object(zend_class_entry* ce) {
  auto* self = static_cast<php_driver_polygon*>(zend_object_alloc(sizeof(php_driver_polygon), ce));
  // rings is an array from the start, so the other functions use it without a type check; an empty
  // array is the empty polygon.
  array_init(&self->rings);
  zend_object_std_init(&self->std, ce);
  object_properties_init(&self->std, ce);
  self->std.handlers = &polygon_handlers;
  return &self->std;
}

void polygon_free_object(zend_object* object) {
  auto* self = php_driver_fetch<php_driver_polygon>(object);
  // Drops only this object's reference: a script that got the array from rings() keeps it, and the
  // rings in it, alive.
  zval_ptr_dtor(&self->rings);
  zend_object_std_dtor(&self->std);
}

HashTable* polygon_get_properties(zend_object* object) {
  HashTable* properties = php_driver_value_properties(object);
  zval rings;
  // Shares the array and adds a reference instead of copying the rings.
  ZVAL_COPY(&rings, &php_driver_fetch<php_driver_polygon>(object)->rings);
  php_driver_value_property(properties, "rings", &rings);
  return properties;
}

// The ring count first (the fewer rings, -1), then the rings pairwise by the line-string order.
int polygon_compare(zval* a, zval* b) {
  PHP_DRIVER_COMPARE_VALUE_OBJECTS(a, b);
  HashTable* x = Z_ARRVAL(polygon_of(a)->rings);
  HashTable* y = Z_ARRVAL(polygon_of(b)->rings);
  return php_driver_geometry_compare_parts(x, y);
}

// The array, ready to be changed: a copy when a script or a property view shares it.
HashTable* writable(zval* array) {
  SEPARATE_ARRAY(array);
  return Z_ARRVAL_P(array);
}

// The reasons an argument of the constructor cannot be a ring; null when it can.
const char* ring_problem(zval* ring) {
  // The type is tested first because Z_OBJCE_P may be read only from an object.
  if (Z_TYPE_P(ring) != IS_OBJECT || Z_OBJCE_P(ring) != php_driver_line_string_ce) {
    return "an instance of Qor\\LineString";
  }
  if (zend_hash_num_elements(Z_ARRVAL(php_driver_line_string_of(ring)->points)) < 3) {
    return "a Qor\\LineString with at least three points";
  }
  return nullptr;
}

} // namespace

php_driver_polygon* php_driver_polygon_new(zval* out) {
  object_init_ex(out, php_driver_polygon_ce);
  return polygon_of(out);
}

// Appends to the polygon's rings. The iterator is a cursor and has to be read in order: for one
// ring of four points, the ring count, then the point count, then four points. On failure the
// rings read so far stay in the polygon, and the caller deals with them.
int php_driver_polygon_from_iterator(QorPolygonIterator* iterator, php_driver_polygon* polygon) {
  HashTable* rings = writable(&polygon->rings);
  cass_uint32_t ring_count = qor_polygon_iterator_num_rings(iterator);
  for (cass_uint32_t i = 0; i < ring_count; ++i) {
    zval ring;
    php_driver_line_string* record = php_driver_line_string_new(&ring);
    // Inserted while still empty: the array now owns the ring, so the early returns below leak
    // nothing. record stays valid because the array holds the same object.
    zend_hash_next_index_insert(rings, &ring);
    cass_uint32_t point_count = 0;
    if (!php_driver_geometry_check(qor_polygon_iterator_next_num_points(iterator, &point_count))) {
      return -1;
    }
    HashTable* points = writable(&record->points);
    for (cass_uint32_t j = 0; j < point_count; ++j) {
      zval point;
      php_driver_point* at = php_driver_point_new(0.0, 0.0, &point);
      // Owned by the ring before its coordinates are read, for the same reason; at still points to
      // the object and fills it in afterwards.
      zend_hash_next_index_insert(points, &point);
      double x = 0.0;
      double y = 0.0;
      if (!php_driver_geometry_check(qor_polygon_iterator_next_point(iterator, &x, &y))) {
        return -1;
      }
      at->x = x;
      at->y = y;
    }
  }
  return 0;
}

int php_driver_polygon_from_cass_value(const CassValue* value, zval* out) {
  ZVAL_UNDEF(out);
  QorPolygonIterator* iterator = qor_polygon_iterator_new();
  // Stays -1 when the reset fails, in which case no polygon has been created and out is still
  // undefined.
  int result = -1;
  if (php_driver_geometry_check(qor_polygon_iterator_reset(iterator, value))) {
    result = php_driver_polygon_from_iterator(iterator, php_driver_polygon_new(out));
    if (result != 0) {
      // Releases the partly filled polygon together with the rings it already holds.
      zval_ptr_dtor(out);
      ZVAL_UNDEF(out);
    }
  }
  // Reached on success and on failure alike, so the iterator is freed once.
  qor_polygon_iterator_free(iterator);
  return result;
}

zend_string* php_driver_polygon_to_wkt(php_driver_polygon* polygon) {
  HashTable* rings = Z_ARRVAL(polygon->rings);
  // Without rings the general form would give "POLYGON ()", so this case has its own text, 13
  // characters long.
  if (zend_hash_num_elements(rings) == 0) return zend_string_init("POLYGON EMPTY", 13, 0);
  smart_str text = {};
  smart_str_appends(&text, "POLYGON (");
  bool first = true;
  zval* ring;
  ZEND_HASH_FOREACH_VAL(rings, ring) {
    if (!first) smart_str_appends(&text, ", ");
    first = false;
    // The ring's own text without "LINESTRING ": its list of points, or EMPTY.
    zend_string* part = php_driver_line_string_to_wkt(php_driver_line_string_of(ring));
    // "LINESTRING " has 11 characters, so "LINESTRING EMPTY" contributes its last 5, "EMPTY".
    smart_str_appendl(&text, ZSTR_VAL(part) + 11, ZSTR_LEN(part) - 11);
    zend_string_release(part);
  }
  ZEND_HASH_FOREACH_END();
  smart_str_appendc(&text, ')');
  return smart_str_extract(&text);
}

// A single ring gives only the "Exterior ring: " part. With three rings, the "Interior rings:"
// heading appears once, before the second, and the second and third each get an indented line. An
// empty polygon gives an empty string.
zend_string* php_driver_polygon_to_string(php_driver_polygon* polygon) {
  smart_str text = {};
  uint32_t index = 0;
  zval* ring;
  ZEND_HASH_FOREACH_VAL(Z_ARRVAL(polygon->rings), ring) {
    if (index == 0) {
      smart_str_appends(&text, "Exterior ring: ");
    } else {
      if (index == 1) smart_str_appends(&text, "\nInterior rings:");
      smart_str_appends(&text, "\n    ");
    }
    zend_string* part = php_driver_line_string_to_string(php_driver_line_string_of(ring));
    smart_str_append(&text, part);
    zend_string_release(part);
    ++index;
  }
  ZEND_HASH_FOREACH_END();
  return smart_str_extract(&text);
}

// Returns a finished builder that the caller must free, or null with the builder already freed and
// the error thrown.
QorPolygon* php_driver_polygon_to_qor_polygon(php_driver_polygon* polygon) {
  QorPolygon* builder = qor_polygon_new();
  zval* ring;
  ZEND_HASH_FOREACH_VAL(Z_ARRVAL(polygon->rings), ring) {
    // Opens a ring; the points added next belong to it until another ring is started or the
    // polygon is finished.
    if (!php_driver_geometry_check(qor_polygon_start_ring(builder))) {
      qor_polygon_free(builder);
      return nullptr;
    }
    zval* point;
    ZEND_HASH_FOREACH_VAL(Z_ARRVAL(php_driver_line_string_of(ring)->points), point) {
      const php_driver_point* at = php_driver_fetch<php_driver_point>(point);
      qor_polygon_add_point(builder, at->x, at->y);
    }
    ZEND_HASH_FOREACH_END();
  }
  ZEND_HASH_FOREACH_END();
  // Must come after the last point and before the builder is bound.
  if (!php_driver_geometry_check(qor_polygon_finish(builder))) {
    qor_polygon_free(builder);
    return nullptr;
  }
  return builder;
}

int php_driver_bind_polygon(CassStatement* statement, size_t index, zval* polygon) {
  QorPolygon* builder = php_driver_polygon_to_qor_polygon(polygon_of(polygon));
  if (builder == nullptr) return -1;
  // The result is kept so that the builder can be freed before the error is checked and thrown.
  CassError rc = cass_statement_bind_qor_polygon(statement, index, builder);
  qor_polygon_free(builder);
  return php_driver_geometry_check(rc) ? 0 : -1;
}

int php_driver_bind_polygon_by_name(CassStatement* statement, const char* name, size_t name_length,
                                    zval* polygon) {
  QorPolygon* builder = php_driver_polygon_to_qor_polygon(polygon_of(polygon));
  if (builder == nullptr) return -1;
  CassError rc = cass_statement_bind_qor_polygon_by_name_n(statement, name, name_length, builder);
  qor_polygon_free(builder);
  return php_driver_geometry_check(rc) ? 0 : -1;
}

ZEND_METHOD(Qor_Polygon, __construct) {
  zval* args = nullptr;
  int count = 0;
  PHP_DRIVER_PARSE_ARGS("*", &args, &count);
  php_driver_polygon* self = polygon_of(ZEND_THIS);
  // No arguments make a valid, empty polygon.
  if (count == 0) return;
  // Only a lone string is WKT. A string among several arguments goes to the ring check and is
  // refused.
  if (count == 1 && Z_TYPE(args[0]) == IS_STRING) {
    QorPolygonIterator* iterator = qor_polygon_iterator_new();
    CassError rc =
        qor_polygon_iterator_reset_with_wkt_n(iterator, Z_STRVAL(args[0]), Z_STRLEN(args[0]));
    // A reading error after a good reset is thrown first and becomes the previous exception.
    if (rc != CASS_OK || php_driver_polygon_from_iterator(iterator, self) != 0) {
      php_driver_throw_bad_argument(&args[0], "Argument 1", "valid WKT for a Polygon");
    }
    qor_polygon_iterator_free(iterator);
    return;
  }
  // All arguments are checked before any is stored, so a bad third ring does not leave the first
  // two in the polygon.
  for (int i = 0; i < count; ++i) {
    if (const char* problem = ring_problem(&args[i])) {
      char name[32];
      snprintf(name, sizeof(name), "Argument %d", i + 1);
      php_driver_throw_bad_argument(&args[i], name, problem);
      return;
    }
  }
  HashTable* rings = writable(&self->rings);
  for (int i = 0; i < count; ++i) {
    // The arguments belong to the call, so the array needs a reference of its own to each ring.
    Z_ADDREF(args[i]);
    zend_hash_next_index_insert(rings, &args[i]);
  }
}

ZEND_METHOD(Qor_Polygon, type) {
  // Arguments are ignored.
  php_driver_geometry_type(PHP_DRIVER_TYPE_CACHE_POLYGON, PHP_DRIVER_POLYGON_CLASS,
                           sizeof(PHP_DRIVER_POLYGON_CLASS) - 1, return_value);
}

ZEND_METHOD(Qor_Polygon, rings) {
  PHP_DRIVER_PARSE_NO_ARGS();
  // The script gets the same array with one more reference; writing to it there makes a copy and
  // leaves the polygon unchanged.
  RETURN_COPY(&polygon_of(ZEND_THIS)->rings);
}

ZEND_METHOD(Qor_Polygon, exteriorRing) {
  PHP_DRIVER_PARSE_NO_ARGS();
  zval* ring = zend_hash_index_find(Z_ARRVAL(polygon_of(ZEND_THIS)->rings), 0);
  // An empty polygon has no index 0 and gives null.
  if (ring == nullptr) RETURN_NULL();
  RETURN_COPY(ring);
}

ZEND_METHOD(Qor_Polygon, interiorRings) {
  PHP_DRIVER_PARSE_NO_ARGS();
  HashTable* rings = Z_ARRVAL(polygon_of(ZEND_THIS)->rings);
  array_init(return_value);
  zend_ulong index;
  zval* ring;
  ZEND_HASH_FOREACH_NUM_KEY_VAL(rings, index, ring) {
    // Skips the exterior ring. The others are numbered again from 0, so ring 1 of the polygon is
    // element 0 of the result.
    if (index == 0) continue;
    Z_ADDREF_P(ring);
    add_next_index_zval(return_value, ring);
  }
  ZEND_HASH_FOREACH_END();
}

ZEND_METHOD(Qor_Polygon, ring) {
  zend_long index = 0;
  PHP_DRIVER_PARSE_ARGS("l", &index);
  // A negative index becomes a huge unsigned one, -1 turning into the largest zend_ulong, so it is
  // not found and gives null like any index past the end.
  zval* ring =
      zend_hash_index_find(Z_ARRVAL(polygon_of(ZEND_THIS)->rings), static_cast<zend_ulong>(index));
  if (ring == nullptr) RETURN_NULL();
  RETURN_COPY(ring);
}

ZEND_METHOD(Qor_Polygon, wkt) {
  PHP_DRIVER_PARSE_NO_ARGS();
  RETURN_STR(php_driver_polygon_to_wkt(polygon_of(ZEND_THIS)));
}

ZEND_METHOD(Qor_Polygon, __toString) {
  PHP_DRIVER_PARSE_NO_ARGS();
  RETURN_STR(php_driver_polygon_to_string(polygon_of(ZEND_THIS)));
}

void php_driver_define_polygon() {
  php_driver_polygon_ce = register_class_Qor_Polygon(php_driver_custom_ce);
  php_driver_polygon_ce->create_object = polygon_create_object;
  php_driver_init_handlers<php_driver_polygon>(&polygon_handlers);
  // Needed because each polygon owns a reference to its ring array, which the standard handler
  // knows nothing about.
  polygon_handlers.free_obj = polygon_free_object;
  polygon_handlers.get_properties = polygon_get_properties;
  polygon_handlers.get_gc = php_driver_value_get_gc;
  polygon_handlers.compare = polygon_compare;
}
