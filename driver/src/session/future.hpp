// Futures: the meeting point of the thread that finishes an operation and the application
// thread that waits for it. A future is set once, with a result or an error; the first setter
// wins and later setters are told so and change nothing. Waiters sleep on the future's wake word
// (core/wake_word.hpp), which the setter sets after it has released the mutex: a waiter takes no
// lock, and a setter makes a wake-up call only when a waiter is asleep. A callback, when one is
// installed, runs once on the thread that sets the future (or at once on the registering thread
// when the future is already set), always outside the future's mutex, so it may call any read
// function of the same future.
//
// Once set, the error, response and address never change again, so readers that have waited
// (or seen ready()) read them without the mutex.
#ifndef QOR_FUTURE_HPP
#define QOR_FUTURE_HPP

#include "cass.h"
#include "core/address.hpp"
#include "core/block_pool.hpp"
#include "core/ref_counted.hpp"
#include "core/wake_word.hpp"
#include "protocol/response.hpp"
#include "protocol/responses/prepared.hpp"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace cass {

enum FutureType {
  FUTURE_TYPE_SESSION = 0, // connect and close
  FUTURE_TYPE_RESPONSE = 1 // requests
};

class Future : public RefCounted<Future>, public PooledObject {
public:
  using Ptr = SharedRefPtr<Future>;
  using Callback = void (*)(CassFuture* future, void* data);
  using Lock = std::unique_lock<std::mutex>;

  struct Error {
    Error(CassError code, const std::string& message) : code(code), message(message) {}
    CassError code;
    std::string message;
  };

  explicit Future(FutureType type);
  virtual ~Future();
  Future(const Future&) = delete;
  Future& operator=(const Future&) = delete;

  FutureType type() const { return type_; }

  // Never waits. True once the setter has stored everything and released the mutex.
  bool ready() const { return wake_.is_set(); }
  // Until set.
  virtual void wait();
  // True when the future is set within timeout_us microseconds. Returns false only once the
  // whole time has passed on the monotonic clock: wake-ups without a setter go back to sleep.
  // Any timeout is accepted; one too large to reach is a wait without end.
  virtual bool wait_for(uint64_t timeout_us);
  // The monotonic time (uv_hrtime) timeout_us from now; UINT64_MAX when out of reach.
  static uint64_t deadline_after(uint64_t timeout_us);

  // Waits until set, then the error (null when the future holds none).
  const Error* error();

  // False when a callback is already installed (the first one stays). When the future is
  // already set the callback runs before this returns, on the calling thread.
  bool set_callback(Callback callback, void* data);

  // Session futures, success. A future that is already set stays as it is (false).
  bool set();
  // True when this call set the future; false when it was already set (nothing changes).
  bool set_error(CassError code, const std::string& message);

protected:
  // A callback was installed on a future not yet set (the installing thread, no lock held).
  virtual void on_callback_set() {}
  // Called with the mutex held through lock and the future not yet set: marks it set, releases
  // the mutex, sets the wake word (waking every waiter), then runs the callback (the lock no
  // longer holds the mutex afterwards). Subclasses store what their setter brings before they
  // call it.
  void internal_set(Lock* lock);
  // Under the mutex.
  bool is_set() const { return is_set_; }
  void store_error(CassError code, const std::string& message) {
    error_.reset(new Error(code, message));
  }

  std::mutex mutex_;
  WakeWord wake_;

private:
  bool is_set_;
  const FutureType type_;
  std::unique_ptr<Error> error_;
  Callback callback_;
  void* data_;
};

// The future of cass_session_connect*, cass_session_close.
class SessionFuture : public Future {
public:
  SessionFuture() : Future(FUTURE_TYPE_SESSION) {}

  // The threads that complete this future (a session's loop threads, compared by address
  // only). Waiting for it on one of them could never end: such a wait fails the future instead.
  void set_completing_threads(const std::vector<const void*>& threads) { threads_ = threads; }
  // Fails the future when the caller is one of the completing threads and it is not set yet;
  // true when the caller may wait.
  bool check_waiter();

private:
  std::vector<const void*> threads_;
};

// The loop that completes a request's future, which a thread waiting for the future may run
// itself while the loop is free (IOWorker::drive).
class LoopLender {
public:
  // False when the loop could not be lent; the caller then waits as usual.
  virtual bool drive(bool (*done)(void*), void* data, uint64_t deadline_ns) = 0;
  // Someone waits for a request without running the loop (a callback was installed): the
  // loop's own thread takes it at once if nobody runs it, rather than after a sender's pause.
  virtual void nudge() = 0;
  virtual void retain_lender() = 0;
  virtual void release_lender() = 0;

protected:
  ~LoopLender() = default;
};

// The future of a request: the host that answered (or failed) and the decoded RESULT or ERROR
// response.
class ResponseFuture : public Future {
public:
  using Ptr = SharedRefPtr<ResponseFuture>;

  ResponseFuture() : Future(FUTURE_TYPE_RESPONSE) {}
  // The future of a prepare: the query text and the schema as it stood when the prepare was
  // issued (owned; may be null), from which the prepared statement is made.
  ResponseFuture(const std::string& statement, PreparedSchema* schema);
  ~ResponseFuture() override;

  // Each returns true when this call set the future, false when it was already set (the
  // arguments are then dropped).
  bool set_response(const Address& address, const Response::Ptr& response);
  bool set_error_with_address(const Address& address, CassError code, const std::string& message);
  // Server errors: the ERROR response stays readable through cass_future_get_error_result.
  bool set_error_with_response(const Address& address, const Response::Ptr& response,
                               CassError code, const std::string& message);

  // Waits until set.
  Address address();
  const Response::Ptr& response();

  // The routing thread, before the request is queued (replacing any earlier one): the loop that
  // completes the request, which a waiting thread runs itself when it may.
  void set_lender(LoopLender* lender);
  void wait() override;
  bool wait_for(uint64_t timeout_us) override;

  const std::string& statement() const { return statement_; }
  const PreparedSchema* schema() const { return schema_.get(); }

  // The hosts the request was sent to, in order; appended by the request path.
  void add_attempted_address(const Address& address);
  std::vector<Address> attempted_addresses();

private:
  static bool is_ready(void* future) { return static_cast<ResponseFuture*>(future)->ready(); }
  // The loop's own thread runs the callback when nobody runs the loop.
  void on_callback_set() override;

  LoopLender* lender_ = nullptr; // retained
  std::string statement_;
  std::unique_ptr<PreparedSchema> schema_;
  Address address_;
  Response::Ptr response_;
  // Most requests are sent once: the first host is kept in place, later ones in the vector.
  Address first_attempted_address_;
  bool has_attempted_address_ = false;
  std::vector<Address> later_attempted_addresses_;
};

inline Future* to_future(CassFuture* future) {
  return reinterpret_cast<Future*>(future);
}
inline CassFuture* to_cass_future(Future* future) {
  return reinterpret_cast<CassFuture*>(future);
}

// What an exported function that hands out futures returns when an exception stops it: a new
// future already failed with CASS_ERROR_LIB_INTERNAL_ERROR, owned by the caller, or null when
// even that cannot be made.
CassFuture* internal_error_future() noexcept;

} // namespace cass

#endif
