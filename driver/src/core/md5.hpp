// MD5 (RFC 1321), incremental. Used to derive a UUID node from host data and as the random
// partitioner's token hash; never as a security measure.
#ifndef QOR_MD5_HPP
#define QOR_MD5_HPP

#include <cstddef>
#include <cstdint>

namespace cass {

class Md5 {
public:
  static const size_t DIGEST_SIZE = 16;

  Md5();

  // Any number of bytes, in any number of calls; whole 64-byte blocks are processed as they fill.
  void update(const void* data, size_t size);
  // Pads, writes the 16-byte digest and wipes the state. Start a new Md5 for the next digest.
  void final(uint8_t* digest);

private:
  void process(const uint8_t* block);

  uint32_t a_, b_, c_, d_;
  uint64_t total_size_; // bytes seen so far
  uint8_t buffer_[64];  // the partial block
};

} // namespace cass

#endif
