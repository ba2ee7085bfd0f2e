// One application request (a statement, batch or prepare) on its way from the session to its
// future. The session builds the handler, gives it a query plan, a speculative-execution plan and
// a timestamp, and hands it to an IO worker, all on the thread that submits the request. On the
// worker's loop the handler runs the request timer and one or more speculative executions: attempts
// of the same request that each walk the shared query plan from host to host. Server errors go to
// the retry policy, a bootstrapping node is skipped, an unprepared statement is prepared again on
// the same connection and re-sent. The first attempt that completes sets the future; the others are
// cancelled.
//
// Ownership: the handler is shared by its submitter, the IO worker's queue and each of its
// executions; it holds its executions until the request stops, which breaks the cycle.
//
// Threads: built and routed on the submitting thread (which makes the plans and reads the routing
// accessors), then, once queued, used only on the IO worker's loop thread.
#ifndef QOR_REQUEST_HANDLER_HPP
#define QOR_REQUEST_HANDLER_HPP

#include "core/block_pool.hpp"
#include "core/fixed_vector.hpp"
#include "core/loop/timer.hpp"
#include "core/ref_counted.hpp"
#include "policies/retry_policy.hpp"
#include "policies/speculative_execution.hpp"
#include "protocol/request.hpp"
#include "routing/cluster_snapshot.hpp"
#include "routing/load_balancing.hpp"
#include "routing/query_plan_request.hpp"
#include "session/future.hpp"
#include "transport/host.hpp"
#include "transport/pool.hpp"
#include "values/abstract_data.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace cass {

class ErrorResponse;
class IOWorker;
class ResultResponse;
class SpeculativeExecution;

class RequestHandler : public RefCounted<RequestHandler>,
                       public QueryPlanRequest,
                       public PooledObject {
public:
  using Ptr = SharedRefPtr<RequestHandler>;

  // retry_policy may be null (no retries: every error is returned).
  RequestHandler(const Request* request, const ResponseFuture::Ptr& future,
                 RetryPolicy* retry_policy);
  ~RequestHandler() override;
  RequestHandler(const RequestHandler&) = delete;
  RequestHandler& operator=(const RequestHandler&) = delete;

  const Request* request() const { return request_.get(); }
  const ResponseFuture::Ptr& future() const { return future_; }
  RetryPolicy* retry_policy() const { return retry_policy_.get(); }
  int64_t timestamp() const { return timestamp_; }
  void set_timestamp(int64_t timestamp) { timestamp_ = timestamp; }
  void set_query_plan(QueryPlan* plan) { query_plan_.reset(plan); }
  // Where the plans of this request are built (the routing thread).
  QueryPlanStorage* plan_storage() const override { return &plan_storage_; }
  // The cluster snapshot the query plan was made from; the request keeps it to its end.
  void set_cluster_snapshot(ClusterSnapshot::Ptr snapshot) {
    cluster_snapshot_ = std::move(snapshot);
  }
  const ClusterSnapshot::Ptr& cluster_snapshot() const { return cluster_snapshot_; }
  void set_execution_plan(SpeculativeExecutionPlan* plan) { execution_plan_.reset(plan); }
  void set_preferred_address(const Address& address) { preferred_address_ = address; }
  const HostPtr& current_host() const { return current_host_; }
  IOWorker* io_worker() const { return io_worker_; }
  EncodingCache* encoding_cache() { return &encoding_cache_; }
  uint64_t start_time_ns() const { return start_time_ns_; }
  int running_executions() const { return running_executions_; }

  // IO worker thread: binds the worker and starts the request timer.
  void start_request(IOWorker* io_worker);
  // The query plan's next host, which becomes the current host (null once exhausted).
  HostPtr next_host();
  // A further attempt after the execution plan's delay, unless the plan says no more.
  void schedule_next_execution(const HostPtr& current_host);

  // First completion wins; the winner stops the request.
  void set_response(const HostPtr& host, const Response::Ptr& response);
  void set_error(const HostPtr& host, CassError code, const std::string& message);
  void set_error(CassError code, const std::string& message);
  void set_error_with_error_response(const HostPtr& host, const Response::Ptr& error,
                                     CassError code, const std::string& message);
  // Stops the timer, cancels every execution and tells the worker the request is done.
  void stop_request();

  // QueryPlanRequest (the routing thread).
  uint8_t opcode() const override { return request_->opcode(); }
  CassConsistency consistency() const override {
    return static_cast<CassConsistency>(request_->consistency());
  }
  const std::string& keyspace() const override;
  bool routing_key(RoutingKey* key) const override;
  Address preferred_address() const override { return preferred_address_; }

private:
  friend class SpeculativeExecution;

  static void on_timeout(Timer* timer);
  void add_execution(SpeculativeExecution* execution);

  SharedRefPtr<const Request> request_;
  int64_t timestamp_;
  ResponseFuture::Ptr future_;
  RetryPolicy::Ptr retry_policy_;
  // Declared before the plan, so that the plan goes first.
  ClusterSnapshot::Ptr cluster_snapshot_;
  mutable QueryPlanStorage plan_storage_;
  QueryPlanPtr query_plan_;
  std::unique_ptr<SpeculativeExecutionPlan> execution_plan_;
  HostPtr current_host_;
  IOWorker* io_worker_;
  Timer timer_;
  int running_executions_;
  // Inline for the usual attempt or few.
  FixedVector<SharedRefPtr<SpeculativeExecution>, 4> executions_;
  mutable EncodingCache encoding_cache_;
  uint64_t start_time_ns_;
  Address preferred_address_;
  bool is_stopped_;
};

// One attempt of a request: a request callback on a pooled connection that moves along the
// handler's query plan when its host cannot take it.
class SpeculativeExecution : public RequestExecution {
public:
  using Ptr = SharedRefPtr<SpeculativeExecution>;

  // Joins the handler's executions; host may be null (a speculative attempt takes the plan's
  // next host when it starts).
  SpeculativeExecution(const RequestHandler::Ptr& handler, const HostPtr& current_host);
  ~SpeculativeExecution() override;

  // Schedules the next speculative attempt for an idempotent request, then sends this one.
  void execute();
  // Starts after delay_ms on the next host of the plan (at once for 0 or less).
  void schedule(int64_t delay_ms);
  // The handler's next host becomes this attempt's host.
  void next_host();
  void retry_current_host() override;
  void retry_next_host() override;
  // Hands the response to the handler with this attempt's host.
  void set_response(const Response::Ptr& response);
  // Fails the request for a re-prepare that cannot help, unless this attempt was cancelled.
  void fail_reprepare(CassError code, const std::string& message);
  // Whether the handler's IO worker has a ready pool for the address.
  bool is_host_up(const Address& address) const;

  const HostPtr& current_host() const { return current_host_; }
  const RequestHandler::Ptr& handler() const { return handler_; }
  int num_retries() const { return num_retries_; }
  void stop_schedule_timer() { schedule_timer_.stop(); }

  // RequestCallback
  void on_retry(bool use_next_host) override;
  void on_set(ResponseMessage* message) override;
  void on_error(CassError code, const std::string& message) override;
  void on_cancel() override;
  int64_t timestamp() const override { return handler_->timestamp(); }
  const Request* request() const override { return handler_->request(); }
  EncodingCache* encoding_cache() override { return handler_->encoding_cache(); }
  void on_start() override;
  const ResultMetadata* expected_result_metadata() const override;

private:
  static void on_schedule(Timer* timer);
  void return_connection();
  void on_error_response(ResponseMessage* message);
  void on_result_response(ResponseMessage* message);
  void on_unprepared(ResponseMessage* message, ErrorResponse* error);
  void fail(CassError code, const std::string& message);

  RequestHandler::Ptr handler_;
  HostPtr current_host_;
  Timer schedule_timer_;
  int num_retries_;
  uint64_t start_time_ns_;
  // The connection this attempt is written on; forgotten when the attempt moves, so a connection
  // that has gone is never handed back to its pool.
  Connection* written_connection_;
  // This attempt has prepared its statement again on its current host.
  bool is_reprepared_;
};

} // namespace cass

#endif
