// A bounded multi-producer, multi-consumer queue without locks: every cell carries a sequence
// number that tells producers and consumers whose turn the cell is. Producers never block and
// never allocate; a full queue is reported to the caller, who still owns the item.
#ifndef QOR_MPMC_QUEUE_HPP
#define QOR_MPMC_QUEUE_HPP

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace cass {

// Each position sits on a cache line of its own so that producers and consumers do not bounce
// one line between them.
static const size_t QUEUE_CACHE_LINE_SIZE = 64;

// The capacity of a queue asked to hold `size` items: the next power of two at or above it, at
// least 2. Requests that cannot be rounded within size_t are clamped to the largest power of two.
inline size_t queue_capacity(size_t size) {
  size_t capacity = 2;
  const size_t largest = (static_cast<size_t>(1) << (sizeof(size_t) * 8 - 1));
  while (capacity < size) {
    if (capacity >= largest) break;
    capacity <<= 1;
  }
  return capacity;
}

template <class T> class MPMCQueue {
public:
  using EntryType = T;

  explicit MPMCQueue(size_t size)
      : size_(queue_capacity(size)), mask_(size_ - 1), buffer_(new Cell[size_]), tail_(0),
        head_(0) {
    for (size_t i = 0; i < size_; ++i) {
      buffer_[i].sequence.store(static_cast<int64_t>(i), std::memory_order_relaxed);
    }
  }

  // Items still queued are destroyed with their cells (an item that owns a reference drops it).
  ~MPMCQueue() { delete[] buffer_; }

  MPMCQueue(const MPMCQueue&) = delete;
  MPMCQueue& operator=(const MPMCQueue&) = delete;

  size_t capacity() const { return size_; }

  // False when the queue is full; the item is then left untouched.
  bool enqueue(const T& item) {
    return enqueue_with([&](T& slot) { slot = item; });
  }
  bool enqueue(T&& item) {
    return enqueue_with([&](T& slot) { slot = std::move(item); });
  }

  // False when the queue is empty.
  bool dequeue(T& out) {
    uint64_t pos = head_.value.load(std::memory_order_relaxed);
    for (;;) {
      Cell* cell = &buffer_[pos & mask_];
      int64_t seq = cell->sequence.load(std::memory_order_acquire);
      int64_t dif = seq - static_cast<int64_t>(pos + 1);
      if (dif == 0) {
        if (head_.value.compare_exchange_weak(pos, pos + 1, std::memory_order_seq_cst,
                                              std::memory_order_relaxed)) {
          out = std::move(cell->item);
          cell->item = T();
          // The cell becomes a producer's again one lap later.
          cell->sequence.store(static_cast<int64_t>(pos + mask_ + 1), std::memory_order_release);
          return true;
        }
        // pos now holds the value found; try again with it.
      } else if (dif < 0) {
        return false;
      } else {
        pos = head_.value.load(std::memory_order_relaxed);
      }
    }
  }

  // Only a hint when other threads are active.
  bool is_empty() const {
    uint64_t pos = head_.value.load(std::memory_order_acquire);
    const Cell& cell = buffer_[pos & mask_];
    return cell.sequence.load(std::memory_order_acquire) - static_cast<int64_t>(pos + 1) < 0;
  }

private:
  struct Cell {
    Cell() : sequence(0), item() {}
    std::atomic<int64_t> sequence;
    T item;
  };

  struct alignas(QUEUE_CACHE_LINE_SIZE) Position {
    explicit Position(uint64_t v) : value(v) {}
    std::atomic<uint64_t> value;
  };

  template <class Store> bool enqueue_with(Store store) {
    uint64_t pos = tail_.value.load(std::memory_order_relaxed);
    for (;;) {
      Cell* cell = &buffer_[pos & mask_];
      int64_t seq = cell->sequence.load(std::memory_order_acquire);
      int64_t dif = seq - static_cast<int64_t>(pos);
      if (dif == 0) {
        if (tail_.value.compare_exchange_weak(pos, pos + 1, std::memory_order_seq_cst,
                                              std::memory_order_relaxed)) {
          store(cell->item);
          // Publishes the item: a consumer's acquire load of the sequence sees it complete.
          cell->sequence.store(static_cast<int64_t>(pos + 1), std::memory_order_release);
          return true;
        }
      } else if (dif < 0) {
        return false;
      } else {
        pos = tail_.value.load(std::memory_order_relaxed);
      }
    }
  }

  const size_t size_;
  const size_t mask_;
  Cell* const buffer_;
  Position tail_;
  Position head_;
};

} // namespace cass

#endif
