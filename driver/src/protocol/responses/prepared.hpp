// Prepared statements: the PREPARED result a node sent for a query text (parameter and row
// metadata, the prepared id), the text itself, and the parameter positions of the table's
// partition key, from which statements bound from it build their routing keys.
//
// A prepared statement is immutable once made and shared read-only by any number of threads and
// by every execute statement bound from it.
#ifndef QOR_PREPARED_HPP
#define QOR_PREPARED_HPP

#include "cass.h"
#include "core/ref_counted.hpp"
#include "protocol/responses/result_response.hpp"

#include <string>
#include <vector>

namespace cass {

// What making a prepared statement reads of the schema as it stood when the prepare was issued.
// The session hands the prepare future one of these (over its schema snapshot); the future owns
// it.
class PreparedSchema {
public:
  virtual ~PreparedSchema() {}

  // The protocol version the prepare was sent with.
  virtual int protocol_version() const = 0;
  // The names of the partition-key columns of keyspace.table, in key order. False when the
  // keyspace or the table is unknown (or its key is not completely known).
  virtual bool partition_key(const std::string& keyspace, const std::string& table,
                             std::vector<std::string>* column_names) const = 0;
};

class Prepared : public RefCounted<Prepared> {
public:
  using ConstPtr = SharedRefPtr<const Prepared>;
  using ResultPtr = SharedRefPtr<const ResultResponse>;
  using KeyIndexVec = std::vector<size_t>;

  // From protocol 4 the key indices are the result's own; below it they are found by matching
  // the table's partition-key columns in schema against the parameter names. A null schema
  // (schema metadata turned off) leaves them empty below protocol 4; the protocol version is
  // then the result's.
  Prepared(const ResultResponse* result, const std::string& query, const PreparedSchema* schema);
  Prepared(const Prepared&) = delete;
  Prepared& operator=(const Prepared&) = delete;

  const ResultPtr& result() const { return result_; }
  const std::string& id() const { return id_; }
  const std::string& query() const { return query_; }
  // Parameter positions in partition-key order; empty when unknown.
  const KeyIndexVec& key_indices() const { return key_indices_; }

  // The parameters' column definitions, or null when the result has none.
  const ResultMetadata* parameters() const { return result_->metadata().get(); }

private:
  ResultPtr result_;
  std::string id_;
  std::string query_;
  KeyIndexVec key_indices_;
};

inline const Prepared* to_prepared(const CassPrepared* prepared) {
  return reinterpret_cast<const Prepared*>(prepared);
}
inline const CassPrepared* to_cass_prepared(const Prepared* prepared) {
  return reinterpret_cast<const CassPrepared*>(prepared);
}

} // namespace cass

#endif
