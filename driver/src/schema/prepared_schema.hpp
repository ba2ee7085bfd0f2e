// The schema a prepare future keeps for the prepared statement it will make: the session's
// schema snapshot as it stood when the prepare was issued. Immutable, so the application thread
// that reads the future may use it whatever the control connection changes meanwhile.
#ifndef QOR_PREPARED_SCHEMA_HPP
#define QOR_PREPARED_SCHEMA_HPP

#include "protocol/responses/prepared.hpp"
#include "schema/metadata.hpp"

namespace cass {

class SnapshotPreparedSchema : public PreparedSchema {
public:
  explicit SnapshotPreparedSchema(const Metadata::SchemaSnapshot& snapshot) : snapshot_(snapshot) {}

  int protocol_version() const override { return snapshot_.protocol_version(); }
  // The table's partition-key columns in key order. False for an unknown keyspace or table, and
  // for a key with a position the schema left empty (its order is then not known).
  bool partition_key(const std::string& keyspace, const std::string& table,
                     std::vector<std::string>* column_names) const override;

private:
  Metadata::SchemaSnapshot snapshot_;
};

} // namespace cass

#endif
