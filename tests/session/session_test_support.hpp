// What the session tests share: a simulated cluster, a CassCluster pointed at it, a session, and
// the check every network test ends with: every future completed, the session closed cleanly,
// no connection left open on any node and no thread of the session left running.
//
// Conditions are waited for with generous bounds; nothing here asserts how long anything takes.
#ifndef QOR_TESTS_SESSION_TEST_SUPPORT_HPP
#define QOR_TESTS_SESSION_TEST_SUPPORT_HPP

// The simulator's cluster.hpp (the driver has a header of the same name).
#include "../../tools/sim/src/cluster.hpp"
#include "cass.h"

#include <gtest/gtest.h>
#include <uv.h>

#include <chrono>
#include <csignal>
#include <dirent.h>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace qor_session_test {

// Generous: conditions normally hold within milliseconds.
const int WAIT_MS = 20000;
const cass_duration_t WAIT_US = 20000000;

inline bool wait_until(const std::function<bool()>& done, int bound_ms = WAIT_MS) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(bound_ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Threads of this process now.
inline int thread_count() {
  int count = 0;
  DIR* dir = opendir("/proc/self/task");
  if (dir == nullptr) return -1;
  while (struct dirent* entry = readdir(dir)) {
    if (entry->d_name[0] != '.') ++count;
  }
  closedir(dir);
  return count;
}

// Starts the event library's thread pool (which lives until the process ends) so that thread
// counts taken around a session do not include it.
inline void warm_up_thread_pool() {
  static bool done = false;
  if (done) return;
  done = true;
  uv_loop_t loop;
  uv_loop_init(&loop);
  uv_work_t work;
  uv_queue_work(
      &loop, &work, [](uv_work_t*) {}, [](uv_work_t*, int) {});
  uv_run(&loop, UV_RUN_DEFAULT);
  uv_loop_close(&loop);
}

inline std::string future_message(CassFuture* future) {
  const char* message = nullptr;
  size_t length = 0;
  cass_future_error_message(future, &message, &length);
  return std::string(message, length);
}

inline size_t count_queries(const std::vector<qorsim::LogEntry>& log, const std::string& query) {
  size_t count = 0;
  for (const auto& e : log)
    if (e.query == query) ++count;
  return count;
}

class SessionTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The simulator runs in this process: its write to a socket the driver has just closed
    // must fail with EPIPE rather than end the test binary.
    signal(SIGPIPE, SIG_IGN);
    warm_up_thread_pool();
    threads_before_ = thread_count();
    cluster = cass_cluster_new();
    session = cass_session_new();
  }

  void TearDown() override {
    if (session != nullptr) {
      if (connected_) {
        CassFuture* close = cass_session_close(session);
        EXPECT_TRUE(cass_future_wait_timed(close, WAIT_US));
        EXPECT_EQ(CASS_OK, cass_future_error_code(close)) << future_message(close);
        cass_future_free(close);
      }
      cass_session_free(session);
      session = nullptr;
    }
    for (CassFuture* future : futures_) {
      EXPECT_TRUE(cass_future_ready(future)) << "a future was never completed";
      cass_future_free(future);
    }
    futures_.clear();
    for (CassStatement* statement : statements_)
      cass_statement_free(statement);
    cass_cluster_free(cluster);
    if (sim) {
      for (int node = 1; node <= sim->size(); ++node) {
        if (sim->is_removed(node)) continue;
        EXPECT_TRUE(wait_until([&] { return sim->connection_count(node) == 0; }))
            << "node " << node << " still has " << sim->connection_count(node) << " connections";
      }
      sim->shutdown();
    }
    EXPECT_TRUE(wait_until([&] { return thread_count() == threads_before_; }))
        << "threads left: " << thread_count() - threads_before_;
  }

  // A cluster of `nodes` simulated nodes; the CassCluster points at node 1 (or at all nodes).
  bool start_sim(int nodes = 1, qorsim::ClusterConfig config = {},
                 bool all_contact_points = false) {
    config.nodes = nodes;
    sim.reset(new qorsim::Cluster(config));
    std::string error;
    if (!sim->start(&error)) {
      sim.reset();
      return false;
    }
    std::string contact_points = sim->address(1);
    if (all_contact_points) {
      for (int i = 2; i <= nodes; ++i)
        contact_points += "," + sim->address(i);
    }
    cass_cluster_set_contact_points(cluster, contact_points.c_str());
    cass_cluster_set_port(cluster, sim->port());
    return true;
  }

  // Connects and expects success.
  bool connect(const char* keyspace = nullptr) {
    CassFuture* future = keyspace != nullptr
                             ? cass_session_connect_keyspace(session, cluster, keyspace)
                             : cass_session_connect(session, cluster);
    bool ok = cass_future_wait_timed(future, WAIT_US);
    EXPECT_TRUE(ok) << "connect did not complete";
    CassError code = cass_future_error_code(future);
    EXPECT_EQ(CASS_OK, code) << future_message(future);
    cass_future_free(future);
    connected_ = ok && code == CASS_OK;
    return connected_;
  }

  CassStatement* statement(const std::string& query, bool idempotent = false) {
    CassStatement* s = cass_statement_new(query.c_str(), 0);
    cass_statement_set_is_idempotent(s, idempotent ? cass_true : cass_false);
    statements_.push_back(s);
    return s;
  }

  // Freed at the end of the test.
  CassStatement* own(CassStatement* s) {
    statements_.push_back(s);
    return s;
  }

  // The future is kept for the final check; the test must not free it.
  CassFuture* track(CassFuture* future) {
    futures_.push_back(future);
    return future;
  }

  CassFuture* execute(CassStatement* s) { return track(cass_session_execute(session, s)); }
  CassFuture* execute(const std::string& query, bool idempotent = false) {
    return execute(statement(query, idempotent));
  }

  // Closes the session now and expects success.
  void close_session() {
    CassFuture* close = cass_session_close(session);
    EXPECT_TRUE(cass_future_wait_timed(close, WAIT_US));
    EXPECT_EQ(CASS_OK, cass_future_error_code(close)) << future_message(close);
    cass_future_free(close);
    connected_ = false;
  }

  // Waits for the future and returns its code.
  CassError wait(CassFuture* future) {
    EXPECT_TRUE(cass_future_wait_timed(future, WAIT_US)) << "future did not complete";
    return cass_future_error_code(future);
  }

  std::vector<qorsim::LogEntry> all_logs() const {
    std::vector<qorsim::LogEntry> out;
    for (int node = 1; node <= sim->size(); ++node) {
      std::vector<qorsim::LogEntry> log = sim->log(node);
      out.insert(out.end(), log.begin(), log.end());
    }
    return out;
  }

  CassCluster* cluster = nullptr;
  CassSession* session = nullptr;
  std::unique_ptr<qorsim::Cluster> sim;

private:
  int threads_before_ = 0;
  bool connected_ = false;
  std::vector<CassFuture*> futures_;
  std::vector<CassStatement*> statements_;
};

} // namespace qor_session_test

#endif
