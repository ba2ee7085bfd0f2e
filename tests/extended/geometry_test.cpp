// Geometry values: the builders' bytes, the value readers, the text scanner and grammar, the
// iterators over binary values and text, round trips (also under a locale whose decimal mark is
// a comma), and points, line strings and polygons stored in qor-sim custom columns through
// prepared statements.
#include "../session/session_test_support.hpp"
#include "geometry/geometry.hpp"
#include "geometry/iterators.hpp"
#include "geometry/wkt_lexer.hpp"
#include "qor.h"
#include "values/data_type.hpp"
#include "values/value.hpp"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

using qor::WktLexer;
using qor_session_test::future_message;
using qor_session_test::SessionTest;
using qor_session_test::WAIT_US;

const CassError kInvalidState = CASS_ERROR_LIB_INVALID_STATE;
const CassError kBadParameters = CASS_ERROR_LIB_BAD_PARAMETERS;
const CassError kNotEnoughData = CASS_ERROR_LIB_NOT_ENOUGH_DATA;
const CassError kInvalidData = CASS_ERROR_LIB_INVALID_DATA;

// Writes two lower-case digits per byte, high half first and in memory order, so 0xf0 0x3f becomes
// "f03f". Expected strings in the tests have to be lower case without spaces to compare equal.
std::string hex(const std::vector<uint8_t>& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (uint8_t b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

// Spaces are dropped before pairing, so they may stand anywhere, even inside a pair. Then two
// digits make one byte. The loop needs i + 1 to be in range, so an odd last digit is ignored. A
// pair that holds no hex number makes std::stoi throw, which fails the test.
std::vector<uint8_t> unhex(std::string text) {
  std::string digits;
  for (char c : text)
    if (c != ' ') digits += c;
  std::vector<uint8_t> out;
  for (size_t i = 0; i + 1 < digits.size(); i += 2)
    out.push_back(static_cast<uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
  return out;
}

// The public handle is the address of the C++ object under an opaque type, so a cast reaches the
// encoded bytes. The reference looks into the builder, so it must not be used after the builder is
// freed.
const qor::Bytes& bytes_of(const QorLineString* l) {
  return reinterpret_cast<const qor::LineString*>(l)->bytes();
}
const qor::Bytes& bytes_of(const QorPolygon* p) {
  return reinterpret_cast<const qor::Polygon*>(p)->bytes();
}

// Little-endian doubles 1, 2, 3, 4 and their big-endian forms.
const std::string kOne = "000000000000f03f", kTwo = "0000000000000040", kThree = "0000000000000840",
                  kFour = "0000000000001040";
// The same eight bytes as above in reverse order: 1.0 is 3f f0 followed by six zero bytes here,
// and six zero bytes followed by f0 3f in the little-endian form.
const std::string kOneBe = "3ff0000000000000", kTwoBe = "4000000000000000",
                  kThreeBe = "4008000000000000", kFourBe = "4010000000000000";

// GoogleTest makes a new fixture object per test, so the member initializers below give a test its
// own unfinished line string and polygon. TearDown frees both, so a test body must not free these
// two handles itself.
struct Builders : ::testing::Test {
  void TearDown() override {
    qor_line_string_free(line);
    qor_polygon_free(polygon);
  }
  QorLineString* line = qor_line_string_new();
  QorPolygon* polygon = qor_polygon_new();
};

TEST_F(Builders, LineStringBytes) {
  ASSERT_EQ(CASS_OK, qor_line_string_finish(line));
  // Nine bytes: the order flag 01 for little-endian, the type 2 as four bytes, and a count of 0 as
  // four bytes. Zero points is a legal line string.
  EXPECT_EQ("010200000000000000", hex(bytes_of(line))) << "a new line string finished at once";

  ASSERT_EQ(CASS_OK, qor_line_string_add_point(line, 1, 2));
  // A line string has either no points or at least two, so finishing with a single one is refused.
  EXPECT_EQ(kInvalidState, qor_line_string_finish(line)) << "one point";
  // The 16 bytes of the point are already appended, but the count field still reads 0: for a line
  // string the count is written only when finish succeeds.
  EXPECT_EQ("010200000000000000" + kOne + kTwo, hex(bytes_of(line))) << "unchanged by the refusal";
  ASSERT_EQ(CASS_OK, qor_line_string_add_point(line, 3, 4));
  ASSERT_EQ(CASS_OK, qor_line_string_finish(line));
  EXPECT_EQ("0102000000"
            "02000000" +
                kOne + kTwo + kThree + kFour,
            hex(bytes_of(line)));
  // 9 header bytes plus 2 points of 16 bytes each make 41.
  EXPECT_EQ(41u, bytes_of(line).size());

  // Reset drops the points and goes back to the bare nine-byte header, so one handle can build
  // several values.
  qor_line_string_reset(line);
  EXPECT_EQ("010200000000000000", hex(bytes_of(line)));
  EXPECT_EQ(CASS_OK, qor_line_string_reserve(line, 1000));
  // The request counts points, not bytes: 1000 points need 16000 bytes besides the 9 of the
  // header, and the check covers both.
  EXPECT_GE(bytes_of(line).capacity(), 9u + 16 * 1000);
  // Beyond what one value can carry: refused, nothing allocated.
  EXPECT_EQ(kBadParameters, qor_line_string_reserve(line, UINT32_MAX));
  // Null handles come back as a bad-parameter code from these calls, while free accepts null and
  // does nothing.
  EXPECT_EQ(kBadParameters, qor_line_string_reserve(nullptr, 1));
  EXPECT_EQ(kBadParameters, qor_line_string_add_point(nullptr, 1, 2));
  qor_line_string_free(nullptr);
}

TEST_F(Builders, PolygonBytes) {
  ASSERT_EQ(CASS_OK, qor_polygon_finish(polygon));
  // The header has the same layout as a line string's, with type 3 and a count of rings instead of
  // points.
  EXPECT_EQ("010300000000000000", hex(bytes_of(polygon)));
  qor_polygon_reset(polygon);

  // A point needs an open ring.
  EXPECT_EQ(kInvalidState, qor_polygon_add_point(polygon, 1, 1));
  // The refused point must leave no bytes behind. Otherwise 16 stray bytes would follow a header
  // that announces no rings.
  EXPECT_EQ("010300000000000000", hex(bytes_of(polygon)));

  // Starting a ring reserves its own four-byte point count in the bytes. The points follow that
  // count, and the ring count in the header is separate from it.
  ASSERT_EQ(CASS_OK, qor_polygon_start_ring(polygon));
  for (auto p : std::vector<std::pair<double, double>>{{1, 2}, {3, 4}, {1, 4}, {1, 2}})
    ASSERT_EQ(CASS_OK, qor_polygon_add_point(polygon, p.first, p.second));
  ASSERT_EQ(CASS_OK, qor_polygon_finish(polygon));
  EXPECT_EQ("0103000000"
            "01000000"
            "04000000" +
                kOne + kTwo + kThree + kFour + kOne + kFour + kOne + kTwo,
            hex(bytes_of(polygon)));
  // 9 header bytes, 4 for the ring's point count and 4 points of 16 bytes: 9 + 4 + 64 = 77.
  EXPECT_EQ(77u, bytes_of(polygon).size());

  // A ring of two points refuses the next ring and the finish, and stays open.
  qor_polygon_reset(polygon);
  ASSERT_EQ(CASS_OK, qor_polygon_start_ring(polygon));
  ASSERT_EQ(CASS_OK, qor_polygon_add_point(polygon, 1, 1));
  ASSERT_EQ(CASS_OK, qor_polygon_add_point(polygon, 2, 2));
  // Starting the next ring closes the one before, so the same minimum applies as at finish: a ring
  // has no points or at least three. Two points fail in both places.
  EXPECT_EQ(kInvalidState, qor_polygon_start_ring(polygon));
  EXPECT_EQ(kInvalidState, qor_polygon_finish(polygon));
  // Byte 5 is the low byte of the little-endian ring count, after the flag and the four type
  // bytes. It reads 1 after a refused finish, unlike the line string, whose count stays at 0 in
  // that case.
  EXPECT_EQ(1, bytes_of(polygon)[5]) << "finish wrote the ring count before refusing";
  // The third point brings the open ring up to the minimum, so the calls that were just refused
  // now succeed without a reset.
  ASSERT_EQ(CASS_OK, qor_polygon_add_point(polygon, 3, 3));
  ASSERT_EQ(CASS_OK, qor_polygon_start_ring(polygon)) << "a ring of zero points is accepted";
  ASSERT_EQ(CASS_OK, qor_polygon_finish(polygon));
  // The header (9), the first ring's count (4), its three points (48) and the second ring's zero
  // count (4) make 65 bytes. The ring without points still takes up its count field.
  EXPECT_EQ(9u + 4 + 48 + 4, bytes_of(polygon).size());
  // A ring of zero points is written as "()", a form the text grammar reads back as one ring with
  // no points.
  EXPECT_EQ("POLYGON ((1 1, 2 2, 3 3), ())", reinterpret_cast<qor::Polygon*>(polygon)->to_wkt());

  // Both arguments enter the size, rings at 4 bytes and points at 16. The product for UINT32_MAX
  // does not fit in 32 bits and must be refused, not wrapped into a small request.
  EXPECT_EQ(kBadParameters, qor_polygon_reserve(polygon, UINT32_MAX, UINT32_MAX));
  EXPECT_EQ(CASS_OK, qor_polygon_reserve(polygon, 2, 100));
  EXPECT_EQ(kBadParameters, qor_polygon_start_ring(nullptr));
  qor_polygon_free(nullptr);
}

// Binding looks at whether finish succeeded since the last change, not at whether the bytes happen
// to be well formed. A new line string already holds a valid nine-byte header and is still refused
// until it has been finished.
TEST_F(Builders, OnlyFinishedBuildersAreBound) {
  CassStatement* statement = cass_statement_new("INSERT INTO ks.t (a, b, c) VALUES (?, ?, ?)", 3);
  EXPECT_EQ(CASS_OK, cass_statement_bind_qor_point(statement, 0, 1, 2));
  // The statement was made for three parameters, so indexes 0 to 2 exist and 3 is the first one
  // out of range.
  EXPECT_EQ(CASS_ERROR_LIB_INDEX_OUT_OF_BOUNDS, cass_statement_bind_qor_point(statement, 3, 1, 2));

  EXPECT_EQ(kInvalidState, cass_statement_bind_qor_line_string(statement, 1, line))
      << "never finished";
  ASSERT_EQ(CASS_OK, qor_line_string_finish(line));
  EXPECT_EQ(CASS_OK, cass_statement_bind_qor_line_string(statement, 1, line));
  // Adding a point takes the finished state away again. The builder then holds one point, so it
  // also needs a second one before finish can succeed.
  ASSERT_EQ(CASS_OK, qor_line_string_add_point(line, 1, 2));
  EXPECT_EQ(kInvalidState, cass_statement_bind_qor_line_string(statement, 1, line))
      << "changed since the finish";
  ASSERT_EQ(CASS_OK, qor_line_string_add_point(line, 3, 4));
  ASSERT_EQ(CASS_OK, qor_line_string_finish(line));
  EXPECT_EQ(CASS_OK, cass_statement_bind_qor_line_string(statement, 1, line));

  // A started ring without points can be finished as it is, so the polygon is refused before the
  // finish and accepted after it with no point added.
  ASSERT_EQ(CASS_OK, qor_polygon_start_ring(polygon));
  EXPECT_EQ(kInvalidState, cass_statement_bind_qor_polygon(statement, 2, polygon));
  ASSERT_EQ(CASS_OK, qor_polygon_finish(polygon));
  EXPECT_EQ(CASS_OK, cass_statement_bind_qor_polygon(statement, 2, polygon));
  EXPECT_EQ(kBadParameters, cass_statement_bind_qor_polygon(statement, 2, nullptr));
  EXPECT_EQ(kBadParameters, cass_statement_bind_qor_point(nullptr, 0, 1, 2));
  cass_statement_free(statement);
}

// ---- value readers ----

struct ValueCase {
  // Becomes the last part of the test's name through the lambda at the end of the suite, so it
  // must be unique and made of letters, digits and underscores.
  const char* name;
  const char* class_name; // null: an int column; "": no data type
  const char* content;    // hex; null: a null value
  // One value is given to the three readers in turn, and these are the codes expected from each. A
  // row thus also checks that the two readers for the other classes refuse it.
  CassError point, line_string, polygon;
};

class ValueReaderTest : public ::testing::TestWithParam<ValueCase> {};

const std::string kPointLe = "0101000000" + kOne + kTwo;
const std::string kPointBe = "0000000001" + kOneBe + kTwoBe;

// Wraps the bytes of a row in a driver value without any server and runs the point reader and both
// iterators over it.
TEST_P(ValueReaderTest, GivesTheCode) {
  const ValueCase& c = GetParam();
  cass::DataType::ConstPtr type;
  if (c.class_name == nullptr) {
    type.reset(new cass::DataType(CASS_VALUE_TYPE_INT));
  } else if (*c.class_name != '\0') {
    type.reset(new cass::CustomType(c.class_name));
  }
  // The value is handed a pointer into this vector, so the vector must stay alive and unchanged
  // until the last reader has run.
  std::vector<uint8_t> bytes = c.content != nullptr ? unhex(c.content) : std::vector<uint8_t>();
  // A length of -1 marks a null value, which differs from an empty one of length 0.
  cass::Value value(4, type, reinterpret_cast<const char*>(bytes.data()),
                    c.content != nullptr ? static_cast<int32_t>(bytes.size()) : -1);
  // With no type chosen, a default-constructed value takes the place of the one above, so the
  // content given in such a row has no effect on the result.
  if (!type) value = cass::Value();
  const CassValue* handle = reinterpret_cast<const CassValue*>(&value);

  // -7 occurs in none of the rows, so an output that still holds it was not written.
  double x = -7, y = -7;
  EXPECT_EQ(c.point, cass_value_get_qor_point(handle, &x, &y));
  if (c.point == CASS_OK) {
    EXPECT_EQ(1.0, x);
    EXPECT_EQ(2.0, y);
  } else {
    EXPECT_EQ(-7.0, x) << "no output before every check passed";
  }
  QorLineStringIterator* lines = qor_line_string_iterator_new();
  EXPECT_EQ(c.line_string, qor_line_string_iterator_reset(lines, handle));
  qor_line_string_iterator_free(lines);
  QorPolygonIterator* polygons = qor_polygon_iterator_new();
  EXPECT_EQ(c.polygon, qor_polygon_iterator_reset(polygons, handle));
  qor_polygon_iterator_free(polygons);
}

// These are macros because the class names are pasted between string literals in the CREATE TABLE
// text further down. A constant could not be joined that way.
#define POINT_T "org.apache.cassandra.db.marshal.PointType"
#define LINE_T "org.apache.cassandra.db.marshal.LineStringType"
#define POLY_T "org.apache.cassandra.db.marshal.PolygonType"
const CassError kWrongClass = CASS_ERROR_LIB_INVALID_CUSTOM_TYPE;

// Wrong-class results beside malformed or null content show that the class is checked before null,
// and null and class before the bytes. Readers accept extra bytes after a point and either byte
// order. They check lengths, not the builders' minimum counts: a line string of one point passes.
// A count of ffffffff needs 16 times as many bytes, more than 32 bits can hold, so the size check
// must not wrap. The row with a missing ring count has 12 bytes, one short of the 13 that a header
// and one count take.
INSTANTIATE_TEST_SUITE_P(
    Geometry, ValueReaderTest,
    ::testing::Values(
        ValueCase{"point", POINT_T, "0101000000000000000000f03f0000000000000040", CASS_OK,
                  kWrongClass, kWrongClass},
        ValueCase{"big_endian_point", POINT_T, "00000000013ff00000000000004000000000000000",
                  CASS_OK, kWrongClass, kWrongClass},
        ValueCase{"point_with_bytes_after", POINT_T, "0101000000000000000000f03f0000000000000040ff",
                  CASS_OK, kWrongClass, kWrongClass},
        ValueCase{"point_of_20_bytes", POINT_T, "0101000000000000000000f03f00000000000000",
                  kNotEnoughData, kWrongClass, kWrongClass},
        ValueCase{"point_of_type_2", POINT_T, "0102000000000000000000f03f0000000000000040",
                  kInvalidData, kWrongClass, kWrongClass},
        ValueCase{"byte_order_flag_2", POINT_T, "0201000000000000000000f03f0000000000000040",
                  kInvalidData, kWrongClass, kWrongClass},
        ValueCase{"line_string_column", LINE_T, "010200000000000000", kWrongClass, CASS_OK,
                  kWrongClass},
        ValueCase{"line_string_of_8_bytes", LINE_T, "0102000000000000", kWrongClass, kNotEnoughData,
                  kWrongClass},
        ValueCase{"line_string_of_type_3", LINE_T, "010300000000000000", kWrongClass, kInvalidData,
                  kWrongClass},
        ValueCase{"line_string_short_of_its_count", LINE_T,
                  "010200000002000000000000000000f03f0000000000000040", kWrongClass, kNotEnoughData,
                  kWrongClass},
        ValueCase{"line_string_count_that_overflows", LINE_T, "0102000000ffffffff", kWrongClass,
                  kNotEnoughData, kWrongClass},
        ValueCase{"big_endian_line_string", LINE_T,
                  "000000000200000001"
                  "3ff00000000000004000000000000000",
                  kWrongClass, CASS_OK, kWrongClass},
        ValueCase{"polygon_of_two_rings", POLY_T,
                  "010300000002000000"
                  "03000000"
                  "00000000000000000000000000000000000000000000000000000000000000000000000000000000"
                  "0000000000000000"
                  "04000000"
                  "0000000000000000000000000000000000000000000000000000000000000000"
                  "0000000000000000000000000000000000000000000000000000000000000000",
                  kWrongClass, kWrongClass, CASS_OK},
        ValueCase{"polygon_second_ring_short", POLY_T,
                  "010300000002000000"
                  "01000000"
                  "00000000000000000000000000000000"
                  "02000000"
                  "00000000000000000000000000000000",
                  kWrongClass, kWrongClass, kNotEnoughData},
        ValueCase{"polygon_ring_count_missing", POLY_T, "010300000001000000000000", kWrongClass,
                  kWrongClass, kNotEnoughData},
        ValueCase{"polygon_ring_that_overflows", POLY_T, "010300000001000000ffffffff", kWrongClass,
                  kWrongClass, kNotEnoughData},
        ValueCase{"polygon_of_8_bytes", POLY_T, "0103000000000000", kWrongClass, kWrongClass,
                  kNotEnoughData},
        ValueCase{"polygon_byte_order_7", POLY_T, "070300000000000000", kWrongClass, kWrongClass,
                  kInvalidData},
        ValueCase{"int_column", nullptr, "00000001", CASS_ERROR_LIB_INVALID_VALUE_TYPE,
                  CASS_ERROR_LIB_INVALID_VALUE_TYPE, CASS_ERROR_LIB_INVALID_VALUE_TYPE},
        ValueCase{"null_value", POINT_T, nullptr, CASS_ERROR_LIB_NULL_VALUE_SPECIFIED, kWrongClass,
                  kWrongClass},
        ValueCase{"no_data_type", "", "00", CASS_ERROR_LIB_INTERNAL_ERROR,
                  CASS_ERROR_LIB_INTERNAL_ERROR, CASS_ERROR_LIB_INTERNAL_ERROR}),
    [](const ::testing::TestParamInfo<ValueCase>& info) { return std::string(info.param.name); });

// A value over bytes kept alive by the test, as a result would keep them.
struct OwnedValue {
  OwnedValue(const char* class_name, const std::string& content)
      : type(new cass::CustomType(class_name)), bytes(unhex(content)),
        value(4, type, reinterpret_cast<const char*>(bytes.data()),
              static_cast<int32_t>(bytes.size())) {}
  const CassValue* handle() const { return reinterpret_cast<const CassValue*>(&value); }
  // The value borrows its type, as a result's metadata would lend it.
  cass::DataType::ConstPtr type;
  std::vector<uint8_t> bytes;
  // Must stay the last member: members are initialized in declaration order, and the value is
  // built from both the type and the bytes. It points into this object's vector, so a copy of the
  // struct would refer to the bytes of the original.
  cass::Value value;
};

// Reads as many points as the iterator announces, starting where it stands. It should therefore
// come right after a reset, and it leaves the iterator at its end, where one more call is refused.
std::vector<std::pair<double, double>> line_points(QorLineStringIterator* it) {
  std::vector<std::pair<double, double>> out;
  double x, y;
  for (uint32_t i = 0; i < qor_line_string_iterator_num_points(it); ++i) {
    EXPECT_EQ(CASS_OK, qor_line_string_iterator_next_point(it, &x, &y)) << i;
    out.emplace_back(x, y);
  }
  return out;
}

using Rings = std::vector<std::vector<std::pair<double, double>>>;

// Follows the order the iterator demands: the point count of a ring first, then exactly that many
// points, then the next count. Starting n at 0 means a failed count yields an empty ring and no
// stray point reads.
Rings polygon_rings(QorPolygonIterator* it) {
  Rings out;
  for (uint32_t r = 0; r < qor_polygon_iterator_num_rings(it); ++r) {
    uint32_t n = 0;
    EXPECT_EQ(CASS_OK, qor_polygon_iterator_next_num_points(it, &n)) << "ring " << r;
    out.emplace_back();
    for (uint32_t i = 0; i < n; ++i) {
      double x, y;
      EXPECT_EQ(CASS_OK, qor_polygon_iterator_next_point(it, &x, &y)) << "ring " << r;
      out.back().emplace_back(x, y);
    }
  }
  return out;
}

TEST(GeometryIterators, BinaryValuesInBothByteOrders) {
  QorLineStringIterator* lines = qor_line_string_iterator_new();
  // The third point differs from the first two, so an iterator that went back to the start would
  // be noticed.
  OwnedValue le(LINE_T, "010200000003000000" + kOne + kTwo + kThree + kFour + kOne + kOne);
  ASSERT_EQ(CASS_OK, qor_line_string_iterator_reset(lines, le.handle()));
  EXPECT_EQ((std::vector<std::pair<double, double>>{{1, 2}, {3, 4}, {1, 1}}), line_points(lines));
  double x = 0, y = 0;
  EXPECT_EQ(kInvalidState, qor_line_string_iterator_next_point(lines, &x, &y)) << "fourth call";

  OwnedValue be(LINE_T, "000000000200000002" + kOneBe + kTwoBe + kThreeBe + kFourBe);
  ASSERT_EQ(CASS_OK, qor_line_string_iterator_reset(lines, be.handle()));
  EXPECT_EQ((std::vector<std::pair<double, double>>{{1, 2}, {3, 4}}), line_points(lines));

  // A failed reset leaves the iterator where it was.
  ASSERT_EQ(CASS_OK, qor_line_string_iterator_reset(lines, be.handle()));
  // Five bytes hold the flag and the type but no count, so this fails on length before the
  // iterator can take anything over.
  OwnedValue bad(LINE_T, "0102000000");
  EXPECT_EQ(kNotEnoughData, qor_line_string_iterator_reset(lines, bad.handle()));
  EXPECT_EQ(2u, qor_line_string_iterator_num_points(lines));
  // Reading both points, not just the count, shows that position and byte order also survived the
  // failed reset.
  EXPECT_EQ((std::vector<std::pair<double, double>>{{1, 2}, {3, 4}}), line_points(lines));
  qor_line_string_iterator_free(lines);

  QorPolygonIterator* polygons = qor_polygon_iterator_new();
  // The binary reader takes a ring of one point, which the builder would refuse, followed by a
  // ring of none. The zero count is the last four bytes, so the end of the data falls exactly on
  // it.
  OwnedValue poly_be(POLY_T, "000000000300000002"
                             "00000001" +
                                 kOneBe + kTwoBe + "00000000");
  ASSERT_EQ(CASS_OK, qor_polygon_iterator_reset(polygons, poly_be.handle()));
  EXPECT_EQ((Rings{{{1, 2}}, {}}), polygon_rings(polygons));
  uint32_t n = 9;
  EXPECT_EQ(kInvalidState, qor_polygon_iterator_next_num_points(polygons, &n));
  qor_polygon_iterator_free(polygons);
  EXPECT_EQ(kBadParameters, qor_line_string_iterator_next_point(nullptr, &x, &y));
}

// The iterator is in one of two states: waiting for a point count, or handing out the points of
// the current ring. A call made in the wrong state returns the invalid-state code and changes
// nothing, which the calls after each refusal rely on.
TEST(GeometryIterators, PolygonIteratorStates) {
  QorPolygonIterator* it = qor_polygon_iterator_new();
  uint32_t n = 0;
  double x, y;
  EXPECT_EQ(kInvalidState, qor_polygon_iterator_next_num_points(it, &n)) << "nothing selected";
  ASSERT_EQ(CASS_OK, qor_polygon_iterator_reset_with_wkt(
                         it, "POLYGON ((0 0, 1 0, 1 1, 0 0), (5 5, 6 5, 6 6, 5 5))"));
  ASSERT_EQ(2u, qor_polygon_iterator_num_rings(it));
  EXPECT_EQ(kInvalidState, qor_polygon_iterator_next_point(it, &x, &y)) << "before the count";
  ASSERT_EQ(CASS_OK, qor_polygon_iterator_next_num_points(it, &n));
  EXPECT_EQ(4u, n);
  EXPECT_EQ(kInvalidState, qor_polygon_iterator_next_num_points(it, &n)) << "twice in a row";
  for (int i = 0; i < 4; ++i)
    ASSERT_EQ(CASS_OK, qor_polygon_iterator_next_point(it, &x, &y)) << i;
  // Reading the fourth point ended the first ring, so a count may be asked for again without any
  // call to close the ring.
  ASSERT_EQ(CASS_OK, qor_polygon_iterator_next_num_points(it, &n));
  for (int i = 0; i < 4; ++i)
    ASSERT_EQ(CASS_OK, qor_polygon_iterator_next_point(it, &x, &y)) << i;
  EXPECT_EQ(5.0, x) << "the ring's closing point";
  EXPECT_EQ(5.0, y);
  EXPECT_EQ(kInvalidState, qor_polygon_iterator_next_point(it, &x, &y)) << "after the last point";
  // Both calls are refused once the last ring is used up: there is no point left and no further
  // ring to count.
  EXPECT_EQ(kInvalidState, qor_polygon_iterator_next_num_points(it, &n));

  // A ring of zero points moves on to the next ring, in text and in binary form.
  ASSERT_EQ(CASS_OK, qor_polygon_iterator_reset_with_wkt(it, "POLYGON ((), (1 2, 3 4, 5 6), ())"));
  EXPECT_EQ((Rings{{}, {{1, 2}, {3, 4}, {5, 6}}, {}}), polygon_rings(it));
  EXPECT_EQ(kInvalidState, qor_polygon_iterator_next_num_points(it, &n));
  QorPolygon* built = qor_polygon_new();
  qor_polygon_start_ring(built);
  // The first ring is still empty here, and starting another one is allowed, so the finished
  // polygon has rings of 0 and 3 points.
  qor_polygon_start_ring(built);
  for (double v : {1.0, 2.0, 3.0})
    qor_polygon_add_point(built, v, -v);
  ASSERT_EQ(CASS_OK, qor_polygon_finish(built));
  // The detour through hex gives the value its own copy of the bytes, independent of the builder.
  OwnedValue value(POLY_T, hex(bytes_of(built)));
  ASSERT_EQ(CASS_OK, qor_polygon_iterator_reset(it, value.handle()));
  EXPECT_EQ((Rings{{}, {{1, -1}, {2, -2}, {3, -3}}}), polygon_rings(it));
  qor_polygon_free(built);

  // EMPTY selects nothing, also after an iterator held rings.
  ASSERT_EQ(CASS_OK, qor_polygon_iterator_reset_with_wkt(it, "POLYGON EMPTY"));
  EXPECT_EQ(0u, qor_polygon_iterator_num_rings(it));
  EXPECT_EQ(kInvalidState, qor_polygon_iterator_next_num_points(it, &n));
  qor_polygon_iterator_free(it);
}

// ---- the scanner ----

struct LexerCase {
  const char* text;
  const char* tokens; // kinds, numbers as 5:value
};

// Lists the tokens as the integer values of the enum, so a change in the enum's order changes the
// expected strings: 2 is POINT, 8 and 9 are the parentheses, 1 is the end and 0 an invalid token.
// The limit of 20 tokens ends the loop even if the scanner stopped advancing.
std::string scan(const std::string& text) {
  WktLexer lexer(text.data(), text.size(), false);
  std::string out;
  for (int i = 0; i < 20; ++i) {
    WktLexer::Token t = lexer.next_token();
    if (!out.empty()) out += ' ';
    out += std::to_string(static_cast<int>(t));
    if (t == WktLexer::TK_NUMBER) {
      std::string number;
      // Uses the library's own number writer, with 17 significant digits, so 5E-3 shows as
      // 0.0050000000000000001 and not in a shortened form.
      qor::append_wkt_number(lexer.number(), &number);
      out += ":" + number;
    }
    if (t == WktLexer::TK_EOF || (t == WktLexer::TK_INVALID && i > 0 && lexer.only_blanks_left()))
      break;
    if (t == WktLexer::TK_INVALID) break;
  }
  return out;
}

class LexerTest : public ::testing::TestWithParam<LexerCase> {};

TEST_P(LexerTest, Tokens) {
  EXPECT_EQ(GetParam().tokens, scan(GetParam().text));
}

// Numbers end at the longest valid prefix: "1.e5" gives 1 and then fails at the dot, since a dot
// needs a digit after it, while "1.5.5" splits into 1.5 and .5. "0x10" gives 0 and stops at the x,
// so hex is not read. A number too large for a double, such as 1e400, is invalid. Keywords are
// upper case and need no separator. Blanks at the end scan as an invalid token, whereas empty text
// is the end token, and a newline is not a blank.
INSTANTIATE_TEST_SUITE_P(
    Wkt, LexerTest,
    ::testing::Values(LexerCase{"POINT(1 2)", "2 8 5:1 5:2 9 1"},
                      LexerCase{" \tPOINT \t( 1\t2 ) ", "2 8 5:1 5:2 9 0"}, LexerCase{"", "1"},
                      LexerCase{"   ", "0"}, LexerCase{"LINESTRING POLYGON EMPTY ,", "3 4 7 6 1"},
                      LexerCase{"POINTEMPTY", "2 7 1"}, LexerCase{"+5", "5:5 1"},
                      LexerCase{"-.5", "5:-0.5 1"}, LexerCase{"1.5e10", "5:15000000000 1"},
                      LexerCase{"5E-3", "5:0.0050000000000000001 1"}, LexerCase{"1.e5", "5:1 0"},
                      LexerCase{"1-2", "5:1 5:-2 1"}, LexerCase{"1e+", "5:1 0"},
                      LexerCase{".", "0"}, LexerCase{"-", "0"}, LexerCase{"1.5.5", "5:1.5 5:0.5 1"},
                      LexerCase{"1\n", "5:1 0"}, LexerCase{"point", "0"}, LexerCase{"POIN", "0"},
                      LexerCase{"1e400", "0"}, LexerCase{"0x10", "5:0 0"}));

// ---- the grammar ----

struct TextCase {
  const char* text;
  CassError code;
  // Points or rings, depending on the suite. Rows with an error code leave it at 0, and it is not
  // compared for them.
  uint32_t count;
};

class LineStringTextTest : public ::testing::TestWithParam<TextCase> {};
class PolygonTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(LineStringTextTest, Parses) {
  QorLineStringIterator* it = qor_line_string_iterator_new();
  // An iterator that held points before: a refusal leaves them, EMPTY drops them.
  ASSERT_EQ(CASS_OK, qor_line_string_iterator_reset_with_wkt(it, "LINESTRING (7 7, 8 8, 9 9)"));
  EXPECT_EQ(GetParam().code, qor_line_string_iterator_reset_with_wkt(it, GetParam().text));
  // After a refusal the three points set above must still be there, so 3 is expected and the row's
  // count is ignored.
  EXPECT_EQ(GetParam().code == CASS_OK ? GetParam().count : 3u,
            qor_line_string_iterator_num_points(it));
  if (GetParam().code == CASS_OK) {
    std::vector<std::pair<double, double>> points = line_points(it);
    double x, y;
    EXPECT_EQ(kInvalidState, qor_line_string_iterator_next_point(it, &x, &y)) << "past the end";
    // Accepted rows with two points are assumed to spell 1 2 and 3 4. A new row with a count of 2
    // has to use the same coordinates.
    if (GetParam().count == 2) {
      EXPECT_EQ((std::vector<std::pair<double, double>>{{1, 2}, {3, 4}}), points);
    }
  }
  qor_line_string_iterator_free(it);
}

// "()" means the same as EMPTY. Spaces and tabs may surround any token, also after the closing
// parenthesis, but a newline or another word there refuses the text. One point is a pair of
// numbers without a comma between them, so both "1" and "1 2 3 4" fail.
INSTANTIATE_TEST_SUITE_P(Wkt, LineStringTextTest,
                         ::testing::Values(TextCase{"LINESTRING EMPTY", CASS_OK, 0},
                                           TextCase{"LINESTRING ()", CASS_OK, 0},
                                           TextCase{"LINESTRING (1 2, 3 4)", CASS_OK, 2},
                                           TextCase{"LINESTRING(1 2,3 4)", CASS_OK, 2},
                                           TextCase{"\tLINESTRING ( 1 2 , 3 4 ) \t", CASS_OK, 2},
                                           TextCase{"LINESTRING (1 2, 3 4,)", kBadParameters, 0},
                                           TextCase{"LINESTRING (1 2 3 4)", kBadParameters, 0},
                                           TextCase{"LINESTRING (1 2,, 3 4)", kBadParameters, 0},
                                           TextCase{"LINESTRING (1 2, 3 4", kBadParameters, 0},
                                           TextCase{"LINESTRING (1)", kBadParameters, 0},
                                           TextCase{"LINESTRING", kBadParameters, 0},
                                           TextCase{"linestring (1 2, 3 4)", kBadParameters, 0},
                                           TextCase{"LINESTRING (1 2, 3 4) x", kBadParameters, 0},
                                           TextCase{"LINESTRING EMPTY (1 2)", kBadParameters, 0},
                                           TextCase{"LINESTRING (1 2)\n", kBadParameters, 0},
                                           TextCase{"POINT (1 2)", kBadParameters, 0},
                                           TextCase{"", kBadParameters, 0}));

TEST_P(PolygonTextTest, Parses) {
  QorPolygonIterator* it = qor_polygon_iterator_new();
  EXPECT_EQ(GetParam().code, qor_polygon_iterator_reset_with_wkt(it, GetParam().text));
  if (GetParam().code == CASS_OK) {
    EXPECT_EQ(GetParam().count, qor_polygon_iterator_num_rings(it));
    // Walking the rings checks that their contents agree with the announced count, which the count
    // alone would not show.
    EXPECT_EQ(GetParam().count, polygon_rings(it).size());
  }
  qor_polygon_iterator_free(it);
}

// "POLYGON ()" has no rings while "POLYGON (())" has one ring without points, so the two differ in
// count. Rings must be separated by a comma, a trailing comma is refused, and points directly
// inside the outer parentheses are not a polygon.
INSTANTIATE_TEST_SUITE_P(
    Wkt, PolygonTextTest,
    ::testing::Values(TextCase{"POLYGON EMPTY", CASS_OK, 0}, TextCase{"POLYGON ()", CASS_OK, 0},
                      TextCase{"POLYGON (())", CASS_OK, 1},
                      TextCase{"POLYGON ((0 0, 1 0, 1 1, 0 0))", CASS_OK, 1},
                      TextCase{"POLYGON((0 0,1 0,1 1,0 0),(0 0,2 0,2 2,0 0)) ", CASS_OK, 2},
                      TextCase{"POLYGON ((0 0, 1 0)", kBadParameters, 0},
                      TextCase{"POLYGON ((0 0) (1 1))", kBadParameters, 0},
                      TextCase{"POLYGON ((0 0),)", kBadParameters, 0},
                      TextCase{"POLYGON (0 0, 1 1)", kBadParameters, 0},
                      TextCase{"POLYGON ((0 0)) POINT", kBadParameters, 0},
                      TextCase{"polygon EMPTY", kBadParameters, 0},
                      TextCase{"POLYGON EMPTY,", kBadParameters, 0}));

// POINT EMPTY is refused, unlike the other two shapes, because a point has no form without
// coordinates. The outputs start at -1, and a refused text must leave them there even when, as in
// "POINT (1 2) x", both numbers had already been read.
TEST(GeometryText, PointText) {
  struct {
    const char* text;
    CassError code;
  } cases[] = {{"POINT(1 2)", CASS_OK},         {" POINT ( 1\t2 ) ", CASS_OK},
               {"point(1 2)", kBadParameters},  {"POINT EMPTY", kBadParameters},
               {"POINT (1 2", kBadParameters},  {"POINT (1 2) x", kBadParameters},
               {"POINT (1)", kBadParameters},   {"POINT (1 2 3)", kBadParameters},
               {"POINT (1,2)", kBadParameters}, {"", kBadParameters}};
  for (const auto& c : cases) {
    double x = -1, y = -1;
    EXPECT_EQ(c.code, qor_point_from_wkt(c.text, &x, &y)) << c.text;
    EXPECT_EQ(c.code == CASS_OK ? 1.0 : -1.0, x) << c.text;
    EXPECT_EQ(c.code == CASS_OK ? 2.0 : -1.0, y) << c.text;
  }
  double x, y;
  // "POINT (3 4)" is exactly 11 characters, so the word after it lies outside the given length and
  // must not be looked at.
  EXPECT_EQ(CASS_OK, qor_point_from_wkt_n("POINT (3 4)trailing", 11, &x, &y)) << "length bounds";
  EXPECT_EQ(3.0, x);
  EXPECT_EQ(kBadParameters, qor_point_from_wkt(nullptr, &x, &y));
}

// ---- round trips ----

// A locale whose decimal mark is a comma for the test's LC_NUMERIC; made with localedef into a
// temporary directory when the system has none installed.
class CommaLocale : public ::testing::Test {
protected:
  void SetUp() override {
    // A null locale only asks for the current name. It is copied into a string because the
    // returned storage may be overwritten by the next setlocale call.
    previous_ = setlocale(LC_NUMERIC, nullptr);
    if (setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) {
      // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
      // pointer to a literal.
      char dir[] = "/tmp/qor-locale-XXXXXX";
      if (mkdtemp(dir) != nullptr) {
        dir_ = dir;
        std::string command =
            "localedef -i de_DE -f UTF-8 " + dir_ + "/de_DE.UTF-8 >/dev/null 2>&1";
        if (std::system(command.c_str()) == 0) {
          // The C library looks in LOCPATH for locale directories, so it has to be set before the
          // second setlocale attempt. If localedef failed, it stays unset and that attempt leads
          // to the skip.
          setenv("LOCPATH", dir_.c_str(), 1);
        }
      }
      if (setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) {
        GTEST_SKIP() << "no de_DE.UTF-8 locale and localedef could not make one";
      }
    }
    // Guards the purpose of the test: with a dot as decimal mark, the round trips would pass
    // without showing anything about commas.
    ASSERT_EQ(',', *localeconv()->decimal_point);
  }
  // The locale belongs to the whole process, so it is put back for the tests that follow.
  // GoogleTest calls this after a skipped SetUp too, and dir_ is set only when mkdtemp made a
  // directory, so nothing else is removed.
  void TearDown() override {
    setlocale(LC_NUMERIC, previous_.c_str());
    if (!dir_.empty()) {
      unsetenv("LOCPATH");
      std::system(("rm -rf " + dir_).c_str());
    }
  }
  std::string previous_;
  std::string dir_;
};

// Shared by the plain and the comma-locale test. It returns void because the ASSERT macros leave
// the function with a plain return.
void round_trips() {
  // Chosen for what text can lose: 0.1 needs 17 digits to come back exactly, 1e300 and 1e-300 need
  // exponents, and -0.0 has a sign. Since -0.0 equals 0.0 in the comparisons below, only the "-0"
  // in the expected text checks that sign.
  const std::vector<std::pair<double, double>> points = {
      {1, 2}, {0.1, -2.5}, {1e300, -1e-300}, {-0.0, 123456789.125}, {3.141592653589793, 0}};
  QorLineString* line = qor_line_string_new();
  for (const auto& p : points)
    qor_line_string_add_point(line, p.first, p.second);
  ASSERT_EQ(CASS_OK, qor_line_string_finish(line));
  std::string wkt = reinterpret_cast<qor::LineString*>(line)->to_wkt();
  EXPECT_EQ("LINESTRING (1 2, 0.10000000000000001 -2.5, 1.0000000000000001e+300 -1e-300, "
            "-0 123456789.125, 3.1415926535897931 0)",
            wkt);

  QorLineStringIterator* it = qor_line_string_iterator_new();
  ASSERT_EQ(CASS_OK, qor_line_string_iterator_reset_with_wkt(it, wkt.c_str()));
  // Exact equality is intended: 17 significant digits are enough to restore any finite double bit
  // for bit.
  EXPECT_EQ(points, line_points(it));
  OwnedValue value(LINE_T, hex(bytes_of(line)));
  ASSERT_EQ(CASS_OK, qor_line_string_iterator_reset(it, value.handle()));
  EXPECT_EQ(points, line_points(it));
  qor_line_string_iterator_free(it);
  qor_line_string_free(line);

  QorPolygon* polygon = qor_polygon_new();
  // The first ring does not return to its starting point. Builder, text and iterator keep it as
  // given, so closing a ring is left to the caller.
  Rings rings = {{{0, 0}, {1.5, 0}, {1.5, 1.5}},
                 {{0.25, 0.25}, {0.5, 0.25}, {0.5, 0.5}, {0.25, 0.25}}};
  for (const auto& ring : rings) {
    ASSERT_EQ(CASS_OK, qor_polygon_start_ring(polygon));
    for (const auto& p : ring)
      qor_polygon_add_point(polygon, p.first, p.second);
  }
  ASSERT_EQ(CASS_OK, qor_polygon_finish(polygon));
  wkt = reinterpret_cast<qor::Polygon*>(polygon)->to_wkt();
  EXPECT_EQ("POLYGON ((0 0, 1.5 0, 1.5 1.5), (0.25 0.25, 0.5 0.25, 0.5 0.5, 0.25 0.25))", wkt);
  QorPolygonIterator* pit = qor_polygon_iterator_new();
  ASSERT_EQ(CASS_OK, qor_polygon_iterator_reset_with_wkt(pit, wkt.c_str()));
  EXPECT_EQ(rings, polygon_rings(pit));
  OwnedValue pvalue(POLY_T, hex(bytes_of(polygon)));
  ASSERT_EQ(CASS_OK, qor_polygon_iterator_reset(pit, pvalue.handle()));
  EXPECT_EQ(rings, polygon_rings(pit));
  qor_polygon_iterator_free(pit);
  qor_polygon_free(polygon);

  double x, y;
  // In a comma locale, locale-bound parsing would stop at the dot and read -1, so this line checks
  // that the reader does not depend on LC_NUMERIC.
  ASSERT_EQ(CASS_OK, qor_point_from_wkt("POINT (-1.25 2.5e-3)", &x, &y));
  EXPECT_EQ(-1.25, x);
  EXPECT_EQ(2.5e-3, y);
}

TEST(GeometryRoundTrip, BuilderBinaryTextAndBack) {
  round_trips();
}

// Locale-bound printing would write 0.5 as "0,5", and the grammar would take that comma as the
// separator between two points. The text must therefore be identical under both locales.
TEST_F(CommaLocale, BuilderBinaryTextAndBack) {
  round_trips();
}

// ---- through qor-sim ----

class GeometryColumns : public SessionTest {
protected:
  // Hands the same future back so that calls can be nested, and the caller still has to free it. A
  // timeout or an error is recorded without ending the test, so results taken from the future need
  // their own check.
  CassFuture* wait(CassFuture* future) {
    EXPECT_TRUE(cass_future_wait_timed(future, WAIT_US));
    EXPECT_EQ(CASS_OK, cass_future_error_code(future)) << future_message(future);
    return future;
  }
  void run(const std::string& query) {
    cass_future_free(wait(cass_session_execute(session, statement(query))));
  }
  // The prepared object outlives the future it came from. The caller frees it with
  // cass_prepared_free, and checks for null first.
  const CassPrepared* prepare(const std::string& query) {
    CassFuture* future = wait(cass_session_prepare(session, query.c_str()));
    const CassPrepared* prepared = cass_future_get_prepared(future);
    cass_future_free(future);
    return prepared;
  }
  static std::string class_name(const CassDataType* type) {
    const char* name = nullptr;
    size_t length = 0;
    // A missing type or one without a class name gives "?", which matches none of the expected
    // names, so the comparison fails with a readable message. The name comes with a length, so it
    // is copied by that length and not up to a zero byte.
    if (type == nullptr || cass_data_type_class_name(type, &name, &length) != CASS_OK) return "?";
    return std::string(name, length);
  }
};

TEST_F(GeometryColumns, PreparedInsertAndSelectKeepEveryGeometry) {
  ASSERT_TRUE(start_sim(1));
  ASSERT_TRUE(connect());
  run("CREATE KEYSPACE geo WITH replication = {'class': 'SimpleStrategy', "
      "'replication_factor': 1}");
  // The class names stand in single quotes, which is how CQL declares a custom type. The macros
  // join the neighbouring literals at compile time.
  run("CREATE TABLE geo.shapes (k int PRIMARY KEY, p '" POINT_T "', l '" LINE_T "', g '" POLY_T
      "')");

  const CassPrepared* insert = prepare("INSERT INTO geo.shapes (k, p, l, g) VALUES (?, ?, ?, ?)");
  ASSERT_NE(nullptr, insert);
  // Parameter 0 is the int key, so the geometry columns start at 1.
  EXPECT_EQ(POINT_T, class_name(cass_prepared_parameter_data_type(insert, 1)));
  EXPECT_EQ(LINE_T, class_name(cass_prepared_parameter_data_type(insert, 2)));
  EXPECT_EQ(POLY_T, class_name(cass_prepared_parameter_data_type(insert, 3)));

  QorLineString* line = qor_line_string_new();
  qor_line_string_add_point(line, 1, 2);
  qor_line_string_add_point(line, 3, 4);
  ASSERT_EQ(CASS_OK, qor_line_string_finish(line));
  QorPolygon* polygon = qor_polygon_new();
  qor_polygon_start_ring(polygon);
  for (auto p : std::vector<std::pair<double, double>>{{0, 0}, {2, 0}, {2, 2}, {0, 0}})
    qor_polygon_add_point(polygon, p.first, p.second);
  ASSERT_EQ(CASS_OK, qor_polygon_finish(polygon));

  CassStatement* bound = own(cass_prepared_bind(insert));
  ASSERT_EQ(CASS_OK, cass_statement_bind_int32(bound, 0, 1));
  // The prepared parameter's class decides: a point does not go into a line string.
  EXPECT_EQ(CASS_ERROR_LIB_INVALID_VALUE_TYPE, cass_statement_bind_qor_point(bound, 2, 1, 2));
  // The two refused binds must leave their parameters usable, because the matching values are
  // bound to the same positions just below.
  EXPECT_EQ(CASS_ERROR_LIB_INVALID_VALUE_TYPE, cass_statement_bind_qor_line_string(bound, 3, line));
  ASSERT_EQ(CASS_OK, cass_statement_bind_qor_point_by_name(bound, "p", -1.5, 2.25));
  ASSERT_EQ(CASS_OK, cass_statement_bind_qor_line_string_by_name(bound, "l", line));
  ASSERT_EQ(CASS_OK, cass_statement_bind_qor_polygon(bound, 3, polygon));
  cass_future_free(wait(cass_session_execute(session, bound)));
  // The builders are freed once the insert has completed, so the values read back can come only
  // from the stored row.
  qor_line_string_free(line);
  qor_polygon_free(polygon);
  cass_prepared_free(insert);

  CassFuture* future =
      wait(cass_session_execute(session, statement("SELECT p, l, g FROM geo.shapes WHERE k = 1")));
  const CassResult* result = cass_future_get_result(future);
  cass_future_free(future);
  ASSERT_NE(nullptr, result);
  EXPECT_EQ(POINT_T, class_name(cass_result_column_data_type(result, 0)));
  EXPECT_EQ(LINE_T, class_name(cass_result_column_data_type(result, 1)));
  EXPECT_EQ(POLY_T, class_name(cass_result_column_data_type(result, 2)));
  const CassRow* row = cass_result_first_row(result);
  ASSERT_NE(nullptr, row);
  double x = 0, y = 0;
  ASSERT_EQ(CASS_OK, cass_value_get_qor_point(cass_row_get_column(row, 0), &x, &y));
  EXPECT_EQ(-1.5, x);
  EXPECT_EQ(2.25, y);
  // The simulated server returned real bytes here, so the refusal rests on the column's class and
  // not on missing data.
  EXPECT_EQ(CASS_ERROR_LIB_INVALID_CUSTOM_TYPE,
            cass_value_get_qor_point(cass_row_get_column(row, 1), &x, &y));
  QorLineStringIterator* lines = qor_line_string_iterator_new();
  ASSERT_EQ(CASS_OK, qor_line_string_iterator_reset(lines, cass_row_get_column(row, 1)));
  EXPECT_EQ((std::vector<std::pair<double, double>>{{1, 2}, {3, 4}}), line_points(lines));
  // The iterators read column values that belong to the result, so the result is freed after both
  // of them are done.
  qor_line_string_iterator_free(lines);
  QorPolygonIterator* polygons = qor_polygon_iterator_new();
  ASSERT_EQ(CASS_OK, qor_polygon_iterator_reset(polygons, cass_row_get_column(row, 2)));
  EXPECT_EQ((Rings{{{0, 0}, {2, 0}, {2, 2}, {0, 0}}}), polygon_rings(polygons));
  qor_polygon_iterator_free(polygons);
  cass_result_free(result);

  // A simple statement takes a value of any custom class at any index below its count.
  CassStatement* simple = own(cass_statement_new("INSERT INTO geo.shapes (k, l) VALUES (2, ?)", 1));
  // A finished line string without points is a value of nine bytes, not a null, and has to reach
  // the server in that form.
  QorLineString* empty = qor_line_string_new();
  ASSERT_EQ(CASS_OK, qor_line_string_finish(empty));
  ASSERT_EQ(CASS_OK, cass_statement_bind_qor_line_string(simple, 0, empty));
  qor_line_string_free(empty);
  cass_future_free(wait(cass_session_execute(session, simple)));
  std::vector<qorsim::LogEntry> log = sim->log(1);
  ASSERT_FALSE(log.empty());
  ASSERT_EQ(1u, log.back().values.size());
  // The length is given because the bytes contain zeros: without it the string would end after the
  // first two. The expected bytes are the flag 1, the type 2 and a count of 0, the same header the
  // builder test checks.
  EXPECT_EQ(std::string("\x01\x02\0\0\0\0\0\0\0", 9), log.back().values[0].data);
}

} // namespace
