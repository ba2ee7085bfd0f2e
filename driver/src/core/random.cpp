/*
 * Seeds and runs a 64-bit pseudo-random generator. fill_random reads the system's randomness; when
 * it fails, get_random_seed mixes a seed from the clock, the process id and the fallback. Random
 * hands its seed to MT19937_64 and reduces the draws to a range.
 */
#include "core/random.hpp"

#include "core/logger.hpp"
#include "core/loop/get_time.hpp"

#include <sys/random.h>
#include <unistd.h>

#include <cerrno>

namespace cass {

namespace {

// splitmix64's finaliser: spreads every input bit over the whole word.
uint64_t mix64(uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

int fill_random(void* output, size_t size) {
  char* out = static_cast<char*>(output);
  size_t done = 0;
  // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop goes
  // on from done until the buffer is full.
  while (done < size) {
    ssize_t n = getrandom(out + done, size - done, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<size_t>(n);
  }
  return 0;
}

} // namespace

bool get_random_bytes(void* output, size_t size) {
  return fill_random(output, size) == 0;
}

uint64_t get_random_seed(uint64_t fallback) {
  uint64_t seed = 0;
  int error = fill_random(&seed, sizeof(seed));
  if (error == 0) return seed;
  LOG_CRITICAL("An error occurred attempting to generate random data: 0x%x",
               static_cast<unsigned>(error));
  // Mixed at each step because Random passes a reading of the same clock as the fallback: a plain
  // XOR of two close readings would cancel most of their bits.
  return mix64(fallback ^ mix64(get_time_monotonic_ns() ^ mix64(static_cast<uint64_t>(getpid()))));
}

MT19937_64::MT19937_64(uint64_t seed) {
  this->seed(seed);
}

void MT19937_64::seed(uint64_t seed) {
  state_[0] = seed;
  for (int i = 1; i < N; ++i) {
    state_[i] =
        6364136223846793005ULL * (state_[i - 1] ^ (state_[i - 1] >> 62)) + static_cast<uint64_t>(i);
  }
  // Marks the state as used up, so the first draw regenerates it.
  index_ = N;
}

uint64_t MT19937_64::operator()() {
  static const int M = 156;
  static const uint64_t MATRIX_A = 0xB5026F5AA96619E9ULL;
  static const uint64_t UPPER_MASK = 0xFFFFFFFF80000000ULL;
  static const uint64_t LOWER_MASK = 0x7FFFFFFFULL;

  if (index_ >= N) {
    // Works in place and in order: from i = 156 on, (i + M) % N refers to words this pass has
    // already replaced.
    for (int i = 0; i < N; ++i) {
      uint64_t x = (state_[i] & UPPER_MASK) | (state_[(i + 1) % N] & LOWER_MASK);
      uint64_t next = state_[(i + M) % N] ^ (x >> 1);
      if (x & 1) next ^= MATRIX_A;
      state_[i] = next;
    }
    index_ = 0;
  }

  uint64_t x = state_[index_++];
  x ^= (x >> 29) & 0x5555555555555555ULL;
  x ^= (x << 17) & 0x71D67FFFEDA60000ULL;
  x ^= (x << 37) & 0xFFF7EEE000000000ULL;
  x ^= x >> 43;
  return x;
}

Random::Random() : mt_(get_random_seed(get_time_monotonic_ns())) {}

uint64_t Random::next(uint64_t max) {
  if (max == 0) return 0;
  // A multiple of max: for max 10 the limit ends in 610 and UINT64_MAX in 615, so the top six
  // values are redrawn.
  const uint64_t limit = UINT64_MAX - (UINT64_MAX % max);
  uint64_t r;
  do {
    r = mt_();
  } while (r >= limit);
  return r % max;
}

} // namespace cass
