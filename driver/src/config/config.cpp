/*
 * Gives a new configuration its defaults, policy objects included, and gathers the routing members
 * into the settings from which a session's load-balancing chain is built.
 */
#include "config/config.hpp"

#include "routing/dc_aware_policy.hpp"
#include "routing/load_balancing_chain.hpp"

namespace cass {

// The policy objects have to be created here. Their setters ignore null, so with these starting
// values no setter can leave one of them empty.
Config::Config()
    : port_(9042), num_threads_io_(1), queue_size_io_(8192), queue_size_event_(8192),
      max_requests_per_flush_(128), resolve_timeout_ms_(2000),
      base_load_balancing_policy_(new DCAwarePolicy(std::string(), 0, true)),
      speculative_execution_policy_(new NoSpeculativeExecutionPolicy()), token_aware_routing_(true),
      latency_aware_routing_(false), host_targeting_(false),
      timestamp_gen_(new ServerSideTimestampGenerator()), retry_policy_(new DefaultRetryPolicy()),
      use_schema_(true), use_hostname_resolution_(false), use_randomized_contact_points_(true) {}

void Config::set_auth_provider(AuthProvider* provider) {
  if (provider == nullptr) {
    pool_.connection.auth_provider.reset(new AuthProvider());
  } else {
    pool_.connection.auth_provider.reset(provider);
  }
}

// Reads the members as they stand at the call, so a chain reflects the setters called before it
// was built. The base policy goes in as the shared object.
LoadBalancingPolicy* Config::load_balancing_policy() const {
  LoadBalancingChainSettings settings;
  settings.base = base_load_balancing_policy_;
  settings.blacklist = blacklist_;
  settings.whitelist = whitelist_;
  settings.blacklist_dc = blacklist_dc_;
  settings.whitelist_dc = whitelist_dc_;
  settings.token_aware_routing = token_aware_routing_;
  settings.latency_aware_routing = latency_aware_routing_;
  settings.latency_aware_settings = latency_aware_routing_settings_;
  settings.host_targeting = host_targeting_;
  return new_load_balancing_chain(settings);
}

} // namespace cass
