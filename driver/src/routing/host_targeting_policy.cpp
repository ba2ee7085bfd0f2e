/*
 * Keeps a map from address to host, changed by init and the listener calls, and puts a request's
 * preferred host in front of the child's plan when the map holds that address. The mutex covers
 * only the map; the child is called with it released. A plan holds its own reference to the
 * preferred host, so a later removal from the map does not disturb it.
 */
#include "routing/host_targeting_policy.hpp"

namespace cass {

void HostTargetingPolicy::init(const SharedRefPtr<Host>& connected_host, const HostMap& hosts,
                               Random* random) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (HostMap::const_iterator it = hosts.begin(); it != hosts.end(); ++it) {
      available_hosts_[it->second->address()] = it->second;
    }
  }
  child_policy_->init(connected_host, hosts, random);
}

QueryPlan* HostTargetingPolicy::new_query_plan(const std::string& keyspace,
                                               const QueryPlanRequest* request,
                                               const TokenMap* token_map) {
  // Made before the lookup because every path hands it on, either unchanged through release() or
  // owned by the wrapping plan.
  QueryPlanPtr child_plan(child_policy_->new_query_plan(keyspace, request, token_map));
  if (request == nullptr) return child_plan.release();
  Address preferred = request->preferred_address();
  if (!preferred.is_valid()) return child_plan.release();
  SharedRefPtr<Host> host;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    AvailableHostMap::const_iterator it = available_hosts_.find(preferred);
    if (it == available_hosts_.end()) return child_plan.release();
    host = it->second;
  }
  return make_query_plan<HostTargetingQueryPlan>(request, host, std::move(child_plan));
}

void HostTargetingPolicy::on_add(const SharedRefPtr<Host>& host) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    available_hosts_[host->address()] = host;
  }
  child_policy_->on_add(host);
}

void HostTargetingPolicy::on_remove(const SharedRefPtr<Host>& host) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    available_hosts_.erase(host->address());
  }
  child_policy_->on_remove(host);
}

void HostTargetingPolicy::on_up(const SharedRefPtr<Host>& host) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    available_hosts_[host->address()] = host;
  }
  child_policy_->on_up(host);
}

void HostTargetingPolicy::on_down(const SharedRefPtr<Host>& host) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // A down host leaves the map as well, so new plans naming it follow the child's order alone
    // until on_up or on_add puts it back.
    available_hosts_.erase(host->address());
  }
  child_policy_->on_down(host);
}

SharedRefPtr<Host> HostTargetingPolicy::HostTargetingQueryPlan::compute_next() {
  if (first_) {
    first_ = false;
    return preferred_host_;
  }
  while (true) {
    // A null from the child skips the comparison and is returned, which ends the plan.
    SharedRefPtr<Host> host = child_plan_->compute_next();
    // The preferred host was tried first; it is never offered again, however often the child's
    // plan holds it.
    if (host && host->address() == preferred_host_->address()) continue;
    return host;
  }
}

} // namespace cass
