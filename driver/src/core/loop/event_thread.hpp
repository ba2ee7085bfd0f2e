// A loop thread fed by a bounded multi-producer event queue: any thread sends an event, the
// loop's async callback drains the queue and hands each event to on_event in order.
#ifndef QOR_EVENT_THREAD_HPP
#define QOR_EVENT_THREAD_HPP

#include "core/loop/async_queue.hpp"
#include "core/loop/loop_thread.hpp"
#include "core/loop/mpmc_queue.hpp"

#include <cstddef>
#include <memory>

namespace cass {

template <class E> class EventThread : public LoopThread {
public:
  using EventQueue = AsyncQueue<MPMCQueue<E>>;

  EventThread() {}
  // The queue, and any events still in it, goes before the loop part is destroyed.
  virtual ~EventThread() { event_queue_.reset(); }

  // Initialises the loop, then a new event queue of (at least) `queue_size` replaces any
  // previous one (whose handle must have been closed). 0 or the first library error.
  int init(size_t queue_size) {
    int rc = LoopThread::init();
    if (rc != 0) return rc;
    event_queue_.reset(new EventQueue(queue_size));
    return event_queue_->init(loop(), this, on_async);
  }

  // Any thread. False when the queue is full (or there is none yet); the event is then not
  // delivered.
  bool send_event_async(const E& event) {
    if (!event_queue_) return false;
    return event_queue_->enqueue(event);
  }

  // Loop thread: closes the wake-up handle so that the loop may end. Events sent afterwards are
  // never delivered; owners stop their producers first.
  void close_handles() {
    if (event_queue_) event_queue_->close_handles();
  }

protected:
  // Loop thread: one event, in the order of its producer.
  virtual void on_event(const E& event) = 0;

private:
  static void on_async(uv_async_t* handle) {
    EventThread* thread = static_cast<EventThread*>(handle->data);
    E event;
    while (thread->event_queue_->dequeue(event)) {
      thread->on_event(event);
    }
  }

  std::unique_ptr<EventQueue> event_queue_;
};

} // namespace cass

#endif
