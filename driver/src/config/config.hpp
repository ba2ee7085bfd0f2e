// Every setting of a cluster and the policy objects its sessions use. A configuration belongs to
// the application thread that builds it and has no lock; a session copies it at connect and only
// reads its copy afterwards, so later changes reach only sessions connected later.
//
// Ownership: the configuration owns its lists and one reference to each shared object. Copies
// share the objects (authentication provider, base load-balancing policy, speculative-execution
// policy, TLS context, timestamp generator, retry policy) rather than clone them; each session
// makes its own load-balancing chain and speculative-execution policy instance from them.
//
// What connections and pools read lives in the PoolSettings member (transport/settings.hpp); the
// getters and setters of those settings read and write it, and the IO workers and the control
// connection pass it (from the session's copy) to their pools and connections.
//
// The setters here store what they are given. The range checks of the C interface live in
// cluster.cpp, which refuses bad values before they reach a Config.
#ifndef QOR_CONFIG_HPP
#define QOR_CONFIG_HPP

#include "core/ref_counted.hpp"
#include "policies/retry_policy.hpp"
#include "policies/speculative_execution.hpp"
#include "policies/timestamp_generator.hpp"
#include "routing/latency_aware_policy.hpp"
#include "routing/load_balancing.hpp"
#include "transport/auth.hpp"
#include "transport/settings.hpp"
#include "transport/tls/ssl.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace cass {

using ContactPointList = std::vector<std::string>;
using DcList = std::vector<std::string>;

class Config {
public:
  // The latency-aware policy's settings, in the units the policy uses (nanoseconds for the
  // scale and the retry period).
  using LatencyAwareRoutingSettings = LatencyAwarePolicy::Settings;

  // The values the setters of the C interface accept at most.
  static constexpr int MAX_PORT = 65535;
  static constexpr int MAX_PROTOCOL_VERSION = 4;
  static constexpr unsigned MAX_QUEUE_SIZE = 1u << 20;

  // Every default: see the member list below.
  Config();

  // Values and lists are copied; the shared objects gain a reference. The implicit forms do
  // exactly that, since every shared member is a SharedRefPtr.
  Config(const Config&) = default;
  Config& operator=(const Config&) = default;

  // What every connection of a session reads (timeouts, TCP options, heartbeats, write water
  // marks, TLS, authentication), and with it what each pool reads. The setters below write
  // into these; a session hands them to its IO workers and control connection.
  const ConnectionSettings& connection_settings() const { return pool_.connection; }
  const PoolSettings& pool_settings() const { return pool_; }

  int port() const { return port_; }
  void set_port(int port) { port_ = port; }

  // The version the control connection tries first.
  int protocol_version() const { return pool_.connection.protocol_version; }
  void set_protocol_version(int version) { pool_.connection.protocol_version = version; }

  const ContactPointList& contact_points() const { return contact_points_; }
  ContactPointList& contact_points() { return contact_points_; }

  unsigned num_threads_io() const { return num_threads_io_; }
  void set_num_threads_io(unsigned count) { num_threads_io_ = count; }

  unsigned queue_size_io() const { return queue_size_io_; }
  void set_queue_size_io(unsigned size) { queue_size_io_ = size; }

  unsigned queue_size_event() const { return queue_size_event_; }
  void set_queue_size_event(unsigned size) { queue_size_event_ = size; }

  unsigned core_connections_per_host() const { return pool_.core_connections_per_host; }
  void set_core_connections_per_host(unsigned count) { pool_.core_connections_per_host = count; }

  unsigned max_connections_per_host() const { return pool_.max_connections_per_host; }
  void set_max_connections_per_host(unsigned count) { pool_.max_connections_per_host = count; }

  unsigned reconnect_wait_time_ms() const { return pool_.reconnect_wait_time_ms; }
  void set_reconnect_wait_time_ms(unsigned ms) { pool_.reconnect_wait_time_ms = ms; }

  unsigned max_concurrent_creation() const { return pool_.max_concurrent_creation; }
  void set_max_concurrent_creation(unsigned count) { pool_.max_concurrent_creation = count; }

  unsigned max_requests_per_flush() const { return max_requests_per_flush_; }
  void set_max_requests_per_flush(unsigned count) { max_requests_per_flush_ = count; }

  unsigned max_concurrent_requests_threshold() const {
    return pool_.max_concurrent_requests_threshold;
  }
  void set_max_concurrent_requests_threshold(unsigned count) {
    pool_.max_concurrent_requests_threshold = count;
  }

  unsigned write_bytes_high_water_mark() const {
    return pool_.connection.write_bytes_high_water_mark;
  }
  void set_write_bytes_high_water_mark(unsigned bytes) {
    pool_.connection.write_bytes_high_water_mark = bytes;
  }

  unsigned write_bytes_low_water_mark() const {
    return pool_.connection.write_bytes_low_water_mark;
  }
  void set_write_bytes_low_water_mark(unsigned bytes) {
    pool_.connection.write_bytes_low_water_mark = bytes;
  }

  unsigned pending_requests_high_water_mark() const {
    return pool_.pending_requests_high_water_mark;
  }
  void set_pending_requests_high_water_mark(unsigned count) {
    pool_.pending_requests_high_water_mark = count;
  }

  unsigned pending_requests_low_water_mark() const { return pool_.pending_requests_low_water_mark; }
  void set_pending_requests_low_water_mark(unsigned count) {
    pool_.pending_requests_low_water_mark = count;
  }

  unsigned connect_timeout_ms() const { return pool_.connection.connect_timeout_ms; }
  void set_connect_timeout_ms(unsigned ms) { pool_.connection.connect_timeout_ms = ms; }

  // 0 = no request timeout.
  unsigned request_timeout_ms() const { return pool_.connection.request_timeout_ms; }
  void set_request_timeout_ms(unsigned ms) { pool_.connection.request_timeout_ms = ms; }

  unsigned resolve_timeout_ms() const { return resolve_timeout_ms_; }
  void set_resolve_timeout_ms(unsigned ms) { resolve_timeout_ms_ = ms; }

  // Never null: the plain provider (no authentication) stands in for none.
  const AuthProvider::Ptr& auth_provider() const { return pool_.connection.auth_provider; }
  // A null provider installs a new plain provider. The new provider gains its reference before
  // the previous one is released.
  void set_auth_provider(AuthProvider* provider);

  // The policy the session's routing chain is built around; never null.
  const LoadBalancingPolicy::Ptr& base_load_balancing_policy() const {
    return base_load_balancing_policy_;
  }
  // Null is ignored.
  void set_base_load_balancing_policy(LoadBalancingPolicy* policy) {
    if (policy != nullptr) base_load_balancing_policy_.reset(policy);
  }

  // A new routing chain for one session, owned by the caller and not yet initialised: a new
  // instance of the base policy wrapped by the host filters, token-aware and latency-aware
  // routing and host targeting as configured.
  LoadBalancingPolicy* load_balancing_policy() const;

  // Never null.
  const SpeculativeExecutionPolicy::Ptr& speculative_execution_policy() const {
    return speculative_execution_policy_;
  }
  // Null is ignored.
  void set_speculative_execution_policy(SpeculativeExecutionPolicy* policy) {
    if (policy != nullptr) speculative_execution_policy_.reset(policy);
  }

  // Null: no TLS.
  const SharedRefPtr<SslContext>& ssl_context() const { return pool_.connection.ssl_context; }
  void set_ssl_context(SslContext* context) { pool_.connection.ssl_context.reset(context); }

  bool token_aware_routing() const { return token_aware_routing_; }
  void set_token_aware_routing(bool enabled) { token_aware_routing_ = enabled; }

  bool latency_aware_routing() const { return latency_aware_routing_; }
  void set_latency_aware_routing(bool enabled) { latency_aware_routing_ = enabled; }

  const LatencyAwareRoutingSettings& latency_aware_routing_settings() const {
    return latency_aware_routing_settings_;
  }
  void set_latency_aware_routing_settings(const LatencyAwareRoutingSettings& settings) {
    latency_aware_routing_settings_ = settings;
  }

  // Set for clusters of the extended server edition.
  bool host_targeting() const { return host_targeting_; }
  void set_host_targeting(bool enabled) { host_targeting_ = enabled; }

  // Host addresses and data-center names that filter the hosts the session uses.
  const ContactPointList& whitelist() const { return whitelist_; }
  ContactPointList& whitelist() { return whitelist_; }
  const ContactPointList& blacklist() const { return blacklist_; }
  ContactPointList& blacklist() { return blacklist_; }
  const DcList& whitelist_dc() const { return whitelist_dc_; }
  DcList& whitelist_dc() { return whitelist_dc_; }
  const DcList& blacklist_dc() const { return blacklist_dc_; }
  DcList& blacklist_dc() { return blacklist_dc_; }

  bool tcp_nodelay_enable() const { return pool_.connection.tcp_nodelay_enable; }
  void set_tcp_nodelay(bool enabled) { pool_.connection.tcp_nodelay_enable = enabled; }

  bool tcp_keepalive_enable() const { return pool_.connection.tcp_keepalive_enable; }
  unsigned tcp_keepalive_delay_secs() const { return pool_.connection.tcp_keepalive_delay_secs; }
  void set_tcp_keepalive(bool enabled, unsigned delay_secs) {
    pool_.connection.tcp_keepalive_enable = enabled;
    pool_.connection.tcp_keepalive_delay_secs = delay_secs;
  }

  unsigned connection_idle_timeout_secs() const {
    return pool_.connection.connection_idle_timeout_secs;
  }
  void set_connection_idle_timeout_secs(unsigned secs) {
    pool_.connection.connection_idle_timeout_secs = secs;
  }

  unsigned connection_heartbeat_interval_secs() const {
    return pool_.connection.connection_heartbeat_interval_secs;
  }
  void set_connection_heartbeat_interval_secs(unsigned secs) {
    pool_.connection.connection_heartbeat_interval_secs = secs;
  }

  // Never null.
  const TimestampGenerator::Ptr& timestamp_gen() const { return timestamp_gen_; }
  // Null is ignored.
  void set_timestamp_gen(TimestampGenerator* generator) {
    if (generator != nullptr) timestamp_gen_.reset(generator);
  }

  // Never null.
  const RetryPolicy::Ptr& retry_policy() const { return retry_policy_; }
  // Null is ignored.
  void set_retry_policy(RetryPolicy* policy) {
    if (policy != nullptr) retry_policy_.reset(policy);
  }

  bool use_schema() const { return use_schema_; }
  void set_use_schema(bool enabled) { use_schema_ = enabled; }

  bool use_hostname_resolution() const { return use_hostname_resolution_; }
  void set_use_hostname_resolution(bool enabled) { use_hostname_resolution_ = enabled; }

  bool use_randomized_contact_points() const { return use_randomized_contact_points_; }
  void set_use_randomized_contact_points(bool enabled) { use_randomized_contact_points_ = enabled; }

private:
  int port_;
  // What the connections and pools read; the setters above write into it.
  PoolSettings pool_;
  ContactPointList contact_points_;
  unsigned num_threads_io_;
  unsigned queue_size_io_;
  unsigned queue_size_event_;
  unsigned max_requests_per_flush_;
  unsigned resolve_timeout_ms_;
  LoadBalancingPolicy::Ptr base_load_balancing_policy_;
  SpeculativeExecutionPolicy::Ptr speculative_execution_policy_;
  bool token_aware_routing_;
  bool latency_aware_routing_;
  bool host_targeting_;
  LatencyAwareRoutingSettings latency_aware_routing_settings_;
  ContactPointList whitelist_;
  ContactPointList blacklist_;
  DcList whitelist_dc_;
  DcList blacklist_dc_;
  TimestampGenerator::Ptr timestamp_gen_;
  RetryPolicy::Ptr retry_policy_;
  bool use_schema_;
  bool use_hostname_resolution_;
  bool use_randomized_contact_points_;
};

} // namespace cass

#endif
