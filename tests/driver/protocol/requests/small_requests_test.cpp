/*
 * Pins down the bytes that the session-level requests and PREPARE put on the wire. Each test
 * builds a request, encodes its body alone or the whole frame, and compares the outcome with hex
 * literals or with a body assembled by BodyBuilder. A successful encoding reports its length in
 * result, while a refused one reports an error instead. Whole frames need a TestCallback, because
 * the stream id in the header comes from it.
 */
#include "protocol/requests/auth_requests.hpp"
#include "protocol/requests/options_request.hpp"
#include "protocol/requests/prepare_request.hpp"
#include "protocol/requests/register_request.hpp"
#include "protocol/requests/startup_request.hpp"
#include "request_test_support.hpp"

#include <gtest/gtest.h>

using namespace qor_test;

namespace {

// One map entry: the count 00 01, then a key of 0x0B = 11 bytes and a value of 5 bytes, each
// behind a two-byte length, so 2 + 2 + 11 + 2 + 5 = 22 bytes.
const char* const STARTUP_MAP = "00 01 00 0B 43 51 4C 5F 56 45 52 53 49 4F 4E 00 05 33 2E 30 2E 30";

TEST(StartupRequestTest, V4FrameOnStreamZeroIsHeaderAndTheCqlVersionMap) {
  cass::SharedRefPtr<cass::StartupRequest> request(new cass::StartupRequest());
  TestCallback callback(request.get());
  callback.set_stream(0);

  Encoded frame = encode_whole_frame(&callback, 4);
  EXPECT_EQ(frame.result, 9 + 22);
  EXPECT_EQ(hex(frame.bytes), std::string("04 00 00 00 01 00 00 00 16 ") + STARTUP_MAP);
}

TEST(StartupRequestTest, BodyIsTheSameInEveryVersionAndNeverOffersCompression) {
  cass::StartupRequest request;
  for (int version = 1; version <= 4; ++version) {
    Encoded body = encode_body(&request, version, nullptr);
    EXPECT_EQ(body.result, 22) << version;
    EXPECT_EQ(hex(body.bytes), STARTUP_MAP) << version;
    EXPECT_EQ(body.bytes.find("COMPRESSION"), std::string::npos);
  }
}

TEST(OptionsRequestTest, EmptyBodyInEveryVersion) {
  cass::SharedRefPtr<cass::OptionsRequest> request(new cass::OptionsRequest());
  TestCallback callback(request.get());
  callback.set_stream(5);
  // Up to version 2 the stream id takes one byte and the header 8; from version 3 it takes two
  // bytes and the header 9.
  Encoded v2 = encode_whole_frame(&callback, 2);
  EXPECT_EQ(hex(v2.bytes), "02 00 05 05 00 00 00 00");
  Encoded v3 = encode_whole_frame(&callback, 3);
  EXPECT_EQ(hex(v3.bytes), "03 00 00 05 05 00 00 00 00");
}

struct RegisterCase {
  const char* label;
  int events;
  std::vector<std::string> names;
};

class RegisterRequestTest : public ::testing::TestWithParam<RegisterCase> {};

TEST_P(RegisterRequestTest, SendsTheNamesOfTheSetBitsInFixedOrder) {
  const RegisterCase& c = GetParam();
  cass::RegisterRequest request(c.events);
  BodyBuilder expected;
  // With no event bit set the expected body is just the count 00 00.
  expected.short_(static_cast<uint16_t>(c.names.size()));
  for (const std::string& name : c.names)
    expected.string(name);

  Encoded body = encode_body(&request, 3, nullptr);
  EXPECT_EQ(hex(body.bytes), hex(bytes_of(expected.bytes())));
  EXPECT_EQ(body.result, static_cast<int32_t>(expected.size()));
  EXPECT_EQ(body.buffer_count, 1u);
}

// 0x05 is 0x01 | 0x04, which skips STATUS_CHANGE; 0x0A is 0x02 | 0x08, where 0x08 matches no event
// and adds nothing to the count.
INSTANTIATE_TEST_SUITE_P(
    Events, RegisterRequestTest,
    ::testing::Values(
        RegisterCase{"none", 0, {}},
        RegisterCase{"topology_and_schema", 0x05, {"TOPOLOGY_CHANGE", "SCHEMA_CHANGE"}},
        RegisterCase{"all", 0x07, {"TOPOLOGY_CHANGE", "STATUS_CHANGE", "SCHEMA_CHANGE"}},
        RegisterCase{"unknown_bits_ignored", 0x0A, {"STATUS_CHANGE"}}),
    [](const ::testing::TestParamInfo<RegisterCase>& info) { return info.param.label; });

TEST(CredentialsRequestTest, ProtocolOneSendsTheMapInKeyOrder) {
  cass::CredentialsRequest request(
      cass::CredentialsRequest::Credentials{{"username", "cassandra"}, {"password", "secret"}});
  BodyBuilder expected;
  // The request was given username first, yet password is sent first because the keys are sorted.
  expected.short_(2).string("password").string("secret").string("username").string("cassandra");

  Encoded body = encode_body(&request, 1, nullptr);
  EXPECT_EQ(body.result, static_cast<int32_t>(expected.size()));
  EXPECT_EQ(hex(body.bytes), hex(bytes_of(expected.bytes())));
}

TEST(AuthResponseRequestTest, TokenIsSentAsBytesFromProtocolTwo) {
  // The explicit length 10 keeps the NUL bytes, at which a plain C string would end. Four length
  // bytes plus 10 give the 14 below.
  cass::AuthResponseRequest request(std::string("\0user\0pass", 10));
  Encoded body = encode_body(&request, 2, nullptr);
  EXPECT_EQ(body.result, 14);
  EXPECT_EQ(hex(body.bytes), "00 00 00 0A 00 75 73 65 72 00 70 61 73 73");

  cass::AuthResponseRequest empty("");
  // An empty token is sent with length 0, not as the null length -1.
  EXPECT_EQ(hex(encode_body(&empty, 4, nullptr).bytes), "00 00 00 00");
}

TEST(AuthRequestsTest, WrongProtocolVersionFailsBeforeAnythingIsAppended) {
  cass::AuthResponseRequest auth_response("token");
  cass::CredentialsRequest credentials(cass::CredentialsRequest::Credentials{{"username", "u"}});
  struct {
    const cass::Request* request;
    int version;
  } cases[] = {{&auth_response, 1}, {&credentials, 2}, {&credentials, 4}};
  for (const auto& c : cases) {
    Encoded body = encode_body(c.request, c.version, nullptr);
    EXPECT_EQ(body.error, CASS_ERROR_LIB_UNABLE_TO_ENCODE_MESSAGE);
    EXPECT_EQ(body.message, UNSUPPORTED_PROTOCOL);
    EXPECT_EQ(body.buffer_count, 0u);
  }
}

TEST(CredentialsRequestTest, CredentialTooLongForItsLengthFailsTheRequest) {
  // 70000 bytes exceed the 65535 that a two-byte string length can hold.
  cass::SharedRefPtr<cass::CredentialsRequest> request(new cass::CredentialsRequest(
      cass::CredentialsRequest::Credentials{{"password", std::string(70000, 'x')}}));
  TestCallback callback(request.get());
  Encoded body = encode_body(request.get(), 1, &callback);
  EXPECT_EQ(body.result, -1);
  ASSERT_EQ(callback.errors.size(), 1u);
  EXPECT_EQ(callback.errors[0].first, CASS_ERROR_LIB_UNABLE_TO_ENCODE_MESSAGE);
}

TEST(PrepareRequestTest, QueryAsLongString) {
  cass::PrepareRequest request("SELECT * FROM t");
  for (int version = 1; version <= 4; ++version) {
    Encoded body = encode_body(&request, version, nullptr);
    EXPECT_EQ(body.result, 4 + 15);
    // The count 4 is needed because the literal begins with NULs; 0x0F is the query's 15
    // characters.
    EXPECT_EQ(body.bytes, std::string("\0\0\0\x0F", 4) + "SELECT * FROM t");
  }
}

} // namespace
