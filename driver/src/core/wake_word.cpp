#include "core/wake_word.hpp"

#include <uv.h>

#include <climits>
#include <ctime>

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace cass {

namespace {

static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t) &&
                  std::atomic<uint32_t>::is_always_lock_free,
              "the futex word must be a plain 32-bit word");

uint32_t* futex_address(std::atomic<uint32_t>* word) {
  return reinterpret_cast<uint32_t*>(word);
}

// Sleeps while the word is still 0, at most `timeout` (null: no limit). Returns on a wake-up, a
// signal, the timeout or a word that has changed already; the caller looks again.
void futex_wait_while_zero(std::atomic<uint32_t>* word, const struct timespec* timeout) {
  syscall(SYS_futex, futex_address(word), FUTEX_WAIT_PRIVATE, 0, timeout, nullptr, 0);
}

// One sleep lasts at most this long; the loop goes back to sleep until the deadline.
const uint64_t MAX_SINGLE_WAIT_NS = 3600ULL * 1000 * 1000 * 1000;

} // namespace

void WakeWord::futex_wake() {
  syscall(SYS_futex, futex_address(&word_), FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
}

void WakeWord::set() {
  word_.store(1, std::memory_order_seq_cst);
  if (sleepers_.load(std::memory_order_seq_cst) != 0) futex_wake();
}

void WakeWord::wait() {
  if (is_set()) return;
  sleepers_.fetch_add(1, std::memory_order_seq_cst);
  while (word_.load(std::memory_order_seq_cst) == 0)
    futex_wait_while_zero(&word_, nullptr);
  sleepers_.fetch_sub(1, std::memory_order_relaxed);
}

bool WakeWord::wait_until(uint64_t deadline_ns) {
  if (is_set()) return true;
  sleepers_.fetch_add(1, std::memory_order_seq_cst);
  bool set = true;
  while (word_.load(std::memory_order_seq_cst) == 0) {
    uint64_t now = uv_hrtime();
    if (now >= deadline_ns) {
      set = false;
      break;
    }
    uint64_t remaining = deadline_ns - now;
    if (remaining > MAX_SINGLE_WAIT_NS) remaining = MAX_SINGLE_WAIT_NS;
    struct timespec timeout;
    timeout.tv_sec = static_cast<time_t>(remaining / 1000000000ULL);
    timeout.tv_nsec = static_cast<long>(remaining % 1000000000ULL);
    futex_wait_while_zero(&word_, &timeout);
  }
  sleepers_.fetch_sub(1, std::memory_order_relaxed);
  return set;
}

} // namespace cass
