/*
 * Holds one connection to one host at a time, takes hosts from a query plan until one works, and
 * turns server events into host and token-map updates on the session. connect() has to come first,
 * because it sets the session that the rest relies on. A connection attempt leads either to
 * on_ready(), which starts the host queries, or to on_close(), which chooses between a lower
 * protocol version, the next host and an error report. state_ steers that choice: running out of
 * hosts is an error before READY but a timed retry after it, and CLOSED stops all reconnecting.
 */
#include "control/control_connection.hpp"

#include "config/config.hpp"
#include "control/control_callbacks.hpp"
#include "core/logger.hpp"
#include "core/random.hpp"
#include "protocol/responses/error_response.hpp"
#include "protocol/responses/event_response.hpp"
#include "routing/token_map/token_map.hpp"

namespace cass {

namespace {

// Applies only when a plan runs out after the control connection has been ready; during the first
// connect an exhausted plan is reported at once.
const uint64_t RECONNECT_WAIT_MS = 1000;

} // namespace

// ---- ControlStartupQueryPlan ----

ControlStartupQueryPlan::ControlStartupQueryPlan(const HostVec& hosts, Random* random)
    : hosts_(hosts), index_(0), count_(0) {
  // Only the starting point is random. With three hosts and a start of 2, the order is 2, 0, 1. An
  // empty list asks for a range of 1 instead of 0, and compute_next() then returns null before the
  // index matters.
  if (random != nullptr) {
    index_ = static_cast<size_t>(random->next(hosts_.size() < 2 ? 1 : hosts_.size()));
  }
}

// The count ends the plan, not the index, so each entry is handed out once and null follows. The
// same test keeps an empty list from reaching the modulo by zero.
HostPtr ControlStartupQueryPlan::compute_next() {
  if (count_ >= hosts_.size()) return HostPtr();
  size_t index = (index_ + count_) % hosts_.size();
  ++count_;
  return hosts_[index];
}

// ---- life cycle ----

ControlConnection::ControlConnection()
    : Connection::Listener(0), state_(CONTROL_STATE_NEW), session_(nullptr), connection_(nullptr),
      protocol_version_(0), use_schema_(false), token_aware_routing_(false) {}

ControlConnection::~ControlConnection() {
  // The owner closes the control connection and runs the loop until its connection has
  // reported its close; a connection left here would call into freed memory.
  if (connection_ != nullptr) {
    LOG_ERROR("Control connection destroyed with its connection(%p) still open",
              static_cast<void*>(connection_));
  }
}

void ControlConnection::connect(ControlConnectionListener* session) {
  session_ = session;
  query_plan_.reset(new ControlStartupQueryPlan(session->hosts(), session->random()));
  const Config& config = session->config();
  protocol_version_ = config.protocol_version();
  use_schema_ = config.use_schema();
  token_aware_routing_ = config.token_aware_routing();
  // Schema events are included when either feature is on, so turning off use_schema alone does not
  // drop them.
  event_types_ = (use_schema_ || token_aware_routing_)
                     ? (EventResponse::TOPOLOGY_CHANGE | EventResponse::STATUS_CHANGE |
                        EventResponse::SCHEMA_CHANGE)
                     : (EventResponse::TOPOLOGY_CHANGE | EventResponse::STATUS_CHANGE);
  reconnect(false);
}

void ControlConnection::close() {
  // Must be set before the connection is closed: its close report ends in reconnect(), which does
  // nothing once the state is CLOSED. connection_ stays set until on_close() clears it.
  state_ = CONTROL_STATE_CLOSED;
  if (connection_ != nullptr) connection_->close();
  reconnect_timer_.stop();
}

// Makes the object ready for another connect(). The connection pointer is dropped without closing
// it, so the close must have been reported before this is called.
void ControlConnection::clear() {
  state_ = CONTROL_STATE_NEW;
  session_ = nullptr;
  connection_ = nullptr;
  reconnect_timer_.stop();
  query_plan_.reset();
  current_host_ = HostPtr();
  protocol_version_ = 0;
  server_version_ = VersionNumber();
  use_schema_ = false;
  token_aware_routing_ = false;
}

void ControlConnection::defunct_connection() {
  // Queries settled by a graceful close must not turn it into a defunct one.
  if (connection_ != nullptr && state_ != CONTROL_STATE_CLOSED) connection_->defunct();
}

// A retry leaves the plan where it is and uses current_host_ again, which must already be set.
// Otherwise the plan advances by one host.
void ControlConnection::reconnect(bool retry_current_host) {
  if (state_ == CONTROL_STATE_CLOSED) return;

  if (!retry_current_host) {
    current_host_ = query_plan_ ? query_plan_->compute_next() : HostPtr();
    if (!current_host_) {
      // After READY, running out of hosts is taken as temporary and a timer tries again later.
      // Before READY it ends the connect, and the session is told.
      if (state_ == CONTROL_STATE_READY) {
        schedule_reconnect(RECONNECT_WAIT_MS);
      } else {
        session_->on_control_connection_error(CASS_ERROR_LIB_NO_HOSTS_AVAILABLE,
                                              "No hosts available for the control connection");
      }
      return;
    }
  }

  // If the old connection reports its close after connection_ has been overwritten, on_close()
  // sees a different pointer and ignores it.
  if (connection_ != nullptr) connection_->close();
  connection_ =
      new Connection(session_->loop(), session_->config().connection_settings(),
                     session_->metrics(), current_host_, std::string(), protocol_version_, this);
  connection_->connect();
}

// The timer carries a raw pointer to this object, which is why close() and clear() both stop it.
void ControlConnection::schedule_reconnect(uint64_t ms) {
  reconnect_timer_.start(session_->loop(), ms, this, on_reconnect);
}

void ControlConnection::on_reconnect(Timer* timer) {
  ControlConnection* control_connection = static_cast<ControlConnection*>(timer->data());
  if (control_connection->state_ == CONTROL_STATE_CLOSED) return;
  // The previous plan is used up. Without a new one, reconnect() would get no host and merely
  // start the timer again.
  control_connection->query_plan_.reset(control_connection->session_->new_query_plan());
  control_connection->reconnect(false);
}

void ControlConnection::on_ready(Connection* connection) {
  LOG_DEBUG("Connection ready on host %s", connection->host()->address_text().c_str());
  query_meta_hosts();
}

void ControlConnection::on_close(Connection* connection) {
  // A connection replaced by a newer one may still report its close; it is no longer ours.
  if (connection != connection_) return;
  // Cleared first, so that write_query() refuses new queries and reconnect() does not close this
  // connection a second time.
  connection_ = nullptr;

  bool retry_current_host = false;
  const std::string host_text = connection->host()->address_text();

  // Only a first connect gives up on these errors, and returning skips the remaining hosts. After
  // READY the same errors count as an ordinary loss and the next host is tried.
  if (state_ == CONTROL_STATE_NEW) {
    switch (connection->error()) {
    case Connection::CONNECTION_ERROR_INVALID_PROTOCOL:
      if (protocol_version_ <= 1) {
        LOG_ERROR("Host %s does not support any valid protocol version", host_text.c_str());
        session_->on_control_connection_error(
            CASS_ERROR_LIB_UNABLE_TO_FIND_SUPPORTED_PROTOCOL_VERSION,
            "Not even protocol version 1 is supported");
        return;
      }
      LOG_WARN("Host %s does not support protocol version %d. Trying protocol version %d...",
               host_text.c_str(), protocol_version_, protocol_version_ - 1);
      // If version 4 is refused, the same host is tried with 3, then 2, then 1; a refusal of 1
      // ends the connect. Hosts tried later start from the lowered version too.
      --protocol_version_;
      retry_current_host = true;
      break;
    case Connection::CONNECTION_ERROR_AUTH:
      session_->on_control_connection_error(CASS_ERROR_SERVER_BAD_CREDENTIALS,
                                            connection->error_message());
      return;
    case Connection::CONNECTION_ERROR_SSL:
      session_->on_control_connection_error(connection->ssl_error(), connection->error_message());
      return;
    default: break;
    }
  }

  // A step down in version has already logged its own warning, and a requested close is no
  // failure.
  if (state_ != CONTROL_STATE_CLOSED && !retry_current_host) {
    if (state_ == CONTROL_STATE_READY) {
      LOG_WARN("Lost control connection to host %s with the following error: %s", host_text.c_str(),
               connection->error_message().c_str());
    } else {
      LOG_ERROR("Unable to establish a control connection to host %s because of the following "
                "error: %s",
                host_text.c_str(), connection->error_message().c_str());
    }
  }

  reconnect(retry_current_host);
}

// On true the caller must not use the response, as the connection has already been told to go
// defunct.
bool ControlConnection::handle_query_invalid_response(const Response* response) {
  if (check_error_or_invalid_response("ControlConnection", CQL_OPCODE_RESULT, response)) {
    defunct_connection();
    return true;
  }
  return false;
}

bool ControlConnection::write_query(RequestCallback* callback) {
  return connection_ != nullptr && connection_->write(callback);
}

// ---- events ----

void ControlConnection::on_up(const Address& address) {
  HostPtr host = session_->get_host(address);
  if (host) {
    // A repeated UP event for a host that is already up causes no notification and no query.
    if (host->is_up()) return;
    session_->on_up(host);
    // In this file the second argument is true only for a host just added. The third is false for
    // status events and true for NEW_NODE and MOVED_NODE.
    refresh_node_info(host, false, false);
  } else {
    host = session_->add_host(address);
    refresh_node_info(host, true, false);
  }
}

void ControlConnection::on_down(const Address& address) {
  HostPtr host = session_->get_host(address);
  if (host) {
    // The state test keeps repeated DOWN events from notifying the session again. Unlike on_up(),
    // an unknown address is not added.
    if (host->state() != Host::HOST_DOWN) session_->on_down(host);
  } else {
    LOG_DEBUG("Tried to down host %s that doesn't exist", address.to_string().c_str());
  }
}

void ControlConnection::on_event(EventResponse* response) {
  // Drops events that arrive before the first setup is complete, or after close() while the
  // connection is still shutting down.
  if (state_ != CONTROL_STATE_READY) return;

  const Address& address = response->affected_node();
  switch (response->event_type()) {
  case EventResponse::TOPOLOGY_CHANGE: {
    std::string text = address.to_string();
    switch (response->topology_change()) {
    case EventResponse::NEW_NODE: {
      LOG_INFO("New node %s added", text.c_str());
      // A host that is already known is neither added nor refreshed again.
      if (!session_->get_host(address)) {
        HostPtr host = session_->add_host(address);
        refresh_node_info(host, true, true);
      }
      break;
    }
    case EventResponse::REMOVED_NODE: {
      LOG_INFO("Node %s removed", text.c_str());
      HostPtr host = session_->get_host(address);
      if (host) {
        session_->on_remove(host);
        // There may be no token map, and then nothing needs rebuilding. Otherwise the host is
        // taken out before publishing, so the published map is built without it.
        if (session_->token_map() != nullptr) {
          session_->token_map()->remove_host_and_build(host);
          session_->publish_token_map();
        }
      } else {
        LOG_DEBUG("Tried to remove host %s that doesn't exist", text.c_str());
      }
      break;
    }
    case EventResponse::MOVED_NODE: {
      LOG_INFO("Node %s moved", text.c_str());
      HostPtr host = session_->get_host(address);
      if (host) {
        refresh_node_info(host, false, true);
      } else {
        LOG_DEBUG("Move event for host %s that doesn't exist", text.c_str());
      }
      break;
    }
    }
    break;
  }
  case EventResponse::STATUS_CHANGE: {
    std::string text = address.to_string();
    if (response->status_change() == EventResponse::UP) {
      LOG_INFO("Node %s is up", text.c_str());
      on_up(address);
    } else if (response->status_change() == EventResponse::DOWN) {
      LOG_INFO("Node %s is down", text.c_str());
      on_down(address);
    }
    break;
  }
  case EventResponse::SCHEMA_CHANGE: on_schema_event(response); break;
  }
}
} // namespace cass
