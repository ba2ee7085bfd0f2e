// A one-shot timer on one event loop, used only on that loop's thread. A timer runs while it
// holds a libuv handle; stop and expiry both close the handle, so the callback runs at most once
// per start and may start the timer again (a new handle is made).
#ifndef QOR_TIMER_HPP
#define QOR_TIMER_HPP

#include <uv.h>

#include <cstdint>

namespace cass {

class Timer {
public:
  using Callback = void (*)(Timer* timer);

  Timer() : handle_(nullptr), data_(nullptr), callback_(nullptr) {}
  // Stops the timer; must run on the loop's thread like every other call.
  ~Timer() { stop(); }

  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  // Starts the timer, or restarts a running one with the new timeout, data and callback.
  // Returns 0 or the library's error (the timer is then idle).
  int start(uv_loop_t* loop, uint64_t timeout_ms, void* data, Callback callback);

  // The callback will not run. Stopping an idle timer does nothing.
  void stop();

  bool is_running() const { return handle_ != nullptr; }
  void* data() const { return data_; }

private:
  static void on_timeout(uv_timer_t* handle);
  static void on_close(uv_handle_t* handle);

  uv_timer_t* handle_;
  void* data_;
  Callback callback_;
};

} // namespace cass

#endif
