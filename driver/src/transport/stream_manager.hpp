// Stream ids of one connection and the request callbacks that hold them. Ids are handed out round
// robin across 64-id words (a rotating start word), lowest id first within a word, so a freed id
// is not reused at once. Used on the connection's loop thread only.
#ifndef QOR_STREAM_MANAGER_HPP
#define QOR_STREAM_MANAGER_HPP

#include <sparsehash/dense_hash_map>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace cass {

template <class T> class StreamManager {
public:
  // 128 ids for protocol versions 1 and 2 (one-byte stream field), 32768 from version 3.
  explicit StreamManager(int protocol_version)
      : max_streams_(protocol_version >= 3 ? 32768 : 128), num_words_(max_streams_ / 64),
        offset_(0), words_(num_words_, ~static_cast<uint64_t>(0)), pending_(32) {
    pending_.set_empty_key(-1);
    pending_.set_deleted_key(-2);
    pending_.min_load_factor(0.2f);
    pending_.max_load_factor(0.5f);
  }

  // A free id, taken; -1 when every id is in use.
  int acquire() {
    size_t start = offset_++;
    for (size_t i = 0; i < num_words_; ++i) {
      size_t index = (start + i) % num_words_;
      uint64_t word = words_[index];
      if (word != 0) {
        int bit = __builtin_ctzll(word);
        words_[index] = word & ~(static_cast<uint64_t>(1) << bit);
        return static_cast<int>(index * 64 + static_cast<size_t>(bit));
      }
    }
    return -1;
  }

  void set_pending(int stream, T* item) { pending_[stream] = item; }

  void release(int stream) {
    if (stream < 0 || stream >= static_cast<int>(max_streams_)) return;
    pending_.erase(stream);
    words_[static_cast<size_t>(stream) / 64] |= static_cast<uint64_t>(1) << (stream % 64);
  }

  // The item holding the id, or null; the id stays taken.
  T* get_pending(int stream) const {
    typename google::dense_hash_map<int32_t, T*>::const_iterator it = pending_.find(stream);
    return stream < 0 || it == pending_.end() ? nullptr : it->second;
  }

  // The item holding the id, released with it; false (nothing changes) when no item holds it.
  bool get_pending_and_release(int stream, T** item) {
    typename google::dense_hash_map<int32_t, T*>::iterator it = pending_.find(stream);
    if (stream < 0 || it == pending_.end()) return false;
    *item = it->second;
    release(stream);
    return true;
  }

  size_t max_streams() const { return max_streams_; }
  size_t in_flight() const { return pending_.size(); }
  size_t available_streams() const { return max_streams_ - pending_.size(); }

private:
  const size_t max_streams_;
  const size_t num_words_;
  size_t offset_;
  std::vector<uint64_t> words_; // a set bit is a free id
  google::dense_hash_map<int32_t, T*> pending_;
};

} // namespace cass

#endif
