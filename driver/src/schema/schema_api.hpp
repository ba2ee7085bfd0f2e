// The C interface over schema snapshots: CassSchemaMeta and the borrowed handles reached from it
// (keyspaces, tables, views, columns, indexes, user types, functions, aggregates).
//
// A CassSchemaMeta is a heap copy of a Metadata::SchemaSnapshot. The copy shares the snapshot's
// keyspace map by reference, and the store never writes a map that a snapshot shares (it copies
// it first), so everything reached from the handle stays as it was for as long as the handle
// lives, on any thread, without locks.
#ifndef QOR_SCHEMA_API_HPP
#define QOR_SCHEMA_API_HPP

#include "cass.h"
#include "core/string_ref.hpp"
#include "schema/metadata.hpp"

#include <string>

namespace cass {

// A new handle holding a copy of snapshot, owned by the caller and freed with
// cass_schema_meta_free; null when memory runs out. The session hands these out as
// cass_session_get_schema_meta.
CassSchemaMeta* new_schema_meta(const Metadata::SchemaSnapshot& snapshot);

// Appends "(", the pieces of arguments (split at each ",") with all white space removed and
// empty pieces left out, joined by ",", then ")": the full name under which functions and
// aggregates are stored. "avg" with "int, text" gives "avg(int,text)".
void append_function_signature(StringRef arguments, std::string* name);

} // namespace cass

#endif
