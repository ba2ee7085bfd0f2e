// Every query the control connection (and the schema agreement wait) sends to the system tables,
// and the choice of which tables and columns a server release keeps its metadata in. Releases
// from 3.0 keep the schema in system_schema.*; older ones in system.schema_*, where user types
// arrived with 2.1 and functions and aggregates with 2.2.
//
// Schema names taken from server events are embedded as CQL string literals with their quotes
// doubled, so that no name can end the literal early and change the query.
#ifndef QOR_SYSTEM_QUERIES_HPP
#define QOR_SYSTEM_QUERIES_HPP

#include "core/version_number.hpp"

#include <string>
#include <vector>

namespace cass {
namespace system_queries {

// One query of a group sent together; `name` is its key in the group's response map.
struct NamedQuery {
  std::string name;
  std::string text;
};

using NamedQueryVec = std::vector<NamedQuery>;

// True when the release keeps its schema in the system_schema keyspace (3.0 and later).
bool has_system_schema(const VersionNumber& server_version);

// The connected node's row of system.local; `with_tokens` adds the partitioner and its tokens.
std::string local(bool with_tokens);
// Every row of system.peers; `with_tokens` adds each peer's tokens.
std::string peers(bool with_tokens);
// The system.peers row of the peer listening at `listen_address`.
std::string peer(bool with_tokens, const std::string& listen_address);

// The schema versions that the schema agreement wait compares.
std::string local_schema_version();
std::string peers_schema_version();

// The full read after a connection: the keyspaces always, every other schema table only when
// `with_schema` (the schema metadata is kept). Named "keyspaces", "tables", "views", "columns",
// "indexes", "user_types", "functions" and "aggregates" as far as the release has them.
NamedQueryVec full_schema(const VersionNumber& server_version, bool with_schema);

// The rows of one object after a schema event.
std::string keyspace(const VersionNumber& server_version, const std::string& keyspace_name);
// Named "tables" and "columns", and from 3.0 also "views" and "indexes".
NamedQueryVec table_or_view(const VersionNumber& server_version, const std::string& keyspace_name,
                            const std::string& table_name);
std::string user_type(const VersionNumber& server_version, const std::string& keyspace_name,
                      const std::string& type_name);
// Bound with three values: the keyspace, the name and the list of argument types.
std::string function(const VersionNumber& server_version, bool is_aggregate);

// `text` with every single quote doubled, for use inside a CQL string literal.
std::string quote_literal(const std::string& text);

} // namespace system_queries
} // namespace cass

#endif
