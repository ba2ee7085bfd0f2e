// The connected client (CassSession). A session owns one session loop thread, its copy of the
// cluster configuration, the IO workers, the control connection, the hosts by address, the schema
// metadata store and the token map. Application threads connect, execute, prepare and close;
// a request goes from the thread that submits it straight to an IO worker: that thread makes the
// query plan (from the cluster snapshot it loads) and queues the handler on a worker that serves
// the plan's host. Everything else runs on the session loop thread: contact point resolution,
// the control connection's reports, host events, the IO workers' session events and the close.
// The session itself never does network I/O.
//
// Ownership: the session owns the configuration copy, metrics, close queue, token map, metadata,
// random generator and control connection; IO workers and hosts are shared. Request handlers
// travel through the IO workers' request queues as counted references.
//
// Threads: connect_async and close_async run on application threads; execute and prepare read
// the state, make the plans (the load-balancing chain takes plans on any thread) and touch only
// the IO workers' lock-free request queues; IO workers send session events and call
// set_keyspace; the rest runs on the session loop thread. The hosts and the token map are
// published as one immutable cluster snapshot (routing/cluster_snapshot.hpp): the session loop
// builds each next snapshot, readers on any thread take the current one, and every request keeps
// the snapshot its query plan was made from.
//
// Locks: state_mutex_ (a plain, not recursive, mutex) guards the life-cycle fields: state changes
// together with the connect and close futures, the connect error, close_issued_ and the metrics
// pointer. It is held only for those few fields: no future is completed, no callback of the
// application (future, listener or log callback) runs and no queue is waited on while it is
// held, so a callback may call back into its session (execute, metrics, schema, close) on any
// thread.
#ifndef QOR_SESSION_HPP
#define QOR_SESSION_HPP

#include "config/config.hpp"
#include "control/control_connection.hpp"
#include "core/address.hpp"
#include "core/loop/async_queue.hpp"
#include "core/loop/event_thread.hpp"
#include "core/loop/mpmc_queue.hpp"
#include "core/metrics.hpp"
#include "core/random.hpp"
#include "core/version_number.hpp"
#include "policies/speculative_execution.hpp"
#include "protocol/request.hpp"
#include "routing/cluster_snapshot.hpp"
#include "routing/load_balancing.hpp"
#include "routing/token_map/token_map.hpp"
#include "schema/metadata.hpp"
#include "session/future.hpp"
#include "session/io_worker.hpp"
#include "transport/host.hpp"
#include "transport/resolver.hpp"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace cass {

class RequestHandler;

struct SessionEvent {
  enum Type {
    INVALID = 0,
    CONNECT = 1,
    NOTIFY_READY = 2,
    NOTIFY_KEYSPACE_ERROR = 3,
    NOTIFY_WORKER_CLOSED = 4,
    NOTIFY_UP = 5,
    NOTIFY_DOWN = 6
  };

  SessionEvent() : type(INVALID) {}
  explicit SessionEvent(Type type, const Address& address = Address())
      : type(type), address(address) {}

  Type type;
  Address address;
};

class Session : public EventThread<SessionEvent>,
                public ControlConnectionListener,
                public IOWorkerListener {
public:
  enum State {
    SESSION_STATE_CONNECTING = 0,
    SESSION_STATE_CONNECTED = 1,
    SESSION_STATE_CLOSING = 2,
    SESSION_STATE_CLOSED = 3
  };

  Session();
  ~Session() override;

  // ---- application threads ----
  void connect_async(const Config& config, const std::string& keyspace,
                     const SharedRefPtr<SessionFuture>& future);
  void close_async(const SharedRefPtr<SessionFuture>& future, bool force = false);
  // preferred_address: a host to try first (null for none).
  ResponseFuture::Ptr execute(const Request* request, const Address* preferred_address = nullptr);
  ResponseFuture::Ptr prepare(const char* query, size_t length);
  // Routes the handler to an IO worker on the calling thread; a handler that cannot be queued
  // fails at once.
  void enqueue_request(RequestHandler* handler);
  Metadata::SchemaSnapshot schema_snapshot() const;
  void get_metrics(CassMetrics* metrics);

  State state() const { return static_cast<State>(state_.load()); }
  // Whether the caller runs on the session loop thread or one of the IO worker threads.
  bool is_loop_thread() const;

  // ---- IO worker threads ----
  // IOWorkerListener.
  bool notify_ready_async() override;
  bool notify_keyspace_error_async() override;
  bool notify_worker_closed_async() override;
  bool notify_up_async(const Address& address) override;
  bool notify_down_async(const Address& address) override;
  // Every IO worker but `caller` and the session take the keyspace (any thread).
  void set_keyspace(const std::string& keyspace, IOWorker* caller = nullptr) override;
  std::string keyspace() const;

  // ---- the control connection (session loop thread) ----
  uv_loop_t* loop() override { return LoopThread::loop(); }
  // Also the IOWorkerListener's.
  const Config& config() const override { return config_; }
  Metrics* metrics() const override { return metrics_.get(); }
  Random* random() override { return random_.get(); }
  HostVec hosts() const override;
  bool current_host_mark() const override { return current_host_mark_; }
  // Any thread.
  HostPtr get_host(const Address& address) override;
  HostPtr add_host(const Address& address) override;
  void replace_host(const HostPtr& replacement) override;
  void on_add(const HostPtr& host, bool is_initial_connect) override;
  void on_remove(const HostPtr& host) override;
  void on_up(const HostPtr& host) override;
  void on_down(const HostPtr& host) override;
  void purge_hosts(bool is_initial_connection) override;
  void on_control_connection_ready() override;
  void on_control_connection_error(CassError code, const std::string& message) override;
  // A plan over the chain for the control connection (no request).
  QueryPlan* new_query_plan() override { return new_query_plan(nullptr, *snapshot_.load()); }
  Host::StateListener* load_balancing_policy() override { return load_balancing_policy_.get(); }
  TokenMap* token_map() override { return working_token_map_.get(); }
  void set_token_map(TokenMap* token_map) override;
  void publish_token_map() override;
  Metadata* metadata() override { return &metadata_; }

  // A plan over the chain for the request (null: for no request), routed with the snapshot (any
  // thread).
  QueryPlan* new_query_plan(const RequestHandler* handler, const ClusterSnapshot& snapshot);
  // The current cluster snapshot (any thread).
  ClusterSnapshot::Ptr cluster_snapshot() const { return snapshot_.load(); }
  size_t io_worker_count() const { return io_workers_.size(); }
  IOWorker* io_worker(size_t index) const { return io_workers_[index].get(); }
  // The protocol version the control connection settled (0 before it did).
  int protocol_version() const;

protected:
  void on_run() override;
  void on_after_run() override;
  void on_event(const SessionEvent& event) override;

private:
  // Carries only the close (a null entry); requests go straight to the IO workers.
  using CloseQueue = AsyncQueue<MPMCQueue<RequestHandler*>>;
  using SessionResolver = MultiResolver<Session*>;

  // How routing a handler ended.
  enum class Route { QUEUED, NO_HOST, QUEUES_FULL, HOSTS_BUSY };
  // Calling thread: plans, timestamp and worker choice for one handler.
  Route route(RequestHandler* handler);

  void clear(const Config& config);
  int init();
  void on_connect_event();
  void internal_on_add(const HostPtr& host, bool is_initial_connect);
  void maybe_fail_ignored_connect();
  void notify_connected();
  void notify_connect_error(CassError code, const std::string& message);
  void notify_closed();
  // Under state_mutex_: whether this caller is the one to queue the close (once per connect).
  bool claim_close();
  // Without the lock: queues the close entry (waits while the queue is full).
  void enqueue_close();
  // Session loop: waits for the threads still routing a request, then closes the workers.
  void close_workers();
  void close_loop_handles();
  void fail_queued_requests();
  // The session loop thread and the IO worker threads, by address.
  std::vector<const void*> loop_threads() const;
  // Whether an IO worker still has a pool for the address that takes requests.
  bool is_served_by_a_worker(const Address& address);

  static void on_execute(uv_async_t* handle);
  static void on_resolve(SessionResolver* multi, Resolver* resolver);
  static void on_resolve_name(SessionResolver* multi, NameResolver* resolver);
  static void on_contact_points_resolved(SessionResolver* multi);
  static void on_add_resolve_name(NameResolver* resolver);

  std::atomic<int> state_;
  // See "Locks" above: the life-cycle fields only; never held while a future completes.
  mutable std::mutex state_mutex_;
  // Serializes connect_async calls (held while an earlier loop thread is joined); nothing else
  // takes it.
  std::mutex connect_mutex_;
  Config config_;
  std::unique_ptr<Metrics> metrics_;
  LoadBalancingPolicy::Ptr load_balancing_policy_;
  SpeculativeExecutionPolicy::Ptr speculative_execution_policy_;
  CassError connect_error_code_;
  std::string connect_error_message_;
  SharedRefPtr<SessionFuture> connect_future_;
  SharedRefPtr<SessionFuture> close_future_;
  // Hosts and token map as published; written on the session loop (and by connect before the
  // loop runs), read anywhere.
  ClusterSnapshotHolder snapshot_;
  std::vector<IOWorker::Ptr> io_workers_;
  std::unique_ptr<CloseQueue> request_queue_;
  // The token map the control connection edits (session loop only); published as copies.
  std::unique_ptr<TokenMap> working_token_map_;
  Metadata metadata_;
  std::unique_ptr<Random> random_;
  ControlConnection control_connection_;
  bool current_host_mark_;
  int pending_pool_count_;
  int pending_workers_count_;
  // The worker the next request tries first (taken and advanced by every routing thread).
  std::atomic<size_t> current_io_worker_;
  // Initial hosts not yet through internal_on_add (their reverse lookup may be running).
  int pending_initial_adds_;
  bool has_initial_pools_;
  std::string keyspace_;
  mutable std::mutex keyspace_mutex_;

  // The protocol and server release versions the control connection settled, for prepares
  // issued on application threads.
  int settled_protocol_version_;
  VersionNumber server_version_;
  mutable std::mutex versions_mutex_;

  // One close per connect: set when the null entry has been queued.
  bool close_issued_;
  // Session loop: the workers have been told to close; pool events and requests stop.
  bool workers_closing_;
  // Threads between their state check and the end of their routing; the loop waits for them
  // before it tells the IO workers to close, so every queued request is taken before the close.
  std::atomic<int> enqueuing_count_;
};

inline Session* to_session(CassSession* session) {
  return reinterpret_cast<Session*>(session);
}
inline CassSession* to_cass_session(Session* session) {
  return reinterpret_cast<CassSession*>(session);
}

} // namespace cass

#endif
