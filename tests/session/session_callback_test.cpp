// Future callbacks that call back into their own session: from the connect future's callback
// (on the session loop), from a result's callback (on an IO worker) and from the close future's
// callback (on the session loop while it finishes the close). None may deadlock, and every call
// gets the answer it would get from an application thread.
#include "session_test_support.hpp"

#include <gtest/gtest.h>

#include <atomic>

using namespace qor_session_test;

namespace {

struct Reentry {
  CassSession* session = nullptr;
  CassStatement* statement = nullptr;
  std::atomic<bool> done{false};
  // Made inside the callbacks; freed by the test.
  CassFuture* execute = nullptr;
  CassFuture* close = nullptr;
  CassFuture* second_close = nullptr;
  bool has_schema = false;
  cass_uint64_t connections = 0;

  // What every callback does first: the calls that read the session.
  void read_session() {
    CassMetrics metrics;
    cass_session_get_metrics(session, &metrics);
    connections = metrics.stats.total_connections;
    const CassSchemaMeta* meta = cass_session_get_schema_meta(session);
    has_schema = meta != nullptr;
    if (meta != nullptr) cass_schema_meta_free(meta);
  }
};

void on_connected(CassFuture*, void* data) {
  Reentry* r = static_cast<Reentry*>(data);
  r->read_session();
  r->execute = cass_session_execute(r->session, r->statement);
  r->done.store(true);
}

void on_closed(CassFuture*, void* data) {
  Reentry* r = static_cast<Reentry*>(data);
  r->read_session();
  r->execute = cass_session_execute(r->session, r->statement);
  r->second_close = cass_session_close(r->session);
  r->done.store(true);
}

void on_result_close(CassFuture*, void* data) {
  Reentry* r = static_cast<Reentry*>(data);
  r->close = cass_session_close(r->session);
  cass_future_set_callback(r->close, on_closed, r);
}

class SessionCallbackTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    reentry.session = session;
    reentry.statement = statement("SELECT release_version FROM system.local");
  }
  void TearDown() override {
    for (CassFuture* future : {reentry.execute, reentry.close, reentry.second_close})
      if (future != nullptr) track(future);
    SessionTest::TearDown();
  }
  Reentry reentry;
};

TEST_F(SessionCallbackTest, ConnectCallbackExecutesAndReadsItsSession) {
  ASSERT_TRUE(start_sim());
  CassFuture* connect = track(cass_session_connect(session, cluster));
  ASSERT_EQ(CASS_OK, cass_future_set_callback(connect, on_connected, &reentry));
  ASSERT_EQ(CASS_OK, wait(connect)) << future_message(connect);
  ASSERT_TRUE(wait_until([&] { return reentry.done.load(); }));
  EXPECT_TRUE(reentry.has_schema);
  EXPECT_GE(reentry.connections, 1u);
  ASSERT_NE(nullptr, reentry.execute);
  EXPECT_EQ(CASS_OK, wait(reentry.execute)) << future_message(reentry.execute);
  CassFuture* close = track(cass_session_close(session));
  EXPECT_EQ(CASS_OK, wait(close)) << future_message(close);
}

TEST_F(SessionCallbackTest, ResultCallbackClosesAndCloseCallbackCallsBackIn) {
  ASSERT_TRUE(start_sim());
  // Connected without the fixture's helper: the test closes the session itself.
  CassFuture* connect = track(cass_session_connect(session, cluster));
  ASSERT_EQ(CASS_OK, wait(connect)) << future_message(connect);
  CassFuture* result = execute(reentry.statement);
  ASSERT_EQ(CASS_OK, cass_future_set_callback(result, on_result_close, &reentry));
  ASSERT_TRUE(wait_until([&] { return reentry.done.load(); }));
  ASSERT_NE(nullptr, reentry.close);
  EXPECT_EQ(CASS_OK, wait(reentry.close)) << future_message(reentry.close);
  EXPECT_TRUE(reentry.has_schema);
  // The session has closed (or is closing): requests fail and a second close is refused.
  ASSERT_NE(nullptr, reentry.execute);
  EXPECT_EQ(CASS_ERROR_LIB_NO_HOSTS_AVAILABLE, wait(reentry.execute));
  ASSERT_NE(nullptr, reentry.second_close);
  EXPECT_EQ(CASS_ERROR_LIB_UNABLE_TO_CLOSE, wait(reentry.second_close));
  EXPECT_EQ("Already closing or closed", future_message(reentry.second_close));
}

} // namespace
