// The control channel of the qor-sim binary: JSON over HTTP/1.1 on 127.0.0.1, one request per
// connection, served by the thread that calls run().
//
//   GET    /status              nodes, addresses, port, running flags, connection counts
//   POST   /cluster             body {"nodes": N}: replaces the cluster by N fresh nodes, same port
//   POST   /nodes/<n>/stop      stops node n (1-based)
//   POST   /nodes/<n>/start     starts node n again
//   GET    /nodes/<n>/log       node n's request log as a JSON array (?connection=<id>: the
//                               requests of one connection)
//   DELETE /nodes/<n>/log       clears it
//   POST   /query               body: one CQL statement, run on the shared engine
//   POST   /shutdown            stops everything; run() returns
//
// Every body but /query's is a JSON object (empty: {}); a body that is not, or a field of the
// wrong type, is refused with 400 and {"error": reason}. Unknown fields are ignored.
//
// Scripted answers (see rules.hpp for what each field means):
//   POST   /rules               {"when": {"node", "opcode" (name or number), "query", "match"
//                               (exact|prefix|regex), "prepared_id" (hex), "consistency",
//                               "first_attempt", "last_attempt", "and": [cond...], "or":
//                               [cond...], "not": cond},
//                               a cond being an object of the same fields but the attempt range;
//                               fields beside "and" / "or" / "not" must hold too;
//                                "then": {"kind" (pass|rows|void|error|frame|raw|no_answer|close),
//                               "error": {"code", "message", "consistency", "required", "alive",
//                               "received", "block_for", "num_failures", "data_present",
//                               "write_type", "keyspace", "table", "function", "arg_types",
//                               "prepared_id"}, "columns": [{"name", "type", "keyspace",
//                               "table"}], "rows": [[cell...]] (null, text, number, {"hex"}, or
//                               an object of entries for a map column),
//                               "frame": {"opcode", "stream", "body_hex", "length", "flags"},
//                               "raw_hex", "delay_ms", "split", "close_after", "out_of_order",
//                               "with_next", "omit_metadata", "warnings", "payload" {name: hex}}}
//                               -> {"id", "attempts", "matches"}
//   GET    /rules, /rules/<id>  counters;  DELETE /rules (all), /rules/<id>
// Node control and system tables:
//   POST   /nodes               {"data_center", "rack", "release_version", "partitioner", ...}:
//                               a new node, announced as NEW_NODE
//   POST   /nodes/<n>/accept    {"mode": "normal" | "refuse" | "silent"}
//   POST   /nodes/<n>/close-connections, /nodes/<n>/remove
//   GET    /nodes/<n>/connections
//   POST   /nodes/<n>/pause     {"connection": id (0: all), "paused": bool}
//   POST   /nodes/<n>/move      {"tokens": [...]}
//   POST   /nodes/<n>/location  {"data_center", "rack"}
//   POST   /nodes/<n>/schema-version {"version": uuid text or null}
//   POST   /nodes/<n>/faults    {"empty_local", "rpc_address" (normal|null|bind_any|bad_length),
//                               "peer_is_self", "peer_address_bad_length", "ghost_peers": [...]}
//   POST   /events              {"about": n, "type", "change", "others_only"}, or
//                               {"node", "body_hex", "opcode", "stream"}, or {"node", "raw_hex"}
//   POST   /functions, /aggregates, /views   schema objects the engine cannot create itself
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "cluster.hpp"

namespace qorsim {

class ControlServer {
public:
  // `make_cluster(nodes, port)` builds and starts a cluster (used at start and by POST /cluster).
  using Factory = std::function<std::unique_ptr<Cluster>(int nodes, int port, std::string* error)>;

  explicit ControlServer(Factory factory);
  ~ControlServer();

  // Starts the first cluster and listens on 127.0.0.1:`port` (0: any free port).
  bool start(int nodes, int cluster_port, int port, std::string* error);
  int port() const { return port_; }
  Cluster* cluster() { return cluster_.get(); }

  // Serves requests until POST /shutdown or stop(); then shuts the cluster down.
  void run();
  // Makes run() return; safe from a signal handler.
  void stop();

  // Handles one request (method, path, body) and returns the status code and JSON body.
  int handle(const std::string& method, const std::string& path, const std::string& body,
             std::string* response);

private:
  // The endpoints: a table of method, path pattern and handler (control_routes.cpp).
  struct Routes;
  bool replace_cluster(int nodes, std::string* error);

  Factory factory_;
  std::unique_ptr<Cluster> cluster_;
  int listen_fd_ = -1;
  int wake_pipe_[2] = {-1, -1};
  int port_ = 0;
  std::atomic<bool> stopping_{false};
};

} // namespace qorsim
