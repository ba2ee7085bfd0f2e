/*
 * Resolves a table's partition-key column names in the held snapshot by walking keyspace, table
 * and key, stopping at the first missing link.
 */
#include "schema/prepared_schema.hpp"

namespace cass {

bool SnapshotPreparedSchema::partition_key(const std::string& keyspace, const std::string& table,
                                           std::vector<std::string>* column_names) const {
  const KeyspaceMetadata* keyspace_meta = snapshot_.get_keyspace(keyspace);
  if (keyspace_meta == nullptr) return false;
  const TableMetadata* table_meta = keyspace_meta->get_table(table);
  if (table_meta == nullptr) return false;
  column_names->clear();
  for (const ColumnMetadata::Ptr& column : table_meta->partition_key()) {
    // Names already pushed stay in the output after false.
    if (!column) return false;
    column_names->push_back(column->name());
  }
  return true;
}

} // namespace cass
