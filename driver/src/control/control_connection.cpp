#include "control/control_connection.hpp"

#include "config/config.hpp"
#include "core/logger.hpp"
#include "core/random.hpp"
#include "protocol/requests/query_request.hpp"
#include "protocol/responses/error_response.hpp"
#include "protocol/responses/event_response.hpp"
#include "protocol/responses/result_iterator.hpp"
#include "protocol/responses/result_response.hpp"
#include "protocol/responses/row.hpp"
#include "routing/token_map/token_map.hpp"
#include "schema/metadata.hpp"
#include "values/collection.hpp"
#include "values/iterator.hpp"
#include "values/value.hpp"

#include <cstring>

namespace cass {

namespace {

const uint64_t RECONNECT_WAIT_MS = 1000;

const char* const SELECT_LOCAL =
    "SELECT data_center, rack, release_version FROM system.local WHERE key='local'";
const char* const SELECT_LOCAL_TOKENS = "SELECT data_center, rack, release_version, partitioner, "
                                        "tokens FROM system.local WHERE key='local'";
const char* const SELECT_PEERS =
    "SELECT peer, data_center, rack, release_version, rpc_address FROM system.peers";
const char* const SELECT_PEERS_TOKENS =
    "SELECT peer, data_center, rack, release_version, rpc_address, tokens FROM system.peers";

const char* const SELECT_KEYSPACES_30 = "SELECT * FROM system_schema.keyspaces";
const char* const SELECT_TABLES_30 = "SELECT * FROM system_schema.tables";
const char* const SELECT_VIEWS_30 = "SELECT * FROM system_schema.views";
const char* const SELECT_COLUMNS_30 = "SELECT * FROM system_schema.columns";
const char* const SELECT_INDEXES_30 = "SELECT * FROM system_schema.indexes";
const char* const SELECT_USERTYPES_30 = "SELECT * FROM system_schema.types";
const char* const SELECT_FUNCTIONS_30 = "SELECT * FROM system_schema.functions";
const char* const SELECT_AGGREGATES_30 = "SELECT * FROM system_schema.aggregates";

const char* const SELECT_KEYSPACES_20 = "SELECT * FROM system.schema_keyspaces";
const char* const SELECT_COLUMN_FAMILIES_20 = "SELECT * FROM system.schema_columnfamilies";
const char* const SELECT_COLUMNS_20 = "SELECT * FROM system.schema_columns";
const char* const SELECT_USERTYPES_21 = "SELECT * FROM system.schema_usertypes";
const char* const SELECT_FUNCTIONS_22 = "SELECT * FROM system.schema_functions";
const char* const SELECT_AGGREGATES_22 = "SELECT * FROM system.schema_aggregates";

// Schema names are embedded in refresh queries as CQL string literals: a quote in the name is
// doubled so that no name can end the literal early and change the query.
std::string quote_literal(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    out.push_back(c);
    if (c == '\'') out.push_back('\'');
  }
  return out;
}

bool is_text_value(const Value* value) {
  if (value == nullptr || value->is_null()) return false;
  CassValueType type = value->value_type();
  return type == CASS_VALUE_TYPE_ASCII || type == CASS_VALUE_TYPE_TEXT ||
         type == CASS_VALUE_TYPE_VARCHAR;
}

std::string text_of(const Row* row, const char* name) {
  const Value* value = row->get_by_name(name);
  return value != nullptr && !value->is_null() ? value->to_string() : std::string();
}

bool has_rows(const ResultResponse* result) {
  return result != nullptr && result->row_count() > 0;
}

// The replication columns of every keyspace row, for the token map.
KeyspaceReplicationRows keyspace_replication_rows(const ResultResponse* result) {
  KeyspaceReplicationRows rows;
  if (result == nullptr) return rows;
  ResultIterator iterator(result);
  while (iterator.next()) {
    const Row* row = iterator.row();
    KeyspaceReplicationRow out;
    const Value* value = row->get_by_name("keyspace_name");
    if (is_text_value(value)) {
      out.has_keyspace_name = true;
      out.keyspace_name = value->to_string();
    }
    value = row->get_by_name("strategy_class");
    if (is_text_value(value)) {
      out.has_strategy_class = true;
      out.strategy_class = value->to_string();
    }
    value = row->get_by_name("strategy_options");
    if (is_text_value(value)) {
      out.has_strategy_options = true;
      out.strategy_options = value->to_string();
    }
    value = row->get_by_name("replication");
    if (value != nullptr && !value->is_null() && value->value_type() == CASS_VALUE_TYPE_MAP) {
      out.has_replication = true;
      MapIterator map(value);
      while (map.next()) {
        out.replication.push_back(
            std::make_pair(map.key()->to_string(),
                           map.value()->is_null() ? std::string() : map.value()->to_string()));
      }
    }
    rows.push_back(out);
  }
  return rows;
}

// A new object for a host whose metadata changes: same address, mark, state and latency
// settings, with the texts given.
HostPtr copy_host(const HostPtr& host, const std::string& rack, const std::string& dc,
                  const std::string& listen_address, const VersionNumber& release_version) {
  HostPtr copy(new Host(host->address(), host->mark()));
  if (host->state() == Host::HOST_UP) {
    copy->set_up();
  } else if (host->state() == Host::HOST_DOWN) {
    copy->set_down();
  }
  copy->set_rack_and_dc(rack, dc);
  // The token map's ids stay valid while the names do; a moved host gets new ones from the
  // token map when its tokens are next applied.
  if (rack == host->rack() && dc == host->dc()) {
    copy->set_rack_and_dc_ids(host->rack_id(), host->dc_id());
  }
  copy->set_listen_address(listen_address);
  copy->set_release_version(release_version);
  copy->set_hostname(host->hostname());
  return copy;
}

} // namespace

// ---- ControlStartupQueryPlan ----

ControlStartupQueryPlan::ControlStartupQueryPlan(const HostVec& hosts, Random* random)
    : hosts_(hosts), index_(0), count_(0) {
  if (random != nullptr) {
    index_ = static_cast<size_t>(random->next(hosts_.size() < 2 ? 1 : hosts_.size()));
  }
}

HostPtr ControlStartupQueryPlan::compute_next() {
  if (count_ >= hosts_.size()) return HostPtr();
  size_t index = (index_ + count_) % hosts_.size();
  ++count_;
  return hosts_[index];
}

// ---- callbacks ----

template <class T>
void ControlConnection::ControlCallback<T>::on_internal_set(ResponseMessage* response) {
  Response* body = response->response().get();
  if (control_connection_->handle_query_invalid_response(body)) return;
  (control_connection_->*callback_)(data_, static_cast<ResultResponse*>(body));
}

template <class T>
void ControlConnection::ControlCallback<T>::on_internal_error(CassError /*code*/,
                                                              const std::string& /*message*/) {
  control_connection_->defunct_connection();
}

template <class T> void ControlConnection::ControlCallback<T>::on_internal_timeout() {
  control_connection_->defunct_connection();
}

template <class T>
void ControlConnection::ControlMultipleRequestCallback<T>::on_set(const ResponseMap& responses) {
  bool has_error = false;
  for (ResponseMap::const_iterator it = responses.begin(); it != responses.end(); ++it) {
    if (control_connection_->handle_query_invalid_response(it->second.get())) has_error = true;
  }
  if (has_error) return;
  (control_connection_->*callback_)(data_, responses);
}

template <class T>
void ControlConnection::ControlMultipleRequestCallback<T>::on_error(
    CassError /*code*/, const std::string& /*message*/) {
  control_connection_->defunct_connection();
}

template <class T> void ControlConnection::ControlMultipleRequestCallback<T>::on_timeout() {
  control_connection_->defunct_connection();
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
  event_types_ = (use_schema_ || token_aware_routing_)
                     ? (EventResponse::TOPOLOGY_CHANGE | EventResponse::STATUS_CHANGE |
                        EventResponse::SCHEMA_CHANGE)
                     : (EventResponse::TOPOLOGY_CHANGE | EventResponse::STATUS_CHANGE);
  reconnect(false);
}

void ControlConnection::close() {
  state_ = CONTROL_STATE_CLOSED;
  if (connection_ != nullptr) connection_->close();
  reconnect_timer_.stop();
}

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

void ControlConnection::reconnect(bool retry_current_host) {
  if (state_ == CONTROL_STATE_CLOSED) return;

  if (!retry_current_host) {
    current_host_ = query_plan_ ? query_plan_->compute_next() : HostPtr();
    if (!current_host_) {
      if (state_ == CONTROL_STATE_READY) {
        schedule_reconnect(RECONNECT_WAIT_MS);
      } else {
        session_->on_control_connection_error(CASS_ERROR_LIB_NO_HOSTS_AVAILABLE,
                                              "No hosts available for the control connection");
      }
      return;
    }
  }

  if (connection_ != nullptr) connection_->close();
  connection_ =
      new Connection(session_->loop(), session_->config().connection_settings(),
                     session_->metrics(), current_host_, std::string(), protocol_version_, this);
  connection_->connect();
}

void ControlConnection::schedule_reconnect(uint64_t ms) {
  reconnect_timer_.start(session_->loop(), ms, this, on_reconnect);
}

void ControlConnection::on_reconnect(Timer* timer) {
  ControlConnection* control_connection = static_cast<ControlConnection*>(timer->data());
  if (control_connection->state_ == CONTROL_STATE_CLOSED) return;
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
  connection_ = nullptr;

  bool retry_current_host = false;
  const std::string host_text = connection->host()->address_text();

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

// ---- hosts ----

void ControlConnection::query_meta_hosts() {
  SharedRefPtr<ControlMultipleRequestCallback<UnusedData>> callback(
      new ControlMultipleRequestCallback<UnusedData>(this, &ControlConnection::on_query_hosts,
                                                     UnusedData()));
  uv_update_time(session_->loop());
  callback->execute_query("local", token_aware_routing_ ? SELECT_LOCAL_TOKENS : SELECT_LOCAL);
  uv_update_time(session_->loop());
  callback->execute_query("peers", token_aware_routing_ ? SELECT_PEERS_TOKENS : SELECT_PEERS);
}

void ControlConnection::on_query_hosts(const UnusedData&,
                                       const MultipleRequestCallback::ResponseMap& responses) {
  if (connection_ == nullptr) return;

  if (session_->token_map() != nullptr) session_->token_map()->clear_tokens_and_hosts();

  const bool is_initial_connection = state_ == CONTROL_STATE_NEW;
  const Address& connected_address = connection_->host()->address();

  HostPtr host = session_->get_host(connected_address);
  if (!host) {
    LOG_WARN("Host %s from local system table not found", connected_address.to_string().c_str());
    connection_->defunct();
    return;
  }
  host->set_mark(session_->current_host_mark());

  MultipleRequestCallback::ResponseMap::const_iterator local = responses.find("local");
  ResultResponse* local_result =
      local != responses.end() ? static_cast<ResultResponse*>(local->second.get()) : nullptr;
  if (local_result == nullptr || local_result->row_count() == 0) {
    LOG_WARN("No row found in %s's local system table", connected_address.to_string().c_str());
    connection_->defunct();
    return;
  }
  host = update_node_info(host, &local_result->first_row(), ADD_HOST);
  current_host_ = host;
  server_version_ = host->release_version();

  MultipleRequestCallback::ResponseMap::const_iterator peers = responses.find("peers");
  if (peers != responses.end()) {
    ResultIterator rows(static_cast<ResultResponse*>(peers->second.get()));
    while (rows.next()) {
      const Row* row = rows.row();
      Address address;
      if (!determine_address_for_peer_host(connected_address, row->get_by_name("peer"),
                                           row->get_by_name("rpc_address"), &address)) {
        continue;
      }
      bool is_new = false;
      HostPtr peer = session_->get_host(address);
      if (!peer) {
        is_new = true;
        peer = session_->add_host(address);
      }
      peer->set_mark(session_->current_host_mark());
      peer = update_node_info(peer, row, ADD_HOST);
      if (is_new && !is_initial_connection) session_->on_add(peer, false);
    }
  }

  session_->purge_hosts(is_initial_connection);

  if (use_schema_ || token_aware_routing_) {
    query_meta_schema();
  } else if (is_initial_connection) {
    state_ = CONTROL_STATE_READY;
    session_->on_control_connection_ready();
    query_plan_.reset(session_->new_query_plan());
  }
}

bool ControlConnection::determine_address_for_peer_host(const Address& connected_address,
                                                        const Value* peer_value,
                                                        const Value* rpc_value, Address* output) {
  Address peer_address;
  if (peer_value == nullptr || peer_value->is_null() ||
      !Address::from_inet(peer_value->data(), peer_value->size(), connected_address.port(),
                          &peer_address)) {
    LOG_WARN("Invalid address format for peer address");
    return false;
  }
  if (rpc_value == nullptr || rpc_value->is_null() || rpc_value->size() == 0) {
    LOG_WARN("No rpc_address for host %s in system.peers on %s. Ignoring this entry.",
             peer_address.to_string().c_str(), connected_address.to_string().c_str());
    return false;
  }
  Address rpc_address;
  if (!Address::from_inet(rpc_value->data(), rpc_value->size(), connected_address.port(),
                          &rpc_address)) {
    LOG_WARN("Invalid address format for rpc address");
    return false;
  }
  if (connected_address == rpc_address || connected_address == peer_address) {
    LOG_DEBUG("system.peers on %s contains a line with rpc_address for itself. This is not "
              "normal, but is a known problem for some versions of QOR. Ignoring this entry.",
              connected_address.to_string().c_str());
    return false;
  }
  if (rpc_address.compare(Address::BIND_ANY_IPV4, false) != 0 &&
      rpc_address.compare(Address::BIND_ANY_IPV6, false) != 0) {
    *output = rpc_address;
  } else {
    LOG_WARN("Found host with 'bind any' for rpc_address; using listen_address (%s) to contact "
             "instead. If this is incorrect you should configure a specific interface for "
             "rpc_address on the server.",
             peer_address.to_string().c_str());
    *output = peer_address;
  }
  return true;
}

HostPtr ControlConnection::update_node_info(HostPtr host, const Row* row, UpdateHostType type) {
  const std::string rack = text_of(row, "rack");
  const std::string dc = text_of(row, "data_center");
  const std::string release_version = text_of(row, "release_version");

  std::string listen_address = host->listen_address();
  const Value* peer_value = row->get_by_name("peer");
  if (peer_value != nullptr) {
    Address listen;
    if (!peer_value->is_null() &&
        Address::from_inet(peer_value->data(), peer_value->size(),
                           connection_->host()->address().port(), &listen)) {
      listen_address = listen.to_string();
    } else {
      LOG_WARN("Invalid address format for listen address");
    }
  }

  const bool location_changed =
      (!rack.empty() && rack != host->rack()) || (!dc.empty() && dc != host->dc());

  VersionNumber version = host->release_version();
  VersionNumber parsed;
  if (parsed.parse(release_version)) {
    version = parsed;
  } else {
    LOG_WARN("Invalid release version string \"%s\" on host %s", release_version.c_str(),
             host->address_text().c_str());
  }

  const std::string& new_rack = location_changed ? rack : host->rack();
  const std::string& new_dc = location_changed ? dc : host->dc();
  if (location_changed || listen_address != host->listen_address() ||
      version != host->release_version()) {
    // Other threads may hold the host: its texts are never written in place.
    HostPtr replacement = copy_host(host, new_rack, new_dc, listen_address, version);
    Host::StateListener* chain = session_->load_balancing_policy();
    const bool in_use = host->state() != Host::HOST_ADDED && chain != nullptr;
    if (in_use) chain->on_remove(host);
    session_->replace_host(replacement);
    if (in_use) chain->on_add(replacement);
    if (current_host_ && current_host_->address() == host->address()) current_host_ = replacement;
    host = replacement;
  }

  if (token_aware_routing_) {
    if (host->address() == connection_->host()->address() && session_->token_map() == nullptr) {
      const Value* partitioner = row->get_by_name("partitioner");
      if (partitioner != nullptr && !partitioner->is_null()) {
        TokenMap* token_map = TokenMap::from_partitioner(partitioner->to_string_ref());
        if (token_map != nullptr) session_->set_token_map(token_map);
      }
    }
    const Value* tokens = row->get_by_name("tokens");
    TokenMap* token_map = session_->token_map();
    if (tokens != nullptr && !tokens->is_null() && tokens->is_collection() &&
        token_map != nullptr) {
      TokenMap::TokenTexts texts;
      TokenMap::append_token_texts(*tokens, &texts);
      if (type == ADD_HOST) {
        token_map->add_host(host, texts);
      } else {
        token_map->update_host_and_build(host, texts);
        session_->publish_token_map();
      }
    }
  }
  return host;
}

void ControlConnection::refresh_node_info(const HostPtr& host, bool is_new_node,
                                          bool query_tokens) {
  if (connection_ == nullptr || !connection_->is_ready()) return;

  const bool token_query =
      token_aware_routing_ && (host->state() == Host::HOST_ADDED || query_tokens);
  std::string query;
  ControlCallback<RefreshNodeData>::ResponseCallback response_callback;

  if (host->address() != connection_->host()->address()) {
    query = token_query ? SELECT_PEERS_TOKENS : SELECT_PEERS;
    if (!host->listen_address().empty()) {
      query += " WHERE peer = '" + quote_literal(host->listen_address()) + "'";
      response_callback = &ControlConnection::on_refresh_node_info;
    } else {
      response_callback = &ControlConnection::on_refresh_node_info_all;
    }
  } else {
    query = token_query ? SELECT_LOCAL_TOKENS : SELECT_LOCAL;
    response_callback = &ControlConnection::on_refresh_node_info;
  }

  LOG_DEBUG("refresh_node_info: %s", query.c_str());
  RequestCallback::Ptr callback(new ControlCallback<RefreshNodeData>(
      new QueryRequest(query, 0), this, response_callback, RefreshNodeData(host, is_new_node)));
  if (!write_query(callback.get())) {
    LOG_ERROR("No more stream available while attempting to refresh node info");
    defunct_connection();
  }
}

void ControlConnection::apply_refreshed_node(const RefreshNodeData& data, const Row* row) {
  // A host removed meanwhile is not brought back by a late answer.
  HostPtr host = session_->get_host(data.host->address());
  if (!host) return;
  host = update_node_info(host, row, UPDATE_HOST_AND_BUILD);
  if (data.is_new_node) session_->on_add(host, false);
}

void ControlConnection::on_refresh_node_info(const RefreshNodeData& data, ResultResponse* result) {
  if (connection_ == nullptr) return;
  if (result->row_count() == 0) {
    std::string host_address = data.host->address().to_string();
    LOG_ERROR("No row found for host %s in %s's local/peers system table. %s will be ignored.",
              host_address.c_str(), connection_->host()->address().to_string().c_str(),
              host_address.c_str());
    return;
  }
  apply_refreshed_node(data, &result->first_row());
}

void ControlConnection::on_refresh_node_info_all(const RefreshNodeData& data,
                                                 ResultResponse* result) {
  if (connection_ == nullptr) return;
  if (result->row_count() == 0) {
    std::string host_address = data.host->address().to_string();
    LOG_ERROR("No row found for host %s in %s's peers system table. %s will be ignored.",
              host_address.c_str(), connection_->host()->address().to_string().c_str(),
              host_address.c_str());
    return;
  }
  const Address& connected_address = connection_->host()->address();
  ResultIterator rows(result);
  while (rows.next()) {
    const Row* row = rows.row();
    Address address;
    if (determine_address_for_peer_host(connected_address, row->get_by_name("peer"),
                                        row->get_by_name("rpc_address"), &address) &&
        address == data.host->address()) {
      apply_refreshed_node(data, row);
      return;
    }
  }
}

void ControlConnection::on_up(const Address& address) {
  HostPtr host = session_->get_host(address);
  if (host) {
    if (host->is_up()) return;
    session_->on_up(host);
    refresh_node_info(host, false, false);
  } else {
    host = session_->add_host(address);
    refresh_node_info(host, true, false);
  }
}

void ControlConnection::on_down(const Address& address) {
  HostPtr host = session_->get_host(address);
  if (host) {
    if (host->state() != Host::HOST_DOWN) session_->on_down(host);
  } else {
    LOG_DEBUG("Tried to down host %s that doesn't exist", address.to_string().c_str());
  }
}

void ControlConnection::on_event(EventResponse* response) {
  if (state_ != CONTROL_STATE_READY) return;

  const Address& address = response->affected_node();
  switch (response->event_type()) {
  case EventResponse::TOPOLOGY_CHANGE: {
    std::string text = address.to_string();
    switch (response->topology_change()) {
    case EventResponse::NEW_NODE: {
      LOG_INFO("New node %s added", text.c_str());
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

// ---- schema ----

bool ControlConnection::is_before_3_0() const {
  const VersionNumber& v = server_version_;
  return v.major_version() < 3 || (v.major_version() == 3 && v.minor_version() < 0) ||
         (v.major_version() == 3 && v.minor_version() == 0 && v.patch_version() < 0);
}

void ControlConnection::query_meta_schema() {
  SharedRefPtr<ControlMultipleRequestCallback<UnusedData>> callback(
      new ControlMultipleRequestCallback<UnusedData>(this, &ControlConnection::on_query_meta_schema,
                                                     UnusedData()));
  if (!is_before_3_0()) {
    callback->execute_query("keyspaces", SELECT_KEYSPACES_30);
    if (use_schema_) {
      callback->execute_query("tables", SELECT_TABLES_30);
      callback->execute_query("views", SELECT_VIEWS_30);
      callback->execute_query("columns", SELECT_COLUMNS_30);
      callback->execute_query("indexes", SELECT_INDEXES_30);
      callback->execute_query("user_types", SELECT_USERTYPES_30);
      callback->execute_query("functions", SELECT_FUNCTIONS_30);
      callback->execute_query("aggregates", SELECT_AGGREGATES_30);
    }
  } else {
    callback->execute_query("keyspaces", SELECT_KEYSPACES_20);
    if (use_schema_) {
      callback->execute_query("tables", SELECT_COLUMN_FAMILIES_20);
      callback->execute_query("columns", SELECT_COLUMNS_20);
      if (server_version_ >= VersionNumber(2, 1, 0)) {
        callback->execute_query("user_types", SELECT_USERTYPES_21);
      }
      if (server_version_ >= VersionNumber(2, 2, 0)) {
        callback->execute_query("functions", SELECT_FUNCTIONS_22);
        callback->execute_query("aggregates", SELECT_AGGREGATES_22);
      }
    }
  }
}

void ControlConnection::on_query_meta_schema(
    const UnusedData&, const MultipleRequestCallback::ResponseMap& responses) {
  if (connection_ == nullptr) return;

  const int protocol_version = connection_->protocol_version();
  const bool is_initial_connection = state_ == CONTROL_STATE_NEW;
  struct Named {
    const char* name;
    void (Metadata::*update)(int, const VersionNumber&, const ResultResponse*);
  };
  static const Named updates[] = {
      {"keyspaces", &Metadata::update_keyspaces}, {"tables", &Metadata::update_tables},
      {"views", &Metadata::update_views},         {"columns", &Metadata::update_columns},
      {"indexes", &Metadata::update_indexes},     {"user_types", &Metadata::update_user_types},
      {"functions", &Metadata::update_functions}, {"aggregates", &Metadata::update_aggregates}};

  TokenMap* token_map = session_->token_map();
  if (token_map != nullptr) {
    MultipleRequestCallback::ResponseMap::const_iterator keyspaces = responses.find("keyspaces");
    if (keyspaces != responses.end()) {
      token_map->clear_replicas_and_strategies();
      token_map->add_keyspaces(
          server_version_,
          keyspace_replication_rows(static_cast<ResultResponse*>(keyspaces->second.get())));
    }
    token_map->build();
    session_->publish_token_map();
  }

  if (use_schema_) {
    Metadata* metadata = session_->metadata();
    metadata->clear_and_update_back(server_version_);
    for (const Named& named : updates) {
      MultipleRequestCallback::ResponseMap::const_iterator it = responses.find(named.name);
      if (it == responses.end()) continue;
      (metadata->*named.update)(protocol_version, server_version_,
                                static_cast<ResultResponse*>(it->second.get()));
    }
    metadata->swap_to_back_and_update_front();
  }

  if (is_initial_connection) {
    state_ = CONTROL_STATE_READY;
    session_->on_control_connection_ready();
    query_plan_.reset(session_->new_query_plan());
  }
}

void ControlConnection::on_schema_event(EventResponse* response) {
  const int target = response->schema_change_target();
  if (!use_schema_ && target != EventResponse::KEYSPACE) return;

  StringRef keyspace = response->keyspace();
  StringRef name = response->target();
  LOG_DEBUG("Schema change (%d): %.*s %.*s\n", response->schema_change(),
            static_cast<int>(keyspace.size()), keyspace.data(), static_cast<int>(name.size()),
            name.data());

  switch (response->schema_change()) {
  case EventResponse::CREATED:
  case EventResponse::UPDATED:
    switch (target) {
    case EventResponse::KEYSPACE: refresh_keyspace(keyspace); break;
    case EventResponse::TABLE: refresh_table_or_view(keyspace, name); break;
    case EventResponse::TYPE: refresh_type(keyspace, name); break;
    case EventResponse::FUNCTION:
    case EventResponse::AGGREGATE:
      refresh_function(keyspace, name, response->arg_types(), target == EventResponse::AGGREGATE);
      break;
    }
    break;
  case EventResponse::DROPPED: {
    if (!use_schema_) break; // a dropped keyspace stays in the token map until the next full read
    Metadata* metadata = session_->metadata();
    std::vector<std::string> arg_types;
    for (const StringRef& arg : response->arg_types())
      arg_types.push_back(arg.to_string());
    switch (target) {
    case EventResponse::KEYSPACE: metadata->drop_keyspace(keyspace.to_string()); break;
    case EventResponse::TABLE:
      metadata->drop_table_or_view(keyspace.to_string(), name.to_string());
      break;
    case EventResponse::TYPE:
      metadata->drop_user_type(keyspace.to_string(), name.to_string());
      break;
    case EventResponse::FUNCTION:
      metadata->drop_function(keyspace.to_string(),
                              Metadata::full_function_name(name.to_string(), arg_types));
      break;
    case EventResponse::AGGREGATE:
      metadata->drop_aggregate(keyspace.to_string(),
                               Metadata::full_function_name(name.to_string(), arg_types));
      break;
    }
    break;
  }
  }
}

void ControlConnection::refresh_keyspace(const StringRef& keyspace_name) {
  std::string keyspace = keyspace_name.to_string();
  std::string query = is_before_3_0() ? SELECT_KEYSPACES_20 : SELECT_KEYSPACES_30;
  query += " WHERE keyspace_name='" + quote_literal(keyspace) + "'";
  LOG_DEBUG("Refreshing keyspace %s", query.c_str());
  RequestCallback::Ptr callback(new ControlCallback<std::string>(
      new QueryRequest(query, 0), this, &ControlConnection::on_refresh_keyspace, keyspace));
  if (!write_query(callback.get())) {
    LOG_ERROR("No more stream available while attempting to refresh keyspace info");
    defunct_connection();
  }
}

void ControlConnection::on_refresh_keyspace(const std::string& keyspace_name,
                                            ResultResponse* result) {
  if (connection_ == nullptr) return;
  if (result->row_count() == 0) {
    LOG_ERROR("No row found for keyspace %s in system schema table.", keyspace_name.c_str());
    return;
  }
  TokenMap* token_map = session_->token_map();
  if (token_map != nullptr) {
    token_map->update_keyspaces_and_build(server_version_, keyspace_replication_rows(result));
    session_->publish_token_map();
  }
  if (use_schema_) {
    session_->metadata()->update_keyspaces(connection_->protocol_version(), server_version_,
                                           result);
  }
}

void ControlConnection::refresh_table_or_view(const StringRef& keyspace_name,
                                              const StringRef& table_name) {
  const std::string keyspace = quote_literal(keyspace_name.to_string());
  const std::string table = quote_literal(table_name.to_string());
  SharedRefPtr<ControlMultipleRequestCallback<RefreshTableData>> callback(
      new ControlMultipleRequestCallback<RefreshTableData>(
          this, &ControlConnection::on_refresh_table_or_view,
          RefreshTableData(keyspace_name.to_string(), table_name.to_string())));

  if (!is_before_3_0()) {
    const std::string where =
        " WHERE keyspace_name='" + keyspace + "' AND table_name='" + table + "'";
    const std::string tables = SELECT_TABLES_30 + where;
    const std::string views = std::string(SELECT_VIEWS_30) + " WHERE keyspace_name='" + keyspace +
                              "' AND view_name='" + table + "'";
    const std::string columns = SELECT_COLUMNS_30 + where;
    const std::string indexes = SELECT_INDEXES_30 + where;
    LOG_DEBUG("Refreshing table/view %s; %s; %s; %s", tables.c_str(), views.c_str(),
              columns.c_str(), indexes.c_str());
    callback->execute_query("tables", tables);
    callback->execute_query("views", views);
    callback->execute_query("columns", columns);
    callback->execute_query("indexes", indexes);
  } else {
    const std::string where =
        " WHERE keyspace_name='" + keyspace + "' AND columnfamily_name='" + table + "'";
    const std::string tables = SELECT_COLUMN_FAMILIES_20 + where;
    const std::string columns = SELECT_COLUMNS_20 + where;
    LOG_DEBUG("Refreshing table %s; %s", tables.c_str(), columns.c_str());
    callback->execute_query("tables", tables);
    callback->execute_query("columns", columns);
  }
}

void ControlConnection::on_refresh_table_or_view(
    const RefreshTableData& data, const MultipleRequestCallback::ResponseMap& responses) {
  if (connection_ == nullptr) return;
  ResultResponse* results[4] = {nullptr, nullptr, nullptr, nullptr};
  const char* names[4] = {"tables", "views", "columns", "indexes"};
  for (int i = 0; i < 4; ++i) {
    MultipleRequestCallback::ResponseMap::const_iterator it = responses.find(names[i]);
    if (it != responses.end()) results[i] = static_cast<ResultResponse*>(it->second.get());
  }
  ResultResponse* tables = has_rows(results[0]) ? results[0] : nullptr;
  ResultResponse* views = tables == nullptr && has_rows(results[1]) ? results[1] : nullptr;
  if (tables == nullptr && views == nullptr) {
    LOG_ERROR("No row found for table (or view) %s.%s in system schema tables.",
              data.keyspace_name.c_str(), data.table_or_view_name.c_str());
    return;
  }
  // One hold of the store's lock: no snapshot shows the table without its columns.
  session_->metadata()->update_table_or_view(connection_->protocol_version(), server_version_,
                                             tables, views, results[2], results[3]);
}

void ControlConnection::refresh_type(const StringRef& keyspace_name, const StringRef& type_name) {
  std::string query = is_before_3_0() ? SELECT_USERTYPES_21 : SELECT_USERTYPES_30;
  query += " WHERE keyspace_name='" + quote_literal(keyspace_name.to_string()) +
           "' AND type_name='" + quote_literal(type_name.to_string()) + "'";
  LOG_DEBUG("Refreshing type %s", query.c_str());
  RequestCallback::Ptr callback(new ControlCallback<std::pair<std::string, std::string>>(
      new QueryRequest(query, 0), this, &ControlConnection::on_refresh_type,
      std::make_pair(keyspace_name.to_string(), type_name.to_string())));
  if (!write_query(callback.get())) {
    LOG_ERROR("No more stream available while attempting to refresh type info");
    defunct_connection();
  }
}

void ControlConnection::on_refresh_type(const std::pair<std::string, std::string>& data,
                                        ResultResponse* result) {
  if (connection_ == nullptr) return;
  if (result->row_count() == 0) {
    LOG_ERROR("No row found for keyspace %s and type %s in system schema.", data.first.c_str(),
              data.second.c_str());
    return;
  }
  session_->metadata()->update_user_types(connection_->protocol_version(), server_version_, result);
}

void ControlConnection::refresh_function(const StringRef& keyspace_name,
                                         const StringRef& function_name,
                                         const StringRefVec& arg_types, bool is_aggregate) {
  std::string query;
  if (!is_before_3_0()) {
    query = is_aggregate ? std::string(SELECT_AGGREGATES_30) +
                               " WHERE keyspace_name=? AND aggregate_name=? AND argument_types=?"
                         : std::string(SELECT_FUNCTIONS_30) +
                               " WHERE keyspace_name=? AND function_name=? AND argument_types=?";
  } else {
    query = is_aggregate ? std::string(SELECT_AGGREGATES_22) +
                               " WHERE keyspace_name=? AND aggregate_name=? AND signature=?"
                         : std::string(SELECT_FUNCTIONS_22) +
                               " WHERE keyspace_name=? AND function_name=? AND signature=?";
  }

  std::vector<std::string> args;
  for (const StringRef& arg : arg_types)
    args.push_back(arg.to_string());

  SharedRefPtr<QueryRequest> request(new QueryRequest(query, 3));
  SharedRefPtr<Collection> signature(new Collection(CASS_VALUE_TYPE_LIST, arg_types.size()));
  for (const StringRef& arg : arg_types)
    signature->append(arg);
  request->set(0, keyspace_name);
  request->set(1, function_name);
  request->set(2, static_cast<const Collection*>(signature.get()));

  RefreshFunctionData data(keyspace_name.to_string(), function_name.to_string(), args,
                           is_aggregate);
  LOG_DEBUG("Refreshing %s %s in keyspace %s", is_aggregate ? "aggregate" : "function",
            Metadata::full_function_name(data.function, args).c_str(), data.keyspace.c_str());

  RequestCallback::Ptr callback(new ControlCallback<RefreshFunctionData>(
      request.get(), this, &ControlConnection::on_refresh_function, data));
  if (!write_query(callback.get())) {
    LOG_ERROR("No more stream available while attempting to refresh function info");
    defunct_connection();
  }
}

void ControlConnection::on_refresh_function(const RefreshFunctionData& data,
                                            ResultResponse* result) {
  if (connection_ == nullptr) return;
  if (result->row_count() == 0) {
    LOG_ERROR("No row found for keyspace %s and %s %s", data.keyspace.c_str(),
              data.is_aggregate ? "aggregate" : "function",
              Metadata::full_function_name(data.function, data.arg_types).c_str());
    return;
  }
  if (data.is_aggregate) {
    session_->metadata()->update_aggregates(connection_->protocol_version(), server_version_,
                                            result);
  } else {
    session_->metadata()->update_functions(connection_->protocol_version(), server_version_,
                                           result);
  }
}

} // namespace cass
