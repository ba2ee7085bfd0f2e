#include "core/loop/timer.hpp"

namespace cass {

int Timer::start(uv_loop_t* loop, uint64_t timeout_ms, void* data, Callback callback) {
  if (handle_ == nullptr) {
    uv_timer_t* handle = new uv_timer_t;
    int rc = uv_timer_init(loop, handle);
    if (rc != 0) {
      delete handle;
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
  delete reinterpret_cast<uv_timer_t*>(handle);
}

} // namespace cass
