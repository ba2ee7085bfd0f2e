// Round robin over every host: each plan makes one pass over the up hosts, starting one position
// after the previous plan's start. Every host is local. Plans are made on any thread.
#ifndef QOR_ROUND_ROBIN_POLICY_HPP
#define QOR_ROUND_ROBIN_POLICY_HPP

#include "routing/load_balancing.hpp"

namespace cass {

class RoundRobinPolicy : public LoadBalancingPolicy {
public:
  RoundRobinPolicy() : index_(0) {}

  void init(const SharedRefPtr<Host>& connected_host, const HostMap& hosts,
            Random* random) override;
  Distance distance(const SharedRefPtr<Host>& host) const override;
  QueryPlan* new_query_plan(const std::string& keyspace, const QueryPlanRequest* request,
                            const TokenMap* token_map) override;
  LoadBalancingPolicy* new_instance() const override { return new RoundRobinPolicy(); }

  void on_add(const SharedRefPtr<Host>& host) override { hosts_.add(host); }
  void on_remove(const SharedRefPtr<Host>& host) override { hosts_.remove(host); }
  void on_up(const SharedRefPtr<Host>& host) override { hosts_.add(host); }
  void on_down(const SharedRefPtr<Host>& host) override { hosts_.remove(host); }

private:
  class RoundRobinQueryPlan : public QueryPlan {
  public:
    RoundRobinQueryPlan(const CopyOnWriteHostVec& hosts, uint64_t start_index)
        : hosts_(hosts), index_(start_index), remaining_(hosts->size()) {}
    SharedRefPtr<Host> compute_next() override;

  private:
    const CopyOnWriteHostVec hosts_;
    uint64_t index_;
    size_t remaining_;
  };

  SharedHostList hosts_;
  PlanIndex index_;
};

} // namespace cass

#endif
