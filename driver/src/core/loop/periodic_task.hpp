// Work run on the event library's thread pool at a fixed period, started and stopped on the
// loop's thread. At most one work item is in flight: a tick that finds the previous item still
// queued or running is dropped.
//
// Lifetime: the running timer and a work item in flight each hold a reference, so the task lives
// until it has been stopped, its timer closed and its last work item completed; the release
// callback runs then (on the loop thread, or wherever the owner drops the last reference).
#ifndef QOR_PERIODIC_TASK_HPP
#define QOR_PERIODIC_TASK_HPP

#include "core/ref_counted.hpp"

#include <uv.h>

#include <cstdint>

namespace cass {

class PeriodicTask : public RefCounted<PeriodicTask> {
public:
  using Callback = void (*)(PeriodicTask* task);

  // Starts the timer on the loop (on the loop's thread); the first work runs one period after
  // the start. work runs on a thread-pool thread, after_work (may be null) on the loop thread
  // after each work item, release (may be null) when the task is freed. Null when the timer
  // cannot be started (the release callback is not called then). A period of 0 runs every
  // millisecond.
  static SharedRefPtr<PeriodicTask> start(uv_loop_t* loop, uint64_t period_ms, void* data,
                                          Callback work, Callback after_work, Callback release);

  ~PeriodicTask();

  PeriodicTask(const PeriodicTask&) = delete;
  PeriodicTask& operator=(const PeriodicTask&) = delete;

  // On the loop thread: no new work is queued and the timer is closed; a work item in flight
  // still completes (its after_work is skipped). Stopping twice does nothing.
  void stop();

  void* data() const { return data_; }

private:
  PeriodicTask(void* data, Callback work, Callback after_work, Callback release);

  static void on_timer(uv_timer_t* handle);
  static void on_close(uv_handle_t* handle);
  static void on_work(uv_work_t* request);
  static void on_after_work(uv_work_t* request, int status);

  uv_timer_t timer_;
  uv_work_t work_;
  void* const data_;
  const Callback work_callback_;
  const Callback after_work_callback_;
  Callback release_callback_; // set once the timer runs
  bool is_working_;           // loop thread only
  bool is_stopped_;           // loop thread only
};

} // namespace cass

#endif
