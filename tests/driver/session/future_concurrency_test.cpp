// Futures shared by threads: one setter and many waiters, setters racing each other, and a
// callback registered while the future is being set.
#include "cass.h"
#include "protocol/responses/result_response.hpp"
#include "session/future.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using ResponseFuturePtr = cass::SharedRefPtr<cass::ResponseFuture>;

cass::Response::Ptr void_result() {
  cass::Response::Ptr result(new cass::ResultResponse());
  // The four bytes are the big-endian int 1, the VOID kind of a RESULT body, so the response
  // carries no rows.
  const char body[] = {0, 0, 0, 1};
  EXPECT_TRUE(result->decode_body(4, body, sizeof(body)));
  return result;
}

TEST(FutureConcurrencyTest, OneSetterWakesEveryWaiter) {
  ResponseFuturePtr future(new cass::ResponseFuture());
  CassFuture* handle = cass::to_cass_future(future.get());
  const int waiters = 8;
  std::atomic<int> started{0};
  std::atomic<int> saw_result{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < waiters; ++i) {
    // The index is copied because the loop changes it; the references stay valid because the
    // threads are joined before the locals go.
    threads.emplace_back([&, i] {
      started++;
      if (i % 2 == 0) {
        cass_future_wait(handle);
      } else {
        // A generous bound: the setter comes long before.
        if (!cass_future_wait_timed(handle, 60ULL * 1000 * 1000)) return;
      }
      const CassResult* result = cass_future_get_result(handle);
      if (result != nullptr) saw_result++;
      cass_result_free(result);
    });
  }
  // A counted thread has started but may not be asleep yet. If it reaches its wait after the set
  // below, it must still return with the result.
  while (started < waiters)
    std::this_thread::yield();
  cass::Address address;
  cass::Address::from_string("127.0.0.1", 9042, &address);
  EXPECT_TRUE(future->set_response(address, void_result()));
  for (std::thread& thread : threads)
    thread.join();
  // A timed wait that gives up returns uncounted, which would leave the total below 8.
  EXPECT_EQ(saw_result, waiters);
}

TEST(FutureConcurrencyTest, ExactlyOneOfManySettersWins) {
  for (int round = 0; round < 50; ++round) {
    ResponseFuturePtr future(new cass::ResponseFuture());
    std::atomic<int> wins{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
      threads.emplace_back([&, i] {
        // Threads 0 and 2 offer an error, 1 and 3 a response, so both kinds of setter compete.
        bool won = i % 2 == 0 ? future->set_error(CASS_ERROR_LIB_REQUEST_TIMED_OUT, "timeout")
                              : future->set_response(cass::Address(), void_result());
        if (won) wins++;
      });
    }
    for (std::thread& thread : threads)
      thread.join();
    EXPECT_EQ(wins, 1);
  }
}

void count_call(CassFuture*, void* data) {
  static_cast<std::atomic<int>*>(data)->fetch_add(1);
}

TEST(FutureConcurrencyTest, CallbackRacingTheSetterRunsExactlyOnce) {
  for (int round = 0; round < 100; ++round) {
    ResponseFuturePtr future(new cass::ResponseFuture());
    std::atomic<int> calls{0};
    std::thread setter([&] { future->set_error(CASS_ERROR_LIB_REQUEST_TIMED_OUT, "timeout"); });
    // If registration comes first, the setter's thread runs the callback; otherwise this thread
    // runs it inside the call. Either way it has finished after the join, so the count is final.
    EXPECT_EQ(cass_future_set_callback(cass::to_cass_future(future.get()), count_call, &calls),
              CASS_OK);
    setter.join();
    EXPECT_EQ(calls, 1);
  }
}

} // namespace
