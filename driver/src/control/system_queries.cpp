/*
 * Builds the CQL text for reading node, token and schema information from the system tables. The
 * schema functions take the server version and choose between two table layouts through
 * has_system_schema(), while the node queries are the same for every version. Queries sent as a
 * group are returned with names that are the same in both layouts, so the code that handles the
 * responses need not know which table answered. Names are embedded through quote_literal(), except
 * in function(), which leaves markers for the caller to bind.
 */
#include "control/system_queries.hpp"

namespace cass {
namespace system_queries {

namespace {

const char* const SELECT_LOCAL =
    "SELECT data_center, rack, release_version FROM system.local WHERE key='local'";
const char* const SELECT_LOCAL_TOKENS = "SELECT data_center, rack, release_version, partitioner, "
                                        "tokens FROM system.local WHERE key='local'";
const char* const SELECT_PEERS =
    "SELECT peer, data_center, rack, release_version, rpc_address FROM system.peers";
const char* const SELECT_PEERS_TOKENS =
    "SELECT peer, data_center, rack, release_version, rpc_address, tokens FROM system.peers";

const char* const SELECT_LOCAL_SCHEMA = "SELECT schema_version FROM system.local WHERE key='local'";
const char* const SELECT_PEERS_SCHEMA =
    "SELECT peer, rpc_address, schema_version FROM system.peers";

// All columns are selected because their set differs between releases. Readers therefore have to
// look columns up by name, not by position.
const char* const SELECT_KEYSPACES_30 = "SELECT * FROM system_schema.keyspaces";
const char* const SELECT_TABLES_30 = "SELECT * FROM system_schema.tables";
const char* const SELECT_VIEWS_30 = "SELECT * FROM system_schema.views";
const char* const SELECT_COLUMNS_30 = "SELECT * FROM system_schema.columns";
const char* const SELECT_INDEXES_30 = "SELECT * FROM system_schema.indexes";
const char* const SELECT_USERTYPES_30 = "SELECT * FROM system_schema.types";
const char* const SELECT_FUNCTIONS_30 = "SELECT * FROM system_schema.functions";
const char* const SELECT_AGGREGATES_30 = "SELECT * FROM system_schema.aggregates";

// The suffix gives the release from which a table is queried: 20 for the base set, 21 for user
// types, 22 for functions and aggregates.
const char* const SELECT_KEYSPACES_20 = "SELECT * FROM system.schema_keyspaces";
const char* const SELECT_COLUMN_FAMILIES_20 = "SELECT * FROM system.schema_columnfamilies";
const char* const SELECT_COLUMNS_20 = "SELECT * FROM system.schema_columns";
const char* const SELECT_USERTYPES_21 = "SELECT * FROM system.schema_usertypes";
const char* const SELECT_FUNCTIONS_22 = "SELECT * FROM system.schema_functions";
const char* const SELECT_AGGREGATES_22 = "SELECT * FROM system.schema_aggregates";

} // namespace

// Tests for versions below 3.0.0 and negates the answer: 2.2.5 is stopped by its major version,
// while 3.0.0 and 3.11.4 pass.
bool has_system_schema(const VersionNumber& v) {
  const bool before_3_0 =
      v.major_version() < 3 || (v.major_version() == 3 && v.minor_version() < 0) ||
      (v.major_version() == 3 && v.minor_version() == 0 && v.patch_version() < 0);
  return !before_3_0;
}

std::string local(bool with_tokens) {
  return with_tokens ? SELECT_LOCAL_TOKENS : SELECT_LOCAL;
}

std::string peers(bool with_tokens) {
  return with_tokens ? SELECT_PEERS_TOKENS : SELECT_PEERS;
}

// Extends the text of peers(), so the columns match those of the full peers read for the same
// with_tokens.
std::string peer(bool with_tokens, const std::string& listen_address) {
  return peers(with_tokens) + " WHERE peer = '" + quote_literal(listen_address) + "'";
}

std::string local_schema_version() {
  return SELECT_LOCAL_SCHEMA;
}

std::string peers_schema_version() {
  return SELECT_PEERS_SCHEMA;
}

NamedQueryVec full_schema(const VersionNumber& server_version, bool with_schema) {
  NamedQueryVec queries;
  if (has_system_schema(server_version)) {
    queries.push_back({"keyspaces", SELECT_KEYSPACES_30});
    if (with_schema) {
      queries.push_back({"tables", SELECT_TABLES_30});
      queries.push_back({"views", SELECT_VIEWS_30});
      queries.push_back({"columns", SELECT_COLUMNS_30});
      queries.push_back({"indexes", SELECT_INDEXES_30});
      queries.push_back({"user_types", SELECT_USERTYPES_30});
      queries.push_back({"functions", SELECT_FUNCTIONS_30});
      queries.push_back({"aggregates", SELECT_AGGREGATES_30});
    }
  } else {
    queries.push_back({"keyspaces", SELECT_KEYSPACES_20});
    if (with_schema) {
      // Column families are named "tables" here, so the response handlers find them under the same
      // key as on 3.0.
      queries.push_back({"tables", SELECT_COLUMN_FAMILIES_20});
      queries.push_back({"columns", SELECT_COLUMNS_20});
      // The checks add up: a 2.1 server gets keyspaces, tables, columns and user types, and a 2.2
      // server gets functions and aggregates as well. Asking an older server for a table it lacks
      // would fail that query.
      if (server_version >= VersionNumber(2, 1, 0)) {
        queries.push_back({"user_types", SELECT_USERTYPES_21});
      }
      if (server_version >= VersionNumber(2, 2, 0)) {
        queries.push_back({"functions", SELECT_FUNCTIONS_22});
        queries.push_back({"aggregates", SELECT_AGGREGATES_22});
      }
    }
  }
  return queries;
}

std::string keyspace(const VersionNumber& server_version, const std::string& keyspace_name) {
  // The constant is copied into a std::string first so that the condition can be appended.
  std::string query = has_system_schema(server_version) ? SELECT_KEYSPACES_30 : SELECT_KEYSPACES_20;
  query += " WHERE keyspace_name='" + quote_literal(keyspace_name) + "'";
  return query;
}

NamedQueryVec table_or_view(const VersionNumber& server_version, const std::string& keyspace_name,
                            const std::string& table_name) {
  // Quoted once here, then used in each condition below. Appending the raw arguments instead would
  // break on a name with a quote.
  const std::string keyspace = quote_literal(keyspace_name);
  const std::string table = quote_literal(table_name);
  NamedQueryVec queries;
  if (has_system_schema(server_version)) {
    const std::string where =
        " WHERE keyspace_name='" + keyspace + "' AND table_name='" + table + "'";
    queries.push_back({"tables", SELECT_TABLES_30 + where});
    // The views table names its key column view_name, so the shared condition with table_name
    // cannot be used.
    queries.push_back({"views", std::string(SELECT_VIEWS_30) + " WHERE keyspace_name='" + keyspace +
                                    "' AND view_name='" + table + "'"});
    queries.push_back({"columns", SELECT_COLUMNS_30 + where});
    queries.push_back({"indexes", SELECT_INDEXES_30 + where});
  } else {
    // In the old layout the table's name is in columnfamily_name, for the tables and the columns
    // query alike.
    const std::string where =
        " WHERE keyspace_name='" + keyspace + "' AND columnfamily_name='" + table + "'";
    queries.push_back({"tables", SELECT_COLUMN_FAMILIES_20 + where});
    queries.push_back({"columns", SELECT_COLUMNS_20 + where});
  }
  return queries;
}

std::string user_type(const VersionNumber& server_version, const std::string& keyspace_name,
                      const std::string& type_name) {
  std::string query = has_system_schema(server_version) ? SELECT_USERTYPES_30 : SELECT_USERTYPES_21;
  query += " WHERE keyspace_name='" + quote_literal(keyspace_name) + "' AND type_name='" +
           quote_literal(type_name) + "'";
  return query;
}

// Both layouts keep the marker order keyspace, name, argument types, so the caller binds by the
// same indexes for any version.
std::string function(const VersionNumber& server_version, bool is_aggregate) {
  if (has_system_schema(server_version)) {
    return is_aggregate ? std::string(SELECT_AGGREGATES_30) +
                              " WHERE keyspace_name=? AND aggregate_name=? AND argument_types=?"
                        : std::string(SELECT_FUNCTIONS_30) +
                              " WHERE keyspace_name=? AND function_name=? AND argument_types=?";
  }
  // The older tables call the argument type column signature, not argument_types.
  return is_aggregate ? std::string(SELECT_AGGREGATES_22) +
                            " WHERE keyspace_name=? AND aggregate_name=? AND signature=?"
                      : std::string(SELECT_FUNCTIONS_22) +
                            " WHERE keyspace_name=? AND function_name=? AND signature=?";
}

std::string quote_literal(const std::string& text) {
  std::string out;
  // Exact when the text has no quote. Each quote adds one character and may make the string grow.
  out.reserve(text.size());
  for (char c : text) {
    out.push_back(c);
    // The second quote goes right after the first: it's becomes it''s, which CQL reads back as a
    // single quote.
    if (c == '\'') out.push_back('\'');
  }
  return out;
}

} // namespace system_queries
} // namespace cass
