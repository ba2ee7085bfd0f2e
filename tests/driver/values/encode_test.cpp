/*
 * Pins the byte form of encoded values and reads it back. A table pairs each encoder call with the
 * exact bytes expected, and further tests compare the forms with and without the leading length,
 * check predicted sizes against real ones, and show that oversized input yields a buffer of size
 * 0. The last tests pass encoder output, then hand-made broken input, to the decode functions and
 * ItemReader. Collections are given items as bare content and add the size fields themselves,
 * whereas tuple elements must already carry their own 4-byte length, so the two kinds of item list
 * cannot be swapped.
 */
#include "values/decode.hpp"
#include "values/encode.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Copies into unsigned bytes because plain char may be signed, and a byte such as 0xFF would then
// not compare equal to the expected value.
Bytes bytes_of(const cass::Buffer& buffer) {
  const uint8_t* p = reinterpret_cast<const uint8_t*>(buffer.data());
  return Bytes(p, p + buffer.size());
}

// Each item is 4 bytes of content with no length in front, as the collection encoders expect. For
// a map the items alternate key and value, so {1, 2, 3, 4} stands for the pairs 1:2 and 3:4.
cass::BufferVec int_items(std::initializer_list<int32_t> values) {
  cass::BufferVec items;
  for (int32_t v : values)
    items.push_back(cass::encode(v));
  return items;
}

// Big-endian 0x012C is 300, so with scale 2 this is the decimal 3.00. Both arrays sit at namespace
// scope, which lets the captureless lambdas below name them.
const uint8_t kVarint[] = {0x01, 0x2C};
const uint8_t kBlob[] = {0xDE, 0xAD, 0xBE, 0xEF};

// The encoder call is stored as a callable so that it runs inside the test, where a mismatch is
// reported with its label, and not while the table is being initialised.
struct GoldenCase {
  const char* label;
  std::function<cass::Buffer()> encode;
  Bytes expected;
};

// In the rows that carry a length, the first 4 bytes are a big-endian count of the bytes after
// them. An empty string has length 0, which stays distinct from null (-1) and unset (-2); those
// two are a length field with nothing behind it.
const GoldenCase kGoldenCases[] = {
    {"int32_1", [] { return cass::encode_with_length(cass_int32_t(1)); }, {0, 0, 0, 4, 0, 0, 0, 1}},
    {"int32_negative",
     [] { return cass::encode_with_length(cass_int32_t(-2)); },
     {0, 0, 0, 4, 0xFF, 0xFF, 0xFF, 0xFE}},
    {"bool_true", [] { return cass::encode_with_length(cass_true); }, {0, 0, 0, 1, 1}},
    {"bool_false", [] { return cass::encode_with_length(cass_false); }, {0, 0, 0, 1, 0}},
    // Any non-zero boolean is true; 256 has no bits in its low byte.
    {"bool_256_is_true",
     [] { return cass::encode_with_length(static_cast<cass_bool_t>(256)); },
     {0, 0, 0, 1, 1}},
    {"int8", [] { return cass::encode_with_length(cass_int8_t(-1)); }, {0, 0, 0, 1, 0xFF}},
    {"int16",
     [] { return cass::encode_with_length(cass_int16_t(0x1234)); },
     {0, 0, 0, 2, 0x12, 0x34}},
    {"uint32_date",
     [] { return cass::encode_with_length(cass_uint32_t(2147483648u)); },
     {0, 0, 0, 4, 0x80, 0, 0, 0}},
    {"int64",
     [] { return cass::encode_with_length(cass_int64_t(0x0102030405060708LL)); },
     {0, 0, 0, 8, 1, 2, 3, 4, 5, 6, 7, 8}},
    {"float_1",
     [] { return cass::encode_with_length(cass_float_t(1.0f)); },
     {0, 0, 0, 4, 0x3F, 0x80, 0, 0}},
    {"double_minus_2",
     [] { return cass::encode_with_length(cass_double_t(-2.0)); },
     {0, 0, 0, 8, 0xC0, 0, 0, 0, 0, 0, 0, 0}},
    {"string",
     [] { return cass::encode_with_length(cass::StringRef("abc")); },
     {0, 0, 0, 3, 'a', 'b', 'c'}},
    {"empty_string", [] { return cass::encode_with_length(cass::StringRef("")); }, {0, 0, 0, 0}},
    {"bytes",
     [] {
       return cass::encode_with_length(cass::Bytes{kBlob, 4});
     },
     {0, 0, 0, 4, 0xDE, 0xAD, 0xBE, 0xEF}},
    {"custom_writes_content_only",
     [] {
       // The class name "a.B" must not show up in the output: only the length 2 and the first two
       // bytes of kBlob are expected.
       return cass::encode_with_length(cass::Custom{"a.B", kBlob, 2});
     },
     {0, 0, 0, 2, 0xDE, 0xAD}},
    {"decimal",
     [] {
       // The fields are varint, varint size and scale, but the scale is written first. The length
       // 6 is 4 bytes of scale plus 2 of varint.
       return cass::encode_with_length(cass::Decimal{kVarint, 2, 2});
     },
     {0, 0, 0, 6, 0, 0, 0, 2, 0x01, 0x2C}},
    {"inet_v4",
     [] {
       const uint8_t a[4] = {127, 0, 0, 1};
       return cass::encode_with_length(cass_inet_init_v4(a));
     },
     {0, 0, 0, 4, 0x7F, 0, 0, 1}},
    {"inet_v6",
     [] {
       CassInet inet;
       cass_inet_from_string("::1", &inet);
       return cass::encode_with_length(inet);
     },
     {0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
    // A length the record cannot hold is written as the 16 bytes it has.
    {"inet_bad_length_stays_in_the_record",
     [] {
       CassInet inet;
       std::memset(&inet, 0xAB, sizeof(inet));
       // Must come after the memset, which also overwrites address_length. The 0xAB fill makes it
       // visible that the 16 bytes written come from the address itself.
       inet.address_length = 200;
       return cass::encode_with_length(inet);
     },
     {0,    0,    0,    16,   0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB,
      0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB}},
    {"uuid",
     [] {
       // The time word is written low part first: its low 32 bits C3D4E5F6, then A1B2, then 11E0.
       // The second word goes out in plain big-endian order.
       return cass::encode_with_length(CassUuid{0x11E0A1B2C3D4E5F6ULL, 0x8899AABBCCDDEEFFULL});
     },
     {0,    0,    0,    0x10, 0xC3, 0xD4, 0xE5, 0xF6, 0xA1, 0xB2,
      0x11, 0xE0, 0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}},
    {"null", [] { return cass::encode_null(); }, {0xFF, 0xFF, 0xFF, 0xFF}},
    {"unset", [] { return cass::encode_unset(); }, {0xFF, 0xFF, 0xFF, 0xFE}},

    // Collections, the v2 and v3/v4 forms side by side.
    {"empty_list_v2",
     [] { return cass::encode_collection_with_length(2, CASS_VALUE_TYPE_LIST, {}); },
     {0, 0, 0, 2, 0, 0}},
    {"empty_list_v3",
     [] { return cass::encode_collection_with_length(3, CASS_VALUE_TYPE_LIST, {}); },
     {0, 0, 0, 4, 0, 0, 0, 0}},
    {"empty_list_v4",
     [] { return cass::encode_collection_with_length(4, CASS_VALUE_TYPE_LIST, {}); },
     {0, 0, 0, 4, 0, 0, 0, 0}},
    {"set_of_two_ints_v2",
     [] {
       // Below version 3 the count and item sizes take 2 bytes each, so the length is 2 + 2 * (2 +
       // 4) = 14.
       return cass::encode_collection_with_length(2, CASS_VALUE_TYPE_SET, int_items({1, 2}));
     },
     {0, 0, 0, 14, 0, 2, 0, 4, 0, 0, 0, 1, 0, 4, 0, 0, 0, 2}},
    {"set_of_two_ints_v3",
     [] {
       // From version 3 on these fields take 4 bytes each: 4 + 2 * (4 + 4) = 20.
       return cass::encode_collection_with_length(3, CASS_VALUE_TYPE_SET, int_items({1, 2}));
     },
     {0, 0, 0, 20, 0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0, 2}},
    {"map_of_two_int_pairs_v3",
     [] {
       // The count written for a map is the number of pairs, here 2, although four items follow: 4
       // + 4 * (4 + 4) = 36.
       return cass::encode_collection_with_length(3, CASS_VALUE_TYPE_MAP, int_items({1, 2, 3, 4}));
     },
     {0, 0, 0, 36, 0, 0, 0, 2,                         //
      0, 0, 0, 4,  0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0, 2, //
      0, 0, 0, 4,  0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 4}},
    {"map_of_one_pair_v2",
     [] {
       return cass::encode_collection_with_length(2, CASS_VALUE_TYPE_MAP, int_items({7, 8}));
     },
     {0, 0, 0, 14, 0, 1, 0, 4, 0, 0, 0, 7, 0, 4, 0, 0, 0, 8}},
    // The inner list keeps 4-byte count and sizes although the request is v2.
    {"nested_list_v2",
     [] {
       cass::BufferVec outer;
       // encode_collection takes no version and adds no outer length. The inner list is 4 + 4 + 4
       // = 12 bytes, and the v2 outer list adds a 2-byte count and a 2-byte size, giving 16.
       outer.push_back(cass::encode_collection(CASS_VALUE_TYPE_LIST, int_items({5})));
       return cass::encode_collection_with_length(2, CASS_VALUE_TYPE_LIST, outer);
     },
     {0, 0, 0, 16, 0, 1, 0, 12, 0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0, 5}},

    // Tuples and user types: elements as [bytes], never-set ones as null.
    {"tuple_only_second_item_set",
     [] {
       // Items 0 and 2 stay default-constructed buffers and come out as length -1. The total is 4
       // + (4 + 4) + 4 = 16, with no element count in front.
       cass::BufferVec items(3);
       items[1] = cass::encode_with_length(cass_int32_t(9));
       return cass::encode_elements_with_length(items);
     },
     {0, 0, 0, 16, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 4, 0, 0, 0, 9, 0xFF, 0xFF, 0xFF, 0xFF}},
    {"tuple_with_null_and_unset_items",
     [] {
       cass::BufferVec items;
       items.push_back(cass::encode_null());
       // Unset keeps its own marker -2 inside a tuple and is not turned into null.
       items.push_back(cass::encode_unset());
       return cass::encode_elements(items);
     },
     {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE}},
    {"empty_tuple", [] { return cass::encode_elements_with_length({}); }, {0, 0, 0, 0}},
};

TEST(EncodeTest, WritesTheGoldenBytes) {
  // EXPECT, not ASSERT, so that one wrong row does not hide the results of the rows after it.
  for (const GoldenCase& c : kGoldenCases)
    EXPECT_EQ(c.expected, bytes_of(c.encode())) << c.label;
}

TEST(EncodeTest, ContentFormIsTheWholeFormWithoutItsLength) {
  const std::vector<std::pair<cass::Buffer, cass::Buffer>> pairs = {
      {cass::encode_with_length(cass_int32_t(77)), cass::encode(cass_int32_t(77))},
      {cass::encode_with_length(cass_true), cass::encode(cass_true)},
      {cass::encode_with_length(cass::StringRef("hello, world!")),
       cass::encode(cass::StringRef("hello, world!"))},
      {cass::encode_with_length(cass::Decimal{kVarint, 2, -3}),
       cass::encode(cass::Decimal{kVarint, 2, -3})},
      {cass::encode_with_length(CassUuid{1, 2}), cass::encode(CassUuid{1, 2})},
      {cass::encode_collection_with_length(3, CASS_VALUE_TYPE_LIST, int_items({1, 2})),
       cass::encode_collection(CASS_VALUE_TYPE_LIST, int_items({1, 2}))},
  };
  for (const auto& pair : pairs) {
    Bytes whole = bytes_of(pair.first);
    Bytes content = bytes_of(pair.second);
    // Has to stop the test on a mismatch: a whole form shorter than 4 bytes would make begin() + 4
    // below run past the end.
    ASSERT_EQ(whole.size(), content.size() + 4);
    EXPECT_EQ(Bytes(whole.begin() + 4, whole.end()), content);
  }
}

TEST(EncodeTest, SizesAreExactAndSmallValuesStayInline) {
  // With their lengths these values take 12, 8 and 20 bytes. The first two have to fit inside the
  // buffer object, the last must not.
  EXPECT_TRUE(cass::encode_with_length(cass_int64_t(1)).is_inline());
  EXPECT_TRUE(cass::encode_with_length(CassInet{{1, 2, 3, 4}, 4}).is_inline());
  EXPECT_FALSE(cass::encode_with_length(CassUuid{1, 2}).is_inline());

  cass::BufferVec items = int_items({1, 2, 3});
  items.push_back(cass::encode(cass::StringRef("a longer text item")));
  for (int version : {1, 2, 3, 4}) {
    // The base is the 4-byte outer length plus a count of 4 or 2 bytes. With three ints and an
    // 18-byte text, version 3 gives 8 + 3 * 8 + 22 = 54 and version 2 gives 6 + 3 * 6 + 20 = 44.
    size_t expected = version >= 3 ? 8 : 6;
    for (const cass::Buffer& item : items)
      expected += item.size() + (version >= 3 ? 4 : 2);
    EXPECT_EQ(expected, cass::collection_size(version, CASS_VALUE_TYPE_LIST, items)) << version;
    EXPECT_EQ(expected,
              cass::encode_collection_with_length(version, CASS_VALUE_TYPE_LIST, items).size());
  }
}

TEST(EncodeTest, RefusesWhatTheTwoByteFieldsCannotHold) {
  // Below protocol 3 the count and item sizes are 2 bytes: a 65536-byte item would wrap to 0.
  std::string big(65536, 'x');
  cass::BufferVec items;
  items.push_back(cass::encode(cass::StringRef(big)));
  EXPECT_EQ(0u, cass::collection_size(2, CASS_VALUE_TYPE_LIST, items));
  // Size 0 is how a refusal shows. It cannot be mistaken for an empty collection, which still has
  // its length and count, 6 bytes in version 2.
  EXPECT_EQ(0u, cass::encode_collection_with_length(2, CASS_VALUE_TYPE_LIST, items).size());
  // The same item is fine with 4-byte fields: the 12 extra bytes are the outer length, the count
  // and the item size.
  EXPECT_EQ(65536u + 12, cass::collection_size(3, CASS_VALUE_TYPE_LIST, items));

  // Here each item is small but the count, 65536, is one more than 2 bytes can hold.
  cass::BufferVec many(65536, cass::encode(cass_int8_t(1)));
  EXPECT_EQ(0u, cass::collection_size(1, CASS_VALUE_TYPE_SET, many));
  EXPECT_NE(0u, cass::collection_size(3, CASS_VALUE_TYPE_SET, many));
  // 65535 is the largest count that fits. Each item takes a 2-byte size and 1 byte of content,
  // after 6 bytes of length and count.
  many.pop_back();
  EXPECT_EQ(6u + 65535 * 3, cass::collection_size(2, CASS_VALUE_TYPE_SET, many));
}

TEST(EncodeTest, ContentBeyondABytesLengthIsRefusedBeforeAnythingIsRead) {
  // The claimed sizes are far larger than the memory behind them: nothing may be copied.
  const size_t huge = static_cast<size_t>(cass::MAX_INT_LENGTH) + 1;
  EXPECT_EQ(0u, cass::encode_with_length(cass::StringRef("x", huge)).size());
  EXPECT_EQ(0u, cass::encode(cass::Bytes{kBlob, huge}).size());
  // Adding the 4-byte scale to SIZE_MAX would wrap round to 3 and look harmless, so the varint
  // size has to be checked without that overflow.
  EXPECT_EQ(0u, cass::encode_with_length(cass::Decimal{kVarint, SIZE_MAX, 0}).size());
  // The varint alone is within the limit, but with the 4-byte scale the content is MAX_INT_LENGTH
  // + 1, one byte too many.
  EXPECT_EQ(0u, cass::encode_with_length(cass::Decimal{kVarint, huge - 4, 0}).size());
}

TEST(EncodeTest, MapWithAnOddItemCountWritesWholePairsOnly) {
  // Three items make 3 / 2 = 1 pair. The key without a value is left out of the count, the bytes
  // and the length: 4 + 2 * (4 + 4) = 20.
  cass::Buffer map =
      cass::encode_collection_with_length(3, CASS_VALUE_TYPE_MAP, int_items({1, 2, 3}));
  EXPECT_EQ((Bytes{0, 0, 0, 20, 0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0, 2}),
            bytes_of(map));
}

// Reading back what was written.
TEST(DecodeTest, ScalarsReadBackAndRefuseTheWrongWidth) {
  cass::Buffer b = cass::encode(cass_int32_t(-123456));
  cass_int32_t i32 = 0;
  ASSERT_TRUE(cass::decode_int32(b.data(), b.size(), &i32));
  EXPECT_EQ(-123456, i32);
  EXPECT_FALSE(cass::decode_int32(b.data(), 3, &i32));
  // Four bytes are not an int64. The null output is acceptable here because the width check fails
  // before any value is stored.
  EXPECT_FALSE(cass::decode_int64(b.data(), b.size(), nullptr));

  b = cass::encode(cass_double_t(M_PI));
  cass_double_t d = 0;
  ASSERT_TRUE(cass::decode_double(b.data(), b.size(), &d));
  EXPECT_EQ(M_PI, d);

  b = cass::encode(cass_float_t(-0.5f));
  cass_float_t f = 0;
  ASSERT_TRUE(cass::decode_float(b.data(), b.size(), &f));
  EXPECT_EQ(-0.5f, f);

  // Decoding hands over the raw byte, so 2 stays 2, while encoding reduces a true value to 1.
  const char two = 2;
  cass_uint8_t boolean = 0;
  ASSERT_TRUE(cass::decode_bool(&two, 1, &boolean));
  EXPECT_EQ(2, boolean);

  CassUuid uuid = {0x11E0A1B2C3D4E5F6ULL, 0x8899AABBCCDDEEFFULL};
  b = cass::encode(uuid);
  CassUuid back;
  ASSERT_TRUE(cass::decode_uuid(b.data(), b.size(), &back));
  EXPECT_EQ(uuid.time_and_version, back.time_and_version);
  EXPECT_EQ(uuid.clock_seq_and_node, back.clock_seq_and_node);
  EXPECT_FALSE(cass::decode_uuid(b.data(), 15, &back));

  CassInet inet;
  const char v4[4] = {10, 0, 0, 1};
  ASSERT_TRUE(cass::decode_inet(v4, 4, &inet));
  EXPECT_EQ(4, inet.address_length);
  // One byte more than the longest address, the 16 bytes of IPv6.
  const char too_long[17] = {0};
  EXPECT_FALSE(cass::decode_inet(too_long, 17, &inet));

  b = cass::encode(cass::Decimal{kVarint, 2, 2});
  const cass_byte_t* varint;
  size_t varint_size;
  cass_int32_t scale;
  // The first 4 of the 6 bytes are the scale, which leaves 6 - 4 = 2 bytes for the varint.
  ASSERT_TRUE(cass::decode_decimal(b.data(), b.size(), &varint, &varint_size, &scale));
  EXPECT_EQ(2, scale);
  ASSERT_EQ(2u, varint_size);
  EXPECT_EQ(0, std::memcmp(varint, kVarint, 2));
  // Three bytes cannot even hold the scale.
  EXPECT_FALSE(cass::decode_decimal(b.data(), 3, &varint, &varint_size, &scale));
}

TEST(DecodeTest, CollectionItemsReadBackInBothForms) {
  for (int version : {2, 3}) {
    cass::Buffer map =
        cass::encode_collection_with_length(version, CASS_VALUE_TYPE_MAP, int_items({1, 2, 3, 4}));
    cass::ItemReader reader;
    // Skips the 4-byte outer length, since the reader expects the value to start at its count.
    ASSERT_TRUE(reader.init_collection(version, map.data() + 4, map.size() - 4));
    // For a map, count() gives pairs while next() gives single items, so a caller must read twice
    // as many items as the count, key before value.
    EXPECT_EQ(2, reader.count());
    for (int32_t expected = 1; expected <= 4; ++expected) {
      const char* item;
      int32_t size;
      ASSERT_TRUE(reader.next(&item, &size));
      cass_int32_t value;
      ASSERT_TRUE(cass::decode_int32(item, static_cast<size_t>(size), &value));
      EXPECT_EQ(expected, value);
    }
    EXPECT_EQ(0u, reader.remaining());
    const char* item;
    int32_t size;
    EXPECT_FALSE(reader.next(&item, &size));
  }
  cass::ItemReader empty;
  // A null pointer with size 0 is accepted as an empty collection, not reported as an error.
  ASSERT_TRUE(empty.init_collection(3, nullptr, 0));
  EXPECT_EQ(0, empty.count());
}

TEST(DecodeTest, ElementsReadNullsAndRefuseSizesPastTheEnd) {
  cass::BufferVec items(2);
  items[1] = cass::encode_with_length(cass::StringRef("xy"));
  cass::Buffer tuple = cass::encode_elements(items);
  cass::ItemReader reader;
  reader.init_elements(tuple.data(), tuple.size());
  const char* item;
  int32_t size;
  ASSERT_TRUE(reader.next(&item, &size));
  // A null element is a successful read with size -1 and a null item, so a caller must look at the
  // size before using the pointer or casting the size to size_t.
  EXPECT_EQ(-1, size);
  EXPECT_EQ(nullptr, item);
  ASSERT_TRUE(reader.next(&item, &size));
  EXPECT_EQ("xy", std::string(item, static_cast<size_t>(size)));

  // An item that claims more bytes than the value holds, a cut-off size field, a negative count.
  const char overlong[] = {0, 0, 0, 9, 'a', 'b'};
  reader.init_elements(overlong, sizeof(overlong));
  EXPECT_FALSE(reader.next(&item, &size));
  // The size field claims 9 bytes where 2 follow. The failed read does not consume even that
  // field: all 6 bytes remain.
  EXPECT_EQ(sizeof(overlong), reader.remaining());
  const char cut[] = {0, 0, 0};
  reader.init_elements(cut, sizeof(cut));
  EXPECT_FALSE(reader.next(&item, &size));
  // As a big-endian 4-byte count this is negative. The version 2 call below gets only 1 byte, too
  // few for a 2-byte count.
  const char negative_count[] = {static_cast<char>(0xFF), 0, 0, 0};
  EXPECT_FALSE(reader.init_collection(3, negative_count, 4));
  EXPECT_FALSE(reader.init_collection(2, negative_count, 1));
}

} // namespace
