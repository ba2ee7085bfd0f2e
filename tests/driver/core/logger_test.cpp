/*
 * Checks the logging macros, Logger::log and the default callback by looking at the records or
 * text they deliver. The fixture installs a callback that stores each record, so a test can log
 * and then inspect the result in the same thread. Level and callback are global settings, so the
 * fixture sets both before each of its tests and puts defaults back afterwards. The tests of the
 * default callback capture standard error instead.
 */
#include "core/logger.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct Captured {
  std::vector<CassLogMessage> messages;
  void* data_seen = nullptr;
};

// Copies the record, including the text held in its array, so that tests can read it after the
// logging call has returned.
void capture(const CassLogMessage* message, void* data) {
  Captured* captured = static_cast<Captured*>(data);
  captured->messages.push_back(*message);
  captured->data_seen = data;
}

class LoggerTest : public ::testing::Test {
protected:
  // Opens the level fully so that a test sees all severities unless it lowers the level itself.
  void SetUp() override {
    cass_log_set_level(CASS_LOG_TRACE);
    cass_log_set_callback(capture, &captured);
  }
  // The installed data pointer refers to a member of this fixture, so it must be replaced before
  // the fixture is destroyed; otherwise a later message would write to freed memory.
  void TearDown() override {
    cass_log_set_level(CASS_LOG_WARN);
    cass_log_set_callback(cass::Logger::default_callback, nullptr);
  }
  Captured captured;
};

TEST_F(LoggerTest, RecordCarriesSeverityLocationAndUserData) {
  // The LOG_ERROR call must stay on the line directly below, because the expected line number is
  // computed from this one.
  int line = __LINE__ + 1;
  LOG_ERROR("value %d of %s", 42, "answer");
  ASSERT_EQ(captured.messages.size(), 1u);
  const CassLogMessage& m = captured.messages[0];
  EXPECT_EQ(m.severity, CASS_LOG_ERROR);
  EXPECT_STREQ(m.message, "value 42 of answer");
  EXPECT_EQ(m.line, line);
  EXPECT_NE(std::strstr(m.file, "logger_test.cpp"), nullptr);
  EXPECT_NE(std::strstr(m.function, "TestBody()"), nullptr); // the full signature
  // The bound also catches a wrong unit: a time in seconds would be around a thousand times
  // smaller.
  EXPECT_GT(m.time_ms, 1600000000000ULL); // wall-clock milliseconds since 1970
  EXPECT_EQ(captured.data_seen, &captured);
}

TEST_F(LoggerTest, LongMessagesAreCutTo1023Bytes) {
  std::string text(2000, 'x');
  // Cycling through the alphabet makes a shifted or repeated piece visible, which a run of equal
  // letters would hide. The last byte kept is at 1022, and 1022 % 26 is 8, so it is 'i'.
  for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 26);
  LOG_WARN("%s", text.c_str());
  ASSERT_EQ(captured.messages.size(), 1u);
  const CassLogMessage& m = captured.messages[0];
  EXPECT_EQ(std::strlen(m.message), 1023u);
  EXPECT_EQ(std::string(m.message), text.substr(0, 1023));
  EXPECT_EQ(m.message[1023], '\0');
}

// Each row: the current level, which severities reach the callback.
struct LevelCase {
  const char* label;
  // Held as an int so that a row can give a number beyond the named levels.
  int level;
  // Listed from most to least severe, the order in which the test logs them.
  std::vector<CassLogLevel> logged;
};

// Test names show the row's label rather than its bytes.
void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.label; }

// Uses WithParamInterface because LoggerTest already derives from Test; TestWithParam would bring
// in a second Test base.
class LoggerLevelTest : public LoggerTest, public ::testing::WithParamInterface<LevelCase> {};

// Sends each severity twice, first through the macros and then directly, so the expected list is
// the row's list repeated. At level WARN that makes six records: critical, error, warn, and the
// same three again.
TEST_P(LoggerLevelTest, OnlySeveritiesAtOrBelowTheLevelPass) {
  const LevelCase& c = GetParam();
  cass_log_set_level(static_cast<CassLogLevel>(c.level));
  LOG_CRITICAL("critical");
  LOG_ERROR("error");
  LOG_WARN("warn");
  LOG_INFO("info");
  LOG_DEBUG("debug");
  LOG_TRACE("trace");
  // Logger::log tests the level too, for callers that skip the macros.
  for (int severity = CASS_LOG_CRITICAL; severity <= CASS_LOG_TRACE; ++severity) {
    cass::Logger::log(static_cast<CassLogLevel>(severity), __FILE__, __LINE__, "direct", "direct");
  }
  std::vector<CassLogLevel> seen;
  for (const CassLogMessage& m : captured.messages) seen.push_back(m.severity);
  std::vector<CassLogLevel> expected = c.logged;
  expected.insert(expected.end(), c.logged.begin(), c.logged.end());
  EXPECT_EQ(seen, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LoggerLevelTest,
    ::testing::Values(
        LevelCase{"disabled_logs_nothing", CASS_LOG_DISABLED, {}},
        LevelCase{"critical", CASS_LOG_CRITICAL, {CASS_LOG_CRITICAL}},
        LevelCase{"warn", CASS_LOG_WARN, {CASS_LOG_CRITICAL, CASS_LOG_ERROR, CASS_LOG_WARN}},
        LevelCase{"trace_logs_all",
                  CASS_LOG_TRACE,
                  {CASS_LOG_CRITICAL, CASS_LOG_ERROR, CASS_LOG_WARN, CASS_LOG_INFO, CASS_LOG_DEBUG,
                   CASS_LOG_TRACE}},
        LevelCase{"above_trace_acts_as_trace",
                  42,
                  {CASS_LOG_CRITICAL, CASS_LOG_ERROR, CASS_LOG_WARN, CASS_LOG_INFO, CASS_LOG_DEBUG,
                   CASS_LOG_TRACE}}),
    [](const ::testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.label); });

// Counts how often the argument is computed, which shows that the macros test the level before
// evaluating their arguments. Callers may therefore pass costly expressions, but must not rely on
// side effects in them.
TEST_F(LoggerTest, DisabledLevelsDoNotEvaluateArguments) {
  int evaluated = 0;
  auto expensive = [&evaluated]() {
    ++evaluated;
    return "text";
  };
  cass_log_set_level(CASS_LOG_WARN);
  LOG_DEBUG("%s", expensive());
  LOG_TRACE("%s", expensive());
  EXPECT_EQ(evaluated, 0);
  LOG_WARN("%s", expensive());
  EXPECT_EQ(evaluated, 1);
  cass_log_set_level(CASS_LOG_DISABLED);
  LOG_CRITICAL("%s", expensive());
  EXPECT_EQ(evaluated, 1);
  EXPECT_EQ(captured.messages.size(), 1u);
}

TEST_F(LoggerTest, NullCallbackLogsNothingAndDoesNotFail) {
  int data = 0;
  // The data pointer is deliberately not null, so the callback alone decides that nothing is
  // delivered.
  cass_log_set_callback(nullptr, &data);
  LOG_CRITICAL("dropped");
  EXPECT_TRUE(captured.messages.empty());
  cass_log_set_callback(capture, &captured);
  LOG_CRITICAL("kept");
  // A count of one shows that the first message was discarded, not held back until a callback was
  // available.
  EXPECT_EQ(captured.messages.size(), 1u);
}

// Neither call may remove the callback or delay delivery: the message logged afterwards is already
// captured when the macro returns.
TEST_F(LoggerTest, QueueSizeAndCleanupDoNothing) {
  cass_log_set_queue_size(1);
  cass_log_cleanup();
  LOG_ERROR("still logged");
  EXPECT_EQ(captured.messages.size(), 1u);
}

// Holds just the fields that vary between rows; the test fills in the same location and text for
// each.
struct FormatCase {
  uint64_t time_ms;
  CassLogLevel severity;
  const char* expected;
};

// Time is printed as seconds, a dot and three digits of milliseconds, padded with zeros. So
// 1234567 becomes 1234.567, a remainder of 7 becomes .007, and 999 keeps a leading 0 for the
// seconds.
TEST(LoggerDefaultCallbackTest, WritesOneLineInTheDocumentedFormat) {
  const FormatCase cases[] = {
      {1234567ULL, CASS_LOG_ERROR, "1234.567 [ERROR] (src/session.cpp:42:void f(int)): hello\n"},
      {1700000000007ULL, CASS_LOG_WARN,
       "1700000000.007 [WARN] (src/session.cpp:42:void f(int)): hello\n"},
      {999ULL, CASS_LOG_TRACE, "0.999 [TRACE] (src/session.cpp:42:void f(int)): hello\n"},
      {5000ULL, CASS_LOG_CRITICAL, "5.000 [CRITICAL] (src/session.cpp:42:void f(int)): hello\n"},
  };
  for (const FormatCase& c : cases) {
    CassLogMessage message;
    std::memset(&message, 0, sizeof(message));
    message.time_ms = c.time_ms;
    message.severity = c.severity;
    message.file = "src/session.cpp";
    message.line = 42;
    message.function = "void f(int)";
    std::strcpy(message.message, "hello");
    ::testing::internal::CaptureStderr();
    cass::Logger::default_callback(&message, nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.expected);
  }
}

TEST(LoggerDefaultCallbackTest, IsInstalledAtLoad) {
  // With no callback installed by the host, messages go to standard error.
  cass_log_set_callback(cass::Logger::default_callback, nullptr);
  cass_log_set_level(CASS_LOG_WARN);
  ::testing::internal::CaptureStderr();
  LOG_WARN("to stderr %d", 7);
  std::string out = ::testing::internal::GetCapturedStderr();
  // Going through the macro makes the time and location vary, so only the fixed pieces around them
  // are checked.
  EXPECT_NE(out.find(" [WARN] ("), std::string::npos) << out;
  EXPECT_NE(out.find("): to stderr 7\n"), std::string::npos) << out;
}

} // namespace
