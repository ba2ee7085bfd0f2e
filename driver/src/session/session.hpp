// The connected client (CassSession). A session owns one session loop thread, its copy of the
// cluster configuration, the IO workers, the control connection, the hosts by address, the schema
// metadata store and the token map. Application threads connect, execute, prepare and close;
// everything else runs on the session loop thread: contact point resolution, the control
// connection's reports, host events, the IO workers' session events, and the routing of every
// request to an IO worker. The session itself never does network I/O.
//
// Ownership: the session owns the configuration copy, metrics, request queue, token map,
// metadata, random generator and control connection; IO workers and hosts are shared. Request
// handlers travel through the request queue as counted references.
//
// Threads: connect_async and close_async run on application threads under the state lock;
// execute and prepare only touch the lock-free request queue and read the state; IO workers send
// session events and call set_keyspace; the rest runs on the session loop thread.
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
#include "core/scoped_ptr.hpp"
#include "core/version_number.hpp"
#include "policies/speculative_execution.hpp"
#include "protocol/request.hpp"
#include "routing/load_balancing.hpp"
#include "routing/token_map/token_map.hpp"
#include "schema/metadata.hpp"
#include "session/future.hpp"
#include "session/io_worker.hpp"
#include "transport/host.hpp"
#include "transport/resolver.hpp"

#include <atomic>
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
  // A handler that cannot be queued fails at once.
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
  QueryPlan* new_query_plan() override { return new_query_plan(nullptr); }
  Host::StateListener* load_balancing_policy() override { return load_balancing_policy_.get(); }
  TokenMap* token_map() override { return token_map_.get(); }
  void set_token_map(TokenMap* token_map) override { token_map_.reset(token_map); }
  Metadata* metadata() override { return &metadata_; }

  // A plan over the chain for the request (null: for no request).
  QueryPlan* new_query_plan(const RequestHandler* handler);
  size_t io_worker_count() const { return io_workers_.size(); }
  IOWorker* io_worker(size_t index) const { return io_workers_[index].get(); }
  // The protocol version the control connection settled (0 before it did).
  int protocol_version() const;

protected:
  void on_run() override;
  void on_after_run() override;
  void on_event(const SessionEvent& event) override;

private:
  typedef AsyncQueue<MPMCQueue<RequestHandler*>> RequestQueue;
  typedef MultiResolver<Session*> SessionResolver;

  void clear(const Config& config);
  int init();
  void on_connect_event();
  void internal_on_add(const HostPtr& host, bool is_initial_connect);
  void maybe_fail_ignored_connect();
  void notify_connected();
  void notify_connect_error(CassError code, const std::string& message);
  void notify_closed();
  void internal_close();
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
  mutable std::recursive_mutex state_mutex_;
  Config config_;
  ScopedPtr<Metrics> metrics_;
  LoadBalancingPolicy::Ptr load_balancing_policy_;
  SpeculativeExecutionPolicy::Ptr speculative_execution_policy_;
  CassError connect_error_code_;
  std::string connect_error_message_;
  SharedRefPtr<SessionFuture> connect_future_;
  SharedRefPtr<SessionFuture> close_future_;
  HostMap hosts_;
  mutable uv_mutex_t hosts_mutex_;
  std::vector<IOWorker::Ptr> io_workers_;
  ScopedPtr<RequestQueue> request_queue_;
  ScopedPtr<TokenMap> token_map_;
  Metadata metadata_;
  ScopedPtr<Random> random_;
  ControlConnection control_connection_;
  bool current_host_mark_;
  int pending_pool_count_;
  int pending_workers_count_;
  int current_io_worker_;
  // Initial hosts not yet through internal_on_add (their reverse lookup may be running).
  int pending_initial_adds_;
  bool has_initial_pools_;
  std::string keyspace_;
  mutable uv_mutex_t keyspace_mutex_;

  // The protocol and server release versions the control connection settled, for prepares
  // issued on application threads.
  int settled_protocol_version_;
  VersionNumber server_version_;
  mutable uv_mutex_t versions_mutex_;

  // One close per connect: set when the null entry has been queued.
  bool close_issued_;
  // Session loop: the workers have been told to close; pool events and requests stop.
  bool workers_closing_;
  // Application threads between their state check and their enqueue; the loop waits for them
  // before it closes the request queue's wake-up.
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
