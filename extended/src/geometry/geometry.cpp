// Geometry binary form, the two builders, points and the statement binders.
#include "geometry/geometry.hpp"

#include "core/c_boundary.hpp"

#include <charconv>
#include <new>
#include <stdexcept>

namespace qor {

// The lengths of these names are separate constants in the header (41, 46 and 43) and must change
// with them: validate_data_type compares the length before the text.
const char* const POINT_CLASS_NAME = "org.apache.cassandra.db.marshal.PointType";
const char* const LINE_STRING_CLASS_NAME = "org.apache.cassandra.db.marshal.LineStringType";
const char* const POLYGON_CLASS_NAME = "org.apache.cassandra.db.marshal.PolygonType";

namespace {

// Room for two points, the fewest that a non-empty line string needs to pass finish().
constexpr size_t LINE_STRING_INITIAL_CAPACITY = WKB_COUNTED_HEADER_SIZE + 2 * WKB_PAIR_SIZE; // 41
constexpr size_t POLYGON_INITIAL_CAPACITY =
    WKB_COUNTED_HEADER_SIZE + 4 + 3 * WKB_PAIR_SIZE; // 61: one ring of three points

// Assembles eight bytes by shifts, so the result does not depend on the host's byte order. Byte 0
// lands at shift 0 in little-endian data and at shift 56 in big-endian data. The caller guarantees
// the eight bytes.
uint64_t load_uint64(const uint8_t* data, uint8_t byte_order) {
  uint64_t v = 0;
  for (int i = 0; i < 8; ++i) {
    int shift = byte_order == WKB_LITTLE_ENDIAN ? 8 * i : 8 * (7 - i);
    // The cast comes before the shift: a uint8_t would promote to int, which is too narrow for
    // shifts up to 56.
    v |= static_cast<uint64_t>(data[i]) << shift;
  }
  return v;
}

// Reads the flag, checks it and the type code; the caller has checked that 5 bytes are there.
CassError read_header(const uint8_t* data, uint32_t expected_type, uint8_t* byte_order) {
  // The flag must be rejected here, because the decoders take anything but 1 as big-endian.
  if (data[0] != WKB_BIG_ENDIAN && data[0] != WKB_LITTLE_ENDIAN) return CASS_ERROR_LIB_INVALID_DATA;
  // The type code is stored in the value's own byte order: 01 02 00 00 00 and 00 00 00 00 02 both
  // give 2, a line string.
  if (decode_uint32(data + 1, data[0]) != expected_type) return CASS_ERROR_LIB_INVALID_DATA;
  *byte_order = data[0];
  return CASS_OK;
}

// Shared first step of the three readers: the column type is checked before the bytes are fetched,
// so a value of another type fails with a type error and not as malformed geometry.
CassError value_bytes(const CassValue* value, const char* class_name, size_t class_name_length,
                      const uint8_t** data, size_t* size) {
  CassError rc = validate_data_type(value, class_name, class_name_length);
  if (rc != CASS_OK) return rc;
  return cass_value_get_bytes(value, data, size);
}

} // namespace

// Least significant byte first, whatever the host: 3 becomes 03 00 00 00.
void encode_append(uint32_t number, Bytes* bytes) {
  for (int i = 0; i < 4; ++i)
    bytes->push_back(static_cast<uint8_t>(number >> (8 * i)));
}

void encode_append(double number, Bytes* bytes) {
  uint64_t bits;
  // memcpy takes the bit pattern without breaking the aliasing rules. 1.0 has the bits
  // 3FF0000000000000 and is written as six 00 bytes, then F0 3F.
  memcpy(&bits, &number, sizeof(bits));
  for (int i = 0; i < 8; ++i)
    bytes->push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

void encode_header_append(uint32_t type, Bytes* bytes) {
  bytes->push_back(WKB_LITTLE_ENDIAN);
  encode_append(type, bytes);
}

// The offset is not checked: offset + 4 must lie within the vector. The builders use it to fill in
// count fields they appended earlier as 0.
void encode_at(uint32_t number, size_t offset, Bytes* bytes) {
  for (int i = 0; i < 4; ++i)
    (*bytes)[offset + static_cast<size_t>(i)] = static_cast<uint8_t>(number >> (8 * i));
}

Bytes encode_point(double x, double y) {
  Bytes bytes;
  // 21 bytes are the 5-byte header and two doubles, x at offset 5 and y at offset 13. A point has
  // no count field.
  bytes.reserve(WKB_POINT_SIZE);
  encode_header_append(WKB_POINT, &bytes);
  encode_append(x, &bytes);
  encode_append(y, &bytes);
  return bytes;
}

// Reads four bytes without a bounds check, so callers compare the remaining size first. For 00 00
// 00 02 in big-endian order the last byte gets shift 0 and the result is 2.
uint32_t decode_uint32(const uint8_t* data, uint8_t byte_order) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) {
    int shift = byte_order == WKB_LITTLE_ENDIAN ? 8 * i : 8 * (3 - i);
    v |= static_cast<uint32_t>(data[i]) << shift;
  }
  return v;
}

// The byte order is settled on the integer, and only then are the bits copied into a double; eight
// readable bytes are the caller's duty.
double decode_double(const uint8_t* data, uint8_t byte_order) {
  uint64_t bits = load_uint64(data, byte_order);
  double v;
  memcpy(&v, &bits, sizeof(v));
  return v;
}

CassError validate_data_type(const CassValue* value, const char* class_name, size_t length) {
  // A missing value reads as the other getters read it.
  if (value == nullptr) return CASS_ERROR_LIB_NULL_VALUE_SPECIFIED;
  const CassDataType* type = cass_value_data_type(value);
  if (type == nullptr) return CASS_ERROR_LIB_INTERNAL_ERROR;
  // Only custom types carry the class name compared below, so other types are turned away with
  // their own error code.
  if (cass_data_type_type(type) != CASS_VALUE_TYPE_CUSTOM) return CASS_ERROR_LIB_INVALID_VALUE_TYPE;
  const char* name = nullptr;
  size_t name_length = 0;
  // The order of the conditions matters: name is used only after the call succeeded, and memcmp
  // runs only when both lengths agree, so it reads past neither string.
  if (cass_data_type_class_name(type, &name, &name_length) != CASS_OK || name_length != length ||
      memcmp(name, class_name, length) != 0) {
    return CASS_ERROR_LIB_INVALID_CUSTOM_TYPE;
  }
  return CASS_OK;
}

CassError read_point_value(const CassValue* value, double* x, double* y) {
  const uint8_t* data;
  size_t size;
  CassError rc = value_bytes(value, POINT_CLASS_NAME, POINT_CLASS_NAME_LENGTH, &data, &size);
  if (rc != CASS_OK) return rc;
  // This check also covers the 5 bytes that read_header needs. Bytes beyond the 21st are ignored.
  if (size < WKB_POINT_SIZE) return CASS_ERROR_LIB_NOT_ENOUGH_DATA;
  uint8_t order;
  // x and y are written only after the header has passed, so a failed read leaves the caller's
  // variables untouched.
  rc = read_header(data, WKB_POINT, &order);
  if (rc != CASS_OK) return rc;
  *x = decode_double(data + 5, order);
  *y = decode_double(data + 13, order);
  return CASS_OK;
}

// Checks the whole value up front, so a user of the view can step through count pairs without
// testing the size again. The view is filled only on success and points into the value's bytes; no
// coordinates are copied.
CassError read_line_string_value(const CassValue* value, WkbView* view) {
  const uint8_t* data;
  size_t size;
  CassError rc =
      value_bytes(value, LINE_STRING_CLASS_NAME, LINE_STRING_CLASS_NAME_LENGTH, &data, &size);
  if (rc != CASS_OK) return rc;
  if (size < WKB_COUNTED_HEADER_SIZE) return CASS_ERROR_LIB_NOT_ENOUGH_DATA;
  uint8_t order;
  rc = read_header(data, WKB_LINE_STRING, &order);
  if (rc != CASS_OK) return rc;
  uint32_t count = decode_uint32(data + 5, order);
  // The product is taken in 64 bits: a count of 0x10000000 times 16 would wrap to 0 in 32 bits and
  // pass. The subtraction cannot go below zero after the size check above. Two points need 32
  // bytes, so the value must have at least 41; a count of 0 passes with the header alone.
  if (static_cast<uint64_t>(count) * WKB_PAIR_SIZE > size - WKB_COUNTED_HEADER_SIZE) {
    return CASS_ERROR_LIB_NOT_ENOUGH_DATA;
  }
  view->position = data + WKB_COUNTED_HEADER_SIZE;
  view->end = data + size;
  view->byte_order = order;
  view->count = count;
  return CASS_OK;
}

// Unlike a line string, a polygon has a count in front of each ring, so its size can't be checked
// with one product. The loop walks the rings without decoding coordinates and fills the view only
// if all of them fit.
CassError read_polygon_value(const CassValue* value, WkbView* view) {
  const uint8_t* data;
  size_t size;
  CassError rc = value_bytes(value, POLYGON_CLASS_NAME, POLYGON_CLASS_NAME_LENGTH, &data, &size);
  if (rc != CASS_OK) return rc;
  if (size < WKB_COUNTED_HEADER_SIZE) return CASS_ERROR_LIB_NOT_ENOUGH_DATA;
  uint8_t order;
  rc = read_header(data, WKB_POLYGON, &order);
  if (rc != CASS_OK) return rc;
  uint32_t rings = decode_uint32(data + 5, order);
  // Ring by ring: each count must fit in what is left, then its points.
  size_t left = size - WKB_COUNTED_HEADER_SIZE;
  const uint8_t* p = data + WKB_COUNTED_HEADER_SIZE;
  // A huge ring count in the header can't make this loop run long: each pass uses at least the 4
  // bytes of a count field, and the first one that doesn't fit ends it.
  for (uint32_t r = 0; r < rings; ++r) {
    if (left < 4) return CASS_ERROR_LIB_NOT_ENOUGH_DATA;
    uint64_t points = decode_uint32(p, order);
    p += 4;
    left -= 4;
    // For a 61-byte value with one ring of three points, left starts at 52, drops to 48 after the
    // count, and 3 * 16 = 48 just fits, leaving 0.
    if (points * WKB_PAIR_SIZE > left) return CASS_ERROR_LIB_NOT_ENOUGH_DATA;
    p += points * WKB_PAIR_SIZE;
    left -= static_cast<size_t>(points * WKB_PAIR_SIZE);
  }
  // The position is that of the first ring's count field, not of a coordinate; whoever walks the
  // view must read a count before each run of points.
  view->position = data + WKB_COUNTED_HEADER_SIZE;
  view->end = data + size;
  view->byte_order = order;
  view->count = rings;
  return CASS_OK;
}

void append_wkt_number(double number, std::string* out) {
  char buffer[64];
  // 17 significant digits are enough to read the same double back, so 0.1 appears as
  // 0.10000000000000001 while 1.0 is just 1. The longest such text is about 24 characters, so the
  // buffer can't run out and the error code needs no test.
  std::to_chars_result r =
      std::to_chars(buffer, buffer + sizeof(buffer), number, std::chars_format::general, 17);
  // to_chars writes no closing NUL; r.ptr marks the end of the text.
  out->append(buffer, r.ptr);
}

// ---- line string builder ----

LineString::LineString() {
  bytes_.reserve(LINE_STRING_INITIAL_CAPACITY);
  encode_header_append(WKB_LINE_STRING, &bytes_);
  // The count is a placeholder at offset 5. With the header in place from the start, add_point
  // only has to append.
  encode_append(uint32_t{0}, &bytes_);
}

// Takes the total number of points, not the number still to come, and changes capacity only. Three
// points give 9 + 48 = 57 bytes. The 64-bit sum can't wrap for any uint32_t, and the limit allows
// at most 134217727 points.
CassError LineString::reserve(uint32_t num_points) {
  uint64_t size = WKB_COUNTED_HEADER_SIZE + static_cast<uint64_t>(num_points) * WKB_PAIR_SIZE;
  if (size > WKB_MAX_SIZE) return CASS_ERROR_LIB_BAD_PARAMETERS;
  bytes_.reserve(static_cast<size_t>(size));
  return CASS_OK;
}

void LineString::reset() {
  num_points_ = 0;
  finished_ = false;
  // clear() keeps the vector's capacity, so a builder used again benefits from its earlier growth.
  // The header must then be written anew, because the other methods rely on those 9 bytes.
  bytes_.clear();
  bytes_.reserve(LINE_STRING_INITIAL_CAPACITY);
  encode_header_append(WKB_LINE_STRING, &bytes_);
  encode_append(uint32_t{0}, &bytes_);
}

CassError LineString::add_point(double x, double y) {
  // Tested before anything is appended, so a refused point leaves the bytes and the count as they
  // were.
  if (bytes_.size() + WKB_PAIR_SIZE > WKB_MAX_SIZE) return CASS_ERROR_LIB_BAD_PARAMETERS;
  encode_append(x, &bytes_);
  encode_append(y, &bytes_);
  ++num_points_;
  // The header's count is now out of date, so the binders refuse this builder until finish() runs
  // again.
  finished_ = false;
  return CASS_OK;
}

CassError LineString::finish() {
  // One point makes no line, but none at all is accepted and gives an empty line string. After
  // this error the builder can still take more points.
  if (num_points_ == 1) return CASS_ERROR_LIB_INVALID_STATE;
  // Offset 5 is the count field, after the flag and the type code. Since the field is overwritten
  // in place, points may be added after a finish() and the count brought up to date by another.
  encode_at(num_points_, 5, &bytes_);
  finished_ = true;
  return CASS_OK;
}

std::string LineString::to_wkt() const {
  if (num_points_ == 0) return "LINESTRING EMPTY";
  std::string wkt = "LINESTRING (";
  // Walks by num_points_ and not by the header's count, so the text is right before finish() too.
  // The points (0, 0) and (1, 2) give "LINESTRING (0 0, 1 2)".
  const uint8_t* p = bytes_.data() + WKB_COUNTED_HEADER_SIZE;
  for (uint32_t i = 0; i < num_points_; ++i, p += WKB_PAIR_SIZE) {
    if (i > 0) wkt += ", ";
    append_wkt_number(decode_double(p, WKB_LITTLE_ENDIAN), &wkt);
    wkt += ' ';
    append_wkt_number(decode_double(p + 8, WKB_LITTLE_ENDIAN), &wkt);
  }
  wkt += ')';
  return wkt;
}

// ---- polygon builder ----

Polygon::Polygon() {
  bytes_.reserve(POLYGON_INITIAL_CAPACITY);
  encode_header_append(WKB_POLYGON, &bytes_);
  encode_append(uint32_t{0}, &bytes_);
}

// total_points counts the points of all rings together; each ring adds 4 bytes for its own count.
// Two rings with eight points in all need 9 + 8 + 128 = 145 bytes.
CassError Polygon::reserve(uint32_t num_rings, uint32_t total_points) {
  uint64_t size = WKB_COUNTED_HEADER_SIZE + 4 * static_cast<uint64_t>(num_rings) +
                  static_cast<uint64_t>(total_points) * WKB_PAIR_SIZE;
  if (size > WKB_MAX_SIZE) return CASS_ERROR_LIB_BAD_PARAMETERS;
  bytes_.reserve(static_cast<size_t>(size));
  return CASS_OK;
}

void Polygon::reset() {
  num_rings_ = 0;
  num_points_ = 0;
  // Must be cleared with the bytes: a stale offset would let add_point run without a ring and
  // close_ring write outside its count field.
  ring_start_ = 0;
  finished_ = false;
  bytes_.clear();
  bytes_.reserve(POLYGON_INITIAL_CAPACITY);
  encode_header_append(WKB_POLYGON, &bytes_);
  encode_append(uint32_t{0}, &bytes_);
}

// Call only with a ring open. With ring_start_ at 0 the count would overwrite the byte-order flag
// and part of the type code.
void Polygon::close_ring() {
  encode_at(num_points_, ring_start_, &bytes_);
  ring_start_ = 0;
}

CassError Polygon::start_ring() {
  // A ring needs at least three points, or none; an open ring with one or two blocks the next one
  // and stays open, so the missing points can still be added.
  if (ring_start_ != 0 && (num_points_ == 1 || num_points_ == 2)) {
    return CASS_ERROR_LIB_INVALID_STATE;
  }
  // Both limits are tested before the previous ring is closed, so a refusal changes nothing.
  if (bytes_.size() + 4 > WKB_MAX_SIZE || num_rings_ == UINT32_MAX) {
    return CASS_ERROR_LIB_BAD_PARAMETERS;
  }
  if (ring_start_ != 0) close_ring();
  // The offset is taken before the count field is appended, so it points at that field. The first
  // ring starts at 9 and, if it has three points, the second at 9 + 4 + 48 = 61. No ring can start
  // at 0, which is why 0 can stand for no open ring.
  ring_start_ = bytes_.size();
  encode_append(uint32_t{0}, &bytes_);
  num_points_ = 0;
  ++num_rings_;
  finished_ = false;
  return CASS_OK;
}

CassError Polygon::add_point(double x, double y) {
  // A point belongs to a ring: without an open one it would stand uncounted in the bytes.
  if (ring_start_ == 0) return CASS_ERROR_LIB_INVALID_STATE;
  if (bytes_.size() + WKB_PAIR_SIZE > WKB_MAX_SIZE) return CASS_ERROR_LIB_BAD_PARAMETERS;
  encode_append(x, &bytes_);
  encode_append(y, &bytes_);
  ++num_points_;
  finished_ = false;
  return CASS_OK;
}

// The ring count goes into the header and the last ring gets its point count; earlier rings got
// theirs in start_ring. A polygon without rings is accepted. Afterwards no ring is open, so
// add_point fails until start_ring is called.
CassError Polygon::finish() {
  encode_at(num_rings_, 5, &bytes_);
  if (ring_start_ != 0) {
    // The ring stays open here and finished_ is still false from the last add_point, so the
    // binders go on refusing the polygon.
    if (num_points_ == 1 || num_points_ == 2) return CASS_ERROR_LIB_INVALID_STATE;
    close_ring();
  }
  finished_ = true;
  return CASS_OK;
}

std::string Polygon::to_wkt() const {
  if (num_rings_ == 0) return "POLYGON EMPTY";
  std::string wkt = "POLYGON (";
  const uint8_t* p = bytes_.data() + WKB_COUNTED_HEADER_SIZE;
  const uint8_t* end = bytes_.data() + bytes_.size();
  // Only the last ring can be open, and it prints as "()" whatever points it has: its count reads
  // 0 and the loop ends after it, so its coordinates are not mistaken for a count field.
  for (uint32_t r = 0; r < num_rings_ && p + 4 <= end; ++r) {
    // The count field of a ring that is still open holds 0.
    uint32_t points = decode_uint32(p, WKB_LITTLE_ENDIAN);
    p += 4;
    if (r > 0) wkt += ", ";
    wkt += '(';
    for (uint32_t i = 0; i < points && p + WKB_PAIR_SIZE <= end; ++i, p += WKB_PAIR_SIZE) {
      if (i > 0) wkt += ", ";
      append_wkt_number(decode_double(p, WKB_LITTLE_ENDIAN), &wkt);
      wkt += ' ';
      append_wkt_number(decode_double(p + 8, WKB_LITTLE_ENDIAN), &wkt);
    }
    wkt += ')';
  }
  wkt += ')';
  return wkt;
}

} // namespace qor

// ---- the C interface ----

namespace {

// A handle is the address of the C++ object under an opaque C type. The casts hold only for
// pointers made by the matching new function below.
qor::LineString* to_impl(QorLineString* h) {
  return reinterpret_cast<qor::LineString*>(h);
}
const qor::LineString* to_impl(const QorLineString* h) {
  return reinterpret_cast<const qor::LineString*>(h);
}
qor::Polygon* to_impl(QorPolygon* h) {
  return reinterpret_cast<qor::Polygon*>(h);
}
const qor::Polygon* to_impl(const QorPolygon* h) {
  return reinterpret_cast<const qor::Polygon*>(h);
}

// Growing a vector can fail: no exception crosses the C interface.
template <typename F> CassError guarded(F f) {
  try {
    // Passes on the code that f returns; only failures to grow a vector are turned into an error
    // code here.
    return f();
  } catch (const std::bad_alloc&) {
    // bad_alloc means that memory ran out, length_error that the size asked for exceeds what a
    // vector can hold. The caller sees the same code as for a size over WKB_MAX_SIZE.
    return CASS_ERROR_LIB_BAD_PARAMETERS;
  } catch (const std::length_error&) {
    return CASS_ERROR_LIB_BAD_PARAMETERS;
  }
}

} // namespace

extern "C" {

// Returns null when the object can't be allocated. The caller owns the handle and gives it back
// through qor_line_string_free.
CASS_EXPORT QorLineString* qor_line_string_new(void) {
  QOR_C_BEGIN
  return reinterpret_cast<QorLineString*>(new (std::nothrow) qor::LineString());
  QOR_C_END(nullptr)
}

// Null is accepted, as delete ignores it.
CASS_EXPORT void qor_line_string_free(QorLineString* line_string) {
  QOR_C_BEGIN
  delete to_impl(line_string);
  QOR_C_END()
}

CASS_EXPORT CassError qor_line_string_reserve(QorLineString* line_string,
                                              cass_uint32_t num_points) {
  QOR_C_BEGIN
  if (line_string == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  return guarded([&] { return to_impl(line_string)->reserve(num_points); });
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT void qor_line_string_reset(QorLineString* line_string) {
  QOR_C_BEGIN
  if (line_string != nullptr) to_impl(line_string)->reset();
  QOR_C_END()
}

CASS_EXPORT CassError qor_line_string_add_point(QorLineString* line_string, cass_double_t x,
                                                cass_double_t y) {
  QOR_C_BEGIN
  if (line_string == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  return guarded([&] { return to_impl(line_string)->add_point(x, y); });
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError qor_line_string_finish(QorLineString* line_string) {
  QOR_C_BEGIN
  if (line_string == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  // Not wrapped in guarded: finish() overwrites bytes already in place and doesn't grow the
  // vector.
  return to_impl(line_string)->finish();
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

// The new polygon has no open ring, so qor_polygon_start_ring must come before the first point.
CASS_EXPORT QorPolygon* qor_polygon_new(void) {
  QOR_C_BEGIN
  return reinterpret_cast<QorPolygon*>(new (std::nothrow) qor::Polygon());
  QOR_C_END(nullptr)
}

CASS_EXPORT void qor_polygon_free(QorPolygon* polygon) {
  QOR_C_BEGIN
  delete to_impl(polygon);
  QOR_C_END()
}

CASS_EXPORT CassError qor_polygon_reserve(QorPolygon* polygon, cass_uint32_t num_rings,
                                          cass_uint32_t total_num_points) {
  QOR_C_BEGIN
  if (polygon == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  return guarded([&] { return to_impl(polygon)->reserve(num_rings, total_num_points); });
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT void qor_polygon_reset(QorPolygon* polygon) {
  QOR_C_BEGIN
  if (polygon != nullptr) to_impl(polygon)->reset();
  QOR_C_END()
}

// INVALID_STATE means that the open ring has one or two points; BAD_PARAMETERS covers a null
// handle, a polygon at its size limit and lack of memory.
CASS_EXPORT CassError qor_polygon_start_ring(QorPolygon* polygon) {
  QOR_C_BEGIN
  if (polygon == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  return guarded([&] { return to_impl(polygon)->start_ring(); });
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

// Gives INVALID_STATE when no ring is open, which is the case for a new, reset or finished
// polygon.
CASS_EXPORT CassError qor_polygon_add_point(QorPolygon* polygon, cass_double_t x, cass_double_t y) {
  QOR_C_BEGIN
  if (polygon == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  return guarded([&] { return to_impl(polygon)->add_point(x, y); });
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError qor_polygon_finish(QorPolygon* polygon) {
  QOR_C_BEGIN
  if (polygon == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  return to_impl(polygon)->finish();
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

// ---- binders: the custom binders copy the bytes ----

CASS_EXPORT CassError cass_statement_bind_qor_point(CassStatement* statement, size_t index,
                                                    cass_double_t x, cass_double_t y) {
  QOR_C_BEGIN
  return guarded([&] {
    // The encoded point lives only until the lambda returns, which is enough because the binder
    // copies it. guarded is needed as encode_point allocates.
    qor::Bytes point = qor::encode_point(x, y);
    return cass_statement_bind_custom(statement, index, qor::POINT_CLASS_NAME, point.data(),
                                      point.size());
  });
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

// strlen must not see a null pointer, so a null name is passed on with length 0.
CASS_EXPORT CassError cass_statement_bind_qor_point_by_name(CassStatement* statement,
                                                            const char* name, cass_double_t x,
                                                            cass_double_t y) {
  QOR_C_BEGIN
  return cass_statement_bind_qor_point_by_name_n(statement, name,
                                                 name != nullptr ? strlen(name) : 0, x, y);
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError cass_statement_bind_qor_point_by_name_n(CassStatement* statement,
                                                              const char* name, size_t name_length,
                                                              cass_double_t x, cass_double_t y) {
  QOR_C_BEGIN
  return guarded([&] {
    qor::Bytes point = qor::encode_point(x, y);
    // The _n form takes the class name with an explicit length, which is where the header's length
    // constant comes in.
    return cass_statement_bind_custom_by_name_n(statement, name, name_length, qor::POINT_CLASS_NAME,
                                                qor::POINT_CLASS_NAME_LENGTH, point.data(),
                                                point.size());
  });
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

// A builder is bound only once finished: before that its header still counts 0 (or an older
// count), and the server would store another geometry than the one built.
#define QOR_CHECK_FINISHED(builder)                                                                \
  do {                                                                                             \
    if ((builder) == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;                                \
    if (!to_impl(builder)->is_finished()) return CASS_ERROR_LIB_INVALID_STATE;                     \
  } while (0)

CASS_EXPORT CassError cass_statement_bind_qor_line_string(CassStatement* statement, size_t index,
                                                          const QorLineString* line_string) {
  QOR_C_BEGIN
  QOR_CHECK_FINISHED(line_string);
  // A reference to the builder's own buffer, not a copy. The builder is left unchanged, so it can
  // be bound to further statements, or reset once the bind has returned.
  const qor::Bytes& bytes = to_impl(line_string)->bytes();
  return cass_statement_bind_custom(statement, index, qor::LINE_STRING_CLASS_NAME, bytes.data(),
                                    bytes.size());
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

// The finished check is left to the _n function, so both forms give the same errors.
CASS_EXPORT CassError cass_statement_bind_qor_line_string_by_name(
    CassStatement* statement, const char* name, const QorLineString* line_string) {
  QOR_C_BEGIN
  return cass_statement_bind_qor_line_string_by_name_n(
      statement, name, name != nullptr ? strlen(name) : 0, line_string);
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError cass_statement_bind_qor_line_string_by_name_n(
    CassStatement* statement, const char* name, size_t name_length,
    const QorLineString* line_string) {
  QOR_C_BEGIN
  QOR_CHECK_FINISHED(line_string);
  const qor::Bytes& bytes = to_impl(line_string)->bytes();
  return cass_statement_bind_custom_by_name_n(
      statement, name, name_length, qor::LINE_STRING_CLASS_NAME, qor::LINE_STRING_CLASS_NAME_LENGTH,
      bytes.data(), bytes.size());
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError cass_statement_bind_qor_polygon(CassStatement* statement, size_t index,
                                                      const QorPolygon* polygon) {
  QOR_C_BEGIN
  QOR_CHECK_FINISHED(polygon);
  // finish() has closed the last ring by now, so the count fields in these bytes are all filled
  // in.
  const qor::Bytes& bytes = to_impl(polygon)->bytes();
  return cass_statement_bind_custom(statement, index, qor::POLYGON_CLASS_NAME, bytes.data(),
                                    bytes.size());
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError cass_statement_bind_qor_polygon_by_name(CassStatement* statement,
                                                              const char* name,
                                                              const QorPolygon* polygon) {
  QOR_C_BEGIN
  return cass_statement_bind_qor_polygon_by_name_n(statement, name,
                                                   name != nullptr ? strlen(name) : 0, polygon);
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError cass_statement_bind_qor_polygon_by_name_n(CassStatement* statement,
                                                                const char* name,
                                                                size_t name_length,
                                                                const QorPolygon* polygon) {
  QOR_C_BEGIN
  QOR_CHECK_FINISHED(polygon);
  const qor::Bytes& bytes = to_impl(polygon)->bytes();
  return cass_statement_bind_custom_by_name_n(statement, name, name_length, qor::POLYGON_CLASS_NAME,
                                              qor::POLYGON_CLASS_NAME_LENGTH, bytes.data(),
                                              bytes.size());
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

#undef QOR_CHECK_FINISHED

// Writes x and y only once every check has passed.
CASS_EXPORT CassError cass_value_get_qor_point(const CassValue* value, cass_double_t* x,
                                               cass_double_t* y) {
  QOR_C_BEGIN
  double px, py;
  CassError rc = qor::read_point_value(value, &px, &py);
  if (rc != CASS_OK) return rc;
  // Either output may be null when the caller wants only one coordinate.
  if (x != nullptr) *x = px;
  if (y != nullptr) *y = py;
  return CASS_OK;
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

} // extern "C"
