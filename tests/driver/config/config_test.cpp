/*
 * Checks a cluster's configuration from the C setters down to the values that the transport and
 * the routing code read from it. Most tests drive a CassCluster through the cass_cluster_*
 * functions and then look at the Config held inside it. Two tables carry one setter call per row:
 * the first becomes one test per row and checks both accepted and refused calls, the second is
 * looped over in a single test and checks what arrives in the pool and connection settings. The
 * other tests cover what a single call cannot show: defaults, the order of calls, reference
 * counts, sharing between copies and the make-up of the routing chain.
 */
#include "config/cluster.hpp"
#include "config/config.hpp"
#include "routing/dc_aware_policy.hpp"
#include "routing/host_targeting_policy.hpp"
#include "routing/latency_aware_policy.hpp"
#include "routing/list_policy.hpp"
#include "routing/round_robin_policy.hpp"
#include "routing/token_aware_policy.hpp"
#include "transport/external_authenticator.hpp"
#include "transport/settings.hpp"
#include "transport/tls/ssl.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using cass::Config;

// Every setting of a configuration as numbers (lists by content, shared objects by identity),
// so that "nothing changed" is one comparison.
std::vector<uint64_t> snapshot(const Config& c) {
  // The order of the entries is fixed, so two snapshots can be compared position by position.
  // Shared objects go in as addresses, which means that swapping a policy for a new one of the
  // same kind also counts as a change. A new scalar setting has to be added here before the
  // refusal tests can notice it being disturbed.
  std::vector<uint64_t> s = {static_cast<uint64_t>(c.port()),
                             static_cast<uint64_t>(c.protocol_version()),
                             c.num_threads_io(),
                             c.queue_size_io(),
                             c.queue_size_event(),
                             c.core_connections_per_host(),
                             c.max_connections_per_host(),
                             c.reconnect_wait_time_ms(),
                             c.max_concurrent_creation(),
                             c.max_requests_per_flush(),
                             c.max_concurrent_requests_threshold(),
                             c.write_bytes_high_water_mark(),
                             c.write_bytes_low_water_mark(),
                             c.pending_requests_high_water_mark(),
                             c.pending_requests_low_water_mark(),
                             c.connect_timeout_ms(),
                             c.request_timeout_ms(),
                             c.resolve_timeout_ms(),
                             reinterpret_cast<uintptr_t>(c.auth_provider().get()),
                             reinterpret_cast<uintptr_t>(c.base_load_balancing_policy().get()),
                             reinterpret_cast<uintptr_t>(c.speculative_execution_policy().get()),
                             reinterpret_cast<uintptr_t>(c.ssl_context().get()),
                             c.token_aware_routing(),
                             c.latency_aware_routing(),
                             c.host_targeting(),
                             c.tcp_nodelay_enable(),
                             c.tcp_keepalive_enable(),
                             c.tcp_keepalive_delay_secs(),
                             c.connection_idle_timeout_secs(),
                             c.connection_heartbeat_interval_secs(),
                             reinterpret_cast<uintptr_t>(c.timestamp_gen().get()),
                             reinterpret_cast<uintptr_t>(c.retry_policy().get()),
                             c.use_schema(),
                             c.use_hostname_resolution(),
                             c.use_randomized_contact_points()};
  // The lists are visited through pointers to avoid copying them, and in a fixed order, since
  // nothing in the result says which list an entry came from.
  for (const std::vector<std::string>* list : {&c.contact_points(), &c.whitelist(), &c.blacklist(),
                                               &c.whitelist_dc(), &c.blacklist_dc()}) {
    // The size goes in front of the items to keep the boundary between lists visible. With "a" in
    // the first list and an empty second one the entries are 1, hash, 0; with "a" in the second
    // they are 0, 1, hash. Without the sizes both would be just the hash.
    s.push_back(list->size());
    for (const std::string& item : *list)
      s.push_back(std::hash<std::string>()(item));
  }
  return s;
}

// Gives each test a new cluster with default settings, so tests can change it freely without
// affecting one another. A test that frees the cluster itself must set the pointer to null,
// because TearDown frees whatever is left there.
class ClusterTest : public ::testing::Test {
protected:
  void SetUp() override { cluster = cass_cluster_new(); }
  void TearDown() override { cass_cluster_free(cluster); }
  // Returns the Config inside the cluster by reference, not a copy, so a test sees the effect of
  // later C calls through it and can also change settings directly. The reference must not be used
  // once the cluster is freed.
  Config& config() { return cass::to_cluster(cluster)->config(); }

  CassCluster* cluster = nullptr;
};

// The expected values are written as plain numbers, so a changed default fails here instead of
// passing unnoticed. Other tests lean on these numbers: the limits tried in the setter table for
// the water marks are chosen around the default marks, and the transport table uses values that
// differ from the defaults.
TEST_F(ClusterTest, NewClusterHasEveryDefault) {
  const Config& c = config();
  EXPECT_EQ(9042, c.port());
  EXPECT_EQ(4, c.protocol_version());
  EXPECT_TRUE(c.contact_points().empty());
  EXPECT_EQ(1u, c.num_threads_io());
  EXPECT_EQ(8192u, c.queue_size_io());
  EXPECT_EQ(8192u, c.queue_size_event());
  EXPECT_EQ(1u, c.core_connections_per_host());
  EXPECT_EQ(2u, c.max_connections_per_host());
  EXPECT_EQ(2000u, c.reconnect_wait_time_ms());
  EXPECT_EQ(1u, c.max_concurrent_creation());
  EXPECT_EQ(128u, c.max_requests_per_flush());
  EXPECT_EQ(100u, c.max_concurrent_requests_threshold());
  EXPECT_EQ(65536u, c.write_bytes_high_water_mark());
  // The default marks decide which rows of the setter table are refused: a high mark of 32768 is
  // still accepted because it equals this low mark, while 32767 is not. In the same way a low mark
  // of 65536 is accepted and 65537 is refused.
  EXPECT_EQ(32768u, c.write_bytes_low_water_mark());
  EXPECT_EQ(256u, c.pending_requests_high_water_mark());
  EXPECT_EQ(128u, c.pending_requests_low_water_mark());
  EXPECT_EQ(5000u, c.connect_timeout_ms());
  EXPECT_EQ(12000u, c.request_timeout_ms());
  EXPECT_EQ(2000u, c.resolve_timeout_ms());

  // The plain provider: no authenticator for any version.
  ASSERT_TRUE(c.auth_provider());
  EXPECT_EQ(nullptr, c.auth_provider()->new_v1_authenticator(cass::HostPtr(), "x"));
  EXPECT_FALSE(c.auth_provider()->new_authenticator(cass::HostPtr(), "x"));

  // The getter returns the policy through its base type, so the cast is what proves the concrete
  // class: it gives null for another class. The assertion after it ends the test in that case,
  // before lb is dereferenced.
  const cass::DCAwarePolicy* lb =
      dynamic_cast<const cass::DCAwarePolicy*>(c.base_load_balancing_policy().get());
  ASSERT_NE(nullptr, lb);
  EXPECT_EQ("", lb->local_dc());
  EXPECT_EQ(0u, lb->used_hosts_per_remote_dc());
  EXPECT_TRUE(lb->skip_remote_dcs_for_local_cl());

  EXPECT_NE(nullptr, dynamic_cast<const cass::NoSpeculativeExecutionPolicy*>(
                         c.speculative_execution_policy().get()));
  EXPECT_FALSE(c.ssl_context());
  EXPECT_TRUE(c.token_aware_routing());
  EXPECT_FALSE(c.latency_aware_routing());
  EXPECT_FALSE(c.host_targeting());
  // The units differ within this struct. The scale and the retry period are kept in nanoseconds,
  // so 100000000 is 100 ms and 10000000000 is 10 s, while the update rate stays in milliseconds.
  const Config::LatencyAwareRoutingSettings& la = c.latency_aware_routing_settings();
  EXPECT_EQ(2.0, la.exclusion_threshold);
  EXPECT_EQ(100000000u, la.scale_ns);
  EXPECT_EQ(10000000000u, la.retry_period_ns);
  EXPECT_EQ(100u, la.update_rate_ms);
  EXPECT_EQ(50u, la.min_measured);
  EXPECT_TRUE(c.whitelist().empty());
  EXPECT_TRUE(c.blacklist().empty());
  EXPECT_TRUE(c.whitelist_dc().empty());
  EXPECT_TRUE(c.blacklist_dc().empty());
  EXPECT_TRUE(c.tcp_nodelay_enable());
  EXPECT_FALSE(c.tcp_keepalive_enable());
  EXPECT_EQ(0u, c.tcp_keepalive_delay_secs());
  EXPECT_EQ(60u, c.connection_idle_timeout_secs());
  EXPECT_EQ(30u, c.connection_heartbeat_interval_secs());
  EXPECT_EQ(cass::TimestampGenerator::SERVER_SIDE, c.timestamp_gen()->type());
  EXPECT_EQ(cass::RetryPolicy::DEFAULT, c.retry_policy()->type());
  EXPECT_TRUE(c.use_schema());
  EXPECT_FALSE(c.use_hostname_resolution());
  EXPECT_TRUE(c.use_randomized_contact_points());
}

// One row per setter call: the result it must give and, when it succeeds, the setting it must
// leave behind. A refused call must leave every setting as it was.
struct SetterCase {
  // Becomes part of the test's name, so it must be unique in the table and consist of letters,
  // digits and underscores.
  const char* label;
  // Makes the call on the cluster it is given. Setters without a result are wrapped to return
  // CASS_OK, so that the rows share one signature.
  std::function<CassError(CassCluster*)> apply;
  CassError expected;
  // Fetches the one setting the row is about, turned into a number; yes-or-no settings become 1 or
  // 0. It is called for accepted rows only, so refused rows may name any getter here, such as
  // port().
  std::function<uint64_t(const Config&)> read;
  // Compared for accepted rows only. In refused rows it is a filler and says nothing about what
  // the setting holds.
  uint64_t value;
};

// Lets the test framework print the row's label in its messages; without it the struct would be
// shown as raw bytes. It has to stay in the namespace of SetterCase to be found by
// argument-dependent lookup.
std::ostream& operator<<(std::ostream& os, const SetterCase& c) {
  return os << c.label;
}

// The text of expr is placed right after "c.", so it must begin with a member of Config. What
// follows may mention c again: the routing rows begin with a null check on a getter and then apply
// a dynamic_cast to c's policy, giving c.getter() != nullptr && cast(c...) != nullptr.
#define READ(expr) [](const Config& c) -> uint64_t { return static_cast<uint64_t>(c.expr); }
// The rows refer to the lambda's parameter by name, so renaming cl here breaks the rows that use
// it. The lambda captures nothing, which lets the table live at namespace scope.
#define CALL(expr) [](CassCluster* cl) -> CassError { return expr; }
// For setters that return nothing. The result is CASS_OK whatever happens, so in these rows the
// proof rests on the value read back afterwards.
#define CALL_VOID(expr)                                                                            \
  [](CassCluster* cl) -> CassError {                                                               \
    expr;                                                                                          \
    return CASS_OK;                                                                                \
  }

// Each row runs on its own cluster, so rows may stand in any order and limits are to be judged
// against the defaults. Sizes that are too large are not always refused: a queue size of 1048577
// is accepted and stored as 1048576, which is 1u << 20, while 0 is an error. Latency times are
// given in milliseconds and stored in nanoseconds, so 7 becomes 7000000; UINT64_MAX / 1000 times a
// million does not fit into 64 bits and is stored as UINT64_MAX.
const SetterCase kSetterCases[] = {
    {"port_1", CALL(cass_cluster_set_port(cl, 1)), CASS_OK, READ(port()), 1},
    {"port_65535", CALL(cass_cluster_set_port(cl, 65535)), CASS_OK, READ(port()), 65535},
    {"port_0", CALL(cass_cluster_set_port(cl, 0)), CASS_ERROR_LIB_BAD_PARAMETERS, READ(port()), 0},
    {"port_negative", CALL(cass_cluster_set_port(cl, -1)), CASS_ERROR_LIB_BAD_PARAMETERS,
     READ(port()), 0},
    {"port_65536", CALL(cass_cluster_set_port(cl, 65536)), CASS_ERROR_LIB_BAD_PARAMETERS,
     READ(port()), 0},
    {"protocol_1", CALL(cass_cluster_set_protocol_version(cl, 1)), CASS_OK,
     READ(protocol_version()), 1},
    {"protocol_3", CALL(cass_cluster_set_protocol_version(cl, 3)), CASS_OK,
     READ(protocol_version()), 3},
    {"protocol_0", CALL(cass_cluster_set_protocol_version(cl, 0)), CASS_ERROR_LIB_BAD_PARAMETERS,
     READ(protocol_version()), 0},
    {"protocol_5", CALL(cass_cluster_set_protocol_version(cl, 5)), CASS_ERROR_LIB_BAD_PARAMETERS,
     READ(protocol_version()), 0},
    {"io_threads_4", CALL(cass_cluster_set_num_threads_io(cl, 4)), CASS_OK, READ(num_threads_io()),
     4},
    {"io_threads_0", CALL(cass_cluster_set_num_threads_io(cl, 0)), CASS_ERROR_LIB_BAD_PARAMETERS,
     READ(num_threads_io()), 0},
    {"queue_io_1", CALL(cass_cluster_set_queue_size_io(cl, 1)), CASS_OK, READ(queue_size_io()), 1},
    {"queue_io_0", CALL(cass_cluster_set_queue_size_io(cl, 0)), CASS_ERROR_LIB_BAD_PARAMETERS,
     READ(queue_size_io()), 0},
    {"queue_io_2pow20", CALL(cass_cluster_set_queue_size_io(cl, 1u << 20)), CASS_OK,
     READ(queue_size_io()), 1u << 20},
    {"queue_io_capped", CALL(cass_cluster_set_queue_size_io(cl, (1u << 20) + 1)), CASS_OK,
     READ(queue_size_io()), 1u << 20},
    {"queue_io_max_unsigned_capped", CALL(cass_cluster_set_queue_size_io(cl, UINT32_MAX)), CASS_OK,
     READ(queue_size_io()), 1u << 20},
    {"queue_event_16", CALL(cass_cluster_set_queue_size_event(cl, 16)), CASS_OK,
     READ(queue_size_event()), 16},
    {"queue_event_0", CALL(cass_cluster_set_queue_size_event(cl, 0)), CASS_ERROR_LIB_BAD_PARAMETERS,
     READ(queue_size_event()), 0},
    {"queue_event_capped", CALL(cass_cluster_set_queue_size_event(cl, 1u << 30)), CASS_OK,
     READ(queue_size_event()), 1u << 20},
    // The core count is not compared with the maximum, nor the other way round.
    {"core_above_max", CALL(cass_cluster_set_core_connections_per_host(cl, 10)), CASS_OK,
     READ(core_connections_per_host()), 10},
    {"core_0", CALL(cass_cluster_set_core_connections_per_host(cl, 0)),
     CASS_ERROR_LIB_BAD_PARAMETERS, READ(core_connections_per_host()), 0},
    {"max_below_core", CALL(cass_cluster_set_max_connections_per_host(cl, 1)), CASS_OK,
     READ(max_connections_per_host()), 1},
    {"max_0", CALL(cass_cluster_set_max_connections_per_host(cl, 0)), CASS_ERROR_LIB_BAD_PARAMETERS,
     READ(max_connections_per_host()), 0},
    {"concurrent_creation_3", CALL(cass_cluster_set_max_concurrent_creation(cl, 3)), CASS_OK,
     READ(max_concurrent_creation()), 3},
    {"concurrent_creation_0", CALL(cass_cluster_set_max_concurrent_creation(cl, 0)),
     CASS_ERROR_LIB_BAD_PARAMETERS, READ(max_concurrent_creation()), 0},
    {"requests_threshold_7", CALL(cass_cluster_set_max_concurrent_requests_threshold(cl, 7)),
     CASS_OK, READ(max_concurrent_requests_threshold()), 7},
    {"requests_threshold_0", CALL(cass_cluster_set_max_concurrent_requests_threshold(cl, 0)),
     CASS_ERROR_LIB_BAD_PARAMETERS, READ(max_concurrent_requests_threshold()), 0},
    {"per_flush_9", CALL(cass_cluster_set_max_requests_per_flush(cl, 9)), CASS_OK,
     READ(max_requests_per_flush()), 9},
    {"per_flush_0", CALL(cass_cluster_set_max_requests_per_flush(cl, 0)),
     CASS_ERROR_LIB_BAD_PARAMETERS, READ(max_requests_per_flush()), 0},
    {"write_high_equal_low", CALL(cass_cluster_set_write_bytes_high_water_mark(cl, 32768)), CASS_OK,
     READ(write_bytes_high_water_mark()), 32768},
    {"write_high_below_low", CALL(cass_cluster_set_write_bytes_high_water_mark(cl, 32767)),
     CASS_ERROR_LIB_BAD_PARAMETERS, READ(write_bytes_high_water_mark()), 0},
    {"write_high_0", CALL(cass_cluster_set_write_bytes_high_water_mark(cl, 0)),
     CASS_ERROR_LIB_BAD_PARAMETERS, READ(write_bytes_high_water_mark()), 0},
    {"write_low_equal_high", CALL(cass_cluster_set_write_bytes_low_water_mark(cl, 65536)), CASS_OK,
     READ(write_bytes_low_water_mark()), 65536},
    {"write_low_above_high", CALL(cass_cluster_set_write_bytes_low_water_mark(cl, 65537)),
     CASS_ERROR_LIB_BAD_PARAMETERS, READ(write_bytes_low_water_mark()), 0},
    {"write_low_0", CALL(cass_cluster_set_write_bytes_low_water_mark(cl, 0)),
     CASS_ERROR_LIB_BAD_PARAMETERS, READ(write_bytes_low_water_mark()), 0},
    {"pending_high_300", CALL(cass_cluster_set_pending_requests_high_water_mark(cl, 300)), CASS_OK,
     READ(pending_requests_high_water_mark()), 300},
    {"pending_high_below_low", CALL(cass_cluster_set_pending_requests_high_water_mark(cl, 127)),
     CASS_ERROR_LIB_BAD_PARAMETERS, READ(pending_requests_high_water_mark()), 0},
    {"pending_high_0", CALL(cass_cluster_set_pending_requests_high_water_mark(cl, 0)),
     CASS_ERROR_LIB_BAD_PARAMETERS, READ(pending_requests_high_water_mark()), 0},
    {"pending_low_1", CALL(cass_cluster_set_pending_requests_low_water_mark(cl, 1)), CASS_OK,
     READ(pending_requests_low_water_mark()), 1},
    {"pending_low_above_high", CALL(cass_cluster_set_pending_requests_low_water_mark(cl, 257)),
     CASS_ERROR_LIB_BAD_PARAMETERS, READ(pending_requests_low_water_mark()), 0},
    {"pending_low_0", CALL(cass_cluster_set_pending_requests_low_water_mark(cl, 0)),
     CASS_ERROR_LIB_BAD_PARAMETERS, READ(pending_requests_low_water_mark()), 0},
    // Times are stored as given, 0 included.
    {"reconnect_wait_0", CALL_VOID(cass_cluster_set_reconnect_wait_time(cl, 0)), CASS_OK,
     READ(reconnect_wait_time_ms()), 0},
    {"connect_timeout", CALL_VOID(cass_cluster_set_connect_timeout(cl, 1)), CASS_OK,
     READ(connect_timeout_ms()), 1},
    {"request_timeout_none", CALL_VOID(cass_cluster_set_request_timeout(cl, 0)), CASS_OK,
     READ(request_timeout_ms()), 0},
    {"resolve_timeout", CALL_VOID(cass_cluster_set_resolve_timeout(cl, UINT32_MAX)), CASS_OK,
     READ(resolve_timeout_ms()), UINT32_MAX},
    {"heartbeat_0", CALL_VOID(cass_cluster_set_connection_heartbeat_interval(cl, 0)), CASS_OK,
     READ(connection_heartbeat_interval_secs()), 0},
    {"idle_timeout", CALL_VOID(cass_cluster_set_connection_idle_timeout(cl, 5)), CASS_OK,
     READ(connection_idle_timeout_secs()), 5},
    // Switches are on only for exactly 1, except randomized contact points (any non-zero).
    {"nodelay_off", CALL_VOID(cass_cluster_set_tcp_nodelay(cl, cass_false)), CASS_OK,
     READ(tcp_nodelay_enable()), 0},
    {"nodelay_2_is_off", CALL_VOID(cass_cluster_set_tcp_nodelay(cl, static_cast<cass_bool_t>(2))),
     CASS_OK, READ(tcp_nodelay_enable()), 0},
    {"keepalive_on", CALL_VOID(cass_cluster_set_tcp_keepalive(cl, cass_true, 7)), CASS_OK,
     READ(tcp_keepalive_enable()), 1},
    {"keepalive_delay", CALL_VOID(cass_cluster_set_tcp_keepalive(cl, cass_true, 7)), CASS_OK,
     READ(tcp_keepalive_delay_secs()), 7},
    {"use_schema_2_is_off", CALL_VOID(cass_cluster_set_use_schema(cl, static_cast<cass_bool_t>(2))),
     CASS_OK, READ(use_schema()), 0},
    {"hostname_resolution_on", CALL(cass_cluster_set_use_hostname_resolution(cl, cass_true)),
     CASS_OK, READ(use_hostname_resolution()), 1},
    {"hostname_resolution_2_is_off",
     CALL(cass_cluster_set_use_hostname_resolution(cl, static_cast<cass_bool_t>(2))), CASS_OK,
     READ(use_hostname_resolution()), 0},
    {"randomized_off", CALL(cass_cluster_set_use_randomized_contact_points(cl, cass_false)),
     CASS_OK, READ(use_randomized_contact_points()), 0},
    {"randomized_2_is_on",
     [](CassCluster* cl) -> CassError {
       // Randomized contact points are on by default, so they are switched off first. Otherwise a
       // setter that ignored the value 2 would leave the setting at 1 and the row would still
       // pass.
       cass_cluster_set_use_randomized_contact_points(cl, cass_false);
       return cass_cluster_set_use_randomized_contact_points(cl, static_cast<cass_bool_t>(2));
     },
     CASS_OK, READ(use_randomized_contact_points()), 1},
    {"speculative_zero", CALL(cass_cluster_set_constant_speculative_execution_policy(cl, 0, 0)),
     CASS_OK,
     [](const Config& c) -> uint64_t {
       // Written out because READ cannot express it: the expression starts with a cast and not
       // with a member of c. The comparison gives 1 only if the zero delay and zero count really
       // installed the constant policy in place of the default one.
       return dynamic_cast<const cass::ConstantSpeculativeExecutionPolicy*>(
                  c.speculative_execution_policy().get()) != nullptr;
     },
     1},
    {"speculative_negative_delay",
     CALL(cass_cluster_set_constant_speculative_execution_policy(cl, -1, 2)),
     CASS_ERROR_LIB_BAD_PARAMETERS, READ(port()), 0},
    {"speculative_negative_max",
     CALL(cass_cluster_set_constant_speculative_execution_policy(cl, 100, -1)),
     CASS_ERROR_LIB_BAD_PARAMETERS, READ(port()), 0},
    {"contact_points_null_with_length", CALL(cass_cluster_set_contact_points_n(cl, nullptr, 3)),
     CASS_ERROR_LIB_BAD_PARAMETERS, READ(port()), 0},
    {"authenticator_callbacks_null",
     CALL(cass_cluster_set_authenticator_callbacks(cl, nullptr, nullptr, nullptr)),
     CASS_ERROR_LIB_BAD_PARAMETERS, READ(port()), 0},
    {"retry_policy_null", CALL_VOID(cass_cluster_set_retry_policy(cl, nullptr)), CASS_OK,
     READ(retry_policy()->type()), cass::RetryPolicy::DEFAULT},
    {"timestamp_gen_null", CALL_VOID(cass_cluster_set_timestamp_gen(cl, nullptr)), CASS_OK,
     READ(timestamp_gen()->type()), cass::TimestampGenerator::SERVER_SIDE},
    // Routing.
    {"round_robin", CALL_VOID(cass_cluster_set_load_balance_round_robin(cl)), CASS_OK,
     READ(base_load_balancing_policy().get() != nullptr &&
          dynamic_cast<const cass::RoundRobinPolicy*>(c.base_load_balancing_policy().get()) !=
              nullptr),
     1},
    {"dc_aware", CALL(cass_cluster_set_load_balance_dc_aware(cl, "dc1", 2, cass_false)), CASS_OK,
     READ(base_load_balancing_policy().get() != nullptr &&
          dynamic_cast<const cass::DCAwarePolicy*>(c.base_load_balancing_policy().get()) !=
              nullptr),
     1},
    {"dc_aware_null", CALL(cass_cluster_set_load_balance_dc_aware(cl, nullptr, 2, cass_false)),
     CASS_ERROR_LIB_BAD_PARAMETERS, READ(port()), 0},
    {"dc_aware_n_empty", CALL(cass_cluster_set_load_balance_dc_aware_n(cl, "dc1", 0, 1, cass_true)),
     CASS_ERROR_LIB_BAD_PARAMETERS, READ(port()), 0},
    {"token_aware_off", CALL_VOID(cass_cluster_set_token_aware_routing(cl, cass_false)), CASS_OK,
     READ(token_aware_routing()), 0},
    // Only exactly cass_true turns a switch on.
    {"token_aware_2_is_off",
     CALL_VOID(cass_cluster_set_token_aware_routing(cl, static_cast<cass_bool_t>(2))), CASS_OK,
     READ(token_aware_routing()), 0},
    {"latency_aware_on", CALL_VOID(cass_cluster_set_latency_aware_routing(cl, cass_true)), CASS_OK,
     READ(latency_aware_routing()), 1},
    {"latency_scale_ms_to_ns",
     CALL_VOID(cass_cluster_set_latency_aware_routing_settings(cl, 3.0, 7, 9, 11, 13)), CASS_OK,
     READ(latency_aware_routing_settings().scale_ns), 7000000},
    {"latency_retry_ms_to_ns",
     CALL_VOID(cass_cluster_set_latency_aware_routing_settings(cl, 3.0, 7, 9, 11, 13)), CASS_OK,
     READ(latency_aware_routing_settings().retry_period_ns), 9000000},
    {"latency_scale_saturates",
     CALL_VOID(cass_cluster_set_latency_aware_routing_settings(cl, 2.0, UINT64_MAX / 1000, 1, 1,
                                                                1)),
     CASS_OK, READ(latency_aware_routing_settings().scale_ns), UINT64_MAX},
    {"whitelist_appends_trimmed",
     CALL_VOID(cass_cluster_set_whitelist_filtering(cl, " 10.0.0.3 , ,10.0.0.4")), CASS_OK,
     READ(whitelist().size()), 3},
    {"whitelist_empty_clears", CALL_VOID(cass_cluster_set_whitelist_filtering(cl, "")), CASS_OK,
     READ(whitelist().size()), 0},
    {"blacklist_n", CALL_VOID(cass_cluster_set_blacklist_filtering_n(cl, "10.0.0.9,x", 8)),
     CASS_OK, READ(blacklist().size()), 1},
    {"whitelist_dc", CALL_VOID(cass_cluster_set_whitelist_dc_filtering(cl, "dc1,dc2")), CASS_OK,
     READ(whitelist_dc().size()), 2},
    {"blacklist_dc_n", CALL_VOID(cass_cluster_set_blacklist_dc_filtering_n(cl, "dc3", 3)), CASS_OK,
     READ(blacklist_dc().back() == "dc3"), 1},
};

#undef READ
#undef CALL
#undef CALL_VOID

// Holds no state, because the test body creates and frees the cluster for its row itself.
class ClusterSetterTest : public ::testing::TestWithParam<SetterCase> {};

// Runs one row: prepare a cluster, record its settings, make the call, then check either the new
// value or that the record still matches. An accepted row looks at its own setting only, so side
// effects on other settings are not checked there.
TEST_P(ClusterSetterTest, AcceptsOrRefusesLeavingTheConfigurationUnchanged) {
  const SetterCase& c = GetParam();
  CassCluster* cluster = cass_cluster_new();
  // A few non-default settings, so that a refusal that resets a value shows up too.
  ASSERT_EQ(CASS_OK, cass_cluster_set_contact_points(cluster, "10.0.0.1"));
  cass::to_cluster(cluster)->config().whitelist().push_back("10.0.0.2");
  // A reference to the live configuration, so the same variable shows the state before the call
  // and after it. A copy would make both checks below meaningless.
  const Config& config = cass::to_cluster(cluster)->config();
  // Must be taken after the preparation and before the call; the refused branch compares against
  // exactly this state.
  std::vector<uint64_t> before = snapshot(config);

  EXPECT_EQ(c.expected, c.apply(cluster));
  if (c.expected == CASS_OK) {
    EXPECT_EQ(c.value, c.read(config));
  } else {
    // Comparing the full record catches a setter that reports an error but has already stored the
    // bad value, reset it to a default or touched a neighbouring setting.
    EXPECT_EQ(before, snapshot(config));
  }
  cass_cluster_free(cluster);
}

// Turns each row into a test of its own, so a failing row does not hide the others and can be run
// alone through a filter.
INSTANTIATE_TEST_SUITE_P(Setters, ClusterSetterTest, ::testing::ValuesIn(kSetterCases),
                         [](const ::testing::TestParamInfo<SetterCase>& info) {
                           // Names the test after the row instead of its index, which keeps names
                           // stable when rows are inserted. The framework rejects duplicates and
                           // characters other than letters, digits and underscores.
                           return std::string(info.param.label);
                         });

// Follows one list through a series of calls, so each expectation builds on the calls before it
// and the steps cannot be reordered.
TEST_F(ClusterTest, ContactPointsAreTrimmedAppendedAndEmptied) {
  // The text splits into five fields at the commas. The spaces and the tab around names are
  // removed, the empty and the blank field are dropped, and three names remain in the order given.
  EXPECT_EQ(CASS_OK, cass_cluster_set_contact_points(cluster, " 127.0.0.1 ,\t127.0.0.2,, ,node3 "));
  EXPECT_EQ((std::vector<std::string>{"127.0.0.1", "127.0.0.2", "node3"}),
            config().contact_points());

  // A second call appends; _n reads only the given length.
  EXPECT_EQ(CASS_OK, cass_cluster_set_contact_points_n(cluster, "::1,ignored", 3));
  // The given length of 3 covers just "::1", so the comma and the name behind it are not read. The
  // new entry goes to the end of the list.
  EXPECT_EQ((std::vector<std::string>{"127.0.0.1", "127.0.0.2", "node3", "::1"}),
            config().contact_points());

  // Only separators and blanks: nothing appended, nothing removed.
  EXPECT_EQ(CASS_OK, cass_cluster_set_contact_points(cluster, " , ,"));
  EXPECT_EQ(4u, config().contact_points().size());

  // An empty text clears the list, unlike the text of separators above, which also contains no
  // name but leaves the four entries alone.
  EXPECT_EQ(CASS_OK, cass_cluster_set_contact_points(cluster, ""));
  EXPECT_TRUE(config().contact_points().empty());

  // Puts an entry back first, so that the null text in the next call has something to clear. Null
  // acts like an empty text here, while the setter table shows that null with a length of 3 is
  // refused.
  EXPECT_EQ(CASS_OK, cass_cluster_set_contact_points(cluster, "a"));
  EXPECT_EQ(CASS_OK, cass_cluster_set_contact_points(cluster, nullptr));
  EXPECT_TRUE(config().contact_points().empty());
}

// Each mark is checked against the current value of the other, with low at most equal to high.
// Starting from 32768 and 65536, a low mark of 100000 is refused; once high is 200000 it is
// accepted. From then on a high mark of 99999 is refused, as it would fall below the low one.
TEST_F(ClusterTest, WaterMarksCanBeMovedInEitherOrder) {
  // Raising both above the defaults needs the high mark first; lowering needs the low first.
  EXPECT_EQ(CASS_ERROR_LIB_BAD_PARAMETERS,
            cass_cluster_set_write_bytes_low_water_mark(cluster, 100000));
  EXPECT_EQ(CASS_OK, cass_cluster_set_write_bytes_high_water_mark(cluster, 200000));
  EXPECT_EQ(CASS_OK, cass_cluster_set_write_bytes_low_water_mark(cluster, 100000));
  EXPECT_EQ(CASS_ERROR_LIB_BAD_PARAMETERS,
            cass_cluster_set_write_bytes_high_water_mark(cluster, 99999));
  // Both values come from the accepted calls, which shows that the refused ones in between left no
  // trace.
  EXPECT_EQ(200000u, config().write_bytes_high_water_mark());
  EXPECT_EQ(100000u, config().write_bytes_low_water_mark());
}

// Uses reference counts to show when the cluster takes a share in an object and when it gives it
// up. What null means depends on the setter: it is ignored for the retry policy but removes the
// TLS context.
TEST_F(ClusterTest, ReplacingSettersReleaseThePreviousObject) {
  CassRetryPolicy* fallthrough = cass_retry_policy_fallthrough_new();
  // A plain pointer that holds no reference, so it does not disturb the counts below. It is valid
  // only as long as the test keeps its own reference through fallthrough.
  cass::RetryPolicy* policy = cass::to_retry_policy(fallthrough);
  cass_cluster_set_retry_policy(cluster, fallthrough);
  EXPECT_EQ(2, policy->ref_count()); // the caller's and the cluster's
  cass_cluster_set_retry_policy(cluster, nullptr);
  // Null did not remove the policy, so code that reads the configuration still finds one.
  EXPECT_EQ(policy, config().retry_policy().get());
  CassRetryPolicy* other = cass_retry_policy_default_new();
  cass_cluster_set_retry_policy(cluster, other);
  // Installing the other policy dropped the cluster's reference and left only the test's. The
  // count has to be read before the free calls below, since releasing the last reference ends the
  // object's life.
  EXPECT_EQ(1, policy->ref_count());
  cass_retry_policy_free(other);
  cass_retry_policy_free(fallthrough);

  CassTimestampGen* gen = cass_timestamp_gen_monotonic_new();
  cass_cluster_set_timestamp_gen(cluster, gen);
  cass_timestamp_gen_free(gen); // the cluster keeps it alive
  EXPECT_EQ(cass::TimestampGenerator::MONOTONIC, config().timestamp_gen()->type());
  // Asking for a timestamp shows that the generator still works after the test has given up its
  // own reference.
  EXPECT_GT(config().timestamp_gen()->next(), 0);

  CassSsl* ssl = cass_ssl_new_no_lib_init();
  cass_cluster_set_ssl(cluster, ssl);
  EXPECT_EQ(cass::to_ssl_context(ssl), config().ssl_context().get());
  // One reference belongs to the test and one to the cluster; after the null call below it is back
  // to 1.
  EXPECT_EQ(2, cass::to_ssl_context(ssl)->ref_count());
  cass_cluster_set_ssl(cluster, nullptr);
  EXPECT_FALSE(config().ssl_context());
  EXPECT_EQ(1, cass::to_ssl_context(ssl)->ref_count());
  cass_ssl_free(ssl);

  cass::Config::LatencyAwareRoutingSettings settings;
  // Changes one field to a value other than the default of 50, then sends the struct through
  // Config directly, without the C function that converts the times.
  settings.min_measured = 7;
  config().set_latency_aware_routing_settings(settings);
  EXPECT_EQ(7u, config().latency_aware_routing_settings().min_measured);
}

// Each setter replaces the provider as a whole, so nothing of an earlier login or callback set
// remains. The provider is fetched and cast again after every change, because the old pointer may
// refer to an object that has been released.
TEST_F(ClusterTest, AuthProviderFollowsTheLastSetter) {
  cass_cluster_set_credentials(cluster, "user", "secret");
  const cass::PlainTextAuthProvider* plain =
      dynamic_cast<const cass::PlainTextAuthProvider*>(config().auth_provider().get());
  ASSERT_NE(nullptr, plain);
  EXPECT_EQ("user", plain->username());
  EXPECT_EQ("secret", plain->password());

  // _n takes exactly the given lengths, zero bytes included; null texts count as empty.
  cass_cluster_set_credentials_n(cluster, "a\0b", 3, "pw", 1);
  // Must be looked up again: the call above installed a new provider, and plain still points to
  // the previous one.
  plain = dynamic_cast<const cass::PlainTextAuthProvider*>(config().auth_provider().get());
  ASSERT_NE(nullptr, plain);
  // The expected text needs its explicit length of 3. Built from the literal alone, it would end
  // at the zero byte and be just "a".
  EXPECT_EQ(std::string("a\0b", 3), plain->username());
  EXPECT_EQ("p", plain->password());
  cass_cluster_set_credentials(cluster, nullptr, nullptr);
  plain = dynamic_cast<const cass::PlainTextAuthProvider*>(config().auth_provider().get());
  ASSERT_NE(nullptr, plain);
  EXPECT_EQ("", plain->username());

  // The struct may have all its callbacks null and is still accepted; what the setter table shows
  // being refused is a null pointer to the struct itself.
  CassAuthenticatorCallbacks callbacks = {nullptr, nullptr, nullptr, nullptr};
  EXPECT_EQ(CASS_OK,
            cass_cluster_set_authenticator_callbacks(cluster, &callbacks, nullptr, nullptr));
  EXPECT_NE(nullptr,
            dynamic_cast<const cass::ExternalAuthProvider*>(config().auth_provider().get()));

  // Null puts the provider without authentication back.
  config().set_auth_provider(nullptr);
  // The pointer stays set even after null was passed, so readers can call the provider without
  // checking it first. Having no authentication shows as an empty authenticator instead.
  ASSERT_TRUE(config().auth_provider());
  EXPECT_FALSE(config().auth_provider()->new_authenticator(cass::HostPtr(), "x"));
}

// Checks both halves of copying a configuration: policies are shared by reference count, lists are
// duplicated. The test gives up its own references right after each setter call, which leaves the
// cluster as sole owner and makes the counts below exact.
TEST_F(ClusterTest, CopiesShareThePoliciesAndOutliveTheCluster) {
  CassRetryPolicy* retry = cass_retry_policy_downgrading_consistency_new();
  cass_cluster_set_retry_policy(cluster, retry);
  cass_retry_policy_free(retry);
  CassSsl* ssl = cass_ssl_new_no_lib_init();
  cass_cluster_set_ssl(cluster, ssl);
  cass_ssl_free(ssl);
  cass_cluster_set_credentials(cluster, "u", "p");
  ASSERT_EQ(CASS_OK, cass_cluster_set_constant_speculative_execution_policy(cluster, 5, 1));
  ASSERT_EQ(CASS_OK, cass_cluster_set_contact_points(cluster, "127.0.0.1"));

  // Built with defaults first and then assigned, so it is the assignment that is tested here,
  // including the replacement of the default policies by the cluster's.
  Config copy;
  copy = config(); // as a session does at connect
  const Config& original = config();
  // These comparisons are about identity: both configurations must point to the same object, not
  // to two equal ones.
  EXPECT_EQ(original.retry_policy(), copy.retry_policy());
  EXPECT_EQ(original.timestamp_gen(), copy.timestamp_gen());
  EXPECT_EQ(original.ssl_context(), copy.ssl_context());
  EXPECT_EQ(original.auth_provider(), copy.auth_provider());
  EXPECT_EQ(original.base_load_balancing_policy(), copy.base_load_balancing_policy());
  EXPECT_EQ(original.speculative_execution_policy(), copy.speculative_execution_policy());
  // One reference for the cluster and one for the copy; the test's own was released at the start.
  EXPECT_EQ(2, copy.retry_policy()->ref_count());

  // Lists are copies: a later change of the cluster does not reach the copy.
  ASSERT_EQ(CASS_OK, cass_cluster_set_contact_points(cluster, "127.0.0.2"));
  EXPECT_EQ(std::vector<std::string>{"127.0.0.1"}, copy.contact_points());

  // From here on original and config() refer to freed memory and must not be used.
  cass_cluster_free(cluster);
  // Keeps TearDown from freeing the cluster a second time; freeing null does nothing.
  cluster = nullptr;
  // The count fell from 2 to 1, so the cluster released its share and the copy alone keeps the
  // policy alive.
  EXPECT_EQ(1, copy.retry_policy()->ref_count());
  EXPECT_EQ(cass::RetryPolicy::DOWNGRADING, copy.retry_policy()->type());
  ASSERT_TRUE(copy.ssl_context());
  EXPECT_EQ(1, copy.ssl_context()->ref_count());
  EXPECT_TRUE(copy.auth_provider()->new_authenticator(cass::HostPtr(), "x"));
}

// Each setter a connection or pool depends on, as the transport reads it: from the settings of a
// session's copy of the configuration, with no Config in between.
struct TransportSettingCase {
  // Appears only in failure messages, so it has no restrictions on its characters, unlike the
  // labels of the setter table.
  const char* label;
  // Gives no result back: a refused call would show up as a wrong value in the settings read
  // afterwards.
  std::function<void(CassCluster*)> apply;
  // Takes the pool settings and not a Config, so a row can pass only if the value really arrived
  // in the structure handed to the transport.
  std::function<uint64_t(const cass::PoolSettings&)> read;
  uint64_t value;
};

// Accepts several statements separated by semicolons, which the TLS row uses to create, install
// and release a context. A comma outside parentheses would split the macro's argument, so declare
// one variable per statement.
#define SET(expr) [](CassCluster* cl) { expr; }
#define POOL(expr) [](const cass::PoolSettings& p) -> uint64_t { return p.expr; }
// Reads from the connection settings nested in the pool settings, where POOL reads a member of the
// pool settings themselves.
#define CONN(expr) [](const cass::PoolSettings& p) -> uint64_t { return p.connection.expr; }

// The expected values all differ from the defaults, for example 300 against 5000 for the connect
// timeout. A setting that is stored in Config but not passed on would therefore show its default
// and fail. A new row should keep to this, and its water marks must be valid next to the default
// of the other mark.
const TransportSettingCase kTransportSettingCases[] = {
    {"protocol_version", SET(cass_cluster_set_protocol_version(cl, 3)), CONN(protocol_version), 3},
    {"connect_timeout", SET(cass_cluster_set_connect_timeout(cl, 300)), CONN(connect_timeout_ms),
     300},
    {"request_timeout_none", SET(cass_cluster_set_request_timeout(cl, 0)), CONN(request_timeout_ms),
     0},
    {"tcp_nodelay_off", SET(cass_cluster_set_tcp_nodelay(cl, cass_false)), CONN(tcp_nodelay_enable),
     0},
    {"tcp_keepalive_on", SET(cass_cluster_set_tcp_keepalive(cl, cass_true, 7)),
     CONN(tcp_keepalive_enable), 1},
    {"tcp_keepalive_delay", SET(cass_cluster_set_tcp_keepalive(cl, cass_true, 7)),
     CONN(tcp_keepalive_delay_secs), 7},
    {"heartbeat", SET(cass_cluster_set_connection_heartbeat_interval(cl, 5)),
     CONN(connection_heartbeat_interval_secs), 5},
    {"idle_timeout", SET(cass_cluster_set_connection_idle_timeout(cl, 9)),
     CONN(connection_idle_timeout_secs), 9},
    {"write_high", SET(cass_cluster_set_write_bytes_high_water_mark(cl, 100000)),
     CONN(write_bytes_high_water_mark), 100000},
    {"write_low", SET(cass_cluster_set_write_bytes_low_water_mark(cl, 1000)),
     CONN(write_bytes_low_water_mark), 1000},
    {"tls",
     SET(CassSsl* ssl = cass_ssl_new_no_lib_init(); cass_cluster_set_ssl(cl, ssl);
         cass_ssl_free(ssl)),
     CONN(ssl_context.get() != nullptr), 1},
    {"credentials", SET(cass_cluster_set_credentials(cl, "u", "p")),
     CONN(auth_provider->new_authenticator(cass::HostPtr(), "x").get() != nullptr), 1},
    {"core_connections", SET(cass_cluster_set_core_connections_per_host(cl, 3)),
     POOL(core_connections_per_host), 3},
    {"max_connections", SET(cass_cluster_set_max_connections_per_host(cl, 4)),
     POOL(max_connections_per_host), 4},
    {"reconnect_wait", SET(cass_cluster_set_reconnect_wait_time(cl, 77)),
     POOL(reconnect_wait_time_ms), 77},
    {"max_concurrent_creation", SET(cass_cluster_set_max_concurrent_creation(cl, 5)),
     POOL(max_concurrent_creation), 5},
    {"requests_threshold", SET(cass_cluster_set_max_concurrent_requests_threshold(cl, 6)),
     POOL(max_concurrent_requests_threshold), 6},
    {"pending_high", SET(cass_cluster_set_pending_requests_high_water_mark(cl, 500)),
     POOL(pending_requests_high_water_mark), 500},
    {"pending_low", SET(cass_cluster_set_pending_requests_low_water_mark(cl, 10)),
     POOL(pending_requests_low_water_mark), 10},
};

#undef SET
#undef POOL
#undef CONN

TEST(TransportSettingsTest, EveryTransportSetterReachesTheSettingsASessionHandsDown) {
  for (const TransportSettingCase& c : kTransportSettingCases) {
    // All rows share one test, so this adds the row's label to any failure inside the loop.
    SCOPED_TRACE(c.label);
    CassCluster* cluster = cass_cluster_new();
    c.apply(cluster);
    Config copy;
    copy = cass::to_cluster(cluster)->config(); // as a session does at connect
    // Freed before anything is read, so the copy has to stand on its own. For the TLS and
    // credentials rows this means that the copied settings hold references of their own to the
    // context and the provider.
    cass_cluster_free(cluster);
    EXPECT_EQ(c.value, c.read(copy.pool_settings()));
    // The control connection and the pools' connections read one and the same settings.
    EXPECT_EQ(&copy.pool_settings().connection, &copy.connection_settings());
  }
}

// Steps one link down a routing chain. It returns null both for a policy that wraps nothing and
// for a null argument, since a dynamic_cast of null is null, so a walk past the end is harmless.
// The result is not owned and lives only as long as the chain.
const cass::LoadBalancingPolicy* child_of(const cass::LoadBalancingPolicy* policy) {
  const cass::ChainedLoadBalancingPolicy* chained =
      dynamic_cast<const cass::ChainedLoadBalancingPolicy*>(policy);
  return chained != nullptr ? chained->child_policy().get() : nullptr;
}

// Builds the chain twice with different settings and walks it from the outside in, checking the
// class of each link. The order matters, since each policy works on what its child supplies.
TEST_F(ClusterTest, EachSessionGetsItsOwnRoutingChain) {
  // Default: token-aware routing around a new instance of the base policy.
  cass::LoadBalancingPolicy::Ptr chain(config().load_balancing_policy());
  ASSERT_NE(nullptr, dynamic_cast<const cass::TokenAwarePolicy*>(chain.get()));
  const cass::LoadBalancingPolicy* base = child_of(chain.get());
  ASSERT_NE(nullptr, dynamic_cast<const cass::DCAwarePolicy*>(base));
  // The base policy in the configuration serves as a model. Were it used directly, sessions
  // created from one configuration would share its state.
  EXPECT_NE(config().base_load_balancing_policy().get(), base);

  // Each of these changes alters the chain: the non-empty whitelist adds a filter without any
  // switch, token awareness drops out, and latency awareness and host targeting are added. The
  // expected order is host targeting, latency awareness, whitelist, then the datacenter-aware
  // base.
  config().whitelist().push_back("127.0.0.1");
  config().set_token_aware_routing(false);
  config().set_latency_aware_routing(true);
  config().set_host_targeting(true);
  // Replaces the first chain, so base from above may point to a released policy and must not be
  // used any more.
  chain.reset(config().load_balancing_policy());
  const cass::LoadBalancingPolicy* p = chain.get();
  EXPECT_NE(nullptr, dynamic_cast<const cass::HostTargetingPolicy*>(p));
  // If the link before was not of the chained kind, p becomes null here; the next cast then gives
  // null as well and the check fails without a crash.
  p = child_of(p);
  EXPECT_NE(nullptr, dynamic_cast<const cass::LatencyAwarePolicy*>(p));
  p = child_of(p);
  EXPECT_NE(nullptr, dynamic_cast<const cass::WhitelistPolicy*>(p));
  EXPECT_NE(nullptr, dynamic_cast<const cass::DCAwarePolicy*>(child_of(p)));
}

// Needs no fixture, as there is no cluster. Freeing null does nothing, which the fixture's
// TearDown relies on, and a setter that returns a result reports null as a bad parameter even
// though the port 9042 itself is valid.
TEST(ClusterFreeTest, NullIsIgnored) {
  cass_cluster_free(nullptr);
  EXPECT_EQ(CASS_ERROR_LIB_BAD_PARAMETERS, cass_cluster_set_port(nullptr, 9042));
}

} // namespace
