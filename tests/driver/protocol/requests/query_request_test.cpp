// QUERY and EXECUTE bodies, byte for byte, per protocol version.
#include "protocol/custom_payload.hpp"
#include "protocol/requests/execute_request.hpp"
#include "protocol/requests/query_request.hpp"
#include "protocol/responses/prepared.hpp"
#include "request_test_support.hpp"

#include <gtest/gtest.h>

using namespace qor_test;

namespace {

using QueryPtr = cass::SharedRefPtr<cass::QueryRequest>;
using ExecutePtr = cass::SharedRefPtr<cass::ExecuteRequest>;

// The values argument is the number of positional slots to reserve. It must cover the highest
// index a test later sets, and slots left alone stay unset, which the encoder treats differently
// from a null.
QueryPtr query(const std::string& text, size_t values = 0) {
  return QueryPtr(new cass::QueryRequest(text, values));
}

// A bound statement of a prepared "INSERT INTO ks.t (a, b) VALUES (?, ?)" with int parameters.
ExecutePtr bound(int protocol_version, bool with_rows) {
  // The id "ID" is what shows up in the EXECUTE bodies as 00 02 49 44, a two-byte length and then
  // the two characters. Passing with_rows adds one result column, and that alone moves the flags
  // byte from 01 to 03 in the skip-metadata test.
  auto result = prepared_result(
      protocol_version, "ID", "ks", "t", {{"a", CASS_VALUE_TYPE_INT}, {"b", CASS_VALUE_TYPE_INT}},
      {0}, with_rows ? std::vector<Column>{{"a", CASS_VALUE_TYPE_INT}} : std::vector<Column>());
  cass::SharedRefPtr<cass::Prepared> prepared(
      new cass::Prepared(result.get(), "INSERT INTO ks.t (a, b) VALUES (?, ?)", nullptr));
  return ExecutePtr(new cass::ExecuteRequest(prepared.get()));
}

// A four-byte length of 8 followed by the ASCII text, so 12 bytes in all. Tests append the rest
// after a leading space, because hex() output is compared as space-separated pairs.
const char* const SELECT_1 = "00 00 00 08 53 45 4C 45 43 54 20 31";

TEST(QueryRequestTest, SelectOneAtV4WithNothingSetIsTextConsistencyAndZeroFlags) {
  QueryPtr request = query("SELECT 1");
  TestCallback callback(request.get());
  Encoded body = encode_body(request.get(), 4, &callback);
  // The 8 is the query text. The 7 is its four-byte length, two bytes of consistency and one flags
  // byte.
  EXPECT_EQ(body.result, 8 + 7);
  EXPECT_EQ(hex(body.bytes), std::string(SELECT_1) + " 00 0A 00");
  EXPECT_EQ(body.buffer_count, 1u); // no empty trailer
}

TEST(QueryRequestTest, ProtocolOneSendsOnlyTheTextAndTheConsistency) {
  QueryPtr request = query("SELECT 1", 1);
  // The value and the page size are set so that the test can show both being left out. Version 1
  // has no flags byte to announce them, hence 14 bytes here against 15 at version 4.
  request->set(0, cass_int32_t(7));
  request->set_page_size(100);
  TestCallback callback(request.get());
  Encoded body = encode_body(request.get(), 1, &callback);
  EXPECT_EQ(body.result, 8 + 6);
  EXPECT_EQ(hex(body.bytes), std::string(SELECT_1) + " 00 0A");
}

TEST(QueryRequestTest, ValuesAndEveryTrailerFieldInOrder) {
  QueryPtr request = query("SELECT 1", 2);
  request->set(0, cass_int32_t(5));
  request->set(1, cass::Null());
  request->set_consistency(CASS_CONSISTENCY_QUORUM);
  request->set_serial_consistency(CASS_CONSISTENCY_LOCAL_SERIAL);
  request->set_page_size(100);
  // The explicit length makes the paging state a counted byte string, so its size does not depend
  // on a terminator.
  request->set_paging_state(std::string("\xAB\xCD", 2));
  request->set_timestamp(0x0102030405060708LL);
  TestCallback callback(request.get());

  Encoded body = encode_body(request.get(), 4, &callback);
  // The flags byte is the sum of the listed bits: 1 + 4 + 8 + 16 + 32 = 61, or 3D. The trailer
  // fields must follow in exactly this order, since a reader has only the flags to tell which ones
  // are present. A null value is just the length -1 with no bytes after it.
  EXPECT_EQ(hex(body.bytes), std::string(SELECT_1) + " 00 04" // consistency
                                                     " 3D"    // 0x01 0x04 0x08 0x10 0x20
                                                     " 00 02 00 00 00 04 00 00 00 05" // two values
                                                     " FF FF FF FF"                   // the null
                                                     " 00 00 00 64"                   // page size
                                                     " 00 00 00 02 AB CD" // paging state
                                                     " 00 09"             // serial consistency
                                                     " 01 02 03 04 05 06 07 08"); // timestamp
  EXPECT_EQ(body.result, static_cast<int32_t>(body.bytes.size()));
}

TEST(QueryRequestTest, RetryConsistencyAndCallbackTimestampWin) {
  QueryPtr request = query("SELECT 1");
  request->set_consistency(CASS_CONSISTENCY_ALL);
  TestCallback callback(request.get());
  // The retry consistency replaces the request's ALL, so 00 01 is written. The request has no
  // timestamp of its own, so flag 20 and the eight bytes after it come from the callback alone.
  callback.set_retry_consistency(CASS_CONSISTENCY_ONE);
  callback.set_timestamp(1);
  Encoded body = encode_body(request.get(), 3, &callback);
  EXPECT_EQ(hex(body.bytes), std::string(SELECT_1) + " 00 01 20 00 00 00 00 00 00 00 01");
}

TEST(QueryRequestTest, ProtocolTwoNeverSendsATimestamp) {
  QueryPtr request = query("SELECT 1");
  request->set_timestamp(1234);
  TestCallback callback(request.get());
  Encoded body = encode_body(request.get(), 2, &callback);
  // Version 2 does have a flags byte, but the timestamp bit stays clear and the eight bytes are
  // absent.
  EXPECT_EQ(hex(body.bytes), std::string(SELECT_1) + " 00 0A 00");
}

struct PageSizeCase {
  const char* label;
  bool execute;
  int32_t page_size;
  // Holds the flags byte and everything behind it, including the bound values in the EXECUTE
  // cases.
  const char* flags_and_trailer; // after the consistency
};

class PageSizeTest : public ::testing::TestWithParam<PageSizeCase> {};

TEST_P(PageSizeTest, PageSizeZeroIsSentOnExecuteOnly) {
  const PageSizeCase& c = GetParam();
  cass::SharedRefPtr<cass::Statement> statement;
  std::string prefix;
  if (c.execute) {
    ExecutePtr execute = bound(4, false);
    execute->set(0, cass_int32_t(1));
    execute->set(1, cass_int32_t(2));
    // Both branches hand over a raw pointer whose first owner is about to go away, here at the
    // closing brace and in the other branch at the end of the statement. The request survives only
    // because statement takes a reference of its own first.
    statement.reset(execute.get());
    prefix = "00 02 49 44 00 0A";
  } else {
    statement.reset(query("SELECT 1").get());
    prefix = std::string(SELECT_1) + " 00 0A";
  }
  statement->set_page_size(c.page_size);
  TestCallback callback(statement.get());
  Encoded body = encode_body(statement.get(), 4, &callback);
  EXPECT_EQ(hex(body.bytes), prefix + " " + c.flags_and_trailer);
}

// Zero is the case that separates the two kinds: QUERY treats it like -1 and writes flags 00,
// while EXECUTE writes flags 05 (values 01 plus page size 04) and ends with four zero bytes. The
// labels become part of the test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Bodies, PageSizeTest,
    ::testing::Values(PageSizeCase{"query_none", false, -1, "00"},
                      PageSizeCase{"query_zero", false, 0, "00"},
                      PageSizeCase{"query_ten", false, 10, "04 00 00 00 0A"},
                      PageSizeCase{"execute_none", true, -1,
                                   "01 00 02 00 00 00 04 00 00 00 01 00 00 00 04 00 00 00 02"},
                      PageSizeCase{
                          "execute_zero", true, 0,
                          "05 00 02 00 00 00 04 00 00 00 01 00 00 00 04 00 00 00 02 00 00 00 00"}),
    [](const ::testing::TestParamInfo<PageSizeCase>& info) { return info.param.label; });

TEST(QueryRequestTest, NamedValuesBelowProtocolThreeAreRefusedWithTheLogText) {
  QueryPtr request = query("SELECT * FROM t WHERE a = :a", 1);
  ASSERT_EQ(request->set_by_name(cass::StringRef("a"), cass_int32_t(1)), CASS_OK);
  TestCallback callback(request.get());
  // The capture has to exist before encoding starts, or the error line would be missed.
  LogCapture log(CASS_LOG_ERROR);

  Encoded body = encode_body(request.get(), 2, &callback);
  EXPECT_EQ(body.error, CASS_ERROR_LIB_UNABLE_TO_ENCODE_MESSAGE);
  EXPECT_EQ(body.message, UNSUPPORTED_PROTOCOL);
  EXPECT_EQ(log.count(CASS_LOG_ERROR, "Protocol version 2 does not support named values"), 1u);
}

TEST(QueryRequestTest, NamedValuesAreSentInTheOrderTheNamesWereFirstBound) {
  QueryPtr request = query("Q", 2);
  ASSERT_EQ(request->set_by_name(cass::StringRef("b"), cass_int32_t(2)), CASS_OK);
  // The quotes mark the name as case-sensitive and are not sent: the wire carries a single 41.
  // Binding b before A shows that the order is not alphabetical.
  ASSERT_EQ(request->set_by_name(cass::StringRef("\"A\""), cass_int8_t(1)), CASS_OK);
  TestCallback callback(request.get());
  Encoded body = encode_body(request.get(), 3, &callback);
  // Flags 41 combine values (01) with names (40). Each value is then preceded by its name, as a
  // two-byte length and the text.
  EXPECT_EQ(hex(body.bytes), "00 00 00 01 51 00 0A 41 00 02"
                             " 00 01 62 00 00 00 04 00 00 00 02"
                             " 00 01 41 00 00 00 01 01");
}

TEST(QueryRequestTest, UnsetValueFailsBelowProtocolFourAndIsSentAsUnsetFromIt) {
  QueryPtr request = query("Q", 2);
  request->set(0, cass_int32_t(1));

  TestCallback v3(request.get());
  Encoded failed = encode_body(request.get(), 3, &v3);
  EXPECT_EQ(failed.error, CASS_ERROR_LIB_PARAMETER_UNSET);
  ASSERT_EQ(v3.errors.size(), 1u);
  EXPECT_EQ(v3.errors[0].first, 0x1000019);
  EXPECT_EQ(v3.errors[0].second, "Query parameter at index 1 was not set");

  // A fresh callback keeps the error recorded for version 3 out of the check that version 4
  // reports none.
  TestCallback v4(request.get());
  Encoded sent = encode_body(request.get(), 4, &v4);
  EXPECT_TRUE(v4.errors.empty());
  // The unset slot is written as length -2 (FF FF FF FE), distinct from the -1 of a null.
  EXPECT_EQ(hex(sent.bytes), "00 00 00 01 51 00 0A 01 00 02 00 00 00 04 00 00 00 01 FF FF FF FE");
}

TEST(QueryRequestTest, UnsetNamedValueIsHandledLikeAPositionalOne) {
  QueryPtr request = query("Q", 2);
  cass::IndexVec indices;
  // Looking up an unknown name registers it at index 0 as a side effect. The count sent at version
  // 4 is therefore 1, the number of names, and not the 2 given to the constructor.
  request->get_indices(cass::StringRef("x"), &indices); // names x without a value
  TestCallback v3(request.get());
  EXPECT_EQ(encode_body(request.get(), 3, &v3).error, CASS_ERROR_LIB_PARAMETER_UNSET);
  ASSERT_EQ(v3.errors.size(), 1u);
  EXPECT_EQ(v3.errors[0].second, "Query parameter at index 0 was not set");
  TestCallback v4(request.get());
  EXPECT_EQ(hex(encode_body(request.get(), 4, &v4).bytes),
            "00 00 00 01 51 00 0A 41 00 01 00 01 78 FF FF FF FE");
}

TEST(ExecuteRequestTest, ResultMetadataMakesTheStatementSkipIt) {
  ExecutePtr execute = bound(4, true);
  execute->set(0, cass_int32_t(1));
  execute->set(1, cass_int32_t(2));
  TestCallback callback(execute.get());
  Encoded body = encode_body(execute.get(), 4, &callback);
  // Twenty characters cover the first seven bytes, up to the flags. 03 is values (01) plus skip
  // metadata (02).
  EXPECT_EQ(hex(body.bytes).substr(0, 20), "00 02 49 44 00 0A 03");
}

TEST(ExecuteRequestTest, ProtocolOneLayout) {
  ExecutePtr execute = bound(1, false);
  execute->set(0, cass_int32_t(1));
  execute->set(1, cass_int32_t(2));
  TestCallback callback(execute.get());
  Encoded body = encode_body(execute.get(), 1, &callback);
  // At version 1 the consistency comes last, after the values, and there is no flags byte. Each
  // int takes 4 + 4 bytes, which gives the 16 in the sum below.
  EXPECT_EQ(hex(body.bytes), "00 02 49 44 00 02 00 00 00 04 00 00 00 01 00 00 00 04 00 00 00 02"
                             " 00 0A");
  EXPECT_EQ(body.result, 2 + 2 + 2 + 16 + 2);
}

TEST(QueryFrameTest, CustomPayloadIsFramedInNameOrderFromProtocolFourOnly) {
  cass::SharedRefPtr<cass::CustomPayload> payload(new cass::CustomPayload());
  // Inserted as b then a, so the expected a-first bytes can only come from ordering by name.
  payload->set(cass::StringRef("b"), "2", 1);
  payload->set(cass::StringRef("a"), "1", 1);
  QueryPtr request = query("SELECT 1");
  request->set_custom_payload(payload.get());
  TestCallback callback(request.get());
  callback.set_stream(1);

  Encoded v4 = encode_whole_frame(&callback, 4);
  // The body length 21 is 33 bytes: 18 of payload (a two-byte count and two entries of 8) and the
  // 15-byte query body. The second 04 is the header flag that announces the payload.
  EXPECT_EQ(hex(v4.bytes), std::string("04 04 00 01 07 00 00 00 21"
                                       " 00 02 00 01 61 00 00 00 01 31 00 01 62 00 00 00 01 32 ") +
                               SELECT_1 + " 00 0A 00");
  EXPECT_EQ(v4.result, static_cast<int32_t>(v4.bytes.size()));

  Encoded v3 = encode_whole_frame(&callback, 3);
  // The same request at version 3 drops the payload together with its header flag, leaving a body
  // of 0F, or 15 bytes.
  EXPECT_EQ(hex(v3.bytes), std::string("03 00 00 01 07 00 00 00 0F ") + SELECT_1 + " 00 0A 00");
}

} // namespace
