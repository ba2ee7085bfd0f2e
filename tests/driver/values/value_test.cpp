/*
 * Checks how the driver decodes value bytes: scalar getters, type queries, and iterators over
 * collections, maps, tuples and user types, with well-formed and broken bodies. Each test builds a
 * Value from a data type, a protocol version and raw content, then reads it through the C API by
 * way of handle(). Values and iterators point into memory held by the test, so the type, the bytes
 * and the value must outlive whatever reads them. Table-driven tests put the expected result
 * beside the bytes, with a label naming the row on failure. Iterator tests call next before
 * trusting the current item, and separately pin what is seen before the first next and after the
 * last.
 */
#include "values/data_type.hpp"
#include "values/encode.hpp"
#include "values/iterator.hpp"
#include "values/value.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using cass::CollectionType;
using cass::DataType;
using cass::TupleType;
using cass::UserType;
using cass::Value;

typedef std::vector<uint8_t> Bytes;

// Builds a type without parameters. Collections, tuples and user types need their element or field
// types and are built through their own classes instead.
DataType::ConstPtr plain(CassValueType type) {
  return DataType::ConstPtr(new DataType(type));
}

// The handle is the Value's own address under the C type, so it carries no ownership and is valid
// just as long as the referenced value.
const CassValue* handle(const Value& value) {
  return reinterpret_cast<const CassValue*>(&value);
}

// A value over bytes that the test keeps alive, as a response body would.
// Keeps the type and the bytes its value borrows, as a result's metadata and body would.
struct Body {
  // The parameter has the same name as the member and has been moved from by the time value is
  // built, so this->type is spelled out; the bare name would pass an empty pointer. The default of
  // 4 selects four-byte collection counts and sizes, while tests of the older two-byte form pass
  // 2.
  Body(DataType::ConstPtr type, Bytes content, int protocol_version = 4)
      : type(std::move(type)), bytes(std::move(content)),
        value(protocol_version, this->type, reinterpret_cast<const char*>(bytes.data()),
              static_cast<int32_t>(bytes.size())) {}
  // Declaration order matters: members are initialised top to bottom and destroyed in reverse. The
  // type and bytes therefore exist before value is built over them and go away after it.
  DataType::ConstPtr type;
  // Must not grow or be reassigned once the Body exists, because value was built from the address
  // and size of this storage.
  Bytes bytes;
  Value value;
};

// Frees iterators at the end of a test.
typedef std::unique_ptr<CassIterator, void (*)(CassIterator*)> IteratorPtr;
// A null iterator is acceptable here: unique_ptr then skips the deleter and tests false, which is
// how callers detect that a constructor refused the value.
IteratorPtr own(CassIterator* iterator) {
  return IteratorPtr(iterator, cass_iterator_free);
}

// A failed read gives "<error>", so a null value cannot pass for empty text in a comparison. The
// result is built from pointer and size, which keeps embedded zero bytes and needs no terminator.
std::string text_of(const CassValue* value) {
  const char* data;
  size_t size;
  if (cass_value_get_string(value, &data, &size) != CASS_OK) return "<error>";
  return std::string(data, size);
}

// Uses EXPECT because a gtest ASSERT cannot return from a non-void function. After a failure the
// result stays at -999, a number none of the callers expects, so their own comparison fails too.
int32_t int_of(const CassValue* value) {
  cass_int32_t result = -999;
  EXPECT_EQ(CASS_OK, cass_value_get_int32(value, &result));
  return result;
}

// As a big-endian varint this is 0x01 * 256 + 0x2C = 300. The decimal row uses it as the unscaled
// part and the blob row as plain bytes. At namespace scope it needs no capture in the lambdas that
// compare against it.
const uint8_t kVarint[] = {0x01, 0x2C};

// Every scalar the encoders write reads back through its getter.
struct RoundTrip {
  // Printed by SCOPED_TRACE, since one test runs through the whole table.
  const char* label;
  CassValueType type;
  // Holds the encoded bytes that the Value under test points into, so the row must stay alive
  // while check runs.
  cass::Buffer content;
  // Receives the decoded value and makes its own assertions. A failed ASSERT inside it leaves just
  // that lambda, so the loop goes on to the next row.
  std::function<void(const CassValue*)> check;
};

// The inputs declared first are locals that are gone when the checks run, so the lambdas that need
// them capture copies. A reference capture would dangle.
std::vector<RoundTrip> round_trips() {
  CassUuid uuid = {0x11E0A1B2C3D4E5F6ULL, 0x8899AABBCCDDEEFFULL};
  // The literal holds zero bytes, which is harmless because the init call takes a fixed four bytes
  // rather than stopping at a terminator.
  CassInet v4 = cass_inet_init_v4(reinterpret_cast<const uint8_t*>("\x7F\x00\x00\x01"));
  // Sixteen bytes are needed here: four leading ones, eleven zeros and a final one.
  CassInet v6 = cass_inet_init_v6(
      reinterpret_cast<const uint8_t*>("\x20\x01\x0d\xb8\0\0\0\0\0\0\0\0\0\0\0\x01"));
  return {
      {"tinyint", CASS_VALUE_TYPE_TINY_INT, cass::encode(cass_int8_t(-7)),
       [](const CassValue* v) {
         // Starts at a value other than the expected one, so a getter that reports success without
         // writing still fails the comparison. The other rows follow the same pattern where they
         // initialise their output.
         cass_int8_t out = 0;
         ASSERT_EQ(CASS_OK, cass_value_get_int8(v, &out));
         EXPECT_EQ(-7, out);
       }},
      {"smallint", CASS_VALUE_TYPE_SMALL_INT, cass::encode(cass_int16_t(-300)),
       [](const CassValue* v) {
         cass_int16_t out = 0;
         ASSERT_EQ(CASS_OK, cass_value_get_int16(v, &out));
         EXPECT_EQ(-300, out);
       }},
      {"int", CASS_VALUE_TYPE_INT, cass::encode(cass_int32_t(-123456)),
       [](const CassValue* v) { EXPECT_EQ(-123456, int_of(v)); }},
      {"date", CASS_VALUE_TYPE_DATE, cass::encode(cass_uint32_t(2147483648u + 17000u)),
       [](const CassValue* v) {
         cass_uint32_t out = 0;
         ASSERT_EQ(CASS_OK, cass_value_get_uint32(v, &out));
         // The value lies above 2^31 - 1, so this holds only if the four bytes are read as
         // unsigned. A date counts days with the epoch at 2^31, which makes this day 17000 after
         // it.
         EXPECT_EQ(2147483648u + 17000u, out);
       }},
      {"bigint", CASS_VALUE_TYPE_BIGINT, cass::encode(cass_int64_t(-0x0102030405060708LL)),
       [](const CassValue* v) {
         cass_int64_t out = 0;
         ASSERT_EQ(CASS_OK, cass_value_get_int64(v, &out));
         // A negative number whose bytes mostly differ, so a wrong byte order or a dropped upper
         // half changes the result.
         EXPECT_EQ(-0x0102030405060708LL, out);
       }},
      {"counter", CASS_VALUE_TYPE_COUNTER, cass::encode(cass_int64_t(42)),
       [](const CassValue* v) {
         cass_int64_t out = 0;
         ASSERT_EQ(CASS_OK, cass_value_get_int64(v, &out));
         EXPECT_EQ(42, out);
       }},
      {"timestamp", CASS_VALUE_TYPE_TIMESTAMP, cass::encode(cass_int64_t(1500000000000LL)),
       [](const CassValue* v) {
         cass_int64_t out = 0;
         ASSERT_EQ(CASS_OK, cass_value_get_int64(v, &out));
         EXPECT_EQ(1500000000000LL, out);
       }},
      {"time", CASS_VALUE_TYPE_TIME, cass::encode(cass_int64_t(86399999999999LL)),
       [](const CassValue* v) {
         cass_int64_t out = 0;
         ASSERT_EQ(CASS_OK, cass_value_get_int64(v, &out));
         // The last nanosecond of a day: 86400 * 10^9 - 1. It needs far more than 32 bits.
         EXPECT_EQ(86399999999999LL, out);
       }},
      {"float", CASS_VALUE_TYPE_FLOAT, cass::encode(cass_float_t(-1.5f)),
       [](const CassValue* v) {
         cass_float_t out = 0;
         ASSERT_EQ(CASS_OK, cass_value_get_float(v, &out));
         // Exact comparison is right because the bits are carried over unchanged and no arithmetic
         // takes place.
         EXPECT_EQ(-1.5f, out);
       }},
      {"double", CASS_VALUE_TYPE_DOUBLE, cass::encode(cass_double_t(3.25e300)),
       [](const CassValue* v) {
         cass_double_t out = 0;
         ASSERT_EQ(CASS_OK, cass_value_get_double(v, &out));
         // Far beyond the range of a float, so a path that narrowed the value on the way would
         // show up.
         EXPECT_EQ(3.25e300, out);
       }},
      {"boolean", CASS_VALUE_TYPE_BOOLEAN, cass::encode(cass_true),
       [](const CassValue* v) {
         cass_bool_t out = cass_false;
         ASSERT_EQ(CASS_OK, cass_value_get_bool(v, &out));
         EXPECT_EQ(cass_true, out);
       }},
      {"uuid", CASS_VALUE_TYPE_UUID, cass::encode(uuid),
       [uuid](const CassValue* v) {
         CassUuid out = {0, 0};
         ASSERT_EQ(CASS_OK, cass_value_get_uuid(v, &out));
         EXPECT_EQ(uuid.time_and_version, out.time_and_version);
         EXPECT_EQ(uuid.clock_seq_and_node, out.clock_seq_and_node);
       }},
      {"timeuuid", CASS_VALUE_TYPE_TIMEUUID, cass::encode(uuid),
       [uuid](const CassValue* v) {
         CassUuid out = {0, 0};
         ASSERT_EQ(CASS_OK, cass_value_get_uuid(v, &out));
         EXPECT_EQ(uuid.time_and_version, out.time_and_version);
       }},
      {"inet_v4", CASS_VALUE_TYPE_INET, cass::encode(v4),
       [v4](const CassValue* v) {
         CassInet out;
         ASSERT_EQ(CASS_OK, cass_value_get_inet(v, &out));
         // The length is checked first because it tells a four-byte address from a sixteen-byte
         // one, and the comparison below covers just that many bytes.
         ASSERT_EQ(4, out.address_length);
         EXPECT_EQ(0, std::memcmp(v4.address, out.address, 4));
       }},
      {"inet_v6", CASS_VALUE_TYPE_INET, cass::encode(v6),
       [v6](const CassValue* v) {
         CassInet out;
         ASSERT_EQ(CASS_OK, cass_value_get_inet(v, &out));
         ASSERT_EQ(16, out.address_length);
         EXPECT_EQ(0, std::memcmp(v6.address, out.address, 16));
       }},
      {"decimal", CASS_VALUE_TYPE_DECIMAL, cass::encode(cass::Decimal{kVarint, 2, -3}),
       [](const CassValue* v) {
         const cass_byte_t* varint = nullptr;
         size_t size = 0;
         cass_int32_t scale = 0;
         ASSERT_EQ(CASS_OK, cass_value_get_decimal(v, &varint, &size, &scale));
         // A negative scale multiplies: 300 with scale -3 stands for 300000. It also shows that
         // the scale is read as signed.
         EXPECT_EQ(-3, scale);
         ASSERT_EQ(2u, size);
         EXPECT_EQ(0, std::memcmp(kVarint, varint, 2));
       }},
      {"text", CASS_VALUE_TYPE_TEXT, cass::encode(cass::StringRef("héllo")),
       [](const CassValue* v) { EXPECT_EQ("héllo", text_of(v)); }},
      {"blob", CASS_VALUE_TYPE_BLOB, cass::encode(cass::Bytes{kVarint, 2}),
       [](const CassValue* v) {
         const cass_byte_t* data = nullptr;
         size_t size = 0;
         ASSERT_EQ(CASS_OK, cass_value_get_bytes(v, &data, &size));
         ASSERT_EQ(2u, size);
         EXPECT_EQ(0, std::memcmp(kVarint, data, 2));
       }},
      {"empty_text", CASS_VALUE_TYPE_VARCHAR, cass::encode(cass::StringRef("")),
       [](const CassValue* v) {
         // Zero bytes of content is a present, empty string. Null is a separate state, and the two
         // must not be merged.
         EXPECT_FALSE(cass_value_is_null(v));
         EXPECT_EQ("", text_of(v));
       }},
  };
}

TEST(ValueTest, EveryScalarReadsBackWhatTheEncoderWrote) {
  // The temporary vector lives until the loop ends, which keeps each row's encoded buffer alive
  // while its Value is in use.
  for (const RoundTrip& row : round_trips()) {
    SCOPED_TRACE(row.label);
    DataType::ConstPtr type = plain(row.type);
    Value value(4, type, row.content.data(), static_cast<int32_t>(row.content.size()));
    EXPECT_EQ(row.type, cass_value_type(handle(value)));
    // Scalars report zero items rather than one; item counts belong to collections, tuples and
    // user types.
    EXPECT_EQ(0u, cass_value_item_count(handle(value)));
    row.check(handle(value));
  }
}

// A non-zero byte other than 1 is not normalised to true: content {2} comes out as 2.
TEST(ValueTest, BooleanByteIsGivenBackAsItStands) {
  Body body(plain(CASS_VALUE_TYPE_BOOLEAN), {2});
  cass_bool_t out = cass_false;
  ASSERT_EQ(CASS_OK, cass_value_get_bool(handle(body.value), &out));
  // The raw bits are copied out because 2 is neither cass_true nor cass_false, and going through
  // an integer avoids judging it as a boolean.
  unsigned int raw = 0;
  std::memcpy(&raw, &out, sizeof(raw));
  EXPECT_EQ(2u, raw);
}

// Which getter a row of the error table calls.
enum Getter { INT8, INT16, INT32, UINT32, INT64, FLOAT, DOUBLE, BOOL, UUID, INET, DECIMAL, STRING };

// Lets a table row choose a getter by name and keeps just the returned code. The outputs are
// scratch space and are not read afterwards, so they may stay uninitialised when a getter fails.
CassError call(Getter getter, const CassValue* value) {
  union {
    cass_int8_t i8;
    cass_int16_t i16;
    cass_int32_t i32;
    cass_uint32_t u32;
    cass_int64_t i64;
    cass_float_t f;
    cass_double_t d;
    CassUuid uuid;
    CassInet inet;
  } out;
  cass_bool_t b;
  const cass_byte_t* varint;
  const char* text;
  size_t size;
  cass_int32_t scale;
  switch (getter) {
  case INT8: return cass_value_get_int8(value, &out.i8);
  case INT16: return cass_value_get_int16(value, &out.i16);
  case INT32: return cass_value_get_int32(value, &out.i32);
  case UINT32: return cass_value_get_uint32(value, &out.u32);
  case INT64: return cass_value_get_int64(value, &out.i64);
  case FLOAT: return cass_value_get_float(value, &out.f);
  case DOUBLE: return cass_value_get_double(value, &out.d);
  case BOOL: return cass_value_get_bool(value, &b);
  case UUID: return cass_value_get_uuid(value, &out.uuid);
  case INET: return cass_value_get_inet(value, &out.inet);
  case DECIMAL: return cass_value_get_decimal(value, &varint, &size, &scale);
  case STRING: return cass_value_get_string(value, &text, &size);
  }
  // Not reached for the listed getters, since each case returns; it gives the function a result on
  // the remaining path.
  return CASS_OK;
}

struct GetterError {
  const char* label;
  Getter getter;
  CassValueType type; // CASS_VALUE_TYPE_UNKNOWN: a value without a data type
  // Selects the constructor that takes no content, so the content column has no effect in such a
  // row.
  bool is_null;
  // Bytes(n) is n zero bytes. Where only the type or the size decides the outcome, the contents do
  // not matter.
  Bytes content;
  CassError expected;
};

// The rows also fix the order of the checks. Null comes first: a null value without a type reports
// null, not a wrong type. Type comes before size: eight bytes of bigint read as int32 give
// INVALID_VALUE_TYPE, whereas five bytes of int give INVALID_DATA. For fixed-size scalars too few
// bytes give NOT_ENOUGH_DATA and too many give INVALID_DATA. Inet accepts 4 or 16 bytes and calls
// other sizes INVALID_DATA, even zero. Decimal needs its four scale bytes, and nothing after them
// is still valid. The string getter accepts content of other types or of none.
const GetterError kGetterErrors[] = {
    {"null_int", INT32, CASS_VALUE_TYPE_INT, true, {}, CASS_ERROR_LIB_NULL_VALUE_SPECIFIED},
    {"null_text_string_getter",
     STRING,
     CASS_VALUE_TYPE_TEXT,
     true,
     {},
     CASS_ERROR_LIB_NULL_VALUE_SPECIFIED},
    {"null_without_type",
     INT32,
     CASS_VALUE_TYPE_UNKNOWN,
     true,
     {},
     CASS_ERROR_LIB_NULL_VALUE_SPECIFIED},
    {"int32_on_bigint", INT32, CASS_VALUE_TYPE_BIGINT, false, Bytes(8),
     CASS_ERROR_LIB_INVALID_VALUE_TYPE},
    {"int64_on_int", INT64, CASS_VALUE_TYPE_INT, false, Bytes(4),
     CASS_ERROR_LIB_INVALID_VALUE_TYPE},
    {"int32_without_type", INT32, CASS_VALUE_TYPE_UNKNOWN, false, Bytes(4),
     CASS_ERROR_LIB_INVALID_VALUE_TYPE},
    {"uint32_on_int", UINT32, CASS_VALUE_TYPE_INT, false, Bytes(4),
     CASS_ERROR_LIB_INVALID_VALUE_TYPE},
    {"int8_on_smallint", INT8, CASS_VALUE_TYPE_SMALL_INT, false, Bytes(2),
     CASS_ERROR_LIB_INVALID_VALUE_TYPE},
    {"float_on_double", FLOAT, CASS_VALUE_TYPE_DOUBLE, false, Bytes(8),
     CASS_ERROR_LIB_INVALID_VALUE_TYPE},
    {"bool_on_tinyint", BOOL, CASS_VALUE_TYPE_TINY_INT, false, Bytes(1),
     CASS_ERROR_LIB_INVALID_VALUE_TYPE},
    {"uuid_on_blob", UUID, CASS_VALUE_TYPE_BLOB, false, Bytes(16),
     CASS_ERROR_LIB_INVALID_VALUE_TYPE},
    {"inet_on_blob", INET, CASS_VALUE_TYPE_BLOB, false, Bytes(4),
     CASS_ERROR_LIB_INVALID_VALUE_TYPE},
    {"decimal_on_varint", DECIMAL, CASS_VALUE_TYPE_VARINT, false, Bytes(6),
     CASS_ERROR_LIB_INVALID_VALUE_TYPE},
    {"string_on_int_is_fine", STRING, CASS_VALUE_TYPE_INT, false, Bytes(4), CASS_OK},
    {"string_without_type_is_fine", STRING, CASS_VALUE_TYPE_UNKNOWN, false, Bytes(3), CASS_OK},
    // Content of an impossible size: never read past, always refused.
    {"int_of_2_bytes", INT32, CASS_VALUE_TYPE_INT, false, Bytes(2), CASS_ERROR_LIB_NOT_ENOUGH_DATA},
    {"int_of_5_bytes", INT32, CASS_VALUE_TYPE_INT, false, Bytes(5), CASS_ERROR_LIB_INVALID_DATA},
    {"empty_bigint", INT64, CASS_VALUE_TYPE_BIGINT, false, {}, CASS_ERROR_LIB_NOT_ENOUGH_DATA},
    {"empty_tinyint", INT8, CASS_VALUE_TYPE_TINY_INT, false, {}, CASS_ERROR_LIB_NOT_ENOUGH_DATA},
    {"smallint_of_1_byte", INT16, CASS_VALUE_TYPE_SMALL_INT, false, Bytes(1),
     CASS_ERROR_LIB_NOT_ENOUGH_DATA},
    {"double_of_4_bytes", DOUBLE, CASS_VALUE_TYPE_DOUBLE, false, Bytes(4),
     CASS_ERROR_LIB_NOT_ENOUGH_DATA},
    {"empty_boolean", BOOL, CASS_VALUE_TYPE_BOOLEAN, false, {}, CASS_ERROR_LIB_NOT_ENOUGH_DATA},
    {"uuid_of_15_bytes", UUID, CASS_VALUE_TYPE_UUID, false, Bytes(15),
     CASS_ERROR_LIB_NOT_ENOUGH_DATA},
    {"uuid_of_17_bytes", UUID, CASS_VALUE_TYPE_UUID, false, Bytes(17), CASS_ERROR_LIB_INVALID_DATA},
    {"inet_of_5_bytes", INET, CASS_VALUE_TYPE_INET, false, Bytes(5), CASS_ERROR_LIB_INVALID_DATA},
    {"inet_of_17_bytes", INET, CASS_VALUE_TYPE_INET, false, Bytes(17), CASS_ERROR_LIB_INVALID_DATA},
    {"empty_inet", INET, CASS_VALUE_TYPE_INET, false, {}, CASS_ERROR_LIB_INVALID_DATA},
    {"decimal_of_3_bytes", DECIMAL, CASS_VALUE_TYPE_DECIMAL, false, Bytes(3),
     CASS_ERROR_LIB_INVALID_DATA},
    {"decimal_of_4_bytes_has_an_empty_varint", DECIMAL, CASS_VALUE_TYPE_DECIMAL, false, Bytes(4),
     CASS_OK},
};

class GetterErrorTest : public ::testing::TestWithParam<GetterError> {};

TEST_P(GetterErrorTest, GivesTheCodeAndLeavesTheOutputAlone) {
  const GetterError& row = GetParam();
  // An absent type is a null pointer, which differs from a DataType object whose value type is
  // unknown.
  DataType::ConstPtr type =
      row.type == CASS_VALUE_TYPE_UNKNOWN ? DataType::ConstPtr() : plain(row.type);
  // For an empty row data() may return a null pointer, yet those rows expect a size error and not
  // NULL_VALUE_SPECIFIED. Null must therefore come from the constructor used, not from the
  // pointer.
  Bytes bytes = row.content;
  Value value = row.is_null ? Value(4, type)
                            : Value(4, type, reinterpret_cast<const char*>(bytes.data()),
                                    static_cast<int32_t>(bytes.size()));
  EXPECT_EQ(row.expected, call(row.getter, handle(value)));
  // The untouched-output rule is checked for failing INT32 rows. A second call with 77 in place
  // shows that the error path wrote nothing.
  if (row.expected != CASS_OK && row.getter == INT32) {
    cass_int32_t out = 77;
    cass_value_get_int32(handle(value), &out);
    EXPECT_EQ(77, out);
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, GetterErrorTest, ::testing::ValuesIn(kGetterErrors),
                         [](const ::testing::TestParamInfo<GetterError>& info) {
                           // gtest uses this as part of the test name, so labels must be unique
                           // and made of letters, digits and underscores.
                           return std::string(info.param.label);
                         });

// A null handle behaves like a null value instead of being dereferenced, so callers can pass on
// the result of an accessor that found nothing.
TEST(ValueTest, MissingValueIsANullValue) {
  for (Getter getter : {INT8, INT32, INT64, BOOL, UUID, INET, DECIMAL, STRING}) {
    EXPECT_EQ(CASS_ERROR_LIB_NULL_VALUE_SPECIFIED, call(getter, nullptr));
  }
  EXPECT_TRUE(cass_value_is_null(nullptr));
  EXPECT_EQ(CASS_VALUE_TYPE_UNKNOWN, cass_value_type(nullptr));
  EXPECT_EQ(nullptr, cass_iterator_from_collection(nullptr));
}

TEST(ValueTest, TypeQueriesAnswerUnknownWhereThereIsNoSuchType) {
  // Content without a type, as opposed to a null value. The string literal has static lifetime, so
  // the borrowed bytes stay valid.
  Value untyped(4, nullptr, "ab", 2);
  EXPECT_EQ(CASS_VALUE_TYPE_UNKNOWN, cass_value_type(handle(untyped)));
  EXPECT_EQ(nullptr, cass_value_data_type(handle(untyped)));
  EXPECT_FALSE(cass_value_is_collection(handle(untyped)));

  DataType::ConstPtr tuple(new TupleType({plain(CASS_VALUE_TYPE_INT)}, false));
  // One item: size 4, then the integer 1. The tuple does have an element type, but sub-type
  // queries answer for collections, so the primary one is unknown below.
  Body t(tuple, {0, 0, 0, 4, 0, 0, 0, 1});
  EXPECT_EQ(CASS_VALUE_TYPE_UNKNOWN, cass_value_primary_sub_type(handle(t.value)));
  EXPECT_EQ(1u, cass_value_item_count(handle(t.value)));

  Body map(CollectionType::map(plain(CASS_VALUE_TYPE_TEXT), plain(CASS_VALUE_TYPE_INT), false),
           {0, 0, 0, 0});
  // The content is a bare count of zero, which shows that these answers come from the data type
  // and need no items.
  EXPECT_TRUE(cass_value_is_collection(handle(map.value)));
  EXPECT_EQ(CASS_VALUE_TYPE_TEXT, cass_value_primary_sub_type(handle(map.value)));
  EXPECT_EQ(CASS_VALUE_TYPE_INT, cass_value_secondary_sub_type(handle(map.value)));

  Body list(CollectionType::list(plain(CASS_VALUE_TYPE_INT), false), {0, 0, 0, 0});
  EXPECT_EQ(CASS_VALUE_TYPE_INT, cass_value_primary_sub_type(handle(list.value)));
  // A list has one element type, so asking for a second yields unknown rather than repeating the
  // first.
  EXPECT_EQ(CASS_VALUE_TYPE_UNKNOWN, cass_value_secondary_sub_type(handle(list.value)));

  // A list type without its element type.
  Body bare(DataType::ConstPtr(new CollectionType(CASS_VALUE_TYPE_LIST, {}, false)), {0, 0, 0, 0});
  EXPECT_EQ(CASS_VALUE_TYPE_UNKNOWN, cass_value_primary_sub_type(handle(bare.value)));
}

// map<int, text> of two pairs under protocol 3: {1: "a", 2: "bc"}.
Bytes two_pair_map() {
  // The count is in pairs, so 2 here means four sized items follow. The tests read it with the
  // default version 4, which uses the same four-byte fields.
  return {0, 0, 0, 2,                // pairs
          0, 0, 0, 4, 0,   0,  0, 1, // key 1
          0, 0, 0, 1, 'a',           // value "a"
          0, 0, 0, 4, 0,   0,  0, 2, // key 2
          0, 0, 0, 2, 'b', 'c'};     // value "bc"
}

DataType::ConstPtr int_text_map() {
  return CollectionType::map(plain(CASS_VALUE_TYPE_INT), plain(CASS_VALUE_TYPE_TEXT), false);
}

TEST(IteratorTest, MapYieldsPairsAndTheCollectionIteratorItsItemsInTurn) {
  Body map(int_text_map(), two_pair_map());
  EXPECT_EQ(2u, cass_value_item_count(handle(map.value)));

  IteratorPtr pairs = own(cass_iterator_from_map(handle(map.value)));
  ASSERT_TRUE(pairs);
  EXPECT_EQ(CASS_ITERATOR_TYPE_MAP, cass_iterator_type(pairs.get()));
  // Before the first next there is no current pair, and the key must read as null instead of
  // exposing undecoded bytes.
  EXPECT_TRUE(cass_value_is_null(cass_iterator_get_map_key(pairs.get())));
  ASSERT_TRUE(cass_iterator_next(pairs.get()));
  EXPECT_EQ(1, int_of(cass_iterator_get_map_key(pairs.get())));
  EXPECT_EQ("a", text_of(cass_iterator_get_map_value(pairs.get())));
  ASSERT_TRUE(cass_iterator_next(pairs.get()));
  EXPECT_EQ(2, int_of(cass_iterator_get_map_key(pairs.get())));
  EXPECT_EQ("bc", text_of(cass_iterator_get_map_value(pairs.get())));
  EXPECT_FALSE(cass_iterator_next(pairs.get()));
  // Repeating the call at the end must be harmless: it returns false again and, as the next check
  // shows, leaves the last pair in place.
  EXPECT_FALSE(cass_iterator_next(pairs.get()));
  EXPECT_EQ(2, int_of(cass_iterator_get_map_key(pairs.get()))); // unchanged at the end
  // Accessors are tied to the iterator's kind. The general value accessor gives a null pointer on
  // a map iterator.
  EXPECT_EQ(nullptr, cass_iterator_get_value(pairs.get()));

  IteratorPtr items = own(cass_iterator_from_collection(handle(map.value)));
  ASSERT_TRUE(items);
  EXPECT_EQ(CASS_ITERATOR_TYPE_COLLECTION, cass_iterator_type(items.get()));
  std::vector<CassValueType> types;
  // Walking the same map as a plain collection doubles the steps: two pairs give four items, with
  // the type alternating between key and value.
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(cass_iterator_next(items.get())) << i;
    types.push_back(cass_value_type(cass_iterator_get_value(items.get())));
  }
  EXPECT_FALSE(cass_iterator_next(items.get()));
  EXPECT_EQ((std::vector<CassValueType>{CASS_VALUE_TYPE_INT, CASS_VALUE_TYPE_TEXT,
                                        CASS_VALUE_TYPE_INT, CASS_VALUE_TYPE_TEXT}),
            types);
  EXPECT_EQ("bc", text_of(cass_iterator_get_value(items.get())));
  // The mirror case: a collection iterator over a map still has no map key, and the field name
  // call below rejects it with an error code.
  EXPECT_EQ(nullptr, cass_iterator_get_map_key(items.get()));
  const char* name;
  size_t length;
  EXPECT_EQ(CASS_ERROR_LIB_BAD_PARAMETERS,
            cass_iterator_get_user_type_field_name(items.get(), &name, &length));
}

TEST(IteratorTest, ListItemsUseTwoByteSizesBelowProtocolThree) {
  // list<int> [5, 6] under protocol 2.
  Body list(CollectionType::list(plain(CASS_VALUE_TYPE_INT), false),
            {0, 2, 0, 4, 0, 0, 0, 5, 0, 4, 0, 0, 0, 6}, 2);
  // Content splits as count 00 02, size 00 04, value 5, size 00 04, value 6. Read with four-byte
  // fields, the count would be 0x00020004, so the version has to reach the decoder.
  EXPECT_EQ(2u, cass_value_item_count(handle(list.value)));
  IteratorPtr items = own(cass_iterator_from_collection(handle(list.value)));
  ASSERT_TRUE(cass_iterator_next(items.get()));
  EXPECT_EQ(5, int_of(cass_iterator_get_value(items.get())));
  ASSERT_TRUE(cass_iterator_next(items.get()));
  EXPECT_EQ(6, int_of(cass_iterator_get_value(items.get())));
  EXPECT_FALSE(cass_iterator_next(items.get()));
  // The explicit length 4 is needed because these strings begin with zero bytes and a C-string
  // constructor would stop at once. as_stringlist must use the same two-byte sizes as the
  // iterator.
  EXPECT_EQ((std::vector<std::string>{std::string("\0\0\0\5", 4), std::string("\0\0\0\6", 4)}),
            list.value.as_stringlist());
}

TEST(IteratorTest, NestedCollectionsReadInTheProtocolThreeFormUnderProtocolTwo) {
  // The same inner type object becomes the outer list's element type, and that is where the nested
  // value gets the type it needs for its own iterator.
  DataType::ConstPtr inner = CollectionType::list(plain(CASS_VALUE_TYPE_INT), false);
  cass::BufferVec items;
  items.push_back(cass::encode(cass_int32_t(9)));
  cass::BufferVec outer;
  // This encoder takes no protocol version, while the outer one is given 2. The two levels can
  // thus use different field widths, and the reader has to switch when it goes down a level.
  outer.push_back(cass::encode_collection(CASS_VALUE_TYPE_LIST, items));
  cass::Buffer encoded = cass::encode_collection_with_length(2, CASS_VALUE_TYPE_LIST, outer);
  ASSERT_GT(encoded.size(), 4u);
  DataType::ConstPtr outer_type = CollectionType::list(inner, false);
  // The first four bytes are the length of the whole value, and a Value takes the content after
  // it. The assertion above keeps the remaining size positive.
  Value value(2, outer_type, encoded.data() + 4, static_cast<int32_t>(encoded.size() - 4));
  IteratorPtr it = own(cass_iterator_from_collection(handle(value)));
  ASSERT_TRUE(cass_iterator_next(it.get()));
  // Belongs to the outer iterator, which is therefore neither advanced nor freed while the inner
  // list is being read.
  const CassValue* nested = cass_iterator_get_value(it.get());
  EXPECT_EQ(1u, cass_value_item_count(nested));
  IteratorPtr inner_it = own(cass_iterator_from_collection(nested));
  ASSERT_TRUE(cass_iterator_next(inner_it.get()));
  EXPECT_EQ(9, int_of(cass_iterator_get_value(inner_it.get())));
}

DataType::ConstPtr int_text_int_tuple() {
  return DataType::ConstPtr(new TupleType(
      {plain(CASS_VALUE_TYPE_INT), plain(CASS_VALUE_TYPE_TEXT), plain(CASS_VALUE_TYPE_INT)},
      false));
}

TEST(IteratorTest, TupleNullItemIsFollowedByTheNextItemRightAfterItsSize) {
  // Read in order: size 4 and value 7, size -1 for the null, size 4 and value 8. The null has no
  // content bytes, so advancing by anything beyond its size field would misread the third item.
  Body tuple(int_text_int_tuple(),
             {0, 0, 0, 4, 0, 0, 0, 7, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 4, 0, 0, 0, 8});
  IteratorPtr it = own(cass_iterator_from_tuple(handle(tuple.value)));
  ASSERT_TRUE(it);
  EXPECT_EQ(CASS_ITERATOR_TYPE_TUPLE, cass_iterator_type(it.get()));
  EXPECT_TRUE(cass_value_is_null(cass_iterator_get_value(it.get())));
  ASSERT_TRUE(cass_iterator_next(it.get()));
  EXPECT_EQ(7, int_of(cass_iterator_get_value(it.get())));
  ASSERT_TRUE(cass_iterator_next(it.get()));
  EXPECT_TRUE(cass_value_is_null(cass_iterator_get_value(it.get())));
  // A null item still carries the type of its position, so callers can tell a null text from a
  // null int.
  EXPECT_EQ(CASS_VALUE_TYPE_TEXT, cass_value_type(cass_iterator_get_value(it.get())));
  ASSERT_TRUE(cass_iterator_next(it.get()));
  EXPECT_EQ(8, int_of(cass_iterator_get_value(it.get())));
  EXPECT_FALSE(cass_iterator_next(it.get()));
}

// The bytes carry no field names; values are matched to fields by position. Reordering these would
// attach the wrong name and type to the content used in the tests.
DataType::ConstPtr address_type() {
  UserType::FieldVec fields;
  fields.push_back(UserType::Field("street", plain(CASS_VALUE_TYPE_TEXT)));
  fields.push_back(UserType::Field("zip", plain(CASS_VALUE_TYPE_INT)));
  return DataType::ConstPtr(new UserType("ks", "address", fields, false));
}

TEST(IteratorTest, UserTypeFieldsComeWithTheirNames) {
  // "Mt" with size 2, then a four-byte zip: 0x3039 is 48 * 256 + 57 = 12345.
  Body udt(address_type(), {0, 0, 0, 2, 'M', 't', 0, 0, 0, 4, 0, 0, 0x30, 0x39});
  EXPECT_EQ(2u, cass_value_item_count(handle(udt.value)));
  IteratorPtr it = own(cass_iterator_fields_from_user_type(handle(udt.value)));
  ASSERT_TRUE(it);
  EXPECT_EQ(CASS_ITERATOR_TYPE_USER_TYPE_FIELD, cass_iterator_type(it.get()));
  // Defined start values, because the first call below is expected to fail and the pair is reused
  // for each field.
  const char* name = nullptr;
  size_t length = 0;
  // No current field before the first next.
  EXPECT_EQ(CASS_ERROR_LIB_BAD_PARAMETERS,
            cass_iterator_get_user_type_field_name(it.get(), &name, &length));
  EXPECT_TRUE(cass_value_is_null(cass_iterator_get_user_type_field_value(it.get())));

  ASSERT_TRUE(cass_iterator_next(it.get()));
  ASSERT_EQ(CASS_OK, cass_iterator_get_user_type_field_name(it.get(), &name, &length));
  EXPECT_EQ("street", std::string(name, length));
  EXPECT_EQ("Mt", text_of(cass_iterator_get_user_type_field_value(it.get())));
  ASSERT_TRUE(cass_iterator_next(it.get()));
  ASSERT_EQ(CASS_OK, cass_iterator_get_user_type_field_name(it.get(), &name, &length));
  EXPECT_EQ("zip", std::string(name, length));
  EXPECT_EQ(12345, int_of(cass_iterator_get_user_type_field_value(it.get())));
  EXPECT_FALSE(cass_iterator_next(it.get()));
  // User type iterators have their own value accessor, so the general one returns a null pointer,
  // as it does for maps.
  EXPECT_EQ(nullptr, cass_iterator_get_value(it.get()));
}

TEST(IteratorTest, ConstructorsRefuseNullValuesAndOtherKinds) {
  DataType::ConstPtr list_type = CollectionType::list(plain(CASS_VALUE_TYPE_INT), false);
  // The type is right but the value is null, so there is nothing to iterate. Callers must check
  // for a null iterator, which is distinct from an iterator over an empty list.
  Value null_list(4, list_type);
  EXPECT_EQ(nullptr, cass_iterator_from_collection(handle(null_list)));
  Body int_value(plain(CASS_VALUE_TYPE_INT), {0, 0, 0, 1});
  EXPECT_EQ(nullptr, cass_iterator_from_collection(handle(int_value.value)));
  EXPECT_EQ(nullptr, cass_iterator_from_map(handle(int_value.value)));
  EXPECT_EQ(nullptr, cass_iterator_from_tuple(handle(int_value.value)));
  EXPECT_EQ(nullptr, cass_iterator_fields_from_user_type(handle(int_value.value)));
  Body list(CollectionType::list(plain(CASS_VALUE_TYPE_INT), false), {0, 0, 0, 0});
  // A list is a collection but not a map. The map constructor looks at the exact kind, even though
  // this content would be a valid empty body for both.
  EXPECT_EQ(nullptr, cass_iterator_from_map(handle(list.value)));
  DataType::ConstPtr udt_type = address_type();
  Value null_udt(4, udt_type);
  EXPECT_EQ(nullptr, cass_iterator_fields_from_user_type(handle(null_udt)));
  // Freeing null does nothing and advancing null reports the end, so cleanup and loops work after
  // a refused constructor.
  cass_iterator_free(nullptr);
  EXPECT_FALSE(cass_iterator_next(nullptr));
}

// Truncated and inconsistent bodies: the getter's code, or how many items an iterator yields
// before it stops. Every row runs under the sanitizers with bytes the test owns exactly.
struct BadBody {
  const char* label;
  DataType::ConstPtr type;
  Bytes content;
  int protocol_version;
  // The count after limiting it to what the content could hold. It may exceed items, since an
  // item's size can still turn out to run past the end.
  size_t item_count; // cass_value_item_count
  int items;         // what the value's iterator yields (collection iterator; pairs for maps)
  int null_items;    // how many of them are null
};

// A count is cut to the number of size fields that fit. With count 5 and 8 bytes left, 8 / 4 = 2
// fit, but the first item uses 4 + 4 bytes, so one is yielded. A map pair needs two size fields:
// count 9 with 13 bytes left becomes 13 / 8 = 1. A negative count, or content too short for the
// count itself, means zero items.
std::vector<BadBody> bad_bodies() {
  DataType::ConstPtr int_list = CollectionType::list(plain(CASS_VALUE_TYPE_INT), false);
  DataType::ConstPtr map = int_text_map();
  // A size of 0 yields an empty item, while a negative one yields a null item with no content:
  // 0xFFFFFFF0 is -16, and the next size follows directly. A map pair whose value is cut off is
  // not yielded, even if its key was readable. Two-byte sizes are unsigned, so 0xFFFF under
  // protocol 2 means 65535 bytes, beyond the content, and not a null.
  return {
      {"one_byte_collection_v3", int_list, {0x05}, 3, 0, 0, 0},
      {"one_byte_collection_v2", int_list, {0x05}, 2, 0, 0, 0},
      {"three_byte_collection_v3", int_list, {0, 0, 1}, 3, 0, 0, 0},
      {"negative_count", int_list, {0xFF, 0xFF, 0xFF, 0xFE, 0, 0, 0, 4, 0, 0, 0, 1}, 3, 0, 0, 0},
      // The count says 5; the content can hold at most 2 size fields.
      {"count_beyond_content", int_list, {0, 0, 0, 5, 0, 0, 0, 4, 0, 0, 0, 1}, 3, 2, 1, 0},
      {"huge_count_is_cut_to_the_content",
       int_list,
       {0x7F, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0},
       3,
       1,
       1,
       0},
      {"item_size_beyond_content", int_list, {0, 0, 0, 1, 0, 0, 0, 9, 0, 0, 0, 1}, 3, 1, 0, 0},
      {"item_size_field_cut_short", int_list, {0, 0, 0, 2, 0, 0, 0, 0, 0, 0}, 3, 1, 1, 0},
      {"negative_item_size_is_a_null_item",
       int_list,
       {0, 0, 0, 2, 0xFF, 0xFF, 0xFF, 0xF0, 0, 0, 0, 4, 0, 0, 0, 3},
       3,
       2,
       2,
       1},
      {"map_value_cut_short",
       map,
       {0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0, 1, 0, 0, 0, 3, 'a'},
       3,
       1,
       0,
       0},
      {"map_count_beyond_content",
       map,
       {0, 0, 0, 9, 0, 0, 0, 4, 0, 0, 0, 1, 0, 0, 0, 1, 'a'},
       3,
       1,
       1,
       0},
      {"v2_item_size_beyond_content", int_list, {0, 1, 0xFF, 0xFF, 1, 2}, 2, 1, 0, 0},
  };
}

TEST(BadBodyTest, CollectionsStopAtTheEndOfTheirContent) {
  for (const BadBody& row : bad_bodies()) {
    SCOPED_TRACE(row.label);
    // An exactly sized copy, so that any read past the content is an ASan report.
    std::unique_ptr<uint8_t[]> exact(new uint8_t[row.content.size()]);
    if (!row.content.empty()) std::memcpy(exact.get(), row.content.data(), row.content.size());
    Value value(row.protocol_version, row.type, reinterpret_cast<const char*>(exact.get()),
                static_cast<int32_t>(row.content.size()));
    EXPECT_EQ(row.item_count, cass_value_item_count(handle(value)));

    bool is_map = row.type->is_map();
    IteratorPtr it = own(is_map ? cass_iterator_from_map(handle(value))
                                : cass_iterator_from_collection(handle(value)));
    // Damaged content does not make construction fail. The iterator exists and simply ends early,
    // so an early end alone does not tell callers that data was cut off.
    ASSERT_TRUE(it);
    int yielded = 0;
    int nulls = 0;
    while (cass_iterator_next(it.get())) {
      ++yielded;
      const CassValue* item =
          is_map ? cass_iterator_get_map_value(it.get()) : cass_iterator_get_value(it.get());
      // For maps this looks at the value of each pair; a null key would not be counted.
      if (cass_value_is_null(item)) ++nulls;
      // Bounds the loop, so an iterator that fails to advance ends the test instead of hanging it.
      // The rows yield two items at most.
      ASSERT_LT(yielded, 100);
    }
    EXPECT_EQ(row.items, yielded);
    EXPECT_EQ(row.null_items, nulls);
    EXPECT_FALSE(cass_iterator_next(it.get()));
    value.as_stringlist(); // the driver's own reader walks the same bytes
  }
}

// These bodies have no leading count. The number of items is limited by the type's element list
// and by where the content ends, whichever comes first.
TEST(BadBodyTest, TuplesAndUserTypesStopWhenTheContentEnds) {
  struct Row {
    const char* label;
    DataType::ConstPtr type;
    Bytes content;
    int items;
  };
  // In the first row the 7 is read, then size 9 meets one remaining byte, so iteration stops at
  // one item. Fewer items than types is an ordinary early end. The last row has sizes 0x80000000
  // and 0xFFFFFFFF, both negative as signed integers, so both fields come out as nulls and still
  // count as yielded.
  const Row rows[] = {
      {"tuple_cut_inside_an_item",
       int_text_int_tuple(),
       {0, 0, 0, 4, 0, 0, 0, 7, 0, 0, 0, 9, 'x'},
       1},
      {"tuple_cut_inside_a_size", int_text_int_tuple(), {0, 0, 0, 4, 0, 0, 0, 7, 0, 0}, 1},
      {"tuple_with_fewer_items_than_types", int_text_int_tuple(), {0, 0, 0, 4, 0, 0, 0, 7}, 1},
      {"empty_tuple", int_text_int_tuple(), {}, 0},
      {"tuple_item_size_beyond_content", int_text_int_tuple(), {0x7F, 0xFF, 0xFF, 0xFF, 1}, 0},
      {"udt_missing_last_field", address_type(), {0, 0, 0, 1, 'M'}, 1},
      {"udt_negative_sizes_are_nulls", address_type(), {0x80, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    std::unique_ptr<uint8_t[]> exact(new uint8_t[row.content.size()]);
    // An empty vector's data() may be null, which memcpy does not permit even for zero bytes. The
    // empty tuple row takes this path, while new[] of size zero still gives a non-null pointer.
    if (!row.content.empty()) std::memcpy(exact.get(), row.content.data(), row.content.size());
    Value value(4, row.type, reinterpret_cast<const char*>(exact.get()),
                static_cast<int32_t>(row.content.size()));
    // The table holds just two kinds of type, so whatever is not a tuple is read as a user type.
    IteratorPtr it = own(row.type->is_tuple() ? cass_iterator_from_tuple(handle(value))
                                              : cass_iterator_fields_from_user_type(handle(value)));
    ASSERT_TRUE(it);
    int yielded = 0;
    while (cass_iterator_next(it.get()))
      ++yielded;
    EXPECT_EQ(row.items, yielded);
    EXPECT_FALSE(cass_iterator_next(it.get()));
  }
}

TEST(ValueTest, StringListReadsListsAndMapsWithNullItemsAsEmpty) {
  // Items are returned as raw content whatever their type: the integer keys come out as four
  // bytes, and each key is followed by its value in one flat list.
  Body map(int_text_map(), two_pair_map());
  EXPECT_EQ(
      (std::vector<std::string>{std::string("\0\0\0\1", 4), "a", std::string("\0\0\0\2", 4), "bc"}),
      map.value.as_stringlist());
  Body list(CollectionType::list(plain(CASS_VALUE_TYPE_TEXT), false),
            {0, 0, 0, 2, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 1, 'z'});
  // A null and an empty string look the same in this result. Code that must tell them apart has to
  // use an iterator.
  EXPECT_EQ((std::vector<std::string>{"", "z"}), list.value.as_stringlist());
  Body number(plain(CASS_VALUE_TYPE_INT), {0, 0, 1, 0});
  // A non-collection gives an empty list and does not try to read its bytes as a count.
  EXPECT_TRUE(number.value.as_stringlist().empty());
  EXPECT_EQ(256, number.value.as_int32());
  EXPECT_TRUE(Body(plain(CASS_VALUE_TYPE_BOOLEAN), {1}).value.as_bool());
  // The direct accessor has no error code to return, so missing content reads as false. The C
  // getter reports NOT_ENOUGH_DATA for the same empty boolean.
  EXPECT_FALSE(Body(plain(CASS_VALUE_TYPE_BOOLEAN), {}).value.as_bool());
}

} // namespace
