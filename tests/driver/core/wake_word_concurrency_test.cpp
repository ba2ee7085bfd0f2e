#include "core/wake_word.hpp"

#include <uv.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Waiters that sleep (with and without a deadline) and waiters that arrive as the word is set all
// come back with it set, and see what the setter wrote before it: a lost wake-up hangs here.
TEST(WakeWordTest, EveryWaiterSeesTheSetAndWhatCameBeforeIt) {
  const int rounds = 200;
  const int waiters = 4;
  for (int round = 0; round < rounds; ++round) {
    std::unique_ptr<cass::WakeWord> word(new cass::WakeWord());
    int payload = 0;
    std::atomic<int> started{0};
    std::vector<int> seen(waiters, -1);
    std::vector<std::thread> threads;
    for (int i = 0; i < waiters; ++i) {
      threads.emplace_back([&, i] {
        started.fetch_add(1);
        bool set = true;
        if (i % 2 == 0) {
          word->wait();
        } else {
          set = word->wait_until(UINT64_MAX);
        }
        seen[i] = set ? payload : -2;
      });
    }
    while (started.load() < waiters / 2)
      std::this_thread::yield();
    payload = round + 1;
    word->set();
    for (std::thread& thread : threads)
      thread.join();
    for (int i = 0; i < waiters; ++i)
      EXPECT_EQ(round + 1, seen[i]) << "round " << round << " waiter " << i;
    EXPECT_TRUE(word->is_set());
  }
}

TEST(WakeWordTest, DeadlinesPassWithoutASetAndWakeUpsDoNotEndTheWaitEarly) {
  cass::WakeWord word;
  EXPECT_FALSE(word.wait_until(0));
  EXPECT_FALSE(word.wait_until(uv_hrtime()));
  std::atomic<bool> done{false};
  std::thread waker([&] {
    while (!done) {
      word.wake_sleepers();
      std::this_thread::yield();
    }
  });
  uint64_t deadline = uv_hrtime() + 20 * 1000 * 1000;
  EXPECT_FALSE(word.wait_until(deadline));
  EXPECT_GE(uv_hrtime(), deadline);
  done = true;
  waker.join();
  word.set();
  word.set(); // a second set changes nothing
  EXPECT_TRUE(word.wait_until(0));
  word.wait();
}

} // namespace
