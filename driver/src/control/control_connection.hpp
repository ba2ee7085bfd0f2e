// The control connection: the one connection of a session that carries no user requests. It
// finds a node that answers (stepping the protocol version down when a node refuses it), reads
// system.local and system.peers to learn the cluster's nodes, registers for server events, feeds
// every host's tokens and the keyspaces' replication to the token map, reads the schema tables
// into the schema metadata (all at once after every connection, one object at a time after a
// schema event) and reconnects elsewhere when its connection is lost.
//
// Threads: everything here runs on the session loop thread. The control connection is the only
// writer of host metadata (rack, data center, listen address, release version), the only caller
// of the schema metadata's update and drop operations and of the token map's host and keyspace
// operations. Hosts are shared with other threads, so a known host whose metadata changes is
// replaced by a new Host object (ControlConnectionListener::replace_host) instead of being
// written in place.
//
// Files: the life cycle and server events in control_connection.cpp, host discovery in
// host_discovery.cpp, the schema refresh in schema_refresh.cpp; every query text and the choice
// of tables by server release in system_queries.cpp.
#ifndef QOR_CONTROL_CONNECTION_HPP
#define QOR_CONTROL_CONNECTION_HPP

#include "cass.h"
#include "core/loop/timer.hpp"
#include "core/version_number.hpp"
#include "routing/load_balancing.hpp"
#include "transport/connection.hpp"
#include "transport/host.hpp"
#include "transport/request_callback.hpp"

#include <uv.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace cass {

class Config;
class EventResponse;
class Metadata;
class Metrics;
class Random;
class ResultResponse;
class Row;
class TokenMap;
class Value;

// What the control connection needs of its owner (the session). Every call is made on the
// session loop thread.
class ControlConnectionListener {
public:
  virtual ~ControlConnectionListener() {}

  virtual uv_loop_t* loop() = 0;
  // The session's copy of the configuration; it outlives the control connection's connections.
  virtual const Config& config() const = 0;
  virtual Metrics* metrics() const = 0;
  // The generator for randomized contact points, or null when they are off.
  virtual Random* random() = 0;

  // Every known host in address order (the port included).
  virtual HostVec hosts() const = 0;
  // The purge generation mark that hosts seen in this round of system tables get.
  virtual bool current_host_mark() const = 0;
  virtual HostPtr get_host(const Address& address) = 0;
  // Creates and stores a host in state HOST_ADDED with the mark opposite to the current one.
  virtual HostPtr add_host(const Address& address) = 0;
  // Puts `replacement` in place of the stored host of the same address. The load-balancing chain
  // has already been told (on_remove of the old object, on_add of the new) when the host was in
  // use.
  virtual void replace_host(const HostPtr& replacement) = 0;
  virtual void on_add(const HostPtr& host, bool is_initial_connection) = 0;
  virtual void on_remove(const HostPtr& host) = 0;
  virtual void on_up(const HostPtr& host) = 0;
  virtual void on_down(const HostPtr& host) = 0;
  // Removes every host whose mark differs from the current mark, then flips the mark.
  virtual void purge_hosts(bool is_initial_connection) = 0;

  virtual void on_control_connection_ready() = 0;
  virtual void on_control_connection_error(CassError code, const std::string& message) = 0;
  // A plan of the load-balancing chain, owned by the caller.
  virtual QueryPlan* new_query_plan() = 0;
  // The load-balancing chain, told when a host in use moves to another rack or data center;
  // null before it exists.
  virtual Host::StateListener* load_balancing_policy() = 0;

  // The session's working token map, or null when the session has none yet. Only the session
  // loop reads or changes it; readers elsewhere see it once it is published.
  virtual TokenMap* token_map() = 0;
  // Hands a token map made from the connected node's partitioner to the session, which owns it
  // and publishes it.
  virtual void set_token_map(TokenMap* token_map) = 0;
  // Publishes a copy of the working token map after a change (a build or a rebuild).
  virtual void publish_token_map() {}
  // The session's schema metadata store.
  virtual Metadata* metadata() = 0;
};

// The first plan of the control connection: the session's hosts at connect time in address
// order, started at a random index when contact points are randomized.
class ControlStartupQueryPlan : public QueryPlan {
public:
  ControlStartupQueryPlan(const HostVec& hosts, Random* random);
  HostPtr compute_next() override;

private:
  HostVec hosts_;
  size_t index_;
  size_t count_;
};

class ControlConnection : public Connection::Listener {
public:
  enum ControlState { CONTROL_STATE_NEW = 0, CONTROL_STATE_READY = 1, CONTROL_STATE_CLOSED = 2 };

  enum UpdateHostType { ADD_HOST = 0, UPDATE_HOST_AND_BUILD = 1 };

  struct UnusedData {};

  struct RefreshNodeData {
    RefreshNodeData(const HostPtr& host, bool is_new_node) : host(host), is_new_node(is_new_node) {}
    HostPtr host;
    bool is_new_node;
  };

  struct RefreshTableData {
    RefreshTableData(const std::string& keyspace_name, const std::string& table_or_view_name)
        : keyspace_name(keyspace_name), table_or_view_name(table_or_view_name) {}
    std::string keyspace_name;
    std::string table_or_view_name;
  };

  struct RefreshFunctionData {
    RefreshFunctionData(const std::string& keyspace, const std::string& function,
                        const std::vector<std::string>& arg_types, bool is_aggregate)
        : keyspace(keyspace), function(function), arg_types(arg_types), is_aggregate(is_aggregate) {
    }
    std::string keyspace;
    std::string function;
    std::vector<std::string> arg_types;
    bool is_aggregate;
  };

  // One QUERY whose RESULT goes to a member operation of the control connection.
  template <class T> class ControlCallback : public SimpleRequestCallback {
  public:
    using ResponseCallback = void (ControlConnection::*)(const T& data, ResultResponse* result);

    ControlCallback(const Request* request, ControlConnection* control_connection,
                    ResponseCallback callback, const T& data)
        : SimpleRequestCallback(request), control_connection_(control_connection),
          callback_(callback), data_(data) {}

  protected:
    void on_internal_set(ResponseMessage* response) override;
    void on_internal_error(CassError code, const std::string& message) override;
    void on_internal_timeout() override;

  private:
    ControlConnection* control_connection_;
    ResponseCallback callback_;
    T data_;
  };

  // Several named queries whose RESULTs go together to a member operation.
  template <class T> class ControlMultipleRequestCallback : public MultipleRequestCallback {
  public:
    using ResponseCallback = void (ControlConnection::*)(const T& data,
                                                         const ResponseMap& responses);

    ControlMultipleRequestCallback(ControlConnection* control_connection, ResponseCallback callback,
                                   const T& data)
        : MultipleRequestCallback(control_connection->connection_),
          control_connection_(control_connection), callback_(callback), data_(data) {}

    void on_set(const ResponseMap& responses) override;
    void on_error(CassError code, const std::string& message) override;
    void on_timeout() override;

  private:
    ControlConnection* control_connection_;
    ResponseCallback callback_;
    T data_;
  };

  ControlConnection();
  ~ControlConnection() override;

  ControlConnection(const ControlConnection&) = delete;
  ControlConnection& operator=(const ControlConnection&) = delete;

  void connect(ControlConnectionListener* session);
  // Gracefully closes the connection; its close arrives later on the loop, after which the
  // connection is gone (connection() is null).
  void close();
  // Back to a fresh object for a new connect.
  void clear();

  void on_up(const Address& address);
  void on_down(const Address& address);

  ControlState state() const { return state_; }
  const HostPtr& connected_host() const { return current_host_; }
  int protocol_version() const { return protocol_version_; }
  const VersionNumber& server_version() const { return server_version_; }
  Connection* connection() const { return connection_; }

  // The address to contact a peer at, from its system.peers row ("peer" and "rpc_address"),
  // with the connected host's port. False (with a log line) when the row must be skipped.
  static bool determine_address_for_peer_host(const Address& connected_address,
                                              const Value* peer_value, const Value* rpc_value,
                                              Address* output);

private:
  // Connection::Listener
  void on_ready(Connection* connection) override;
  void on_close(Connection* connection) override;
  void on_availability_change(Connection*) override {}
  void on_event(EventResponse* response) override;

  void reconnect(bool retry_current_host);
  void schedule_reconnect(uint64_t ms);
  static void on_reconnect(Timer* timer);
  void defunct_connection();

  // Hosts.
  void query_meta_hosts();
  void on_query_hosts(const UnusedData& data,
                      const MultipleRequestCallback::ResponseMap& responses);
  HostPtr update_node_info(HostPtr host, const Row* row, UpdateHostType type);
  void refresh_node_info(const HostPtr& host, bool is_new_node, bool query_tokens);
  void on_refresh_node_info(const RefreshNodeData& data, ResultResponse* result);
  void on_refresh_node_info_all(const RefreshNodeData& data, ResultResponse* result);
  void apply_refreshed_node(const RefreshNodeData& data, const Row* row);

  // Schema.
  void query_meta_schema();
  void on_query_meta_schema(const UnusedData& data,
                            const MultipleRequestCallback::ResponseMap& responses);
  void on_schema_event(EventResponse* response);
  void refresh_keyspace(const StringRef& keyspace_name);
  void on_refresh_keyspace(const std::string& keyspace_name, ResultResponse* result);
  void refresh_table_or_view(const StringRef& keyspace_name, const StringRef& table_name);
  void on_refresh_table_or_view(const RefreshTableData& data,
                                const MultipleRequestCallback::ResponseMap& responses);
  void refresh_type(const StringRef& keyspace_name, const StringRef& type_name);
  void on_refresh_type(const std::pair<std::string, std::string>& data, ResultResponse* result);
  void refresh_function(const StringRef& keyspace_name, const StringRef& function_name,
                        const StringRefVec& arg_types, bool is_aggregate);
  void on_refresh_function(const RefreshFunctionData& data, ResultResponse* result);

  // Sends one control query; false (after the log line) when it could not be written.
  bool write_query(RequestCallback* callback);

  // True (and the connection defuncted) when the response is not a RESULT.
  bool handle_query_invalid_response(const Response* response);

  ControlState state_;
  ControlConnectionListener* session_;
  Connection* connection_;
  Timer reconnect_timer_;
  QueryPlanPtr query_plan_;
  HostPtr current_host_;
  int protocol_version_;
  VersionNumber server_version_;
  bool use_schema_;
  bool token_aware_routing_;
};

} // namespace cass

#endif
