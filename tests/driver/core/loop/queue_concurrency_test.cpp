/*
 * Runs the queues and the event thread under real contention and checks that items are neither
 * lost, repeated nor reordered. Each item packs its producer and sequence number into one integer,
 * so a receiver can check order without shared bookkeeping. Senders retry with a yield when a
 * queue is full, and receivers do the same when it is empty. Results are checked after the threads
 * involved have been joined.
 */
#include "core/loop/event_thread.hpp"
#include "core/loop/mpmc_queue.hpp"
#include "core/loop/spsc_queue.hpp"

#include <gtest/gtest.h>
#include <uv.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

const int kProducers = 4;
const int kConsumers = 4;
const int kItemsPerProducer = 20000;

// An item names its producer and its place in that producer's sequence.
int64_t make_item(int producer, int seq) {
  // The producer takes the upper 32 bits and the sequence the lower 32: producer 2 with sequence 5
  // gives 8589934597. The sequence must not be negative, or its sign bits would overwrite the
  // producer.
  return (static_cast<int64_t>(producer) << 32) | seq;
}
int producer_of(int64_t item) {
  return static_cast<int>(item >> 32);
}
int seq_of(int64_t item) {
  return static_cast<int>(item & 0xFFFFFFFF);
}

class MPMCQueueConcurrencyTest : public ::testing::TestWithParam<size_t> {};

// Every item arrives exactly once, and each consumer sees each producer's items in order. The
// large capacity has producers race to allocate fresh segments while consumers look at cells
// whose segment is not there yet.
TEST_P(MPMCQueueConcurrencyTest, DeliversEveryItemOnce) {
  cass::MPMCQueue<int64_t> queue(GetParam());
  // One counter per item, at producer * 20000 + sequence, so producer 2's item 5 is at 40005. The
  // vector gets its full size here because atomics cannot be moved on growth.
  std::vector<std::atomic<int>> seen(kProducers * kItemsPerProducer);
  for (auto& s : seen)
    s.store(0);
  std::atomic<int> consumed(0);
  std::atomic<bool> order_ok(true);

  std::vector<std::thread> threads;
  for (int p = 0; p < kProducers; ++p) {
    threads.emplace_back([&queue, p] {
      for (int i = 0; i < kItemsPerProducer; ++i) {
        while (!queue.enqueue(make_item(p, i)))
          std::this_thread::yield();
      }
    });
  }
  for (int c = 0; c < kConsumers; ++c) {
    threads.emplace_back([&] {
      std::vector<int> last(kProducers, -1);
      const int total = kProducers * kItemsPerProducer;
      // Consumers stop on the shared total, not on an empty queue, since the queue may be empty
      // for a moment while producers are still running.
      while (consumed.load() < total) {
        int64_t item;
        if (!queue.dequeue(item)) {
          std::this_thread::yield();
          continue;
        }
        int p = producer_of(item);
        int s = seq_of(item);
        // Gaps are allowed because other consumers take items too; a sequence number that fails to
        // rise is an error.
        if (s <= last[p]) order_ok = false;
        last[p] = s;
        seen[p * kItemsPerProducer + s].fetch_add(1);
        consumed.fetch_add(1);
      }
    });
  }
  for (auto& t : threads)
    t.join();

  EXPECT_TRUE(order_ok);
  EXPECT_EQ(kProducers * kItemsPerProducer, consumed.load());
  // Counts bad items first, so a broken queue gives one failure instead of up to 80000.
  int wrong = 0;
  for (auto& s : seen)
    wrong += (s.load() != 1);
  EXPECT_EQ(0, wrong);
  int64_t out;
  EXPECT_FALSE(queue.dequeue(out));
}

// Both capacities are far below the 80000 items sent, so cells are reused in either case: 1250
// laps at 64 and more than nine at 8192.
INSTANTIATE_TEST_SUITE_P(Capacities, MPMCQueueConcurrencyTest, ::testing::Values(64, 8192));

// The new thread is the sole producer and the test thread the sole consumer, as this queue
// requires. With one consumer, each item must be exactly the next number.
TEST(SPSCQueueConcurrencyTest, KeepsOrderAcrossThreads) {
  cass::SPSCQueue<int> queue(16);
  const int count = 100000;
  std::thread producer([&] {
    for (int i = 0; i < count; ++i) {
      while (!queue.enqueue(i))
        std::this_thread::yield();
    }
  });
  int expected = 0;
  bool order_ok = true;
  while (expected < count) {
    int item;
    if (!queue.dequeue(item)) {
      std::this_thread::yield();
      continue;
    }
    if (item != expected) order_ok = false;
    ++expected;
  }
  producer.join();
  EXPECT_TRUE(order_ok);
}

// An event thread on a real loop: several threads send events, the loop drains them all; a
// final stop event closes the wake-up so that the loop ends.
class CollectingThread : public cass::EventThread<int64_t> {
public:
  // Items from make_item() are not negative here, so -1 cannot be mistaken for one.
  static constexpr int64_t kStop = -1;

  CollectingThread() : on_run_called(false), on_after_run_called(false), last(kProducers, -1) {}

  // These fields need no atomics because the test reads them after join().
  bool on_run_called;
  bool on_after_run_called;
  std::vector<int> last;
  int received = 0;
  bool order_ok = true;

protected:
  void on_run() override { on_run_called = true; }
  void on_after_run() override { on_after_run_called = true; }
  void on_event(const int64_t& event) override {
    // Must come before decoding: the stop value would give producer -1 and index outside last.
    if (event == kStop) {
      close_handles();
      return;
    }
    int p = producer_of(event);
    int s = seq_of(event);
    // The loop thread receives everything, so unlike in the test with several consumers even a gap
    // is an error.
    if (s != last[p] + 1) order_ok = false;
    last[p] = s;
    ++received;
  }
};

TEST(EventThreadConcurrencyTest, DrainsEventsFromSeveralThreads) {
  CollectingThread thread;
  ASSERT_EQ(0, thread.init(128));
  // Some events are queued before the loop runs at all.
  for (int i = 0; i < 10; ++i)
    ASSERT_TRUE(thread.send_event_async(make_item(0, i)));
  thread.run();
  ASSERT_TRUE(thread.is_joinable());

  const int per_producer = 5000;
  std::vector<std::thread> producers;
  for (int p = 0; p < kProducers; ++p) {
    producers.emplace_back([&thread, p, per_producer] {
      // Producer 0 starts at 10 because the test thread has already sent its items 0 to 9.
      for (int i = (p == 0 ? 10 : 0); i < per_producer; ++i) {
        while (!thread.send_event_async(make_item(p, i)))
          std::this_thread::yield();
      }
    });
  }
  for (auto& t : producers)
    t.join();
  // Sent after the producers are joined, so it is queued behind their events; sent earlier, it
  // could end the loop with events still waiting.
  while (!thread.send_event_async(CollectingThread::kStop))
    std::this_thread::yield();
  thread.join();
  // The repeated call checks that joining an already joined thread simply returns.
  thread.join();

  EXPECT_TRUE(thread.on_run_called);
  EXPECT_TRUE(thread.on_after_run_called);
  EXPECT_TRUE(thread.order_ok);
  EXPECT_EQ(kProducers * per_producer, thread.received);
  for (int p = 0; p < kProducers; ++p)
    EXPECT_EQ(per_producer - 1, thread.last[p]);
}

} // namespace
