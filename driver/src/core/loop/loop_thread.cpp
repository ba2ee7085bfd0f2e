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

namespace {

sigset_t sigpipe_set() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGPIPE);
  return set;
}

bool is_sigpipe_pending() {
  sigset_t pending;
  return sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
}

} // namespace

LoopThread::Scope::Scope(LoopThread* thread)
    : previous_(current_loop_thread), restore_mask_(false) {
  current_loop_thread = thread;
  sigset_t set = sigpipe_set();
  sigset_t old;
  // Only a thread that did not block SIGPIPE itself needs it undone; such a thread cannot have
  // one pending now (it would have been delivered), so one pending later was raised here.
  if (pthread_sigmask(SIG_BLOCK, &set, &old) == 0 && sigismember(&old, SIGPIPE) == 0) {
    restore_mask_ = true;
  }
}

LoopThread::Scope::~Scope() {
  if (restore_mask_) {
    sigset_t set = sigpipe_set();
    if (is_sigpipe_pending()) {
      // Ours: taken off the thread before the mask comes down, or it would end the process.
      timespec none = {0, 0};
      sigtimedwait(&set, nullptr, &none);
    }
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  }
  current_loop_thread = previous_;
}

void LoopThread::on_thread(void* data) {
  // A write to a socket the node has closed raises SIGPIPE in the writing thread, whose default
  // action ends the whole process (the PHP engine with it). Blocked here, the write fails with
  // EPIPE and the connection closes like any other write error; the host process's own signal
  // handling is left as it is.
  sigset_t sigpipe = sigpipe_set();
  pthread_sigmask(SIG_BLOCK, &sigpipe, nullptr);

  LoopThread* thread = static_cast<LoopThread*>(data);
  current_loop_thread = thread;
  thread->on_run();
  thread->run_loop();
  thread->on_after_run();
}

} // namespace cass
