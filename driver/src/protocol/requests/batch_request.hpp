// A batch: simple and bound statements sent together as one BATCH (protocol 2 and later) and
// applied by the node as one. The batch holds its statements by reference; their own payloads,
// timeouts, retry policies and consistencies are not sent, only the batch's.
//
// Threads: built on an application thread, read-only once executed.
#ifndef QOR_BATCH_REQUEST_HPP
#define QOR_BATCH_REQUEST_HPP

#include "cass.h"
#include "protocol/requests/statement.hpp"

#include <map>
#include <string>
#include <vector>

namespace cass {

class ExecuteRequest;

class BatchRequest : public RoutableRequest {
public:
  using StatementVec = std::vector<Statement::Ptr>;

  // The type is stored as given and sent as one byte (0 logged, 1 unlogged, 2 counter).
  explicit BatchRequest(int batch_type) : RoutableRequest(CQL_OPCODE_BATCH), type_(batch_type) {}

  int type() const { return type_; }
  const StatementVec& statements() const { return statements_; }

  // Appends a reference to statement; a bound statement is also found by its prepared id
  // afterwards (a later statement with the same id replaces the earlier one there).
  void add_statement(Statement* statement);

  // The query text of the bound statement registered under prepared_id; false when the batch
  // holds none (a node answered UNPREPARED for an id it does not know).
  bool find_prepared_query(const std::string& prepared_id, std::string* query) const;

  // The first routing key that one of the statements, in order, can give.
  bool get_routing_key(RoutingKey* routing_key, EncodingCache* cache) const override;

  // Protocol 1: EncodeResult::unsupported_protocol(). A statement with values bound by name
  // fails the request with CASS_ERROR_LIB_BAD_PARAMETERS "Batches cannot contain queries with
  // named values".
  EncodeResult encode(int protocol_version, const EncodeContext& context,
                      BufferVec* bufs) const override;

private:
  int type_;
  StatementVec statements_;
  // Bound statements by prepared id; the vector holds their references.
  std::map<std::string, const ExecuteRequest*> prepared_statements_;
};

inline BatchRequest* to_batch(CassBatch* batch) {
  return reinterpret_cast<BatchRequest*>(batch);
}

} // namespace cass

#endif
