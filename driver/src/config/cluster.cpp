/*
 * Exposes cluster configuration as C functions that check their arguments and pass them to the
 * Config held by a Cluster. A null cluster handle never reaches config(): setters returning
 * CassError report CASS_ERROR_LIB_BAD_PARAMETERS, and void ones do nothing. Setters for text come
 * in pairs, where the plain form measures the string and calls the _n form that does the work.
 * Load-balancing policies, speculative execution policies and authentication providers are
 * allocated here and handed to Config. Low and high water marks are checked against each other, so
 * the order of those calls matters.
 */
#include "config/cluster.hpp"

#include "core/c_boundary.hpp"
#include "core/utils.hpp"
#include "routing/dc_aware_policy.hpp"
#include "routing/round_robin_policy.hpp"
#include "transport/external_authenticator.hpp"

#include <cstring>

using namespace cass;

namespace {

// Null counts as length 0, because strlen has no defined result for it. A null list therefore
// reaches set_list as a request to clear, and null credentials become empty ones.
size_t length_of(const char* text) {
  return text != nullptr ? std::strlen(text) : 0;
}

// The interface's booleans count as true only when they are exactly cass_true.
bool is_enabled(cass_bool_t value) {
  // A value such as 2 is therefore false here, although C would treat it as true.
  return value == cass_true;
}

// Length 0 empties the list; otherwise the text's comma-separated, trimmed, non-empty pieces are
// appended. A null text with a length is refused and the list kept.
CassError set_list(const char* text, size_t length, std::vector<std::string>* list) {
  // The length is tested before the pointer, so null with length 0 clears the list while null with
  // length 5 is refused. With the tests swapped, passing null to the plain setters would fail
  // instead of clearing.
  if (length == 0) {
    list->clear();
    return CASS_OK;
  }
  if (text == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  // Pieces are added to what is already there: setting "a,b" and then "c" leaves a, b and c. To
  // replace a list, clear it first with an empty text.
  explode(StringRef(text, length), list);
  return CASS_OK;
}

// A positive count or size; returns false for 0.
bool is_positive(unsigned value) {
  return value > 0;
}

// Lowers an oversized request to the limit instead of refusing it, so the queue setters still
// return CASS_OK and the caller is not told of the change.
unsigned cap_queue_size(unsigned size) {
  return size > Config::MAX_QUEUE_SIZE ? Config::MAX_QUEUE_SIZE : size;
}

// Milliseconds to nanoseconds; a value too large for the product saturates instead of wrapping
// round to a tiny period.
uint64_t ms_to_ns_saturated(uint64_t ms) {
  const uint64_t ns_per_ms = 1000 * 1000;
  // The division tests the range before multiplying, since the product itself could already have
  // wrapped. The largest value converted exactly is 18446744073709 ms; one more gives UINT64_MAX.
  // An ordinary 100 ms becomes 100000000 ns.
  return ms > UINT64_MAX / ns_per_ms ? UINT64_MAX : ms * ns_per_ms;
}

} // namespace

extern "C" {

// The caller owns the returned handle and gives it back through cass_cluster_free, because the
// Cluster comes from new and needs the matching delete.
CASS_EXPORT CassCluster* cass_cluster_new(void) {
  QOR_C_BEGIN
  return to_cass_cluster(new Cluster());
  QOR_C_END(nullptr)
}

// Ends the life of the handle; no other function may be called with it afterwards.
CASS_EXPORT void cass_cluster_free(CassCluster* cluster) {
  QOR_C_BEGIN
  delete to_cluster(cluster);
  QOR_C_END()
}

// Contact points and connection settings.

CASS_EXPORT CassError cass_cluster_set_contact_points(CassCluster* cluster,
                                                      const char* contact_points) {
  QOR_C_BEGIN
  return cass_cluster_set_contact_points_n(cluster, contact_points, length_of(contact_points));
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

// The text is bounded by the given length, so it may be a slice of a larger string without a
// terminator. The plain form relies on the null check made here for the cluster.
CASS_EXPORT CassError cass_cluster_set_contact_points_n(CassCluster* cluster,
                                                        const char* contact_points,
                                                        size_t contact_points_length) {
  QOR_C_BEGIN
  if (cluster == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  // config() gives access to the live list, so set_list edits the configuration in place and no
  // setter call follows.
  return set_list(contact_points, contact_points_length,
                  &to_cluster(cluster)->config().contact_points());
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

// Accepts 1 to Config::MAX_PORT, both included. The parameter is signed, so negative values have
// to be turned away as well as zero.
CASS_EXPORT CassError cass_cluster_set_port(CassCluster* cluster, int port) {
  QOR_C_BEGIN
  if (cluster == nullptr || port <= 0 || port > Config::MAX_PORT) {
    return CASS_ERROR_LIB_BAD_PARAMETERS;
  }
  to_cluster(cluster)->config().set_port(port);
  return CASS_OK;
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

// The range runs from 1 to Config::MAX_PROTOCOL_VERSION, both included. A refused version leaves
// the earlier setting alone because the Config setter is not reached.
CASS_EXPORT CassError cass_cluster_set_protocol_version(CassCluster* cluster,
                                                        int protocol_version) {
  QOR_C_BEGIN
  if (cluster == nullptr || protocol_version < 1 ||
      protocol_version > Config::MAX_PROTOCOL_VERSION) {
    return CASS_ERROR_LIB_BAD_PARAMETERS;
  }
  to_cluster(cluster)->config().set_protocol_version(protocol_version);
  return CASS_OK;
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

// There is no return value, so a null cluster is ignored silently. The ssl handle is not checked
// here and goes on through to_ssl_context.
CASS_EXPORT void cass_cluster_set_ssl(CassCluster* cluster, CassSsl* ssl) {
  QOR_C_BEGIN
  if (cluster == nullptr) return;
  to_cluster(cluster)->config().set_ssl_context(to_ssl_context(ssl));
  QOR_C_END()
}

// Zero threads are refused; no upper limit is applied at this level.
CASS_EXPORT CassError cass_cluster_set_num_threads_io(CassCluster* cluster, unsigned num_threads) {
  QOR_C_BEGIN
  if (cluster == nullptr || !is_positive(num_threads)) return CASS_ERROR_LIB_BAD_PARAMETERS;
  to_cluster(cluster)->config().set_num_threads_io(num_threads);
  return CASS_OK;
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError cass_cluster_set_queue_size_io(CassCluster* cluster, unsigned queue_size) {
  QOR_C_BEGIN
  if (cluster == nullptr || !is_positive(queue_size)) return CASS_ERROR_LIB_BAD_PARAMETERS;
  // A size above Config::MAX_QUEUE_SIZE reaches Config as that limit. Zero has to be refused
  // beforehand, as the cap only works downwards.
  to_cluster(cluster)->config().set_queue_size_io(cap_queue_size(queue_size));
  return CASS_OK;
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError cass_cluster_set_queue_size_event(CassCluster* cluster, unsigned queue_size) {
  QOR_C_BEGIN
  if (cluster == nullptr || !is_positive(queue_size)) return CASS_ERROR_LIB_BAD_PARAMETERS;
  // Shares its limit with the io queue, but the two sizes are set separately.
  to_cluster(cluster)->config().set_queue_size_event(cap_queue_size(queue_size));
  return CASS_OK;
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

// Checked only for zero. The count is not compared with the maximum per host here, so the two
// setters can be called in either order.
CASS_EXPORT CassError cass_cluster_set_core_connections_per_host(CassCluster* cluster,
                                                                 unsigned num_connections) {
  QOR_C_BEGIN
  if (cluster == nullptr || !is_positive(num_connections)) return CASS_ERROR_LIB_BAD_PARAMETERS;
  to_cluster(cluster)->config().set_core_connections_per_host(num_connections);
  return CASS_OK;
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError cass_cluster_set_max_connections_per_host(CassCluster* cluster,
                                                                unsigned num_connections) {
  QOR_C_BEGIN
  if (cluster == nullptr || !is_positive(num_connections)) return CASS_ERROR_LIB_BAD_PARAMETERS;
  to_cluster(cluster)->config().set_max_connections_per_host(num_connections);
  return CASS_OK;
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

// The unit is milliseconds. Zero is passed on, unlike the connection counts, which must be
// positive.
CASS_EXPORT void cass_cluster_set_reconnect_wait_time(CassCluster* cluster, unsigned wait_time) {
  QOR_C_BEGIN
  if (cluster != nullptr) to_cluster(cluster)->config().set_reconnect_wait_time_ms(wait_time);
  QOR_C_END()
}

CASS_EXPORT CassError cass_cluster_set_max_concurrent_creation(CassCluster* cluster,
                                                               unsigned num_connections) {
  QOR_C_BEGIN
  if (cluster == nullptr || !is_positive(num_connections)) return CASS_ERROR_LIB_BAD_PARAMETERS;
  to_cluster(cluster)->config().set_max_concurrent_creation(num_connections);
  return CASS_OK;
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError cass_cluster_set_max_concurrent_requests_threshold(CassCluster* cluster,
                                                                         unsigned num_requests) {
  QOR_C_BEGIN
  if (cluster == nullptr || !is_positive(num_requests)) return CASS_ERROR_LIB_BAD_PARAMETERS;
  to_cluster(cluster)->config().set_max_concurrent_requests_threshold(num_requests);
  return CASS_OK;
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError cass_cluster_set_max_requests_per_flush(CassCluster* cluster,
                                                              unsigned num_requests) {
  QOR_C_BEGIN
  if (cluster == nullptr || !is_positive(num_requests)) return CASS_ERROR_LIB_BAD_PARAMETERS;
  to_cluster(cluster)->config().set_max_requests_per_flush(num_requests);
  return CASS_OK;
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError cass_cluster_set_write_bytes_high_water_mark(CassCluster* cluster,
                                                                   unsigned num_bytes) {
  QOR_C_BEGIN
  if (cluster == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  Config& config = to_cluster(cluster)->config();
  // The high mark may equal the low one but not fall below it. With marks of 100 and 200, moving
  // to 300 and 400 has to raise the high mark first, because a low mark of 300 is refused while
  // the high one is still 200.
  if (num_bytes == 0 || num_bytes < config.write_bytes_low_water_mark()) {
    return CASS_ERROR_LIB_BAD_PARAMETERS;
  }
  config.set_write_bytes_high_water_mark(num_bytes);
  return CASS_OK;
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError cass_cluster_set_write_bytes_low_water_mark(CassCluster* cluster,
                                                                  unsigned num_bytes) {
  QOR_C_BEGIN
  if (cluster == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  Config& config = to_cluster(cluster)->config();
  // Mirrors the check in the high-mark setter, so an accepted call keeps the pair in order. When
  // lowering both, lower this one first: going from 100 and 200 to 20 and 50, a high mark of 50 is
  // refused while the low one is still 100.
  if (num_bytes == 0 || num_bytes > config.write_bytes_high_water_mark()) {
    return CASS_ERROR_LIB_BAD_PARAMETERS;
  }
  config.set_write_bytes_low_water_mark(num_bytes);
  return CASS_OK;
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError cass_cluster_set_pending_requests_high_water_mark(CassCluster* cluster,
                                                                        unsigned num_requests) {
  QOR_C_BEGIN
  if (cluster == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  Config& config = to_cluster(cluster)->config();
  // Same rule as for the byte marks, but against the pending-request pair. The separate zero test
  // covers a low mark of 0, where 0 < 0 is false and the comparison alone would let 0 through.
  if (num_requests == 0 || num_requests < config.pending_requests_low_water_mark()) {
    return CASS_ERROR_LIB_BAD_PARAMETERS;
  }
  config.set_pending_requests_high_water_mark(num_requests);
  return CASS_OK;
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError cass_cluster_set_pending_requests_low_water_mark(CassCluster* cluster,
                                                                       unsigned num_requests) {
  QOR_C_BEGIN
  if (cluster == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  Config& config = to_cluster(cluster)->config();
  // Zero needs its own test: it is never greater than the high mark, so the comparison alone would
  // accept it.
  if (num_requests == 0 || num_requests > config.pending_requests_high_water_mark()) {
    return CASS_ERROR_LIB_BAD_PARAMETERS;
  }
  config.set_pending_requests_low_water_mark(num_requests);
  return CASS_OK;
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

// Zero is forwarded rather than refused, and a null cluster goes unreported. The request and
// resolve timeouts follow the same pattern, also in milliseconds.
CASS_EXPORT void cass_cluster_set_connect_timeout(CassCluster* cluster, unsigned timeout_ms) {
  QOR_C_BEGIN
  if (cluster != nullptr) to_cluster(cluster)->config().set_connect_timeout_ms(timeout_ms);
  QOR_C_END()
}

CASS_EXPORT void cass_cluster_set_request_timeout(CassCluster* cluster, unsigned timeout_ms) {
  QOR_C_BEGIN
  if (cluster != nullptr) to_cluster(cluster)->config().set_request_timeout_ms(timeout_ms);
  QOR_C_END()
}

CASS_EXPORT void cass_cluster_set_resolve_timeout(CassCluster* cluster, unsigned timeout_ms) {
  QOR_C_BEGIN
  if (cluster != nullptr) to_cluster(cluster)->config().set_resolve_timeout_ms(timeout_ms);
  QOR_C_END()
}

// Takes seconds, while the connect, request and resolve timeouts take milliseconds: 30 here means
// 30 seconds.
CASS_EXPORT void cass_cluster_set_connection_heartbeat_interval(CassCluster* cluster,
                                                                unsigned interval_secs) {
  QOR_C_BEGIN
  if (cluster != nullptr) {
    to_cluster(cluster)->config().set_connection_heartbeat_interval_secs(interval_secs);
  }
  QOR_C_END()
}

// Also in seconds. The value is not compared with the heartbeat interval here, so neither call
// depends on the other.
CASS_EXPORT void cass_cluster_set_connection_idle_timeout(CassCluster* cluster,
                                                          unsigned timeout_secs) {
  QOR_C_BEGIN
  if (cluster != nullptr) {
    to_cluster(cluster)->config().set_connection_idle_timeout_secs(timeout_secs);
  }
  QOR_C_END()
}

CASS_EXPORT void cass_cluster_set_tcp_nodelay(CassCluster* cluster, cass_bool_t enabled) {
  QOR_C_BEGIN
  if (cluster != nullptr) to_cluster(cluster)->config().set_tcp_nodelay(is_enabled(enabled));
  QOR_C_END()
}

CASS_EXPORT void cass_cluster_set_tcp_keepalive(CassCluster* cluster, cass_bool_t enabled,
                                                unsigned delay_secs) {
  QOR_C_BEGIN
  if (cluster != nullptr) {
    // The delay is passed on even when the flag is off, so Config receives both values on each
    // call.
    to_cluster(cluster)->config().set_tcp_keepalive(is_enabled(enabled), delay_secs);
  }
  QOR_C_END()
}

CASS_EXPORT void cass_cluster_set_use_schema(CassCluster* cluster, cass_bool_t enabled) {
  QOR_C_BEGIN
  if (cluster != nullptr) to_cluster(cluster)->config().set_use_schema(is_enabled(enabled));
  QOR_C_END()
}

// Returns a CassError where switches such as cass_cluster_set_use_schema return nothing, so a null
// cluster is reported to the caller.
CASS_EXPORT CassError cass_cluster_set_use_hostname_resolution(CassCluster* cluster,
                                                               cass_bool_t enabled) {
  QOR_C_BEGIN
  if (cluster == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  to_cluster(cluster)->config().set_use_hostname_resolution(is_enabled(enabled));
  return CASS_OK;
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError cass_cluster_set_use_randomized_contact_points(CassCluster* cluster,
                                                                     cass_bool_t enabled) {
  QOR_C_BEGIN
  if (cluster == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  // Unlike the other switches, any non-zero value turns randomization on.
  to_cluster(cluster)->config().set_use_randomized_contact_points(enabled != cass_false);
  return CASS_OK;
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

// Load balancing and host filters. The host and data-center lists follow the contact-point rule
// (set_list); booleans use is_enabled.

CASS_EXPORT void cass_cluster_set_load_balance_round_robin(CassCluster* cluster) {
  QOR_C_BEGIN
  if (cluster == nullptr) return;
  // The policy is allocated after the null check, so nothing is created when there is no cluster
  // to take it. The data-center setter goes through the same Config setter, so both functions
  // choose the one base policy.
  to_cluster(cluster)->config().set_base_load_balancing_policy(new RoundRobinPolicy());
  QOR_C_END()
}

// The null test must come before strlen. An empty name gets past it but has length 0 and is
// refused by the _n form, which also checks the cluster.
CASS_EXPORT CassError cass_cluster_set_load_balance_dc_aware(
    CassCluster* cluster, const char* local_dc, unsigned used_hosts_per_remote_dc,
    cass_bool_t allow_remote_dcs_for_local_cl) {
  QOR_C_BEGIN
  if (local_dc == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  return cass_cluster_set_load_balance_dc_aware_n(cluster, local_dc, std::strlen(local_dc),
                                                  used_hosts_per_remote_dc,
                                                  allow_remote_dcs_for_local_cl);
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError cass_cluster_set_load_balance_dc_aware_n(
    CassCluster* cluster, const char* local_dc, size_t local_dc_length,
    unsigned used_hosts_per_remote_dc, cass_bool_t allow_remote_dcs_for_local_cl) {
  QOR_C_BEGIN
  if (cluster == nullptr || local_dc == nullptr || local_dc_length == 0) {
    return CASS_ERROR_LIB_BAD_PARAMETERS;
  }
  // The last constructor argument is the opposite of the caller's flag: cass_false gives true and
  // any other value gives false. As the flag does not go through is_enabled, a value such as 2
  // counts as allowing remote data centers. The name is copied into a std::string, so the text
  // needs no terminator.
  to_cluster(cluster)->config().set_base_load_balancing_policy(
      new DCAwarePolicy(std::string(local_dc, local_dc_length), used_hosts_per_remote_dc,
                        allow_remote_dcs_for_local_cl == cass_false));
  return CASS_OK;
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT void cass_cluster_set_token_aware_routing(CassCluster* cluster, cass_bool_t enabled) {
  QOR_C_BEGIN
  if (cluster != nullptr) to_cluster(cluster)->config().set_token_aware_routing(is_enabled(enabled));
  QOR_C_END()
}

// Passes on the switch alone; the numbers come from
// cass_cluster_set_latency_aware_routing_settings, which does not pass on a switch.
CASS_EXPORT void cass_cluster_set_latency_aware_routing(CassCluster* cluster,
                                                        cass_bool_t enabled) {
  QOR_C_BEGIN
  if (cluster != nullptr) {
    to_cluster(cluster)->config().set_latency_aware_routing(is_enabled(enabled));
  }
  QOR_C_END()
}

// The five values are handed over as one set, so a caller who wants to change one has to supply
// the others again. None of them is range-checked here.
CASS_EXPORT void cass_cluster_set_latency_aware_routing_settings(
    CassCluster* cluster, cass_double_t exclusion_threshold, cass_uint64_t scale_ms,
    cass_uint64_t retry_period_ms, cass_uint64_t update_rate_ms, cass_uint64_t min_measured) {
  QOR_C_BEGIN
  if (cluster == nullptr) return;
  Config::LatencyAwareRoutingSettings settings;
  settings.exclusion_threshold = exclusion_threshold;
  // The scale and retry period become nanoseconds, while the update rate stays in milliseconds, as
  // the field names say. Inputs of 100, 10000 and 100 are stored as 100000000, 10000000000 and
  // 100.
  settings.scale_ns = ms_to_ns_saturated(scale_ms);
  settings.retry_period_ns = ms_to_ns_saturated(retry_period_ms);
  settings.update_rate_ms = update_rate_ms;
  settings.min_measured = min_measured;
  to_cluster(cluster)->config().set_latency_aware_routing_settings(settings);
  QOR_C_END()
}

// Null hosts are measured as length 0, so passing null clears the whitelist.
CASS_EXPORT void cass_cluster_set_whitelist_filtering(CassCluster* cluster, const char* hosts) {
  QOR_C_BEGIN
  cass_cluster_set_whitelist_filtering_n(cluster, hosts, length_of(hosts));
  QOR_C_END()
}

// The result of set_list is dropped: null hosts with a non-zero length leave the list as it was,
// and the caller gets no sign of it.
CASS_EXPORT void cass_cluster_set_whitelist_filtering_n(CassCluster* cluster, const char* hosts,
                                                        size_t hosts_length) {
  QOR_C_BEGIN
  if (cluster != nullptr) set_list(hosts, hosts_length, &to_cluster(cluster)->config().whitelist());
  QOR_C_END()
}

CASS_EXPORT void cass_cluster_set_blacklist_filtering(CassCluster* cluster, const char* hosts) {
  QOR_C_BEGIN
  cass_cluster_set_blacklist_filtering_n(cluster, hosts, length_of(hosts));
  QOR_C_END()
}

// Works on a list of its own: adding a host here does not take it off the whitelist, and clearing
// one list leaves the other untouched.
CASS_EXPORT void cass_cluster_set_blacklist_filtering_n(CassCluster* cluster, const char* hosts,
                                                        size_t hosts_length) {
  QOR_C_BEGIN
  if (cluster != nullptr) set_list(hosts, hosts_length, &to_cluster(cluster)->config().blacklist());
  QOR_C_END()
}

CASS_EXPORT void cass_cluster_set_whitelist_dc_filtering(CassCluster* cluster, const char* dcs) {
  QOR_C_BEGIN
  cass_cluster_set_whitelist_dc_filtering_n(cluster, dcs, length_of(dcs));
  QOR_C_END()
}

// Repeated calls accumulate: "dc1, dc2" followed by "dc3" adds three names, with the blank before
// dc2 trimmed.
CASS_EXPORT void cass_cluster_set_whitelist_dc_filtering_n(CassCluster* cluster, const char* dcs,
                                                           size_t dcs_length) {
  QOR_C_BEGIN
  if (cluster != nullptr) set_list(dcs, dcs_length, &to_cluster(cluster)->config().whitelist_dc());
  QOR_C_END()
}

CASS_EXPORT void cass_cluster_set_blacklist_dc_filtering(CassCluster* cluster, const char* dcs) {
  QOR_C_BEGIN
  cass_cluster_set_blacklist_dc_filtering_n(cluster, dcs, length_of(dcs));
  QOR_C_END()
}

// Empty pieces are skipped, so "dc1,,dc2" adds two names. A text of commas alone adds nothing, yet
// does not clear the list either, because its length is not 0.
CASS_EXPORT void cass_cluster_set_blacklist_dc_filtering_n(CassCluster* cluster, const char* dcs,
                                                           size_t dcs_length) {
  QOR_C_BEGIN
  if (cluster != nullptr) set_list(dcs, dcs_length, &to_cluster(cluster)->config().blacklist_dc());
  QOR_C_END()
}

// Speculative execution, retries and timestamps.

CASS_EXPORT CassError cass_cluster_set_constant_speculative_execution_policy(
    CassCluster* cluster, cass_int64_t constant_delay_ms, int max_speculative_executions) {
  QOR_C_BEGIN
  if (cluster == nullptr || constant_delay_ms < 0 || max_speculative_executions < 0) {
    return CASS_ERROR_LIB_BAD_PARAMETERS;
  }
  // Zero is accepted for both the delay and the count; only negative values are refused. The
  // checks come before new, so a refused call creates no policy and leaves the current one in
  // place.
  to_cluster(cluster)->config().set_speculative_execution_policy(
      new ConstantSpeculativeExecutionPolicy(constant_delay_ms, max_speculative_executions));
  return CASS_OK;
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

// Turns speculation off by installing a policy object rather than null. It uses the same Config
// setter as the constant policy, and so takes the place of one chosen earlier.
CASS_EXPORT CassError cass_cluster_set_no_speculative_execution_policy(CassCluster* cluster) {
  QOR_C_BEGIN
  if (cluster == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  to_cluster(cluster)->config().set_speculative_execution_policy(
      new NoSpeculativeExecutionPolicy());
  return CASS_OK;
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

// Here the policy comes from the caller as a handle instead of being created by the function, and
// the handle itself is not checked before conversion.
CASS_EXPORT void cass_cluster_set_retry_policy(CassCluster* cluster,
                                               CassRetryPolicy* retry_policy) {
  QOR_C_BEGIN
  if (cluster != nullptr)
    to_cluster(cluster)->config().set_retry_policy(to_retry_policy(retry_policy));
  QOR_C_END()
}

// Follows the retry policy's pattern: the caller supplies the generator, and a null cluster is
// ignored without a report.
CASS_EXPORT void cass_cluster_set_timestamp_gen(CassCluster* cluster,
                                                CassTimestampGen* timestamp_gen) {
  QOR_C_BEGIN
  if (cluster != nullptr) {
    to_cluster(cluster)->config().set_timestamp_gen(to_timestamp_gen(timestamp_gen));
  }
  QOR_C_END()
}

// Authentication.

CASS_EXPORT void cass_cluster_set_credentials(CassCluster* cluster, const char* username,
                                              const char* password) {
  QOR_C_BEGIN
  cass_cluster_set_credentials_n(cluster, username, length_of(username), password,
                                 length_of(password));
  QOR_C_END()
}

// Explicit lengths let either text contain zero bytes, where the plain form would stop at the
// first one.
CASS_EXPORT void cass_cluster_set_credentials_n(CassCluster* cluster, const char* username,
                                                size_t username_length, const char* password,
                                                size_t password_length) {
  QOR_C_BEGIN
  if (cluster == nullptr) return;
  // A null text counts as empty, whatever length comes with it.
  std::string user = username != nullptr ? std::string(username, username_length) : std::string();
  std::string pass = password != nullptr ? std::string(password, password_length) : std::string();
  // Uses the same Config setter as cass_cluster_set_authenticator_callbacks, so the two functions
  // are alternative ways to choose one provider.
  to_cluster(cluster)->config().set_auth_provider(new PlainTextAuthProvider(user, pass));
  // Must stay after the provider is built, since that step still reads pass. It applies to this
  // function's own copy of the password; the caller's text is const and is left alone.
  wipe_secret(&pass);
  QOR_C_END()
}

// Only the cluster and the callback table are required; cleanup_callback and data go to the
// provider unchecked. A refused call creates no provider and does not run cleanup_callback, so
// data stays with the caller.
CASS_EXPORT CassError cass_cluster_set_authenticator_callbacks(
    CassCluster* cluster, const CassAuthenticatorCallbacks* exchange_callbacks,
    CassAuthenticatorDataCleanupCallback cleanup_callback, void* data) {
  QOR_C_BEGIN
  if (cluster == nullptr || exchange_callbacks == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  to_cluster(cluster)->config().set_auth_provider(
      new ExternalAuthProvider(exchange_callbacks, cleanup_callback, data));
  return CASS_OK;
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

} // extern "C"
