/*
 * Tests hosts with the derived class's is_valid_host and passes the listener calls of accepted
 * ones to the child. Removals are filtered by the same test as additions, so the answer for a host
 * must not change while the child holds it, or the child would keep it.
 */
#include "routing/list_policy.hpp"

#include "core/logger.hpp"

#include <algorithm>

namespace cass {

bool ListPolicy::contains(const std::string& text) const {
  return std::find(list_.begin(), list_.end(), text) != list_.end();
}

void ListPolicy::init(const SharedRefPtr<Host>& connected_host, const HostMap& hosts,
                      Random* random) {
  HostMap valid_hosts;
  for (HostMap::const_iterator it = hosts.begin(); it != hosts.end(); ++it) {
    if (is_valid_host(*it->second)) valid_hosts.insert(*it);
  }
  // An empty result is only logged; the child is still initialised and may gain hosts later
  // through on_add.
  if (valid_hosts.empty()) {
    LOG_ERROR("No valid hosts available for list policy");
  }
  child_policy_->init(connected_host, valid_hosts, random);
}

Distance ListPolicy::distance(const SharedRefPtr<Host>& host) const {
  if (!is_valid_host(*host)) return DISTANCE_IGNORE;
  return child_policy_->distance(host);
}

QueryPlan* ListPolicy::new_query_plan(const std::string& keyspace, const QueryPlanRequest* request,
                                      const TokenMap* token_map) {
  // Needs no filter of its own, since the child builds plans from the hosts it was given.
  return child_policy_->new_query_plan(keyspace, request, token_map);
}

void ListPolicy::on_add(const SharedRefPtr<Host>& host) {
  if (is_valid_host(*host)) child_policy_->on_add(host);
}

void ListPolicy::on_remove(const SharedRefPtr<Host>& host) {
  if (is_valid_host(*host)) child_policy_->on_remove(host);
}

void ListPolicy::on_up(const SharedRefPtr<Host>& host) {
  if (is_valid_host(*host)) child_policy_->on_up(host);
}

void ListPolicy::on_down(const SharedRefPtr<Host>& host) {
  if (is_valid_host(*host)) child_policy_->on_down(host);
}

} // namespace cass
