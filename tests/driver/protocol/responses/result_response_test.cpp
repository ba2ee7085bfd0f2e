/*
 * Builds result bodies byte by byte and checks which ones decode and what the accepted ones read
 * back as. Most tests assemble a rows or prepared body with BodyBuilder, pass it through decode or
 * decodes, and then look at the metadata, the key indices or the rows. Broken bodies must already
 * fail in decode_body, before a caller starts to iterate. Rows sent without metadata get their
 * columns either from set_metadata after the decode or from a hint set before it; the last part
 * covers both routes and the lookup of columns by name.
 */
#include "frame_builder.hpp"
#include "protocol/responses/result_iterator.hpp"
#include "protocol/responses/result_response.hpp"
#include "response_walker.hpp"

#include "cass.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qor_test::BodyBuilder;
using qor_test::Bytes;

// Writes v as four bytes, highest first, with shifts of 24, 16, 8 and 0: 7 becomes 00 00 00 07 and
// -1 becomes FF FF FF FF. The cast to unsigned keeps the shift of a negative value well defined.
std::string int_bytes(int32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i)
    s[i] = static_cast<char>(static_cast<uint32_t>(v) >> (24 - 8 * i));
  return s;
}

// Returns the response object even when decoding fails, so callers that expect success without
// passing ok must check the metadata or values they use.
cass::SharedRefPtr<cass::ResultResponse> decode(int version, const BodyBuilder& body,
                                                bool* ok = nullptr) {
  cass::SharedRefPtr<cass::ResultResponse> result(new cass::ResultResponse());
  bool decoded =
      result->decode_body(version, reinterpret_cast<const char*>(body.bytes().data()), body.size());
  if (ok != nullptr) *ok = decoded;
  return result;
}

bool decodes(int version, const BodyBuilder& body) {
  bool ok = false;
  cass::SharedRefPtr<cass::ResultResponse> result = decode(version, body, &ok);
  // An accepted body is also walked, so a body that decodes but cannot be read through does not
  // pass unnoticed.
  if (ok) qor_test::walk_response(result.get());
  return ok;
}

// A rows body with one column of the type written by write_type and no rows.
template <class WriteType> BodyBuilder one_column(WriteType write_type) {
  // The leading 2 makes this a rows body. Flag 1 means keyspace and table are given once, ahead of
  // the columns, and the next 1 is the column count. write_type must write a complete type, since
  // the row count follows it directly.
  BodyBuilder body;
  body.int_(2).int_(1).int_(1).string("ks").string("t").string("c");
  write_type(&body);
  body.int_(0);
  return body;
}

BodyBuilder nested_lists(int depth) {
  return one_column([depth](BodyBuilder* b) {
    // Each list id is followed by its element type, so depth ids and a final int describe a list
    // nested depth times.
    for (int i = 0; i < depth; ++i)
      b->short_(CASS_VALUE_TYPE_LIST);
    b->short_(CASS_VALUE_TYPE_INT);
  });
}

TEST(ResultResponseTest, TypeNestingIsBoundedAt64Levels) {
  // The innermost int does not count as a level: 64 lists around it are accepted and 65 are not.
  // The depth of 10000 must end in the same plain refusal.
  EXPECT_TRUE(decodes(4, nested_lists(64)));
  EXPECT_FALSE(decodes(4, nested_lists(65)));
  EXPECT_FALSE(decodes(4, nested_lists(10000)));
  // Tuples and user types count as levels too.
  EXPECT_FALSE(decodes(4, one_column([](BodyBuilder* b) {
                         // The 1 is the tuple's element count, so each tuple holds just the next
                         // type and the nesting is one level per turn.
                         for (int i = 0; i < 65; ++i)
                           b->short_(CASS_VALUE_TYPE_TUPLE).short_(1);
                         b->short_(CASS_VALUE_TYPE_INT);
                       })));
  EXPECT_FALSE(
      decodes(4, one_column([](BodyBuilder* b) {
                // A user type carries keyspace, name, field count and field name before the
                // field's type. With one field each, 65 of them again go one level past the bound.
                for (int i = 0; i < 65; ++i)
                  b->short_(CASS_VALUE_TYPE_UDT).string("ks").string("u").short_(1).string("f");
                b->short_(CASS_VALUE_TYPE_INT);
              })));
}

TEST(ResultResponseTest, EveryKnownTypeIdDecodesAndUnknownOnesFail) {
  // The loop relies on the ids from ASCII to TINY_INT being consecutive and needing nothing after
  // the id itself. Types that carry parameters would need more bytes and are covered elsewhere in
  // these tests.
  for (uint16_t id = CASS_VALUE_TYPE_ASCII; id <= CASS_VALUE_TYPE_TINY_INT; ++id) {
    cass::SharedRefPtr<cass::ResultResponse> result =
        decode(4, one_column([id](BodyBuilder* b) { b->short_(id); }));
    ASSERT_TRUE(result->metadata()) << id;
    ASSERT_TRUE(result->metadata()->get_column_definition(0).data_type) << id;
    EXPECT_EQ(id, result->metadata()->get_column_definition(0).data_type->value_type());
  }
  for (uint16_t id : {0x0015, 0x001F, 0x0023, 0x002F, 0x0032, 0x0050, 0x00FF, 0xFFFF}) {
    EXPECT_FALSE(decodes(4, one_column([id](BodyBuilder* b) { b->short_(id); }))) << id;
    // Inside a collection as well.
    EXPECT_FALSE(decodes(4, one_column([id](BodyBuilder* b) {
                           // The map's key type is a valid int, so the refusal can come only from
                           // the unknown id in the value position.
                           b->short_(CASS_VALUE_TYPE_MAP).short_(CASS_VALUE_TYPE_INT).short_(id);
                         })))
        << id;
  }
  // Type id 0 is the custom type, the one simple id that is followed by a class name.
  cass::SharedRefPtr<cass::ResultResponse> custom =
      decode(4, one_column([](BodyBuilder* b) { b->short_(0).string("org.example.Point"); }));
  ASSERT_TRUE(custom->metadata());
  EXPECT_EQ("org.example.Point", static_cast<const cass::CustomType*>(
                                     custom->metadata()->get_column_definition(0).data_type.get())
                                     ->class_name());
}

// Builds a prepared result with int parameters c0, c1 and so on. pk_count is written as given,
// apart from the indices in pk, so that a test can announce a count that does not match them.
BodyBuilder prepared_v4(int32_t columns, int32_t pk_count, std::initializer_list<uint16_t> pk) {
  BodyBuilder body;
  body.int_(4).short_bytes("id").int_(1).int_(columns).int_(pk_count);
  for (uint16_t index : pk)
    body.short_(index);
  body.string("ks").string("t");
  for (int32_t i = 0; i < columns; ++i)
    body.string("c" + std::to_string(i)).short_(CASS_VALUE_TYPE_INT);
  body.int_(4).int_(0); // no row metadata
  return body;
}

// An index must be below the parameter count: 3 is refused with three parameters, and 0 with none.
// In the protocol 3 case the count 00 00 00 01 is read as an empty keyspace and the start of a
// one-byte table name; the bytes after that give an empty column name and the type id 0x026B,
// which is unknown.
TEST(ResultResponseTest, PartitionKeyIndicesMustNameParameters) {
  cass::SharedRefPtr<cass::ResultResponse> result = decode(4, prepared_v4(3, 2, {2, 0}));
  EXPECT_EQ((cass::ResultResponse::PKIndexVec{2, 0}), result->pk_indices());
  EXPECT_FALSE(decodes(4, prepared_v4(3, 1, {3})));
  EXPECT_FALSE(decodes(4, prepared_v4(0, 1, {0})));
  EXPECT_FALSE(decodes(4, prepared_v4(3, -1, {})));
  // Protocol 3 has no indices: the same bytes then mean something else and do not decode.
  EXPECT_FALSE(decodes(3, prepared_v4(3, 1, {0})));
}

TEST(ResultResponseTest, NegativeCountsAndRowsPastTheBodyFail) {
  // Negative column count.
  EXPECT_FALSE(decodes(4, BodyBuilder().int_(2).int_(0x0004).int_(-1).int_(0)));
  // Negative row count.
  EXPECT_FALSE(decodes(4, BodyBuilder().int_(2).int_(0x0004).int_(1).int_(-1)));
  // The second of two rows runs past the body; lazy iteration never sees it.
  BodyBuilder short_row = BodyBuilder()
                              .int_(2)
                              .int_(1)
                              .int_(1)
                              .string("ks")
                              .string("t")
                              .string("c")
                              .short_(CASS_VALUE_TYPE_INT)
                              .int_(2)
                              .bytes(int_bytes(1))
                              .int_(4)
                              .raw(std::string("\x00\x00", 2));
  // The last cell announces 4 bytes and only 2 follow, while the first row is complete.
  EXPECT_FALSE(decodes(4, short_row));
  // Rows without columns: no byte backs their count.
  EXPECT_FALSE(decodes(4, BodyBuilder().int_(2).int_(1).int_(0).string("ks").string("t").int_(3)));
  // A row without columns takes up no bytes, so the body's length could never stop a loop over
  // 0x7FFFFFFF rows. Such a count has to be refused outright, and only zero rows are accepted.
  EXPECT_FALSE(decodes(4, BodyBuilder().int_(2).int_(0x0004).int_(0).int_(0x7FFFFFFF)));
  EXPECT_TRUE(decodes(4, BodyBuilder().int_(2).int_(0x0004).int_(0).int_(0)));
}

// A list<int> cell of the given items, with its announced count.
std::string list_cell(int32_t count, std::initializer_list<int32_t> items) {
  // The count is written as given and may disagree with the items, which is how the bad cells are
  // made. list_cell(2, {7, 8}) is 20 bytes: the count, then a size of 4 and a value for each item.
  std::string cell = int_bytes(count);
  for (int32_t item : items)
    cell += int_bytes(4) + int_bytes(item);
  return cell;
}

// Each row of a two-column result whose first column is an int, as "<int>:<second column>" with
// the second column written by show.
template <class Show>
std::vector<std::string> rows_read_back(const cass::ResultResponse* result, Show show) {
  CassIterator* it = cass_iterator_from_result(reinterpret_cast<const CassResult*>(result));
  std::vector<std::string> seen;
  while (cass_iterator_next(it)) {
    const CassRow* r = cass_iterator_get_row(it);
    // The start value lies outside the keys 0 to 2 used in the bodies, so a failed read also shows
    // up in the returned text.
    cass_int32_t k = -1;
    EXPECT_EQ(CASS_OK, cass_value_get_int32(cass_row_get_column(r, 0), &k));
    seen.push_back(std::to_string(k) + ":" + show(cass_row_get_column(r, 1)));
  }
  cass_iterator_free(it);
  return seen;
}

struct RowsCase {
  const char* name;
  std::string last_cell; // the list<int> cell of the last of three rows
  // When set, a null cell is written and last_cell is not used. That keeps null apart from a cell
  // that is present but has no content.
  bool is_null;
  bool decodes;
  size_t items; // of the last row's list, when it decodes
};

class RowsCheckedWhileDecodedTest : public ::testing::TestWithParam<RowsCase> {};

// Every value of every row is checked as the page is decoded, the last row as much as the first:
// a bad cell anywhere fails the decode, and a good page reads back row after row.
TEST_P(RowsCheckedWhileDecodedTest, LastRowToo) {
  const RowsCase& row = GetParam();
  BodyBuilder body;
  body.int_(2).int_(1).int_(2).string("ks").string("t");
  body.string("k").short_(CASS_VALUE_TYPE_INT).string("l").short_(CASS_VALUE_TYPE_LIST);
  body.short_(CASS_VALUE_TYPE_INT).int_(3);
  for (int32_t r = 0; r < 3; ++r) {
    body.bytes(int_bytes(r));
    // The first two rows are well formed in each case, so only the last cell can decide the
    // outcome.
    if (r < 2) {
      body.bytes(list_cell(1, {r}));
    } else if (row.is_null) {
      body.null_bytes();
    } else {
      // The size field is taken from the cell itself, so the cell fits the body exactly. What the
      // bad cases break lies inside the list, where a check of cell sizes alone would not see it.
      body.int_(static_cast<int32_t>(row.last_cell.size())).raw(row.last_cell);
    }
  }
  bool ok = false;
  cass::SharedRefPtr<cass::ResultResponse> result = decode(4, body, &ok);
  ASSERT_EQ(row.decodes, ok);
  if (!ok) return;

  std::vector<std::string> seen = rows_read_back(result.get(), [](const CassValue* list) {
    // A null list and an empty one must stay distinct: the first reads as "null", the second as a
    // count of 0.
    return cass_value_is_null(list) ? "null" : std::to_string(cass_value_item_count(list));
  });
  std::string last = row.is_null ? "null" : std::to_string(row.items);
  EXPECT_EQ((std::vector<std::string>{"0:1", "1:1", "2:" + last}), seen);
}

// An empty cell is a list of no items, not an error. The failing cells announce 3 items and hold
// 2, give a count of -1, stop after 2 of the count's 4 bytes, or hold an item of 9 bytes with only
// 2 present.
INSTANTIATE_TEST_SUITE_P(
    Cells, RowsCheckedWhileDecodedTest,
    ::testing::Values(RowsCase{"two_items", list_cell(2, {7, 8}), false, true, 2},
                      RowsCase{"empty_content", "", false, true, 0},
                      RowsCase{"null_cell", "", true, true, 0},
                      RowsCase{"more_items_announced", list_cell(3, {7, 8}), false, false, 0},
                      RowsCase{"negative_count", list_cell(-1, {}), false, false, 0},
                      RowsCase{"count_cut_short", std::string(2, '\0'), false, false, 0},
                      RowsCase{"item_past_the_cell", list_cell(1, {}) + int_bytes(9) + "ab", false,
                               false, 0}),
    [](const ::testing::TestParamInfo<RowsCase>& info) { return std::string(info.param.name); });

struct ScalarRowsCase {
  const char* name;
  // The size field is part of the text here so that it can be negative, too large or cut short,
  // which a builder that computes the size could not express.
  std::string last_cell; // the whole text cell of the last of three rows, size field included
  bool decodes;
  const char* last_text; // as read back, "<null>" for null
};

class ScalarRowsCheckedWhileDecodedTest : public ::testing::TestWithParam<ScalarRowsCase> {};

// A page of scalar columns alone is decoded by a loop of its own, and checked as closely: the
// last cell decides whether the page decodes, and a good page reads back row after row.
TEST_P(ScalarRowsCheckedWhileDecodedTest, LastCellToo) {
  const ScalarRowsCase& row = GetParam();
  BodyBuilder body;
  body.int_(2).int_(1).int_(2).string("ks").string("t");
  body.string("k").short_(CASS_VALUE_TYPE_INT).string("v").short_(CASS_VALUE_TYPE_VARCHAR);
  body.int_(3);
  for (int32_t r = 0; r < 3; ++r) {
    body.bytes(int_bytes(r));
    if (r < 2) {
      body.bytes(std::string(1, static_cast<char>('a' + r)));
    } else {
      // Written raw because the cell brings its own size. It is also the end of the body, so a
      // size that is too large has no later bytes to run into.
      body.raw(row.last_cell);
    }
  }
  bool ok = false;
  cass::SharedRefPtr<cass::ResultResponse> result = decode(4, body, &ok);
  ASSERT_EQ(row.decodes, ok);
  if (!ok) return;

  std::vector<std::string> seen = rows_read_back(result.get(), [](const CassValue* v) {
    const char* text;
    size_t size;
    // Reading a null as a string does not return CASS_OK, and that is what turns it into "<null>"
    // here. An empty text does return CASS_OK, with size 0.
    return cass_value_get_string(v, &text, &size) == CASS_OK ? std::string(text, size)
                                                             : std::string("<null>");
  });
  EXPECT_EQ((std::vector<std::string>{"0:a", "1:b", std::string("2:") + row.last_text}), seen);
}

// A size of 0 is an empty text, while any negative size, -7 as well as -1, reads as null. A size
// of 3 with 2 bytes left fails, as does 0x7FFFFFFF, which must not overflow the bounds check into
// passing. The last case holds only 3 of the size field's 4 bytes.
INSTANTIATE_TEST_SUITE_P(
    Cells, ScalarRowsCheckedWhileDecodedTest,
    ::testing::Values(ScalarRowsCase{"text", int_bytes(3) + "xyz", true, "xyz"},
                      ScalarRowsCase{"empty", int_bytes(0), true, ""},
                      ScalarRowsCase{"null", int_bytes(-1), true, "<null>"},
                      ScalarRowsCase{"other_negative_size", int_bytes(-7), true, "<null>"},
                      ScalarRowsCase{"one_byte_short", int_bytes(3) + "xy", false, ""},
                      ScalarRowsCase{"largest_size", int_bytes(0x7FFFFFFF) + "xyz", false, ""},
                      ScalarRowsCase{"size_cut_short", std::string(3, '\0'), false, ""}),
    [](const ::testing::TestParamInfo<ScalarRowsCase>& info) {
      return std::string(info.param.name);
    });

TEST(ResultResponseTest, MetadataSuppliedLaterDecodesTheRows) {
  BodyBuilder rows;
  // Flag 0x0004 says that the column descriptions are left out, so the body has only the column
  // count 2, the row count 3 and six cells.
  rows.int_(2)
      .int_(0x0004)
      .int_(2)
      .int_(3)
      .bytes(int_bytes(5))
      .bytes("x")
      .bytes(int_bytes(6))
      .null_bytes()
      .bytes(int_bytes(7))
      .bytes("zzz");
  cass::SharedRefPtr<cass::ResultResponse> result = decode(4, rows);
  // The rows decode without metadata, but until it is supplied the result reports no columns,
  // although the body announced two.
  ASSERT_EQ(0u, cass_result_column_count(reinterpret_cast<const CassResult*>(result.get())));

  BodyBuilder columns;
  // The two zeros are the parameter and key counts. Keyspace and table still follow them, and then
  // comes the part needed here: the metadata of the rows that executing the statement would
  // return, with columns n and s.
  columns.int_(4)
      .short_bytes("id")
      .int_(1)
      .int_(0)
      .int_(0)
      .string("ks")
      .string("t")
      .int_(1)
      .int_(2)
      .string("ks")
      .string("t")
      .string("n")
      .short_(CASS_VALUE_TYPE_INT)
      .string("s")
      .short_(CASS_VALUE_TYPE_VARCHAR);
  cass::SharedRefPtr<cass::ResultResponse> prepared = decode(4, columns);
  ASSERT_TRUE(prepared->result_metadata());

  // Columns that do not match the rows are refused.
  BodyBuilder three;
  three.int_(4)
      .short_bytes("id")
      .int_(1)
      .int_(0)
      .int_(0)
      .string("ks")
      .string("t")
      .int_(1)
      .int_(3)
      .string("ks")
      .string("t")
      .string("a")
      .short_(9)
      .string("b")
      .short_(9)
      .string("c")
      .short_(9);
  cass::SharedRefPtr<cass::ResultResponse> wrong = decode(4, three);
  // Three columns cannot describe rows that were sent with two. The refusal must leave the result
  // without metadata, so that the matching set can still be applied below.
  EXPECT_FALSE(result->set_metadata(wrong->result_metadata().get()));
  EXPECT_FALSE(result->metadata());

  cass::ResultMetadata::ConstPtr metadata = prepared->result_metadata();
  prepared.reset(); // the metadata keeps the body its names point into
  ASSERT_TRUE(result->set_metadata(metadata.get()));
  const CassResult* handle = reinterpret_cast<const CassResult*>(result.get());
  EXPECT_EQ(2u, cass_result_column_count(handle));
  const char* name;
  size_t length;
  ASSERT_EQ(CASS_OK, cass_result_column_name(handle, 1, &name, &length));
  EXPECT_EQ("s", std::string(name, length));

  CassIterator* it = cass_iterator_from_result(handle);
  std::vector<std::string> seen;
  const CassRow* first = nullptr;
  while (cass_iterator_next(it)) {
    const CassRow* row = cass_iterator_get_row(it);
    // The iterator's first row is the very object cass_result_first_row returns, and later rows
    // live at other addresses, so stepping on does not overwrite the first row.
    if (first == nullptr) {
      first = row;
      EXPECT_EQ(cass_result_first_row(handle), row);
    } else {
      EXPECT_NE(first, row);
    }
    cass_int32_t n = 0;
    // The column is called n; the unquoted N finds it because names match without regard to case.
    EXPECT_EQ(CASS_OK, cass_value_get_int32(cass_row_get_column_by_name(row, "N"), &n));
    const CassValue* s = cass_row_get_column(row, 1);
    std::string text = "<null>";
    const char* data;
    size_t size;
    if (!cass_value_is_null(s) && cass_value_get_string(s, &data, &size) == CASS_OK) {
      text.assign(data, size);
    }
    seen.push_back(std::to_string(n) + ":" + text);
  }
  // Asking again after the end must keep returning false.
  EXPECT_FALSE(cass_iterator_next(it));
  cass_iterator_free(it);
  EXPECT_EQ((std::vector<std::string>{"5:x", "6:<null>", "7:zzz"}), seen);

  std::string out;
  // Iterating has not moved first_row, which still reads x from the first of the three rows.
  EXPECT_TRUE(result->first_row().get_string_by_name("s", &out));
  EXPECT_EQ("x", out);
  EXPECT_FALSE(result->first_row().get_string_by_name("missing", &out));
}

// Rows sent without metadata, decoded on arrival with the columns the request expects: rows that
// fit take them as the result's metadata in that one pass; a hint of another width leaves the
// rows to be checked only (the later set_metadata still decides); rows cut short fail the
// decode, hint or not.
TEST(ResultResponseTest, MetadataHintDecodesRowsOnArrival) {
  // Row i holds the int 5 + i and a text of i + 1 letters, so row 2 is 7 and "xxx". The differing
  // lengths show which row a value came from.
  auto rows = [](int count) {
    BodyBuilder body;
    body.int_(2).int_(0x0004).int_(2).int_(count);
    for (int i = 0; i < count; ++i) body.bytes(int_bytes(5 + i)).bytes(std::string(1 + i, 'x'));
    return body;
  };
  auto columns = [](int count) {
    BodyBuilder body;
    body.int_(4).short_bytes("id").int_(1).int_(0).int_(0).string("ks").string("t");
    body.int_(1).int_(count).string("ks").string("t");
    // Type id 9 is int, yet the second cells are texts of 1 to 3 bytes. The decode is expected to
    // accept them, so it checks that cells fit the body, not that their size suits the column
    // type.
    for (int i = 0; i < count; ++i) body.string("c" + std::to_string(i)).short_(9);
    return body;
  };
  auto decode_with = [](const BodyBuilder& body, const cass::ResultMetadata* hint, bool* ok) {
    cass::SharedRefPtr<cass::ResultResponse> result(new cass::ResultResponse());
    // The hint only has an effect if it is set before decode_body, which is where the rows are
    // read.
    result->set_metadata_hint(hint);
    *ok = result->decode_body(4, reinterpret_cast<const char*>(body.bytes().data()), body.size());
    return result;
  };
  cass::ResultMetadata::ConstPtr two = decode(4, columns(2))->result_metadata();
  cass::ResultMetadata::ConstPtr three = decode(4, columns(3))->result_metadata();
  ASSERT_TRUE(two && three);

  bool ok = false;
  cass::SharedRefPtr<cass::ResultResponse> fitted = decode_with(rows(3), two.get(), &ok);
  ASSERT_TRUE(ok);
  // The result takes the hinted metadata object itself, not an equal copy, and the rows can be
  // read without a call to set_metadata.
  EXPECT_EQ(two.get(), fitted->metadata().get());
  ASSERT_NE(nullptr, fitted->row_values(2));
  EXPECT_EQ("xxx", fitted->row_values(2)[1].to_string_ref().to_string());

  cass::SharedRefPtr<cass::ResultResponse> other = decode_with(rows(3), three.get(), &ok);
  // A hint of the wrong width is not an error. The decode succeeds, but the result has no metadata
  // and row_values gives null until set_metadata supplies two columns.
  ASSERT_TRUE(ok);
  EXPECT_FALSE(other->metadata());
  EXPECT_EQ(nullptr, other->row_values(0));
  // The same three columns are refused when set directly, and after that the matching two are
  // still accepted.
  EXPECT_FALSE(other->set_metadata(three.get()));
  ASSERT_TRUE(other->set_metadata(two.get()));
  EXPECT_EQ("xx", other->row_values(1)[1].to_string_ref().to_string());

  Bytes truncated = rows(3).bytes();
  truncated.resize(truncated.size() - 2); // the last value runs past the body
  // The last cell announces 3 bytes and 1 is left. The decode has to notice this both when it only
  // checks the rows and when it reads them with the hinted columns.
  for (const cass::ResultMetadata* hint : {static_cast<const cass::ResultMetadata*>(nullptr),
                                           two.get()}) {
    cass::SharedRefPtr<cass::ResultResponse> result(new cass::ResultResponse());
    result->set_metadata_hint(hint);
    EXPECT_FALSE(result->decode_body(4, reinterpret_cast<const char*>(truncated.data()),
                                     truncated.size()));
  }
}

// Columns a and A differ only in case and hold 1 and 2, so the value read tells which one a lookup
// chose. Unquoted, both match and the first wins, even though the second is spelled exactly like
// the name asked for. Quoted, only the exact spelling matches.
TEST(ResultResponseTest, NamesMatchCaseInsensitivelyUnlessQuoted) {
  BodyBuilder body;
  body.int_(2)
      .int_(1)
      .int_(2)
      .string("ks")
      .string("t")
      .string("a")
      .short_(9)
      .string("A")
      .short_(9)
      .int_(1)
      .bytes(int_bytes(1))
      .bytes(int_bytes(2));
  cass::SharedRefPtr<cass::ResultResponse> result = decode(4, body);
  const CassRow* row = cass_result_first_row(reinterpret_cast<const CassResult*>(result.get()));
  ASSERT_NE(nullptr, row);
  cass_int32_t v = 0;
  ASSERT_EQ(CASS_OK, cass_value_get_int32(cass_row_get_column_by_name(row, "A"), &v));
  EXPECT_EQ(1, v); // the first column of that name
  ASSERT_EQ(CASS_OK, cass_value_get_int32(cass_row_get_column_by_name(row, "\"A\""), &v));
  EXPECT_EQ(2, v);
  // A name that matches no column gives a null pointer, whether it is quoted or passed with a
  // length.
  EXPECT_EQ(nullptr, cass_row_get_column_by_name_n(row, "ab", 2));
  EXPECT_EQ(nullptr, cass_row_get_column_by_name(row, "\"B\""));
}

} // namespace
