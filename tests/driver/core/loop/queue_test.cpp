#include "core/loop/mpmc_queue.hpp"
#include "core/loop/spsc_queue.hpp"
#include "core/ref_counted.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace {

struct CapacityRow {
  size_t requested;
  size_t capacity;
};

class QueueCapacityTest : public ::testing::TestWithParam<CapacityRow> {};

template <class Q> size_t fill(Q& queue) {
  size_t n = 0;
  while (queue.enqueue(static_cast<int>(n)))
    ++n;
  return n;
}

// An MPMC queue holds its whole capacity; an SPSC queue keeps one slot free.
TEST_P(QueueCapacityTest, RoundsUpToAPowerOfTwoOfAtLeastTwo) {
  const CapacityRow& row = GetParam();
  cass::MPMCQueue<int> mpmc(row.requested);
  cass::SPSCQueue<int> spsc(row.requested);
  EXPECT_EQ(row.capacity, mpmc.capacity());
  EXPECT_EQ(row.capacity, spsc.capacity());
  EXPECT_EQ(row.capacity, fill(mpmc));
  EXPECT_EQ(row.capacity - 1, fill(spsc));
}

INSTANTIATE_TEST_SUITE_P(Sizes, QueueCapacityTest,
                         ::testing::Values(CapacityRow{0, 2}, CapacityRow{1, 2}, CapacityRow{2, 2},
                                           CapacityRow{3, 4}, CapacityRow{5, 8},
                                           CapacityRow{8192, 8192}, CapacityRow{8193, 16384}),
                         [](const ::testing::TestParamInfo<CapacityRow>& info) {
                           return "Requested" + std::to_string(info.param.requested);
                         });

template <class Q> class QueueBehaviourTest : public ::testing::Test {};

typedef ::testing::Types<cass::MPMCQueue<int>, cass::SPSCQueue<int>> QueueKinds;
TYPED_TEST_SUITE(QueueBehaviourTest, QueueKinds);

// A full queue refuses one more item until a dequeue frees exactly one slot; an empty one gives
// nothing.
TYPED_TEST(QueueBehaviourTest, FullAndEmpty) {
  TypeParam queue(8);
  int out = -1;
  EXPECT_FALSE(queue.dequeue(out));
  EXPECT_TRUE(queue.is_empty());
  size_t held = fill(queue);
  EXPECT_FALSE(queue.enqueue(99));
  ASSERT_TRUE(queue.dequeue(out));
  EXPECT_EQ(0, out);
  EXPECT_TRUE(queue.enqueue(100));
  EXPECT_FALSE(queue.enqueue(101));
  for (size_t i = 1; i < held; ++i) {
    ASSERT_TRUE(queue.dequeue(out));
    EXPECT_EQ(static_cast<int>(i), out);
  }
  ASSERT_TRUE(queue.dequeue(out));
  EXPECT_EQ(100, out);
  EXPECT_FALSE(queue.dequeue(out));
}

// Positions keep growing: after several laps every cell has been reused and order and emptiness
// still hold.
TYPED_TEST(QueueBehaviourTest, ReusesCellsOverManyLaps) {
  TypeParam queue(4);
  int next_in = 0;
  int next_out = 0;
  for (int lap = 0; lap < 3 * 4; ++lap) {
    ASSERT_TRUE(queue.enqueue(next_in++));
    ASSERT_TRUE(queue.enqueue(next_in++));
    int out = -1;
    ASSERT_TRUE(queue.dequeue(out));
    EXPECT_EQ(next_out++, out);
    ASSERT_TRUE(queue.dequeue(out));
    EXPECT_EQ(next_out++, out);
    EXPECT_TRUE(queue.is_empty());
    EXPECT_FALSE(queue.dequeue(out));
  }
}

// Storage comes in segments as positions first reach them: a large queue that holds a few items
// keeps one segment, filling it takes every segment, and the capacity stays what it was.
TYPED_TEST(QueueBehaviourTest, AllocatesStorageAsPositionsAreReached) {
  TypeParam queue(8192);
  EXPECT_EQ(0u, queue.allocated_segments());
  int out = -1;
  EXPECT_FALSE(queue.dequeue(out));
  EXPECT_EQ(0u, queue.allocated_segments());
  for (int i = 0; i < 10; ++i) {
    ASSERT_TRUE(queue.enqueue(i));
    ASSERT_TRUE(queue.dequeue(out));
    EXPECT_EQ(i, out);
  }
  EXPECT_EQ(1u, queue.allocated_segments());
  EXPECT_LT(1u, queue.segment_count());

  // Filled across segment borders the order holds and the full queue refuses exactly as before.
  size_t held = fill(queue);
  EXPECT_EQ(queue.segment_count(), queue.allocated_segments());
  EXPECT_FALSE(queue.enqueue(-1));
  for (size_t i = 0; i < held; ++i) {
    ASSERT_TRUE(queue.dequeue(out));
    ASSERT_EQ(static_cast<int>(i), out);
  }
  EXPECT_FALSE(queue.dequeue(out));
  EXPECT_EQ(8192u, queue.capacity());
}

class Counted : public cass::RefCounted<Counted> {
public:
  explicit Counted(int* destroyed) : destroyed_(destroyed) {}
  ~Counted() { ++*destroyed_; }

private:
  int* destroyed_;
};

// Items hold references: a dequeued item leaves nothing behind in its cell, and items still
// queued are released with the queue.
TEST(QueueOwnershipTest, ReleasesReferences) {
  int destroyed = 0;
  {
    cass::MPMCQueue<cass::SharedRefPtr<Counted>> queue(4);
    ASSERT_TRUE(queue.enqueue(cass::SharedRefPtr<Counted>(new Counted(&destroyed))));
    ASSERT_TRUE(queue.enqueue(cass::SharedRefPtr<Counted>(new Counted(&destroyed))));
    {
      cass::SharedRefPtr<Counted> out;
      ASSERT_TRUE(queue.dequeue(out));
      EXPECT_EQ(1, out->ref_count());
    }
    EXPECT_EQ(1, destroyed);
  }
  EXPECT_EQ(2, destroyed);

  destroyed = 0;
  {
    cass::SPSCQueue<cass::SharedRefPtr<Counted>> queue(4);
    ASSERT_TRUE(queue.enqueue(cass::SharedRefPtr<Counted>(new Counted(&destroyed))));
    cass::SharedRefPtr<Counted> refused(new Counted(&destroyed));
    ASSERT_TRUE(queue.enqueue(refused));
    ASSERT_TRUE(queue.enqueue(refused));
    // The refused item stays the caller's.
    EXPECT_FALSE(queue.enqueue(refused));
    EXPECT_EQ(3, refused->ref_count());
  }
  EXPECT_EQ(2, destroyed);
}

} // namespace
