/*
 * Drives the client-side timestamp generators, the monotonic one with a hand-moved clock and both
 * kinds through their C handles. The monotonic values expected are the clock's milliseconds times
 * 1000 plus a counter that runs from 0 to 999. The fixture resets the shared clock and points the
 * log callback at its own counter before each of its tests, so a test moves g_now_ms between
 * next() calls and then compares both the values and the number of overflow warnings.
 */
#include "core/logger.hpp"
#include "core/loop/get_time.hpp"
#include "policies/timestamp_generator.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace {

using cass::MonotonicTimestampGenerator;

// The injected wall clock, in milliseconds. Tests run one at a time in this binary.
uint64_t g_now_ms = 0;
uint64_t fake_clock() {
  return g_now_ms;
}

// Compared as a whole with strcmp, so a change of a single character in the logged message leaves
// the counter at 0 and fails the tests that expect warnings.
const char kOverflowText[] =
    "Sub-millisecond counter overflowed, some query timestamps will not be distinct";

void count_overflows(const CassLogMessage* message, void* data) {
  if (message->severity == CASS_LOG_WARN && std::strcmp(message->message, kOverflowText) == 0) {
    ++*static_cast<int*>(data);
  }
}

class MonotonicTest : public ::testing::Test {
protected:
  void SetUp() override {
    g_now_ms = 1700000000000ULL;
    cass_log_set_level(CASS_LOG_WARN);
    // The callback writes through a pointer into this fixture object, so TearDown has to put the
    // default callback back before the object is destroyed.
    cass_log_set_callback(count_overflows, &overflows);
  }
  void TearDown() override { cass_log_set_callback(cass::Logger::default_callback, nullptr); }
  int overflows = 0;
};

TEST_F(MonotonicTest, CountsWithinAMillisecondAndStartsAfreshInTheNext) {
  cass::SharedRefPtr<MonotonicTimestampGenerator> gen(new MonotonicTimestampGenerator(fake_clock));
  const int64_t base = static_cast<int64_t>(g_now_ms) * 1000;
  EXPECT_EQ(base, gen->next());
  EXPECT_EQ(base + 1, gen->next());
  EXPECT_EQ(base + 2, gen->next());
  g_now_ms += 1;
  EXPECT_EQ(base + 1000, gen->next());
  EXPECT_EQ(base + 1001, gen->next());
  g_now_ms += 5;
  EXPECT_EQ(base + 6000, gen->next());
  EXPECT_EQ(0, overflows);
}

TEST_F(MonotonicTest, SaturatesAt999AndWarnsOncePerCall) {
  cass::SharedRefPtr<MonotonicTimestampGenerator> gen(new MonotonicTimestampGenerator(fake_clock));
  const int64_t base = static_cast<int64_t>(g_now_ms) * 1000;
  for (int i = 0; i < 1000; ++i)
    ASSERT_EQ(base + i, gen->next());
  EXPECT_EQ(0, overflows);
  EXPECT_EQ(base + 999, gen->next());
  EXPECT_EQ(base + 999, gen->next());
  EXPECT_EQ(base + 999, gen->next());
  EXPECT_EQ(3, overflows);
  g_now_ms += 1;
  EXPECT_EQ(base + 1000, gen->next());
  EXPECT_EQ(3, overflows);
}

TEST_F(MonotonicTest, ClockSteppingBackContinuesFromTheLastValue) {
  cass::SharedRefPtr<MonotonicTimestampGenerator> gen(new MonotonicTimestampGenerator(fake_clock));
  const int64_t base = static_cast<int64_t>(g_now_ms) * 1000;
  EXPECT_EQ(base, gen->next());
  EXPECT_EQ(base + 1, gen->next());
  // The last value was base + 1 while the clock now stands at base - 50000; the generator stays in
  // its last millisecond and counts on, so the next value is base + 2.
  g_now_ms -= 50; // the clock steps back
  for (int i = 2; i < 1000; ++i)
    ASSERT_EQ(base + i, gen->next());
  EXPECT_EQ(base + 999, gen->next());
  EXPECT_EQ(1, overflows);
  g_now_ms += 50; // caught up with the last millisecond, not past it
  // An equal millisecond does not restart the counter, which is still full. The clock must go
  // strictly past the last one, as the next step does.
  EXPECT_EQ(base + 999, gen->next());
  g_now_ms += 1;
  EXPECT_EQ(base + 1000, gen->next());
}

TEST(TimestampGeneratorTest, ServerSideNeverGivesATimestamp) {
  CassTimestampGen* gen = cass_timestamp_gen_server_side_new();
  cass::TimestampGenerator* g = cass::to_timestamp_gen(gen);
  EXPECT_EQ(cass::TimestampGenerator::SERVER_SIDE, g->type());
  EXPECT_EQ(1, g->ref_count());
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(INT64_MIN, g->next());
  cass_timestamp_gen_free(gen);
  cass_timestamp_gen_free(nullptr);
}

TEST(TimestampGeneratorTest, MonotonicStartsAtTheWallClockMillisecond) {
  CassTimestampGen* gen = cass_timestamp_gen_monotonic_new();
  cass::TimestampGenerator* g = cass::to_timestamp_gen(gen);
  EXPECT_EQ(cass::TimestampGenerator::MONOTONIC, g->type());
  // The two clock readings bracket the first value, and a fresh counter of 0 makes that value a
  // whole millisecond, so it can equal either bound.
  int64_t before = static_cast<int64_t>(cass::get_time_since_epoch_ms()) * 1000;
  int64_t first = g->next();
  int64_t after = static_cast<int64_t>(cass::get_time_since_epoch_ms()) * 1000;
  EXPECT_GE(first, before);
  EXPECT_LE(first, after);
  EXPECT_EQ(0, first % 1000);
  EXPECT_GT(g->next(), first);
  cass_timestamp_gen_free(gen);
}

} // namespace
