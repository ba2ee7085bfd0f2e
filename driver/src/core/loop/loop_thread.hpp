// A thread that runs one libuv event loop of its own. Everything on the loop (timers, async
// handles, sockets, lookups) is touched only on this thread; other threads reach it through an
// AsyncQueue. The owner joins the thread before destroying the object.
#ifndef QOR_LOOP_THREAD_HPP
#define QOR_LOOP_THREAD_HPP

#include <uv.h>

namespace cass {

class LoopThread {
public:
  LoopThread();
  virtual ~LoopThread();

  LoopThread(const LoopThread&) = delete;
  LoopThread& operator=(const LoopThread&) = delete;

  // Initialises the loop; 0 or the library's (negative) error code. A loop left from an earlier
  // cycle is closed first, so a session can prepare a fresh loop for each connect.
  int init();

  // Starts the thread; a failed start leaves the object not joinable and is not reported.
  void run();

  // Waits for the thread when it was started; joining twice, or a thread never started, is a
  // no-op.
  void join();

  uv_loop_t* loop() { return &loop_; }
  bool is_joinable() const { return is_joinable_; }

  // The loop thread the caller runs on (or whose loop it drives, see Scope), or null.
  static LoopThread* current();

  // For the lifetime of a scope, the calling thread runs `thread`'s loop on its behalf (the
  // owner hands the loop over and takes it back): current() answers `thread`, and SIGPIPE is
  // blocked, as on the loop's own thread. A SIGPIPE raised meanwhile (a write to a socket the
  // node has closed) is discarded before the mask comes down.
  class Scope {
  public:
    explicit Scope(LoopThread* thread);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

  private:
    LoopThread* previous_;
    bool restore_mask_;
  };

protected:
  // Runs the loop on the thread; by default until it ends.
  virtual void run_loop() { uv_run(loop(), UV_RUN_DEFAULT); }
  // Called on the new thread before the loop runs.
  virtual void on_run() {}
  // Called on the thread after the loop has ended (no active handle was left).
  virtual void on_after_run() {}

private:
  static void on_thread(void* data);

  uv_loop_t loop_;
  bool is_loop_initialized_;
  uv_thread_t thread_;
  bool is_joinable_;
};

} // namespace cass

#endif
