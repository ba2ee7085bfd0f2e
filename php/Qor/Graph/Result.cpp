/*
 * Represents one value of a graph answer as a kind and a PHP value, both set by
 * php_driver_graph_result_new. The is methods look at the kind alone, while the scalar as methods
 * convert the value. Counting, iteration and array access go through entries_of, which throws
 * unless the result is an object or array. Iteration uses the position kept inside the stored
 * array, so nested loops over one result move each other. Edges, paths and vertices are built from
 * the entries on request; points, line strings and polygons must already be stored as such.
 */
#include "Qor/Exception.hpp"
#include "Qor/LineString.hpp"
#include "Qor/Point.hpp"
#include "Qor/Polygon.hpp"
#include "util/future.hpp"
#include "util/graph.hpp"
#include "util/object.hpp"

#include <Zend/zend_exceptions.h>
#include <Zend/zend_interfaces.h>

#include "Qor/Graph/Result_arginfo.h"

zend_class_entry* php_driver_graph_result_ce = nullptr;

namespace {

zend_object_handlers handlers;

php_driver_graph_result* self_of(zval* value) {
  return php_driver_fetch<php_driver_graph_result>(value);
}

zend_object* create_object(zend_class_entry* ce) {
  auto* self =
      static_cast<php_driver_graph_result*>(zend_object_alloc(sizeof(php_driver_graph_result), ce));
  // A bare object counts as null. Its value stays undefined until php_driver_graph_result_new
  // fills it, so the readers below check for that.
  self->kind = PHP_DRIVER_GRAPH_NULL;
  ZVAL_UNDEF(&self->value);
  zend_object_std_init(&self->std, ce);
  object_properties_init(&self->std, ce);
  self->std.handlers = &handlers;
  return &self->std;
}

void free_object(zend_object* object) {
  auto* self = php_driver_fetch<php_driver_graph_result>(object);
  zval_ptr_dtor(&self->value);
  ZVAL_UNDEF(&self->value);
  zend_object_std_dtor(object);
}

// Returns fixed strings that need no freeing. A number outside the known kinds gives "unknown".
const char* kind_name(int32_t kind) {
  switch (kind) {
  case PHP_DRIVER_GRAPH_NULL: return "null";
  case PHP_DRIVER_GRAPH_BOOL: return "bool";
  case PHP_DRIVER_GRAPH_NUMBER: return "number";
  case PHP_DRIVER_GRAPH_STRING: return "string";
  case PHP_DRIVER_GRAPH_OBJECT: return "object";
  case PHP_DRIVER_GRAPH_ARRAY: return "array";
  default: return "unknown";
  }
}

// Builds what dumps show of the object: the kind as a word under "type" and the stored value under
// "value".
HashTable* get_properties(zend_object* object) {
  auto* self = php_driver_fetch<php_driver_graph_result>(object);
  HashTable* view = php_driver_graph_view(object);
  zval type;
  ZVAL_STRING(&type, kind_name(self->kind));
  php_driver_graph_view_set(view, "type", &type);
  // The object goes on using its value, so the view gets it through the copying call.
  php_driver_graph_view_set_copy(view, "value", &self->value);
  return view;
}

// A value can be an array or object with further references, so the collector must be told of it
// to break cycles. An undefined value is reported as no entries.
HashTable* get_gc(zend_object* object, zval** table, int* count) {
  auto* self = php_driver_fetch<php_driver_graph_result>(object);
  *table = &self->value;
  *count = Z_ISUNDEF(self->value) ? 0 : 1;
  return object->properties;
}

// The entries of an object or array result; null, with the DomainException thrown, otherwise.
HashTable* entries_of(zval* this_value) {
  php_driver_graph_result* self = self_of(this_value);
  // Both tests are needed: a value can be a PHP object, as return_geometry expects, and reading
  // that as an array would use the wrong pointer.
  if ((self->kind == PHP_DRIVER_GRAPH_OBJECT || self->kind == PHP_DRIVER_GRAPH_ARRAY) &&
      Z_TYPE(self->value) == IS_ARRAY) {
    return Z_ARRVAL(self->value);
  }
  zend_throw_exception_ex(php_driver_domain_exception_ce, 0,
                          "Graph result isn't an array or object");
  return nullptr;
}

// The entry at offset, or null when there is none; false with an exception thrown for an offset
// of another kind.
bool find_entry(HashTable* entries, zval* offset, zval** found) {
  // Negative integers fail this test and end in the exception below, before the cast could turn
  // them into huge indexes.
  if (Z_TYPE_P(offset) == IS_LONG && Z_LVAL_P(offset) >= 0) {
    *found = zend_hash_index_find(entries, static_cast<zend_ulong>(Z_LVAL_P(offset)));
    // True even when nothing was found: the return value speaks of the offset's type, and found
    // tells whether the entry exists.
    return true;
  }
  // The string is looked up as it stands. Unlike PHP's own array syntax, "0" isn't turned into the
  // index 0.
  if (Z_TYPE_P(offset) == IS_STRING) {
    *found = zend_hash_find(entries, Z_STR_P(offset));
    return true;
  }
  php_driver_throw_bad_argument(offset, "offset", "a positive integer or a string key");
  return false;
}

void throw_not(const char* what) {
  zend_throw_exception_ex(php_driver_domain_exception_ce, 0, "Graph result isn't %s", what);
}

// The value when it is an object of ce.
void return_geometry(zval* this_value, zval* return_value, zend_class_entry* ce, const char* what) {
  php_driver_graph_result* self = self_of(this_value);
  // Compares the class itself and not its ancestry, so an object of a subclass doesn't match.
  if (Z_TYPE(self->value) == IS_OBJECT && Z_OBJCE(self->value) == ce) {
    // The macro also returns from the function, so the exception below is reached only on a
    // mismatch.
    RETURN_COPY(&self->value);
  }
  throw_not(what);
}

} // namespace

// Takes over the caller's reference to value, so the caller must not release it afterwards. A null
// pointer stores a PHP null. The kind isn't checked against the value, so the caller has to pass a
// matching pair.
void php_driver_graph_result_new(zval* out, int32_t kind, zval* value) {
  object_init_ex(out, php_driver_graph_result_ce);
  php_driver_graph_result* self = self_of(out);
  self->kind = kind;
  if (value != nullptr) {
    ZVAL_COPY_VALUE(&self->value, value);
  } else {
    ZVAL_NULL(&self->value);
  }
}

ZEND_METHOD(Qor_Graph_Result, __construct) {
  PHP_DRIVER_PARSE_NO_ARGS();
  // Reached only through new in a script: object_init_ex, used above, doesn't run constructors.
  zend_throw_exception_ex(php_driver_logic_exception_ce, 0,
                          "Instantiation of a Qor\\Graph\\Result objects directly is not "
                          "supported.");
}

ZEND_METHOD(Qor_Graph_Result, __toString) {
  PHP_DRIVER_PARSE_NO_ARGS();
  // Hands over the string's reference without adding one. asString does the same, so the two give
  // equal text.
  RETURN_STR(php_driver_graph_result_to_string(self_of(ZEND_THIS)));
}

ZEND_METHOD(Qor_Graph_Result, asString) {
  PHP_DRIVER_PARSE_NO_ARGS();
  RETURN_STR(php_driver_graph_result_to_string(self_of(ZEND_THIS)));
}

ZEND_METHOD(Qor_Graph_Result, count) {
  PHP_DRIVER_PARSE_NO_ARGS();
  HashTable* entries = entries_of(ZEND_THIS);
  // The exception is already thrown by entries_of, so the method only has to leave. The other
  // callers rely on this as well.
  if (entries == nullptr) return;
  RETURN_LONG(zend_hash_num_elements(entries));
}

ZEND_METHOD(Qor_Graph_Result, rewind) {
  PHP_DRIVER_PARSE_NO_ARGS();
  // Since foreach calls rewind first, looping over a scalar result throws before any step is made.
  if (HashTable* entries = entries_of(ZEND_THIS)) zend_hash_internal_pointer_reset(entries);
}

ZEND_METHOD(Qor_Graph_Result, current) {
  PHP_DRIVER_PARSE_NO_ARGS();
  HashTable* entries = entries_of(ZEND_THIS);
  if (entries == nullptr) return;
  zval* entry = zend_hash_get_current_data(entries);
  // Past the end there is no entry, and null is returned without an exception.
  if (entry == nullptr) RETURN_NULL();
  // Unwraps a PHP reference, so the caller gets the plain value.
  RETURN_COPY_DEREF(entry);
}

ZEND_METHOD(Qor_Graph_Result, key) {
  PHP_DRIVER_PARSE_NO_ARGS();
  HashTable* entries = entries_of(ZEND_THIS);
  if (entries == nullptr) return;
  zend_string* name = nullptr;
  zend_ulong index = 0;
  if (zend_hash_get_current_key(entries, &name, &index) != HASH_KEY_IS_LONG) RETURN_NULL();
  RETURN_LONG(static_cast<zend_long>(index));
}

ZEND_METHOD(Qor_Graph_Result, next) {
  PHP_DRIVER_PARSE_NO_ARGS();
  if (HashTable* entries = entries_of(ZEND_THIS)) zend_hash_move_forward(entries);
}

ZEND_METHOD(Qor_Graph_Result, valid) {
  PHP_DRIVER_PARSE_NO_ARGS();
  HashTable* entries = entries_of(ZEND_THIS);
  if (entries == nullptr) return;
  // Tests whether there is an entry, not what it holds, so an entry with a null value doesn't end
  // the loop.
  RETURN_BOOL(zend_hash_get_current_data(entries) != nullptr);
}

ZEND_METHOD(Qor_Graph_Result, offsetExists) {
  zval* offset = nullptr;
  PHP_DRIVER_PARSE_ARGS("z", &offset);
  HashTable* entries = entries_of(ZEND_THIS);
  zval* found = nullptr;
  if (entries == nullptr || !find_entry(entries, offset, &found)) return;
  // An entry that holds null still exists.
  RETURN_BOOL(found != nullptr);
}

ZEND_METHOD(Qor_Graph_Result, offsetGet) {
  zval* offset = nullptr;
  PHP_DRIVER_PARSE_ARGS("z", &offset);
  HashTable* entries = entries_of(ZEND_THIS);
  zval* found = nullptr;
  if (entries == nullptr || !find_entry(entries, offset, &found)) return;
  // A missing entry gives false, with no warning or exception. offsetExists tells that apart from
  // a stored false.
  if (found == nullptr) RETURN_FALSE;
  RETURN_COPY_DEREF(found);
}

ZEND_METHOD(Qor_Graph_Result, offsetSet) {
  zval* offset = nullptr;
  zval* value = nullptr;
  PHP_DRIVER_PARSE_ARGS("zz", &offset, &value);
  // Thrown for each call, whatever the kind, since results are read-only from PHP. offsetUnset
  // does the same.
  zend_throw_exception_ex(php_driver_domain_exception_ce, 0,
                          "Cannot overwrite a row at a given offset, rows are immutable.");
}

ZEND_METHOD(Qor_Graph_Result, offsetUnset) {
  zval* offset = nullptr;
  PHP_DRIVER_PARSE_ARGS("z", &offset);
  zend_throw_exception_ex(php_driver_domain_exception_ce, 0,
                          "Cannot delete a row at a given offset, rows are immutable.");
}

// Defines one test method. The test expression is pasted in after the local variable kind, so it
// has to use that name.
#define PHP_DRIVER_GRAPH_KIND_TEST(method, test)                                                   \
  ZEND_METHOD(Qor_Graph_Result, method) {                                                          \
    PHP_DRIVER_PARSE_NO_ARGS();                                                                    \
    int32_t kind = self_of(ZEND_THIS)->kind;                                                       \
    RETURN_BOOL(test);                                                                             \
  }

// A number result answers true to both isNumber and isValue. A null result is true for isNull
// alone, as isValue covers just bool, number and string.
PHP_DRIVER_GRAPH_KIND_TEST(isNull, kind == PHP_DRIVER_GRAPH_NULL)
PHP_DRIVER_GRAPH_KIND_TEST(isValue, kind == PHP_DRIVER_GRAPH_BOOL ||
                                        kind == PHP_DRIVER_GRAPH_NUMBER ||
                                        kind == PHP_DRIVER_GRAPH_STRING)
PHP_DRIVER_GRAPH_KIND_TEST(isArray, kind == PHP_DRIVER_GRAPH_ARRAY)
PHP_DRIVER_GRAPH_KIND_TEST(isObject, kind == PHP_DRIVER_GRAPH_OBJECT)
PHP_DRIVER_GRAPH_KIND_TEST(isBool, kind == PHP_DRIVER_GRAPH_BOOL)
PHP_DRIVER_GRAPH_KIND_TEST(isNumber, kind == PHP_DRIVER_GRAPH_NUMBER)
PHP_DRIVER_GRAPH_KIND_TEST(isString, kind == PHP_DRIVER_GRAPH_STRING)

ZEND_METHOD(Qor_Graph_Result, value) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_graph_result* self = self_of(ZEND_THIS);
  // An undefined value must not reach a script, so it is turned into null.
  if (Z_ISUNDEF(self->value)) RETURN_NULL();
  RETURN_COPY(&self->value);
}

ZEND_METHOD(Qor_Graph_Result, asInt) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_graph_result* self = self_of(ZEND_THIS);
  // Follows PHP's casts and doesn't look at the kind: the string "12abc" gives 12, and a non-empty
  // array gives 1.
  RETURN_LONG(Z_ISUNDEF(self->value) ? 0 : zval_get_long(&self->value));
}

ZEND_METHOD(Qor_Graph_Result, asBool) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_graph_result* self = self_of(ZEND_THIS);
  // Uses PHP's truth rules, so the string "0" is false. The undefined check comes first and gives
  // false too.
  RETURN_BOOL(!Z_ISUNDEF(self->value) && zend_is_true(&self->value));
}

ZEND_METHOD(Qor_Graph_Result, asDouble) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_graph_result* self = self_of(ZEND_THIS);
  // A numeric string is converted as a PHP cast would do it: "1.5" gives 1.5.
  RETURN_DOUBLE(Z_ISUNDEF(self->value) ? 0.0 : zval_get_double(&self->value));
}

// Defines a method that builds a graph type from the entries. The checks run left to right, so the
// reader is called only on a real array. It fills return_value and reports success; otherwise the
// exception names the expected shape.
#define PHP_DRIVER_GRAPH_SHAPE(method, reader, what)                                               \
  ZEND_METHOD(Qor_Graph_Result, method) {                                                          \
    PHP_DRIVER_PARSE_NO_ARGS();                                                                    \
    php_driver_graph_result* self = self_of(ZEND_THIS);                                            \
    if ((self->kind == PHP_DRIVER_GRAPH_OBJECT || self->kind == PHP_DRIVER_GRAPH_ARRAY) &&         \
        Z_TYPE(self->value) == IS_ARRAY && reader(Z_ARRVAL(self->value), return_value)) {          \
      return;                                                                                      \
    }                                                                                              \
    throw_not(what);                                                                               \
  }

// Nothing is kept in the result, so each call converts the entries again.
PHP_DRIVER_GRAPH_SHAPE(asEdge, php_driver_create_graph_edge, "an edge")
PHP_DRIVER_GRAPH_SHAPE(asPath, php_driver_create_graph_path, "a path")
PHP_DRIVER_GRAPH_SHAPE(asVertex, php_driver_create_graph_vertex, "a vertex")

ZEND_METHOD(Qor_Graph_Result, asPoint) {
  PHP_DRIVER_PARSE_NO_ARGS();
  // Unlike the shapes above, a point isn't built from entries: the stored value must already be of
  // the point class.
  return_geometry(ZEND_THIS, return_value, php_driver_point_ce, "a point");
}

ZEND_METHOD(Qor_Graph_Result, asLineString) {
  PHP_DRIVER_PARSE_NO_ARGS();
  return_geometry(ZEND_THIS, return_value, php_driver_line_string_ce, "a line string");
}

ZEND_METHOD(Qor_Graph_Result, asPolygon) {
  PHP_DRIVER_PARSE_NO_ARGS();
  return_geometry(ZEND_THIS, return_value, php_driver_polygon_ce, "a polygon");
}

void php_driver_define_graph_result() {
  // Both interfaces come from the engine, which registers them before extensions start. They make
  // foreach and square brackets work on a result.
  php_driver_graph_result_ce =
      register_class_Qor_Graph_Result(zend_ce_iterator, zend_ce_arrayaccess);
  php_driver_graph_result_ce->create_object = create_object;
  // Comes before the assignments below, which replace single handlers in the table it prepares.
  php_driver_init_handlers<php_driver_graph_result>(&handlers);
  handlers.free_obj = free_object;
  handlers.get_properties = get_properties;
  handlers.get_gc = get_gc;
  handlers.compare = php_driver_compare_same_class;
}
