// The pool of 41 spin locks that guards per-host latency records. A record is guarded by the
// lock at (its memory address modulo 41); the guarded work is a few arithmetic operations, so
// there is no back-off and no fairness.
#ifndef QOR_LOCK_POOL_HPP
#define QOR_LOCK_POOL_HPP

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace cass {

// 1 = free, 0 = held; alone on its cache line so that neighbouring locks never contend.
struct alignas(64) SpinLock {
  constexpr SpinLock() : flag(1) {}

  void lock() {
    while (flag.exchange(0, std::memory_order_acquire) == 0) {
    }
  }
  void unlock() { flag.store(1, std::memory_order_release); }

  std::atomic<uint32_t> flag;
};

static_assert(sizeof(SpinLock) == 64, "one lock per cache line");

const size_t LOCK_POOL_SIZE = 41;

// Constant-initialised: every lock is free before any code of the process runs.
extern SpinLock lock_pool[LOCK_POOL_SIZE];

inline SpinLock& lock_for(const void* record) {
  return lock_pool[reinterpret_cast<uintptr_t>(record) % LOCK_POOL_SIZE];
}

// Holds the lock of a record for a scope.
class ScopedSpinLock {
public:
  explicit ScopedSpinLock(const void* record) : lock_(lock_for(record)) { lock_.lock(); }
  ~ScopedSpinLock() { lock_.unlock(); }
  ScopedSpinLock(const ScopedSpinLock&) = delete;
  ScopedSpinLock& operator=(const ScopedSpinLock&) = delete;

private:
  SpinLock& lock_;
};

} // namespace cass

#endif
