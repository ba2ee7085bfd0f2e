#include "core/loop/timer.hpp"

#include "core/block_pool.hpp"

#include <new>

namespace cass {

int Timer::start(uv_loop_t* loop, uint64_t timeout_ms, void* data, Callback callback) {
  if (handle_ == nullptr) {
    // Every request starts one: its handle comes from the loop thread's block pool.
    void* block = BlockPool::allocate(sizeof(uv_timer_t));
    if (block == nullptr) return UV_ENOMEM;
    uv_timer_t* handle = new (block) uv_timer_t;
    int rc = uv_timer_init(loop, handle);
    if (rc != 0) {
      BlockPool::deallocate(handle);
      return rc;
    }
    handle->data = this;
    handle_ = handle;
  }
  data_ = data;
  callback_ = callback;
  int rc = uv_timer_start(handle_, on_timeout, timeout_ms, 0);
  if (rc != 0) stop();
  return rc;
}

void Timer::stop() {
  if (handle_ != nullptr) {
    // The handle's memory outlives the timer object until the loop has finished closing it.
    handle_->data = nullptr;
    uv_close(reinterpret_cast<uv_handle_t*>(handle_), on_close);
    handle_ = nullptr;
  }
}

void Timer::on_timeout(uv_timer_t* handle) {
  Timer* timer = static_cast<Timer*>(handle->data);
  if (timer == nullptr) return;
  timer->stop();
  if (timer->callback_ != nullptr) timer->callback_(timer);
}

void Timer::on_close(uv_handle_t* handle) {
  BlockPool::deallocate(handle);
}

} // namespace cass
