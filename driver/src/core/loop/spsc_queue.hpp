// A bounded single-producer, single-consumer queue without locks. `tail` is written only by the
// producer thread and `head` only by the consumer thread; one slot always stays empty so that a
// full queue can be told from an empty one (a queue of capacity N holds N - 1 items). The slots are
// allocated in segments as the producer first reaches them.
#ifndef QOR_SPSC_QUEUE_HPP
#define QOR_SPSC_QUEUE_HPP

#include "core/loop/mpmc_queue.hpp"

#include <atomic>
#include <cstddef>
#include <utility>

namespace cass {

template <class T> class SPSCQueue {
public:
  typedef T EntryType;

  explicit SPSCQueue(size_t size)
      : size_(queue_capacity(size)), mask_(size_ - 1), slots_(size_), tail_(0), head_(0) {}

  ~SPSCQueue() = default;

  SPSCQueue(const SPSCQueue&) = delete;
  SPSCQueue& operator=(const SPSCQueue&) = delete;

  size_t capacity() const { return size_; }
  size_t allocated_segments() const { return slots_.allocated_segments(); }
  size_t segment_count() const { return slots_.segment_count(); }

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
    // The producer allocated this slot's segment before it published the slot.
    T& slot = *slots_.find(head);
    out = std::move(slot);
    slot = T();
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
    // Out of memory for a new segment: reported like a full queue.
    T* slot = slots_.get(tail, [](T&, size_t) {});
    if (slot == nullptr) return false;
    store(*slot);
    tail_.value.store(next, std::memory_order_release);
    return true;
  }

  const size_t size_;
  const size_t mask_;
  QueueSegments<T> slots_;
  Position tail_;
  Position head_;
};

} // namespace cass

#endif
