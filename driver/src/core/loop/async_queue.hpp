// A bounded queue paired with the async wake-up of the event loop that consumes it.
//
// Producers (any thread) enqueue and then send the wake-up; sends coalesce, so the consumer's
// callback always drains the queue until it is empty. The handle belongs to the consumer's loop:
// init, the callback and close_handles run on that loop's thread, only the send may come from
// elsewhere. The owner frees the queue after its handle has closed (the loop has ended); freeing
// destroys any items still queued.
#ifndef QOR_ASYNC_QUEUE_HPP
#define QOR_ASYNC_QUEUE_HPP

#include <uv.h>

#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_THREAD__)
#define QOR_TSAN_BUILD 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define QOR_TSAN_BUILD 1
#endif
#endif

namespace cass {

// A full (sequentially consistent) fence. ThreadSanitizer does not model fences, so its builds use
// a sequentially consistent read-modify-write, which orders the same way on the hardware it runs
// on and which it does understand.
inline void full_memory_fence() {
#if defined(QOR_TSAN_BUILD)
  static std::atomic<int> fence(0);
  fence.fetch_add(0, std::memory_order_seq_cst);
#else
  std::atomic_thread_fence(std::memory_order_seq_cst);
#endif
}

template <class Q> class AsyncQueue {
public:
  using EntryType = typename Q::EntryType;

  explicit AsyncQueue(size_t size) : is_initialized_(false), queue_(size) { async_.data = nullptr; }

  AsyncQueue(const AsyncQueue&) = delete;
  AsyncQueue& operator=(const AsyncQueue&) = delete;

  // Loop thread. `data` is what the callback finds in its handle's data pointer.
  int init(uv_loop_t* loop, void* data, uv_async_cb async_cb) {
    async_.data = data;
    int rc = uv_async_init(loop, &async_, async_cb);
    is_initialized_ = (rc == 0);
    return rc;
  }

  // Loop thread. The handle must be closed before the loop can end.
  void close_handles() {
    if (is_initialized_ && !uv_is_closing(reinterpret_cast<uv_handle_t*>(&async_))) {
      uv_close(reinterpret_cast<uv_handle_t*>(&async_), nullptr);
    }
  }

  // Any producer thread. On success the full fence orders the store before the send, so a
  // consumer that found the queue empty is always woken again for this item.
  bool enqueue(const EntryType& item) {
    if (!queue_.enqueue(item)) return false;
    wake();
    return true;
  }
  bool enqueue(EntryType&& item) {
    if (!queue_.enqueue(static_cast<EntryType&&>(item))) return false;
    wake();
    return true;
  }

  // The consumer's loop thread (or a thread running its loop for it), which drains the queue
  // itself: no wake-up.
  bool enqueue_quiet(const EntryType& item) { return queue_.enqueue(item); }

  // Consumer (loop) thread.
  bool dequeue(EntryType& out) { return queue_.dequeue(out); }

  bool is_empty() const { return queue_.is_empty(); }
  size_t capacity() const { return queue_.capacity(); }
  uv_async_t* handle() { return &async_; }

private:
  void wake() {
    full_memory_fence();
    uv_async_send(&async_);
  }

  uv_async_t async_;
  bool is_initialized_;
  Q queue_;
};

} // namespace cass

#endif
