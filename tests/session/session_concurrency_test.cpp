// Sessions used from several application threads at once: concurrent requests over several IO
// workers, a close racing with requests still being issued, threads that wait one request at a
// time on one worker's loop (and a close among them), requests nobody waits for, and a future
// callback that closes the session from the session's own thread.
#include "session_test_support.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace qor_session_test;

namespace {

const char* const QUERY = "SELECT key FROM system.local";

class SessionConcurrencyTest : public SessionTest {};

TEST_F(SessionConcurrencyTest, ConcurrentRequestsAllComplete) {
  ASSERT_TRUE(start_sim(2, {}, true));
  cass_cluster_set_num_threads_io(cluster, 3);
  ASSERT_TRUE(connect());

  const int threads = 4;
  const int per_thread = 100;
  std::atomic<int> ok(0);
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      std::vector<CassFuture*> futures;
      CassStatement* s = cass_statement_new(QUERY, 0);
      cass_statement_set_is_idempotent(s, t % 2 == 0 ? cass_true : cass_false);
      for (int i = 0; i < per_thread; ++i) futures.push_back(cass_session_execute(session, s));
      cass_statement_free(s);
      for (CassFuture* f : futures) {
        if (cass_future_wait_timed(f, WAIT_US) && cass_future_error_code(f) == CASS_OK) ++ok;
        cass_future_free(f);
      }
    });
  }
  for (auto& w : workers) w.join();
  EXPECT_EQ(threads * per_thread, ok.load());

  CassMetrics metrics;
  cass_session_get_metrics(session, &metrics);
  EXPECT_GE(metrics.stats.total_connections, 6u);
}

TEST_F(SessionConcurrencyTest, CloseRacingWithRequestsCompletesEveryFuture) {
  ASSERT_TRUE(start_sim(1));
  cass_cluster_set_num_threads_io(cluster, 2);
  ASSERT_TRUE(connect());

  std::atomic<bool> closed(false);
  std::atomic<int> completed(0);
  std::atomic<int> issued(0);
  std::atomic<int> unexpected(0);
  std::vector<std::thread> workers;
  for (int t = 0; t < 3; ++t) {
    workers.emplace_back([&] {
      CassStatement* s = cass_statement_new(QUERY, 0);
      std::vector<CassFuture*> futures;
      // Keep issuing until the close has been seen, then a few more.
      for (int after = 0; after < 20;) {
        futures.push_back(cass_session_execute(session, s));
        ++issued;
        if (closed.load()) ++after;
      }
      cass_statement_free(s);
      for (CassFuture* f : futures) {
        if (cass_future_wait_timed(f, WAIT_US)) {
          ++completed;
          CassError code = cass_future_error_code(f);
          if (code != CASS_OK && code != CASS_ERROR_LIB_NO_HOSTS_AVAILABLE) ++unexpected;
        }
        cass_future_free(f);
      }
    });
  }
  EXPECT_TRUE(wait_until([&] { return issued.load() > 300; }));
  close_session();
  closed = true;
  for (auto& w : workers) w.join();
  EXPECT_EQ(issued.load(), completed.load());
  EXPECT_EQ(0, unexpected.load());
}

void count_success(CassFuture* future, void* data) {
  if (cass_future_error_code(future) == CASS_OK) ++*static_cast<std::atomic<int>*>(data);
}

// Threads that each send one request and wait for it, over a single IO worker, beside a thread
// that only sets callbacks: whichever thread runs the worker's loop at a time (the worker's own
// or a waiting one) sends and reads for all of them, and every request completes once, whole.
TEST_F(SessionConcurrencyTest, WaitingThreadsShareOneWorkersLoop) {
  ASSERT_TRUE(start_sim(1));
  cass_cluster_set_num_threads_io(cluster, 1);
  ASSERT_TRUE(connect());

  const int per_thread = 150;
  std::atomic<int> ok(0);
  std::atomic<int> called(0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 3; ++t) {
    threads.emplace_back([&, t] {
      CassStatement* s = cass_statement_new(QUERY, 0);
      for (int i = 0; i < per_thread; ++i) {
        CassFuture* f = cass_session_execute(session, s);
        bool done = true;
        if (t == 0) {
          done = cass_future_wait_timed(f, WAIT_US);
        } else {
          cass_future_wait(f);
        }
        const CassResult* result = done ? cass_future_get_result(f) : nullptr;
        if (result != nullptr && cass_result_row_count(result) == 1) ++ok;
        cass_result_free(result);
        cass_future_free(f);
      }
      cass_statement_free(s);
    });
  }
  threads.emplace_back([&] {
    CassStatement* s = cass_statement_new(QUERY, 0);
    for (int i = 0; i < per_thread; ++i) {
      CassFuture* f = cass_session_execute(session, s);
      cass_future_set_callback(f, count_success, &called);
      cass_future_free(f);
    }
    cass_statement_free(s);
  });
  for (auto& t : threads) t.join();
  EXPECT_EQ(3 * per_thread, ok.load());
  EXPECT_TRUE(wait_until([&] { return called.load() == per_thread; })) << called.load();
}

// A request sent from an application thread onto the worker's idle loop that nobody then waits
// for (its future only looked at) is still read and timed by the worker's own thread: a request
// the node never answers times out (the worker's thread was watching with a timeout of its own,
// the heartbeat's, far beyond the test's bound), and answered ones complete.
TEST_F(SessionConcurrencyTest, RequestsNobodyWaitsForStillEnd) {
  ASSERT_TRUE(start_sim(1));
  cass_cluster_set_num_threads_io(cluster, 1);
  ASSERT_TRUE(connect());
  const char* lost = "SELECT key FROM system.local WHERE key = 'lost'";
  qorsim::Rule rule;
  rule.when.opcode = qorsim::kOpQuery;
  rule.when.query_match = qorsim::RuleCondition::kExact;
  rule.when.query = lost;
  rule.then.kind = qorsim::Reaction::kNoAnswer;
  sim->add_rule(rule);

  CassStatement* unanswered = statement(lost);
  cass_statement_set_request_timeout(unanswered, 200);
  CassFuture* timed_out = execute(unanswered);
  EXPECT_TRUE(wait_until([&] { return cass_future_ready(timed_out) == cass_true; }));
  EXPECT_EQ(CASS_ERROR_LIB_REQUEST_TIMED_OUT, cass_future_error_code(timed_out));

  for (int i = 0; i < 20; ++i) {
    CassFuture* answered = execute(QUERY);
    EXPECT_TRUE(wait_until([&] { return cass_future_ready(answered) == cass_true; })) << i;
    EXPECT_EQ(CASS_OK, cass_future_error_code(answered)) << i;
  }
}

// A close while threads wait one request at a time on the worker's loop: each wait ends, with
// the answer or with the close, and the worker's thread ends after the loop, whoever ran it last.
TEST_F(SessionConcurrencyTest, CloseWhileThreadsWaitOnTheWorkersLoop) {
  ASSERT_TRUE(start_sim(1));
  cass_cluster_set_num_threads_io(cluster, 1);
  ASSERT_TRUE(connect());

  std::atomic<bool> closed(false);
  std::atomic<int> completed(0);
  std::atomic<int> unexpected(0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 3; ++t) {
    threads.emplace_back([&] {
      CassStatement* s = cass_statement_new(QUERY, 0);
      for (int after = 0; after < 10;) {
        CassFuture* f = cass_session_execute(session, s);
        cass_future_wait(f);
        CassError code = cass_future_error_code(f);
        if (code != CASS_OK && code != CASS_ERROR_LIB_NO_HOSTS_AVAILABLE) ++unexpected;
        cass_future_free(f);
        ++completed;
        if (closed.load()) ++after;
      }
      cass_statement_free(s);
    });
  }
  EXPECT_TRUE(wait_until([&] { return completed.load() > 200; }));
  close_session();
  closed = true;
  for (auto& t : threads) t.join();
  EXPECT_EQ(0, unexpected.load());
}

struct CallbackData {
  CassSession* session;
  std::mutex mutex;
  CassFuture* close = nullptr;
};

TEST_F(SessionConcurrencyTest, ConnectCallbackMayCloseTheSession) {
  ASSERT_TRUE(start_sim(1));
  CallbackData data;
  data.session = session;
  CassFuture* connect = track(cass_session_connect(session, cluster));
  cass_future_set_callback(
      connect,
      [](CassFuture* future, void* arg) {
        CallbackData* d = static_cast<CallbackData*>(arg);
        if (cass_future_error_code(future) != CASS_OK) return;
        std::lock_guard<std::mutex> lock(d->mutex);
        d->close = cass_session_close(d->session);
      },
      &data);
  EXPECT_EQ(CASS_OK, wait(connect));
  CassFuture* close = nullptr;
  ASSERT_TRUE(wait_until([&] {
    std::lock_guard<std::mutex> lock(data.mutex);
    close = data.close;
    return close != nullptr;
  }));
  track(close);
  EXPECT_EQ(CASS_OK, wait(close)) << future_message(close);
}

} // namespace
