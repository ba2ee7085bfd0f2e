/*
 * Checks when reference-counted objects are destroyed and that a process-wide object is built
 * once. Test objects add to an int owned by the test, so a missing or repeated deletion shows as a
 * wrong number. The cases go from plain copies and moves through self-assignment and chained
 * objects to copies made on several threads at once.
 */
#include "core/process_static.hpp"
#include "core/ref_counted.hpp"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Counts destructions so tests see exactly when an object goes.
struct Tracked : public cass::RefCounted<Tracked> {
  explicit Tracked(int* destroyed) : destroyed(destroyed) {}
  ~Tracked() { ++*destroyed; }
  // Not owned: the counter must outlive the object, so tests declare it before any pointer.
  int* destroyed;
  cass::SharedRefPtr<Tracked> next;
};

// The count belongs to Base, so the last release deletes a Base; the virtual destructor lets
// Derived's run and count.
struct Base : public cass::RefCounted<Base> {
  virtual ~Base() {}
};
struct Derived : public Base {
  explicit Derived(int* destroyed) : destroyed(destroyed) {}
  ~Derived() override { ++*destroyed; }
  int* destroyed;
};

TEST(RefCountedTest, CountFollowsHoldersAndLastHolderDeletes) {
  int destroyed = 0;
  Tracked* raw = new Tracked(&destroyed);
  EXPECT_EQ(raw->ref_count(), 0);
  {
    cass::SharedRefPtr<Tracked> first(raw);
    EXPECT_EQ(raw->ref_count(), 1);
    cass::SharedRefPtr<Tracked> second = first;
    EXPECT_EQ(raw->ref_count(), 2);
    // A move hands over the reference, so the count stays at 2 and the source is left null.
    cass::SharedRefPtr<Tracked> moved(std::move(second));
    EXPECT_EQ(raw->ref_count(), 2);
    EXPECT_FALSE(second);
    first.reset();
    EXPECT_EQ(destroyed, 0);
  }
  EXPECT_EQ(destroyed, 1);
}

TEST(RefCountedTest, SelfAssignmentKeepsTheCount) {
  int destroyed = 0;
  cass::SharedRefPtr<Tracked> ptr(new Tracked(&destroyed));
  cass::SharedRefPtr<Tracked>& alias = ptr;
  ptr = alias;
  // Releasing the old object before taking the new reference would drop the count from 1 to 0 and
  // delete it here.
  ptr = ptr.get();
  EXPECT_EQ(ptr->ref_count(), 1);
  EXPECT_EQ(destroyed, 0);
}

TEST(RefCountedTest, AssigningAnObjectOnlyTheOldOneKeepsAlive) {
  int destroyed = 0;
  cass::SharedRefPtr<Tracked> head(new Tracked(&destroyed));
  head->next = cass::SharedRefPtr<Tracked>(new Tracked(&destroyed));
  head = head->next; // the new object gains its reference before the old head goes
  EXPECT_EQ(destroyed, 1);
  ASSERT_TRUE(head);
  // The second object went from 1 to 2 on assignment, then back to 1 when the old head's next was
  // destroyed.
  EXPECT_EQ(head->ref_count(), 1);
  head.reset();
  EXPECT_EQ(destroyed, 2);
}

TEST(RefCountedTest, DerivedObjectsDeleteThroughTheVirtualDestructor) {
  int destroyed = 0;
  {
    cass::SharedRefPtr<Derived> derived(new Derived(&destroyed));
    cass::SharedRefPtr<Base> base(derived);
    EXPECT_EQ(base->ref_count(), 2);
    cass::SharedRefPtr<Derived> back = base.static_cast_to<Derived>();
    EXPECT_EQ(back, derived);
    EXPECT_EQ(base->ref_count(), 3);
  }
  EXPECT_EQ(destroyed, 1);
}

TEST(RefCountedTest, ReleasesFromManyThreadsDeleteOnce) {
  int destroyed = 0;
  {
    cass::SharedRefPtr<Tracked> shared(new Tracked(&destroyed));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
      // Capturing by value gives each thread a reference of its own, gone again once the thread is
      // joined.
      threads.emplace_back([shared]() {
        for (int i = 0; i < 10000; ++i) {
          cass::SharedRefPtr<Tracked> copy(shared);
        }
      });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(shared->ref_count(), 1);
  }
  EXPECT_EQ(destroyed, 1);
}

// Null objects are constant-initialised: QOR_CONSTINIT makes the compiler prove it.
QOR_CONSTINIT const cass::SharedRefPtr<Tracked> null_tracked;

std::vector<int>& made_on_first_use() {
  // A function-local static is initialised once even when first calls race; 3 and 7 reach the
  // vector as size and value.
  static cass::ProcessStatic<std::vector<int> > instance(3, 7);
  return instance.get();
}

TEST(ProcessStaticTest, NullObjectsAndFirstUseObjectsAreReady) {
  EXPECT_FALSE(null_tracked);
  std::vector<std::vector<int>*> seen(4, nullptr);
  std::vector<std::thread> threads;
  for (size_t t = 0; t < seen.size(); ++t) {
    threads.emplace_back([&seen, t]() { seen[t] = &made_on_first_use(); });
  }
  for (std::thread& thread : threads) thread.join();
  for (std::vector<int>* instance : seen) EXPECT_EQ(instance, &made_on_first_use());
  EXPECT_EQ(made_on_first_use(), (std::vector<int>{7, 7, 7}));
}

} // namespace
