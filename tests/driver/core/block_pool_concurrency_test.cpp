#include "core/block_pool.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using cass::BlockPool;

// A pooled object carrying the number it was made with, written over its whole size.
struct Parcel : public cass::PooledObject {
  explicit Parcel(uint32_t n) : number(n) {
    std::memset(bytes, static_cast<int>(n & 0xff), sizeof bytes);
  }
  bool intact() const {
    for (unsigned char b : bytes)
      if (b != (number & 0xff)) return false;
    return true;
  }
  uint32_t number;
  unsigned char bytes[100 + 37];
};

// Producers make parcels and hand them to consumers, which check and free them, the way requests
// and responses cross between application and IO threads; producers come and go, so caches are
// left by ended threads and adopted by new ones while blocks are still being returned to them.
TEST(BlockPoolConcurrencyTest, ParcelsCrossThreadsIntactWhileThreadsComeAndGo) {
  std::mutex mutex;
  std::vector<Parcel*> shelf;
  std::atomic<bool> producing{true};
  std::atomic<uint64_t> checked{0}, broken{0};

  std::vector<std::thread> consumers;
  for (int c = 0; c < 2; ++c) {
    consumers.emplace_back([&] {
      while (true) {
        Parcel* parcel = nullptr;
        {
          std::lock_guard<std::mutex> lock(mutex);
          if (!shelf.empty()) {
            parcel = shelf.back();
            shelf.pop_back();
          }
        }
        if (parcel == nullptr) {
          if (!producing.load()) {
            std::lock_guard<std::mutex> lock(mutex);
            if (shelf.empty()) return;
            continue;
          }
          std::this_thread::yield();
          continue;
        }
        if (!parcel->intact()) broken.fetch_add(1);
        checked.fetch_add(1);
        delete parcel;
        // Consumers allocate too, so their own caches are used while others return to them.
        delete new Parcel(7);
      }
    });
  }

  const int generations = 20, producers = 3, parcels = 300;
  for (int g = 0; g < generations; ++g) {
    std::vector<std::thread> batch;
    for (int p = 0; p < producers; ++p) {
      batch.emplace_back([&, g, p] {
        for (int i = 0; i < parcels; ++i) {
          Parcel* parcel = new Parcel(static_cast<uint32_t>(g * 100000 + p * 1000 + i));
          std::lock_guard<std::mutex> lock(mutex);
          shelf.push_back(parcel);
        }
      });
    }
    for (std::thread& t : batch)
      t.join();
  }
  producing = false;
  for (std::thread& t : consumers)
    t.join();
  EXPECT_EQ(static_cast<uint64_t>(generations * producers * parcels), checked.load());
  EXPECT_EQ(0u, broken.load());
}

} // namespace
