// Host discovery: system.local and system.peers read into the session's hosts and the token map,
// after every connection and again for one host after a topology or status event.
#include "control/control_connection.hpp"

#include "control/control_callbacks.hpp"
#include "control/system_queries.hpp"
#include "core/logger.hpp"
#include "protocol/requests/query_request.hpp"
#include "protocol/responses/result_iterator.hpp"
#include "protocol/responses/result_response.hpp"
#include "protocol/responses/row.hpp"
#include "routing/token_map/token_map.hpp"
#include "values/value.hpp"

namespace cass {

namespace {

// A missing column and a null value both come back as an empty string, so callers test for empty
// instead of telling the two apart.
std::string text_of(const Row* row, const char* name) {
  const Value* value = row->get_by_name(name);
  return value != nullptr && !value->is_null() ? value->to_string() : std::string();
}

// A new object for a host whose metadata changes: same address, mark, state and latency
// settings, with the texts given.
HostPtr copy_host(const HostPtr& host, const std::string& rack, const std::string& dc,
                  const std::string& listen_address, const VersionNumber& release_version) {
  // The mark is carried over so that a host already seen in this round of system tables still
  // counts as seen after it is replaced, and survives the purge that follows.
  HostPtr copy(new Host(host->address(), host->mark()));
  // Only up and down are copied; a host in another state, such as HOST_ADDED, leaves the copy in
  // the state its constructor gave it.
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

// Starts a full round of discovery. Both answers arrive together in on_query_hosts, which finds
// them by the names "local" and "peers" given here, so the names must match there.
void ControlConnection::query_meta_hosts() {
  SharedRefPtr<ControlMultipleRequestCallback<UnusedData>> callback(
      new ControlMultipleRequestCallback<UnusedData>(this, &ControlConnection::on_query_hosts,
                                                     UnusedData()));
  // libuv caches the loop's time. Refreshing it before each query keeps a timeout armed by the
  // query from counting time already spent in this loop turn.
  uv_update_time(session_->loop());
  callback->execute_query("local", system_queries::local(token_aware_routing_));
  uv_update_time(session_->loop());
  callback->execute_query("peers", system_queries::peers(token_aware_routing_));
}

// Works in a fixed order: clear the tokens, read the connected node's row, read the peers, purge
// the hosts nobody mentioned, then go on to the schema or report ready. The local row has to come
// before the peers because update_node_info can create the token map only from the connected
// node's partitioner; without a map the peers' tokens would be dropped.
void ControlConnection::on_query_hosts(const UnusedData&,
                                       const MultipleRequestCallback::ResponseMap& responses) {
  // The connection can be gone by the time the answers arrive, and everything below reads its
  // host.
  if (connection_ == nullptr) return;

  // Every host found below adds its tokens again, so clearing first keeps tokens of nodes that
  // have left the cluster from surviving. This touches the working map only; readers on other
  // threads keep the published copy.
  if (session_->token_map() != nullptr) session_->token_map()->clear_tokens_and_hosts();

  const bool is_initial_connection = state_ == CONTROL_STATE_NEW;
  const Address& connected_address = connection_->host()->address();

  HostPtr host = session_->get_host(connected_address);
  if (!host) {
    LOG_WARN("Host %s from local system table not found", connected_address.to_string().c_str());
    connection_->defunct();
    return;
  }
  // Must precede update_node_info, which may copy the host together with its mark. An unmarked
  // connected host would be removed by the purge below.
  host->set_mark(session_->current_host_mark());

  MultipleRequestCallback::ResponseMap::const_iterator local = responses.find("local");
  ResultResponse* local_result =
      local != responses.end() ? static_cast<ResultResponse*>(local->second.get()) : nullptr;
  if (local_result == nullptr || local_result->row_count() == 0) {
    LOG_WARN("No row found in %s's local system table", connected_address.to_string().c_str());
    connection_->defunct();
    return;
  }
  // The returned pointer has to be used from here on, since the host may have been replaced by a
  // new object.
  host = update_node_info(host, &local_result->first_row(), ADD_HOST);
  current_host_ = host;
  server_version_ = host->release_version();

  MultipleRequestCallback::ResponseMap::const_iterator peers = responses.find("peers");
  if (peers != responses.end()) {
    ResultIterator rows(static_cast<ResultResponse*>(peers->second.get()));
    while (rows.next()) {
      const Row* row = rows.row();
      Address address;
      // A skipped row also leaves its host unmarked, so a known host whose row has become unusable
      // is dropped by the purge.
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
      // add_host gives a new host the opposite mark, so new and known hosts alike need the current
      // one here. Example: with the current mark true, a new host starts as false and becomes
      // true, while a host missing from the tables stays false and is purged. The mark then flips
      // to false, which makes every survivor count as unseen in the next round.
      peer->set_mark(session_->current_host_mark());
      peer = update_node_info(peer, row, ADD_HOST);
      // Announced only after update_node_info, so that the listener gets the final object with its
      // rack and data center. During the first connection no host is announced from this loop.
      if (is_new && !is_initial_connection) session_->on_add(peer, false);
    }
  }

  // Has to wait until all rows are read; any earlier, hosts whose rows are still to come would be
  // removed as unseen.
  session_->purge_hosts(is_initial_connection);

  // With schema or token routing in use, the first connection is not reported ready here, as the
  // schema queries come first. On a later connection with neither in use, nothing is left to do.
  if (use_schema_ || token_aware_routing_) {
    query_meta_schema();
  } else if (is_initial_connection) {
    state_ = CONTROL_STATE_READY;
    session_->on_control_connection_ready();
    // Takes the place of the startup plan, so later connection attempts follow the load-balancing
    // chain.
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
  // Accepting such a row would treat the connected node as its own peer and apply a second row to
  // it after the one from system.local.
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

// Applies one row of system.local or system.peers to a host and returns the object that now stands
// for it, which is a new one when any of its metadata changed. Callers must drop the pointer they
// passed in.
HostPtr ControlConnection::update_node_info(HostPtr host, const Row* row, UpdateHostType type) {
  const std::string rack = text_of(row, "rack");
  const std::string dc = text_of(row, "data_center");
  const std::string release_version = text_of(row, "release_version");

  std::string listen_address = host->listen_address();
  // A row without this column leaves the listen address as it was; a null or malformed value does
  // the same after a warning.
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

  // An empty text does not by itself count as a move, so a row lacking both rack and data center
  // leaves the known location alone.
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
    // The chain must let go of the old object before it is given the new one, under the new
    // location. A host still in HOST_ADDED is replaced without telling the chain.
    if (in_use) chain->on_remove(host);
    session_->replace_host(replacement);
    if (in_use) chain->on_add(replacement);
    if (current_host_ && current_host_->address() == host->address()) current_host_ = replacement;
    host = replacement;
  }

  if (token_aware_routing_) {
    // The partitioner is read only from the connected node's row and only while there is no map;
    // later connections reuse the existing map.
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
      // During full discovery the tokens are only collected, since building after each of many
      // hosts would repeat the work. A refresh of a single host rebuilds and publishes at once.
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

// Rereads one host. Tokens are requested only with token-aware routing, and then for a host still
// in HOST_ADDED or when the caller asks for them.
void ControlConnection::refresh_node_info(const HostPtr& host, bool is_new_node,
                                          bool query_tokens) {
  if (connection_ == nullptr || !connection_->is_ready()) return;

  const bool token_query =
      token_aware_routing_ && (host->state() == Host::HOST_ADDED || query_tokens);
  std::string query;
  ControlCallback<RefreshNodeData>::ResponseCallback response_callback;

  // A node does not list itself in system.peers, so the connected host is read from system.local.
  // Another host is looked up by its listen address; while that is unknown, the whole peers table
  // is read and searched.
  if (host->address() != connection_->host()->address()) {
    if (!host->listen_address().empty()) {
      query = system_queries::peer(token_query, host->listen_address());
      response_callback = &ControlConnection::on_refresh_node_info;
    } else {
      query = system_queries::peers(token_query);
      response_callback = &ControlConnection::on_refresh_node_info_all;
    }
  } else {
    query = system_queries::local(token_query);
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
  // Comes before on_add so that the host is announced with its location and tokens already in
  // place.
  host = update_node_info(host, row, UPDATE_HOST_AND_BUILD);
  if (data.is_new_node) session_->on_add(host, false);
}

void ControlConnection::on_refresh_node_info(const RefreshNodeData& data, ResultResponse* result) {
  if (connection_ == nullptr) return;
  // Without a row the host stays as it is, and a new one is not announced.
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
    // The address is worked out exactly as in full discovery, so a host added from there compares
    // equal, port included. The first match ends the search; with no match nothing changes.
    if (determine_address_for_peer_host(connected_address, row->get_by_name("peer"),
                                        row->get_by_name("rpc_address"), &address) &&
        address == data.host->address()) {
      apply_refreshed_node(data, row);
      return;
    }
  }
}
} // namespace cass
