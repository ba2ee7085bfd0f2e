// Fuzz target: the geometry readers. Binary values go through the point reader and the line
// string and polygon iterators (read past their counts too); text goes through the WKT parsers,
// and every line string or polygon text that parses must print and parse back to the same
// points. Nothing may read past the input, crash or hang.
//
// Input: one byte choosing the reader (modulo 6: point, line string or polygon value; point,
// line string or polygon text), then the value's bytes or the text: the rest.
#include "geometry/geometry.hpp"
#include "geometry/iterators.hpp"
#include "qor.h"
#include "values/data_type.hpp"
#include "values/value.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

using Points = std::vector<std::pair<double, double>>;

void check(bool condition) {
  if (!condition) __builtin_trap();
}

Points read_line(QorLineStringIterator* it, uint32_t extra) {
  Points points;
  uint32_t n = qor_line_string_iterator_num_points(it);
  for (uint64_t i = 0; i < static_cast<uint64_t>(n) + extra; ++i) {
    double x, y;
    if (qor_line_string_iterator_next_point(it, &x, &y) != CASS_OK) break;
    points.emplace_back(x, y);
  }
  return points;
}

std::vector<Points> read_polygon(QorPolygonIterator* it, uint32_t extra) {
  std::vector<Points> rings;
  uint32_t r = qor_polygon_iterator_num_rings(it);
  for (uint64_t i = 0; i < static_cast<uint64_t>(r) + extra; ++i) {
    uint32_t n = 0;
    if (qor_polygon_iterator_next_num_points(it, &n) != CASS_OK) break;
    rings.emplace_back();
    for (uint64_t j = 0; j < static_cast<uint64_t>(n) + extra; ++j) {
      double x, y;
      if (qor_polygon_iterator_next_point(it, &x, &y) != CASS_OK) break;
      rings.back().emplace_back(x, y);
    }
  }
  return rings;
}

void binary(int kind, const uint8_t* data, size_t size) {
  static const char* const classes[] = {qor::POINT_CLASS_NAME, qor::LINE_STRING_CLASS_NAME,
                                        qor::POLYGON_CLASS_NAME};
  cass::DataType::ConstPtr type(new cass::CustomType(classes[kind]));
  cass::Value value(4, type, reinterpret_cast<const char*>(data), static_cast<int32_t>(size));
  const CassValue* handle = reinterpret_cast<const CassValue*>(&value);
  double x, y;
  cass_value_get_qor_point(handle, &x, &y);
  QorLineStringIterator* lines = qor_line_string_iterator_new();
  if (qor_line_string_iterator_reset(lines, handle) == CASS_OK) read_line(lines, 2);
  qor_line_string_iterator_free(lines);
  QorPolygonIterator* polygons = qor_polygon_iterator_new();
  if (qor_polygon_iterator_reset(polygons, handle) == CASS_OK) read_polygon(polygons, 2);
  qor_polygon_iterator_free(polygons);
}

void text(int kind, const char* wkt, size_t size) {
  if (kind == 0) {
    double x, y;
    qor_point_from_wkt_n(wkt, size, &x, &y);
  } else if (kind == 1) {
    QorLineStringIterator* it = qor_line_string_iterator_new();
    if (qor_line_string_iterator_reset_with_wkt_n(it, wkt, size) == CASS_OK) {
      Points points = read_line(it, 2);
      check(points.size() == qor_line_string_iterator_num_points(it));
      qor::LineString line;
      for (const auto& p : points)
        line.add_point(p.first, p.second);
      if (line.finish() == CASS_OK) {
        std::string again = line.to_wkt();
        check(qor_line_string_iterator_reset_with_wkt_n(it, again.data(), again.size()) == CASS_OK);
        check(read_line(it, 0) == points);
      }
    }
    qor_line_string_iterator_free(it);
  } else {
    QorPolygonIterator* it = qor_polygon_iterator_new();
    if (qor_polygon_iterator_reset_with_wkt_n(it, wkt, size) == CASS_OK) {
      std::vector<Points> rings = read_polygon(it, 2);
      check(rings.size() == qor_polygon_iterator_num_rings(it));
      qor::Polygon polygon;
      bool built = true;
      for (const auto& ring : rings) {
        built = built && polygon.start_ring() == CASS_OK;
        for (const auto& p : ring)
          built = built && polygon.add_point(p.first, p.second) == CASS_OK;
      }
      if (built && polygon.finish() == CASS_OK) {
        std::string again = polygon.to_wkt();
        check(qor_polygon_iterator_reset_with_wkt_n(it, again.data(), again.size()) == CASS_OK);
        check(read_polygon(it, 0) == rings);
      }
    }
    qor_polygon_iterator_free(it);
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > (1u << 20)) return 0;
  int mode = data[0] % 6;
  // An exactly sized copy of the rest, so that a read past it is seen.
  std::vector<uint8_t> rest(data + 1, data + size);
  if (mode < 3) {
    binary(mode, rest.data(), rest.size());
  } else {
    text(mode - 3, reinterpret_cast<const char*>(rest.data()), rest.size());
  }
  return 0;
}
