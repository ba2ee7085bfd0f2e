/*
 * Each timer tick queues work on the thread pool, and its completion returns to the loop thread,
 * which lets a later tick queue again. References taken by hand keep the task alive in between:
 * on_close drops the timer's, on_after_work the work item's.
 */
#include "core/loop/periodic_task.hpp"

namespace cass {

PeriodicTask::PeriodicTask(void* data, Callback work, Callback after_work, Callback release)
    : data_(data), work_callback_(work), after_work_callback_(after_work),
      release_callback_(release), is_working_(false), is_stopped_(false) {
  timer_.data = this;
  work_.data = this;
}

PeriodicTask::~PeriodicTask() {
  if (release_callback_ != nullptr) release_callback_(this);
}

SharedRefPtr<PeriodicTask> PeriodicTask::start(uv_loop_t* loop, uint64_t period_ms, void* data,
                                               Callback work, Callback after_work,
                                               Callback release) {
  if (period_ms == 0) period_ms = 1;
  SharedRefPtr<PeriodicTask> task(new PeriodicTask(data, work, after_work, nullptr));
  if (uv_timer_init(loop, &task->timer_) != 0) return SharedRefPtr<PeriodicTask>();
  task->inc_ref(); // held by the timer handle until it is closed
  if (uv_timer_start(&task->timer_, on_timer, period_ms, period_ms) != 0) {
    task->is_stopped_ = true;
    // The loop already knows the initialised handle, so the task must outlive this return;
    // on_close frees it, with release_callback_ still null.
    uv_close(reinterpret_cast<uv_handle_t*>(&task->timer_), on_close);
    return SharedRefPtr<PeriodicTask>();
  }
  // Only a started task calls its release callback.
  task->release_callback_ = release;
  return task;
}

void PeriodicTask::stop() {
  if (is_stopped_) return;
  is_stopped_ = true;
  uv_timer_stop(&timer_);
  uv_close(reinterpret_cast<uv_handle_t*>(&timer_), on_close);
}

void PeriodicTask::on_timer(uv_timer_t* handle) {
  PeriodicTask* task = static_cast<PeriodicTask*>(handle->data);
  // There is one work_ request per task, and it cannot be queued again while in flight.
  if (task->is_working_ || task->is_stopped_) return;
  task->is_working_ = true;
  task->inc_ref(); // held by the work item
  if (uv_queue_work(handle->loop, &task->work_, on_work, on_after_work) != 0) {
    // A failed queueing brings no completion callback, so flag and reference are undone here and
    // the next tick tries again.
    task->is_working_ = false;
    task->dec_ref();
  }
}

void PeriodicTask::on_close(uv_handle_t* handle) {
  static_cast<PeriodicTask*>(handle->data)->dec_ref();
}

void PeriodicTask::on_work(uv_work_t* request) {
  PeriodicTask* task = static_cast<PeriodicTask*>(request->data);
  task->work_callback_(task);
}

void PeriodicTask::on_after_work(uv_work_t* request, int /*status*/) {
  PeriodicTask* task = static_cast<PeriodicTask*>(request->data);
  task->is_working_ = false;
  if (!task->is_stopped_ && task->after_work_callback_ != nullptr) {
    task->after_work_callback_(task);
  }
  // May free the task, so it comes last.
  task->dec_ref();
}

} // namespace cass
