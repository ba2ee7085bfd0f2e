// Fuzz target: the graph result reader. The input is one row's "gremlin" text; its result is
// walked whole through the C accessors (kinds, numbers, strings, members, elements, the vertex,
// edge and path readers and the geometry text readers), without recursion. Nothing may crash,
// read past the text, assert in the JSON library or hang, and no result may nest deeper than the
// row limit allows.
#include "graph/graph_result.hpp"
#include "qor.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

void check(bool condition) {
  if (!condition) __builtin_trap();
}

void read_geometry(const QorGraphResult* r, QorLineStringIterator* line,
                   QorPolygonIterator* polygon) {
  double x = 0, y = 0;
  qor_graph_result_as_point(r, &x, &y);
  if (qor_graph_result_as_line_string(r, line) == CASS_OK) {
    for (uint32_t i = 0; i < qor_line_string_iterator_num_points(line); ++i)
      check(qor_line_string_iterator_next_point(line, &x, &y) == CASS_OK);
  }
  if (qor_graph_result_as_polygon(r, polygon) == CASS_OK) {
    for (uint32_t i = 0; i < qor_polygon_iterator_num_rings(polygon); ++i) {
      uint32_t n = 0;
      if (qor_polygon_iterator_next_num_points(polygon, &n) != CASS_OK) break;
      for (uint32_t j = 0; j < n; ++j)
        check(qor_polygon_iterator_next_point(polygon, &x, &y) == CASS_OK);
      if (n == 0) break; // a ring without points leaves the reader inside it
    }
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QorLineStringIterator* line = qor_line_string_iterator_new();
  static QorPolygonIterator* polygon = qor_polygon_iterator_new();
  qor::GraphRow row;
  const QorGraphResult* root =
      reinterpret_cast<const QorGraphResult*>(row.parse(reinterpret_cast<const char*>(data), size));
  if (root == nullptr) return 0;

  // (result, depth); the row's root object holds the result, so a result nests one less.
  std::vector<std::pair<const QorGraphResult*, size_t>> pending = {{root, 1}};
  while (!pending.empty()) {
    const QorGraphResult* r = pending.back().first;
    size_t depth = pending.back().second;
    pending.pop_back();
    check(r != nullptr);
    QorGraphResultType type = qor_graph_result_type(r);
    size_t length = 0;
    switch (type) {
    case QOR_GRAPH_RESULT_TYPE_NUMBER:
      if (qor_graph_result_is_int32(r)) {
        check(qor_graph_result_is_int64(r));
        check(qor_graph_result_get_int64(r) == qor_graph_result_get_int32(r));
      }
      qor_graph_result_get_double(r);
      break;
    case QOR_GRAPH_RESULT_TYPE_STRING:
      check(qor_graph_result_get_string(r, &length) != nullptr);
      read_geometry(r, line, polygon);
      break;
    case QOR_GRAPH_RESULT_TYPE_OBJECT: {
      check(depth < qor::GraphRow::MAX_DEPTH);
      QorGraphVertex vertex;
      QorGraphEdge edge;
      QorGraphPath path;
      qor_graph_result_as_vertex(r, &vertex);
      qor_graph_result_as_edge(r, &edge);
      qor_graph_result_as_path(r, &path);
      size_t count = qor_graph_result_member_count(r);
      for (size_t i = 0; i < count; ++i) {
        check(qor_graph_result_member_key(r, i, &length) != nullptr);
        pending.emplace_back(qor_graph_result_member_value(r, i), depth + 1);
      }
      check(qor_graph_result_member_value(r, count) == nullptr);
      break;
    }
    case QOR_GRAPH_RESULT_TYPE_ARRAY: {
      check(depth < qor::GraphRow::MAX_DEPTH);
      size_t count = qor_graph_result_element_count(r);
      for (size_t i = 0; i < count; ++i)
        pending.emplace_back(qor_graph_result_element(r, i), depth + 1);
      check(qor_graph_result_element(r, count) == nullptr);
      break;
    }
    case QOR_GRAPH_RESULT_TYPE_NULL:
    case QOR_GRAPH_RESULT_TYPE_BOOL: qor_graph_result_get_bool(r); break;
    }
    // Accessors of the other kinds answer nothing.
    if (type != QOR_GRAPH_RESULT_TYPE_STRING)
      check(qor_graph_result_get_string(r, &length) == nullptr);
    if (type != QOR_GRAPH_RESULT_TYPE_NUMBER) check(qor_graph_result_get_int64(r) == 0);
  }
  return 0;
}
