#include "core/block_pool.hpp"
#include "core/buffer.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using cass::BlockPool;

TEST(BlockPoolTest, BlocksHoldWhatWasAskedAndAreAlignedForAnyObject) {
  const size_t sizes[] = {0, 1, 63, 64, 65, 500, 1023, 1024, 1025, 5000, 1 << 20};
  for (size_t size : sizes) {
    void* block = BlockPool::allocate(size);
    ASSERT_NE(nullptr, block) << size;
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(block) % alignof(std::max_align_t)) << size;
    EXPECT_GE(BlockPool::capacity(block), size);
    if (size > BlockPool::MAX_POOLED_SIZE) {
      EXPECT_EQ(size, BlockPool::capacity(block));
    }
    if (size > 0) std::memset(block, 0xab, size);
    // Once fitted to its whole capacity every byte of it may be used.
    BlockPool::fit(block, BlockPool::capacity(block));
    std::memset(block, 0xcd, BlockPool::capacity(block));
    BlockPool::deallocate(block);
  }
  BlockPool::deallocate(nullptr);
}

// A thread keeps the blocks it frees for its next allocations, up to a bound, and never keeps a
// heap block.
TEST(BlockPoolTest, FreedBlocksAreReusedByTheirThreadUpToABound) {
  std::thread worker([] {
    const size_t size = 200;
    std::vector<void*> blocks;
    for (int i = 0; i < 1000; ++i)
      blocks.push_back(BlockPool::allocate(size));
    std::set<void*> freed(blocks.begin(), blocks.end());
    for (void* block : blocks)
      BlockPool::deallocate(block);
    size_t kept = BlockPool::cached_blocks(size);
    EXPECT_GT(kept, 0u);
    EXPECT_LT(kept, 1000u);
    for (size_t i = 0; i < kept; ++i) {
      void* block = BlockPool::allocate(size);
      EXPECT_EQ(1u, freed.count(block)) << i;
      BlockPool::deallocate(block);
    }
    void* large = BlockPool::allocate(BlockPool::MAX_POOLED_SIZE + 1);
    BlockPool::deallocate(large);
    EXPECT_EQ(0u, BlockPool::cached_blocks(BlockPool::MAX_POOLED_SIZE + 1));
  });
  worker.join();
}

// Blocks freed on another thread go back to the thread that allocated them, which takes them
// over once its own free blocks are used up.
TEST(BlockPoolTest, BlocksFreedElsewhereReturnToTheirOwner) {
  const size_t size = 700;
  std::vector<void*> blocks;
  std::set<void*> returned;
  std::thread owner([&] {
    for (int i = 0; i < 32; ++i)
      blocks.push_back(BlockPool::allocate(size));
    returned.insert(blocks.begin(), blocks.end());
    std::thread other([&] {
      for (void* block : blocks)
        BlockPool::deallocate(block);
    });
    other.join();
    EXPECT_EQ(0u, BlockPool::cached_blocks(size));
    std::set<void*> again;
    for (size_t i = 0; i < returned.size(); ++i)
      again.insert(BlockPool::allocate(size));
    EXPECT_EQ(returned, again);
    for (void* block : again)
      BlockPool::deallocate(block);
  });
  owner.join();
}

TEST(BlockPoolTest, RefBufferGrowsAcrossClassesKeepingItsBytes) {
  std::string expected;
  cass::RefBuffer* buffer = cass::RefBuffer::create(10);
  std::memcpy(buffer->data(), "0123456789", 10);
  expected = "0123456789";
  const size_t sizes[] = {10, 60, 61, 300, 1020, 1021, 4000, 70000};
  size_t filled = 10;
  for (size_t size : sizes) {
    cass::RefBuffer* grown = cass::RefBuffer::try_resize(buffer, filled, size);
    ASSERT_NE(nullptr, grown) << size;
    buffer = grown;
    ASSERT_EQ(expected, std::string(buffer->data(), filled)) << size;
    for (; filled < size; ++filled) {
      char c = static_cast<char>('a' + filled % 26);
      buffer->data()[filled] = c;
      expected.push_back(c);
    }
  }
  EXPECT_EQ(expected, std::string(buffer->data(), filled));
  buffer->dec_ref();
}

#if defined(__SANITIZE_ADDRESS__)
// A free block is poisoned: a use after free of a pooled object is still caught.
TEST(BlockPoolDeathTest, UseOfAFreedBlockIsReported) {
  EXPECT_DEATH(
      {
        char* block = static_cast<char*>(BlockPool::allocate(100));
        BlockPool::deallocate(block);
        volatile char c = block[10];
        (void)c;
      },
      "use-after-poison");
}

// The slack of a class past the size asked for is as unaddressable as the end of a heap block,
// also after a buffer grew in place.
TEST(BlockPoolDeathTest, ReadPastTheSizeAskedForIsReported) {
  char* block = static_cast<char*>(BlockPool::allocate(100));
  block[99] = 1;
  EXPECT_DEATH(
      {
        volatile char c = block[100];
        (void)c;
      },
      "use-after-poison");
  BlockPool::deallocate(block);
  cass::RefBuffer* buffer = cass::RefBuffer::create(20);
  buffer = cass::RefBuffer::try_resize(buffer, 20, 40);
  ASSERT_NE(nullptr, buffer);
  buffer->data()[39] = 1;
  EXPECT_DEATH(
      {
        volatile char c = buffer->data()[40];
        (void)c;
      },
      "use-after-poison");
  buffer->dec_ref();
}
#endif

} // namespace
