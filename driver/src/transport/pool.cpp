/*
 * Spreads request executions over one host's connections and queues them while none can take them.
 * A connection starts in pending_connections_, moves to connections_ in on_ready and leaves either
 * list in on_close; those moves drive the pool's state from connecting to ready and from closing
 * to closed. A caller borrows a connection and passes it to write, or calls wait_for_connection,
 * whose queue is emptied by write_pending_requests, by a timeout or by the destructor. Calls into
 * the worker or a connection can come back into the pool or release it, so state is set before
 * them and several methods hold a reference to the pool.
 */
#include "transport/pool.hpp"

#include "core/logger.hpp"
#include "core/metrics.hpp"
#include "protocol/requests/query_request.hpp"
#include "protocol/responses/result_response.hpp"

#include <algorithm>

namespace cass {

namespace {

// Reports through found whether the connection was in the list, which lets on_close tell a
// connection that had been ready from one that was still connecting.
void remove_connection(Pool::ConnectionVec* connections, Connection* connection, bool* found) {
  Pool::ConnectionVec::iterator it =
      std::find(connections->begin(), connections->end(), connection);
  *found = it != connections->end();
  if (*found) connections->erase(it);
}

// Switches a connection to the worker's keyspace, then writes the execution that waits for it
// on the same connection.
class SetKeyspaceCallback : public SimpleRequestCallback {
public:
  // Holds its own reference on the execution, so the execution survives the round trip of the USE
  // query even when nobody else keeps it.
  SetKeyspaceCallback(const std::string& keyspace, RequestExecution* execution)
      : SimpleRequestCallback(new QueryRequest(Connection::use_keyspace_query(keyspace), 0)),
        execution_(execution) {}

protected:
  void on_internal_set(ResponseMessage* message) override {
    if (message->opcode() == CQL_OPCODE_RESULT) {
      ResultResponse* result = static_cast<ResultResponse*>(message->response().get());
      if (result->kind() == CASS_RESULT_KIND_SET_KEYSPACE) {
        // Passes true where Pool::write passes false, because this path registers no pending flush
        // with the worker. If the write is refused, the execution starts again on the same host.
        if (!connection()->write(execution_.get(), true)) execution_->retry_current_host();
      } else {
        fail();
      }
    } else if (message->opcode() == CQL_OPCODE_ERROR) {
      fail();
    }
  }
  void on_internal_error(CassError, const std::string&) override { fail(); }
  void on_internal_timeout() override { execution_->retry_next_host(); }

private:
  void fail() {
    // The connection's keyspace no longer matches what the worker needs, so the connection is
    // given up along with the execution's attempt.
    connection()->defunct();
    execution_->on_error(CASS_ERROR_LIB_UNABLE_TO_SET_KEYSPACE, "Unable to set keyspace");
  }

  RequestExecution::Ptr execution_;
};

} // namespace

Pool::Pool(IOWorkerInterface* io_worker, const HostPtr& host, bool is_initial_connection)
    : Connection::Listener(0), io_worker_(io_worker), host_(host), loop_(io_worker->loop()),
      settings_(io_worker->pool_settings()), metrics_(io_worker->metrics()), state_(POOL_STATE_NEW),
      error_(Connection::CONNECTION_ERROR_NONE), available_connections_(0), is_available_(false),
      is_initial_connection_(is_initial_connection), is_pending_flush_(false),
      cancel_reconnect_(false) {}

Pool::~Pool() {
  LOG_DEBUG("Pool(%p) dtor with %u pending requests", static_cast<void*>(this),
            static_cast<unsigned>(pending_requests_.size()));
  // The queue took a reference on each execution in wait_for_connection, and it is given back here
  // only after the retry has used the execution. The timer is stopped first, since its handler
  // would reach this pool through execution->pool().
  while (RequestCallback* callback = pending_requests_.pop_front()) {
    RequestExecution* execution = static_cast<RequestExecution*>(callback);
    execution->pending_timer().stop();
    execution->retry_next_host();
    execution->dec_ref();
  }
}

void Pool::connect() {
  if (state_ != POOL_STATE_NEW && state_ != POOL_STATE_WAITING_TO_RECONNECT) return;
  LOG_DEBUG("Connect pool(%p) for host %s", static_cast<void*>(this),
            host_->address_text().c_str());
  timer_.stop();
  // Spawning works before the state changes, as spawn_connection refuses only in CLOSING and
  // CLOSED.
  for (unsigned i = 0; i < settings_.core_connections_per_host; ++i) {
    spawn_connection();
  }
  state_ = POOL_STATE_CONNECTING;
  // With no core connections configured nothing is pending, so the pool becomes ready at once
  // instead of waiting for an on_ready that never comes.
  maybe_notify_ready();
}

void Pool::schedule_reconnect() {
  if (state_ != POOL_STATE_NEW) return;
  state_ = POOL_STATE_WAITING_TO_RECONNECT;
  timer_.start(loop_, settings_.reconnect_wait_time_ms, this, on_timer);
}

void Pool::close(bool cancel_reconnect, const std::string& reason) {
  Ptr keep(this);
  if (state_ != POOL_STATE_CLOSING && state_ != POOL_STATE_CLOSED) {
    LOG_DEBUG("Closing pool(%p) for host %s", static_cast<void*>(this),
              host_->address_text().c_str());
    timer_.stop();
    PoolState previous = state_;
    // Set before the worker is told anything, so a nested close() skips this block and no new
    // connection can be spawned meanwhile. A later close() therefore changes neither the reason
    // nor cancel_reconnect_.
    state_ = POOL_STATE_CLOSING;
    // A session waiting for this pool to connect is not left waiting.
    if (previous == POOL_STATE_CONNECTING) io_worker_->notify_pool_ready(this);
    set_is_available(false);
    cancel_reconnect_ = cancel_reconnect;
    // Iterates over a copy, because closing a connection can lead to on_close, which erases from
    // both member lists and would invalidate their iterators.
    ConnectionVec connections(connections_);
    connections.insert(connections.end(), pending_connections_.begin(), pending_connections_.end());
    for (ConnectionVec::iterator it = connections.begin(); it != connections.end(); ++it) {
      (*it)->close(reason);
    }
  }
  // Needed for a pool without connections, where no on_close will arrive to finish the closing.
  maybe_close();
}

Connection* Pool::borrow_connection() {
  if (connections_.empty()) {
    // The loop asks for the core count, but maybe_spawn_connection checks its limits each time:
    // with 3 core connections and at most 1 concurrent creation, one is spawned and the other two
    // calls do nothing. The caller gets null and has to queue or move on.
    for (unsigned i = 0; i < settings_.core_connections_per_host; ++i) {
      maybe_spawn_connection();
    }
    return nullptr;
  }
  Connection* connection = find_least_busy();
  if (connection == nullptr ||
      connection->in_flight() >= settings_.max_concurrent_requests_threshold) {
    // Grows the pool early: a connection at the threshold is still lent out while another one is
    // being opened for later requests.
    maybe_spawn_connection();
  }
  return connection;
}

bool Pool::write(Connection* connection, RequestExecution* execution) {
  execution->set_pool(this);
  std::string keyspace = io_worker_->keyspace();
  // Compared on each write, since the worker's keyspace can change after the connection was
  // opened. On a mismatch only the USE query is written now; the execution follows from
  // SetKeyspaceCallback once the node has answered.
  if (keyspace == connection->keyspace()) {
    if (!connection->write(execution, false)) return false;
  } else {
    LOG_DEBUG("Setting keyspace %s on connection(%p) pool(%p)", keyspace.c_str(),
              static_cast<void*>(connection), static_cast<void*>(this));
    SharedRefPtr<SetKeyspaceCallback> callback(new SetKeyspaceCallback(keyspace, execution));
    if (!connection->write(callback.get(), false)) return false;
  }
  // Registers once per flush round: ten writes before the loop waits cause one add_pending_flush,
  // and flush() clears the flag for the next round. A refused write returns earlier and registers
  // nothing.
  if (!is_pending_flush_) {
    io_worker_->add_pending_flush(this);
    is_pending_flush_ = true;
  }
  return true;
}

void Pool::wait_for_connection(RequestExecution* execution) {
  if (execution->state() == RequestCallback::REQUEST_STATE_CANCELLED) return;
  // This reference belongs to the queue; remove_pending_request or the destructor gives it back.
  execution->inc_ref();
  pending_requests_.add_to_back(execution);
  execution->set_pool(this);
  execution->pending_timer().start(loop_, settings_.connection.connect_timeout_ms, execution,
                                   on_pending_request_timeout);

  size_t count = pending_requests_.size();
  if (count % 10 == 0) {
    LOG_DEBUG("%u request%s pending on %s pool(%p)", static_cast<unsigned>(count), "s",
              host_->address_text().c_str(), static_cast<void*>(this));
  }
  // Going over the mark does not reject the execution, it only reports the host as unavailable.
  // With a high mark of 8 and a low mark of 4, the ninth waiting execution turns availability off,
  // and it can return once 3 are left, so the host does not flip at a single limit.
  if (count > settings_.pending_requests_high_water_mark) {
    LOG_WARN("Exceeded pending requests water mark (current: %u water mark: %u) for host %s",
             static_cast<unsigned>(count), settings_.pending_requests_high_water_mark,
             host_->address_text().c_str());
    set_is_available(false);
    if (metrics_ != nullptr) metrics_->exceeded_pending_requests_water_mark.inc();
  }
}

void Pool::write_pending_requests(Connection* connection) {
  Ptr keep(this);
  while (connection->is_ready() && !pending_requests_.is_empty()) {
    // Takes a reference before the removal, which drops the queue's own and could otherwise free
    // the execution before it is written.
    RequestExecution::Ptr execution(static_cast<RequestExecution*>(pending_requests_.front()));
    remove_pending_request(execution.get());
    execution->pending_timer().stop();
    if (!write(connection, execution.get())) execution->retry_next_host();
  }
}

void Pool::flush() {
  is_pending_flush_ = false;
  for (ConnectionVec::iterator it = connections_.begin(); it != connections_.end(); ++it) {
    (*it)->flush();
  }
}

void Pool::on_ready(Connection* connection) {
  Ptr keep(this);
  bool found = false;
  remove_connection(&pending_connections_, connection, &found);
  connections_.push_back(connection);
  // The connection must already be out of the pending list here, as maybe_notify_ready below waits
  // for that list to become empty.
  write_pending_requests(connection);
  maybe_notify_ready();
  if (metrics_ != nullptr) metrics_->total_connections.inc();
}

void Pool::on_close(Connection* connection) {
  Ptr keep(this);
  bool was_pending = false;
  bool was_ready = false;
  remove_connection(&pending_connections_, connection, &was_pending);
  remove_connection(&connections_, connection, &was_ready);
  // Only connections that reached on_ready were counted, so one that failed while connecting must
  // not lower the total.
  if (was_ready && metrics_ != nullptr) metrics_->total_connections.dec();

  Connection::ConnectionError error = connection->error();
  // A failure of this one connection (a timeout, a frame it could not read, a read or write
  // error, the node closing it): while others still serve, only this one is replaced. A refused
  // protocol version, credentials, TLS or keyspace concern every connection to the host.
  bool is_replaceable =
      error == Connection::CONNECTION_ERROR_TIMEOUT ||
      (connection->is_defunct() && error != Connection::CONNECTION_ERROR_INVALID_PROTOCOL &&
       error != Connection::CONNECTION_ERROR_AUTH && error != Connection::CONNECTION_ERROR_SSL &&
       error != Connection::CONNECTION_ERROR_KEYSPACE);
  // With two ready connections, a read error on one leaves the other in connections_ and only the
  // failed one is replaced. The same error on the last one finds the list empty and, the
  // connection being defunct, closes the whole pool.
  if (is_replaceable && !connections_.empty() && state_ != POOL_STATE_CLOSING &&
      state_ != POOL_STATE_CLOSED) {
    if (error != Connection::CONNECTION_ERROR_TIMEOUT) {
      LOG_WARN("Replacing connection(%p) to host %s because of the following error: %s",
               static_cast<void*>(connection), host_->address_text().c_str(),
               connection->error_message().c_str());
    }
    // Others are still serving: replace this one after the reconnect wait.
    if (!timer_.is_running()) {
      // Further losses during the wait share the running timer, since on_timer counts everything
      // that is missing when it fires.
      timer_.start(loop_, settings_.reconnect_wait_time_ms, this, on_timer);
    }
    maybe_notify_ready();
  } else if (connection->is_defunct()) {
    if (state_ != POOL_STATE_CLOSING) {
      const char* address = host_->address_text().c_str();
      const char* message = connection->error_message().c_str();
      if (state_ == POOL_STATE_READY) {
        LOG_ERROR("Closing established connection pool to host %s because of the following "
                  "error: %s",
                  address, message);
      } else if (is_initial_connection_) {
        LOG_ERROR("Connection pool was unable to connect to host %s because of the following "
                  "error: %s",
                  address, message);
      } else {
        LOG_WARN("Connection pool was unable to reconnect to host %s because of the following "
                 "error: %s",
                 address, message);
      }
    }
    // A refused protocol version, bad credentials or a TLS failure decide whether the host is
    // reconnected, so a later, different failure does not replace them.
    if (error_ != Connection::CONNECTION_ERROR_INVALID_PROTOCOL &&
        error_ != Connection::CONNECTION_ERROR_AUTH && error_ != Connection::CONNECTION_ERROR_SSL) {
      // Stored before close(), which may report to the worker at once, and the worker learns of
      // the failure through error().
      error_ = connection->error();
    }
    close(false);
  } else {
    // Reached also by a connection that closed without being defunct and was the last one pending:
    // the pool then becomes ready, possibly with no connections, and borrow_connection opens new
    // ones on demand.
    maybe_notify_ready();
    maybe_close();
  }
}

void Pool::on_availability_change(Connection* connection) {
  if (connection->is_ready()) {
    ++available_connections_;
    maybe_set_available();
    if (metrics_ != nullptr) metrics_->available_connections.inc();
  } else {
    --available_connections_;
    if (available_connections_ <= 0) set_is_available(false);
    if (metrics_ != nullptr) metrics_->available_connections.dec();
  }
}

void Pool::spawn_connection() {
  if (state_ == POOL_STATE_CLOSING || state_ == POOL_STATE_CLOSED) return;
  Connection* connection =
      new Connection(loop_, settings_.connection, metrics_, host_, io_worker_->keyspace(),
                     io_worker_->protocol_version(), this);
  LOG_DEBUG("Spawning new connection to host %s for pool(%p)", host_->address_text().c_str(),
            static_cast<void*>(this));
  connection->connect();
  pending_connections_.push_back(connection);
}

void Pool::maybe_spawn_connection() {
  if (pending_connections_.size() < settings_.max_concurrent_creation &&
      connections_.size() + pending_connections_.size() < settings_.max_connections_per_host &&
      state_ == POOL_STATE_READY) {
    spawn_connection();
  }
}

void Pool::maybe_notify_ready() {
  // Waits for every pending connection to finish, whether it succeeded or not. With 2 core
  // connections, the first on_ready leaves one pending and does nothing; the second moves the pool
  // to READY and tells the worker once.
  if (state_ == POOL_STATE_CONNECTING && pending_connections_.empty()) {
    LOG_DEBUG("Pool(%p) connected to host %s", static_cast<void*>(this),
              host_->address_text().c_str());
    state_ = POOL_STATE_READY;
    io_worker_->notify_pool_ready(this);
  }
}

void Pool::maybe_close() {
  if (state_ == POOL_STATE_CLOSING && connections_.empty() && pending_connections_.empty()) {
    LOG_DEBUG("Pool(%p) closed connections to host %s", static_cast<void*>(this),
              host_->address_text().c_str());
    state_ = POOL_STATE_CLOSED;
    io_worker_->notify_pool_closed(this);
  }
}

Connection* Pool::find_least_busy() const {
  Connection* least_busy = nullptr;
  for (ConnectionVec::const_iterator it = connections_.begin(); it != connections_.end(); ++it) {
    // The strict comparison leaves ties with the earlier entry, the connection that became ready
    // first.
    if (least_busy == nullptr || (*it)->in_flight() < least_busy->in_flight()) least_busy = *it;
  }
  if (least_busy == nullptr || !least_busy->is_ready() || least_busy->available_streams() == 0) {
    return nullptr;
  }
  return least_busy;
}

void Pool::remove_pending_request(RequestExecution* execution) {
  pending_requests_.remove(execution);
  // Runs after the removal so that the shortened queue is measured against the low water mark.
  maybe_set_available();
  execution->dec_ref();
}

void Pool::set_is_available(bool is_available) {
  // The worker hears only of changes; a pool that never became available closes without reporting
  // its host unavailable.
  if (is_available == is_available_) return;
  is_available_ = is_available;
  io_worker_->set_host_is_available(host_->address(), is_available);
}

void Pool::maybe_set_available() {
  if (!is_available_ && available_connections_ > 0 &&
      pending_requests_.size() < settings_.pending_requests_low_water_mark) {
    set_is_available(true);
  }
}

void Pool::on_timer(Timer* timer) {
  Pool* pool = static_cast<Pool*>(timer->data());
  Ptr keep(pool);
  if (pool->state_ == POOL_STATE_WAITING_TO_RECONNECT) {
    pool->connect();
    return;
  }
  // Replace connections that timed out while others kept serving.
  size_t have = pool->connections_.size() + pool->pending_connections_.size();
  for (size_t i = have; i < pool->settings_.core_connections_per_host; ++i) {
    pool->spawn_connection();
  }
}

void Pool::on_pending_request_timeout(Timer* timer) {
  // Both references are needed: removal drops the queue's hold on the execution, and the retry or
  // maybe_close may lead to the pool being released before its last use here.
  RequestExecution::Ptr execution(static_cast<RequestExecution*>(timer->data()));
  Pool* pool = execution->pool();
  Ptr keep(pool);
  if (pool->metrics_ != nullptr) pool->metrics_->pending_request_timeouts.inc();
  pool->remove_pending_request(execution.get());
  execution->retry_next_host();
  LOG_DEBUG("Timeout waiting for connection to %s pool(%p)", pool->host_->address_text().c_str(),
            static_cast<void*>(pool));
  pool->maybe_close();
}

} // namespace cass
