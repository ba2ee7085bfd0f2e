#include "session/io_worker.hpp"

#include "config/config.hpp"
#include "core/logger.hpp"
#include "session/request_handler.hpp"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

namespace cass {

IOWorker::IOWorker(IOWorkerListener* listener)
    : state_(IO_WORKER_STATE_READY), listener_(listener), config_(listener->config()),
      metrics_(listener->metrics()), protocol_version_(-1), is_prepare_initialized_(false),
      pending_request_count_(0),
      request_queue_(new RequestQueue(listener->config().queue_size_io())), is_close_forced_(false),
      loop_owner_(LOOP_WORKER), sleep_(SLEEP_AWAKE), rest_ms_(MIN_REST_MS), lends_(0), kick_fd_(-1),
      kick_timer_fd_(-1) {
  prepare_.data = this;
}

const PoolSettings& IOWorker::pool_settings() const {
  return config_.pool_settings();
}

IOWorker::~IOWorker() {
  // Handlers still queued (a worker whose thread never ran) are released.
  RequestHandler* handler = nullptr;
  while (request_queue_ && request_queue_->dequeue(handler)) {
    if (handler != nullptr) handler->dec_ref();
  }
  if (kick_fd_ >= 0) ::close(kick_fd_);
  if (kick_timer_fd_ >= 0) ::close(kick_timer_fd_);
}

int IOWorker::init() {
  int rc = EventThread<IOWorkerEvent>::init(config_.queue_size_event());
  if (rc != 0) return rc;
  rc = request_queue_->init(loop(), this, on_execute);
  if (rc != 0) return rc;
  rc = uv_prepare_init(loop(), &prepare_);
  if (rc != 0) return rc;
  is_prepare_initialized_ = true;
  rc = uv_prepare_start(&prepare_, on_prepare);
  if (rc != 0) return rc;
  // Without a descriptor to be kicked through, the worker's thread keeps its loop to itself.
  if (kick_fd_ < 0) kick_fd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (kick_fd_ >= 0 && kick_timer_fd_ < 0) {
    kick_timer_fd_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
  }
  loop_owner_.store(LOOP_WORKER);
  return 0;
}

bool IOWorker::execute(RequestHandler* handler) {
  handler->inc_ref();
  int owner = LOOP_FREE;
  if (kick_fd_ >= 0 && LoopThread::current() == nullptr &&
      loop_owner_.compare_exchange_strong(owner, LOOP_LENT)) {
    // Nothing in flight and the loop free: the request is written from this thread, so the
    // worker's thread is not woken to send it.
    bool is_queued = request_queue_->enqueue_quiet(handler);
    if (is_queued) {
      LoopThread::Scope scope(this);
      dispatch_requests();
      flush_pools();
    }
    give_back(true);
    if (is_queued) return true;
  } else if (request_queue_->enqueue(handler)) {
    kick();
    return true;
  }
  handler->dec_ref();
  return false;
}

bool IOWorker::drive(bool (*done)(void*), void* data, uint64_t deadline_ns) {
  int owner = LOOP_FREE;
  // A wait that is already over (a poll with no timeout) is not worth taking the loop for.
  if (kick_fd_ < 0 || LoopThread::current() != nullptr ||
      (deadline_ns != UINT64_MAX && uv_hrtime() >= deadline_ns) ||
      !loop_owner_.compare_exchange_strong(owner, LOOP_LENT)) {
    return false;
  }
  {
    LoopThread::Scope scope(this);
    // A deadline is a timer on the loop, so that a turn waiting for events ends at it.
    Timer deadline;
    if (deadline_ns != UINT64_MAX) {
      uint64_t now = uv_hrtime();
      uint64_t left_ms = deadline_ns > now ? (deadline_ns - now + 999999) / 1000000 : 0;
      deadline.start(loop(), left_ms, nullptr, nullptr);
    }
    while (!done(data) && (deadline_ns == UINT64_MAX || uv_hrtime() < deadline_ns)) {
      if (uv_run(loop(), UV_RUN_ONCE) == 0) break; // the loop has ended
    }
    deadline.stop();
  }
  give_back();
  return true;
}

namespace {

// libuv applies changes to what a loop watches (a connect started, reading resumed) at the start
// of its next poll; until then the loop's descriptor does not show events for them. The queue of
// such changes is one of the loop's private fields: a circular list head whose first member is
// its next pointer (an array of two pointers up to libuv 1.44, a struct of two since), empty when
// that points back at the head.
bool has_unapplied_watchers(uv_loop_t* loop) {
  const void* head = &loop->watcher_queue;
  return *static_cast<void* const*>(head) != head;
}

} // namespace

bool IOWorker::has_work() const {
  return state_ != IO_WORKER_STATE_READY || pending_request_count_ > 0 ||
         !request_queue_->is_empty();
}

void IOWorker::run_loop() {
  uv_loop_t* loop = this->loop();
  if (kick_fd_ < 0) {
    uv_run(loop, UV_RUN_DEFAULT);
    loop_owner_.store(LOOP_ENDED);
    return;
  }
  // Turns in a row after which the loop still had something for the next turn at once; a few
  // of them and the thread waits in the loop itself, as it would without lending.
  int unsettled_turns = 0;
  for (;;) {
    int owner = loop_owner_.load();
    if (owner != LOOP_WORKER &&
        !(owner == LOOP_FREE && loop_owner_.compare_exchange_strong(owner, LOOP_WORKER))) {
      // Lent: its answers are the borrower's to wait for. A long wait is looked in on less and
      // less often; its borrower kicks this thread when it gives the loop back.
      int rest_ms = rest_ms_.load();
      rest_ms_.store(sleep(false, rest_ms) ? MIN_REST_MS : std::min(2 * rest_ms, MAX_REST_MS));
      continue;
    }
    rest_ms_.store(MIN_REST_MS);
    bool is_waiting = has_work() || unsettled_turns >= 2;
    if (uv_run(loop, is_waiting ? UV_RUN_ONCE : UV_RUN_NOWAIT) == 0) {
      loop_owner_.store(LOOP_ENDED);
      return;
    }
    if (is_waiting) unsettled_turns = 0;
    if (has_work()) continue;
    int timeout = uv_backend_timeout(loop);
    if (timeout == 0 || has_unapplied_watchers(loop)) {
      ++unsettled_turns;
      continue;
    }
    unsettled_turns = 0;
    // Nothing in flight: the loop is free for a thread that sends and waits, and this thread
    // watches it meanwhile.
    uint32_t lends = lends_.load();
    loop_owner_.store(LOOP_FREE);
    sleep(true, timeout, lends);
  }
}

bool IOWorker::sleep(bool watch, int timeout_ms, uint32_t lends) {
  sleep_.store(watch ? SLEEP_WATCHING : SLEEP_RESTING);
  // Read after the store: a borrower giving the loop back either sees this thread asleep (and
  // kicks) or is seen here: the loop free again (a rest is over) or lent since the timeout was
  // worked out (a watch would be timed without the borrower's timers).
  int owner = loop_owner_.load();
  if ((!watch && owner == LOOP_FREE) || (watch && owner == LOOP_FREE && lends_.load() != lends)) {
    sleep_.store(SLEEP_AWAKE);
    return true;
  }
  if (owner == LOOP_LENT) watch = false;
  pollfd fds[3] = {
      {kick_fd_, POLLIN, 0}, {kick_timer_fd_, POLLIN, 0}, {uv_backend_fd(loop()), POLLIN, 0}};
  int rc = poll(fds, watch ? 3 : 2, timeout_ms);
  uint64_t count;
  if (rc > 0 && (fds[0].revents & POLLIN) != 0) {
    ssize_t n = read(kick_fd_, &count, sizeof(count));
    (void)n;
  }
  if (rc > 0 && (fds[1].revents & POLLIN) != 0) {
    ssize_t n = read(kick_timer_fd_, &count, sizeof(count));
    (void)n;
  }
  sleep_.store(SLEEP_AWAKE);
  return rc != 0;
}

void IOWorker::kick() {
  if (kick_fd_ < 0 || sleep_.load() == SLEEP_AWAKE) return;
  uint64_t one = 1;
  ssize_t n = write(kick_fd_, &one, sizeof(one));
  (void)n;
}

void IOWorker::give_back(bool is_sender) {
  // Decided while the loop is still ours: requests in flight (another thread's, or one sent
  // without a wait), the close, changes the loop's descriptor does not show yet and callbacks
  // or timers due at once need the worker's thread; so does a thread watching with a timeout
  // made before the borrower added its timers. A sender's one request in flight and what is
  // due can wait a little: it usually waits for its answer next, running the loop itself, which
  // a thread woken at once would only find lent again. A second request in flight is a sender
  // that does not wait for each answer: the worker's thread takes the loop from there on, so
  // that its sends and the answers go on beside the sender's work.
  uv_loop_t* loop = this->loop();
  bool is_urgent = state_ != IO_WORKER_STATE_READY || !request_queue_->is_empty() ||
                   has_unapplied_watchers(loop) || pending_request_count_ > 1;
  bool is_needed = is_urgent || pending_request_count_ > 0 || uv_backend_timeout(loop) == 0;
  lends_.fetch_add(1);
  loop_owner_.store(LOOP_FREE);
  // A thread resting short (the borrower's wait was short, as are the next ones, whose sends
  // wake it) looks again soon enough by itself.
  int sleep = sleep_.load();
  if (!is_needed && sleep != SLEEP_WATCHING &&
      !(sleep == SLEEP_RESTING && rest_ms_.load() > MIN_REST_MS)) {
    return;
  }
  if (is_sender && !is_urgent) {
    defer_kick();
  } else {
    kick();
  }
}

void IOWorker::defer_kick() {
  if (kick_timer_fd_ < 0) {
    kick();
    return;
  }
  if (sleep_.load() == SLEEP_AWAKE) return;
  itimerspec at = {};
  at.it_value.tv_nsec = DEFERRED_KICK_US * 1000;
  if (timerfd_settime(kick_timer_fd_, 0, &at, nullptr) != 0) kick();
}

void IOWorker::nudge() {
  if (loop_owner_.load() == LOOP_FREE) kick();
}

void IOWorker::close_async() {
  while (!request_queue_->enqueue(nullptr)) {
    // The worker keeps draining; a full queue empties by itself.
    std::this_thread::yield();
  }
  kick();
}

bool IOWorker::add_pool_async(const HostPtr& host, bool is_initial_connection) {
  IOWorkerEvent event;
  event.type = IOWorkerEvent::ADD_POOL;
  event.host = host;
  event.is_initial_connection = is_initial_connection;
  bool is_sent = send_event_async(event);
  kick();
  return is_sent;
}

bool IOWorker::remove_pool_async(const HostPtr& host, bool cancel_reconnect) {
  IOWorkerEvent event;
  event.type = IOWorkerEvent::REMOVE_POOL;
  event.host = host;
  event.cancel_reconnect = cancel_reconnect;
  bool is_sent = send_event_async(event);
  kick();
  return is_sent;
}

bool IOWorker::is_host_available(const Address& address) {
  std::lock_guard<std::mutex> lock(unavailable_addresses_mutex_);
  return unavailable_addresses_.count(address) == 0;
}

void IOWorker::set_host_is_available(const Address& address, bool is_available) {
  std::lock_guard<std::mutex> lock(unavailable_addresses_mutex_);
  if (is_available) {
    unavailable_addresses_.erase(address);
  } else {
    unavailable_addresses_.insert(address);
  }
}

void IOWorker::set_keyspace(const std::string& keyspace) {
  std::lock_guard<std::mutex> lock(keyspace_mutex_);
  keyspace_ = keyspace;
}

std::string IOWorker::keyspace() const {
  std::lock_guard<std::mutex> lock(keyspace_mutex_);
  return keyspace_;
}

bool IOWorker::is_host_up(const Address& address) const {
  PoolMap::const_iterator it = pools_.find(address);
  return it != pools_.end() && it->second->state() == Pool::POOL_STATE_READY;
}

void IOWorker::broadcast_keyspace_change(const std::string& keyspace) {
  set_keyspace(keyspace);
  listener_->set_keyspace(keyspace, this);
}

void IOWorker::add_pending_flush(Pool* pool) {
  pools_pending_flush_.push_back(Pool::Ptr(pool));
}

void IOWorker::retry(SpeculativeExecution* execution) {
  SpeculativeExecution::Ptr keep(execution);
  while (execution->current_host()) {
    PoolMap::iterator it = pools_.find(execution->current_host()->address());
    if (it != pools_.end() && it->second->state() == Pool::POOL_STATE_READY) {
      Pool::Ptr pool(it->second);
      Connection* connection = pool->borrow_connection();
      if (connection == nullptr) {
        pool->wait_for_connection(execution);
        return;
      }
      if (pool->write(connection, execution)) return;
      execution->set_pool(nullptr);
    }
    execution->next_host();
  }
  execution->on_error(CASS_ERROR_LIB_NO_HOSTS_AVAILABLE,
                      "All hosts in current policy attempted and were either unavailable or "
                      "failed");
}

void IOWorker::request_finished() {
  --pending_request_count_;
  maybe_close();
}

void IOWorker::on_execute(uv_async_t* handle) {
  IOWorker* worker = static_cast<IOWorker*>(handle->data);
  Ptr keep(worker);
  worker->dispatch_requests();
}

void IOWorker::dispatch_requests() {
  unsigned remaining = config_.max_requests_per_flush();
  RequestHandler* entry = nullptr;
  while (remaining > 0 && request_queue_->dequeue(entry)) {
    --remaining;
    if (entry == nullptr) {
      state_ = IO_WORKER_STATE_CLOSING;
      continue;
    }
    RequestHandler::Ptr handler(entry);
    entry->dec_ref(); // the queue's reference moves into `handler`
    ++pending_request_count_;
    handler->start_request(this);
    SpeculativeExecution::Ptr execution(new SpeculativeExecution(handler, handler->current_host()));
    execution->execute();
  }
  maybe_close();
  // Handlers left by the per-wake-up limit are taken on the next turn of the loop, after its
  // timers and socket events; an emptied queue needs no wake-up (producers send their own).
  if (remaining == 0 && state_ != IO_WORKER_STATE_CLOSED && !request_queue_->is_empty()) {
    uv_async_send(request_queue_->handle());
  }
}

void IOWorker::on_prepare(uv_prepare_t* handle) {
  IOWorker* worker = static_cast<IOWorker*>(handle->data);
  Ptr keep(worker); // the lists below are the worker's
  worker->flush_pools();
}

void IOWorker::flush_pools() {
  // Flushing may queue further pools; they wait for the next turn. Both lists keep their storage
  // from turn to turn.
  std::vector<Pool::Ptr>& pools = pools_flushing_;
  pools.swap(pools_pending_flush_);
  for (size_t i = 0; i < pools.size(); ++i) {
    pools[i]->flush();
  }
  pools.clear();
}

void IOWorker::on_event(const IOWorkerEvent& event) {
  switch (event.type) {
  case IOWorkerEvent::ADD_POOL: add_pool(event.host, event.is_initial_connection); break;
  case IOWorkerEvent::REMOVE_POOL: {
    PoolMap::iterator it = pools_.find(event.host->address());
    if (it == pools_.end()) break;
    Pool::Ptr pool(it->second);
    LOG_DEBUG("Remove pool event for %s closing pool(%p) io_worker(%p)",
              event.host->address_text().c_str(), static_cast<void*>(pool.get()),
              static_cast<void*>(this));
    pool->close(event.cancel_reconnect);
    break;
  }
  default: break;
  }
}

void IOWorker::add_pool(const HostPtr& host, bool is_initial_connection) {
  if (state_ != IO_WORKER_STATE_READY) return;
  PoolMap::iterator it = pools_.find(host->address());
  if (it != pools_.end()) {
    LOG_DEBUG("Host %s already present attempting to initiate immediate connection for "
              "io_worker(%p)",
              host->address_text().c_str(), static_cast<void*>(this));
    Pool::Ptr pool(it->second);
    pool->connect();
    return;
  }
  LOG_DEBUG("Adding pool for host %s io_worker(%p)", host->address_text().c_str(),
            static_cast<void*>(this));
  set_host_is_available(host->address(), false);
  Pool::Ptr pool(new Pool(this, host, is_initial_connection));
  pools_[host->address()] = pool;
  pool->connect();
}

void IOWorker::notify_pool_ready(Pool* pool) {
  if (pool->is_initial_connection()) {
    if (pool->error() == Connection::CONNECTION_ERROR_KEYSPACE) {
      listener_->notify_keyspace_error_async();
    } else {
      listener_->notify_ready_async();
    }
  } else if (state_ == IO_WORKER_STATE_READY && pool->state() == Pool::POOL_STATE_READY) {
    listener_->notify_up_async(pool->host()->address());
  }
}

void IOWorker::notify_pool_closed(Pool* pool) {
  Pool::Ptr keep(pool);
  HostPtr host(pool->host());
  LOG_DEBUG("Pool for host %s closed: pool(%p) io_worker(%p)", host->address_text().c_str(),
            static_cast<void*>(pool), static_cast<void*>(this));
  PoolMap::iterator it = pools_.find(host->address());
  if (it != pools_.end() && it->second.get() == pool) pools_.erase(it);
  if (state_ == IO_WORKER_STATE_READY) {
    listener_->notify_down_async(host->address());
    Connection::ConnectionError error = pool->error();
    if (error != Connection::CONNECTION_ERROR_INVALID_PROTOCOL &&
        error != Connection::CONNECTION_ERROR_AUTH && error != Connection::CONNECTION_ERROR_SSL &&
        !pool->cancel_reconnect()) {
      schedule_reconnect(host);
    }
  } else {
    maybe_notify_closed();
  }
}

void IOWorker::schedule_reconnect(const HostPtr& host) {
  if (pools_.count(host->address()) != 0) return;
  LOG_INFO("Scheduling reconnect for host %s in %u ms on io_worker(%p)",
           host->address_text().c_str(), config_.reconnect_wait_time_ms(),
           static_cast<void*>(this));
  Pool::Ptr pool(new Pool(this, host, false));
  pools_[host->address()] = pool;
  pool->schedule_reconnect();
}

void IOWorker::maybe_close() {
  if (state_ != IO_WORKER_STATE_CLOSING) return;
  if (pending_request_count_ > 0 && !is_close_forced_) {
    // Requests in flight get their time to finish, but a bounded one: the request timeout, or
    // the connect timeout for requests that have none.
    if (!close_timer_.is_running()) {
      uint64_t wait_ms = config_.request_timeout_ms() > 0 ? config_.request_timeout_ms()
                                                          : config_.connect_timeout_ms();
      close_timer_.start(loop(), wait_ms, this, on_close_timeout);
    }
    return;
  }
  close_timer_.stop();
  close_pools();
}

void IOWorker::on_close_timeout(Timer* timer) {
  IOWorker* worker = static_cast<IOWorker*>(timer->data());
  Ptr keep(worker);
  LOG_DEBUG("Closing the pools of io_worker(%p) with %d request(s) still in flight",
            static_cast<void*>(worker), worker->pending_request_count_);
  // The connections close under the requests, which fail with the close (or move on and find
  // no host left).
  worker->is_close_forced_ = true;
  worker->close_pools("The session closed");
}

void IOWorker::close_pools(const std::string& reason) {
  std::vector<Pool::Ptr> pools;
  for (PoolMap::iterator it = pools_.begin(); it != pools_.end(); ++it) {
    pools.push_back(it->second);
  }
  for (size_t i = 0; i < pools.size(); ++i) {
    pools[i]->close(false, reason);
  }
  maybe_notify_closed();
}

void IOWorker::maybe_notify_closed() {
  if (state_ != IO_WORKER_STATE_CLOSING || !pools_.empty()) return;
  state_ = IO_WORKER_STATE_CLOSED;
  close_timer_.stop();
  listener_->notify_worker_closed_async();
  close_handles();
  request_queue_->close_handles();
  if (is_prepare_initialized_) {
    uv_prepare_stop(&prepare_);
    uv_close(reinterpret_cast<uv_handle_t*>(&prepare_), nullptr);
    is_prepare_initialized_ = false;
  }
}

} // namespace cass
