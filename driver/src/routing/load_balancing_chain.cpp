/*
 * Builds the chain from the inside out: each step passes the chain so far to a new policy as its
 * child. The pointer returned is therefore the last wrapper added, and calls enter there first.
 */
#include "routing/load_balancing_chain.hpp"

#include "routing/dc_aware_policy.hpp"
#include "routing/host_targeting_policy.hpp"
#include "routing/list_policy.hpp"
#include "routing/token_aware_policy.hpp"

namespace cass {

LoadBalancingPolicy* new_load_balancing_chain(const LoadBalancingChainSettings& settings) {
  // A configuration always has a base policy; without one, the driver's default is used.
  LoadBalancingPolicy* chain =
      settings.base ? settings.base->new_instance() : new DCAwarePolicy(std::string(), 0, true);
  if (!settings.blacklist.empty()) chain = new BlacklistPolicy(chain, settings.blacklist);
  if (!settings.whitelist.empty()) chain = new WhitelistPolicy(chain, settings.whitelist);
  if (!settings.blacklist_dc.empty()) chain = new BlacklistDCPolicy(chain, settings.blacklist_dc);
  if (!settings.whitelist_dc.empty()) chain = new WhitelistDCPolicy(chain, settings.whitelist_dc);
  // Wraps the filters because its plans ask the child for a replica's distance: one not reported
  // local is not put first.
  if (settings.token_aware_routing) chain = new TokenAwarePolicy(chain);
  if (settings.latency_aware_routing) {
    chain = new LatencyAwarePolicy(chain, settings.latency_aware_settings);
  }
  if (settings.host_targeting) chain = new HostTargetingPolicy(chain);
  return chain;
}

} // namespace cass
