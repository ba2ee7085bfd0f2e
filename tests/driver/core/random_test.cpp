#include "core/random.hpp"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

TEST(RandomTest, MersenneTwisterMatchesTheReferenceSequence) {
  cass::MT19937_64 mt(5489);
  std::mt19937_64 reference(5489);
  uint64_t value = 0;
  for (int i = 0; i < 10000; ++i) {
    value = mt();
    ASSERT_EQ(reference(), value) << "draw " << i + 1;
  }
  EXPECT_EQ(9981545732273789042ULL, value);

  // Any seed, across several state refills.
  cass::MT19937_64 seeded(0xdeadbeefcafeULL);
  std::mt19937_64 reference_seeded(0xdeadbeefcafeULL);
  for (int i = 0; i < 1000; ++i)
    ASSERT_EQ(reference_seeded(), seeded());
}

TEST(RandomTest, NextStaysBelowItsBoundAndReachesEveryValue) {
  cass::Random random(42);
  for (uint64_t max : {1ULL, 2ULL, 3ULL, 7ULL, 41ULL}) {
    std::vector<int> seen(max, 0);
    for (int i = 0; i < 2000; ++i) {
      uint64_t n = random.next(max);
      ASSERT_LT(n, max);
      seen[n]++;
    }
    for (uint64_t v = 0; v < max; ++v)
      EXPECT_GT(seen[v], 0) << "max " << max << " value " << v;
  }
  // Near the top of the range most draws are thrown away; results still stay below the bound.
  const uint64_t huge = (UINT64_MAX / 2) + 2;
  for (int i = 0; i < 200; ++i)
    ASSERT_LT(random.next(huge), huge);
  for (int i = 0; i < 200; ++i)
    ASSERT_LT(random.next(UINT64_MAX), UINT64_MAX);
  EXPECT_EQ(0u, random.next(0));
}

TEST(RandomTest, SeedsDifferBetweenCalls) {
  // Eight bytes of system randomness: two equal seeds in a row would point at a constant.
  EXPECT_NE(cass::get_random_seed(5489), cass::get_random_seed(5489));
}

} // namespace
