// The simulator's small CQL front end: a hand-written tokenizer and a recursive-descent parser
// for the statements the engine runs (keyspace, table, type and index DDL, USE, INSERT, UPDATE,
// DELETE, TRUNCATE, SELECT and BEGIN ... APPLY BATCH).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "types.hpp"

namespace qorsim {

// A failed statement, as the node reports it in an ERROR frame. `keyspace`/`table` fill the body
// of "already exists" (0x2400); `prepared_id` fills "unprepared" (0x2500).
struct CqlError {
  int32_t code;
  std::string message;
  std::string keyspace; // already exists, function failure
  std::string table;    // already exists
  Bytes prepared_id;    // unprepared
  // The rest of the bodies of unavailable (0x1000), write and read timeouts (0x1100, 0x1200),
  // read and write failures (0x1300, 0x1500, v4) and function failure (0x1400, v4).
  uint16_t consistency = 0;
  int32_t required = 0; // unavailable
  int32_t alive = 0;    // unavailable
  int32_t received = 0;
  int32_t block_for = 0;
  int32_t num_failures = 0;
  bool data_present = false;
  std::string write_type{}; // "SIMPLE", "BATCH", "UNLOGGED_BATCH", "COUNTER", "BATCH_LOG", ...
  std::string function{};
  std::vector<std::string> arg_types{};
};

enum : int32_t {
  kErrServer = 0x0000,
  kErrProtocol = 0x000A,
  kErrUnavailable = 0x1000,
  kErrWriteTimeout = 0x1100,
  kErrReadTimeout = 0x1200,
  kErrReadFailure = 0x1300,
  kErrFunctionFailure = 0x1400,
  kErrWriteFailure = 0x1500,
  kErrSyntax = 0x2000,
  kErrInvalid = 0x2200,
  kErrConfig = 0x2300,
  kErrAlreadyExists = 0x2400,
  kErrUnprepared = 0x2500,
};

[[noreturn]] void throw_invalid(const std::string& message);

struct Term;
using TermPtr = std::shared_ptr<Term>;

// A literal, a bind marker or a function call, typed only once the engine knows its receiver.
struct Term {
  enum Kind {
    kNull,
    kString,
    kInteger,
    kFloat,
    kBool,
    kUuid,
    kBlob,
    kDuration,
    kList,
    kSet,
    kMapOrUdt,
    kTuple,
    kMarker,
    kFunction
  } kind = kNull;
  std::string text;           // literal text (unquoted for strings), function name
  std::vector<TermPtr> items; // list/set/tuple items, function arguments
  std::vector<std::pair<TermPtr, TermPtr>> entries; // map entries; udt fields have kString keys
  std::vector<std::string> field_names;             // udt literal field names (parallel to entries)
  int marker = -1;                                  // bind marker index
};

struct BindMarker {
  std::string name; // empty for '?'
};

struct Relation {
  std::string column;
  std::string op; // "=", "<", "<=", ">", ">=", "IN"
  TermPtr value;  // for IN with a literal list: kTuple of items; "IN ?" gives a marker
};

struct Assignment {
  std::string column;
  enum Op { kSet, kAdd, kSubtract, kPrepend } op = kSet;
  TermPtr value;
  TermPtr element; // m[key] = v / l[index] = v
};

struct ColumnDef {
  std::string name;
  std::string type_text;
  bool is_static = false;
};

struct Statement {
  enum Kind {
    kCreateKeyspace,
    kAlterKeyspace,
    kDropKeyspace,
    kCreateTable,
    kDropTable,
    kCreateType,
    kDropType,
    kCreateIndex,
    kDropIndex,
    kUse,
    kInsert,
    kUpdate,
    kDelete,
    kTruncate,
    kSelect,
    kBatch
  } kind;
  std::string keyspace; // empty: the connection's keyspace
  std::string name;     // keyspace / table / type / index name
  bool if_not_exists = false;
  bool if_exists = false;

  // keyspace DDL
  std::vector<std::pair<std::string, std::string>> replication;
  bool durable_writes = true;
  bool has_durable_writes = false;

  // CREATE TABLE / TYPE
  std::vector<ColumnDef> columns; // also type fields
  std::vector<std::string> partition_key;
  std::vector<std::string> clustering;
  std::vector<std::pair<std::string, bool>> clustering_order; // column, descending
  std::vector<std::pair<std::string, TermPtr>> options;       // WITH name = value
  bool compact_storage = false;

  // CREATE INDEX
  std::string table;             // indexed table
  std::string index_target;      // column name
  std::string index_target_kind; // "", "keys", "values", "entries", "full"
  std::string index_class;       // custom index class

  // DML and SELECT
  std::vector<std::string> insert_columns;
  std::vector<TermPtr> insert_values;
  std::vector<Assignment> assignments;
  std::vector<std::string> delete_columns;
  std::vector<Relation> where;
  TermPtr ttl, timestamp, limit;
  bool select_star = false;
  bool select_count = false;
  bool select_json = false;
  std::vector<std::pair<std::string, std::string>> selectors; // column, alias
  bool allow_filtering = false;
  bool conditional = false;       // IF EXISTS / IF NOT EXISTS / IF conditions on DML
  bool column_conditions = false; // IF col = v ...: not supported by the engine

  // BATCH
  int batch_type = 0; // 0 logged, 1 unlogged, 2 counter
  std::vector<std::shared_ptr<Statement>> children;

  std::vector<BindMarker> markers; // every bind marker in order of appearance
};

using StatementPtr = std::shared_ptr<Statement>;

// Parses one statement (a trailing ';' is allowed). Throws CqlError (syntax error 0x2000).
StatementPtr parse_statement(const std::string& text);

// Lower-cases an unquoted identifier and strips the quotes of a quoted one.
std::string normalize_identifier(const std::string& raw);

// Quotes an identifier when CQL would need it to keep its case ("MyTable" -> "\"MyTable\"").
std::string quote_identifier(const std::string& name);

} // namespace qorsim
