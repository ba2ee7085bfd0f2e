/*
 * Keeps a shared host list and a start counter; a plan takes the list as loaded and one counter
 * value, then advances its own position.
 */
#include "routing/round_robin_policy.hpp"

namespace cass {

void RoundRobinPolicy::init(const SharedRefPtr<Host>& /*connected_host*/, const HostMap& hosts,
                            Random* random) {
  hosts_.append(hosts);
  index_.store(initial_plan_index(random, hosts.size()));
}

Distance RoundRobinPolicy::distance(const SharedRefPtr<Host>& /*host*/) const {
  return DISTANCE_LOCAL;
}

QueryPlan* RoundRobinPolicy::new_query_plan(const std::string& /*keyspace*/,
                                            const QueryPlanRequest* request,
                                            const TokenMap* /*token_map*/) {
  return make_query_plan<RoundRobinQueryPlan>(request, hosts_.load(), next_plan_index(&index_));
}

SharedRefPtr<Host> RoundRobinPolicy::RoundRobinQueryPlan::compute_next() {
  while (remaining_ > 0) {
    --remaining_;
    // With three hosts and a start of 7 the plan visits positions 1, 2 and 0. An empty list leaves
    // remaining_ at 0, so the modulo is never reached.
    const SharedRefPtr<Host>& host = (*hosts_)[index_++ % hosts_->size()];
    if (host->is_up()) return host;
  }
  return SharedRefPtr<Host>();
}

} // namespace cass
