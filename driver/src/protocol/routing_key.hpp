// A request's routing key: the bytes the partitioner hashes to find the replicas. Kept inside the
// object up to 64 bytes (an int, a uuid, a few short components), so that routing a request
// takes nothing from the heap.
#ifndef QOR_ROUTING_KEY_HPP
#define QOR_ROUTING_KEY_HPP

#include "core/fixed_vector.hpp"
#include "core/string_ref.hpp"

#include <cstring>

namespace cass {

class RoutingKey {
public:
  const char* data() const { return bytes_.data(); }
  size_t size() const { return bytes_.size(); }
  StringRef ref() const { return StringRef(bytes_.data(), bytes_.size()); }
  std::string to_string() const { return std::string(bytes_.data(), bytes_.size()); }

  void clear() { bytes_.clear(); }
  void reserve(size_t size) { bytes_.reserve(size); }
  void append(const char* data, size_t size) {
    if (size == 0) return;
    size_t at = bytes_.size();
    bytes_.resize(at + size);
    std::memcpy(bytes_.data() + at, data, size);
  }
  void assign(const char* data, size_t size) {
    bytes_.clear();
    append(data, size);
  }
  void push_back(char c) { bytes_.push_back(c); }

private:
  FixedVector<char, 64> bytes_;
};

} // namespace cass

#endif
