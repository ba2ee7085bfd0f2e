/*
 * Lets four threads draw from one shared UUID generator, then checks that no time word was handed
 * out twice.
 */
#include "cass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace {

TEST(UuidGenConcurrencyTest, SharedGeneratorNeverHandsOutATimestampTwice) {
  CassUuidGen* gen = cass_uuid_gen_new_with_node(0x42);
  const int kThreads = 4;
  const int kPerThread = 5000;
  std::vector<std::vector<uint64_t>> seen(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([gen, t, &seen] {
      uint64_t previous = 0;
      for (int i = 0; i < kPerThread; ++i) {
        CassUuid uuid;
        cass_uuid_gen_time(gen, &uuid);
        // Each thread sees its own UUIDs in increasing order.
        EXPECT_GT(uuid.time_and_version, previous);
        previous = uuid.time_and_version;
        // Needs no lock: each thread appends only to its own vector, and the outer vector is not
        // resized while threads run.
        seen[t].push_back(uuid.time_and_version);
        if (i % 64 == 0) cass_uuid_gen_random(gen, &uuid);
      }
    });
  }
  for (std::thread& thread : threads)
    thread.join();
  cass_uuid_gen_free(gen);

  std::vector<uint64_t> all;
  for (const std::vector<uint64_t>& part : seen)
    all.insert(all.end(), part.begin(), part.end());
  // Sorting brings equal values together, so adjacent_find sees a duplicate from any two threads.
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all.end(), std::adjacent_find(all.begin(), all.end()));
  EXPECT_EQ(static_cast<size_t>(kThreads * kPerThread), all.size());
}

} // namespace
