/*
 * Carries a request from the worker's queue to the completion of its future. RequestHandler holds
 * what the attempts share (the query plan, the timeout, the future), and each SpeculativeExecution
 * is one attempt that walks hosts drawn from that plan. IOWorker::dispatch_requests calls
 * start_request and executes the first attempt; answers come back through on_set, on_error or
 * on_retry, which either send the attempt again through IOWorker::retry or hand an outcome to the
 * handler. The first outcome the future accepts calls stop_request, which cancels the remaining
 * attempts. Plain counters and flags hold the shared state without a lock, so after start_request
 * they belong to the thread running the worker's loop.
 */
#include "session/request_handler.hpp"

#include "config/config.hpp"
#include "control/schema_change_callback.hpp"
#include "core/logger.hpp"
#include "core/loop/get_time.hpp"
#include "core/metrics.hpp"
#include "protocol/protocol.hpp"
#include "protocol/requests/batch_request.hpp"
#include "protocol/requests/execute_request.hpp"
#include "protocol/requests/prepare_request.hpp"
#include "protocol/requests/statement.hpp"
#include "protocol/responses/error_response.hpp"
#include "protocol/responses/result_response.hpp"
#include "session/io_worker.hpp"
#include "transport/connection.hpp"

#include <uv.h>

namespace cass {

namespace {

// Guards the paths that resume an attempt later (a schedule timer, the answer to a re-prepare): by
// then another attempt may have completed the request, and this one must not be sent again.
bool is_cancelled(RequestCallback::RequestState state) {
  return state == RequestCallback::REQUEST_STATE_CANCELLED ||
         state == RequestCallback::REQUEST_STATE_CANCELLED_WRITING ||
         state == RequestCallback::REQUEST_STATE_CANCELLED_READING ||
         state == RequestCallback::REQUEST_STATE_CANCELLED_READ_BEFORE_WRITE;
}

// The casts to RoutableRequest in keyspace() and routing_key() rely on this check; an opcode added
// here must belong to a class derived from RoutableRequest.
bool is_routable(const Request* request) {
  uint8_t opcode = request->opcode();
  return opcode == CQL_OPCODE_QUERY || opcode == CQL_OPCODE_EXECUTE || opcode == CQL_OPCODE_BATCH;
}

// Prepares a statement again on the connection that answered UNPREPARED, then re-sends the
// attempt that needs it. The node must hand back the id the request carries: another id means
// the text now names another statement there (an unqualified table read under another keyspace
// after a USE), and re-sending the old id would only be refused again, forever.
class PrepareCallback : public SimpleRequestCallback {
public:
  PrepareCallback(const std::string& query, const std::string& expected_id,
                  SpeculativeExecution* execution)
      : SimpleRequestCallback(new PrepareRequest(query)), expected_id_(expected_id),
        execution_(execution) {}

protected:
  // A matching id re-sends the attempt on the same host. A different id ends the request, while a
  // result of another kind or an error from the node moves the attempt to the next host.
  void on_internal_set(ResponseMessage* message) override {
    if (message->opcode() == CQL_OPCODE_RESULT) {
      ResultResponse* result = static_cast<ResultResponse*>(message->response().get());
      if (result->kind() == CASS_RESULT_KIND_PREPARED) {
        if (result->prepared_id().to_string() != expected_id_) {
          execution_->fail_reprepare(
              CASS_ERROR_LIB_UNEXPECTED_RESPONSE_FROM_SERVER,
              "Prepared statement id changed when it was prepared again (the statement was "
              "prepared under another keyspace; qualify the table with its keyspace or prepare "
              "it again)");
          return;
        }
        execution_->retry_current_host();
      } else {
        execution_->retry_next_host();
      }
    } else if (message->opcode() == CQL_OPCODE_ERROR) {
      execution_->retry_next_host();
    }
  }
  void on_internal_error(CassError, const std::string&) override { execution_->retry_next_host(); }
  void on_internal_timeout() override { execution_->retry_next_host(); }

private:
  std::string expected_id_;
  // Keeps the attempt, and through it the handler, alive while the PREPARE is in flight, even if
  // stop_request has dropped the handler's own reference in the meantime.
  SpeculativeExecution::Ptr execution_;
};

} // namespace

// ---- RequestHandler ----

RequestHandler::RequestHandler(const Request* request, const ResponseFuture::Ptr& future,
                               RetryPolicy* retry_policy)
    : request_(request), timestamp_(request->timestamp()), future_(future),
      retry_policy_(retry_policy), io_worker_(nullptr), running_executions_(0),
      start_time_ns_(uv_hrtime()), is_stopped_(false) {}

RequestHandler::~RequestHandler() {}

const std::string& RequestHandler::keyspace() const {
  static const std::string* const none = new std::string(); // never freed: read until exit
  if (!is_routable(request_.get())) return *none;
  return static_cast<const RoutableRequest*>(request_.get())->keyspace();
}

// Returns false for requests that cannot be routed, leaving the key untouched. Values encoded for
// the key go through encoding_cache_, which belongs to this handler and not to the request.
bool RequestHandler::routing_key(RoutingKey* key) const {
  if (!is_routable(request_.get())) return false;
  return static_cast<const RoutableRequest*>(request_.get())
      ->get_routing_key(key, &encoding_cache_);
}

// Must run before an attempt executes, since attempts reach the loop, the pools and the metrics
// through io_worker_. The one timer covers the whole request, with its retries and speculative
// attempts; a timeout of 0 starts none.
void RequestHandler::start_request(IOWorker* io_worker) {
  io_worker_ = io_worker;
  uint64_t timeout_ms = request_->request_timeout_ms(io_worker->config().request_timeout_ms());
  if (timeout_ms > 0) timer_.start(io_worker->loop(), timeout_ms, this, on_timeout);
}

// Advances the one plan that all attempts of the request share, so a host drawn by one attempt is
// a step the others do not see. A null host means there is nothing left to try, which is what ends
// the loop in IOWorker::retry.
HostPtr RequestHandler::next_host() {
  current_host_ = query_plan_ ? query_plan_->compute_next() : HostPtr();
  return current_host_;
}

// A negative delay from the plan means no further attempt. The new attempt has no host yet: it
// draws one when it starts, so the running attempt can still move along the plan during the delay.
void RequestHandler::schedule_next_execution(const HostPtr& current_host) {
  if (!execution_plan_ || is_stopped_) return;
  int64_t delay = execution_plan_->next_execution(current_host);
  if (delay < 0) return;
  SpeculativeExecution::Ptr execution(new SpeculativeExecution(Ptr(this), HostPtr()));
  execution->schedule(delay);
}

// Called from the SpeculativeExecution constructor, so an attempt is counted from the moment it is
// scheduled and not from when it is sent. set_error depends on that to wait for attempts whose
// timer has not fired yet.
void RequestHandler::add_execution(SpeculativeExecution* execution) {
  ++running_executions_;
  // A stopped request keeps no attempt (it would hold the handler forever).
  if (is_stopped_) {
    execution->set_state(RequestCallback::REQUEST_STATE_CANCELLED);
    return;
  }
  executions_.push_back(SpeculativeExecution::Ptr(execution));
}

// Several attempts may answer, but only the one whose response the future takes is recorded and
// stops the request. The recorded time runs from the handler's construction, so it includes the
// wait in the worker's queue and earlier attempts.
void RequestHandler::set_response(const HostPtr& host, const Response::Ptr& response) {
  Address address = host ? host->address() : Address();
  if (future_->set_response(address, response)) {
    if (io_worker_ != nullptr && io_worker_->metrics() != nullptr) {
      io_worker_->metrics()->record_request(uv_hrtime() - start_time_ns_);
    }
    stop_request();
  }
}

// Running out of hosts ends one attempt, while other errors end the request at once. With two
// attempts, the first to run out lowers running_executions_ from 2 to 1 and returns; the second
// lowers it to 0 and its error reaches the future.
void RequestHandler::set_error(const HostPtr& host, CassError code, const std::string& message) {
  if (code == CASS_ERROR_LIB_NO_HOSTS_AVAILABLE) {
    // Another attempt may still succeed.
    if (--running_executions_ > 0) return;
  }
  bool taken = host ? future_->set_error_with_address(host->address(), code, message)
                    : future_->set_error(code, message);
  if (taken) stop_request();
}

void RequestHandler::set_error(CassError code, const std::string& message) {
  if (future_->set_error(code, message)) stop_request();
}

void RequestHandler::set_error_with_error_response(const HostPtr& host, const Response::Ptr& error,
                                                   CassError code, const std::string& message) {
  Address address = host ? host->address() : Address();
  if (future_->set_error_with_response(address, error, code, message)) stop_request();
}

// Runs its body once per request, which keeps the worker's count of pending requests right:
// request_finished lowers it by one. The flag is set before anything is cancelled, so calls that
// come back in meanwhile find the request stopped.
void RequestHandler::stop_request() {
  if (is_stopped_) return;
  is_stopped_ = true;
  Ptr keep(this);
  timer_.stop();
  // Handler and attempts hold references to each other, and emptying the list breaks that cycle.
  // Moving it to a local first means that nothing the cancellations set off can change the list
  // being walked.
  FixedVector<SpeculativeExecution::Ptr, 4> executions(std::move(executions_));
  for (size_t i = 0; i < executions.size(); ++i) {
    executions[i]->stop_schedule_timer();
    executions[i]->set_state(RequestCallback::REQUEST_STATE_CANCELLED);
  }
  executions.clear();
  // Comes last because it may let a closing worker close its pools. io_worker_ is null when the
  // request ended before start_request, and the worker never counted such a request.
  if (io_worker_ != nullptr) io_worker_->request_finished();
}

void RequestHandler::on_timeout(Timer* timer) {
  RequestHandler* handler = static_cast<RequestHandler*>(timer->data());
  Ptr keep(handler);
  if (handler->io_worker_ != nullptr && handler->io_worker_->metrics() != nullptr) {
    handler->io_worker_->metrics()->request_timeouts.inc();
  }
  if (handler->future_->set_error(CASS_ERROR_LIB_REQUEST_TIMED_OUT, "Request timed out")) {
    // Each connection that still holds an attempt hears of it: a connection on which requests
    // keep timing out with nothing arriving is given up (an attempt on a connection is in one
    // of these states only while the connection is open).
    std::vector<Connection*> connections;
    // Collected before stop_request, which empties executions_ and changes the states tested here.
    for (size_t i = 0; i < handler->executions_.size(); ++i) {
      SpeculativeExecution* execution = handler->executions_[i].get();
      RequestCallback::RequestState state = execution->state();
      if ((state == RequestCallback::REQUEST_STATE_WRITING ||
           state == RequestCallback::REQUEST_STATE_READING) &&
          execution->connection() != nullptr) {
        connections.push_back(execution->connection());
      }
    }
    // The attempts are cancelled before the connections hear of the timeout, so a connection given
    // up because of it cannot make this request's attempts retry.
    handler->stop_request();
    for (size_t i = 0; i < connections.size(); ++i) {
      connections[i]->note_request_timeout();
    }
  }
  LOG_DEBUG("Request timed out");
}

// ---- SpeculativeExecution ----

SpeculativeExecution::SpeculativeExecution(const RequestHandler::Ptr& handler,
                                           const HostPtr& current_host)
    : handler_(handler), current_host_(current_host), num_retries_(0), start_time_ns_(0),
      written_connection_(nullptr), is_reprepared_(false) {
  // The handler takes its reference here, inside the constructor, unless it is already stopped.
  // Whoever creates an attempt must therefore hold a Ptr of its own.
  handler_->add_execution(this);
}

SpeculativeExecution::~SpeculativeExecution() {}

// Only idempotent requests get a further attempt, since the same request may then run on two
// hosts. It is scheduled before the send because retry can fail at once for lack of hosts: with
// the next attempt already counted, that failure does not end the request.
void SpeculativeExecution::execute() {
  if (request()->is_idempotent()) handler_->schedule_next_execution(current_host_);
  handler_->io_worker()->retry(this);
}

// With a delay of 0 or less the attempt runs inside this call, so it is sent before the attempt
// that scheduled it. Otherwise the timer starts it through on_schedule.
void SpeculativeExecution::schedule(int64_t delay_ms) {
  if (delay_ms <= 0) {
    next_host();
    execute();
    return;
  }
  schedule_timer_.start(handler_->io_worker()->loop(), static_cast<uint64_t>(delay_ms), this,
                        on_schedule);
}

void SpeculativeExecution::on_schedule(Timer* timer) {
  Ptr execution(static_cast<SpeculativeExecution*>(timer->data()));
  if (is_cancelled(execution->state())) return;
  execution->next_host();
  execution->execute();
}

// The limit of one re-prepare counts per host, so a new host starts with the flag cleared.
void SpeculativeExecution::next_host() {
  current_host_ = handler_->next_host();
  is_reprepared_ = false;
}

// Clears what the last send left behind, so that return_connection cannot act on a connection the
// attempt no longer uses. IOWorker::retry begins with the current host but moves along the plan if
// that host's pool is not ready or the write fails.
void SpeculativeExecution::retry_current_host() {
  if (is_cancelled(state())) return;
  set_state(REQUEST_STATE_NEW);
  set_pool(nullptr);
  written_connection_ = nullptr;
  handler_->io_worker()->retry(this);
}

// Checked here as well as in retry_current_host, so that a cancelled attempt does not use up a
// host of the shared plan.
void SpeculativeExecution::retry_next_host() {
  if (is_cancelled(state())) return;
  next_host();
  retry_current_host();
}

void SpeculativeExecution::set_response(const Response::Ptr& response) {
  handler_->set_response(current_host_, response);
}

bool SpeculativeExecution::is_host_up(const Address& address) const {
  return handler_->io_worker()->is_host_up(address);
}

void SpeculativeExecution::fail(CassError code, const std::string& message) {
  handler_->set_error(current_host_, code, message);
}

void SpeculativeExecution::fail_reprepare(CassError code, const std::string& message) {
  if (is_cancelled(state())) return;
  fail(code, message);
}

// Lets the pool use the connection for requests that wait for one. Does nothing for an attempt
// that was never written, such as one cancelled while still scheduled.
void SpeculativeExecution::return_connection() {
  if (pool() != nullptr && written_connection_ != nullptr) {
    pool()->write_pending_requests(written_connection_);
  }
}

// This time is for the one send and feeds the host's latency; the handler's own start time covers
// the whole request.
void SpeculativeExecution::on_start() {
  written_connection_ = connection();
  start_time_ns_ = uv_hrtime();
}

void SpeculativeExecution::on_retry(bool use_next_host) {
  Ptr keep(this);
  // Must precede the retry, which clears both the pool and the connection this call needs.
  return_connection();
  if (use_next_host) next_host();
  retry_current_host();
}

void SpeculativeExecution::on_set(ResponseMessage* message) {
  // Completing the request drops the handler's reference to this attempt, which may be the last
  // one; the local reference keeps it valid until the method returns.
  Ptr keep(this);
  return_connection();
  switch (message->opcode()) {
  case CQL_OPCODE_ERROR: on_error_response(message); break;
  case CQL_OPCODE_RESULT: on_result_response(message); break;
  default:
    if (connection() != nullptr) connection()->defunct();
    fail(CASS_ERROR_LIB_UNEXPECTED_RESPONSE_FROM_SERVER, "Unexpected response");
    break;
  }
}

// A failed write or a keyspace that could not be set concerns one connection, so another host is
// tried. Other codes go to the handler, among them the no-hosts error from IOWorker::retry, which
// set_error counts per attempt.
void SpeculativeExecution::on_error(CassError code, const std::string& message) {
  Ptr keep(this);
  return_connection();
  if (code == CASS_ERROR_LIB_WRITE_ERROR || code == CASS_ERROR_LIB_UNABLE_TO_SET_KEYSPACE) {
    retry_next_host();
  } else {
    fail(code, message);
  }
}

void SpeculativeExecution::on_cancel() {
  return_connection();
  LOG_DEBUG("Cancelling speculative execution (%p) for request (%p) on host %s",
            static_cast<void*>(this), static_cast<void*>(handler_.get()),
            current_host_ ? current_host_->address_text().c_str() : "<no current host>");
}

void SpeculativeExecution::on_error_response(ResponseMessage* message) {
  ErrorResponse* error = static_cast<ErrorResponse*>(message->response().get());
  const Request* req = request();
  RetryPolicy* policy = handler_->retry_policy();
  // The default stands when there is no retry policy or when a case does not ask it, as with
  // server errors, overload and write timeouts of requests that are not idempotent: the write may
  // have been applied, and sending it again could apply it twice.
  RetryPolicy::RetryDecision decision = RetryPolicy::RetryDecision::return_error();
  CassConsistency consistency = static_cast<CassConsistency>(this->consistency());
  bool idempotent = req->is_idempotent();

  CassError server_code =
      static_cast<CassError>(CASS_ERROR(CASS_ERROR_SOURCE_SERVER, error->code()));
  switch (server_code) {
  case CASS_ERROR_SERVER_SERVER_ERROR:
    LOG_WARN("Received server error '%s' from host %s. Defuncting the connection...",
             error->message().to_string().c_str(),
             current_host_ ? current_host_->address_text().c_str() : "");
    if (connection() != nullptr) connection()->defunct();
    if (idempotent && policy != nullptr) {
      decision = policy->on_request_error(req, consistency, error, num_retries_);
    }
    break;
  case CASS_ERROR_SERVER_UNAVAILABLE:
    if (policy != nullptr) {
      // The policy takes required before received here, but received before required in the two
      // timeout calls below. Both are counts, so a swapped pair would go unnoticed by the
      // compiler.
      decision = policy->on_unavailable(req, error->consistency(), error->required(),
                                        error->received(), num_retries_);
    }
    break;
  case CASS_ERROR_SERVER_OVERLOADED:
    LOG_WARN("Host %s is overloaded.", current_host_ ? current_host_->address_text().c_str() : "");
    if (idempotent && policy != nullptr) {
      decision = policy->on_request_error(req, consistency, error, num_retries_);
    }
    break;
  case CASS_ERROR_SERVER_IS_BOOTSTRAPPING:
    LOG_ERROR("Query sent to bootstrapping host %s. Retrying on the next host...",
              current_host_ ? current_host_->address_text().c_str() : "");
    // Moves on without asking the policy or raising num_retries_; the end of the plan is what
    // bounds these moves.
    retry_next_host();
    return;
  case CASS_ERROR_SERVER_WRITE_TIMEOUT:
    if (idempotent && policy != nullptr) {
      decision = policy->on_write_timeout(req, error->consistency(), error->received(),
                                          error->required(), error->write_type(), num_retries_);
    }
    break;
  case CASS_ERROR_SERVER_READ_TIMEOUT:
    if (policy != nullptr) {
      decision = policy->on_read_timeout(req, error->consistency(), error->received(),
                                         error->required(), error->data_present(), num_retries_);
    }
    break;
  case CASS_ERROR_SERVER_UNPREPARED: on_unprepared(message, error); return;
  default: break;
  }

  switch (decision.type()) {
  case RetryPolicy::RetryDecision::RETURN_ERROR:
    handler_->set_error_with_error_response(current_host_, message->response(), server_code,
                                            error->message().to_string());
    break;
  case RetryPolicy::RetryDecision::RETRY:
    set_retry_consistency(decision.retry_consistency());
    if (!decision.retry_current_host()) next_host();
    // Counts the retries the policy asked for, across hosts: it is given 0 at the first error and
    // 1 after one retry. Moves to another host after write errors or re-prepares do not count.
    ++num_retries_;
    retry_current_host();
    break;
  // An ignored error completes the request as a success with an empty result.
  case RetryPolicy::RetryDecision::IGNORE: set_response(Response::Ptr(new ResultResponse())); break;
  }
}

// Finds the text and id to prepare again. An EXECUTE carries a single prepared statement, but a
// batch may hold several, so there the id in the error tells which one the node lacks.
void SpeculativeExecution::on_unprepared(ResponseMessage* message, ErrorResponse* error) {
  const Request* req = request();
  std::string query;
  std::string id;
  if (req->opcode() == CQL_OPCODE_EXECUTE) {
    const Prepared* prepared = static_cast<const ExecuteRequest*>(req)->prepared().get();
    query = prepared->query();
    id = prepared->id();
  } else if (req->opcode() == CQL_OPCODE_BATCH) {
    id = error->prepared_id().to_string();
    if (!static_cast<const BatchRequest*>(req)->find_prepared_query(id, &query)) {
      fail(CASS_ERROR_LIB_UNEXPECTED_RESPONSE_FROM_SERVER,
           "Unable to find prepared statement in batch statement");
      return;
    }
  } else {
    if (connection() != nullptr) connection()->defunct();
    fail(CASS_ERROR_LIB_UNEXPECTED_RESPONSE_FROM_SERVER,
         "Received unprepared error for invalid request type or invalid prepared id");
    return;
  }
  if (is_reprepared_) {
    // The node refuses the statement it has just prepared: one re-prepare per host is all an
    // attempt makes, so the server's error goes back instead of another round.
    handler_->set_error_with_error_response(
        current_host_, message->response(),
        static_cast<CassError>(CASS_ERROR(CASS_ERROR_SOURCE_SERVER, error->code())),
        error->message().to_string());
    return;
  }
  Connection* conn = connection();
  if (conn == nullptr || conn->is_closing()) {
    retry_next_host();
    return;
  }
  // Stays set when the attempt is sent again to this host, which is how a second UNPREPARED from
  // it is recognised.
  is_reprepared_ = true;
  SharedRefPtr<PrepareCallback> callback(new PrepareCallback(query, id, this));
  if (!conn->write(callback.get(), true)) retry_current_host();
}

// The metadata for decoding rows that arrive without their own, or null when the request did not
// ask to skip it. The pointer belongs to the prepared statement, which the request keeps alive.
const ResultMetadata* SpeculativeExecution::expected_result_metadata() const {
  if (request()->opcode() != CQL_OPCODE_EXECUTE) return nullptr;
  const ExecuteRequest* execute = static_cast<const ExecuteRequest*>(request());
  if ((execute->flags() & Statement::FLAG_SKIP_METADATA) == 0) return nullptr;
  return execute->prepared()->result()->result_metadata().get();
}

void SpeculativeExecution::on_result_response(ResponseMessage* message) {
  ResultResponse* result = static_cast<ResultResponse*>(message->response().get());
  switch (result->kind()) {
  case CASS_RESULT_KIND_ROWS:
    if (current_host_) current_host_->update_latency(uv_hrtime() - start_time_ns_);
    // Rows may lack metadata only if the request asked to skip it and the prepared result has some
    // to lend; it is then attached here, before the application can see the rows. Without the
    // flag, the same answer fails the request.
    if (request()->opcode() == CQL_OPCODE_EXECUTE && !result->metadata()) {
      const ExecuteRequest* execute = static_cast<const ExecuteRequest*>(request());
      const ResultMetadata::ConstPtr& metadata = execute->prepared()->result()->result_metadata();
      if ((execute->flags() & Statement::FLAG_SKIP_METADATA) != 0 && metadata) {
        if (!result->set_metadata(metadata.get())) {
          // Rows that do not fit the prepared columns are refused rather than read wrongly.
          fail(CASS_ERROR_LIB_UNEXPECTED_RESPONSE_FROM_SERVER,
               "Rows do not match the prepared statement's result metadata");
          return;
        }
      } else {
        fail(CASS_ERROR_LIB_UNEXPECTED_RESPONSE_FROM_SERVER,
             "Expected metadata but no metadata in response (see CASSANDRA-8054)");
        return;
      }
    }
    break;
  case CASS_RESULT_KIND_SET_KEYSPACE:
    // Done before the future completes, so a request sent after the USE has returned finds this
    // worker already on the new keyspace.
    handler_->io_worker()->broadcast_keyspace_change(result->keyspace().to_string());
    break;
  case CASS_RESULT_KIND_SCHEMA_CHANGE: {
    if (connection() != nullptr) {
      // The callback takes over with references to the attempt and the response, and the return
      // leaves the future open at this point. Without a connection to work on, the response
      // completes the request directly.
      SharedRefPtr<SchemaChangeCallback> callback(
          new SchemaChangeCallback(connection(), Ptr(this), message->response(), 0));
      callback->execute();
      return;
    }
    break;
  }
  default: break;
  }
  set_response(message->response());
}

} // namespace cass
