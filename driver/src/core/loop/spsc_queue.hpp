// A bounded single-producer, single-consumer queue without locks. `tail` is written only by the
// producer thread and `head` only by the consumer thread; one slot always stays empty so that a
// full queue can be told from an empty one (a queue of capacity N holds N - 1 items).
#ifndef QOR_SPSC_QUEUE_HPP
#define QOR_SPSC_QUEUE_HPP

#include "core/loop/mpmc_queue.hpp"

#include <atomic>
#include <cstddef>
#include <utility>

namespace cass {

template <class T> class SPSCQueue {
public:
  using EntryType = T;

  explicit SPSCQueue(size_t size)
      : size_(queue_capacity(size)), mask_(size_ - 1), buffer_(new T[size_]), tail_(0), head_(0) {}

  ~SPSCQueue() { delete[] buffer_; }

  SPSCQueue(const SPSCQueue&) = delete;
  SPSCQueue& operator=(const SPSCQueue&) = delete;

  size_t capacity() const { return size_; }

  // Producer thread only. False when the queue is full; the item is then left untouched.
  bool enqueue(const T& item) {
    return enqueue_with([&](T& slot) { slot = item; });
  }
  bool enqueue(T&& item) {
    return enqueue_with([&](T& slot) { slot = std::move(item); });
  }

  // Consumer thread only. False when the queue is empty.
  bool dequeue(T& out) {
    size_t head = head_.value.load(std::memory_order_relaxed);
    if (head == tail_.value.load(std::memory_order_acquire)) return false;
    out = std::move(buffer_[head]);
    buffer_[head] = T();
    head_.value.store((head + 1) & mask_, std::memory_order_release);
    return true;
  }

  // Only a hint when the other side is active.
  bool is_empty() const {
    return head_.value.load(std::memory_order_acquire) ==
           tail_.value.load(std::memory_order_acquire);
  }

private:
  struct alignas(QUEUE_CACHE_LINE_SIZE) Position {
    explicit Position(size_t v) : value(v) {}
    std::atomic<size_t> value;
  };

  template <class Store> bool enqueue_with(Store store) {
    size_t tail = tail_.value.load(std::memory_order_relaxed);
    size_t next = (tail + 1) & mask_;
    if (next == head_.value.load(std::memory_order_acquire)) return false;
    store(buffer_[tail]);
    tail_.value.store(next, std::memory_order_release);
    return true;
  }

  const size_t size_;
  const size_t mask_;
  T* const buffer_;
  Position tail_;
  Position head_;
};

} // namespace cass

#endif
