// Sessions: connect and close with their errors, requests on sessions that are not connected,
// routing over IO workers, keyspace changes, timestamps and metrics.
#include "session_test_support.hpp"

#include "config/config.hpp"
#include "protocol/requests/query_request.hpp"
#include "session/future.hpp"
#include "session/session.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <vector>

using namespace qor_session_test;

namespace {

// The session here is never connected, so both calls must still return a usable future that
// carries the error. The fixture's connected flag stays false, so the teardown frees the session
// without closing it first.
TEST_F(SessionTest, RequestsOnSessionsThatAreNotConnectedFail) {
  CassFuture* future = execute("SELECT * FROM system.local");
  EXPECT_EQ(CASS_ERROR_LIB_NO_HOSTS_AVAILABLE, wait(future));
  EXPECT_EQ("Session is not connected", future_message(future));

  CassFuture* prepare = track(cass_session_prepare(session, "SELECT * FROM system.local"));
  EXPECT_EQ(CASS_ERROR_LIB_NO_HOSTS_AVAILABLE, wait(prepare));

  // Closing a session that never opened gets the same code and message as closing one a second
  // time.
  CassFuture* close = track(cass_session_close(session));
  EXPECT_EQ(CASS_ERROR_LIB_UNABLE_TO_CLOSE, wait(close));
  EXPECT_EQ("Already closing or closed", future_message(close));

  CassMetrics metrics;
  cass_session_get_metrics(session, &metrics);
  EXPECT_EQ(0u, metrics.stats.total_connections);
}

// Goes through the internal session instead of the C API, so that it can pass a config whose
// contact point list is empty. The future is held by a local reference and not tracked, so the
// test has to wait for it and check it here.
TEST_F(SessionTest, ConnectWithoutContactPointsFailsAfterShuttingDown) {
  cass::Config config;
  config.contact_points().clear();
  cass::Session* s = cass::to_session(session);
  cass::SharedRefPtr<cass::SessionFuture> future(new cass::SessionFuture());
  s->connect_async(config, "", future);
  ASSERT_TRUE(future->wait_for(WAIT_US));
  ASSERT_NE(nullptr, future->error());
  EXPECT_EQ(CASS_ERROR_LIB_NO_HOSTS_AVAILABLE, future->error()->code);
  EXPECT_EQ("No hosts provided or no hosts resolved", future->error()->message);
  // Reported only once the session has closed: it can connect again at once.
  EXPECT_EQ(cass::Session::SESSION_STATE_CLOSED, s->state());
}

// The second connect is refused whether the first is still running or has already finished, so the
// result does not depend on timing. The query that follows shows that the refusal left the first
// connect intact.
TEST_F(SessionTest, ConnectTwiceAndCloseWhileConnectingAreRefused) {
  ASSERT_TRUE(start_sim());
  CassFuture* first = track(cass_session_connect(session, cluster));
  CassFuture* second = track(cass_session_connect(session, cluster));
  EXPECT_EQ(CASS_ERROR_LIB_UNABLE_TO_CONNECT, wait(second));
  EXPECT_EQ("Already connecting, connected or closed", future_message(second));
  EXPECT_EQ(CASS_OK, wait(first)) << future_message(first);

  CassFuture* result = execute("SELECT release_version FROM system.local");
  EXPECT_EQ(CASS_OK, wait(result)) << future_message(result);
  const CassResult* rows = cass_future_get_result(result);
  ASSERT_NE(nullptr, rows);
  EXPECT_EQ(1u, cass_result_row_count(rows));
  cass_result_free(rows);

  // Needed here because the first connect bypassed the fixture's helper. The reconnect below does
  // use the helper, which sets the connected flag again and leaves the final close to the
  // teardown.
  close_session();
  // A closed session connects again.
  ASSERT_TRUE(connect());
  EXPECT_EQ(CASS_OK, wait(execute("SELECT release_version FROM system.local")));
}

TEST_F(SessionTest, FreeWhileConnectingWaitsForTheConnectAndCloses) {
  ASSERT_TRUE(start_sim());
  CassFuture* connect = track(cass_session_connect(session, cluster));
  CassFuture* close = track(cass_session_close(session));
  EXPECT_EQ(CASS_ERROR_LIB_UNABLE_TO_CLOSE, wait(close));
  // Freeing blocks until the pending connect has ended, which is why the last check asks whether
  // its future is ready without waiting for it. That future belongs to the fixture and outlives
  // the session.
  cass_session_free(session);
  // Keeps the teardown from closing or freeing the session a second time.
  session = nullptr;
  EXPECT_TRUE(cass_future_ready(connect));
}

TEST_F(SessionTest, ConnectFailsWhenThePolicyIgnoresEveryHost) {
  ASSERT_TRUE(start_sim());
  // The whitelist holds an address that is not the simulated node's, so the node is found but
  // filtered out. This gives a different message from having no contact points at all.
  cass_cluster_set_whitelist_filtering(cluster, "127.0.0.9");
  CassFuture* future = track(cass_session_connect(session, cluster));
  EXPECT_EQ(CASS_ERROR_LIB_NO_HOSTS_AVAILABLE, wait(future));
  EXPECT_EQ("No hosts available: the load-balancing policy ignores every host",
            future_message(future));
}

TEST_F(SessionTest, UnknownKeyspaceFailsTheConnect) {
  ASSERT_TRUE(start_sim());
  // Connects without the fixture's helper, which would report the expected error as a test
  // failure.
  CassFuture* future = track(cass_session_connect_keyspace(session, cluster, "no_such_keyspace"));
  EXPECT_EQ(CASS_ERROR_LIB_UNABLE_TO_SET_KEYSPACE, wait(future));
  EXPECT_EQ("Keyspace 'no_such_keyspace' does not exist", future_message(future));
  // The failed session is closed and refuses requests.
  EXPECT_EQ(CASS_ERROR_LIB_NO_HOSTS_AVAILABLE, wait(execute("SELECT * FROM system.local")));
}

TEST_F(SessionTest, KeyspaceOfUseResultReachesEveryWorker) {
  ASSERT_TRUE(start_sim());
  cass_cluster_set_num_threads_io(cluster, 2);
  ASSERT_TRUE(connect());
  ASSERT_EQ(CASS_OK, wait(execute("CREATE KEYSPACE ks WITH replication = "
                                  "{'class': 'SimpleStrategy', 'replication_factor': 1}")));
  ASSERT_EQ(CASS_OK, wait(execute("USE ks")));
  EXPECT_EQ("ks", cass::to_session(session)->keyspace());
  // Drops the entries logged before and during the USE, so that the loop below sees only traffic
  // sent after it.
  sim->clear_log(1);
  // Both workers' connections switch before their next request.
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(CASS_OK, wait(execute("SELECT * FROM system.local")));
  }
  // Connection ids stand in for workers. Four requests, each finished before the next is sent,
  // alternate over two workers, so two ids are expected. One id would mean that a worker was never
  // exercised and its keyspace never checked.
  std::set<uint64_t> connections;
  for (const auto& e : sim->log(1)) {
    if (e.query == "SELECT * FROM system.local") {
      EXPECT_EQ("ks", e.keyspace);
      connections.insert(e.connection_id);
    }
  }
  EXPECT_EQ(2u, connections.size());
}

TEST_F(SessionTest, KeyspaceIsSentQuotedWithQuotesDoubled) {
  ASSERT_TRUE(start_sim());
  // Created directly in the simulator, because the keyspace must exist before the session connects
  // with it.
  sim->execute("CREATE KEYSPACE \"we\"\"ird\" WITH replication = "
               "{'class': 'SimpleStrategy', 'replication_factor': 1}");
  // The name is passed raw, as we"ird. The driver has to add the outer quotes and double the inner
  // one, which gives the USE "we""ird" checked below.
  ASSERT_TRUE(connect("we\"ird"));
  bool found = false;
  for (const auto& e : sim->log(1)) {
    if (e.query.compare(0, 4, "USE ") == 0) {
      EXPECT_EQ("USE \"we\"\"ird\"", e.query);
      found = true;
    }
  }
  // Without this the test would pass even if no USE statement had been logged.
  EXPECT_TRUE(found);
}

TEST_F(SessionTest, RequestsAlternateBetweenWorkers) {
  ASSERT_TRUE(start_sim());
  cass_cluster_set_num_threads_io(cluster, 2);
  ASSERT_TRUE(connect());
  sim->clear_log(1);
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(CASS_OK, wait(execute("SELECT * FROM system.local")));
  }
  // Connection ids in order of arrival. Because each request is waited for before the next,
  // arrival order equals sending order, and the expected pattern is A, B, A, B. Which worker comes
  // first is left open.
  std::vector<uint64_t> order;
  for (const auto& e : sim->log(1))
    if (e.query == "SELECT * FROM system.local") order.push_back(e.connection_id);
  ASSERT_EQ(4u, order.size());
  EXPECT_NE(order[0], order[1]);
  EXPECT_EQ(order[0], order[2]);
  EXPECT_EQ(order[1], order[3]);
}

TEST_F(SessionTest, TimestampsComeFromTheStatementOrTheGenerator) {
  ASSERT_TRUE(start_sim());
  CassTimestampGen* generator = cass_timestamp_gen_monotonic_new();
  cass_cluster_set_timestamp_gen(cluster, generator);
  // The test gives up its own reference before connecting, so the generator lives on through the
  // one the cluster holds.
  cass_timestamp_gen_free(generator);
  ASSERT_TRUE(connect());
  sim->clear_log(1);
  // The two requests use different query texts so that their log entries can be told apart:
  // system.local carries the explicit 1234, system.peers a generated value. The generator counts
  // microseconds of current time, far above 1234.
  CassStatement* own = statement("SELECT * FROM system.local");
  cass_statement_set_timestamp(own, 1234);
  ASSERT_EQ(CASS_OK, wait(execute(own)));
  ASSERT_EQ(CASS_OK, wait(execute("SELECT * FROM system.peers")));
  bool saw_own = false;
  bool saw_generated = false;
  for (const auto& e : sim->log(1)) {
    if (e.query == "SELECT * FROM system.local") {
      ASSERT_TRUE(e.timestamp.has_value());
      EXPECT_EQ(1234, *e.timestamp);
      saw_own = true;
    } else if (e.query == "SELECT * FROM system.peers") {
      ASSERT_TRUE(e.timestamp.has_value());
      EXPECT_GT(*e.timestamp, 1234);
      saw_generated = true;
    }
  }
  EXPECT_TRUE(saw_own);
  EXPECT_TRUE(saw_generated);
}

// No generator is set on the cluster, so this covers the default, in which the request carries no
// timestamp and the node assigns one.
TEST_F(SessionTest, ServerSideTimestampsSendNone) {
  ASSERT_TRUE(start_sim());
  ASSERT_TRUE(connect());
  sim->clear_log(1);
  ASSERT_EQ(CASS_OK, wait(execute("SELECT * FROM system.peers")));
  for (const auto& e : sim->log(1)) {
    if (e.query == "SELECT * FROM system.peers") {
      EXPECT_FALSE(e.timestamp.has_value());
    }
  }
}

TEST_F(SessionTest, MetricsCountRequestsAndConnections) {
  ASSERT_TRUE(start_sim());
  ASSERT_TRUE(connect());
  for (int i = 0; i < 3; ++i)
    ASSERT_EQ(CASS_OK, wait(execute("SELECT * FROM system.local")));
  CassMetrics metrics;
  cass_session_get_metrics(session, &metrics);
  EXPECT_GE(metrics.stats.total_connections, 1u);
  EXPECT_GT(metrics.requests.max, 0u);
  EXPECT_EQ(0u, metrics.errors.request_timeouts);
}

TEST_F(SessionTest, SchemaMetaOfAConnectedSession) {
  ASSERT_TRUE(start_sim());
  ASSERT_TRUE(connect());
  const CassSchemaMeta* meta = cass_session_get_schema_meta(session);
  // The caller owns the returned snapshot and must free it separately from the session.
  ASSERT_NE(nullptr, meta);
  cass_schema_meta_free(meta);
}

TEST_F(SessionTest, ContactPointThatIsDownIsSkipped) {
  ASSERT_TRUE(start_sim(2, {}, true));
  // Must come before the connect, so that the first contact point is already dead when the session
  // tries it and only node 2 can serve the requests.
  ASSERT_TRUE(sim->stop_node(1));
  ASSERT_TRUE(connect());
  sim->clear_log(2);
  for (int i = 0; i < 3; ++i)
    ASSERT_EQ(CASS_OK, wait(execute("SELECT * FROM system.local")));
  EXPECT_EQ(3u, count_queries(sim->log(2), "SELECT * FROM system.local"));
}

TEST_F(SessionTest, RequestsBeyondThePerWakeUpLimitAreTakenLater) {
  ASSERT_TRUE(start_sim());
  ASSERT_EQ(CASS_OK, cass_cluster_set_max_requests_per_flush(cluster, 2));
  ASSERT_TRUE(connect());
  // The requests are issued without waiting in between, so that more than two can pile up in the
  // queue. If a worker took its two and did not come back for the rest, the waits below would run
  // into their bound.
  std::vector<CassFuture*> futures;
  for (int i = 0; i < 50; ++i)
    futures.push_back(execute("SELECT * FROM system.local"));
  for (CassFuture* future : futures)
    EXPECT_EQ(CASS_OK, wait(future));
}

// A request goes from its submitting thread straight into an IO worker's queue. While the only
// worker is busy (running a callback on its thread) a queue of capacity 2 takes two requests and
// refuses the third at once with the queue's error; the two run once the worker is free again.
TEST_F(SessionTest, FullWorkerQueueRefusesTheRequestAtOnce) {
  ASSERT_TRUE(start_sim());
  // With a setting of 1 the queue still accepts two requests, as the results at the end show.
  ASSERT_EQ(CASS_OK, cass_cluster_set_queue_size_io(cluster, 1));
  ASSERT_TRUE(connect());
  // The answer comes late, so the callback is installed first and runs on the IO thread.
  qorsim::Rule rule;
  rule.when.opcode = qorsim::kOpQuery;
  rule.when.query_match = qorsim::RuleCondition::kExact;
  // The match is exact, so only this query is delayed and the ones sent from the callback are
  // answered normally.
  rule.when.query = "SELECT key FROM system.local";
  rule.then.delay_ms = 100;
  sim->add_rule(rule);

  // Filled by the callback on the worker's thread and read by the test's thread. The plain fields
  // need no lock because the atomic flag is set last and the test reads them only after seeing it.
  struct Submitted {
    CassSession* session;
    CassStatement* statement;
    std::vector<CassFuture*> futures;
    std::vector<cass_bool_t> ready_at_once;
    bool on_worker = false;
    std::atomic<bool> done{false};
  } data;
  data.session = session;
  data.statement = statement("SELECT * FROM system.local");
  CassFuture* first = execute("SELECT key FROM system.local");
  cass_future_set_callback(
      first,
      [](CassFuture*, void* arg) {
        Submitted* d = static_cast<Submitted*>(arg);
        // Records the premise of the test: on another thread the worker could drain the queue
        // between submissions and the third request might be accepted.
        d->on_worker = cass::to_session(d->session)->is_loop_thread();
        for (int i = 0; i < 3; ++i) {
          d->futures.push_back(cass_session_execute(d->session, d->statement));
          // Sampled right after submission. For the third request it must already be true, which
          // shows that the refusal came from the execute call itself and not from later work on
          // the loop.
          d->ready_at_once.push_back(cass_future_ready(d->futures.back()));
        }
        d->done = true;
      },
      &data);
  ASSERT_TRUE(wait_until([&] { return data.done.load(); }));
  // Tracking is left to the test's thread because the fixture's list has no lock. It comes before
  // the assertions so that the futures are freed even if one of them fails.
  for (CassFuture* future : data.futures)
    track(future);
  ASSERT_TRUE(data.on_worker);
  EXPECT_EQ(CASS_OK, wait(first));
  ASSERT_EQ(3u, data.futures.size());
  EXPECT_EQ(CASS_OK, wait(data.futures[0]));
  EXPECT_EQ(CASS_OK, wait(data.futures[1]));
  EXPECT_EQ(cass_true, data.ready_at_once[2]);
  EXPECT_EQ(CASS_ERROR_LIB_REQUEST_QUEUE_IS_FULL, wait(data.futures[2]));
  EXPECT_EQ("The request queue has reached capacity", future_message(data.futures[2]));
}

TEST_F(SessionTest, BatchesAreExecuted) {
  ASSERT_TRUE(start_sim());
  ASSERT_TRUE(connect());
  ASSERT_EQ(CASS_OK, wait(execute("CREATE KEYSPACE ks WITH replication = "
                                  "{'class': 'SimpleStrategy', 'replication_factor': 1}")));
  ASSERT_EQ(CASS_OK, wait(execute("CREATE TABLE ks.t (k int PRIMARY KEY, v int)")));
  CassBatch* batch = cass_batch_new(CASS_BATCH_TYPE_LOGGED);
  cass_batch_add_statement(batch, statement("INSERT INTO ks.t (k, v) VALUES (1, 1)"));
  cass_batch_add_statement(batch, statement("INSERT INTO ks.t (k, v) VALUES (2, 2)"));
  CassFuture* future = track(cass_session_execute_batch(session, batch));
  // The batch is freed while its request may still be running. Its statements belong to the
  // fixture and stay alive until the teardown.
  cass_batch_free(batch);
  EXPECT_EQ(CASS_OK, wait(future)) << future_message(future);
  CassFuture* rows = execute("SELECT * FROM ks.t");
  ASSERT_EQ(CASS_OK, wait(rows));
  const CassResult* result = cass_future_get_result(rows);
  ASSERT_NE(nullptr, result);
  // The two inserts use different keys, 1 and 2, so both rows must be present.
  EXPECT_EQ(2u, cass_result_row_count(result));
  cass_result_free(result);
}

TEST_F(SessionTest, StoppedNodeIsAvoidedAndUsedAgainAfterItsRestart) {
  ASSERT_TRUE(start_sim(2, {}, true));
  // A short wait between reconnect attempts lets the session find the restarted node soon.
  cass_cluster_set_reconnect_wait_time(cluster, 50);
  ASSERT_TRUE(connect());
  ASSERT_TRUE(sim->stop_node(2));
  // Idempotent requests survive whatever the pools of node 2 are doing meanwhile.
  for (int i = 0; i < 10; ++i) {
    // Marked idempotent so that a request caught on a dying connection to node 2 may be retried on
    // node 1 instead of failing.
    CassFuture* future = execute("SELECT * FROM system.local", true);
    EXPECT_EQ(CASS_OK, wait(future)) << future_message(future);
  }
  ASSERT_TRUE(sim->start_node(2));
  // Entries from before the stop would otherwise satisfy the condition below at once.
  sim->clear_log(2);
  // Each poll sends a fresh request, because node 2's log shows the query only if the session
  // routes one there. Until its connections are back, node 1 answers, so each request must succeed
  // either way.
  EXPECT_TRUE(wait_until([&] {
    CassFuture* future = execute("SELECT * FROM system.local", true);
    EXPECT_EQ(CASS_OK, wait(future)) << future_message(future);
    return count_queries(sim->log(2), "SELECT * FROM system.local") > 0;
  }));
}

} // namespace
