// Random numbers for the driver's own choices (start positions of query plans, UUID nodes and
// clock sequences): the 64-bit Mersenne Twister, seeded from the operating system.
#ifndef QOR_RANDOM_HPP
#define QOR_RANDOM_HPP

#include <cstddef>
#include <cstdint>

namespace cass {

// 8 bytes from getrandom(2). Should that fail, the failure is logged and the result mixes the
// fallback with the monotonic clock and the process id, so two processes never share a seed.
uint64_t get_random_seed(uint64_t fallback);

// Fills the buffer from getrandom(2); false (nothing logged) when the source fails.
bool get_random_bytes(void* output, size_t size);

// MT19937-64: 312 words of state, the reference seeding and tempering.
class MT19937_64 {
public:
  explicit MT19937_64(uint64_t seed = 5489);

  void seed(uint64_t seed);
  uint64_t operator()();

private:
  static const int N = 312;
  uint64_t state_[N];
  int index_;
};

// One instance per session, used only on the session loop thread: it has no lock.
class Random {
public:
  // Seeded once: get_random_seed with the monotonic clock as the fallback.
  Random();
  explicit Random(uint64_t seed) : mt_(seed) {}

  // A uniform number in [0, max); max must not be 0 (0 is returned then). Draws above the
  // largest multiple of max are thrown away so that no result is favoured.
  uint64_t next(uint64_t max);

private:
  MT19937_64 mt_;
};

} // namespace cass

#endif
