/*
 * Checks how a future is set, waited on and given a callback, and how results, errors, payloads
 * and prepared statements are read back through the C functions. The response helpers decode
 * protocol bytes, so the tests hand futures decoded objects rather than hand-filled ones. A test
 * usually sets the future through its C++ methods and reads it through the C handle. Where a
 * second thread sets or wakes a future, it is joined before the plain data it wrote is read and
 * before the locals it captured go away.
 */
#include "cass.h"
#include "protocol/response_message.hpp"
#include "protocol/responses/error_response.hpp"
#include "protocol/responses/result_response.hpp"
#include "request_test_support.hpp"
#include "session/future.hpp"

#include <gtest/gtest.h>
#include <uv.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace qor_test;

namespace {

using ResponseFuturePtr = cass::SharedRefPtr<cass::ResponseFuture>;

CassFuture* handle(cass::Future* future) {
  return cass::to_cass_future(future);
}

cass::Address address(const char* text) {
  cass::Address out;
  EXPECT_TRUE(cass::Address::from_string(text, 9042, &out));
  return out;
}

cass::Response::Ptr void_result() {
  cass::Response::Ptr result(new cass::ResultResponse());
  const char body[] = {0, 0, 0, 1};
  EXPECT_TRUE(result->decode_body(4, body, sizeof(body)));
  return result;
}

// Builds the start of an ERROR body in wire order, the int code and then the message string, and
// decodes it as protocol version 4.
cass::Response::Ptr error_response(int32_t code, const std::string& message) {
  BodyBuilder body;
  body.int_(code).string(message);
  cass::Response::Ptr error(new cass::ErrorResponse());
  std::string bytes = bytes_of(body.bytes());
  EXPECT_TRUE(error->decode_body(4, bytes.data(), bytes.size()));
  return error;
}

// A VOID result whose frame carries a custom payload.
cass::Response::Ptr result_with_payload() {
  BodyBuilder body;
  // The payload comes first: a count of 2, then name and value pairs, the second value being null.
  // The closing int 1 is the VOID result itself, which the decoder reaches only after the whole
  // payload.
  body.short_(2).string("first").bytes("1").string("second").null_bytes().int_(1);
  Bytes frame =
      response_frame(4, cass::CASS_FLAG_CUSTOM_PAYLOAD, 1, cass::CQL_OPCODE_RESULT, body.bytes());
  cass::ResponseMessage message;
  // The flag in the header announces the payload. A return value equal to the frame size shows
  // that one call consumed every byte, leaving nothing unread.
  EXPECT_EQ(message.decode(reinterpret_cast<const char*>(frame.data()), frame.size()),
            static_cast<int64_t>(frame.size()));
  EXPECT_TRUE(message.is_body_ready());
  return message.response();
}

// A future whose waiters can be woken without setting it, as a spurious wake-up would.
class WakeableFuture : public cass::ResponseFuture {
public:
  // Wakes the sleepers but leaves the future unset, so a waiter must check the state again before
  // it returns.
  void wake_waiters() { wake_.wake_sleepers(); }
};

TEST(FutureTest, FirstSetterWinsInEitherOrder) {
  ResponseFuturePtr answered(new cass::ResponseFuture());
  cass::Response::Ptr result = void_result();
  EXPECT_TRUE(answered->set_response(address("127.0.0.1"), result));
  EXPECT_FALSE(answered->set_error(CASS_ERROR_LIB_REQUEST_TIMED_OUT, "late"));
  EXPECT_FALSE(
      answered->set_error_with_address(address("127.0.0.2"), CASS_ERROR_LIB_WRITE_ERROR, "late"));
  EXPECT_EQ(answered->response(), result);
  EXPECT_EQ(answered->error(), nullptr);
  EXPECT_EQ(answered->address(), address("127.0.0.1"));
  EXPECT_EQ(cass_future_error_code(handle(answered.get())), CASS_OK);

  ResponseFuturePtr failed(new cass::ResponseFuture());
  EXPECT_TRUE(failed->set_error(CASS_ERROR_LIB_REQUEST_TIMED_OUT, "Request timed out"));
  // Offers the same response object that the first future holds, so the reference count below
  // would show 3 if this refused call had kept it.
  EXPECT_FALSE(failed->set_response(address("127.0.0.1"), result));
  EXPECT_FALSE(failed->response());
  EXPECT_EQ(cass_future_error_code(handle(failed.get())), CASS_ERROR_LIB_REQUEST_TIMED_OUT);
  EXPECT_EQ(result->ref_count(), 2); // ours and the answered future's: the late one was dropped

  // A future without a value follows the same rule: once set() has succeeded, a later error and
  // even a second set() are refused.
  cass::SessionFuture session;
  EXPECT_TRUE(session.set());
  EXPECT_FALSE(session.set_error(CASS_ERROR_LIB_UNABLE_TO_CONNECT, "late"));
  EXPECT_FALSE(session.set());
  EXPECT_EQ(session.error(), nullptr);
}

// What a callback saw. Only the counter is atomic; the other fields are plain, so a test reads
// them after joining the setting thread or when the callback ran on its own thread.
struct CallbackRecord {
  std::atomic<int> calls{0};
  std::thread::id thread;
  CassError code_seen = CASS_OK;
  bool result_seen = false;
};

void record_callback(CassFuture* future, void* data) {
  CallbackRecord* record = static_cast<CallbackRecord*>(data);
  record->thread = std::this_thread::get_id();
  // Reading the future from its own callback must not deadlock.
  record->code_seen = cass_future_error_code(future);
  // Null when the future holds an error, so the free below is also reached with null.
  const CassResult* result = cass_future_get_result(future);
  record->result_seen = result != nullptr;
  cass_result_free(result);
  // Counted last, after the other fields have been filled in.
  record->calls++;
}

TEST(FutureTest, CallbackSetBeforeCompletionRunsOnceOnTheSettingThread) {
  ResponseFuturePtr future(new cass::ResponseFuture());
  CallbackRecord record;
  ASSERT_EQ(cass_future_set_callback(handle(future.get()), record_callback, &record), CASS_OK);
  EXPECT_EQ(record.calls, 0);

  std::thread::id setter;
  std::thread thread([&] {
    setter = std::this_thread::get_id();
    future->set_response(address("127.0.0.1"), void_result());
    // This late error is refused and must not run the callback again, which is why the count below
    // stays at 1.
    future->set_error(CASS_ERROR_LIB_REQUEST_TIMED_OUT, "late");
  });
  thread.join();
  EXPECT_EQ(record.calls, 1);
  EXPECT_EQ(record.thread, setter);
  EXPECT_TRUE(record.result_seen);
}

TEST(FutureTest, CallbackSetAfterCompletionRunsAtOnceAndASecondIsRefused) {
  ResponseFuturePtr future(new cass::ResponseFuture());
  future->set_error(CASS_ERROR_LIB_NO_HOSTS_AVAILABLE, "none");
  CallbackRecord first;
  // The future is already set, so the callback runs inside this call, on this thread. Its record
  // can be read as soon as the call returns.
  ASSERT_EQ(cass_future_set_callback(handle(future.get()), record_callback, &first), CASS_OK);
  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(first.thread, std::this_thread::get_id());
  EXPECT_EQ(first.code_seen, CASS_ERROR_LIB_NO_HOSTS_AVAILABLE);

  CallbackRecord second;
  // The first callback has already run, yet it still occupies the only slot, so the second is
  // refused and never called.
  EXPECT_EQ(cass_future_set_callback(handle(future.get()), record_callback, &second),
            CASS_ERROR_LIB_CALLBACK_ALREADY_SET);
  EXPECT_EQ(second.calls, 0);
  EXPECT_EQ(first.calls, 1);
  // A callback is already registered here, so this code shows that the null argument is rejected
  // before the occupied slot is considered.
  EXPECT_EQ(cass_future_set_callback(handle(future.get()), nullptr, nullptr),
            CASS_ERROR_LIB_BAD_PARAMETERS);
}

TEST(FutureTest, ZeroTimeoutAnswersAtOnce) {
  ResponseFuturePtr future(new cass::ResponseFuture());
  EXPECT_FALSE(cass_future_ready(handle(future.get())));
  // A timeout of 0 makes the wait a poll: false while the future is pending, true once it is set.
  EXPECT_FALSE(cass_future_wait_timed(handle(future.get()), 0));
  future->set_response(address("127.0.0.1"), void_result());
  EXPECT_TRUE(cass_future_ready(handle(future.get())));
  EXPECT_TRUE(cass_future_wait_timed(handle(future.get()), 0));
  // The untimed wait has to return at once on a set future; otherwise the test would hang here.
  cass_future_wait(handle(future.get()));
}

TEST(FutureTest, TimedWaitNeverReturnsBeforeItsTimeDespiteWakeUps) {
  cass::SharedRefPtr<WakeableFuture> future(new WakeableFuture());
  std::atomic<bool> done{false};
  std::thread waker([&] {
    // Wakes the waiter about every half millisecond, so a wait of 30 ms is interrupted many times.
    // A wait that took a wake-up for its timeout would end far too early.
    while (!done) {
      future->wake_waiters();
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
  });
  const uint64_t timeout_us = 30000;
  // The clock is read before the wait begins and again after it ends, so the measured span covers
  // the whole wait.
  uint64_t start = uv_hrtime();
  bool set = future->wait_for(timeout_us);
  uint64_t elapsed_ns = uv_hrtime() - start;
  // The waker loops until it sees this flag, so the flag must be raised before the join.
  done = true;
  waker.join();
  EXPECT_FALSE(set);
  // The timeout is in microseconds and the clock in nanoseconds: 30000 becomes 30000000.
  EXPECT_GE(elapsed_ns, timeout_us * 1000);
}

TEST(FutureTest, TimeoutsTooLargeForTheClockStillWait) {
  // Each value overflows 64 bits when turned from microseconds into nanoseconds. The middle one is
  // the smallest that does: 18446744073709552 times 1000 wraps round to 384, which would end the
  // wait almost immediately.
  const uint64_t timeouts[] = {UINT64_MAX, UINT64_MAX / 1000 + 1, UINT64_MAX / 2};
  for (uint64_t timeout : timeouts) {
    ResponseFuturePtr future(new cass::ResponseFuture());
    std::thread setter([&] {
      // The delay gives the wait time to begin on an unset future, so a wrapped, short timeout
      // would show up as false.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      future->set_error(CASS_ERROR_LIB_REQUEST_TIMED_OUT, "set");
    });
    EXPECT_TRUE(cass_future_wait_timed(handle(future.get()), timeout)) << timeout;
    setter.join();
  }
}

TEST(FutureTest, ErrorMessageIsEmptyWithoutAnError) {
  ResponseFuturePtr future(new cass::ResponseFuture());
  future->set_response(address("127.0.0.1"), void_result());
  const char* message = nullptr;
  // Starts at a value other than 0, so the check below proves that the call wrote the length.
  size_t length = 99;
  cass_future_error_message(handle(future.get()), &message, &length);
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(length, 0u);

  ResponseFuturePtr failed(new cass::ResponseFuture());
  failed->set_error(CASS_ERROR_LIB_REQUEST_TIMED_OUT, "Request timed out");
  cass_future_error_message(handle(failed.get()), &message, &length);
  EXPECT_EQ(std::string(message, length), "Request timed out");
}

TEST(FutureTest, ResultAndErrorResultAccessors) {
  ResponseFuturePtr answered(new cass::ResponseFuture());
  answered->set_response(address("127.0.0.1"), void_result());
  const CassResult* result = cass_future_get_result(handle(answered.get()));
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(cass_result_row_count(result), 0u);
  cass_result_free(result);
  EXPECT_EQ(cass_future_get_error_result(handle(answered.get())), nullptr);
  EXPECT_EQ(cass_future_get_prepared(handle(answered.get())), nullptr); // not a PREPARED result

  ResponseFuturePtr failed(new cass::ResponseFuture());
  cass::Response::Ptr error = error_response(0x2200, "Keyspace ks does not exist");
  // The future now holds both an error and a response. The response is an ERROR one, so it is
  // reachable as an error result but not as a plain result.
  failed->set_error_with_response(address("127.0.0.1"), error, CASS_ERROR_SERVER_INVALID_QUERY,
                                  static_cast<cass::ErrorResponse*>(error.get())->error_message());
  EXPECT_EQ(cass_future_get_result(handle(failed.get())), nullptr);
  const CassErrorResult* error_result = cass_future_get_error_result(handle(failed.get()));
  ASSERT_NE(error_result, nullptr);
  EXPECT_EQ(cass_error_result_code(error_result), CASS_ERROR_SERVER_INVALID_QUERY);
  cass_error_result_free(error_result);
  EXPECT_EQ(cass_future_error_code(handle(failed.get())), CASS_ERROR_SERVER_INVALID_QUERY);
  const char* message;
  size_t length;
  cass_future_error_message(handle(failed.get()), &message, &length);
  // The text quotes the server's message and adds the driver's code, which is the wire code 0x2200
  // with 0x02 in the top byte.
  EXPECT_EQ(std::string(message, length), "'Keyspace ks does not exist' (0x02002200)");

  cass::SharedRefPtr<cass::SessionFuture> session(new cass::SessionFuture());
  session->set();
  // This future succeeded, yet all three accessors return null because it carries no response.
  // Null alone therefore does not mean failure.
  EXPECT_EQ(cass_future_get_result(handle(session.get())), nullptr);
  EXPECT_EQ(cass_future_get_error_result(handle(session.get())), nullptr);
  EXPECT_EQ(cass_future_get_prepared(handle(session.get())), nullptr);
}

TEST(FutureTest, CustomPayloadAccessors) {
  ResponseFuturePtr future(new cass::ResponseFuture());
  future->set_response(address("127.0.0.1"), result_with_payload());
  CassFuture* f = handle(future.get());
  ASSERT_EQ(cass_future_custom_payload_item_count(f), 2u);
  const char* name;
  size_t name_length;
  const cass_byte_t* value;
  size_t value_size;
  ASSERT_EQ(cass_future_custom_payload_item(f, 0, &name, &name_length, &value, &value_size),
            CASS_OK);
  EXPECT_EQ(std::string(name, name_length), "first");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(value), value_size), "1");
  ASSERT_EQ(cass_future_custom_payload_item(f, 1, &name, &name_length, &value, &value_size),
            CASS_OK);
  EXPECT_EQ(std::string(name, name_length), "second");
  // A null payload value is reported with size 0, and the call still succeeds.
  EXPECT_EQ(value_size, 0u);
  EXPECT_EQ(cass_future_custom_payload_item(f, 2, &name, &name_length, &value, &value_size),
            CASS_ERROR_LIB_INDEX_OUT_OF_BOUNDS);

  ResponseFuturePtr unanswered(new cass::ResponseFuture());
  unanswered->set_error_with_address(address("127.0.0.1"), CASS_ERROR_LIB_REQUEST_TIMED_OUT, "t");
  EXPECT_EQ(cass_future_custom_payload_item_count(handle(unanswered.get())), 0u);
  // With no response there is no payload, and that is reported even for index 0 instead of an
  // index out of bounds.
  EXPECT_EQ(cass_future_custom_payload_item(handle(unanswered.get()), 0, &name, &name_length,
                                            &value, &value_size),
            CASS_ERROR_LIB_NO_CUSTOM_PAYLOAD);

  cass::SharedRefPtr<cass::SessionFuture> session(new cass::SessionFuture());
  session->set();
  EXPECT_EQ(cass_future_custom_payload_item_count(handle(session.get())), 0u);
  // A session future can never carry a payload, so it gets a third, separate error code, although
  // its item count is simply 0.
  EXPECT_EQ(cass_future_custom_payload_item(handle(session.get()), 0, &name, &name_length, &value,
                                            &value_size),
            CASS_ERROR_LIB_INVALID_FUTURE_TYPE);
}

TEST(FutureTest, PreparedIsMadeFromTheResultTheQueryAndTheSchemaOfThePrepare) {
  FakeSchema* schema = new FakeSchema(3);
  // The schema lists a before b, while the query binds b as parameter 0 and a as parameter 1.
  // Following the schema's order gives the key indices {1, 0} expected below.
  schema->tables["ks.t"] = {"a", "b"};
  ResponseFuturePtr future(
      new cass::ResponseFuture("SELECT * FROM ks.t WHERE b = ? AND a = ?", schema));
  auto result = prepared_result(3, "ID", "ks", "t",
                                {{"b", CASS_VALUE_TYPE_INT}, {"a", CASS_VALUE_TYPE_INT}}, {}, {});
  // A second counted pointer to the same object works because the count lives in the response
  // itself.
  future->set_response(address("127.0.0.1"), cass::Response::Ptr(result.get()));

  const CassPrepared* handle_prepared = cass_future_get_prepared(handle(future.get()));
  ASSERT_NE(handle_prepared, nullptr);
  const cass::Prepared* prepared = cass::to_prepared(handle_prepared);
  // The single reference belongs to the caller and is given up by cass_prepared_free at the end.
  EXPECT_EQ(prepared->ref_count(), 1);
  EXPECT_EQ(prepared->id(), "ID");
  EXPECT_EQ(prepared->query(), "SELECT * FROM ks.t WHERE b = ? AND a = ?");
  EXPECT_EQ(prepared->key_indices(), (cass::Prepared::KeyIndexVec{1, 0}));
  future.reset(); // the prepared statement keeps the result
  EXPECT_EQ(prepared->parameters()->column_count(), 2u);
  cass_prepared_free(handle_prepared);
}

TEST(FutureTest, AttemptedAddressesInOrder) {
  ResponseFuturePtr future(new cass::ResponseFuture());
  future->add_attempted_address(address("127.0.0.1"));
  future->add_attempted_address(address("127.0.0.2"));
  std::vector<cass::Address> attempted = future->attempted_addresses();
  // Stops the test on a wrong size, since the next line indexes the second element.
  ASSERT_EQ(attempted.size(), 2u);
  EXPECT_EQ(attempted[1], address("127.0.0.2"));
}

} // namespace
