/*
 * Checks what each retry policy answers to time-outs, unavailable errors and request errors, and
 * what the logging wrapper writes about it. A table row goes through decide(), which picks the
 * policy method for the row's event, first on the plain policy and then on a logging policy around
 * the same object. Log lines are caught through the process-wide callback, so a LogCapture must be
 * alive while the policy is called, and only one may exist at a time. The last test goes through
 * the C functions and follows reference counts and ownership.
 */
#include "core/logger.hpp"
#include "policies/retry_policy.hpp"
#include "protocol/responses/error_response.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace {

using cass::RetryPolicy;
using Decision = RetryPolicy::RetryDecision;

enum Event { READ_TIMEOUT, WRITE_TIMEOUT, UNAVAILABLE, REQUEST_ERROR };
enum Kind { DEFAULT, DOWNGRADING, FALLTHROUGH };

// One decision: the policy, the error with its counts (received/alive, required), and what the
// policy must answer. For unavailable errors `received` is the alive count.
struct DecisionCase {
  // Becomes part of the test name, so it must be unique and made of letters, digits and
  // underscores.
  const char* label;
  Kind kind;
  Event event;
  CassConsistency consistency;
  int received;
  int required;
  bool data_present;
  CassWriteType write_type;
  // Retries already made before this error. In the default and downgrading rows a value of 1 ends
  // retries for time-outs and unavailable errors, while request errors are still retried at 7 and
  // 3.
  int retries;
  Decision::Type type;
  // Stays CASS_CONSISTENCY_UNKNOWN in rows that expect RETURN_ERROR or IGNORE, since only a retry
  // carries a consistency.
  CassConsistency retry_consistency;
  // True to retry on the same host, false to go on to the next one; also false when there is no
  // retry.
  bool current_host;
};

// GoogleTest prints parameters with this operator; without it a failure would show the raw bytes
// of the row.
std::ostream& operator<<(std::ostream& os, const DecisionCase& c) {
  return os << c.label;
}

const CassConsistency Q = CASS_CONSISTENCY_QUORUM;
const CassConsistency UNK = CASS_CONSISTENCY_UNKNOWN;
const CassWriteType NONE = CASS_WRITE_TYPE_UNKNOWN;
const Decision::Type ERR = Decision::RETURN_ERROR;
const Decision::Type RETRY = Decision::RETRY;
const Decision::Type IGN = Decision::IGNORE;

// Rows follow the field order of DecisionCase. For short reads, unlogged batches and unavailable
// errors, downgrading picks the highest of THREE, TWO and ONE that the counted replicas can meet:
// 2 of 3 responses at QUORUM retry at TWO, and 5 alive replicas retry at THREE. With a count of 0
// there is nothing to lower to, so the error is returned. Serial reads are not downgraded, and the
// default policy's retries keep the original consistency.
const DecisionCase kCases[] = {
    // Default: read time-outs.
    {"default_read_enough_replicas_no_data", DEFAULT, READ_TIMEOUT, Q, 2, 2, false, NONE, 0, RETRY,
     Q, true},
    {"default_read_already_retried", DEFAULT, READ_TIMEOUT, Q, 2, 2, false, NONE, 1, ERR, UNK,
     false},
    {"default_read_too_few_replicas", DEFAULT, READ_TIMEOUT, Q, 1, 2, false, NONE, 0, ERR, UNK,
     false},
    {"default_read_data_present", DEFAULT, READ_TIMEOUT, Q, 2, 2, true, NONE, 0, ERR, UNK, false},
    {"default_read_more_than_required", DEFAULT, READ_TIMEOUT, CASS_CONSISTENCY_ONE, 3, 1, false,
     NONE, 0, RETRY, CASS_CONSISTENCY_ONE, true},
    // Default: write time-outs.
    {"default_write_simple", DEFAULT, WRITE_TIMEOUT, Q, 0, 2, false, CASS_WRITE_TYPE_SIMPLE, 0, ERR,
     UNK, false},
    {"default_write_batch_log", DEFAULT, WRITE_TIMEOUT, Q, 0, 2, false, CASS_WRITE_TYPE_BATCH_LOG,
     0, RETRY, Q, true},
    {"default_write_batch_log_retried", DEFAULT, WRITE_TIMEOUT, Q, 0, 2, false,
     CASS_WRITE_TYPE_BATCH_LOG, 1, ERR, UNK, false},
    {"default_write_unlogged_batch", DEFAULT, WRITE_TIMEOUT, Q, 1, 2, false,
     CASS_WRITE_TYPE_UNLOGGED_BATCH, 0, ERR, UNK, false},
    // Default: unavailable and request errors.
    {"default_unavailable_next_host", DEFAULT, UNAVAILABLE, Q, 1, 2, false, NONE, 0, RETRY, Q,
     false},
    {"default_unavailable_retried", DEFAULT, UNAVAILABLE, Q, 1, 2, false, NONE, 1, ERR, UNK, false},
    {"default_request_error_next_host", DEFAULT, REQUEST_ERROR, Q, 0, 0, false, NONE, 0, RETRY, Q,
     false},
    {"default_request_error_any_retry_count", DEFAULT, REQUEST_ERROR, CASS_CONSISTENCY_TWO, 0, 0,
     false, NONE, 7, RETRY, CASS_CONSISTENCY_TWO, false},

    // Downgrading: read time-outs.
    {"downgrading_read_retried", DOWNGRADING, READ_TIMEOUT, Q, 1, 2, false, NONE, 1, ERR, UNK,
     false},
    {"downgrading_read_serial", DOWNGRADING, READ_TIMEOUT, CASS_CONSISTENCY_SERIAL, 1, 2, false,
     NONE, 0, ERR, UNK, false},
    {"downgrading_read_local_serial", DOWNGRADING, READ_TIMEOUT, CASS_CONSISTENCY_LOCAL_SERIAL, 2,
     2, false, NONE, 0, ERR, UNK, false},
    {"downgrading_read_received_3", DOWNGRADING, READ_TIMEOUT, CASS_CONSISTENCY_ALL, 3, 5, false,
     NONE, 0, RETRY, CASS_CONSISTENCY_THREE, true},
    {"downgrading_read_received_2", DOWNGRADING, READ_TIMEOUT, Q, 2, 3, true, NONE, 0, RETRY,
     CASS_CONSISTENCY_TWO, true},
    {"downgrading_read_received_1", DOWNGRADING, READ_TIMEOUT, Q, 1, 2, false, NONE, 0, RETRY,
     CASS_CONSISTENCY_ONE, true},
    {"downgrading_read_received_0", DOWNGRADING, READ_TIMEOUT, Q, 0, 2, false, NONE, 0, ERR, UNK,
     false},
    {"downgrading_read_enough_with_data", DOWNGRADING, READ_TIMEOUT, Q, 2, 2, true, NONE, 0, ERR,
     UNK, false},
    {"downgrading_read_enough_without_data", DOWNGRADING, READ_TIMEOUT, Q, 2, 2, false, NONE, 0,
     RETRY, Q, true},
    // Downgrading: write time-outs.
    {"downgrading_write_retried", DOWNGRADING, WRITE_TIMEOUT, Q, 1, 2, false,
     CASS_WRITE_TYPE_SIMPLE, 1, ERR, UNK, false},
    {"downgrading_write_simple_acknowledged", DOWNGRADING, WRITE_TIMEOUT, Q, 1, 2, false,
     CASS_WRITE_TYPE_SIMPLE, 0, IGN, UNK, false},
    {"downgrading_write_simple_unacknowledged", DOWNGRADING, WRITE_TIMEOUT, Q, 0, 2, false,
     CASS_WRITE_TYPE_SIMPLE, 0, ERR, UNK, false},
    {"downgrading_write_batch_acknowledged", DOWNGRADING, WRITE_TIMEOUT, Q, 2, 3, false,
     CASS_WRITE_TYPE_BATCH, 0, IGN, UNK, false},
    {"downgrading_write_batch_unacknowledged", DOWNGRADING, WRITE_TIMEOUT, Q, 0, 3, false,
     CASS_WRITE_TYPE_BATCH, 0, ERR, UNK, false},
    {"downgrading_write_unlogged_batch_2", DOWNGRADING, WRITE_TIMEOUT, Q, 2, 3, false,
     CASS_WRITE_TYPE_UNLOGGED_BATCH, 0, RETRY, CASS_CONSISTENCY_TWO, true},
    {"downgrading_write_unlogged_batch_0", DOWNGRADING, WRITE_TIMEOUT, Q, 0, 3, false,
     CASS_WRITE_TYPE_UNLOGGED_BATCH, 0, ERR, UNK, false},
    {"downgrading_write_batch_log", DOWNGRADING, WRITE_TIMEOUT, Q, 0, 3, false,
     CASS_WRITE_TYPE_BATCH_LOG, 0, RETRY, Q, true},
    {"downgrading_write_counter", DOWNGRADING, WRITE_TIMEOUT, Q, 1, 2, false,
     CASS_WRITE_TYPE_COUNTER, 0, ERR, UNK, false},
    {"downgrading_write_cas", DOWNGRADING, WRITE_TIMEOUT, Q, 1, 2, false, CASS_WRITE_TYPE_CAS, 0,
     ERR, UNK, false},
    // Downgrading: unavailable (received is the alive count) and request errors.
    {"downgrading_unavailable_alive_5", DOWNGRADING, UNAVAILABLE, Q, 5, 6, false, NONE, 0, RETRY,
     CASS_CONSISTENCY_THREE, true},
    {"downgrading_unavailable_alive_2", DOWNGRADING, UNAVAILABLE, Q, 2, 3, false, NONE, 0, RETRY,
     CASS_CONSISTENCY_TWO, true},
    {"downgrading_unavailable_alive_1", DOWNGRADING, UNAVAILABLE, Q, 1, 2, false, NONE, 0, RETRY,
     CASS_CONSISTENCY_ONE, true},
    {"downgrading_unavailable_alive_0", DOWNGRADING, UNAVAILABLE, Q, 0, 2, false, NONE, 0, ERR, UNK,
     false},
    {"downgrading_unavailable_retried", DOWNGRADING, UNAVAILABLE, Q, 5, 6, false, NONE, 1, ERR, UNK,
     false},
    {"downgrading_request_error_next_host", DOWNGRADING, REQUEST_ERROR, Q, 0, 0, false, NONE, 3,
     RETRY, Q, false},

    // Fallthrough: always the error.
    {"fallthrough_read", FALLTHROUGH, READ_TIMEOUT, Q, 2, 2, false, NONE, 0, ERR, UNK, false},
    {"fallthrough_write", FALLTHROUGH, WRITE_TIMEOUT, Q, 0, 2, false, CASS_WRITE_TYPE_BATCH_LOG, 0,
     ERR, UNK, false},
    {"fallthrough_unavailable", FALLTHROUGH, UNAVAILABLE, Q, 1, 2, false, NONE, 0, ERR, UNK, false},
    {"fallthrough_request_error", FALLTHROUGH, REQUEST_ERROR, Q, 0, 0, false, NONE, 0, ERR, UNK,
     false},
};

// Returns a new policy that nobody holds yet; the caller must hand it to a SharedRefPtr, which
// then manages its lifetime. The null return is reached only by a value outside Kind.
RetryPolicy* make_policy(Kind kind) {
  switch (kind) {
  case DEFAULT: return new cass::DefaultRetryPolicy();
  case DOWNGRADING: return new cass::DowngradingConsistencyRetryPolicy();
  case FALLTHROUGH: return new cass::FallthroughRetryPolicy();
  }
  return nullptr;
}

// A server error with message text, decoded from its wire form. The response keeps views into
// the body, so the body lives with it.
struct ServerError {
  // Builds the body as a four-byte code, a two-byte big-endian length and the text: "Server is
  // overloaded" has 20 bytes, so the length is 0x00 0x14 and the body 26 bytes. The message must
  // stay below 65536 bytes to fit the length.
  explicit ServerError(const std::string& message) {
    body.assign(4, '\0'); // code 0x0000: server error
    body.push_back(static_cast<char>(message.size() >> 8));
    body.push_back(static_cast<char>(message.size() & 0xFF));
    body += message;
    // Decoding comes last because appending to body afterwards could move its buffer and leave the
    // response's views dangling. For the same reason a ServerError must not be copied: the copy's
    // views would still point into the first body.
    decoded = response.decode(4, body.data(), body.size());
  }
  std::string body;
  cass::ErrorResponse response;
  bool decoded;
};

// Calls the policy method that matches the event, with no request. The counts are not passed in
// the same order everywhere: time-outs take received before required, on_unavailable takes
// required before alive. The error argument is passed on only for a request error.
Decision decide(const RetryPolicy& policy, const DecisionCase& c,
                const cass::ErrorResponse* error) {
  switch (c.event) {
  case READ_TIMEOUT:
    return policy.on_read_timeout(nullptr, c.consistency, c.received, c.required, c.data_present,
                                  c.retries);
  case WRITE_TIMEOUT:
    return policy.on_write_timeout(nullptr, c.consistency, c.received, c.required, c.write_type,
                                   c.retries);
  case UNAVAILABLE:
    return policy.on_unavailable(nullptr, c.consistency, c.required, c.received, c.retries);
  case REQUEST_ERROR: return policy.on_request_error(nullptr, c.consistency, error, c.retries);
  }
  return Decision::return_error();
}

// Both vectors grow together, so index i in each belongs to the same log line.
struct CapturedLog {
  std::vector<std::string> messages;
  std::vector<CassLogLevel> levels;
};

// data is the CapturedLog registered by the LogCapture constructor. The text is copied into a
// std::string, so it stays readable after the callback returns.
void capture(const CassLogMessage* message, void* data) {
  CapturedLog* log = static_cast<CapturedLog*>(data);
  log->messages.push_back(message->message);
  log->levels.push_back(message->severity);
}

// Redirects the driver's log to this object for its lifetime. The level and callback are global,
// and the destructor sets fixed values rather than the earlier ones, so a nested capture would cut
// off the outer one when it ends.
class LogCapture {
public:
  LogCapture() {
    // Retry and ignore decisions are logged at INFO, which the WARN level set by the destructor
    // would drop.
    cass_log_set_level(CASS_LOG_INFO);
    cass_log_set_callback(capture, &log);
  }
  ~LogCapture() {
    cass_log_set_level(CASS_LOG_WARN);
    // The destructor body runs before log is destroyed, so the callback no longer points at it
    // when it goes away.
    cass_log_set_callback(cass::Logger::default_callback, nullptr);
  }
  CapturedLog log;
};

class RetryDecisionTest : public ::testing::TestWithParam<DecisionCase> {};

TEST_P(RetryDecisionTest, PolicyAndItsLoggingWrapperDecideAlike) {
  const DecisionCase& c = GetParam();
  ServerError error("Server is overloaded");
  ASSERT_TRUE(error.decoded);
  cass::SharedRefPtr<RetryPolicy> policy(make_policy(c.kind));
  // The wrapper takes its own reference to the same child, so both passes below ask the same
  // policy object.
  cass::SharedRefPtr<RetryPolicy> logging(new cass::LoggingRetryPolicy(policy.get()));

  for (const RetryPolicy* p : {policy.get(), logging.get()}) {
    LogCapture capture;
    Decision d = decide(*p, c, &error.response);
    EXPECT_EQ(c.type, d.type()) << (p == logging.get() ? "logging" : "plain");
    EXPECT_EQ(c.retry_consistency, d.retry_consistency());
    EXPECT_EQ(c.current_host, d.retry_current_host());
    // Only the logging policy logs, and only decisions other than RETURN_ERROR.
    size_t expected_lines = (p == logging.get() && c.type != ERR) ? 1 : 0;
    EXPECT_EQ(expected_lines, capture.log.messages.size());
  }
}

INSTANTIATE_TEST_SUITE_P(Rules, RetryDecisionTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DecisionCase>& info) {
                           return std::string(info.param.label);
                         });

// A child that answers every error with one fixed decision, so that the logging policy's texts
// for RETRY and IGNORE can be seen for every kind of error.
class FixedPolicy : public cass::DefaultRetryPolicy {
public:
  explicit FixedPolicy(Decision decision) : decision_(decision) {}
  // The four overrides ignore their arguments, so the retry count of 1 used in the test below, at
  // which the default policy gives up on time-outs, cannot keep a decision from being logged.
  Decision on_read_timeout(const cass::Request*, CassConsistency, int, int, bool,
                           int) const override {
    return decision_;
  }
  Decision on_write_timeout(const cass::Request*, CassConsistency, int, int, CassWriteType,
                            int) const override {
    return decision_;
  }
  Decision on_unavailable(const cass::Request*, CassConsistency, int, int, int) const override {
    return decision_;
  }
  Decision on_request_error(const cass::Request*, CassConsistency, const cass::ErrorResponse*,
                            int) const override {
    return decision_;
  }

private:
  Decision decision_;
};

TEST(LoggingRetryPolicyTest, LogsRetriesAndIgnoresAtInfo) {
  ServerError error("Server is overloaded");
  ASSERT_TRUE(error.decoded);
  struct {
    Decision decision;
    // Indexed like the events array in the loop, so the two orders must match.
    const char* texts[4]; // read, write, unavailable, request error
  } const rows[] = {
      {Decision::retry(CASS_CONSISTENCY_ONE, true),
       {"Retrying on read timeout at consistency ONE (initial consistency: QUORUM, required "
        "responses: 3, received responses: 2, data retrieved: true, retries: 1)",
        "Retrying on write timeout at consistency ONE (initial consistency: QUORUM, required "
        "acknowledgments: 3, received acknowledgments: 2, write type: BATCH_LOG, retries: 1)",
        "Retrying on unavailable error at consistency ONE (initial consistency: QUORUM, "
        "required replica: 3, alive replica: 2, retries: 1)",
        "Retrying on request error at consistency ONE (initial consistency: QUORUM, error: "
        "Server is overloaded, retries: 1)"}},
      {Decision::ignore(),
       {"Ignoring read timeout (initial consistency: QUORUM, required responses: 3, received "
        "responses: 2, data retrieved: true, retries: 1)",
        "Ignoring write timeout (initial consistency: QUORUM, required acknowledgments: 3, "
        "received acknowledgments: 2, write type: BATCH_LOG, retries: 1)",
        "Ignoring unavailable error (initial consistency: QUORUM, required replica: 3, alive "
        "replica: 2, retries: 1)",
        "Ignoring request error (initial consistency: QUORUM, error: Server is overloaded, "
        "retries: 1)"}},
  };
  for (const auto& row : rows) {
    // Only the logging policy refers to the FixedPolicy and so keeps it alive.
    cass::SharedRefPtr<RetryPolicy> logging(
        new cass::LoggingRetryPolicy(new FixedPolicy(row.decision)));
    const Event events[] = {READ_TIMEOUT, WRITE_TIMEOUT, UNAVAILABLE, REQUEST_ERROR};
    for (int i = 0; i < 4; ++i) {
      // Received is 2 and required 3, as the texts above spell out. The label, kind and expected
      // fields are fillers that decide() does not read.
      DecisionCase c = {"", DEFAULT, events[i], Q,    2, 3, true, CASS_WRITE_TYPE_BATCH_LOG,
                        1,  ERR,     UNK,       false};
      LogCapture capture;
      Decision d = decide(*logging, c, &error.response);
      EXPECT_EQ(row.decision.type(), d.type());
      // Stops the test if nothing was logged, because the next lines read element 0.
      ASSERT_EQ(1u, capture.log.messages.size());
      EXPECT_EQ(row.texts[i], capture.log.messages[0]);
      EXPECT_EQ(CASS_LOG_INFO, capture.log.levels[0]);
    }
  }

  // A server message with conversion specifiers is printed as it stands.
  ServerError hostile("%s%n%d");
  ASSERT_TRUE(hostile.decoded);
  cass::SharedRefPtr<RetryPolicy> logging(
      new cass::LoggingRetryPolicy(new cass::DefaultRetryPolicy()));
  LogCapture capture;
  // The default policy retries a request error, so exactly one line is logged. If the text were
  // used as a format string, its specifiers would consume arguments that were not meant for them.
  logging->on_request_error(nullptr, Q, &hostile.response, 0);
  ASSERT_EQ(1u, capture.log.messages.size());
  EXPECT_NE(std::string::npos, capture.log.messages[0].find("error: %s%n%d, retries: 0"));
}

TEST(RetryPolicyCTest, ConstructorsAndLoggingOfLogging) {
  CassRetryPolicy* policies[] = {cass_retry_policy_default_new(),
                                 cass_retry_policy_downgrading_consistency_new(),
                                 cass_retry_policy_fallthrough_new()};
  const RetryPolicy::Type types[] = {RetryPolicy::DEFAULT, RetryPolicy::DOWNGRADING,
                                     RetryPolicy::FALLTHROUGH};
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(nullptr, policies[i]);
    EXPECT_EQ(types[i], cass::to_retry_policy(policies[i])->type());
    // A C constructor returns the policy with one reference, which belongs to the caller and is
    // given up by cass_retry_policy_free.
    EXPECT_EQ(1, cass::to_retry_policy(policies[i])->ref_count());
  }

  CassRetryPolicy* logging = cass_retry_policy_logging_new(policies[0]);
  ASSERT_NE(nullptr, logging);
  EXPECT_EQ(RetryPolicy::LOGGING, cass::to_retry_policy(logging)->type());
  // One reference is the caller's, the other the logging policy's.
  EXPECT_EQ(2, cass::to_retry_policy(policies[0])->ref_count());
  // A logging policy can wrap neither another logging policy nor null; both calls return null
  // instead of a handle.
  EXPECT_EQ(nullptr, cass_retry_policy_logging_new(logging));
  EXPECT_EQ(nullptr, cass_retry_policy_logging_new(nullptr));

  // The logging policy keeps its child alive after the caller lets go of it.
  cass_retry_policy_free(policies[0]);
  // One of two required replicas is alive and no retry was made, so the default child answers with
  // a retry on the next host.
  Decision d = cass::to_retry_policy(logging)->on_unavailable(nullptr, Q, 2, 1, 0);
  EXPECT_EQ(RETRY, d.type());
  EXPECT_FALSE(d.retry_current_host());
  // Releases the logging policy and with it the last reference to the default policy, whose handle
  // in policies[0] was already given up above.
  cass_retry_policy_free(logging);
  cass_retry_policy_free(policies[1]);
  cass_retry_policy_free(policies[2]);
  // Freeing null must be harmless.
  cass_retry_policy_free(nullptr);
}

} // namespace
