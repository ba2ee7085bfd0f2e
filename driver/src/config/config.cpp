#include "config/config.hpp"

#include "routing/dc_aware_policy.hpp"
#include "routing/load_balancing_chain.hpp"

namespace cass {

Config::Config()
    : port_(9042), protocol_version_(4), num_threads_io_(1), queue_size_io_(8192),
      queue_size_event_(8192), core_connections_per_host_(1), max_connections_per_host_(2),
      reconnect_wait_time_ms_(2000), max_concurrent_creation_(1), max_requests_per_flush_(128),
      max_concurrent_requests_threshold_(100), write_bytes_high_water_mark_(64 * 1024),
      write_bytes_low_water_mark_(32 * 1024), pending_requests_high_water_mark_(256),
      pending_requests_low_water_mark_(128), connect_timeout_ms_(5000), request_timeout_ms_(12000),
      resolve_timeout_ms_(2000), auth_provider_(new AuthProvider()),
      base_load_balancing_policy_(new DCAwarePolicy(std::string(), 0, true)),
      speculative_execution_policy_(new NoSpeculativeExecutionPolicy()), token_aware_routing_(true),
      latency_aware_routing_(false), host_targeting_(false), tcp_nodelay_enable_(true),
      tcp_keepalive_enable_(false), tcp_keepalive_delay_secs_(0), connection_idle_timeout_secs_(60),
      connection_heartbeat_interval_secs_(30), timestamp_gen_(new ServerSideTimestampGenerator()),
      retry_policy_(new DefaultRetryPolicy()), use_schema_(true), use_hostname_resolution_(false),
      use_randomized_contact_points_(true) {}

void Config::set_auth_provider(AuthProvider* provider) {
  if (provider == nullptr) {
    auth_provider_.reset(new AuthProvider());
  } else {
    auth_provider_.reset(provider);
  }
}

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
