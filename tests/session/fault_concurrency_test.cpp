// Sessions under load while the cluster misbehaves: every node going down at once while the
// application submits again as fast as requests fail, and a bounded run of rounds of faults
// (nodes stopped and started, connections closed, a silent node, garbage frames, malformed
// events, a node added and removed) under 4 threads x 64 requests in flight. Every future
// completes, no acknowledged write is lost, and the session serves again after the last fault,
// with and without a pause after each failure. Also: freeing or closing the session from a
// callback on one of its own threads.
#include "session_test_support.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace qor_session_test;

namespace {

// Generous: a session normally serves again well within it.
const int SERVES_AGAIN_MS = 5000;

int64_t now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Application threads that each keep `per_thread` writes in flight. A finished request is
// replaced at once from its callback (which may run on a session thread), or, with back-off,
// by its application thread after a 2 ms pause when it failed.
class Load {
public:
  Load(CassSession* session, int threads, int per_thread, bool back_off)
      : session_(session), back_off_(back_off), threads_(threads) {
    for (int t = 0; t < threads; ++t) {
      workers_.emplace_back([this, t, per_thread] { run(t, per_thread); });
    }
  }

  ~Load() { stop(); }

  // Stops submitting and waits until every request issued has completed; false when some
  // never did within the bound.
  bool stop() {
    if (!stopping_.exchange(true)) {
      for (Thread& t : threads_) {
        std::lock_guard<std::mutex> lock(t.mutex);
        t.cond.notify_all();
      }
      for (auto& w : workers_)
        w.join();
    }
    return wait_until([&] { return in_flight_.load() == 0; });
  }

  int64_t ok() const { return ok_.load(); }
  int64_t failed() const { return failed_.load(); }
  int64_t last_ok_ms() const { return last_ok_ms_.load(); }
  std::vector<int> acknowledged() {
    std::lock_guard<std::mutex> lock(ack_mutex_);
    return acknowledged_;
  }

private:
  struct Thread {
    std::mutex mutex;
    std::condition_variable cond;
    int ready = 0; // slots whose request failed and waits for the pause
  };
  struct Slot {
    Load* load;
    int thread;
    int key;
  };

  void run(int t, int per_thread) {
    for (int i = 0; i < per_thread; ++i)
      submit(t);
    Thread& thread = threads_[t];
    std::unique_lock<std::mutex> lock(thread.mutex);
    while (!stopping_) {
      thread.cond.wait(lock, [&] { return thread.ready > 0 || stopping_; });
      while (thread.ready > 0 && !stopping_) {
        --thread.ready;
        lock.unlock();
        if (back_off_) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        submit(t);
        lock.lock();
      }
    }
  }

  void submit(int t) {
    if (stopping_) return;
    int key = next_key_.fetch_add(1);
    std::string query =
        "INSERT INTO ks.t (k, v) VALUES (" + std::to_string(key) + ", " + std::to_string(t) + ")";
    CassStatement* statement = cass_statement_new(query.c_str(), 0);
    cass_statement_set_request_timeout(statement, 1000);
    ++in_flight_;
    CassFuture* future = cass_session_execute(session_, statement);
    cass_statement_free(statement);
    Slot* slot = new Slot{this, t, key};
    cass_future_set_callback(future, on_done, slot);
    cass_future_free(future);
  }

  static void on_done(CassFuture* future, void* data) {
    Slot* slot = static_cast<Slot*>(data);
    Load* load = slot->load;
    bool ok = cass_future_error_code(future) == CASS_OK;
    if (ok) {
      ++load->ok_;
      load->last_ok_ms_ = now_ms();
      std::lock_guard<std::mutex> lock(load->ack_mutex_);
      load->acknowledged_.push_back(slot->key);
    } else {
      ++load->failed_;
    }
    int t = slot->thread;
    delete slot;
    // A callback can run at once in the submitting thread (a request that failed before its
    // callback was set); such chains go back to the application thread instead of growing the
    // stack.
    static thread_local int depth = 0;
    if ((!ok && load->back_off_) || depth > 4) {
      Thread& thread = load->threads_[t];
      std::lock_guard<std::mutex> lock(thread.mutex);
      ++thread.ready;
      thread.cond.notify_all();
    } else {
      ++depth;
      load->submit(t);
      --depth;
    }
    --load->in_flight_;
  }

  CassSession* session_;
  bool back_off_;
  std::vector<Thread> threads_;
  std::vector<std::thread> workers_;
  std::atomic<bool> stopping_{false};
  std::atomic<int> next_key_{0};
  std::atomic<int> in_flight_{0};
  std::atomic<int64_t> ok_{0};
  std::atomic<int64_t> failed_{0};
  std::atomic<int64_t> last_ok_ms_{0};
  std::mutex ack_mutex_;
  std::vector<int> acknowledged_;
};

class FaultConcurrencyTest : public SessionTest, public ::testing::WithParamInterface<bool> {
protected:
  bool start(int nodes) {
    if (!start_sim(nodes, {}, true)) return false;
    sim->execute("CREATE KEYSPACE ks WITH replication = {'class': 'SimpleStrategy', "
                 "'replication_factor': 1}");
    sim->execute("CREATE TABLE ks.t (k int PRIMARY KEY, v int)");
    cass_cluster_set_num_threads_io(cluster, 2);
    cass_cluster_set_reconnect_wait_time(cluster, 200);
    cass_cluster_set_connect_timeout(cluster, 1000);
    cass_cluster_set_connection_heartbeat_interval(cluster, 1);
    cass_cluster_set_connection_idle_timeout(cluster, 3);
    return true;
  }

  // Whether the load succeeds again (a success after `since`) within the bound.
  bool serves_again(Load* load, int64_t since) {
    return wait_until([&] { return load->last_ok_ms() > since; }, SERVES_AGAIN_MS);
  }

  // Every acknowledged write can be read back.
  void expect_no_write_lost(Load* load) {
    qorsim::Result rows = sim->execute("SELECT k FROM ks.t");
    std::set<int> stored;
    for (const qorsim::Row& row : rows.rows) {
      if (row.empty() || !row[0] || row[0]->size() != 4) continue;
      const std::string& b = *row[0];
      stored.insert(static_cast<int>((static_cast<uint32_t>(static_cast<uint8_t>(b[0])) << 24) |
                                     (static_cast<uint32_t>(static_cast<uint8_t>(b[1])) << 16) |
                                     (static_cast<uint32_t>(static_cast<uint8_t>(b[2])) << 8) |
                                     static_cast<uint32_t>(static_cast<uint8_t>(b[3]))));
    }
    size_t lost = 0;
    for (int key : load->acknowledged())
      lost += stored.count(key) == 0 ? 1 : 0;
    EXPECT_EQ(0u, lost) << "acknowledged writes not stored";
  }
};

// Every node stops and starts at once while failed requests are submitted again at once (from
// the callbacks, some of which run on the session loop): reconnection still makes progress and
// the session serves again.
TEST_P(FaultConcurrencyTest, WholeClusterRestartRecoversUnderResubmission) {
  ASSERT_TRUE(start(3));
  ASSERT_TRUE(connect());
  Load load(session, 4, 64, GetParam());
  ASSERT_TRUE(wait_until([&] { return load.ok() > 100; }));
  for (int node = 1; node <= 3; ++node)
    sim->stop_node(node);
  // Long enough for the session to see every host down, so that requests fail on its own loop
  // (the wait's outcome decides nothing).
  wait_until([&] { return load.failed() > 20000; }, 3000);
  EXPECT_GT(load.failed(), 0);
  for (int node = 1; node <= 3; ++node)
    sim->start_node(node);
  int64_t restarted = now_ms();
  EXPECT_TRUE(serves_again(&load, restarted));
  EXPECT_TRUE(load.stop()) << "a future was never completed";
  expect_no_write_lost(&load);
}

// The same with a malformed frame on every connection of every node.
TEST_P(FaultConcurrencyTest, MalformedFrameOnEveryConnectionRecovers) {
  ASSERT_TRUE(start(3));
  ASSERT_TRUE(connect());
  Load load(session, 4, 64, GetParam());
  ASSERT_TRUE(wait_until([&] { return load.ok() > 100; }));
  for (int node = 1; node <= 3; ++node) {
    sim->push_raw(node, std::string("\x84\x00\xff\xff\x0c\x00\x00\x00\x00", 9));
  }
  int64_t pushed = now_ms();
  EXPECT_TRUE(serves_again(&load, pushed));
  EXPECT_TRUE(load.stop()) << "a future was never completed";
  expect_no_write_lost(&load);
}

// Rounds of every kind of fault under load.
TEST_P(FaultConcurrencyTest, LoadWithFaults) {
  ASSERT_TRUE(start(3));
  ASSERT_TRUE(connect());
  Load load(session, 4, 64, GetParam());
  ASSERT_TRUE(wait_until([&] { return load.ok() > 100; }));

  auto settle = [&] { std::this_thread::sleep_for(std::chrono::milliseconds(150)); };
  const int rounds = 2;
  for (int round = 0; round < rounds; ++round) {
    int node = 1 + round % 3;
    // A node stops and starts.
    sim->stop_node(node);
    settle();
    sim->start_node(node);
    settle();
    // Its connections close.
    sim->close_connections(node);
    settle();
    // It goes silent for a while.
    qorsim::Rule silent;
    silent.when.node = node;
    silent.then.kind = qorsim::Reaction::kNoAnswer;
    uint64_t rule = sim->add_rule(silent);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    sim->remove_rule(rule);
    settle();
    // Garbage and a malformed event on its connections.
    sim->push_raw(node, std::string("\xde\xad\xbe\xef garbage \x00\x01\x02", 16));
    settle();
    sim->push_event_body(node, std::string("\x00\x05junk!", 7));
    settle();
    // A node joins and leaves.
    qorsim::NodeConfig config;
    int added = sim->add_node(config);
    settle();
    if (added > 0) sim->remove_node(added);
    settle();
  }
  int64_t last_fault = now_ms();
  EXPECT_TRUE(serves_again(&load, last_fault));
  EXPECT_TRUE(load.stop()) << "a future was never completed";
  expect_no_write_lost(&load);
  EXPECT_GT(load.ok(), 0);
}

INSTANTIATE_TEST_SUITE_P(BackOff, FaultConcurrencyTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "with_back_off" : "without_back_off";
                         });

const char* const CALLBACK_QUERY = "SELECT key FROM system.local";

class CallbackTeardownTest : public SessionTest {};

struct FreeInCallback {
  CassSession* session = nullptr;
  std::atomic<bool> done{false};
  CassError close_wait_code = CASS_OK;
};

// Freeing the session in a callback on one of its threads finishes the teardown elsewhere
// instead of joining the thread it runs on.
TEST_F(CallbackTeardownTest, FreeInsideACallbackDoesNotDeadlock) {
  ASSERT_TRUE(start_sim(1));
  ASSERT_TRUE(connect());
  // The answer comes late, so the callback is installed first and runs on the IO thread.
  qorsim::Rule rule;
  rule.when.opcode = qorsim::kOpQuery;
  rule.when.query_match = qorsim::RuleCondition::kExact;
  rule.when.query = CALLBACK_QUERY;
  rule.then.delay_ms = 100;
  sim->add_rule(rule);
  FreeInCallback data;
  data.session = session;
  CassFuture* future = execute(CALLBACK_QUERY);
  cass_future_set_callback(
      future,
      [](CassFuture*, void* data) {
        FreeInCallback* d = static_cast<FreeInCallback*>(data);
        cass_session_free(d->session);
        d->done = true;
      },
      &data);
  EXPECT_TRUE(wait_until([&] { return data.done.load(); }));
  session = nullptr; // freed; the final check waits for its threads to end
}

// Closing and waiting in such a callback fails the wait at once with a clear error; the session
// closes all the same.
TEST_F(CallbackTeardownTest, CloseAndWaitInsideACallbackFailsTheWait) {
  ASSERT_TRUE(start_sim(1));
  ASSERT_TRUE(connect());
  // The answer comes late, so the callback is installed first and runs on the IO thread.
  qorsim::Rule rule;
  rule.when.opcode = qorsim::kOpQuery;
  rule.when.query_match = qorsim::RuleCondition::kExact;
  rule.when.query = CALLBACK_QUERY;
  rule.then.delay_ms = 100;
  sim->add_rule(rule);
  FreeInCallback data;
  data.session = session;
  CassFuture* future = execute(CALLBACK_QUERY);
  cass_future_set_callback(
      future,
      [](CassFuture*, void* data) {
        FreeInCallback* d = static_cast<FreeInCallback*>(data);
        CassFuture* close = cass_session_close(d->session);
        cass_future_wait(close);
        d->close_wait_code = cass_future_error_code(close);
        cass_future_free(close);
        d->done = true;
      },
      &data);
  EXPECT_TRUE(wait_until([&] { return data.done.load(); }));
  EXPECT_EQ(CASS_ERROR_LIB_UNABLE_TO_CLOSE, data.close_wait_code);
  // The close goes on; freeing waits for it.
  cass_session_free(session);
  session = nullptr;
}

} // namespace
