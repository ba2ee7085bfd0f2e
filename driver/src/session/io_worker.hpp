// One IO thread of a session: its own event loop, one connection pool per host, the set of hosts
// that have no usable connection on this worker, a request queue fed by the threads that submit
// requests (lock-free, many producers) and an event queue for pool changes. Everything about a
// request routed here happens on the thread that runs the worker's loop (its own, or one that
// borrows the loop, below): its timer, its speculative executions, borrowing a connection,
// writing, reading, retries and the completion of its future. The worker reports pool
// readiness, host up and down, keyspace changes and its own closing to its listener (the session).
//
// Ownership: the session holds its workers by reference count and joins their threads before it
// completes a close; a worker points back at its listener, the listener's configuration and its
// metrics, all of which outlive it.
//
// Threads: see each operation. Only execute, close_async, add_pool_async, remove_pool_async,
// is_host_available, set_keyspace, drive and the protocol version are used from other threads.
//
// Lending the loop: a thread that waits for one of the worker's requests may run the worker's
// loop itself while the worker's own thread has nothing in flight, so that the answer wakes the
// waiting thread directly instead of waking the worker's thread, which then wakes the waiter.
// One word says who runs the loop (the worker's thread, nobody, or a borrower); whoever takes it
// from "nobody" runs it alone until it gives it back, so everything on the loop still happens on
// one thread at a time, in order. While the loop is free the worker's thread watches the loop's
// descriptor; while it is lent the worker's thread sleeps until it is kicked (a request sent
// from another thread, an event, the close, or a borrower leaving work behind or ending a long
// wait) or for a rest that starts at MIN_REST_MS and doubles up to MAX_REST_MS while the loop
// stays lent, after which it looks again.
#ifndef QOR_IO_WORKER_HPP
#define QOR_IO_WORKER_HPP

#include "core/address.hpp"
#include "core/loop/async_queue.hpp"
#include "core/loop/event_thread.hpp"
#include "core/loop/mpmc_queue.hpp"
#include "core/loop/timer.hpp"
#include "core/ref_counted.hpp"
#include "session/future.hpp"
#include "transport/host.hpp"
#include "transport/io_worker_interface.hpp"
#include "transport/pool.hpp"

#include <uv.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace cass {

class Config;
class Metrics;
class IOWorker;
class RequestHandler;
class SpeculativeExecution;

// What an IO worker tells its owner. Every call but config and metrics comes from the worker's
// thread; the *_async ones only queue an event for the owner's own loop.
class IOWorkerListener {
public:
  virtual ~IOWorkerListener() = default;

  // Read once, when the worker is made; both outlive the worker.
  virtual const Config& config() const = 0;
  virtual Metrics* metrics() const = 0;

  // A pool of the initial connect is ready (or failed only on the keyspace).
  virtual bool notify_ready_async() = 0;
  virtual bool notify_keyspace_error_async() = 0;
  // The worker has closed every pool after close_async and will take no more requests.
  virtual bool notify_worker_closed_async() = 0;
  // A pool became ready again, or a pool closed while the worker was running.
  virtual bool notify_up_async(const Address& address) = 0;
  virtual bool notify_down_async(const Address& address) = 0;
  // A USE result on one of the worker's connections: every other worker (not `caller`, which
  // already has it) and the owner take the keyspace.
  virtual void set_keyspace(const std::string& keyspace, IOWorker* caller) = 0;
};

struct IOWorkerEvent {
  enum Type { INVALID = 0, ADD_POOL = 1, REMOVE_POOL = 2 };

  IOWorkerEvent() : type(INVALID), is_initial_connection(false), cancel_reconnect(false) {}

  Type type;
  HostPtr host;
  bool is_initial_connection;
  bool cancel_reconnect;
};

class IOWorker : public EventThread<IOWorkerEvent>,
                 public RefCounted<IOWorker>,
                 public IOWorkerInterface,
                 public LoopLender {
public:
  using Ptr = SharedRefPtr<IOWorker>;

  enum State { IO_WORKER_STATE_READY = 0, IO_WORKER_STATE_CLOSING = 1, IO_WORKER_STATE_CLOSED = 2 };

  explicit IOWorker(IOWorkerListener* listener);
  ~IOWorker() override;

  // Session thread (before the worker's thread runs). 0 or the first library error.
  int init();

  // Any thread (the one that routed the handler). False (the reference given back) when the
  // request queue is full. When the loop is free the caller sends the request itself.
  bool execute(RequestHandler* handler);
  // Any thread but a loop thread: runs the loop on the calling thread until `done` holds or
  // the monotonic clock (uv_hrtime) reaches deadline_ns (UINT64_MAX: no deadline). False, with
  // nothing done, when the loop is not free (its own thread or another borrower runs it, or the
  // worker has ended); the caller then waits as usual.
  bool drive(bool (*done)(void*), void* data, uint64_t deadline_ns) override;
  void retain_lender() override { inc_ref(); }
  void release_lender() override { dec_ref(); }
  void nudge() override;
  // Session loop thread: the worker closes once its requests are done.
  void close_async();
  bool add_pool_async(const HostPtr& host, bool is_initial_connection);
  bool remove_pool_async(const HostPtr& host, bool cancel_reconnect);

  // Any thread.
  bool is_host_available(const Address& address);
  void set_keyspace(const std::string& keyspace);
  void set_protocol_version(int version) { protocol_version_.exchange(version); }

  // Worker thread.
  bool is_host_up(const Address& address) const;
  // After a USE result on one of its connections: this worker, then (through the listener) every
  // other worker and the session take the keyspace.
  void broadcast_keyspace_change(const std::string& keyspace);
  // Sends the execution on its current host, moving along the plan while a host cannot take it.
  void retry(SpeculativeExecution* execution);
  void request_finished();

  State state() const { return state_; }
  IOWorkerListener* listener() const { return listener_; }
  size_t pool_count() const { return pools_.size(); }
  // The session's copy of the configuration.
  const Config& config() const { return config_; }

  // IOWorkerInterface (worker thread, except keyspace and protocol_version: any thread).
  uv_loop_t* loop() override { return LoopThread::loop(); }
  const PoolSettings& pool_settings() const override;
  Metrics* metrics() const override { return metrics_; }
  int protocol_version() const override { return protocol_version_.load(); }
  std::string keyspace() const override;
  void notify_pool_ready(Pool* pool) override;
  void notify_pool_closed(Pool* pool) override;
  void set_host_is_available(const Address& address, bool is_available) override;
  void add_pending_flush(Pool* pool) override;

protected:
  void on_event(const IOWorkerEvent& event) override;
  void run_loop() override;

private:
  // Who runs the loop.
  enum LoopOwner { LOOP_WORKER = 0, LOOP_FREE = 1, LOOP_LENT = 2, LOOP_ENDED = 3 };
  // What the worker's thread is doing when it does not run the loop.
  enum Sleep { SLEEP_AWAKE = 0, SLEEP_WATCHING = 1, SLEEP_RESTING = 2 };
  static constexpr int MIN_REST_MS = 1;
  static constexpr int MAX_REST_MS = 128;
  static constexpr long DEFERRED_KICK_US = 1000;

  // Loop owner: requests in flight or queued, which the worker's thread waits for itself.
  bool has_work() const;
  // Wakes the worker's thread when it sleeps (any thread).
  void kick();
  // Wakes the worker's thread, when it sleeps, DEFERRED_KICK_US after the last such call (any
  // thread): the kick for a request whose sender is likely to wait for it next, running the loop
  // itself, which a thread woken at once would only find lent again.
  void defer_kick();
  // The worker's thread, not owning the loop: sleeps until kicked, until the loop's descriptor
  // is ready (watch) or for timeout_ms (-1: no bound). False when the time ran out. A watch
  // gives the count of lends it read before it freed the loop and worked out timeout_ms.
  bool sleep(bool watch, int timeout_ms, uint32_t lends = 0);
  // The borrower gives the loop back, kicking the worker's thread when something needs it; a
  // borrower that only sent requests (execute) defers the kick unless something needs the
  // thread at once.
  void give_back(bool is_sender = false);

  using PoolMap = std::unordered_map<Address, Pool::Ptr, AddressHash>;
  using RequestQueue = AsyncQueue<MPMCQueue<RequestHandler*>>;

  void add_pool(const HostPtr& host, bool is_initial_connection);
  void schedule_reconnect(const HostPtr& host);
  void maybe_close();
  void maybe_notify_closed();

  static void on_execute(uv_async_t* handle);
  static void on_prepare(uv_prepare_t* handle);
  // Loop owner: starts the queued requests (at most max_requests_per_flush), then writes what
  // the pools have pending.
  void dispatch_requests();
  void flush_pools();
  static void on_close_timeout(Timer* timer);
  // reason: given to the requests still in flight (empty when none should be).
  void close_pools(const std::string& reason = std::string());

  State state_;
  IOWorkerListener* listener_;
  const Config& config_;
  Metrics* metrics_;
  std::atomic<int> protocol_version_;
  uv_prepare_t prepare_;
  bool is_prepare_initialized_;
  std::string keyspace_;
  mutable std::mutex keyspace_mutex_;
  std::unordered_set<Address, AddressHash> unavailable_addresses_;
  std::mutex unavailable_addresses_mutex_;
  PoolMap pools_;
  std::vector<Pool::Ptr> pools_pending_flush_;
  std::vector<Pool::Ptr> pools_flushing_; // on_prepare's list of the turn
  int pending_request_count_;
  std::unique_ptr<RequestQueue> request_queue_;
  // While closing: how long requests in flight may still finish before the pools close under
  // them (a node that stopped reading, a request without a timeout).
  Timer close_timer_;
  bool is_close_forced_;
  std::atomic<int> loop_owner_;
  std::atomic<int> sleep_;
  std::atomic<int> rest_ms_; // the worker thread's next rest while the loop is lent
  std::atomic<uint32_t> lends_; // loops given back by borrowers
  int kick_fd_; // an eventfd; -1 without one (the loop is then never lent)
  int kick_timer_fd_; // a timerfd the worker's thread sleeps on too: the deferred kick
};

} // namespace cass

#endif
