// Graph options and statements, the JSON argument writers and graph result sets, in memory:
// payload items, the encoded QUERY frame, writer texts, and the readers of "gremlin" rows.
#include "graph/graph_statement.hpp"
#include "graph/graph_writer.hpp"
#include "protocol/custom_payload.hpp"
#include "protocol/requests/statement.hpp"
#include "qor.h"
#include "request_test_support.hpp"
#include "result_builder.hpp"
#include "session/future.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

using qor_test::Cell;
using qor_test::ColumnType;
using qor_test::hex;
using qor_test::ResultBuilder;

using Items = std::vector<std::pair<std::string, std::string>>;

const CassError kBad = CASS_ERROR_LIB_BAD_PARAMETERS;

// Reads `width` bytes, highest first, and moves *at past them: 05 DC with width 2 gives 1500. The
// result holds 32 bits, so width may be at most 4. at() throws when the bytes run out, which fails
// the test instead of reading beyond the end.
uint32_t read_be(const std::string& bytes, size_t* at, int width) {
  uint32_t value = 0;
  for (int i = 0; i < width; ++i)
    value = (value << 8) | static_cast<uint8_t>(bytes.at((*at)++));
  return value;
}

// A [bytes map] from `at`, in wire order.
Items read_bytes_map(const std::string& bytes, size_t* at) {
  Items items;
  // The count and the name lengths take two bytes, the value lengths four. On return *at stands
  // just behind the last value, which is what lets the frame test go on to read the query from
  // there.
  uint32_t count = read_be(bytes, at, 2);
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t name_length = read_be(bytes, at, 2);
    std::string name = bytes.substr(*at, name_length);
    *at += name_length;
    uint32_t value_length = read_be(bytes, at, 4);
    std::string value = bytes.substr(*at, value_length);
    *at += value_length;
    items.emplace_back(name, value);
  }
  return items;
}

// Encodes the payload and parses the bytes back, so the tests see the items as they would be sent,
// in wire order, and need no access to the payload's own storage.
Items items_of(const cass::CustomPayload* payload) {
  cass::BufferVec bufs;
  payload->encode(&bufs);
  std::string bytes = qor_test::flatten(bufs);
  size_t at = 0;
  return read_bytes_map(bytes, &at);
}

// The public handle is a cast pointer to the qor object, and its payload() gives a public handle
// again, hence the second cast to reach the class that can encode.
Items items_of(const QorGraphOptions* options) {
  return items_of(reinterpret_cast<const cass::CustomPayload*>(
      reinterpret_cast<const qor::GraphOptions*>(options)->payload()));
}

// Valid only for handles from qor_graph_statement_new and its variants, since the cast checks
// nothing.
const qor::GraphStatement* impl(const QorGraphStatement* statement) {
  return reinterpret_cast<const qor::GraphStatement*>(statement);
}

// A graph statement wraps an ordinary one. Payload, timeout and bound values are read from that
// inner statement, as it is what gets encoded.
const cass::Statement* underlying(const QorGraphStatement* statement) {
  return cass::to_statement(impl(statement)->statement());
}

Items items_of(const QorGraphStatement* statement) {
  return items_of(underlying(statement)->custom_payload().get());
}

// In name order, the order in which the items are encoded; the comparisons against this list
// depend on it.
const Items kDefaultItems = {{"graph-language", "gremlin-groovy"}, {"graph-source", "g"}};

// ---- options ----

TEST(GraphOptionsTest, NewOptionsCarryExactlyLanguageAndSource) {
  QorGraphOptions* options = qor_graph_options_new();
  EXPECT_EQ(kDefaultItems, items_of(options));
  qor_graph_options_free(options);
}

TEST(GraphOptionsTest, SettersWriteTheirItemsInNameOrder) {
  QorGraphOptions* options = qor_graph_options_new();
  EXPECT_EQ(CASS_OK, qor_graph_options_set_graph_name(options, "people"));
  // The _n forms take the length from the caller; "gremlin-x" has 9 characters.
  EXPECT_EQ(CASS_OK, qor_graph_options_set_graph_language_n(options, "gremlin-x", 9));
  // The zero byte in the middle must survive, which only works because the length is given. The
  // plain form would stop after "a".
  EXPECT_EQ(CASS_OK, qor_graph_options_set_graph_source_n(options, "a\0b", 3));
  EXPECT_EQ(CASS_OK, qor_graph_options_set_read_consistency(options, CASS_CONSISTENCY_QUORUM));
  EXPECT_EQ(CASS_OK, qor_graph_options_set_write_consistency(options, CASS_CONSISTENCY_ALL));
  // Sorted by name, whatever the order of the calls above: the name was set first but comes
  // second, after the language.
  Items expected = {{"graph-language", "gremlin-x"},
                    {"graph-name", "people"},
                    {"graph-read-consistency", "QUORUM"},
                    {"graph-source", std::string("a\0b", 3)},
                    {"graph-write-consistency", "ALL"}};
  EXPECT_EQ(expected, items_of(options));
  // An empty text is stored and sent as an empty value.
  EXPECT_EQ(CASS_OK, qor_graph_options_set_graph_name(options, ""));
  // Index 1 is "graph-name", behind "graph-language". The item is still there with an empty value;
  // it has not been removed.
  EXPECT_EQ("", items_of(options)[1].second);
  qor_graph_options_free(options);
}

// A level and the text expected for it in both consistency items.
struct ConsistencyCase {
  CassConsistency consistency;
  std::string name;
};

TEST(GraphOptionsTest, ConsistencyItemsAreTheLevelNames) {
  // The last case is a number that is no level at all. It gives an empty text, and the items are
  // still written, so the count below stays at four.
  const ConsistencyCase cases[] = {{CASS_CONSISTENCY_ANY, "ANY"},
                                   {CASS_CONSISTENCY_ONE, "ONE"},
                                   {CASS_CONSISTENCY_LOCAL_QUORUM, "LOCAL_QUORUM"},
                                   {CASS_CONSISTENCY_LOCAL_ONE, "LOCAL_ONE"},
                                   {CASS_CONSISTENCY_UNKNOWN, "UNKNOWN"},
                                   {static_cast<CassConsistency>(42), ""}};
  for (const ConsistencyCase& c : cases) {
    QorGraphOptions* options = qor_graph_options_new();
    qor_graph_options_set_read_consistency(options, c.consistency);
    qor_graph_options_set_write_consistency(options, c.consistency);
    Items items = items_of(options);
    // Two defaults and two consistency items. Sorted, they are language, read consistency, source
    // and write consistency, so the two to check are at 1 and 3.
    ASSERT_EQ(4u, items.size());
    // Wraps the one item in a list so that its name and its value are compared together and both
    // are printed on a failure.
    EXPECT_EQ(Items({{"graph-read-consistency", c.name}}), Items({items[1]})) << c.name;
    EXPECT_EQ(Items({{"graph-write-consistency", c.name}}), Items({items[3]})) << c.name;
    qor_graph_options_free(options);
  }
}

// Applied in order to one options object.
struct TimeoutStep {
  // The value passed to the setter; the remaining fields describe what must hold after that call.
  int64_t timeout_ms;
  CassError code;
  // What request_timeout_ms() must return. After a refused value this is still the value of the
  // step before.
  int64_t field_after;
  const char* item_after; // hex, or null for no item
};

TEST(GraphOptionsTest, RequestTimeoutItem) {
  // The order matters, as each step starts from the state the last one left. 1500 is 0x05DC in
  // eight big-endian bytes; -1 is refused and leaves it alone; 0 is accepted and takes the item
  // out. The second -1 shows that a refusal does not bring the item back. The last value has eight
  // different bytes, so a wrong byte order cannot go unseen.
  const TimeoutStep steps[] = {
      {1500, CASS_OK, 1500, "00 00 00 00 00 00 05 DC"},
      {-1, kBad, 1500, "00 00 00 00 00 00 05 DC"},
      {0, CASS_OK, 0, nullptr},
      {-1, kBad, 0, nullptr},
      {INT64_MAX, CASS_OK, INT64_MAX, "7F FF FF FF FF FF FF FF"},
      {0x0102030405060708LL, CASS_OK, 0x0102030405060708LL, "01 02 03 04 05 06 07 08"},
  };
  QorGraphOptions* options = qor_graph_options_new();
  for (const TimeoutStep& step : steps) {
    EXPECT_EQ(step.code, qor_graph_options_set_request_timeout(options, step.timeout_ms));
    const qor::GraphOptions* o = reinterpret_cast<const qor::GraphOptions*>(options);
    EXPECT_EQ(step.field_after, o->request_timeout_ms());
    Items items = items_of(options);
    // Without a timeout the payload has to equal that of new options, so the item is gone rather
    // than sent as zero.
    if (step.item_after == nullptr) {
      EXPECT_EQ(kDefaultItems, items) << step.timeout_ms;
    } else {
      // The two defaults plus the timeout. "request-timeout" sorts behind the "graph-" names, so
      // it is at index 2.
      ASSERT_EQ(3u, items.size());
      EXPECT_EQ("request-timeout", items[2].first);
      EXPECT_EQ(step.item_after, hex(items[2].second)) << step.timeout_ms;
    }
  }
  qor_graph_options_free(options);
}

TEST(GraphOptionsTest, CopyHasTheSameItemsInAPayloadOfItsOwn) {
  QorGraphOptions* options = qor_graph_options_new();
  qor_graph_options_set_graph_language(options, "gremlin-x");
  qor_graph_options_set_graph_name(options, "people");
  qor_graph_options_set_read_consistency(options, CASS_CONSISTENCY_QUORUM);
  qor_graph_options_set_request_timeout(options, 2000);
  // Taken before the copy is made, so it serves as the reference for both objects.
  Items original = items_of(options);

  QorGraphOptions* copy = qor_graph_options_new_from_existing(options);
  EXPECT_EQ(original, items_of(copy));
  // 2000 is 0x07D0. The timeout is the last item in name order, so back() finds it.
  EXPECT_EQ("00 00 00 00 00 00 07 D0", hex(original.back().second));
  // Changes one item of the copy and removes another. If the two shared a payload, as a statement
  // does with its options, the next check on the source would fail.
  qor_graph_options_set_graph_name(copy, "other");
  qor_graph_options_set_request_timeout(copy, 0);
  EXPECT_EQ(original, items_of(options));
  qor_graph_options_free(copy);

  // Empty texts of the source keep the defaults in the copy.
  qor_graph_options_set_graph_language(options, "");
  qor_graph_options_set_graph_source(options, "");
  copy = qor_graph_options_new_from_existing(options);
  const qor::GraphOptions* c = reinterpret_cast<const qor::GraphOptions*>(copy);
  // The source really holds empty texts at this point, so the copy is not an exact one in this
  // case: it starts with the defaults, and an empty language or source does not replace them.
  EXPECT_EQ("gremlin-groovy", c->graph_language());
  EXPECT_EQ("g", c->graph_source());
  qor_graph_options_free(copy);
  qor_graph_options_free(options);
}

// ---- statements ----

TEST(GraphStatementTest, WithoutOptionsTheDefaultsApply) {
  QorGraphStatement* statement = qor_graph_statement_new("g.V()", nullptr);
  ASSERT_NE(nullptr, statement);
  EXPECT_EQ(kDefaultItems, items_of(statement));
  EXPECT_EQ("g", impl(statement)->graph_source());
  // 0: no client-side timer, whatever the cluster says.
  EXPECT_EQ(0u, underlying(statement)->request_timeout_ms(12000));
  EXPECT_EQ(0u, underlying(statement)->elements_count());
  qor_graph_statement_free(statement);
}

TEST(GraphStatementTest, SharesThePayloadAndCopiesTimeoutAndSource) {
  QorGraphOptions* options = qor_graph_options_new();
  qor_graph_options_set_graph_source(options, "a");
  qor_graph_options_set_request_timeout(options, 1500);
  // 13 is the length of "g.V().count()", which the _n form needs.
  QorGraphStatement* statement = qor_graph_statement_new_n("g.V().count()", 13, options);
  EXPECT_EQ("g.V().count()", impl(statement)->query());
  EXPECT_EQ(1500u, underlying(statement)->request_timeout_ms(12000));

  // The options are changed after the statement was made. The payload is shared, so the new name,
  // source and timeout items show up in the statement as well. Its source and its client-side
  // timeout were copied and stay at "a" and 1500, so after this the timeout item says 10 while the
  // timer still uses 1500.
  qor_graph_options_set_graph_name(options, "people");
  qor_graph_options_set_graph_source(options, "g");
  qor_graph_options_set_request_timeout(options, 10);
  EXPECT_EQ(items_of(options), items_of(statement));
  EXPECT_EQ("a", impl(statement)->graph_source());
  EXPECT_EQ(1500u, underlying(statement)->request_timeout_ms(12000));

  // The statement keeps the payload when the options go.
  qor_graph_options_free(options);
  // Language, name, source and timeout. The payload is read after the options were freed, so the
  // statement must hold a reference of its own.
  EXPECT_EQ(4u, items_of(statement).size());
  qor_graph_statement_free(statement);
}

TEST(GraphStatementTest, BindingValues) {
  QorGraphStatement* statement = qor_graph_statement_new("g.V(x)", nullptr);
  QorGraphObject* values = qor_graph_object_new();
  qor_graph_object_add_int32(values, "x", 1);
  // Not finished: refused, nothing bound.
  EXPECT_EQ(kBad, qor_graph_statement_bind_values(statement, values));
  EXPECT_EQ(0u, underlying(statement)->elements_count());
  qor_graph_object_finish(values);
  EXPECT_EQ(CASS_OK, qor_graph_statement_bind_values(statement, values));
  ASSERT_EQ(1u, underlying(statement)->elements_count());
  // Binding again replaces the value rather than adding a second one, so the count stays at 1.
  EXPECT_EQ(CASS_OK, qor_graph_statement_bind_values(statement, values));
  EXPECT_EQ(1u, underlying(statement)->elements_count());
  // A null object is accepted and means no values: it takes away what was bound before.
  EXPECT_EQ(CASS_OK, qor_graph_statement_bind_values(statement, nullptr));
  EXPECT_EQ(0u, underlying(statement)->elements_count());
  qor_graph_object_free(values);
  qor_graph_statement_free(statement);
}

TEST(GraphStatementTest, EncodedAtV4WithPayloadItemsAndTheJsonValue) {
  QorGraphOptions* options = qor_graph_options_new();
  qor_graph_options_set_graph_name(options, "people");
  qor_graph_options_set_request_timeout(options, 1500);
  QorGraphStatement* statement = qor_graph_statement_new("g.V(x)", options);
  qor_graph_options_free(options);
  QorGraphObject* values = qor_graph_object_new();
  // Too large for 32 bits, so the JSON further down shows that the value was not cut.
  qor_graph_object_add_int64(values, "x", 5000000000LL);
  qor_graph_object_finish(values);
  ASSERT_EQ(CASS_OK, qor_graph_statement_bind_values(statement, values));
  ASSERT_EQ(CASS_OK, qor_graph_statement_set_timestamp(statement, 42));
  // Values and options are both freed before the encoding, so the frame is built only from what
  // the statement holds.
  qor_graph_object_free(values);

  qor_test::TestCallback callback(underlying(statement));
  // Version 4 of the protocol is the first one with custom payloads.
  qor_test::Encoded frame = qor_test::encode_whole_frame(&callback, 4);
  ASSERT_GT(frame.result, 0);
  const std::string& bytes = frame.bytes;
  // The header takes 9 bytes: version, flags, a 2-byte stream, the opcode at offset 4 and a 4-byte
  // body length. The ASSERT guards the plain indexing below.
  ASSERT_GT(bytes.size(), 9u);
  EXPECT_EQ(0x04, bytes[0]);
  EXPECT_EQ(0x04, bytes[1] & 0x04) << "custom payload flag";
  // The opcode of a QUERY request.
  EXPECT_EQ(0x07, bytes[4]);
  // With the payload flag set, the body opens with the payload map, in front of the query text.
  // The reads from here on follow the wire order and each one moves `at`, so none can be left out
  // or swapped.
  size_t at = 9;
  Items expected = {{"graph-language", "gremlin-groovy"},
                    {"graph-name", "people"},
                    {"graph-source", "g"},
                    {"request-timeout", std::string("\0\0\0\0\0\0\x05\xDC", 8)}};
  EXPECT_EQ(expected, read_bytes_map(bytes, &at));
  // The query is a long string with a 4-byte length, unlike the 2-byte lengths of the names in the
  // payload.
  uint32_t query_length = read_be(bytes, &at, 4);
  EXPECT_EQ("g.V(x)", bytes.substr(at, query_length));
  // Steps over the query text and the two bytes of the consistency level.
  at += query_length + 2; // the consistency
  // The query flags take one byte in version 4. Values come directly after them and the timestamp
  // later, so the value can be read without decoding the rest.
  uint8_t flags = static_cast<uint8_t>(bytes.at(at++));
  EXPECT_EQ(0x01, flags & 0x01) << "values";
  EXPECT_EQ(0x20, flags & 0x20) << "timestamp";
  // A 2-byte count of values, followed by the 4-byte length of the one value.
  EXPECT_EQ(1u, read_be(bytes, &at, 2));
  uint32_t value_length = read_be(bytes, &at, 4);
  EXPECT_EQ("{\"x\":5000000000}", bytes.substr(at, value_length));
  qor_graph_statement_free(statement);
}

// ---- writers ----

std::string text_of(const QorGraphObject* object) {
  // Objects and arrays are both handles to the same writer type. The length comes from the writer,
  // and the text can be read at any time, also before the writer is finished.
  const qor::GraphWriter* w = reinterpret_cast<const qor::GraphWriter*>(object);
  return std::string(w->text(), w->length());
}
std::string text_of(const QorGraphArray* array) {
  const qor::GraphWriter* w = reinterpret_cast<const qor::GraphWriter*>(array);
  return std::string(w->text(), w->length());
}

TEST(GraphWriterTest, EmptyContainers) {
  QorGraphObject* object = qor_graph_object_new();
  QorGraphArray* array = qor_graph_array_new();
  // The opening brace is there from the start and the closing one comes with finish, so an open
  // writer is never complete JSON.
  EXPECT_EQ("{", text_of(object));
  qor_graph_object_finish(object);
  qor_graph_array_finish(array);
  EXPECT_EQ("{}", text_of(object));
  EXPECT_EQ("[]", text_of(array));
  qor_graph_object_free(object);
  qor_graph_array_free(array);
}

TEST(GraphWriterTest, ObjectMembersInOrderWithoutWhitespace) {
  QorGraphObject* object = qor_graph_object_new();
  EXPECT_EQ(CASS_OK, qor_graph_object_add_int32(object, "a", 1));
  EXPECT_EQ(CASS_OK, qor_graph_object_add_string(object, "b", "x"));
  EXPECT_EQ(CASS_OK, qor_graph_object_add_bool(object, "c", cass_true));
  EXPECT_EQ(CASS_OK, qor_graph_object_add_null(object, "d"));
  // The largest 64-bit integer is written digit by digit; passing through a double would round it.
  EXPECT_EQ(CASS_OK, qor_graph_object_add_int64(object, "f", INT64_MAX));
  EXPECT_EQ(CASS_OK, qor_graph_object_add_double(object, "g", -2.5));
  qor_graph_object_finish(object);
  EXPECT_EQ("{\"a\":1,\"b\":\"x\",\"c\":true,\"d\":null,\"f\":9223372036854775807,"
            "\"g\":-2.5}",
            text_of(object));
  qor_graph_object_free(object);
}

TEST(GraphWriterTest, ArrayElements) {
  QorGraphArray* array = qor_graph_array_new();
  // A double with a whole value keeps a ".0", so it can still be told from an integer when it is
  // read.
  qor_graph_array_add_double(array, 1);
  qor_graph_array_add_double(array, 0.5);
  // The smallest values of both integer types have no positive counterpart, so a writer that
  // negates them before writing the digits would fail here.
  qor_graph_array_add_int64(array, INT64_MIN);
  qor_graph_array_add_int32(array, INT32_MIN);
  qor_graph_array_add_bool(array, cass_false);
  qor_graph_array_add_null(array);
  // The length 1 cuts "ab" down to "a".
  qor_graph_array_add_string_n(array, "ab", 1);
  qor_graph_array_finish(array);
  EXPECT_EQ("[1.0,0.5,-9223372036854775808,-2147483648,false,null,\"a\"]", text_of(array));
  qor_graph_array_free(array);
}

TEST(GraphWriterTest, NestedWritersAreCopiedAndStayUsable) {
  QorGraphArray* list = qor_graph_array_new();
  qor_graph_array_add_int32(list, 1);
  qor_graph_array_add_int32(list, 2);
  // A nested writer has to be finished before it can be added. The same list is then used several
  // times below.
  qor_graph_array_finish(list);
  QorGraphObject* empty = qor_graph_object_new();
  qor_graph_object_finish(empty);

  QorGraphObject* object = qor_graph_object_new();
  EXPECT_EQ(CASS_OK, qor_graph_object_add_array(object, "list", list));
  EXPECT_EQ(CASS_OK, qor_graph_object_add_object(object, "o", empty));
  // 5 is the length of "again". Adding the list a second time works because the first time copied
  // its text and left the list as it was.
  EXPECT_EQ(CASS_OK, qor_graph_object_add_array_n(object, "again", 5, list));
  qor_graph_object_finish(object);
  EXPECT_EQ("{\"list\":[1,2],\"o\":{},\"again\":[1,2]}", text_of(object));
  EXPECT_EQ("[1,2]", text_of(list));

  QorGraphArray* outer = qor_graph_array_new();
  EXPECT_EQ(CASS_OK, qor_graph_array_add_object(outer, object));
  // The comma between two nested containers is written by the outer writer; the text copied from
  // the inner one starts at its own bracket.
  EXPECT_EQ(CASS_OK, qor_graph_array_add_array(outer, list));
  qor_graph_array_finish(outer);
  EXPECT_EQ("[{\"list\":[1,2],\"o\":{},\"again\":[1,2]},[1,2]]", text_of(outer));
  qor_graph_array_free(outer);
  qor_graph_object_free(object);
  qor_graph_object_free(empty);
  qor_graph_array_free(list);
}

TEST(GraphWriterTest, RefusalsWriteNothing) {
  // Both of these stay unfinished through the first part of the test, and that is the reason they
  // are refused as nested values.
  QorGraphObject* open = qor_graph_object_new();
  QorGraphArray* open_array = qor_graph_array_new();
  QorGraphObject* object = qor_graph_object_new();
  qor_graph_object_add_int32(object, "a", 1);
  // Unfinished nested writers: not even the member name is written.
  EXPECT_EQ(kBad, qor_graph_object_add_object(object, "n", open));
  EXPECT_EQ(kBad, qor_graph_object_add_array(object, "n", open_array));
  EXPECT_EQ(kBad, qor_graph_object_add_object(object, "n", nullptr));
  // No finite JSON form.
  EXPECT_EQ(kBad, qor_graph_object_add_double(object, "n", std::nan("")));
  EXPECT_EQ(kBad, qor_graph_object_add_double(object, "n", HUGE_VAL));
  EXPECT_EQ(kBad, qor_graph_object_add_double(object, "n", -HUGE_VAL));
  // One coordinate that is not finite is enough to refuse the whole point.
  EXPECT_EQ(kBad, qor_graph_object_add_point(object, "n", std::nan(""), 0));
  EXPECT_EQ(kBad, qor_graph_array_add_double(open_array, std::nan("")));
  // Members need a name; texts need bytes.
  EXPECT_EQ(kBad, qor_graph_object_add_null(object, nullptr));
  EXPECT_EQ(kBad, qor_graph_object_add_string(object, "n", nullptr));
  // A length other than zero does not make up for a missing text.
  EXPECT_EQ(kBad, qor_graph_object_add_string_n(object, "n", 1, nullptr, 3));
  // After all these refusals the text is what the one accepted call left, without even a stray
  // comma.
  EXPECT_EQ("{\"a\":1", text_of(object));
  EXPECT_EQ("[", text_of(open_array));

  qor_graph_object_finish(object);
  EXPECT_EQ(kBad, qor_graph_object_add_int32(object, "b", 2));
  // The object is finished and would do as a nested value. It is refused because, as the target,
  // it is already closed.
  EXPECT_EQ(kBad, qor_graph_object_add_object(object, "b", object));
  // Finishing again changes nothing: there is one closing brace in the text below, not two.
  qor_graph_object_finish(object);
  EXPECT_EQ("{\"a\":1}", text_of(object));

  // Reset makes it open and empty again.
  qor_graph_object_reset(object);
  EXPECT_EQ("{", text_of(object));
  EXPECT_EQ(CASS_OK, qor_graph_object_add_int32(object, "c", 3));
  qor_graph_object_finish(object);
  EXPECT_EQ("{\"c\":3}", text_of(object));
  qor_graph_array_finish(open_array);
  EXPECT_EQ(kBad, qor_graph_array_add_null(open_array));
  // Until this reset the array is finished and refuses even a null.
  qor_graph_array_reset(open_array);
  EXPECT_EQ(CASS_OK, qor_graph_array_add_null(open_array));
  EXPECT_EQ("[null", text_of(open_array));
  qor_graph_object_free(object);
  qor_graph_object_free(open);
  qor_graph_array_free(open_array);
}

struct EscapeCase {
  // Shown when a case fails, as the bytes themselves may not be printable.
  const char* name;
  // A std::string, so that a case can hold a zero byte; `json` is the expected text including its
  // quotes.
  std::string bytes;
  std::string json;
};

TEST(GraphWriterTest, StringsAndNamesAreEscapedWithTheirLength) {
  const EscapeCase cases[] = {
      {"quote_line_feed_and_0x01", "\"\n\x01", "\"\\\"\\n\\u0001\""},
      {"short_escapes", "\b\t\n\f\r\\", "\"\\b\\t\\n\\f\\r\\\\\""},
      {"other_controls_in_upper_case_hex", std::string("\x1f\x0b\0", 3),
       "\"\\u001F\\u000B\\u0000\""},
      {"solidus_and_high_bytes_unchanged", "/\xc3\xa9\xff", "\"/\xc3\xa9\xff\""},
      {"empty", "", "\"\""},
  };
  for (const EscapeCase& c : cases) {
    QorGraphObject* object = qor_graph_object_new();
    // The same bytes serve as the name and as the value, so both ways through the writer are
    // checked against one expected text.
    ASSERT_EQ(CASS_OK, qor_graph_object_add_string_n(object, c.bytes.data(), c.bytes.size(),
                                                     c.bytes.data(), c.bytes.size()));
    qor_graph_object_finish(object);
    EXPECT_EQ("{" + c.json + ":" + c.json + "}", text_of(object)) << c.name;
    qor_graph_object_free(object);
  }
}

struct DoubleCase {
  double value;
  const char* json;
};

TEST(GraphWriterTest, DoublesInTheirShortestForm) {
  // Each text has a ".0", a fraction or an exponent, so none of them reads as an integer. 1e20 is
  // still written out in full while 1e21 switches to an exponent; at the small end 0.001234 is
  // plain and 1e-7 is not. Negative zero loses its sign. 5e-324 is the smallest positive double
  // and the last case the largest.
  const DoubleCase cases[] = {
      {0.0, "0.0"},
      {-0.0, "0.0"},
      {1, "1.0"},
      {-1, "-1.0"},
      {12.34, "12.34"},
      {0.1, "0.1"},
      {0.5, "0.5"},
      {0.001234, "0.001234"},
      {1e-7, "1e-7"},
      {1e20, "100000000000000000000.0"},
      {1e21, "1e21"},
      {1e30, "1e30"},
      {1.234e33, "1.234e33"},
      {-1.5e-300, "-1.5e-300"},
      {5e-324, "5e-324"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e308"},
  };
  for (const DoubleCase& c : cases) {
    QorGraphArray* array = qor_graph_array_new();
    ASSERT_EQ(CASS_OK, qor_graph_array_add_double(array, c.value));
    qor_graph_array_finish(array);
    EXPECT_EQ(std::string("[") + c.json + "]", text_of(array)) << c.json;
    qor_graph_array_free(array);
  }
}

TEST(GraphWriterTest, GeometriesAreStringsOfTheirText) {
  QorLineString* line = qor_line_string_new();
  qor_line_string_add_point(line, 0, 0);
  qor_line_string_add_point(line, 1, 1);
  QorPolygon* polygon = qor_polygon_new();
  qor_polygon_start_ring(polygon);
  // Adds the points (0, 0), (1, 2) and (2, 4). The ring is not closed, and the text below shows
  // that no closing point is added.
  for (double p : {0.0, 1.0, 2.0})
    qor_polygon_add_point(polygon, p, p * 2);

  QorGraphObject* object = qor_graph_object_new();
  EXPECT_EQ(CASS_OK, qor_graph_object_add_point(object, "p", 1, 2));
  EXPECT_EQ(CASS_OK, qor_graph_object_add_point_n(object, "q", 1, 0.1, 1e20));
  // Builders changed since their last finish are refused.
  EXPECT_EQ(kBad, qor_graph_object_add_line_string(object, "l", line));
  EXPECT_EQ(kBad, qor_graph_object_add_polygon(object, "g", polygon));
  // Finishing makes the same builders acceptable, so the two calls refused above now succeed. The
  // names "l" and "g" can be used because the refusals wrote nothing.
  ASSERT_EQ(CASS_OK, qor_line_string_finish(line));
  ASSERT_EQ(CASS_OK, qor_polygon_finish(polygon));
  EXPECT_EQ(CASS_OK, qor_graph_object_add_line_string(object, "l", line));
  EXPECT_EQ(CASS_OK, qor_graph_object_add_polygon_n(object, "g", 1, polygon));
  qor_graph_object_finish(object);
  // Coordinates are written differently from JSON doubles: with up to 17 significant digits and no
  // ".0". So 0.1 becomes 0.10000000000000001 here but 0.1 as a plain number, and 1e20 becomes
  // 1e+20 instead of 21 digits.
  EXPECT_EQ("{\"p\":\"POINT (1 2)\",\"q\":\"POINT (0.10000000000000001 1e+20)\","
            "\"l\":\"LINESTRING (0 0, 1 1)\",\"g\":\"POLYGON ((0 0, 1 2, 2 4))\"}",
            text_of(object));

  QorGraphArray* array = qor_graph_array_new();
  EXPECT_EQ(CASS_OK, qor_graph_array_add_point(array, -0.5, 3));
  // The finished builders are used a second time, so adding them to the object did not use them
  // up.
  EXPECT_EQ(CASS_OK, qor_graph_array_add_line_string(array, line));
  EXPECT_EQ(CASS_OK, qor_graph_array_add_polygon(array, polygon));
  qor_graph_array_finish(array);
  EXPECT_EQ("[\"POINT (-0.5 3)\",\"LINESTRING (0 0, 1 1)\",\"POLYGON ((0 0, 1 2, 2 4))\"]",
            text_of(array));
  qor_graph_array_free(array);
  qor_graph_object_free(object);
  qor_line_string_free(line);
  qor_polygon_free(polygon);
}

TEST(GraphWriterTest, DoublesReadBackAsThemselves) {
  // Results of arithmetic that need many digits, one value close to the smallest normal double,
  // and one with an exact binary fraction.
  const double values[] = {0.1 + 0.2, 1.0 / 3, -2.0 / 7, 6.02214076e23, 1.7e-308, 123456789.125};
  for (double value : values) {
    QorGraphArray* array = qor_graph_array_new();
    qor_graph_array_add_double(array, value);
    qor_graph_array_finish(array);
    std::string text = text_of(array);
    // The + 1 skips the opening bracket, and strtod stops by itself at the closing one. The
    // comparison is exact, so a single lost digit fails it.
    EXPECT_EQ(value, std::strtod(text.c_str() + 1, nullptr)) << text;
    // The 2 is for the brackets. 24 is the longest shortest form: a sign, 17 digits, a point and
    // an exponent such as e-308.
    EXPECT_LE(text.size(), 2u + 24u) << text;
    qor_graph_array_free(array);
  }
}

// A locale whose decimal mark is a comma; made with localedef into a temporary directory when
// the system has none installed.
class GraphWriterLocaleTest : public ::testing::Test {
protected:
  void SetUp() override {
    // A null locale only asks for the current one. The answer is copied into a string because a
    // later setlocale call may overwrite the buffer it points to.
    previous_ = setlocale(LC_NUMERIC, nullptr);
    if (setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) {
      // mkdtemp replaces the X characters in place, so this must be a writable array and not a
      // pointer to a literal.
      char dir[] = "/tmp/qor-graph-locale-XXXXXX";
      if (mkdtemp(dir) != nullptr) {
        dir_ = dir;
        std::string command =
            "localedef -i de_DE -f UTF-8 " + dir_ + "/de_DE.UTF-8 >/dev/null 2>&1";
        // LOCPATH is set only if localedef succeeded. It tells the C library to look in the new
        // directory, which is what gives the second setlocale call below a chance.
        if (std::system(command.c_str()) == 0) setenv("LOCPATH", dir_.c_str(), 1);
      }
      if (setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) {
        // The skip leaves SetUp and the test body does not run, but TearDown still does, so a
        // directory made above is removed.
        GTEST_SKIP() << "no de_DE.UTF-8 locale and localedef could not make one";
      }
    }
    // Makes sure the comma is really in force; under a locale with a point the test would pass
    // without showing anything.
    ASSERT_EQ(',', *localeconv()->decimal_point);
  }
  void TearDown() override {
    // The locale belongs to the whole process, so without this the tests that run later would
    // print and parse numbers with a comma.
    setlocale(LC_NUMERIC, previous_.c_str());
    // Empty when the system had the locale; then there is neither a variable nor a directory to
    // undo.
    if (!dir_.empty()) {
      unsetenv("LOCPATH");
      std::system(("rm -rf " + dir_).c_str());
    }
  }
  // The numeric locale found by SetUp, to be put back by TearDown.
  std::string previous_;
  std::string dir_;
};

TEST_F(GraphWriterLocaleTest, NumbersIgnoreTheLocale) {
  QorGraphArray* array = qor_graph_array_new();
  qor_graph_array_add_double(array, 0.5);
  qor_graph_array_add_double(array, -1234567.25);
  qor_graph_array_add_point(array, 1.5, -2.25);
  qor_graph_array_finish(array);
  // Under this locale printf would write 0,5, and inside an array that comma would split one
  // number into two. The point's coordinates take another way through the writer, so they are
  // checked too.
  EXPECT_EQ("[0.5,-1234567.25,\"POINT (1.5 -2.25)\"]", text_of(array));
  qor_graph_array_free(array);
}

// ---- result sets ----

// A result set over rows whose "gremlin" cells are the given texts (null: a null cell).
class GraphResultSetTest : public ::testing::Test {
protected:
  void TearDown() override {
    // Both are null if the test made no result set through the fixture. The result set goes before
    // the future it was read from.
    qor_graph_resultset_free(resultset_);
    cass_future_free(future_);
  }

  // The texts are C strings, so null can stand for a null cell. The column name can be changed to
  // build rows that have no "gremlin" column.
  QorGraphResultSet* rows(const std::vector<const char*>& texts, const char* column = "gremlin") {
    ResultBuilder builder(4, "ks", "t");
    builder.column(column, ColumnType::varchar());
    for (const char* text : texts)
      builder.row({{column, text != nullptr ? Cell::text(text) : Cell::null()}});
    return from(builder);
  }

  // For texts that hold zero bytes, which the C strings of rows() would cut short.
  QorGraphResultSet* string_rows(const std::vector<std::string>& texts) {
    ResultBuilder builder(4, "ks", "t");
    builder.column("gremlin", ColumnType::varchar());
    for (const std::string& text : texts)
      builder.row({{"gremlin", Cell::text(text)}});
    return from(builder);
  }

  // Replaces the result set made before.
  QorGraphResultSet* from(const ResultBuilder& builder) {
    // Everything read from the earlier result set, including the pointers a test still holds to
    // its results, is invalid after this.
    qor_graph_resultset_free(resultset_);
    cass_future_free(future_);
    cass::ResponseFuture::Ptr future(new cass::ResponseFuture());
    future->set_response(cass::Address(), builder.decode());
    // The local Ptr gives up its reference at the end of this function. The extra one belongs to
    // the raw handle in future_ and is given back by cass_future_free; without it the handle would
    // point to a destroyed future.
    future->inc_ref();
    future_ = cass::to_cass_future(future.get());
    resultset_ = cass_future_get_qor_graph_resultset(future_);
    // Does not stop the test, as an ASSERT cannot be used in a function that returns a value.
    EXPECT_NE(nullptr, resultset_);
    return resultset_;
  }

  // The "result" of a one-row set.
  const QorGraphResult* result_of(const std::string& json) {
    return qor_graph_resultset_next(string_rows({"{\"result\":" + json + "}"}));
  }

  // Holds a reference of its own, taken in from().
  CassFuture* future_ = nullptr;
  QorGraphResultSet* resultset_ = nullptr;
};

TEST_F(GraphResultSetTest, RowsGiveTheirResultsThenNull) {
  // A JSON null is a result like the others: next gives a valid pointer of type NULL, not a null
  // pointer.
  QorGraphResultSet* set = rows({"{\"result\":1}", "{\"result\":\"a\"}", "{\"result\":null}"});
  EXPECT_EQ(3u, qor_graph_resultset_count(set));
  const QorGraphResultType kinds[] = {QOR_GRAPH_RESULT_TYPE_NUMBER, QOR_GRAPH_RESULT_TYPE_STRING,
                                      QOR_GRAPH_RESULT_TYPE_NULL};
  for (QorGraphResultType kind : kinds) {
    const QorGraphResult* result = qor_graph_resultset_next(set);
    ASSERT_NE(nullptr, result);
    EXPECT_EQ(kind, qor_graph_result_type(result));
  }
  EXPECT_EQ(nullptr, qor_graph_resultset_next(set));
  // Asking again after the end stays at the end; it does not start over.
  EXPECT_EQ(nullptr, qor_graph_resultset_next(set));
}

TEST_F(GraphResultSetTest, RowsWithoutAResultGiveNullAndTheNextRowFollows) {
  // In turn: no JSON, a root that is no object, names that differ in length or case, an empty
  // text, and two texts that go on after a complete object. One of these has a zero byte there:
  // {"result":1} takes 12 bytes, so the length of 14 takes in the zero and the brace, and the zero
  // must not be read as the end. In the last one "result" is not the first member.
  std::vector<std::string> texts = {"not json",
                                    "[1]",
                                    "{\"results\":1}",
                                    "{\"Result\":1}",
                                    "",
                                    std::string("{\"result\":1}\0{", 14),
                                    "{\"result\":1} trailing",
                                    "{\"a\":0,\"result\":true}"};
  QorGraphResultSet* set = string_rows(texts);
  EXPECT_EQ(texts.size(), qor_graph_resultset_count(set));
  // All rows but the last give null, and yet the position moves on. A null pointer alone therefore
  // does not mean the end; only the count tells how many calls are worth making.
  for (size_t i = 0; i + 1 < texts.size(); ++i)
    EXPECT_EQ(nullptr, qor_graph_resultset_next(set)) << i;
  const QorGraphResult* last = qor_graph_resultset_next(set);
  ASSERT_NE(nullptr, last);
  EXPECT_TRUE(qor_graph_result_get_bool(last));
}

TEST_F(GraphResultSetTest, NullCellsAndOtherColumnsGiveNull) {
  // The row with the null cell is counted and skipped over like one with a bad text.
  QorGraphResultSet* set = rows({nullptr, "{\"result\":2}"});
  EXPECT_EQ(nullptr, qor_graph_resultset_next(set));
  EXPECT_EQ(2, qor_graph_result_get_int32(qor_graph_resultset_next(set)));
  // This frees the first result set, so nothing from it can be used below. The count is that of
  // the rows, also when none of them has the column.
  set = rows({"{\"result\":2}"}, "other");
  EXPECT_EQ(1u, qor_graph_resultset_count(set));
  EXPECT_EQ(nullptr, qor_graph_resultset_next(set));
}

TEST_F(GraphResultSetTest, ErrorFuturesGiveNoResultSet) {
  // This future is not handed to the fixture: the local Ptr owns it, so no extra reference is
  // taken and no cass_future_free is called.
  cass::ResponseFuture::Ptr future(new cass::ResponseFuture());
  future->set_error(CASS_ERROR_SERVER_INVALID_QUERY, "bad");
  EXPECT_EQ(nullptr, cass_future_get_qor_graph_resultset(cass::to_cass_future(future.get())));
  EXPECT_EQ(nullptr, cass_future_get_qor_graph_resultset(nullptr));
}

// nested(3) is "[[[]]]": arrays inside each other with an empty one in the middle.
std::string nested(size_t depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

TEST_F(GraphResultSetTest, DeepRowsGiveNullWithoutACrash) {
  // The root object counts: a result may nest 999 more containers.
  QorGraphResultSet* set =
      string_rows({"{\"result\":" + nested(1000000) + "}", "{\"result\":" + nested(1000) + "}",
                   "{\"s\":\"" + std::string(5000, '[') + "\",\"result\":" + nested(999) + "}",
                   "{\"result\":1}"});
  EXPECT_EQ(nullptr, qor_graph_resultset_next(set));
  EXPECT_EQ(nullptr, qor_graph_resultset_next(set));
  const QorGraphResult* deepest = qor_graph_resultset_next(set);
  ASSERT_NE(nullptr, deepest);
  size_t depth = 0;
  // Goes down through the first elements. The innermost array is empty, so its element 0 is null,
  // which is no array and ends the loop after that level was counted.
  for (const QorGraphResult* r = deepest; qor_graph_result_is_array(r);
       r = qor_graph_result_element(r, 0))
    ++depth;
  EXPECT_EQ(999u, depth);
  EXPECT_EQ(1, qor_graph_result_get_int32(qor_graph_resultset_next(set)));
}

struct NumberCase {
  const char* json;
  // What the three kind tests must say. They describe how the number is written and its range, not
  // whether an accessor can convert it.
  bool is_int32, is_int64, is_double;
  // 0 when the number does not fit; the accessor must not cut it down or wrap it.
  int32_t int32;
  int64_t int64;
  double as_double;
};

TEST_F(GraphResultSetTest, NumberKinds) {
  // The pairs sit on both sides of each limit. 2147483647 is an int32 and an int64, one more is
  // only an int64. From 9223372036854775808 to 18446744073709551615 a number is none of the three
  // kinds, though get_double still reads it. One more than that is a double, as is anything with a
  // fraction or an exponent, even 1e2.
  const NumberCase cases[] = {
      {"0", true, true, false, 0, 0, 0.0},
      {"2147483647", true, true, false, INT32_MAX, INT32_MAX, 2147483647.0},
      {"-2147483648", true, true, false, INT32_MIN, INT32_MIN, -2147483648.0},
      {"2147483648", false, true, false, 0, 2147483648LL, 2147483648.0},
      {"4294967295", false, true, false, 0, 4294967295LL, 4294967295.0},
      {"-2147483649", false, true, false, 0, -2147483649LL, -2147483649.0},
      {"9223372036854775807", false, true, false, 0, INT64_MAX, 9223372036854775807.0},
      {"-9223372036854775808", false, true, false, 0, INT64_MIN, -9223372036854775808.0},
      {"9223372036854775808", false, false, false, 0, 0, 9223372036854775808.0},
      {"18446744073709551615", false, false, false, 0, 0, 1.8446744073709552e19},
      {"18446744073709551616", false, false, true, 0, 0, 1.8446744073709552e19},
      {"1.5", false, false, true, 0, 0, 1.5},
      {"1e2", false, false, true, 0, 0, 100.0},
      {"-0.0", false, false, true, 0, 0, -0.0},
      {"0.1", false, false, true, 0, 0, 0.1},
  };
  for (const NumberCase& c : cases) {
    const QorGraphResult* r = result_of(c.json);
    ASSERT_NE(nullptr, r) << c.json;
    EXPECT_EQ(QOR_GRAPH_RESULT_TYPE_NUMBER, qor_graph_result_type(r));
    EXPECT_EQ(c.is_int32, qor_graph_result_is_int32(r) == cass_true) << c.json;
    EXPECT_EQ(c.is_int64, qor_graph_result_is_int64(r) == cass_true) << c.json;
    EXPECT_EQ(c.is_double, qor_graph_result_is_double(r) == cass_true) << c.json;
    EXPECT_EQ(c.int32, qor_graph_result_get_int32(r)) << c.json;
    EXPECT_EQ(c.int64, qor_graph_result_get_int64(r)) << c.json;
    // Checked for integers as well: get_double converts any number, including those for which
    // is_double says no. The comparison cannot tell -0.0 from 0.0.
    EXPECT_EQ(c.as_double, qor_graph_result_get_double(r)) << c.json;
  }
}

// The kind tests and the accessors of every other kind on one value of each kind.
struct KindCase {
  const char* json;
  QorGraphResultType type;
};

TEST_F(GraphResultSetTest, AccessorsOfAnotherKindGiveNothing) {
  // One value of each type and both booleans, as a false value and a failed get_bool would
  // otherwise look the same.
  const KindCase cases[] = {
      {"null", QOR_GRAPH_RESULT_TYPE_NULL},    {"true", QOR_GRAPH_RESULT_TYPE_BOOL},
      {"false", QOR_GRAPH_RESULT_TYPE_BOOL},   {"7", QOR_GRAPH_RESULT_TYPE_NUMBER},
      {"\"s\"", QOR_GRAPH_RESULT_TYPE_STRING}, {"{\"k\":1}", QOR_GRAPH_RESULT_TYPE_OBJECT},
      {"[1,2]", QOR_GRAPH_RESULT_TYPE_ARRAY}};
  for (const KindCase& c : cases) {
    const QorGraphResult* r = result_of(c.json);
    ASSERT_NE(nullptr, r);
    QorGraphResultType t = c.type;
    EXPECT_EQ(t, qor_graph_result_type(r)) << c.json;
    EXPECT_EQ(t == QOR_GRAPH_RESULT_TYPE_NULL, qor_graph_result_is_null(r) == cass_true);
    EXPECT_EQ(t == QOR_GRAPH_RESULT_TYPE_BOOL, qor_graph_result_is_bool(r) == cass_true);
    EXPECT_EQ(t == QOR_GRAPH_RESULT_TYPE_STRING, qor_graph_result_is_string(r) == cass_true);
    EXPECT_EQ(t == QOR_GRAPH_RESULT_TYPE_OBJECT, qor_graph_result_is_object(r) == cass_true);
    EXPECT_EQ(t == QOR_GRAPH_RESULT_TYPE_ARRAY, qor_graph_result_is_array(r) == cass_true);
    // True for the literal true alone; a 7 or a non-empty string is not converted.
    EXPECT_EQ(std::string(c.json) == "true", qor_graph_result_get_bool(r) == cass_true);
    if (t != QOR_GRAPH_RESULT_TYPE_NUMBER) {
      EXPECT_EQ(0, qor_graph_result_get_int32(r));
      EXPECT_EQ(0, qor_graph_result_get_int64(r));
      EXPECT_EQ(0.0, qor_graph_result_get_double(r));
    }
    // Starts at a value no accessor would give, so the zero checked below must have been written
    // by the call.
    size_t length = 99;
    if (t != QOR_GRAPH_RESULT_TYPE_STRING) {
      EXPECT_EQ(nullptr, qor_graph_result_get_string(r, &length));
      EXPECT_EQ(0u, length);
      // The kind is refused although the outputs are null, so nothing may be written through them.
      EXPECT_EQ(kBad, qor_graph_result_as_point(r, nullptr, nullptr));
    }
    if (t != QOR_GRAPH_RESULT_TYPE_ARRAY) {
      EXPECT_EQ(0u, qor_graph_result_element_count(r));
      EXPECT_EQ(nullptr, qor_graph_result_element(r, 0));
    }
    if (t != QOR_GRAPH_RESULT_TYPE_OBJECT) {
      EXPECT_EQ(0u, qor_graph_result_member_count(r));
      EXPECT_EQ(nullptr, qor_graph_result_member_key(r, 0, &length));
      EXPECT_EQ(nullptr, qor_graph_result_member_value(r, 0));
      QorGraphVertex vertex;
      EXPECT_EQ(kBad, qor_graph_result_as_vertex(r, &vertex));
    }
    // Indexes at the count are refused too.
    EXPECT_EQ(nullptr, qor_graph_result_element(r, 2));
    EXPECT_EQ(nullptr, qor_graph_result_member_value(r, 1));
    EXPECT_EQ(nullptr, qor_graph_result_member_key(r, 1, nullptr));
  }
}

TEST_F(GraphResultSetTest, StringsMembersAndElementsKeepTheTextsOrder) {
  // "z" stands before "a", so sorting the members would change the indexes used below. A zero byte
  // is put into both a value and a name by its escape.
  const QorGraphResult* r =
      result_of("{\"z\":\"a\\u0000b\",\"a\":[true,\"\\u00e9\"],\"k\\u0000\":{}}");
  ASSERT_EQ(3u, qor_graph_result_member_count(r));
  size_t length = 0;
  // The string is built with a fixed length of 1 because the order in which the arguments are
  // evaluated must not matter; the reported length is checked on its own line.
  EXPECT_EQ("z", std::string(qor_graph_result_member_key(r, 0, &length), 1));
  EXPECT_EQ(1u, length);
  const char* s = qor_graph_result_get_string(qor_graph_result_member_value(r, 0), &length);
  // The escaped zero is one real byte in the text, so the string is read by its length of 3.
  EXPECT_EQ(std::string("a\0b", 3), std::string(s, length));
  const QorGraphResult* array = qor_graph_result_member_value(r, 1);
  ASSERT_EQ(2u, qor_graph_result_element_count(array));
  EXPECT_TRUE(qor_graph_result_get_bool(qor_graph_result_element(array, 0)));
  s = qor_graph_result_get_string(qor_graph_result_element(array, 1), &length);
  EXPECT_EQ("\xc3\xa9", std::string(s, length));
  s = qor_graph_result_member_key(r, 2, &length);
  EXPECT_EQ(std::string("k\0", 2), std::string(s, length));
  EXPECT_TRUE(qor_graph_result_is_object(qor_graph_result_member_value(r, 2)));
}

std::string text(const QorGraphResult* r) {
  size_t length = 0;
  const char* s = qor_graph_result_get_string(r, &length);
  return s != nullptr ? std::string(s, length) : "<none>";
}

TEST_F(GraphResultSetTest, VertexReader) {
  // The members are in another order than the fields of the vertex, so they have to be found by
  // name.
  const QorGraphResult* r =
      result_of("{\"properties\":{\"name\":[1]},\"type\":\"vertex\",\"label\":\"person\","
                "\"id\":\"v1\"}");
  QorGraphVertex vertex = {};
  ASSERT_EQ(CASS_OK, qor_graph_result_as_vertex(r, &vertex));
  EXPECT_EQ("v1", text(vertex.id));
  EXPECT_EQ("person", text(vertex.label));
  EXPECT_EQ("vertex", text(vertex.type));
  EXPECT_EQ(1u, qor_graph_result_member_count(vertex.properties));
  EXPECT_EQ(kBad, qor_graph_result_as_vertex(r, nullptr));
}

TEST_F(GraphResultSetTest, VertexWithoutTypeFillsIdAndLabelThenFails) {
  const QorGraphResult* r = result_of("{\"id\":1,\"label\":\"x\",\"typ\":\"v\",\"properties\":{}}");
  // Cleared first, so that a null field below means the reader did not fill it.
  QorGraphVertex vertex = {};
  EXPECT_EQ(kBad, qor_graph_result_as_vertex(r, &vertex));
  EXPECT_EQ(1, qor_graph_result_get_int32(vertex.id));
  EXPECT_EQ("x", text(vertex.label));
  // "typ" does not count as "type". The reader takes the fields in the order id, label, type,
  // properties and stops at the first one missing, so properties stays null although the text has
  // it.
  EXPECT_EQ(nullptr, vertex.type);
  EXPECT_EQ(nullptr, vertex.properties);
}

// The path test puts this same edge into its "objects".
const char* const kEdge = "{\"id\":\"e1\",\"label\":\"knows\",\"type\":\"edge\",\"inVLabel\":\"p\","
                          "\"outVLabel\":\"q\",\"inV\":\"v2\",\"outV\":\"v1\",\"properties\":{}}";

TEST_F(GraphResultSetTest, EdgeReader) {
  const QorGraphResult* r = result_of(kEdge);
  QorGraphEdge edge = {};
  ASSERT_EQ(CASS_OK, qor_graph_result_as_edge(r, &edge));
  EXPECT_EQ("e1", text(edge.id));
  EXPECT_EQ("knows", text(edge.label));
  EXPECT_EQ("edge", text(edge.type));
  // In and out carry different values, for the labels as well as for the vertices, so a mix-up of
  // the two ends would be seen.
  EXPECT_EQ("p", text(edge.in_vertex_label));
  EXPECT_EQ("q", text(edge.out_vertex_label));
  EXPECT_EQ("v2", text(edge.in_vertex));
  EXPECT_EQ("v1", text(edge.out_vertex));
  EXPECT_TRUE(qor_graph_result_is_object(edge.properties));
  // An edge has everything a vertex has.
  QorGraphVertex vertex = {};
  EXPECT_EQ(CASS_OK, qor_graph_result_as_vertex(r, &vertex));
  EXPECT_EQ("e1", text(vertex.id));
}

TEST_F(GraphResultSetTest, VertexIsNoEdge) {
  const QorGraphResult* r =
      result_of("{\"id\":1,\"label\":\"x\",\"type\":\"vertex\",\"properties\":{}}");
  QorGraphEdge edge = {};
  EXPECT_EQ(kBad, qor_graph_result_as_edge(r, &edge));
  // The members shared with a vertex are filled before the missing "inVLabel" ends the reading, so
  // a failed call can still leave some fields set.
  EXPECT_EQ("vertex", text(edge.type));
  EXPECT_EQ(nullptr, edge.in_vertex_label);
}

TEST_F(GraphResultSetTest, PathReaderAndNamesOfOtherLengths) {
  // A shorter and a longer name stand in front of the real one, so a comparison of only the common
  // characters would pick a number instead of the array.
  const QorGraphResult* r = result_of(
      "{\"label\":1,\"labelsx\":2,\"labels\":[[\"a\"]],\"objects\":[" + std::string(kEdge) + "]}");
  QorGraphPath path = {};
  ASSERT_EQ(CASS_OK, qor_graph_result_as_path(r, &path));
  EXPECT_EQ(1u, qor_graph_result_element_count(path.labels));
  QorGraphEdge edge = {};
  EXPECT_EQ(CASS_OK, qor_graph_result_as_edge(qor_graph_result_element(path.objects, 0), &edge));
  // Building this row frees the one before, so what path and edge point to is gone. From here on
  // path is only written to. "objects" is missing, which is enough to fail.
  r = result_of("{\"labels\":[]}");
  EXPECT_EQ(kBad, qor_graph_result_as_path(r, &path));
}

TEST_F(GraphResultSetTest, GeometryReaders) {
  // The elements are used by index: 0 a point, 1 a line, 2 a polygon, 3 a point without its second
  // coordinate, and 4 a number instead of a string.
  const QorGraphResult* r = result_of("[\"POINT (1 2)\",\"LINESTRING (0 0, 1 1)\","
                                      "\"POLYGON ((0 0, 1 0, 1 1, 0 0))\",\"POINT (1)\",1]");
  double x = 0, y = 0;
  EXPECT_EQ(CASS_OK, qor_graph_result_as_point(qor_graph_result_element(r, 0), &x, &y));
  EXPECT_EQ(1.0, x);
  EXPECT_EQ(2.0, y);
  EXPECT_EQ(kBad, qor_graph_result_as_point(qor_graph_result_element(r, 3), &x, &y));
  EXPECT_EQ(kBad, qor_graph_result_as_point(qor_graph_result_element(r, 4), &x, &y));
  // A well-formed geometry of another kind is refused too, so the reader checks the leading word
  // and not just the numbers.
  EXPECT_EQ(kBad, qor_graph_result_as_point(qor_graph_result_element(r, 1), &x, &y));

  // The caller makes the iterator and the reader sets it to the text. The same one is passed to
  // the later calls that fail and is still freed only once.
  QorLineStringIterator* line = qor_line_string_iterator_new();
  EXPECT_EQ(CASS_OK, qor_graph_result_as_line_string(qor_graph_result_element(r, 1), line));
  EXPECT_EQ(2u, qor_line_string_iterator_num_points(line));
  EXPECT_EQ(kBad, qor_graph_result_as_line_string(qor_graph_result_element(r, 0), line));
  EXPECT_EQ(kBad, qor_graph_result_as_line_string(qor_graph_result_element(r, 4), line));
  qor_line_string_iterator_free(line);

  QorPolygonIterator* polygon = qor_polygon_iterator_new();
  EXPECT_EQ(CASS_OK, qor_graph_result_as_polygon(qor_graph_result_element(r, 2), polygon));
  EXPECT_EQ(1u, qor_polygon_iterator_num_rings(polygon));
  cass_uint32_t points = 0;
  // Moves to the first ring and gives its number of points.
  EXPECT_EQ(CASS_OK, qor_polygon_iterator_next_num_points(polygon, &points));
  // The closing point counts: (0 0) is in the text twice, at the start and at the end.
  EXPECT_EQ(4u, points);
  EXPECT_EQ(kBad, qor_graph_result_as_polygon(qor_graph_result_element(r, 1), polygon));
  qor_polygon_iterator_free(polygon);
}

} // namespace
