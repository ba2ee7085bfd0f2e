/*
 * Tests a pointer whose copies share one container until a holder asks to write. Reads go through
 * get, * and ->, while mutable_get first gives the caller a private copy if others hold the
 * container too. The holders count shows who still shares, and an element type that counts its
 * destructions shows when the contents are let go.
 */
#include "core/copy_on_write_ptr.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Element : public cass::RefCounted<Element> {
  explicit Element(int* destroyed) : destroyed(destroyed) {}
  // The counter belongs to the test and must outlive every Element that points to it.
  ~Element() { ++*destroyed; }
  int* destroyed;
};

using ElementVec = std::vector<cass::SharedRefPtr<Element> >;
using IntList = cass::CopyOnWritePtr<std::vector<int> >;

TEST(CopyOnWriteTest, SoleHolderWritesInPlace) {
  IntList list(new std::vector<int>{1, 2});
  const std::vector<int>* before = list.get();
  EXPECT_EQ(list.holders(), 1);
  list.mutable_get()->push_back(3);
  EXPECT_EQ(list.get(), before);
  EXPECT_EQ(*list, (std::vector<int>{1, 2, 3}));
}

TEST(CopyOnWriteTest, SharedHolderGivesTheWriterAPrivateCopy) {
  IntList writer(new std::vector<int>{1, 2});
  const IntList reader = writer;
  EXPECT_EQ(writer.holders(), 2);
  writer.mutable_get()->push_back(3);
  EXPECT_NE(writer.get(), reader.get());
  EXPECT_EQ(*reader, (std::vector<int>{1, 2}));
  EXPECT_EQ(*writer, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(writer.holders(), 1);
  EXPECT_EQ(reader.holders(), 1);
  // Reads through a const holder never copy.
  const std::vector<int>* seen = reader.get();
  EXPECT_EQ(reader->size(), 2u);
  EXPECT_EQ(reader.get(), seen);
}

TEST(CopyOnWriteTest, NullContainerIsNeverCopied) {
  IntList empty;
  IntList other = empty;
  // With no container there is nothing to copy, so detach does not even separate the two: they
  // still count as 2 holders.
  empty.detach();
  EXPECT_EQ(empty.get(), nullptr);
  EXPECT_EQ(empty.holders(), 2);
}

TEST(CopyOnWriteTest, SwapExchangesHoldersAndKeepsSharedOnesAlive) {
  IntList a(new std::vector<int>{1});
  IntList b(new std::vector<int>{2});
  a.swap(b);
  EXPECT_EQ(*a, std::vector<int>{2});
  EXPECT_EQ(*b, std::vector<int>{1});

  IntList c = a;
  a.swap(c); // both hold the same holder
  EXPECT_EQ(*a, std::vector<int>{2});
  EXPECT_EQ(*c, std::vector<int>{2});
  EXPECT_EQ(a.holders(), 2);
}

TEST(CopyOnWriteTest, LastHolderReleasesEveryElement) {
  int destroyed = 0;
  {
    cass::CopyOnWritePtr<ElementVec> hosts(new ElementVec());
    hosts.mutable_get()->push_back(cass::SharedRefPtr<Element>(new Element(&destroyed)));
    hosts.mutable_get()->push_back(cass::SharedRefPtr<Element>(new Element(&destroyed)));
    cass::CopyOnWritePtr<ElementVec> copy = hosts;
    EXPECT_EQ(copy->size(), 2u); // a read through a non-const holder does not copy
    EXPECT_EQ(copy.holders(), 2);
    hosts.mutable_get()->pop_back(); // detaches: the copy still holds both elements
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(copy->size(), 2u);
    // Detaching copied the vector and with it both references, then pop_back dropped one. The
    // first element is now held by hosts and copy, the second by copy alone.
    EXPECT_EQ((*copy)[0]->ref_count(), 2);
  }
  EXPECT_EQ(destroyed, 2);
}

} // namespace
