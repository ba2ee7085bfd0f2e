/*
 * Moves a request through its states on one connection, puts a time limit on internal requests and
 * joins several queries into one report. SimpleRequestCallback stops its timer on an answer, an
 * error or a closed connection, then hands the outcome to an on_internal_ hook. InternalCallback's
 * hooks pass it on to their parent, MultipleRequestCallback, whose remaining_ and
 * has_errors_or_timeouts_ decide what is reported. The state changes only through set_state, so a
 * cancel during a write or read is remembered as such.
 */
#include "transport/request_callback.hpp"

#include "core/logger.hpp"
#include "core/metrics.hpp"
#include "protocol/requests/query_request.hpp"
#include "protocol/responses/result_response.hpp"
#include "transport/connection.hpp"

namespace cass {

// A cancel is recorded by what is still pending. WRITING with CANCELLED gives CANCELLED_WRITING;
// CANCELLED_READING may follow, and a second CANCELLED ends it. The caller gets no sign that a
// change was ignored and has to look at state() to find out.
void RequestCallback::set_state(RequestState next) {
  switch (state_) {
  case REQUEST_STATE_NEW:
    if (next == REQUEST_STATE_WRITING || next == REQUEST_STATE_CANCELLED) state_ = next;
    break;
  case REQUEST_STATE_WRITING:
    if (next == REQUEST_STATE_READING || next == REQUEST_STATE_READ_BEFORE_WRITE ||
        next == REQUEST_STATE_FINISHED) {
      state_ = next;
    } else if (next == REQUEST_STATE_CANCELLED) {
      state_ = REQUEST_STATE_CANCELLED_WRITING;
    }
    break;
  case REQUEST_STATE_READING:
    if (next == REQUEST_STATE_FINISHED) {
      state_ = next;
    } else if (next == REQUEST_STATE_CANCELLED) {
      state_ = REQUEST_STATE_CANCELLED_READING;
    }
    break;
  case REQUEST_STATE_READ_BEFORE_WRITE:
    if (next == REQUEST_STATE_FINISHED) {
      state_ = next;
    } else if (next == REQUEST_STATE_CANCELLED) {
      state_ = REQUEST_STATE_CANCELLED_READ_BEFORE_WRITE;
    }
    break;
  case REQUEST_STATE_FINISHED:
    // NEW: the request is retried.
    if (next == REQUEST_STATE_NEW || next == REQUEST_STATE_CANCELLED) state_ = next;
    break;
  // Terminal: even NEW is ignored, so a cancelled request cannot be put back for a retry.
  case REQUEST_STATE_CANCELLED: break;
  // Plain READING or FINISHED is ignored here; after a cancel the caller has to pass the
  // CANCELLED_ form, or the state stays as it is.
  case REQUEST_STATE_CANCELLED_WRITING:
    if (next == REQUEST_STATE_CANCELLED || next == REQUEST_STATE_CANCELLED_READING ||
        next == REQUEST_STATE_CANCELLED_READ_BEFORE_WRITE) {
      state_ = next;
    }
    break;
  case REQUEST_STATE_CANCELLED_READING:
  case REQUEST_STATE_CANCELLED_READ_BEFORE_WRITE:
    if (next == REQUEST_STATE_CANCELLED) state_ = next;
    break;
  }
}

const char* RequestCallback::state_name(RequestState state) {
  switch (state) {
  case REQUEST_STATE_NEW: return "NEW";
  case REQUEST_STATE_WRITING: return "WRITING";
  case REQUEST_STATE_READING: return "READING";
  case REQUEST_STATE_READ_BEFORE_WRITE: return "READ_BEFORE_WRITE";
  case REQUEST_STATE_FINISHED: return "FINISHED";
  case REQUEST_STATE_CANCELLED: return "CANCELLED";
  case REQUEST_STATE_CANCELLED_WRITING: return "CANCELLED_WRITING";
  case REQUEST_STATE_CANCELLED_READING: return "CANCELLED_READING";
  case REQUEST_STATE_CANCELLED_READ_BEFORE_WRITE: return "CANCELLED_READ_BEFORE_WRITE";
  }
  // Reached only by a value outside the enum. With no default case, a compiler can warn when a new
  // state has no name.
  return "UNKNOWN";
}

void SimpleRequestCallback::on_start() {
  Connection* conn = connection();
  if (conn == nullptr) return;
  uint64_t timeout_ms = request_->request_timeout_ms(conn->settings().request_timeout_ms);
  // Zero means no limit: the timer is never started.
  if (timeout_ms == 0) return;
  timer_.start(conn->loop(), timeout_ms, this, on_timeout);
}

void SimpleRequestCallback::on_timeout(Timer* timer) {
  SimpleRequestCallback* callback = static_cast<SimpleRequestCallback*>(timer->data());
  // The connection may drop its reference while the callback reacts.
  Ptr keep(callback);
  Connection* conn = callback->connection();
  if (conn != nullptr && conn->metrics() != nullptr) conn->metrics()->request_timeouts.inc();
  // Set before the hook runs, so the hook already sees the cancelled state. A request still
  // WRITING becomes CANCELLED_WRITING here, not CANCELLED.
  callback->set_state(REQUEST_STATE_CANCELLED);
  callback->on_internal_timeout();
  LOG_DEBUG("Request timed out (internal)");
}

void SimpleRequestCallback::on_set(ResponseMessage* response) {
  // Stopped before the hook, so a time-out cannot follow the answer.
  timer_.stop();
  on_internal_set(response);
}

void SimpleRequestCallback::on_error(CassError code, const std::string& message) {
  timer_.stop();
  on_internal_error(code, message);
}

void SimpleRequestCallback::on_retry(bool /*use_next_host*/) {
  // An internal request is never moved to another host: a connection that closed under it
  // counts as a timeout.
  timer_.stop();
  on_internal_timeout();
}

void SimpleRequestCallback::on_cancel() {
  timer_.stop();
}

void MultipleRequestCallback::execute_query(const std::string& name, const std::string& query) {
  if (has_errors_or_timeouts_) return;
  // A null entry marks a query that is not yet answered. A name used twice shares one entry, and
  // the later answer replaces the earlier.
  responses_[name] = Response::Ptr();
  SharedRefPtr<InternalCallback> callback(
      new InternalCallback(Ptr(this), new QueryRequest(query, 0), name));
  // Counted before the write and taken off only by an answer. Three queries sent together count
  // down 3, 2, 1, 0, and on_set runs at 0; a failed query is never subtracted.
  ++remaining_;
  if (connection_ == nullptr || !connection_->write(callback.get(), true)) {
    fail(CASS_ERROR_LIB_NO_STREAMS_AVAILABLE, "No more streams available");
  }
}

ResultResponse* MultipleRequestCallback::get_result_response(const std::string& name) const {
  ResponseMap::const_iterator it = responses_.find(name);
  // Answers are stored whatever their opcode, so an ERROR can be among those given to on_set; it
  // yields null here. The opcode test is also what makes the cast below valid.
  if (it == responses_.end() || !it->second || it->second->opcode() != CQL_OPCODE_RESULT) {
    return nullptr;
  }
  return static_cast<ResultResponse*>(it->second.get());
}

void MultipleRequestCallback::fail(CassError code, const std::string& message) {
  if (has_errors_or_timeouts_) return;
  // Set before the report, so a failure raised from inside on_error returns at the check above.
  // The extra reference keeps this object alive if on_error drops the others.
  has_errors_or_timeouts_ = true;
  Ptr keep(this);
  on_error(code, message);
}

void MultipleRequestCallback::time_out() {
  if (has_errors_or_timeouts_) return;
  has_errors_or_timeouts_ = true;
  Ptr keep(this);
  on_timeout();
}

void MultipleRequestCallback::InternalCallback::on_internal_set(ResponseMessage* response) {
  parent_->responses_[name_] = response->response();
  // The count goes down even after a failure; the flag then holds back on_set.
  if (--parent_->remaining_ == 0 && !parent_->has_errors_or_timeouts_) {
    parent_->on_set(parent_->responses_);
  }
}

void MultipleRequestCallback::InternalCallback::on_internal_error(CassError code,
                                                                  const std::string& message) {
  parent_->fail(code, message);
}

void MultipleRequestCallback::InternalCallback::on_internal_timeout() {
  parent_->time_out();
}

} // namespace cass
