// The CQL engine every node of a simulated cluster shares: one logical store of keyspaces,
// tables, user types and rows, the system tables generated from it, and prepared statements.
// All public operations take the engine's lock, so tests may call them from any thread.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "cql.hpp"
#include "types.hpp"
#include "values.hpp"

namespace qorsim {

// What the system tables say about one node.
struct NodeView {
  Bytes address; // 4 bytes
  std::string data_center;
  std::string rack;
  std::string release_version;
  std::string partitioner;
  std::string cluster_name;
  Bytes host_id; // 16 bytes
  std::vector<std::string> tokens;
  std::optional<Bytes> schema_version; // overrides the engine's version when set
  int native_protocol_version = 4;
  // Faults: what rpc_address holds (unset: the address; set to empty: null), the peer column's
  // value in system.peers (unset: the address), and no system.local row at all.
  std::optional<Bytes> rpc_address;
  std::optional<Bytes> peer_address;
  bool no_local_row = false;
};

// Schema objects the engine cannot make from CQL, added by test hooks. Types are CQL texts.
struct FunctionDef {
  std::string keyspace, name;
  std::vector<std::string> argument_names, argument_types;
  std::string return_type = "int";
  std::string language = "java";
  std::string body = "return 0;";
  bool called_on_null_input = false;
};

struct AggregateDef {
  std::string keyspace, name;
  std::vector<std::string> argument_types;
  std::string state_func, state_type = "int";
  std::string final_func; // empty: none
  std::string return_type = "int";
  std::optional<std::string> initcond; // CQL literal text (3.x); below 3.0 its value bytes
  std::optional<Bytes> initcond_value;
};

struct ViewDef {
  std::string keyspace, name, base_table;
  std::vector<std::string> partition_key, clustering; // columns of the base table
  std::vector<std::string> columns; // further base columns; empty with include_all_columns
  bool include_all_columns = true;
  std::string where_clause;
};

// 1.2, 2.0, 2.1, 2.2 or 3 (3.0 and later) from a release version text such as "2.1.19".
int schema_generation(const std::string& release_version);

struct ColumnSpec {
  std::string keyspace;
  std::string table;
  std::string name;
  TypePtr type;
};

using Row = std::vector<std::optional<Bytes>>;

struct SchemaChange {
  std::string change; // CREATED, UPDATED, DROPPED
  std::string target; // KEYSPACE, TABLE, TYPE, FUNCTION, AGGREGATE
  std::string keyspace;
  std::string name;
  std::vector<std::string> arguments;
};

struct Prepared {
  Bytes id;
  std::string query;
  std::string keyspace; // the connection's keyspace when prepared
  StatementPtr statement;
  std::vector<ColumnSpec> binds;
  std::vector<uint16_t> pk_indices;
  std::vector<ColumnSpec> result_columns; // empty for anything but SELECT
};

struct Result {
  enum Kind {
    kVoid = 1,
    kRows = 2,
    kSetKeyspace = 3,
    kPrepared = 4,
    kSchemaChange = 5
  } kind = kVoid;
  std::vector<ColumnSpec> columns;
  std::vector<Row> rows;
  std::optional<Bytes> paging_state;
  std::string keyspace;
  SchemaChange change;
  std::shared_ptr<const Prepared> prepared;
};

struct ExecContext {
  std::string keyspace; // the connection's keyspace; USE changes it
  BoundValues values;
  int32_t page_size = -1;
  std::optional<Bytes> paging_state;
  const NodeView* self = nullptr;
  std::vector<NodeView> peers;
};

class Engine {
public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Runs a parsed statement. Throws CqlError.
  Result execute(const Statement& statement, ExecContext& ctx);
  // Parses and runs one statement with no bound values (set-up of tests and the demo).
  Result execute(const std::string& query, ExecContext& ctx);
  Result execute(const std::string& query);

  // Parses a statement and works out its bind and result metadata. Throws CqlError.
  std::shared_ptr<Prepared> prepare(const std::string& query, const std::string& keyspace);
  // Matches named values ("names for values") to marker positions.
  static BoundValues order_named_values(const std::vector<BindMarker>& markers,
                                        const std::vector<ColumnSpec>& binds,
                                        const std::vector<WireValue>& values);

  Bytes schema_version() const;
  bool has_keyspace(const std::string& name) const;

  // Test hooks (see FunctionDef); each returns the SCHEMA_CHANGE to announce. Throw CqlError.
  SchemaChange add_function(const FunctionDef& f);
  SchemaChange add_aggregate(const AggregateDef& a);
  SchemaChange add_view(const ViewDef& v);

  // The demo keyspace qor_demo with two tables and a few rows.
  void create_demo_keyspace();

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  mutable std::mutex mutex_;
};

} // namespace qorsim
