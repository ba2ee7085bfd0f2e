// The extended server's geometry values (point, line string, polygon) in their binary form:
// custom-typed columns whose values are well-known binary (WKB). A value starts with a byte-order
// flag (0 big-endian, 1 little-endian) and a 32-bit type code; the builders here always write
// little-endian, the readers honour the flag. No threads: a builder is used by one thread.
#ifndef QOR_EXTENDED_GEOMETRY_GEOMETRY_HPP
#define QOR_EXTENDED_GEOMETRY_GEOMETRY_HPP

#include "qor.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace qor {

extern const char* const POINT_CLASS_NAME;       // "org.apache.cassandra.db.marshal.PointType"
extern const char* const LINE_STRING_CLASS_NAME; // "...LineStringType"
extern const char* const POLYGON_CLASS_NAME;     // "...PolygonType"
constexpr size_t POINT_CLASS_NAME_LENGTH = 41;
constexpr size_t LINE_STRING_CLASS_NAME_LENGTH = 46;
constexpr size_t POLYGON_CLASS_NAME_LENGTH = 43;

enum WkbType : uint32_t { WKB_POINT = 1, WKB_LINE_STRING = 2, WKB_POLYGON = 3 };
enum WkbByteOrder : uint8_t { WKB_BIG_ENDIAN = 0, WKB_LITTLE_ENDIAN = 1 };

constexpr size_t WKB_HEADER_SIZE = 5;         // flag and type code
constexpr size_t WKB_COUNTED_HEADER_SIZE = 9; // flag, type code and a count
constexpr size_t WKB_POINT_SIZE = 21;
constexpr size_t WKB_PAIR_SIZE = 16;
// A value travels as a CQL [bytes] with a signed 32-bit length: no geometry grows past it.
constexpr uint64_t WKB_MAX_SIZE = INT32_MAX;

using Bytes = std::vector<uint8_t>;

void encode_header_append(uint32_t type, Bytes* bytes);
void encode_append(uint32_t number, Bytes* bytes);
void encode_append(double number, Bytes* bytes);
// Writes a 32-bit number (little-endian) over four bytes already in place.
void encode_at(uint32_t number, size_t offset, Bytes* bytes);
Bytes encode_point(double x, double y);

uint32_t decode_uint32(const uint8_t* data, uint8_t byte_order);
double decode_double(const uint8_t* data, uint8_t byte_order);

// The type check of a value against a geometry class: INTERNAL_ERROR without a data type,
// INVALID_VALUE_TYPE for a non-custom type, INVALID_CUSTOM_TYPE for another class.
CassError validate_data_type(const CassValue* value, const char* class_name, size_t length);

// A geometry value that passed its reading rules: the bytes after the counted header, the value's
// end, its byte order and its count (points or rings).
struct WkbView {
  const uint8_t* position = nullptr;
  const uint8_t* end = nullptr;
  uint8_t byte_order = WKB_LITTLE_ENDIAN;
  uint32_t count = 0;
};
CassError read_line_string_value(const CassValue* value, WkbView* view);
CassError read_polygon_value(const CassValue* value, WkbView* view);
CassError read_point_value(const CassValue* value, double* x, double* y);

// Numbers of the text form: "%.17g" digits, whatever the locale says.
void append_wkt_number(double number, std::string* out);

// A line string under construction; the header's count is written by finish().
class LineString {
public:
  LineString();

  CassError reserve(uint32_t num_points);
  void reset();
  CassError add_point(double x, double y);
  CassError finish();

  uint32_t num_points() const { return num_points_; }
  bool is_finished() const { return finished_; }
  const Bytes& bytes() const { return bytes_; }
  std::string to_wkt() const;

private:
  uint32_t num_points_ = 0;
  bool finished_ = false; // the header holds num_points_ and nothing was added since
  Bytes bytes_;
};

// A polygon under construction: rings are opened one after the other; finish() closes the last.
class Polygon {
public:
  Polygon();

  CassError reserve(uint32_t num_rings, uint32_t total_points);
  void reset();
  CassError start_ring();
  CassError add_point(double x, double y);
  CassError finish();

  uint32_t num_rings() const { return num_rings_; }
  bool is_finished() const { return finished_; }
  const Bytes& bytes() const { return bytes_; }
  std::string to_wkt() const;

private:
  void close_ring();

  uint32_t num_rings_ = 0;
  uint32_t num_points_ = 0; // of the open ring
  size_t ring_start_ = 0;   // offset of the open ring's count field; 0: no ring is open
  bool finished_ = false;
  Bytes bytes_;
};

} // namespace qor

#endif
