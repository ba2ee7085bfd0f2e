/*
 * Completes, waits on and reads futures, then exposes them through the C API. Setters store their
 * outcome under the mutex and hand the lock to internal_set, which publishes it, wakes waiters and
 * runs the callback. A waiter on a response future may first run the loop that completes the
 * request, borrowed through its lender, before it sleeps. The exported functions turn opaque
 * handles back into these classes, and those that read an outcome wait for it first. Objects they
 * hand out carry a reference for the caller, while strings and payload bytes stay owned by the
 * future.
 */
#include "session/future.hpp"

#include "core/c_boundary.hpp"
#include "core/loop/loop_thread.hpp"

#include "protocol/responses/error_response.hpp"
#include "protocol/responses/result_response.hpp"

#include <uv.h>

#include <new>

namespace cass {

Future::Future(FutureType type) : is_set_(false), type_(type), callback_(nullptr), data_(nullptr) {}

Future::~Future() {}

void Future::wait() {
  wake_.wait();
}

// Microseconds become clock nanoseconds: at clock 1,000,000, a timeout of 250 gives 1,250,000. The
// range check divides the remaining room by 1000 because multiplying the timeout first could
// itself overflow.
uint64_t Future::deadline_after(uint64_t timeout_us) {
  uint64_t start = uv_hrtime();
  // A deadline past the clock's range saturates: such a wait never ends by itself.
  return timeout_us > (UINT64_MAX - start) / 1000 ? UINT64_MAX : start + timeout_us * 1000;
}

bool Future::wait_for(uint64_t timeout_us) {
  if (wake_.is_set()) return true;
  return wake_.wait_until(deadline_after(timeout_us));
}

// wait() is virtual, so on a response future this call may run the lender's loop on the calling
// thread. The pointer belongs to the future.
const Future::Error* Future::error() {
  wait();
  return error_.get();
}

bool Future::set_callback(Callback callback, void* data) {
  Lock lock(mutex_);
  if (callback_ != nullptr) return false;
  callback_ = callback;
  data_ = data;
  // Read in the same critical section that stores the callback. If the future is unset here, the
  // later setter finds callback_ in internal_set; if set, that setter has already missed it and
  // this thread must run it. Either way it runs once.
  bool is_set = is_set_;
  lock.unlock();
  if (is_set) {
    callback(to_cass_future(this), data);
  } else {
    on_callback_set();
  }
  return true;
}

bool Future::set() {
  Lock lock(mutex_);
  if (is_set_) return false;
  // Returns with the mutex already released, so the lock's destructor has nothing left to unlock.
  internal_set(&lock);
  return true;
}

bool Future::set_error(CassError code, const std::string& message) {
  Lock lock(mutex_);
  if (is_set_) return false;
  store_error(code, message);
  internal_set(&lock);
  return true;
}

void Future::internal_set(Lock* lock) {
  is_set_ = true;
  Callback callback = callback_;
  void* data = data_;
  // A waiter that sees the future set may free it at once (an application's wait, then free), so
  // the setter holds a reference across the wake-up and the callback. A future that nobody
  // counts (a stack object in its owner's hands) lives as long as its owner says.
  Ptr keep(ref_count() > 0 ? this : nullptr);
  lock->unlock();
  wake_.set();
  // Uses the copies taken under the mutex. Waiters are already awake, so a wait can return before
  // the callback has run or finished.
  if (callback != nullptr) callback(to_cass_future(this), data);
}

ResponseFuture::ResponseFuture(const std::string& statement, PreparedSchema* schema)
    : Future(FUTURE_TYPE_RESPONSE), statement_(statement), schema_(schema) {}

ResponseFuture::~ResponseFuture() {
  if (lender_ != nullptr) lender_->release_lender();
}

bool ResponseFuture::set_response(const Address& address, const Response::Ptr& response) {
  Lock lock(mutex_);
  // Tests is_set() rather than ready(): the wake word is set only after the mutex is released, so
  // in that gap ready() is still false and a second setter would overwrite the first outcome.
  if (is_set()) return false;
  address_ = address;
  response_ = response;
  internal_set(&lock);
  return true;
}

bool ResponseFuture::set_error_with_address(const Address& address, CassError code,
                                            const std::string& message) {
  Lock lock(mutex_);
  if (is_set()) return false;
  // response_ stays null on this path, so after such a failure the result, error result and
  // payload getters find no response.
  address_ = address;
  store_error(code, message);
  internal_set(&lock);
  return true;
}

bool ResponseFuture::set_error_with_response(const Address& address, const Response::Ptr& response,
                                             CassError code, const std::string& message) {
  Lock lock(mutex_);
  if (is_set()) return false;
  address_ = address;
  response_ = response;
  store_error(code, message);
  internal_set(&lock);
  return true;
}

void ResponseFuture::set_lender(LoopLender* lender) {
  // Retains the new lender before releasing the old one, so passing the current lender again
  // cannot drop its last reference. Null just clears it. No lock is taken here or where lender_ is
  // read, so it must not change while another thread may be waiting.
  if (lender != nullptr) lender->retain_lender();
  if (lender_ != nullptr) lender_->release_lender();
  lender_ = lender;
}

void ResponseFuture::on_callback_set() {
  if (lender_ != nullptr) lender_->nudge();
}

void ResponseFuture::wait() {
  // The result of drive is ignored: if the loop was not lent, the wait below sleeps as usual, and
  // if the loop ran until the future was set, it returns at once.
  if (!ready() && lender_ != nullptr) lender_->drive(is_ready, this, UINT64_MAX);
  Future::wait();
}

bool ResponseFuture::wait_for(uint64_t timeout_us) {
  if (ready()) return true;
  // Fixed once, before driving, so that time spent running the loop counts against the timeout:
  // with 500 us given and 300 spent in drive, at most 200 remain for the sleep.
  uint64_t deadline = deadline_after(timeout_us);
  if (lender_ != nullptr) lender_->drive(is_ready, this, deadline);
  return wake_.wait_until(deadline);
}

Address ResponseFuture::address() {
  wait();
  Lock lock(mutex_);
  return address_;
}

// Null when the future was set without a response. The reference points into the future, so a
// caller that needs the response for longer must take its own.
const Response::Ptr& ResponseFuture::response() {
  wait();
  return response_;
}

void ResponseFuture::add_attempted_address(const Address& address) {
  Lock lock(mutex_);
  // Repeats are kept: hosts A, B, A store A in place and B, A in the vector, and
  // attempted_addresses returns A, B, A.
  if (!has_attempted_address_) {
    first_attempted_address_ = address;
    has_attempted_address_ = true;
  } else {
    later_attempted_addresses_.push_back(address);
  }
}

// Does not wait: on a request still in progress this is a copy of the hosts tried so far, hence
// the lock.
std::vector<Address> ResponseFuture::attempted_addresses() {
  Lock lock(mutex_);
  std::vector<Address> addresses;
  if (!has_attempted_address_) return addresses;
  addresses.reserve(1 + later_attempted_addresses_.size());
  addresses.push_back(first_attempted_address_);
  addresses.insert(addresses.end(), later_attempted_addresses_.begin(),
                   later_attempted_addresses_.end());
  return addresses;
}

bool SessionFuture::check_waiter() {
  if (threads_.empty()) return true;
  const void* current = LoopThread::current();
  if (current == nullptr) return true;
  for (const void* thread : threads_) {
    if (thread == current) {
      // Returns false even if the future was set already; set_error then changes nothing and the
      // earlier outcome stands.
      set_error(CASS_ERROR_LIB_UNABLE_TO_CLOSE,
                "Unable to wait for the session to close on one of its own threads (in a "
                "callback); the session closes without the wait");
      return false;
    }
  }
  return true;
}

CassFuture* internal_error_future() noexcept {
  try {
    ResponseFuture::Ptr future(new ResponseFuture());
    future->set_error(CASS_ERROR_LIB_INTERNAL_ERROR, "Internal error");
    // The caller's reference, which outlives the local Ptr and is given back through
    // cass_future_free.
    future->inc_ref();
    return to_cass_future(future.get());
  } catch (...) {
    return nullptr;
  }
}

} // namespace cass

namespace {

// The response of a response future once it is set; null for session futures and for requests
// that failed without an answer.
const cass::Response* future_response(CassFuture* future) {
  if (future == nullptr) return nullptr;
  cass::Future* impl = cass::to_future(future);
  // The type check must precede the cast, and it also lets a session future return null without
  // waiting. For a response future, response() blocks until it is set.
  if (impl->type() != cass::FUTURE_TYPE_RESPONSE) return nullptr;
  return static_cast<cass::ResponseFuture*>(impl)->response().get();
}

} // namespace

extern "C" {

// Gives up the caller's reference only. It may be called from the future's own callback, since
// internal_set holds another reference until the callback returns.
void cass_future_free(CassFuture* future) {
  QOR_C_BEGIN
  if (future != nullptr) cass::to_future(future)->dec_ref();
  QOR_C_END()
}

// A null callback is refused because the future uses a null callback_ to mean that none is
// installed.
CassError cass_future_set_callback(CassFuture* future, CassFutureCallback callback, void* data) {
  QOR_C_BEGIN
  if (callback == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  return cass::to_future(future)->set_callback(callback, data)
             ? CASS_OK
             : CASS_ERROR_LIB_CALLBACK_ALREADY_SET;
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

cass_bool_t cass_future_ready(CassFuture* future) {
  QOR_C_BEGIN
  if (future == nullptr) return cass_false;
  return cass::to_future(future)->ready() ? cass_true : cass_false;
  QOR_C_END(cass_false)
}

void cass_future_wait(CassFuture* future) {
  QOR_C_BEGIN
  if (future == nullptr) return;
  cass::Future* f = cass::to_future(future);
  // The result can be ignored: when the wait is refused the future has been set with an error, so
  // the wait below returns at once.
  if (f->type() == cass::FUTURE_TYPE_SESSION) static_cast<cass::SessionFuture*>(f)->check_waiter();
  f->wait();
  QOR_C_END()
}

cass_bool_t cass_future_wait_timed(CassFuture* future, cass_duration_t timeout_us) {
  QOR_C_BEGIN
  if (future == nullptr) return cass_false;
  cass::Future* f = cass::to_future(future);
  if (f->type() == cass::FUTURE_TYPE_SESSION) static_cast<cass::SessionFuture*>(f)->check_waiter();
  // Also true after a refused wait on a session's own thread, because the future is then set; the
  // error code tells the two apart.
  return f->wait_for(timeout_us) ? cass_true : cass_false;
  QOR_C_END(cass_false)
}

CassError cass_future_error_code(CassFuture* future) {
  QOR_C_BEGIN
  if (future == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  const cass::Future::Error* error = cass::to_future(future)->error();
  return error != nullptr ? error->code : CASS_OK;
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

void cass_future_error_message(CassFuture* future, const char** message, size_t* message_length) {
  QOR_C_BEGIN
  if (message == nullptr || message_length == nullptr) return;
  if (future == nullptr) {
    *message = "";
    *message_length = 0;
    return;
  }
  // The message handed out points into the future's own error and is valid only until the future
  // is freed.
  const cass::Future::Error* error = cass::to_future(future)->error();
  if (error != nullptr) {
    *message = error->message.data();
    *message_length = error->message.size();
  } else {
    *message = "";
    *message_length = 0;
  }
  QOR_C_END()
}

const CassResult* cass_future_get_result(CassFuture* future) {
  QOR_C_BEGIN
  const cass::Response* response = future_response(future);
  if (response == nullptr || response->opcode() != cass::CQL_OPCODE_RESULT) return nullptr;
  // The caller's own reference, so the result stays usable after the future is freed. The opcode
  // check above is what makes the downcast below valid.
  response->inc_ref();
  return reinterpret_cast<const CassResult*>(static_cast<const cass::ResultResponse*>(response));
  QOR_C_END(nullptr)
}

const CassErrorResult* cass_future_get_error_result(CassFuture* future) {
  QOR_C_BEGIN
  const cass::Response* response = future_response(future);
  if (response == nullptr || response->opcode() != cass::CQL_OPCODE_ERROR) return nullptr;
  response->inc_ref();
  return reinterpret_cast<const CassErrorResult*>(
      static_cast<const cass::ErrorResponse*>(response));
  QOR_C_END(nullptr)
}

const CassPrepared* cass_future_get_prepared(CassFuture* future) {
  QOR_C_BEGIN
  const cass::Response* response = future_response(future);
  if (response == nullptr || response->opcode() != cass::CQL_OPCODE_RESULT) return nullptr;
  const cass::ResultResponse* result = static_cast<const cass::ResultResponse*>(response);
  // Rows and other RESULT kinds carry no prepared statement, so they give null as well.
  if (result->kind() != cass::CASS_RESULT_KIND_PREPARED) return nullptr;
  cass::ResponseFuture* response_future =
      static_cast<cass::ResponseFuture*>(cass::to_future(future));
  // Each call builds a new object from the response plus the query text and schema kept in the
  // future since the prepare was issued. Failed allocation gives null.
  cass::Prepared* prepared = new (std::nothrow)
      cass::Prepared(result, response_future->statement(), response_future->schema());
  if (prepared == nullptr) return nullptr;
  prepared->inc_ref();
  return cass::to_cass_prepared(prepared);
  QOR_C_END(nullptr)
}

size_t cass_future_custom_payload_item_count(CassFuture* future) {
  QOR_C_BEGIN
  const cass::Response* response = future_response(future);
  // Counts the payload of an ERROR response too, since the opcode is not checked.
  return response != nullptr ? response->custom_payload().size() : 0;
  QOR_C_END(0)
}

CassError cass_future_custom_payload_item(CassFuture* future, size_t index, const char** name,
                                          size_t* name_length, const cass_byte_t** value,
                                          size_t* value_size) {
  QOR_C_BEGIN
  if (future == nullptr || name == nullptr || name_length == nullptr || value == nullptr ||
      value_size == nullptr) {
    return CASS_ERROR_LIB_BAD_PARAMETERS;
  }
  // Checked before future_response, which returns null for a session future too and would make it
  // look like a missing payload.
  if (cass::to_future(future)->type() != cass::FUTURE_TYPE_RESPONSE) {
    return CASS_ERROR_LIB_INVALID_FUTURE_TYPE;
  }
  const cass::Response* response = future_response(future);
  if (response == nullptr) return CASS_ERROR_LIB_NO_CUSTOM_PAYLOAD;
  const cass::CustomPayloadVec& items = response->custom_payload();
  // Indexes start at 0: with two items, 2 is out of bounds. A response with an empty payload also
  // ends here, even for index 0. The outputs are left untouched on every error.
  if (index >= items.size()) return CASS_ERROR_LIB_INDEX_OUT_OF_BOUNDS;
  const cass::CustomPayloadItem& item = items[index];
  *name = item.name.data();
  *name_length = item.name.size();
  *value = reinterpret_cast<const cass_byte_t*>(item.value.data());
  *value_size = item.value.size();
  return CASS_OK;
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

} // extern "C"
