#include "core/loop/loop_thread.hpp"

#include "core/logger.hpp"

#include <pthread.h>
#include <signal.h>

namespace cass {

namespace {

thread_local LoopThread* current_loop_thread = nullptr;

} // namespace

LoopThread* LoopThread::current() {
  return current_loop_thread;
}

LoopThread::LoopThread() : is_loop_initialized_(false), is_joinable_(false) {}

LoopThread::~LoopThread() {
  if (is_loop_initialized_) {
    int rc = uv_loop_close(&loop_);
    if (rc != 0) {
      LOG_ERROR("Unable to close event loop: %s", uv_strerror(rc));
    }
  }
}

int LoopThread::init() {
  if (is_loop_initialized_) {
    int rc = uv_loop_close(&loop_);
    if (rc != 0) return rc;
    is_loop_initialized_ = false;
  }
  int rc = uv_loop_init(&loop_);
  if (rc != 0) return rc;
  is_loop_initialized_ = true;
  return 0;
}

void LoopThread::run() {
  if (uv_thread_create(&thread_, on_thread, this) == 0) {
    is_joinable_ = true;
  }
}

void LoopThread::join() {
  if (is_joinable_) {
    is_joinable_ = false;
    uv_thread_join(&thread_);
  }
}

void LoopThread::on_thread(void* data) {
  // A write to a socket the node has closed raises SIGPIPE in the writing thread, whose default
  // action ends the whole process (the PHP engine with it). Blocked here, the write fails with
  // EPIPE and the connection closes like any other write error; the host process's own signal
  // handling is left as it is.
  sigset_t sigpipe;
  sigemptyset(&sigpipe);
  sigaddset(&sigpipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &sigpipe, nullptr);

  LoopThread* thread = static_cast<LoopThread*>(data);
  current_loop_thread = thread;
  thread->on_run();
  uv_run(thread->loop(), UV_RUN_DEFAULT);
  thread->on_after_run();
}

} // namespace cass
