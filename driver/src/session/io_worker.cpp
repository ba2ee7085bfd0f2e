#include "session/io_worker.hpp"

#include "config/config.hpp"
#include "core/logger.hpp"
#include "session/request_handler.hpp"

#include <thread>

namespace cass {

IOWorker::IOWorker(IOWorkerListener* listener)
    : state_(IO_WORKER_STATE_READY), listener_(listener), config_(listener->config()),
      metrics_(listener->metrics()), protocol_version_(-1), is_prepare_initialized_(false),
      pending_request_count_(0),
      request_queue_(new RequestQueue(listener->config().queue_size_io())),
      is_close_forced_(false) {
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
}

int IOWorker::init() {
  int rc = EventThread<IOWorkerEvent>::init(config_.queue_size_event());
  if (rc != 0) return rc;
  rc = request_queue_->init(loop(), this, on_execute);
  if (rc != 0) return rc;
  rc = uv_prepare_init(loop(), &prepare_);
  if (rc != 0) return rc;
  is_prepare_initialized_ = true;
  return uv_prepare_start(&prepare_, on_prepare);
}

bool IOWorker::execute(RequestHandler* handler) {
  handler->inc_ref();
  if (!request_queue_->enqueue(handler)) {
    handler->dec_ref();
    return false;
  }
  return true;
}

void IOWorker::close_async() {
  while (!request_queue_->enqueue(nullptr)) {
    // The worker keeps draining; a full queue empties by itself.
    std::this_thread::yield();
  }
}

bool IOWorker::add_pool_async(const HostPtr& host, bool is_initial_connection) {
  IOWorkerEvent event;
  event.type = IOWorkerEvent::ADD_POOL;
  event.host = host;
  event.is_initial_connection = is_initial_connection;
  return send_event_async(event);
}

bool IOWorker::remove_pool_async(const HostPtr& host, bool cancel_reconnect) {
  IOWorkerEvent event;
  event.type = IOWorkerEvent::REMOVE_POOL;
  event.host = host;
  event.cancel_reconnect = cancel_reconnect;
  return send_event_async(event);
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
  unsigned remaining = worker->config_.max_requests_per_flush();
  RequestHandler* entry = nullptr;
  while (remaining > 0 && worker->request_queue_->dequeue(entry)) {
    --remaining;
    if (entry == nullptr) {
      worker->state_ = IO_WORKER_STATE_CLOSING;
      continue;
    }
    RequestHandler::Ptr handler(entry);
    entry->dec_ref(); // the queue's reference moves into `handler`
    ++worker->pending_request_count_;
    handler->start_request(worker);
    SpeculativeExecution::Ptr execution(new SpeculativeExecution(handler, handler->current_host()));
    execution->execute();
  }
  worker->maybe_close();
  // Handlers left by the per-wake-up limit are taken on the next turn of the loop, after its
  // timers and socket events; an emptied queue needs no wake-up (producers send their own).
  if (remaining == 0 && worker->state_ != IO_WORKER_STATE_CLOSED &&
      !worker->request_queue_->is_empty()) {
    uv_async_send(worker->request_queue_->handle());
  }
}

void IOWorker::on_prepare(uv_prepare_t* handle) {
  IOWorker* worker = static_cast<IOWorker*>(handle->data);
  Ptr keep(worker); // the lists below are the worker's
  // Flushing may queue further pools; they wait for the next turn. Both lists keep their storage
  // from turn to turn.
  std::vector<Pool::Ptr>& pools = worker->pools_flushing_;
  pools.swap(worker->pools_pending_flush_);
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
