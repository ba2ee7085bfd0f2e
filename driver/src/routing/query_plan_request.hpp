// What the load-balancing chain reads of the request a query plan is made for. The request
// handler implements this interface and passes itself to new_query_plan; the control
// connection's own plans pass null. Every accessor is called on the thread that routes the
// request while the plan is made, never later, so an implementation may answer from state that
// changes once the request is under way.
#ifndef QOR_QUERY_PLAN_REQUEST_HPP
#define QOR_QUERY_PLAN_REQUEST_HPP

#include "cass.h"
#include "core/address.hpp"
#include "protocol/routing_key.hpp"

#include <cstdint>
#include <string>

namespace cass {

class QueryPlanStorage;

class QueryPlanRequest {
public:
  virtual ~QueryPlanRequest() {}

  // The request's protocol opcode (QUERY 7, EXECUTE 10, BATCH 13, ...).
  virtual uint8_t opcode() const = 0;
  // The consistency the request is sent with.
  virtual CassConsistency consistency() const = 0;
  // The statement's own keyspace; empty when it has none (the session's keyspace is then used).
  // It stays valid while the plan is made.
  virtual const std::string& keyspace() const = 0;
  // Writes the request's routing key (the protocol-3 form of the key's components) and answers
  // true; false when the request has no routing key.
  virtual bool routing_key(RoutingKey* key) const = 0;
  // The host the caller asked to be tried first; an invalid Address when there is none.
  virtual Address preferred_address() const = 0;
  // Where the request's plans are built; null (the default) puts them on the heap.
  virtual QueryPlanStorage* plan_storage() const { return nullptr; }
};

} // namespace cass

#endif
