#include "routing/token_aware_policy.hpp"

#include "routing/token_map/token_map.hpp"

namespace cass {

namespace {

const uint8_t OPCODE_QUERY = 0x07;
const uint8_t OPCODE_EXECUTE = 0x0A;
const uint8_t OPCODE_BATCH = 0x0D;

} // namespace

void TokenAwarePolicy::init(const SharedRefPtr<Host>& connected_host, const HostMap& hosts,
                            Random* random) {
  index_.store(initial_plan_index(random, hosts.size()));
  child_policy_->init(connected_host, hosts, random);
}

QueryPlan* TokenAwarePolicy::new_query_plan(const std::string& keyspace,
                                            const QueryPlanRequest* request,
                                            const TokenMap* token_map) {
  if (request != nullptr && token_map != nullptr) {
    uint8_t opcode = request->opcode();
    // A plain local (inline up to 64 bytes), not a buffer kept per thread: plans are made on the
    // application's threads, and an object with a destructor left in their thread-local storage
    // is torn down at their exit, outside the driver's hands (in a PHP process, after the engine
    // has shut down, where the leak checker's exit scan of a sanitized build was seen to crash).
    RoutingKey routing_key;
    if ((opcode == OPCODE_QUERY || opcode == OPCODE_EXECUTE || opcode == OPCODE_BATCH) &&
        request->routing_key(&routing_key)) {
      const std::string& statement_keyspace = request->keyspace();
      const std::string& routing_keyspace =
          statement_keyspace.empty() ? keyspace : statement_keyspace;
      if (!routing_keyspace.empty()) {
        CopyOnWriteHostVec replicas = token_map->get_replicas(routing_keyspace, routing_key.ref());
        if (replicas.get() != nullptr && !replicas->empty()) {
          QueryPlanPtr child_plan(child_policy_->new_query_plan(keyspace, request, token_map));
          return make_query_plan<TokenAwareQueryPlan>(request, child_policy_, std::move(child_plan),
                                                      replicas, next_plan_index(&index_));
        }
      }
    }
  }
  return child_policy_->new_query_plan(keyspace, request, token_map);
}

bool TokenAwarePolicy::TokenAwareQueryPlan::is_replica(const Host& host) const {
  for (size_t i = 0; i < replicas_->size(); ++i) {
    if ((*replicas_)[i]->address() == host.address()) return true;
  }
  return false;
}

SharedRefPtr<Host> TokenAwarePolicy::TokenAwareQueryPlan::compute_next() {
  while (remaining_ > 0) {
    --remaining_;
    const SharedRefPtr<Host>& host = (*replicas_)[index_++ % replicas_->size()];
    if (host->is_up() && child_policy_->distance(host) == DISTANCE_LOCAL) return host;
  }

  while (true) {
    SharedRefPtr<Host> host = child_plan_->compute_next();
    if (!host) return host;
    // Local replicas were offered above (or were down then).
    if (is_replica(*host) && child_policy_->distance(host) == DISTANCE_LOCAL) continue;
    return host;
  }
}

} // namespace cass
