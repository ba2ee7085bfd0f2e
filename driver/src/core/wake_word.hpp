// A word that threads sleep on until it is set once: the wake-up of a future. A waiter that finds
// the word set takes no lock and makes no system call; the setter makes one only when a waiter is
// actually asleep. Everything the setter wrote before set() is visible to a thread that has seen
// the word set (through is_set, wait or wait_until).
//
// Linux futexes: the word is the futex, and a sleeper count spares the setter the wake-up call
// when nobody sleeps (both sides use sequentially consistent operations, so either the setter
// sees the sleeper or the sleeper sees the word set before it sleeps).
#ifndef QOR_WAKE_WORD_HPP
#define QOR_WAKE_WORD_HPP

#include <atomic>
#include <cstdint>

namespace cass {

class WakeWord {
public:
  WakeWord() = default;
  WakeWord(const WakeWord&) = delete;
  WakeWord& operator=(const WakeWord&) = delete;

  bool is_set() const { return word_.load(std::memory_order_acquire) != 0; }
  // Once; later calls change nothing. Wakes every sleeper.
  void set();
  // Until set.
  void wait();
  // Until set (true) or until the monotonic clock (uv_hrtime, nanoseconds) reaches deadline_ns
  // (false). UINT64_MAX never comes.
  bool wait_until(uint64_t deadline_ns);
  // Wakes the sleepers without setting the word: they look, find it unset and sleep on (what a
  // signal or a spurious wake-up does; tests use it).
  void wake_sleepers() { futex_wake(); }

private:
  void futex_wake();

  std::atomic<uint32_t> word_{0};
  std::atomic<uint32_t> sleepers_{0};
};

} // namespace cass

#endif
