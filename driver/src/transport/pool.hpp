// The connections of one IO worker to one host. The pool opens its core connections, adds
// connections up to a maximum when the ones it has are busy, lends the least busy one to each
// request execution, queues executions while no connection is ready, replaces connections that
// time out, switches a connection's keyspace before writing a request on it, and closes itself
// when a connection fails. The IO worker learns from it when the host is ready, available,
// unavailable or gone.
//
// Ownership: the IO worker holds the pool by reference count. The pool owns no connection (each
// destroys itself after closing and telling the pool); it holds a reference on each execution
// waiting in it.
//
// Threads: a pool is used only on its IO worker's loop thread.
#ifndef QOR_POOL_HPP
#define QOR_POOL_HPP

#include "core/list.hpp"
#include "core/loop/timer.hpp"
#include "core/ref_counted.hpp"
#include "transport/connection.hpp"
#include "transport/host.hpp"
#include "transport/io_worker_interface.hpp"
#include "transport/request_callback.hpp"
#include "transport/settings.hpp"

#include <string>
#include <vector>

namespace cass {

class Metrics;
class Pool;

// One attempt of a request as a pool sees it (the request handler's speculative execution): a
// request callback that remembers the pool that wrote or queued it, has a timer for its wait in
// a pool's queue, and can be sent again on its current host or moved to the next host of its
// query plan.
class RequestExecution : public RequestCallback {
public:
  using Ptr = SharedRefPtr<RequestExecution>;

  RequestExecution() : pool_(nullptr) {}

  // Sends the attempt again on its current host (a state of NEW first).
  virtual void retry_current_host() = 0;
  // Moves the attempt to the next host of its plan and sends it there.
  virtual void retry_next_host() = 0;

  Pool* pool() const { return pool_; }
  void set_pool(Pool* pool) { pool_ = pool; }

  Timer& pending_timer() { return pending_timer_; }

private:
  Pool* pool_;
  Timer pending_timer_;
};

class Pool : public RefCounted<Pool>, public Connection::Listener {
public:
  using Ptr = SharedRefPtr<Pool>;
  using ConnectionVec = std::vector<Connection*>;

  enum PoolState {
    POOL_STATE_NEW = 0,
    POOL_STATE_CONNECTING = 1,
    POOL_STATE_WAITING_TO_RECONNECT = 2,
    POOL_STATE_READY = 3,
    POOL_STATE_CLOSING = 4,
    POOL_STATE_CLOSED = 5
  };

  Pool(IOWorkerInterface* io_worker, const HostPtr& host, bool is_initial_connection);
  // Executions still waiting move to their next host.
  ~Pool() override;

  // Opens the core connections; only in NEW or WAITING_TO_RECONNECT.
  void connect();
  // Waits the reconnect time, then connects; only in NEW.
  void schedule_reconnect();
  // reason: why the connections close, for requests still in flight on them (empty: none).
  void close(bool cancel_reconnect = false, const std::string& reason = std::string());

  // The least busy ready connection with a free stream id, or null; spawns a connection when
  // they are all busy or missing.
  Connection* borrow_connection();
  // Writes the execution on the connection, switching its keyspace first when it differs from
  // the worker's. False when no stream id was free.
  bool write(Connection* connection, RequestExecution* execution);
  // Queues the execution until a connection is ready, for at most the connect timeout.
  void wait_for_connection(RequestExecution* execution);
  // Gives waiting executions the streams of a connection that has room again.
  void write_pending_requests(Connection* connection);
  // Flushes every ready connection.
  void flush();

  PoolState state() const { return state_; }
  const HostPtr& host() const { return host_; }
  Connection::ConnectionError error() const { return error_; }
  bool is_initial_connection() const { return is_initial_connection_; }
  bool cancel_reconnect() const { return cancel_reconnect_; }
  bool is_available() const { return is_available_; }
  const ConnectionVec& connections() const { return connections_; }
  const ConnectionVec& pending_connections() const { return pending_connections_; }
  size_t pending_request_count() const { return pending_requests_.size(); }
  int available_connections() const { return available_connections_; }

  // Connection::Listener
  void on_ready(Connection* connection) override;
  void on_close(Connection* connection) override;
  void on_availability_change(Connection* connection) override;
  void on_event(EventResponse*) override {}

private:
  void spawn_connection();
  // Spawns one connection when fewer than max-concurrent-creation are pending, fewer than
  // max-connections exist and the pool is ready.
  void maybe_spawn_connection();
  void maybe_notify_ready();
  void maybe_close();
  Connection* find_least_busy() const;
  void remove_pending_request(RequestExecution* execution);
  void set_is_available(bool is_available);
  void maybe_set_available();

  static void on_timer(Timer* timer);
  static void on_pending_request_timeout(Timer* timer);

  IOWorkerInterface* io_worker_;
  HostPtr host_;
  uv_loop_t* loop_;
  const PoolSettings& settings_;
  Metrics* metrics_;
  PoolState state_;
  Connection::ConnectionError error_;
  ConnectionVec connections_;
  ConnectionVec pending_connections_;
  List<RequestCallback> pending_requests_;
  int available_connections_;
  bool is_available_;
  bool is_initial_connection_;
  bool is_pending_flush_;
  bool cancel_reconnect_;
  Timer timer_;
};

} // namespace cass

#endif
