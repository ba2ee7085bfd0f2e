/*
 * Checks byte by byte how a request becomes a protocol frame and how custom payload items are
 * stored and encoded. The frame tests wrap ready-made bodies in FixedRequest, pass them to
 * encode_frame and compare the joined buffers with a hand-written header followed by the body, so
 * no real body encoder takes part. The payload tests go through the C functions or the class
 * itself and read the outcome from a BufferVec. Tests that cause refusals change the global log
 * level or callback and must put it back.
 */
#include "protocol/custom_payload.hpp"
#include "protocol/request.hpp"

#include "cass.h"
#include "core/logger.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Joins the buffers in order, so the comparisons look at the bytes sent and do not depend on how
// the encoder splits them into buffers.
Bytes flatten(const cass::BufferVec& bufs) {
  Bytes out;
  for (const cass::Buffer& buf : bufs) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(buf.data());
    out.insert(out.end(), p, p + buf.size());
  }
  return out;
}

// A request whose body is given bytes, or a given failure.
class FixedRequest : public cass::Request {
public:
  FixedRequest(uint8_t opcode, Bytes body, CassError failure = CASS_OK,
               const std::string& message = std::string())
      : Request(opcode), body_(std::move(body)), failure_(failure), message_(message) {}
  // The version and context are ignored, so the body is the same in each protocol version and a
  // difference between two frames can come only from the frame writer.
  cass::EncodeResult encode(int, const cass::EncodeContext&, cass::BufferVec* bufs) const override {
    if (failure_ != CASS_OK) return cass::EncodeResult::error(failure_, message_);
    bufs->push_back(cass::Buffer(reinterpret_cast<const char*>(body_.data()), body_.size()));
    return cass::EncodeResult::of_size(body_.size());
  }

private:
  Bytes body_;
  CassError failure_;
  std::string message_;
};

// Keeps only the size of the result. A failure shows up as -1, which matches none of the expected
// sizes; tests that need the code or the message call encode_frame themselves.
int32_t frame(int version, int16_t stream, const cass::Request* request, cass::BufferVec* bufs) {
  return cass::encode_frame(version, 0, stream, request, cass::EncodeContext(*request), bufs)
      .size();
}

// STARTUP {"CQL_VERSION": "3.0.0"}
const Bytes kStartupBody = {0x00, 0x01, 0x00, 0x0B, 'C',  'Q',  'L', '_', 'V', 'E', 'R',
                            'S',  'I',  'O',  'N',  0x00, 0x05, '3', '.', '0', '.', '0'};
// QUERY "SELECT 1" at ONE without flags (protocol 2 and later form).
const Bytes kQueryBody = {0x00, 0x00, 0x00, 0x08, 'S',  'E',  'L', 'E',
                          'C',  'T',  ' ',  '1',  0x00, 0x01, 0x00};
// EXECUTE of id 0xCAFE at QUORUM without flags.
const Bytes kExecuteBody = {0x00, 0x02, 0xCA, 0xFE, 0x00, 0x04, 0x00};

// One row of the header table. A null body means an empty one, and header holds the complete
// expected header, including the body length in its last four bytes.
struct HeaderCase {
  const char* label;
  int version;
  int16_t stream;
  uint8_t opcode;
  const Bytes* body;
  Bytes header;
};

// Protocols 1 and 2 have an 8-byte header with a one-byte stream, 3 and 4 a 9-byte header with a
// two-byte stream, high byte first. Stream 300 is 0x012C, hence 0x01, 0x2C in query_v3. The
// streams 127 and 32767 are the largest positive values of the two widths. The final byte is the
// body length: 22 for STARTUP, 15 for QUERY, 7 for EXECUTE and 0 for OPTIONS.
const HeaderCase kHeaders[] = {
    {"startup_v1",
     1,
     0,
     cass::CQL_OPCODE_STARTUP,
     &kStartupBody,
     {0x01, 0, 0x00, 0x01, 0, 0, 0, 22}},
    {"startup_v2",
     2,
     1,
     cass::CQL_OPCODE_STARTUP,
     &kStartupBody,
     {0x02, 0, 0x01, 0x01, 0, 0, 0, 22}},
    {"startup_v3",
     3,
     1,
     cass::CQL_OPCODE_STARTUP,
     &kStartupBody,
     {0x03, 0, 0x00, 0x01, 0x01, 0, 0, 0, 22}},
    {"startup_v4",
     4,
     0,
     cass::CQL_OPCODE_STARTUP,
     &kStartupBody,
     {0x04, 0, 0x00, 0x00, 0x01, 0, 0, 0, 22}},
    {"options_v1", 1, 127, cass::CQL_OPCODE_OPTIONS, nullptr, {0x01, 0, 0x7F, 0x05, 0, 0, 0, 0}},
    {"options_v2", 2, 3, cass::CQL_OPCODE_OPTIONS, nullptr, {0x02, 0, 0x03, 0x05, 0, 0, 0, 0}},
    {"options_v3",
     3,
     0x1234,
     cass::CQL_OPCODE_OPTIONS,
     nullptr,
     {0x03, 0, 0x12, 0x34, 0x05, 0, 0, 0, 0}},
    {"options_v4",
     4,
     32767,
     cass::CQL_OPCODE_OPTIONS,
     nullptr,
     {0x04, 0, 0x7F, 0xFF, 0x05, 0, 0, 0, 0}},
    {"query_v1", 1, 5, cass::CQL_OPCODE_QUERY, &kQueryBody, {0x01, 0, 0x05, 0x07, 0, 0, 0, 15}},
    {"query_v2", 2, 5, cass::CQL_OPCODE_QUERY, &kQueryBody, {0x02, 0, 0x05, 0x07, 0, 0, 0, 15}},
    {"query_v3",
     3,
     300,
     cass::CQL_OPCODE_QUERY,
     &kQueryBody,
     {0x03, 0, 0x01, 0x2C, 0x07, 0, 0, 0, 15}},
    {"query_v4",
     4,
     300,
     cass::CQL_OPCODE_QUERY,
     &kQueryBody,
     {0x04, 0, 0x01, 0x2C, 0x07, 0, 0, 0, 15}},
    {"execute_v1",
     1,
     9,
     cass::CQL_OPCODE_EXECUTE,
     &kExecuteBody,
     {0x01, 0, 0x09, 0x0A, 0, 0, 0, 7}},
    {"execute_v2",
     2,
     9,
     cass::CQL_OPCODE_EXECUTE,
     &kExecuteBody,
     {0x02, 0, 0x09, 0x0A, 0, 0, 0, 7}},
    {"execute_v3",
     3,
     9,
     cass::CQL_OPCODE_EXECUTE,
     &kExecuteBody,
     {0x03, 0, 0x00, 0x09, 0x0A, 0, 0, 0, 7}},
    {"execute_v4",
     4,
     9,
     cass::CQL_OPCODE_EXECUTE,
     &kExecuteBody,
     {0x04, 0, 0x00, 0x09, 0x0A, 0, 0, 0, 7}},
};

class FrameHeaderTest : public testing::TestWithParam<HeaderCase> {};

TEST_P(FrameHeaderTest, WritesTheHeaderInFrontOfTheBody) {
  const HeaderCase& c = GetParam();
  Bytes body = c.body != nullptr ? *c.body : Bytes();
  cass::SharedRefPtr<FixedRequest> request(new FixedRequest(c.opcode, body));
  cass::BufferVec bufs;
  int32_t size = frame(c.version, c.stream, request.get(), &bufs);
  Bytes expected = c.header;
  expected.insert(expected.end(), body.begin(), body.end());
  // The returned size covers header and body together: startup_v1 gives 8 + 22 = 30, startup_v3
  // gives 9 + 22 = 31.
  EXPECT_EQ(static_cast<int32_t>(expected.size()), size);
  EXPECT_EQ(expected, flatten(bufs));
}

// GoogleTest builds the test names from these labels, so each must be unique and made of letters,
// digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Requests, FrameHeaderTest, testing::ValuesIn(kHeaders),
                         [](const testing::TestParamInfo<HeaderCase>& info) {
                           return std::string(info.param.label);
                         });

TEST(FrameWriterTest, CustomPayloadGoesBetweenHeaderAndBodyInProtocol4Only) {
  cass::SharedRefPtr<FixedRequest> request(new FixedRequest(cass::CQL_OPCODE_QUERY, kQueryBody));
  cass::SharedRefPtr<cass::CustomPayload> payload(new cass::CustomPayload());
  payload->set("k", "v", 1);
  request->set_custom_payload(payload.get());

  cass::BufferVec v4;
  int32_t size = frame(4, 1, request.get(), &v4);
  // The length counts the payload as well as the body: 2 bytes of item count, 8 for the item (2 +
  // 1 for the name, 4 + 1 for the value) and 15 of query, 25 in total.
  Bytes expected = {0x04, 0x04, 0x00, 0x01, 0x07, 0, 0, 0, 2 + 8 + 15,       // header, flag 0x04
                    0x00, 0x01, 0x00, 0x01, 'k',  0, 0, 0, 1,          'v'}; // [bytes map]
  expected.insert(expected.end(), kQueryBody.begin(), kQueryBody.end());
  EXPECT_EQ(static_cast<int32_t>(expected.size()), size);
  EXPECT_EQ(expected, flatten(v4));

  cass::BufferVec v3;
  // The same request still carries its payload, but protocol 3 drops it without an error: 9 bytes
  // of header and 15 of body remain.
  EXPECT_EQ(9 + 15, frame(3, 1, request.get(), &v3));
  Bytes v3_bytes = flatten(v3);
  EXPECT_EQ(0, v3_bytes[1]); // no flag
  EXPECT_EQ(Bytes(v3_bytes.begin() + 9, v3_bytes.end()), kQueryBody);
}

TEST(FrameWriterTest, RefusesUnknownVersionsAndPassesBodyFailuresOn) {
  cass::SharedRefPtr<FixedRequest> request(new FixedRequest(cass::CQL_OPCODE_OPTIONS, Bytes()));
  cass::BufferVec bufs;
  // The versions just outside the range 1 to 4 that the header table covers.
  for (int version : {0, 5}) {
    cass::EncodeResult result =
        cass::encode_frame(version, 0, 1, request.get(), cass::EncodeContext(*request), &bufs);
    EXPECT_FALSE(result.ok()) << version;
    EXPECT_EQ(CASS_ERROR_LIB_UNABLE_TO_ENCODE_MESSAGE, result.code()) << version;
    EXPECT_EQ("Operation unsupported by this protocol version", result.message()) << version;
  }
  for (CassError failure : {CASS_ERROR_LIB_UNABLE_TO_ENCODE_MESSAGE, CASS_ERROR_LIB_BAD_PARAMETERS,
                            CASS_ERROR_LIB_PARAMETER_UNSET}) {
    cass::SharedRefPtr<FixedRequest> failing(
        new FixedRequest(cass::CQL_OPCODE_QUERY, Bytes(), failure, "body failed"));
    cass::EncodeResult result =
        cass::encode_frame(4, 0, 1, failing.get(), cass::EncodeContext(*failing), &bufs);
    // Code and message must arrive unchanged, whichever error the body gives, and the size is then
    // -1 and not a partial length.
    EXPECT_EQ(failure, result.code());
    EXPECT_EQ("body failed", result.message());
    EXPECT_EQ(-1, result.size());
  }
}

TEST(RequestTest, DefaultsAndTimeout) {
  FixedRequest request(cass::CQL_OPCODE_QUERY, Bytes());
  EXPECT_EQ(CASS_CONSISTENCY_LOCAL_ONE, request.consistency());
  EXPECT_EQ(0, request.serial_consistency());
  // INT64_MIN stands for "no timestamp", since 0 is itself a possible timestamp.
  EXPECT_EQ(INT64_MIN, request.timestamp());
  EXPECT_FALSE(request.is_idempotent());
  EXPECT_EQ(12000u, request.request_timeout_ms(12000));
  // A timeout of 0 counts as set. It must win over the default passed in, and not be taken for a
  // missing value.
  request.set_request_timeout_ms(0);
  EXPECT_EQ(0u, request.request_timeout_ms(12000));
}

// Encodes the payload and also checks that the size it returns equals the bytes it wrote. EXPECT
// is used because GoogleTest's fatal ASSERT macros need a function that returns void.
Bytes payload_bytes(const cass::CustomPayload& payload) {
  cass::BufferVec bufs;
  size_t size = payload.encode(&bufs);
  Bytes bytes = flatten(bufs);
  EXPECT_EQ(size, bytes.size());
  return bytes;
}

TEST(CustomPayloadTest, ItemsAreSortedReplacedAndRemoved) {
  CassCustomPayload* handle = cass_custom_payload_new();
  cass::CustomPayload* payload = reinterpret_cast<cass::CustomPayload*>(handle);
  const cass_byte_t one[] = {1};
  const cass_byte_t two[] = {2, 2};
  cass_custom_payload_set(handle, "b", one, 1);
  cass_custom_payload_set(handle, "a", one, 1);
  cass_custom_payload_set(handle, "a", two, 2); // replaces
  // The name holds a zero byte and is 7 characters long. The counted form keeps it whole, where a
  // zero-terminated read would stop after "empty".
  cass_custom_payload_set_n(handle, "empty\0x", 7, nullptr, 0);
  EXPECT_EQ((Bytes{0x00, 0x03,                                                // count
                   0x00, 0x01, 'a', 0,   0,   0,   2,   2, 2,                 // a
                   0x00, 0x01, 'b', 0,   0,   0,   1,   1,                    // b
                   0x00, 0x07, 'e', 'm', 'p', 't', 'y', 0, 'x', 0, 0, 0, 0}), // size 0, no bytes
            payload_bytes(*payload));

  cass_custom_payload_remove(handle, "missing");
  // Removing a name that is not there leaves the three items as they were.
  EXPECT_EQ(3u, payload->item_count());
  cass_custom_payload_remove(handle, "b");
  cass_custom_payload_remove_n(handle, "empty\0x", 7);
  EXPECT_EQ((Bytes{0x00, 0x01, 0x00, 0x01, 'a', 0, 0, 0, 2, 2, 2}), payload_bytes(*payload));
  cass_custom_payload_free(handle);
}

TEST(CustomPayloadTest, EncodingSharesTheItemBuffers) {
  cass::SharedRefPtr<cass::CustomPayload> payload(new cass::CustomPayload());
  std::string big(100, 'x');
  payload->set("big", big.data(), big.size());
  cass::BufferVec bufs;
  payload->encode(&bufs);
  // The first buffer is the item count and the second the complete item. The same ref_buffer on
  // both sides shows that encoding did not copy the 100-byte value.
  ASSERT_EQ(2u, bufs.size());
  EXPECT_EQ(payload->item("big")->ref_buffer(), bufs[1].ref_buffer());
}

std::vector<std::string>* g_logged = nullptr;
void capture(const CassLogMessage* message, void*) {
  if (g_logged != nullptr) g_logged->push_back(message->message);
}

TEST(CustomPayloadTest, ItemsThatDoNotFitTheirLengthFieldsAreRefusedWithAnError) {
  std::vector<std::string> logged;
  g_logged = &logged;
  cass_log_set_level(CASS_LOG_ERROR);
  cass_log_set_callback(capture, nullptr);

  cass::SharedRefPtr<cass::CustomPayload> payload(new cass::CustomPayload());
  // Name lengths are written as an unsigned short, so 65535 is the longest that fits and this one
  // is a single character too long.
  std::string long_name(65536, 'n');
  payload->set(long_name, "v", 1);
  // The size alone is refused; the value is never read.
  payload->set("huge", "v", static_cast<size_t>(INT32_MAX) + 1);
  payload->set("null", nullptr, 4);
  std::string longest_name(65535, 'n');
  payload->set(longest_name, "v", 1);

  // Logging is restored before the checks, because a failing ASSERT leaves the test at once and
  // g_logged would go on pointing at a destroyed vector.
  cass_log_set_callback(cass::Logger::default_callback, nullptr);
  cass_log_set_level(CASS_LOG_WARN);
  g_logged = nullptr;

  EXPECT_EQ(1u, payload->item_count());
  EXPECT_NE(nullptr, payload->item(longest_name));
  // One message for each refused item: the long name, the huge size and the null value with size
  // 4. The name of 65535 characters is accepted.
  ASSERT_EQ(3u, logged.size());
  for (const std::string& message : logged)
    EXPECT_NE(std::string::npos, message.find("not set"));
}

TEST(CustomPayloadTest, TheItemCountStaysWithinItsShortField) {
  cass::SharedRefPtr<cass::CustomPayload> payload(new cass::CustomPayload());
  for (uint32_t i = 0; i < 65535; ++i) {
    // Writes i as two bytes, which gives 65535 distinct names from 00 00 to FF FE. They may
    // contain zero bytes, so the length is passed along.
    char name[4] = {static_cast<char>(i >> 8), static_cast<char>(i), 0, 0};
    payload->set(cass::StringRef(name, 2), nullptr, 0);
  }
  ASSERT_EQ(65535u, payload->item_count());
  cass_log_set_level(CASS_LOG_DISABLED);
  payload->set("one more", "v", 1);                     // refused
  payload->set(cass::StringRef("\x00\x01", 2), "v", 1); // replacing is still allowed
  cass_log_set_level(CASS_LOG_WARN);
  EXPECT_EQ(65535u, payload->item_count());
  EXPECT_EQ(nullptr, payload->item("one more"));
  // The name 00 01 was added in the loop with i = 1 and an empty value. Its new size of 9 proves
  // the replacement: 2 for the name length, 2 for the name, 4 for the value size and 1 for the
  // value.
  EXPECT_EQ(2u + 2 + 4 + 1, payload->item(cass::StringRef("\x00\x01", 2))->size());
  cass::BufferVec bufs;
  payload->encode(&bufs);
  EXPECT_EQ((std::vector<uint8_t>{0xFF, 0xFF}),
            flatten(cass::BufferVec(bufs.begin(), bufs.begin() + 1)));
}

} // namespace
