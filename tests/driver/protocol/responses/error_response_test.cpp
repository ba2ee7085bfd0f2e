/*
 * Checks what the opcode check returns and logs for a response, and what an error reports before
 * any decode. The fixture collects driver log messages in logged_, reached through the global
 * g_logged because the log callback is a plain function. Its tests run the check and then compare
 * the collected text, word for word.
 */
#include "frame_builder.hpp"
#include "protocol/responses/error_response.hpp"
#include "protocol/responses/ready_response.hpp"

#include "cass.h"
#include "core/logger.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string>* g_logged = nullptr;
void capture(const CassLogMessage* message, void*) {
  if (g_logged != nullptr) g_logged->push_back(message->message);
}

class CheckResponseTest : public testing::Test {
protected:
  void SetUp() override {
    // The pointer is set before the callback is installed, and TearDown restores the default
    // callback before clearing it, so capture never writes to the vector of a finished test.
    g_logged = &logged_;
    cass_log_set_level(CASS_LOG_ERROR);
    cass_log_set_callback(capture, nullptr);
  }
  void TearDown() override {
    cass_log_set_callback(cass::Logger::default_callback, nullptr);
    cass_log_set_level(CASS_LOG_WARN);
    g_logged = nullptr;
  }
  std::vector<std::string> logged_;
};

TEST_F(CheckResponseTest, ExpectedOpcodePassesSilently) {
  cass::SharedRefPtr<cass::ReadyResponse> ready(new cass::ReadyResponse());
  EXPECT_FALSE(
      cass::check_error_or_invalid_response("Startup", cass::CQL_OPCODE_READY, ready.get()));
  EXPECT_TRUE(logged_.empty());
}

TEST_F(CheckResponseTest, OtherOpcodesAndErrorsAreLogged) {
  cass::SharedRefPtr<cass::ReadyResponse> ready(new cass::ReadyResponse());
  EXPECT_TRUE(cass::check_error_or_invalid_response("Query", cass::CQL_OPCODE_RESULT, ready.get()));

  // An error body is the code followed by the message. The log shows 0x2200 as 0x02002200 because
  // the top byte carries the error source, 2 for the server.
  qor_test::BodyBuilder body;
  body.int_(0x2200).string("Keyspace ks does not exist");
  cass::SharedRefPtr<cass::ErrorResponse> error(new cass::ErrorResponse());
  ASSERT_TRUE(
      error->decode_body(4, reinterpret_cast<const char*>(body.bytes().data()), body.size()));
  EXPECT_TRUE(cass::check_error_or_invalid_response("Use", cass::CQL_OPCODE_RESULT, error.get()));

  EXPECT_EQ(
      (std::vector<std::string>{"Query: Unexpected opcode CQL_OPCODE_READY",
                                "Use: Error response 'Keyspace ks does not exist' (0x02002200)"}),
      logged_);
}

TEST(ErrorResponseTest, UndecodedErrorHasNoFields) {
  cass::SharedRefPtr<cass::ErrorResponse> error(new cass::ErrorResponse());
  const CassErrorResult* result = reinterpret_cast<const CassErrorResult*>(error.get());
  // -1 and CASS_CONSISTENCY_UNKNOWN mark fields that no decode has filled in.
  EXPECT_EQ(-1, error->code());
  EXPECT_EQ(-1, error->received());
  EXPECT_EQ(-1, error->required());
  EXPECT_EQ(CASS_CONSISTENCY_UNKNOWN, cass_error_result_consistency(result));
  EXPECT_EQ(0u, cass_error_num_arg_types(result));
}

} // namespace
