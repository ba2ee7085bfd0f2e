// Graph results of the driver as PHP values, converted whole when the result set is made.
#include "Qor/Exception.hpp"
#include "Qor/LineString.hpp"
#include "Qor/Point.hpp"
#include "Qor/Polygon.hpp"
#include "util/graph.hpp"

#include <Zend/zend_exceptions.h>

namespace {

// Gives the failing paths one line to return: the exception is thrown here and -1 goes up the call
// chain. Callers that receive -1 pass it on without throwing again.
int fail(const char* message) {
  zend_throw_exception_ex(php_driver_runtime_exception_ce, 0, "%s", message);
  return -1;
}

} // namespace

// Tries the text as a point, then a line string, then a polygon, and keeps it as a plain string
// when none of them matches. Returns 0 with a value in out, or -1 with out undefined.
int php_driver_read_graph_string(const QorGraphResult* result, zval* out) {
  double x = 0;
  double y = 0;
  if (qor_graph_result_as_point(result, &x, &y) == CASS_OK) {
    php_driver_point_new(x, y, out);
    return 0;
  }
  // The module's two iterators serve every conversion; each use resets them first.
  QorLineStringIterator* line_string = PHP_DRIVER_G(line_string_iterator);
  if (line_string != nullptr && qor_graph_result_as_line_string(result, line_string) == CASS_OK) {
    // The new object is placed in out before the iterator fills it, because the argument is
    // evaluated first. A failure therefore leaves a partly built object behind, which has to be
    // released here.
    if (php_driver_line_string_from_iterator(line_string, php_driver_line_string_new(out)) != 0) {
      zval_ptr_dtor(out);
      // Marks out as empty after the release, so a caller that looks at it doesn't release the
      // same object twice.
      ZVAL_UNDEF(out);
      return -1;
    }
    return 0;
  }
  QorPolygonIterator* polygon = PHP_DRIVER_G(polygon_iterator);
  if (polygon != nullptr && qor_graph_result_as_polygon(result, polygon) == CASS_OK) {
    if (php_driver_polygon_from_iterator(polygon, php_driver_polygon_new(out)) != 0) {
      zval_ptr_dtor(out);
      ZVAL_UNDEF(out);
      return -1;
    }
    return 0;
  }
  size_t length = 0;
  const char* text = qor_graph_result_get_string(result, &length);
  // Copies exactly length bytes, so the PHP string outlives the driver's result and keeps any NUL
  // inside. A null text becomes "".
  ZVAL_STRINGL(out, text != nullptr ? text : "", text != nullptr ? length : 0);
  return 0;
}

// Converts one result and, through recursion, its children, each wrapped in a result object of its
// own. For {"a":[1]} the object is read at depth 0, the array at depth 1 and the number at depth
// 2.
int php_driver_create_graph_result(const QorGraphResult* result, int depth, zval* out) {
  // Stays undefined until the last step, so after a -1 the caller has nothing to release.
  ZVAL_UNDEF(out);
  zval value;
  QorGraphResultType kind = qor_graph_result_type(result);
  switch (kind) {
  case QOR_GRAPH_RESULT_TYPE_NULL: ZVAL_NULL(&value); break;
  case QOR_GRAPH_RESULT_TYPE_BOOL: ZVAL_BOOL(&value, qor_graph_result_get_bool(result)); break;
  case QOR_GRAPH_RESULT_TYPE_NUMBER:
    // The narrower integer test comes first; a number that is neither int32 nor int64 is read as a
    // double.
    if (qor_graph_result_is_int32(result)) {
      ZVAL_LONG(&value, qor_graph_result_get_int32(result));
    } else if (qor_graph_result_is_int64(result)) {
      ZVAL_LONG(&value, static_cast<zend_long>(qor_graph_result_get_int64(result)));
    } else {
      ZVAL_DOUBLE(&value, qor_graph_result_get_double(result));
    }
    break;
  case QOR_GRAPH_RESULT_TYPE_STRING:
    if (php_driver_read_graph_string(result, &value) != 0) return -1;
    break;
  case QOR_GRAPH_RESULT_TYPE_OBJECT:
  case QOR_GRAPH_RESULT_TYPE_ARRAY: {
    // The depth bounds this recursion, whatever text the server sent.
    if (depth >= PHP_DRIVER_GRAPH_MAX_DEPTH) {
      return fail("Graph result nests too deeply");
    }
    bool object = kind == QOR_GRAPH_RESULT_TYPE_OBJECT;
    size_t count =
        object ? qor_graph_result_member_count(result) : qor_graph_result_element_count(result);
    array_init_size(&value, static_cast<uint32_t>(count));
    for (size_t i = 0; i < count; ++i) {
      const QorGraphResult* child =
          object ? qor_graph_result_member_value(result, i) : qor_graph_result_element(result, i);
      zval entry;
      if (child == nullptr) {
        zval_ptr_dtor(&value);
        return fail("Invalid graph result type");
      }
      if (php_driver_create_graph_result(child, depth + 1, &entry) != 0) {
        // Releasing the array also releases the children already stored in it. The failed entry is
        // undefined and needs nothing.
        zval_ptr_dtor(&value);
        return -1;
      }
      if (object) {
        size_t length = 0;
        const char* name = qor_graph_result_member_key(result, i, &length);
        // The whole name, NULs included, by the engine's rules for keys.
        zend_symtable_str_update(Z_ARRVAL(value), name != nullptr ? name : "",
                                 name != nullptr ? length : 0, &entry);
      } else {
        // The array takes over the entry's reference here, as the keyed update does above, so
        // entry isn't released. With keys, "12" becomes the integer key 12, and a repeated name
        // replaces the earlier value.
        add_next_index_zval(&value, &entry);
      }
    }
    break;
  }
  default: return fail("Invalid graph result type");
  }
  php_driver_graph_result_new(out, kind, &value);
  return 0;
}

int php_driver_create_graph_result_set(CassFuture* future, zval* out) {
  ZVAL_UNDEF(out);
  QorGraphResultSet* resultset = cass_future_get_qor_graph_resultset(future);
  if (resultset == nullptr) {
    return fail("Future doesn't contain a graph result set.");
  }
  zval results;
  array_init(&results);
  // Failures inside the loop are kept here and leave by break, so that the driver's result set is
  // still freed below.
  int rc = 0;
  size_t count = qor_graph_resultset_count(resultset);
  for (size_t i = 0; i < count; ++i) {
    const QorGraphResult* result = qor_graph_resultset_next(resultset);
    if (result == nullptr) {
      rc = fail("Result set doesn't contain a result at the current position.");
      break;
    }
    zval entry;
    if (php_driver_create_graph_result(result, 0, &entry) != 0) {
      rc = -1;
      break;
    }
    add_next_index_zval(&results, &entry);
  }
  qor_graph_resultset_free(resultset);
  php_driver_graph_result_set_new(out, &results);
  zval_ptr_dtor(&results);
  return rc;
}
