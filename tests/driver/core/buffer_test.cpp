/*
 * Tests the byte buffer behind the encoders: how it stores its bytes and how its writers lay out
 * numbers, strings, lists and maps in big-endian order. Short contents sit inside the Buffer and
 * longer ones in a reference-counted RefBuffer, so the storage tests follow ref_count through
 * copies, moves and assignments. A writer takes an offset and returns the offset just after its
 * output, which lets calls be chained; a field that is too large or does not fit yields 0. The
 * size helpers also answer 0 for a field that cannot be encoded, and otherwise give the size to
 * create a buffer with.
 */
#include "core/buffer.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The count must not exceed the buffer's size, as the bytes are copied straight from data()
// without a check.
std::string bytes_of(const cass::Buffer& buffer, size_t count) {
  return std::string(buffer.data(), count);
}

std::string hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  // Reading as unsigned char matters: where char is signed, 0xab would be negative and c >> 4
  // would index before the start of digits.
  for (unsigned char c : bytes) {
    out.push_back(digits[c >> 4]);
    out.push_back(digits[c & 0xf]);
  }
  return out;
}

TEST(BufferTest, SixteenBytesAreInlineSeventeenAreShared) {
  cass::Buffer sixteen(std::string(16, 'x').data(), 16);
  EXPECT_TRUE(sixteen.is_inline());
  EXPECT_EQ(sixteen.ref_buffer(), nullptr);

  // The temporary string is gone after this statement, so the byte comparison below also proves
  // that the constructor made its own copy.
  cass::Buffer seventeen(std::string(17, 'y').data(), 17);
  EXPECT_FALSE(seventeen.is_inline());
  ASSERT_NE(seventeen.ref_buffer(), nullptr);
  EXPECT_EQ(seventeen.ref_buffer()->ref_count(), 1);
  EXPECT_EQ(bytes_of(seventeen, 17), std::string(17, 'y'));
  EXPECT_EQ(sizeof(cass::RefBuffer), 4u); // the block is the count plus the bytes
}

TEST(BufferTest, LargeCopiesShareSmallCopiesCopy) {
  cass::Buffer large(std::string(20, 'L').data(), 20);
  cass::Buffer small(std::string(8, 's').data(), 8);

  cass::Buffer target = small;
  target = large; // 20 over 8: shares the block
  EXPECT_EQ(target.ref_buffer(), large.ref_buffer());
  EXPECT_EQ(large.ref_buffer()->ref_count(), 2);

  target = small; // 8 over 20: copies the bytes and lets the block go
  EXPECT_TRUE(target.is_inline());
  EXPECT_EQ(bytes_of(target, 8), std::string(8, 's'));
  EXPECT_EQ(large.ref_buffer()->ref_count(), 1);

  {
    cass::Buffer copy(large);
    EXPECT_EQ(large.ref_buffer()->ref_count(), 2);
    // A move hands its reference over instead of adding one: the count stays at 2, for large and
    // moved, and the source is left empty.
    cass::Buffer moved(std::move(copy));
    EXPECT_EQ(large.ref_buffer()->ref_count(), 2);
    EXPECT_EQ(copy.size(), 0u);
  }
  EXPECT_EQ(large.ref_buffer()->ref_count(), 1);

  // Assigns the buffer to itself through an alias. With a count of 1, letting the old block go
  // before taking the new one would free the very bytes being assigned.
  cass::Buffer& alias = large;
  large = alias;
  EXPECT_EQ(large.ref_buffer()->ref_count(), 1);
  EXPECT_EQ(bytes_of(large, 20), std::string(20, 'L'));
}

struct EncodeCase {
  const char* label;
  size_t size;
  std::function<size_t(cass::Buffer&)> encode;
  const char* expected_hex;
};

// Test names show the row's label rather than its bytes.
void PrintTo(const EncodeCase& c, std::ostream* os) { *os << c.label; }

class BufferEncodeTest : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(BufferEncodeTest, WritesBigEndianAndReturnsTheEnd) {
  const EncodeCase& c = GetParam();
  cass::Buffer buffer(c.size);
  // The filler makes skipped bytes visible: string_at_offset starts writing at offset 1 and
  // expects ee00017a, with the first byte untouched.
  std::memset(buffer.data(), 0xee, c.size);
  size_t end = c.encode(buffer);
  EXPECT_EQ(end, c.size);
  EXPECT_EQ(hex(bytes_of(buffer, c.size)), c.expected_hex);
}

// In each row the size is both the buffer's capacity and the end offset expected. Strings carry a
// two-byte length, so "abc" becomes 0003 616263, while long strings and bytes carry four. For
// bytes, the lengths -1 (null) and -2 (unset) are written as they are, with no payload after them.
std::vector<EncodeCase> encode_cases() {
  using cass::Buffer;
  return {
      {"byte", 1, [](Buffer& b) { return b.encode_byte(0, 0xab); }, "ab"},
      {"int16_negative", 2, [](Buffer& b) { return b.encode_int16(0, -2); }, "fffe"},
      {"uint16_max", 2, [](Buffer& b) { return b.encode_uint16(0, 65535); }, "ffff"},
      {"int32", 4, [](Buffer& b) { return b.encode_int32(0, 0x01020304); }, "01020304"},
      {"int64_negative", 8, [](Buffer& b) { return b.encode_int64(0, -1); }, "ffffffffffffffff"},
      {"int64", 8, [](Buffer& b) { return b.encode_int64(0, 0x0102030405060708LL); },
       "0102030405060708"},
      {"float", 4, [](Buffer& b) { return b.encode_float(0, 1.0f); }, "3f800000"},
      {"double", 8, [](Buffer& b) { return b.encode_double(0, -2.0); }, "c000000000000000"},
      {"offset_chain", 3,
       [](Buffer& b) { return b.encode_uint16(b.encode_byte(0, 1), 0x0203); }, "010203"},
      {"string", 5, [](Buffer& b) { return b.encode_string(0, "abc"); }, "0003616263"},
      {"string_empty", 2, [](Buffer& b) { return b.encode_string(0, ""); }, "0000"},
      {"string_at_offset", 4, [](Buffer& b) { return b.encode_string(1, "z"); }, "ee00017a"},
      {"long_string", 6, [](Buffer& b) { return b.encode_long_string(0, "hi"); }, "000000026869"},
      {"bytes", 7, [](Buffer& b) { return b.encode_bytes(0, "xyz", 3); }, "0000000378797a"},
      {"bytes_empty", 4, [](Buffer& b) { return b.encode_bytes(0, "", 0); }, "00000000"},
      {"bytes_null", 4, [](Buffer& b) { return b.encode_bytes(0, nullptr, -1); }, "ffffffff"},
      {"bytes_unset", 4, [](Buffer& b) { return b.encode_bytes(0, nullptr, -2); }, "fffffffe"},
      {"string_list", 11, [](Buffer& b) { return b.encode_string_list(0, {"a", "", "bc"}); },
       "0003000161000000026263"},
      {"string_list_empty", 2, [](Buffer& b) { return b.encode_string_list(0, {}); }, "0000"},
      {"string_map_sorted_by_key", 14,
       [](Buffer& b) {
         // Given with b first, yet written in key order: the count 0002, then 000161 000131 for a,
         // then 000162 000132 for b.
         return b.encode_string_map(0, {{"b", "2"}, {"a", "1"}});
       },
       "0002000161000131000162000132"},
  };
}

INSTANTIATE_TEST_SUITE_P(Notations, BufferEncodeTest, ::testing::ValuesIn(encode_cases()),
                         [](const ::testing::TestParamInfo<EncodeCase>& info) {
                           // The label becomes part of the test's name, so it must be unique among
                           // the rows and made of letters, digits and underscores.
                           return std::string(info.param.label);
                         });

TEST(BufferEncodeSizeTest, SizesMatchWhatTheWritersWrite) {
  std::vector<std::string> list = {"one", "", std::string(300, 'x')};
  std::map<std::string, std::string> map = {{"k", "v"}, {"", std::string(70, 'y')}};
  struct Row {
    size_t size;
    std::function<size_t(cass::Buffer&)> encode;
  };
  // The sizes are computed while this table is built, but the writers run later and refer to list
  // and map by reference, so both must outlive the rows.
  std::vector<Row> rows = {
      {cass::encoded_string_size("hello"), [](cass::Buffer& b) { return b.encode_string(0, "hello"); }},
      {cass::encoded_long_string_size(std::string(40, 'l')),
       [](cass::Buffer& b) { return b.encode_long_string(0, std::string(40, 'l')); }},
      {cass::encoded_bytes_size(-1), [](cass::Buffer& b) { return b.encode_bytes(0, nullptr, -1); }},
      {cass::encoded_bytes_size(25),
       [](cass::Buffer& b) { return b.encode_bytes(0, std::string(25, 'b').data(), 25); }},
      {cass::encoded_string_list_size(list), [&](cass::Buffer& b) { return b.encode_string_list(0, list); }},
      {cass::encoded_string_map_size(map), [&](cass::Buffer& b) { return b.encode_string_map(0, map); }},
  };
  for (size_t i = 0; i < rows.size(); ++i) {
    // Zero is the helpers' refusal. Without this stop, a writer that refuses by returning 0 as
    // well would match it and the row would pass.
    ASSERT_GT(rows[i].size, 0u) << "row " << i;
    cass::Buffer buffer(rows[i].size);
    EXPECT_EQ(rows[i].encode(buffer), rows[i].size) << "row " << i;
  }
}

// A view longer than the bytes behind it: the length checks refuse it before any byte is read.
cass::StringRef huge_view(size_t length) {
  // Static, because the returned view only points at these bytes and has to stay valid after the
  // call.
  static const char bytes[4] = {'a', 'b', 'c', 'd'};
  return cass::StringRef(bytes, length);
}

struct RefusalCase {
  const char* label;
  size_t encoded_size; // what the size helper answers
  std::function<size_t(cass::Buffer&)> encode;
};

TEST(BufferRefusalTest, OversizedFieldsAreRefusedAndNothingIsWritten) {
  // Two bytes can count up to 65535, so each two-byte case here goes one past that. The limit
  // holds for the number of items or pairs as well as for the length of each item, key and value.
  const std::string too_long(65536, 's');
  const std::string longest(65535, 's');
  const std::vector<std::string> too_many(65536, "");
  const std::vector<std::string> with_long_item = {"ok", too_long};
  std::map<std::string, std::string> too_many_pairs;
  // Every key has to be different, or the map would hold fewer than the 65536 pairs the case
  // needs.
  for (int i = 0; i < 65536; ++i) too_many_pairs[std::to_string(i)] = "";
  const std::map<std::string, std::string> long_key = {{too_long, "v"}};
  const std::map<std::string, std::string> long_value = {{"k", too_long}};

  std::vector<RefusalCase> cases = {
      {"string_65536", cass::encoded_string_size(too_long),
       [&](cass::Buffer& b) { return b.encode_string(0, too_long); }},
      {"long_string_over_int32", cass::encoded_long_string_size(huge_view(2147483648ULL)),
       [&](cass::Buffer& b) { return b.encode_long_string(0, huge_view(2147483648ULL)); }},
      {"bytes_over_int32", cass::encoded_bytes_size(2147483648LL),
       [&](cass::Buffer& b) { return b.encode_bytes(0, "abcd", 2147483648LL); }},
      {"bytes_below_int32", cass::encoded_bytes_size(-2147483649LL),
       [&](cass::Buffer& b) { return b.encode_bytes(0, nullptr, -2147483649LL); }},
      {"list_65536_items", cass::encoded_string_list_size(too_many),
       [&](cass::Buffer& b) { return b.encode_string_list(0, too_many); }},
      {"list_item_65536", cass::encoded_string_list_size(with_long_item),
       [&](cass::Buffer& b) { return b.encode_string_list(0, with_long_item); }},
      {"map_65536_pairs", cass::encoded_string_map_size(too_many_pairs),
       [&](cass::Buffer& b) { return b.encode_string_map(0, too_many_pairs); }},
      {"map_key_65536", cass::encoded_string_map_size(long_key),
       [&](cass::Buffer& b) { return b.encode_string_map(0, long_key); }},
      {"map_value_65536", cass::encoded_string_map_size(long_value),
       [&](cass::Buffer& b) { return b.encode_string_map(0, long_value); }},
      // Sized correctly for the payload but placed too far into the buffer.
      {"string_past_end", 0, [&](cass::Buffer& b) { return b.encode_string(b.size() - 1, "ab"); }},
      {"bytes_past_end", 0, [&](cass::Buffer& b) { return b.encode_bytes(b.size() - 3, "ab", 2); }},
      {"offset_beyond_size", 0, [&](cass::Buffer& b) { return b.encode_string(b.size() + 5, ""); }},
  };

  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.label);
    // The last three rows call no size helper; their 0 is filled in by hand so that they pass this
    // shared check.
    EXPECT_EQ(c.encoded_size, 0u);
    // The generous size makes the field limits the cause of refusal where the payload would fit:
    // 65536 empty strings need 2 + 2 * 65536 = 131074 bytes, far below 1048576.
    cass::Buffer buffer(1 << 20); // room for everything the size limits allow
    std::memset(buffer.data(), 0x5a, buffer.size());
    // Zero cannot be mistaken for success, since even an empty string writes its two length bytes.
    EXPECT_EQ(c.encode(buffer), 0u);
    std::string untouched(buffer.size(), '\x5a');
    // All lengths have to be checked before the first write. The list with a long second item
    // starts with a valid "ok", so checking along the way would leave the count and that item
    // behind.
    EXPECT_EQ(std::memcmp(buffer.data(), untouched.data(), buffer.size()), 0);
  }

  // The limits themselves are accepted.
  EXPECT_EQ(cass::encoded_string_size(longest), 65537u);
  cass::Buffer exact(65537);
  EXPECT_EQ(exact.encode_string(0, longest), 65537u);
  // Two bytes for the count and two for the length of each empty item: 2 + 2 * 65535 = 131072.
  EXPECT_EQ(cass::encoded_string_list_size(std::vector<std::string>(65535, "")), 2u + 2u * 65535u);
  EXPECT_EQ(cass::encoded_bytes_size(2147483647LL), 4u + 2147483647u);
  // Only the length of the view is used, as just four bytes lie behind it. The sum, 2147483651, is
  // above the int32 range, so the expected value is written with unsigned literals.
  EXPECT_EQ(cass::encoded_long_string_size(huge_view(2147483647ULL)), 4u + 2147483647u);
}

TEST(BufferTest, DecodersReadWhatEncodersWrote) {
  char raw[8];
  cass::encode_uint16_be(raw, 0xbeef);
  EXPECT_EQ(cass::decode_uint16_be(raw), 0xbeef);
  cass::encode_uint32_be(raw, 0xdeadbeefu);
  EXPECT_EQ(cass::decode_uint32_be(raw), 0xdeadbeefu);
  cass::encode_uint64_be(raw, 0x0123456789abcdefULL);
  EXPECT_EQ(cass::decode_uint64_be(raw), 0x0123456789abcdefULL);
  // The round trips above would also pass if both sides used little-endian order; the first byte
  // being the highest one, 0x01, settles it.
  EXPECT_EQ(static_cast<unsigned char>(raw[0]), 0x01);
}

} // namespace
