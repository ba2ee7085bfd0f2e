// The request-state transitions in one table, what the encoders read of a callback, how a
// connection reports a request that cannot be encoded, and the stream-id order of both
// stream-field sizes.
#include "transport/request_callback.hpp"
#include "transport/stream_manager.hpp"

#include "connection_test_support.hpp"

#include <gtest/gtest.h>

#include <vector>

using cass::RequestCallback;

namespace {

using State = RequestCallback::RequestState;
const State NEW = RequestCallback::REQUEST_STATE_NEW;
const State W = RequestCallback::REQUEST_STATE_WRITING;
const State R = RequestCallback::REQUEST_STATE_READING;
const State RBW = RequestCallback::REQUEST_STATE_READ_BEFORE_WRITE;
const State F = RequestCallback::REQUEST_STATE_FINISHED;
const State C = RequestCallback::REQUEST_STATE_CANCELLED;
const State CW = RequestCallback::REQUEST_STATE_CANCELLED_WRITING;
const State CR = RequestCallback::REQUEST_STATE_CANCELLED_READING;
const State CRBW = RequestCallback::REQUEST_STATE_CANCELLED_READ_BEFORE_WRITE;
const State ALL[] = {NEW, W, R, RBW, F, C, CW, CR, CRBW};

// How each state is reached from NEW.
std::vector<State> path_to(State state) {
  switch (state) {
  case NEW: return {};
  case W: return {W};
  case R: return {W, R};
  case RBW: return {W, RBW};
  case F: return {W, F};
  case C: return {C};
  case CW: return {W, C};
  case CR: return {W, R, C};
  case CRBW: return {W, RBW, C};
  }
  return {};
}

// EXPECTED[from][requested]: the state after set_state(requested). Unlisted requests leave the
// state as it is; only CANCELLED is final.
const State EXPECTED[9][9] = {
    //            NEW  W    R    RBW  F    C    CW   CR   CRBW   <- requested
    /* NEW  */ {NEW, W, NEW, NEW, NEW, C, NEW, NEW, NEW},
    /* W    */ {W, W, R, RBW, F, CW, W, W, W},
    /* R    */ {R, R, R, R, F, CR, R, R, R},
    /* RBW  */ {RBW, RBW, RBW, RBW, F, CRBW, RBW, RBW, RBW},
    /* F    */ {NEW, F, F, F, F, C, F, F, F},
    /* C    */ {C, C, C, C, C, C, C, C, C},
    /* CW   */ {CW, CW, CW, CW, CW, C, CW, CR, CRBW},
    /* CR   */ {CR, CR, CR, CR, CR, C, CR, CR, CR},
    /* CRBW */ {CRBW, CRBW, CRBW, CRBW, CRBW, C, CRBW, CRBW, CRBW},
};

TEST(RequestCallbackTest, StateTransitionTable) {
  for (State from : ALL) {
    for (State requested : ALL) {
      cass::SharedRefPtr<qor_test::RecordingCallback> callback(
          new qor_test::RecordingCallback("SELECT 1"));
      for (State step : path_to(from))
        callback->set_state(step);
      ASSERT_EQ(from, callback->state()) << RequestCallback::state_name(from);
      callback->set_state(requested);
      EXPECT_EQ(EXPECTED[from][requested], callback->state())
          << "from " << RequestCallback::state_name(from) << " asked "
          << RequestCallback::state_name(requested) << " got "
          << RequestCallback::state_name(callback->state());
    }
  }
}

// A recording callback whose request has one value and may override the timestamp.
class StatementCallback : public qor_test::RecordingCallback {
public:
  explicit StatementCallback(cass::QueryRequest* statement)
      : RecordingCallback("unused"), statement_(statement) {}

  const cass::Request* request() const override { return statement_.get(); }
  int64_t timestamp() const override {
    return timestamp_ != INT64_MIN ? timestamp_ : RequestCallback::timestamp();
  }

  int64_t timestamp_ = INT64_MIN;

private:
  cass::SharedRefPtr<cass::QueryRequest> statement_;
};

TEST(RequestCallbackTest, EncodeContextIsWhatTheCallbackWouldSend) {
  cass::QueryRequest* statement = new cass::QueryRequest("SELECT ?", 1);
  statement->set_consistency(CASS_CONSISTENCY_QUORUM);
  statement->set_serial_consistency(CASS_CONSISTENCY_LOCAL_SERIAL);
  statement->set_timestamp(42);
  cass::SharedRefPtr<StatementCallback> callback(new StatementCallback(statement));

  cass::EncodeContext own = callback->encode_context();
  EXPECT_EQ(CASS_CONSISTENCY_QUORUM, own.consistency);
  EXPECT_EQ(CASS_CONSISTENCY_LOCAL_SERIAL, own.serial_consistency);
  EXPECT_EQ(42, own.timestamp);
  EXPECT_EQ(callback->encoding_cache(), own.encoding_cache);

  // A retry's consistency and a generated timestamp replace the request's own.
  callback->set_retry_consistency(CASS_CONSISTENCY_ONE);
  callback->timestamp_ = 7;
  cass::EncodeContext retried = callback->encode_context();
  EXPECT_EQ(CASS_CONSISTENCY_ONE, retried.consistency);
  EXPECT_EQ(CASS_CONSISTENCY_LOCAL_SERIAL, retried.serial_consistency);
  EXPECT_EQ(7, retried.timestamp);
}

using qor_test::ConnectionTest;

// The connection reports the encoder's error itself, and hands back the stream and the buffers
// first: the node never sees the failed request, and the next one goes out on a clean write.
TEST_F(ConnectionTest, EncoderErrorIsReportedOnceAndLeavesTheConnectionUsable) {
  START_OR_SKIP();
  cass::Connection* connection = connect_and_wait(3);
  ASSERT_NE(nullptr, connection) << listener->record.message;
  size_t streams = connection->available_streams();

  cass::SharedRefPtr<StatementCallback> unset(
      new StatementCallback(new cass::QueryRequest("SELECT unset", 1)));
  EXPECT_EQ(-1, connection->internal_write(unset.get()));
  ASSERT_EQ(1u, unset->errors.size());
  EXPECT_EQ(CASS_ERROR_LIB_PARAMETER_UNSET, unset->errors[0].first);
  EXPECT_EQ("Query parameter at index 0 was not set", unset->errors[0].second);
  EXPECT_EQ(streams, connection->available_streams());
  EXPECT_EQ(0u, connection->pending_writes_size());
  EXPECT_EQ(1, unset->ref_count()); // the connection kept no reference

  cass::SharedRefPtr<qor_test::RecordingCallback> next(
      new qor_test::RecordingCallback("SELECT release_version FROM system.local"));
  ASSERT_TRUE(connection->write(next.get()));
  ASSERT_TRUE(loop.run_until([&] { return next->done(); }));
  EXPECT_EQ(1, next->sets);
  EXPECT_EQ(1u, unset->errors.size());

  std::vector<std::string> queries;
  for (const qorsim::LogEntry& entry : qor_test::connection_log(*cluster, 1))
    if (!entry.query.empty()) queries.push_back(entry.query);
  EXPECT_EQ(std::vector<std::string>{"SELECT release_version FROM system.local"}, queries);
}

struct Dummy {};

std::vector<int> acquire_n(cass::StreamManager<Dummy>* manager, int n) {
  std::vector<int> ids;
  for (int i = 0; i < n; ++i)
    ids.push_back(manager->acquire());
  return ids;
}

TEST(StreamManagerTest, Version3RotatesOneWordPerAcquire) {
  cass::StreamManager<Dummy> manager(3);
  EXPECT_EQ(32768u, manager.max_streams());
  std::vector<int> ids = acquire_n(&manager, 513);
  for (int i = 0; i < 512; ++i)
    ASSERT_EQ(i * 64, ids[i]) << i;
  // The counter wrapped to the first word again.
  EXPECT_EQ(1, ids[512]);
}

TEST(StreamManagerTest, Version2AlternatesTwoWordsAndRunsOutAt128) {
  cass::StreamManager<Dummy> manager(2);
  EXPECT_EQ(128u, manager.max_streams());
  Dummy item;
  std::vector<int> ids = acquire_n(&manager, 6);
  EXPECT_EQ((std::vector<int>{0, 64, 1, 65, 2, 66}), ids);
  for (int id : ids)
    manager.set_pending(id, &item);
  for (int i = 6; i < 128; ++i) {
    int id = manager.acquire();
    ASSERT_GE(id, 0);
    manager.set_pending(id, &item);
  }
  EXPECT_EQ(0u, manager.available_streams());
  EXPECT_EQ(-1, manager.acquire()); // the 129th

  Dummy* found = nullptr;
  EXPECT_TRUE(manager.get_pending_and_release(65, &found));
  EXPECT_EQ(&item, found);
  EXPECT_FALSE(manager.get_pending_and_release(65, &found));
  EXPECT_FALSE(manager.get_pending_and_release(-1, &found));
  EXPECT_EQ(65, manager.acquire()); // the only free id
}

} // namespace
