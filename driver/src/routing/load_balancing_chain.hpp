// Builds a session's load-balancing chain from a cluster's routing settings, innermost first:
// a new instance of the base policy; the host blacklist, host whitelist, data-center blacklist
// and data-center whitelist filters (each only when its list is not empty); token-aware routing;
// latency-aware routing; host targeting. The configuration's load_balancing_policy fills the
// settings from its own members and calls new_load_balancing_chain once per session.
#ifndef QOR_LOAD_BALANCING_CHAIN_HPP
#define QOR_LOAD_BALANCING_CHAIN_HPP

#include "routing/latency_aware_policy.hpp"
#include "routing/load_balancing.hpp"

#include <string>
#include <vector>

namespace cass {

struct LoadBalancingChainSettings {
  LoadBalancingChainSettings()
      : token_aware_routing(true), latency_aware_routing(false), host_targeting(false) {}

  LoadBalancingPolicy::Ptr base; // null: the default data-center aware policy
  std::vector<std::string> blacklist;
  std::vector<std::string> whitelist;
  std::vector<std::string> blacklist_dc;
  std::vector<std::string> whitelist_dc;
  bool token_aware_routing;
  bool latency_aware_routing;
  LatencyAwarePolicy::Settings latency_aware_settings;
  bool host_targeting;
};

// A new chain, not yet initialised, owned by the caller (hold it in a LoadBalancingPolicy::Ptr).
LoadBalancingPolicy* new_load_balancing_chain(const LoadBalancingChainSettings& settings);

} // namespace cass

#endif
