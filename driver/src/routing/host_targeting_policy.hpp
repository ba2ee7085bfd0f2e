// Host targeting: a request that names a preferred host which the session knows tries that host
// first (whatever its state), then the child's plan without it.
#ifndef QOR_HOST_TARGETING_POLICY_HPP
#define QOR_HOST_TARGETING_POLICY_HPP

#include "routing/load_balancing.hpp"

#include <memory>
#include <mutex>
#include <unordered_map>

namespace cass {

class HostTargetingPolicy : public ChainedLoadBalancingPolicy {
public:
  explicit HostTargetingPolicy(LoadBalancingPolicy* child) : ChainedLoadBalancingPolicy(child) {}

  void init(const SharedRefPtr<Host>& connected_host, const HostMap& hosts,
            Random* random) override;
  QueryPlan* new_query_plan(const std::string& keyspace, const QueryPlanRequest* request,
                            const TokenMap* token_map) override;
  LoadBalancingPolicy* new_instance() const override {
    return new HostTargetingPolicy(child_policy_->new_instance());
  }

  void on_add(const SharedRefPtr<Host>& host) override;
  void on_remove(const SharedRefPtr<Host>& host) override;
  void on_up(const SharedRefPtr<Host>& host) override;
  void on_down(const SharedRefPtr<Host>& host) override;

private:
  class HostTargetingQueryPlan : public QueryPlan {
  public:
    HostTargetingQueryPlan(const SharedRefPtr<Host>& host, QueryPlanPtr child_plan)
        : first_(true), preferred_host_(host), child_plan_(std::move(child_plan)) {}
    SharedRefPtr<Host> compute_next() override;

  private:
    bool first_;
    const SharedRefPtr<Host> preferred_host_;
    QueryPlanPtr child_plan_;
  };

  // Written on the session loop thread, read by plans made on any thread (under mutex_).
  using AvailableHostMap = std::unordered_map<Address, SharedRefPtr<Host>, AddressHash>;
  AvailableHostMap available_hosts_;
  std::mutex mutex_;
};

} // namespace cass

#endif
