// The schema tables of each server generation as RESULT bodies: the columns a server of that
// release returns for "SELECT * FROM system.schema_*" (before 3.0.0) or
// "SELECT * FROM system_schema.*" (3.0.0 and later), filled with the rows a test gives.
#ifndef QOR_TEST_SCHEMA_TABLES_HPP
#define QOR_TEST_SCHEMA_TABLES_HPP

#include "result_builder.hpp"
#include "core/version_number.hpp"

#include <map>
#include <string>
#include <vector>

namespace qor_test {

using Cells = std::map<std::string, Cell>;

// One schema table of one generation, ready for rows.
ResultBuilder legacy_keyspaces(int protocol_version);
ResultBuilder legacy_tables(int protocol_version, const cass::VersionNumber& server_version);
ResultBuilder legacy_columns(int protocol_version, const cass::VersionNumber& server_version);
ResultBuilder legacy_user_types(int protocol_version);
ResultBuilder legacy_functions(int protocol_version);
ResultBuilder legacy_aggregates(int protocol_version);

ResultBuilder keyspaces_3_0(int protocol_version);
ResultBuilder tables_3_0(int protocol_version);
ResultBuilder views_3_0(int protocol_version);
ResultBuilder columns_3_0(int protocol_version);
ResultBuilder indexes_3_0(int protocol_version);
ResultBuilder types_3_0(int protocol_version);
ResultBuilder functions_3_0(int protocol_version);
ResultBuilder aggregates_3_0(int protocol_version);

// A row of system_schema.columns.
Cells column_3_0(const std::string& keyspace, const std::string& table, const std::string& column,
                 const std::string& kind, int32_t position, const std::string& type,
                 const std::string& clustering_order = "none");

} // namespace qor_test

#endif
