#include "core/loop/event_thread.hpp"
#include "core/loop/loop_thread.hpp"
#include "core/loop/timer.hpp"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>
#include <uv.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Each test runs one loop on the test thread until no handle is left, then closes it: a timer
// left running or a handle left open fails the close.
class TimerTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_EQ(0, uv_loop_init(&loop_)); }
  void TearDown() override {
    uv_run(&loop_, UV_RUN_DEFAULT);
    EXPECT_EQ(0, uv_loop_close(&loop_));
  }

  struct Log {
    std::vector<std::string> fired;
    TimerTest* test;
  };

  static void record_a(cass::Timer* timer) {
    static_cast<Log*>(timer->data())->fired.push_back("a");
  }
  static void record_b(cass::Timer* timer) {
    static_cast<Log*>(timer->data())->fired.push_back("b");
  }
  static void record_marker(cass::Timer* timer) {
    static_cast<Log*>(timer->data())->fired.push_back("marker");
  }

  uv_loop_t loop_;
};

// A restart replaces timeout, data and callback: the timer fires once, with the new callback,
// after the new (shorter) timeout and so before a marker that was due earlier than the first.
TEST_F(TimerTest, RestartFiresOnceWithNewSettings) {
  Log log;
  Log other;
  cass::Timer timer;
  cass::Timer marker;
  ASSERT_EQ(0, timer.start(&loop_, 60000, &other, record_a));
  ASSERT_EQ(0, marker.start(&loop_, 200, &log, record_marker));
  ASSERT_EQ(0, timer.start(&loop_, 1, &log, record_b));
  EXPECT_TRUE(timer.is_running());
  uv_run(&loop_, UV_RUN_DEFAULT);
  EXPECT_EQ((std::vector<std::string>{"b", "marker"}), log.fired);
  EXPECT_TRUE(other.fired.empty());
  EXPECT_FALSE(timer.is_running());
}

TEST_F(TimerTest, StopPreventsTheCallback) {
  Log log;
  cass::Timer timer;
  timer.stop(); // idle: nothing happens
  EXPECT_FALSE(timer.is_running());
  ASSERT_EQ(0, timer.start(&loop_, 1, &log, record_a));
  timer.stop();
  EXPECT_FALSE(timer.is_running());
  timer.stop();
  uv_run(&loop_, UV_RUN_DEFAULT);
  EXPECT_TRUE(log.fired.empty());
}

struct Rearm {
  uv_loop_t* loop;
  int fired = 0;
  bool running_in_callback = true;
};

void rearm_callback(cass::Timer* timer) {
  Rearm* rearm = static_cast<Rearm*>(timer->data());
  rearm->running_in_callback = rearm->running_in_callback && !timer->is_running();
  if (++rearm->fired < 3) timer->start(rearm->loop, 1, rearm, rearm_callback);
}

// The timer is idle inside its callback, and a start from there arms it again.
TEST_F(TimerTest, CallbackCanRearm) {
  Rearm rearm;
  rearm.loop = &loop_;
  cass::Timer timer;
  ASSERT_EQ(0, timer.start(&loop_, 1, &rearm, rearm_callback));
  uv_run(&loop_, UV_RUN_DEFAULT);
  EXPECT_EQ(3, rearm.fired);
  EXPECT_TRUE(rearm.running_in_callback);
  EXPECT_FALSE(timer.is_running());
}

// A timer destroyed while running is stopped; the loop still closes cleanly.
TEST_F(TimerTest, DestructionStops) {
  Log log;
  {
    cass::Timer timer;
    ASSERT_EQ(0, timer.start(&loop_, 1, &log, record_a));
  }
  uv_run(&loop_, UV_RUN_DEFAULT);
  EXPECT_TRUE(log.fired.empty());
}

class CountingThread : public cass::EventThread<int> {
public:
  std::vector<int> events;

protected:
  void on_event(const int& event) override {
    events.push_back(event);
    if (event == 0) close_handles();
  }
};

// A full event queue refuses the event, which is then never delivered.
TEST(EventThreadTest, FullQueueRefusesEvents) {
  CountingThread thread;
  EXPECT_FALSE(thread.send_event_async(1)); // no queue before init
  thread.join();                            // never started: nothing happens
  ASSERT_EQ(0, thread.init(2));
  EXPECT_TRUE(thread.send_event_async(1));
  EXPECT_TRUE(thread.send_event_async(0));
  EXPECT_FALSE(thread.send_event_async(2));
  thread.run();
  thread.join();
  EXPECT_EQ((std::vector<int>{1, 0}), thread.events);
}

// A write to a socket whose peer is gone fails with EPIPE on a loop thread instead of raising
// SIGPIPE, whose default action would end the host process.
class WritingThread : public cass::LoopThread {
public:
  int write_errno = 0;

protected:
  void on_run() override {
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) return;
    close(fds[1]);
    const char byte = 'x';
    if (write(fds[0], &byte, 1) < 0) write_errno = errno;
    close(fds[0]);
  }
};

TEST(LoopThreadTest, WritesToAClosedPeerFailWithoutSignal) {
  WritingThread thread;
  ASSERT_EQ(0, thread.init());
  thread.run();
  thread.join();
  EXPECT_EQ(EPIPE, thread.write_errno);
}

// A thread that runs a loop for its owner (LoopThread::Scope) is that loop's thread meanwhile,
// and its writes to a closed peer fail with EPIPE as on the loop's own thread; afterwards the
// thread's signal mask and current loop are its own again and no SIGPIPE is left pending, so the
// default action (ending the process) never comes. Run in a child process, where that action
// shows as a death by signal; the exit code is 0 when everything held.
int write_inside_scopes() {
  signal(SIGPIPE, SIG_DFL);
  cass::LoopThread outer;
  cass::LoopThread inner;
  bool ok = cass::LoopThread::current() == nullptr;
  int write_errno = 0;
  {
    cass::LoopThread::Scope scope(&outer);
    {
      cass::LoopThread::Scope nested(&inner);
      ok = ok && cass::LoopThread::current() == &inner;
    }
    ok = ok && cass::LoopThread::current() == &outer;
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) return 3;
    close(fds[1]);
    const char byte = 'x';
    if (write(fds[0], &byte, 1) < 0) write_errno = errno;
    close(fds[0]);
  }
  sigset_t mask;
  sigset_t pending;
  pthread_sigmask(SIG_BLOCK, nullptr, &mask);
  sigpending(&pending);
  ok = ok && write_errno == EPIPE && cass::LoopThread::current() == nullptr &&
       sigismember(&mask, SIGPIPE) == 0 && sigismember(&pending, SIGPIPE) == 0;
  return ok ? 0 : 1;
}

TEST(LoopThreadDeathTest, ScopeMakesAnyThreadALoopThreadForItsLifetime) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(exit(write_inside_scopes()), ::testing::ExitedWithCode(0), "");
}

} // namespace
