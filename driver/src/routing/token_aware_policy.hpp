// Token-aware routing: a request with a routing key first tries the local, up replicas of its
// partition (rotating the start among them), then the child's plan without those replicas.
// Remote replicas stay where the child's plan puts them.
#ifndef QOR_TOKEN_AWARE_POLICY_HPP
#define QOR_TOKEN_AWARE_POLICY_HPP

#include "routing/load_balancing.hpp"

#include <memory>

namespace cass {

class TokenAwarePolicy : public ChainedLoadBalancingPolicy {
public:
  explicit TokenAwarePolicy(LoadBalancingPolicy* child)
      : ChainedLoadBalancingPolicy(child), index_(0) {}

  void init(const SharedRefPtr<Host>& connected_host, const HostMap& hosts,
            Random* random) override;
  QueryPlan* new_query_plan(const std::string& keyspace, const QueryPlanRequest* request,
                            const TokenMap* token_map) override;
  LoadBalancingPolicy* new_instance() const override {
    return new TokenAwarePolicy(child_policy_->new_instance());
  }

private:
  class TokenAwareQueryPlan : public QueryPlan {
  public:
    TokenAwareQueryPlan(const LoadBalancingPolicy::Ptr& child_policy, QueryPlanPtr child_plan,
                        const CopyOnWriteHostVec& replicas, uint64_t start_index)
        : child_policy_(child_policy), child_plan_(std::move(child_plan)), replicas_(replicas),
          index_(start_index), remaining_(replicas->size()) {}
    SharedRefPtr<Host> compute_next() override;

  private:
    bool is_replica(const Host& host) const;

    // Counted, so a plan that outlives its session's chain still has the policy it asks.
    const LoadBalancingPolicy::Ptr child_policy_;
    QueryPlanPtr child_plan_;
    const CopyOnWriteHostVec replicas_;
    uint64_t index_;
    size_t remaining_;
  };

  PlanIndex index_;
};

} // namespace cass

#endif
