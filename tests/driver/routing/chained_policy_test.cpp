/*
 * Runs each routing wrapper over a scripted child policy that replays a fixed plan and records the
 * calls it receives, then checks how the wrappers stack into one chain. A test scripts the child,
 * wraps it, calls init with the host map, and compares either the drained plan or the child's
 * event list with the expected names. Plans are compared as address texts, so both order and
 * duplicates count. The latency tests read time from the global fake_now rather than a real clock,
 * and one token-aware test reads a per-thread count of registered thread-exit destructors.
 */
#include "routing/dc_aware_policy.hpp"
#include "routing/host_targeting_policy.hpp"
#include "routing/latency_aware_policy.hpp"
#include "routing/list_policy.hpp"
#include "routing/load_balancing_chain.hpp"
#include "routing/round_robin_policy.hpp"
#include "routing/token_aware_policy.hpp"
#include "routing/token_map/token_map.hpp"

#include "routing_test_support.hpp"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

// Every destructor a thread_local object registers for its thread's exit comes through here
// (this binary's definition is the one its objects call), counted per thread and passed on.
thread_local int thread_exit_registrations = 0;

// Takes the place of the C++ runtime's registration hook for this binary, so the count goes up
// before the call is passed on. The signature must match the runtime's exactly, and its result is
// returned unchanged because callers see it as the runtime's own answer.
extern "C" int __cxa_thread_atexit(void (*destructor)(void*), void* object, void* dso) {
  using Register = int (*)(void (*)(void*), void*, void*);
  // RTLD_NEXT looks for the symbol after this binary in the search order. A plain lookup could
  // find this very function and recurse without end. The static keeps the address after the first
  // call.
  static Register next = reinterpret_cast<Register>(dlsym(RTLD_NEXT, "__cxa_thread_atexit"));
  ++thread_exit_registrations;
  return next(destructor, object, dso);
}

namespace {

using cass::HostPtr;
using cass::LatencyAwarePolicy;
using cass::LoadBalancingPolicy;
using routing_test::FakeRequest;
using routing_test::LogCapture;
using routing_test::make_host;
using routing_test::make_host_map;
using routing_test::plan_of;
using routing_test::RecordingPolicy;

using Names = std::vector<std::string>;

// ---- list filters ----

struct FilterCase {
  // Becomes the last part of the generated test name, so it has to be unique within the suite and
  // hold only letters, digits and underscores.
  const char* label;
  const char* kind; // whitelist, blacklist, whitelist_dc, blacklist_dc
  Names list;
  Names accepted; // of 127.0.0.1 (dc1), 127.0.0.2 (dc2), ::1 (dc1)
};

// Wraps the child in the filter named by kind. Any text other than the first three falls through
// to the data centre blacklist, so a mistyped kind would run as that filter instead of failing.
LoadBalancingPolicy* make_filter(const std::string& kind, LoadBalancingPolicy* child,
                                 const Names& list) {
  if (kind == "whitelist") return new cass::WhitelistPolicy(child, list);
  if (kind == "blacklist") return new cass::BlacklistPolicy(child, list);
  if (kind == "whitelist_dc") return new cass::WhitelistDCPolicy(child, list);
  return new cass::BlacklistDCPolicy(child, list);
}

class ListPolicyTest : public ::testing::TestWithParam<FilterCase> {};

// Checks the filter in three places: the hosts passed on by init, the distance reported for a
// host, and the listener calls that get through. A rejected host must be invisible to the child in
// all of them, otherwise the child could put it in a plan.
TEST_P(ListPolicyTest, OnlyAcceptedHostsReachTheChild) {
  const FilterCase& c = GetParam();
  HostPtr h1 = make_host("127.0.0.1", "dc1");
  HostPtr h2 = make_host("127.0.0.2", "dc2");
  HostPtr h3 = make_host("::1", "dc1");
  RecordingPolicy* child = new RecordingPolicy();
  LoadBalancingPolicy::Ptr policy(make_filter(c.kind, child, c.list));
  LogCapture log(CASS_LOG_ERROR);
  policy->init(h1, make_host_map({h1, h2, h3}), nullptr);
  // The capture is created before init because the message is logged during init. It is expected
  // once when the filter leaves no host, and not at all otherwise.
  EXPECT_EQ(c.accepted.empty() ? 1u : 0u,
            log.count(CASS_LOG_ERROR, "No valid hosts available for list policy"));

  Names expected_events;
  std::string init_event("init");
  // The map orders IPv4 before IPv6.
  for (const HostPtr& host : {h1, h2, h3}) {
    bool accepted =
        std::find(c.accepted.begin(), c.accepted.end(), host->address_text()) != c.accepted.end();
    if (accepted) init_event += " " + host->address_text();
    EXPECT_EQ(accepted ? cass::DISTANCE_LOCAL : cass::DISTANCE_IGNORE, policy->distance(host))
        << host->address_text();
  }
  expected_events.push_back(init_event);
  for (const HostPtr& host : {h1, h2, h3}) {
    // All four calls are made for rejected hosts too. Only accepted ones add expected events, so a
    // single leaked call makes the lists differ.
    policy->on_add(host);
    policy->on_up(host);
    policy->on_down(host);
    policy->on_remove(host);
    if (std::find(c.accepted.begin(), c.accepted.end(), host->address_text()) != c.accepted.end()) {
      // Same order as the calls above, since the event lists are compared element by element.
      for (const char* what : {"add ", "up ", "down ", "remove "}) {
        expected_events.push_back(what + host->address_text());
      }
    }
  }
  EXPECT_EQ(expected_events, child->events);
}

INSTANTIATE_TEST_SUITE_P(
    Filters, ListPolicyTest,
    ::testing::Values(
        FilterCase{"whitelist_exact_text", "whitelist", {"127.0.0.1", "::1"}, {"127.0.0.1", "::1"}},
        // No port, no name resolution, no normalisation of the entry.
        FilterCase{"whitelist_no_port_no_names",
                   "whitelist",
                   {"127.0.0.1:9042", "localhost", "0:0:0:0:0:0:0:1", " 127.0.0.2"},
                   {}},
        FilterCase{"whitelist_empty_accepts_nothing", "whitelist", {}, {}},
        FilterCase{"blacklist", "blacklist", {"127.0.0.2"}, {"127.0.0.1", "::1"}},
        FilterCase{
            "blacklist_empty_accepts_all", "blacklist", {}, {"127.0.0.1", "127.0.0.2", "::1"}},
        FilterCase{"whitelist_dc", "whitelist_dc", {"dc2"}, {"127.0.0.2"}},
        FilterCase{"whitelist_dc_is_case_sensitive", "whitelist_dc", {"DC1"}, {}},
        FilterCase{"blacklist_dc", "blacklist_dc", {"dc2"}, {"127.0.0.1", "::1"}}),
    [](const ::testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.label); });

// ---- token-aware ----

// Answers a fixed replica list for one keyspace and routing key.
class FakeTokenMap : public cass::TokenMap {
public:
  FakeTokenMap() : none_() {}
  std::unique_ptr<cass::TokenMap> clone() const override {
    return std::unique_ptr<cass::TokenMap>(new FakeTokenMap(*this));
  }
  void add_host(const HostPtr&, const TokenTexts&) override {}
  void update_host_and_build(const HostPtr&, const TokenTexts&) override {}
  void remove_host_and_build(const HostPtr&) override {}
  void clear_tokens_and_hosts() override {}
  void add_keyspaces(const cass::VersionNumber&, const cass::KeyspaceReplicationRows&) override {}
  void update_keyspaces_and_build(const cass::VersionNumber&,
                                  const cass::KeyspaceReplicationRows&) override {}
  void drop_keyspace(const std::string&) override {}
  void clear_replicas_and_strategies() override {}
  void build() override {}
  // Joins keyspace and key with a slash, so "ks" and "key" find the entry "ks/key". The result is
  // a reference, which is why the answer for a missing entry is a member and not a temporary.
  const cass::CopyOnWriteHostVec& get_replicas(const std::string& keyspace,
                                               cass::StringRef routing_key) const override {
    // Counted before the search, so a miss counts as well. The counter is mutable because the
    // interface makes this method const.
    ++lookups;
    std::map<std::string, cass::CopyOnWriteHostVec>::const_iterator it =
        replicas.find(keyspace + "/" + routing_key.to_string());
    return it == replicas.end() ? none_ : it->second;
  }

  std::map<std::string, cass::CopyOnWriteHostVec> replicas;
  mutable int lookups = 0;

private:
  cass::CopyOnWriteHostVec none_;
};

class TokenAwareTest : public ::testing::Test {
protected:
  // Sets up one replica of each sort for "ks/key": r1 is local and up, r2 is local but down, r3 is
  // up but remote. The hosts a and b are not replicas of that key. GoogleTest builds a new fixture
  // for each test, so the replica rotation starts from the beginning every time.
  void SetUp() override {
    r2->set_down();
    child->distances["127.0.0.3"] = cass::DISTANCE_REMOTE;
    // Replicas and other hosts are mixed on purpose, so a plan that moves or drops the wrong host
    // differs visibly from this order.
    child->plan = {r3, a, r1, b, r2};
    token_map.replicas["ks/key"] = cass::CopyOnWriteHostVec(new cass::HostVec({r1, r2, r3}));
    token_map.replicas["other/key"] = cass::CopyOnWriteHostVec(new cass::HostVec({b}));
    // A list that exists but has no hosts, as opposed to a key with no entry. Both must end in the
    // child's plan.
    token_map.replicas["ks/empty"] = cass::CopyOnWriteHostVec(new cass::HostVec());
    policy->init(HostPtr(), make_host_map({r1, r2, r3, a, b}), nullptr);
  }

  HostPtr r1 = make_host("127.0.0.1");
  HostPtr r2 = make_host("127.0.0.2");
  HostPtr r3 = make_host("127.0.0.3");
  HostPtr a = make_host("127.0.0.10");
  HostPtr b = make_host("127.0.0.11");
  // Has to stay above policy: members are initialised in declaration order and the wrapper's
  // constructor takes this pointer. The raw pointer is kept to script the child and to read what
  // it recorded.
  RecordingPolicy* child = new RecordingPolicy();
  LoadBalancingPolicy::Ptr policy{new cass::TokenAwarePolicy(child)};
  FakeTokenMap token_map;
};

struct TokenAwareCase {
  const char* label;
  uint8_t opcode;
  // When false the request gets no routing key at all, and the key field is ignored.
  bool has_key;
  const char* key;
  const char* statement_keyspace;
  const char* session_keyspace;
  bool has_token_map;
  Names expected;
};

// The fixture already derives from Test, so parameters are added through WithParamInterface;
// TestWithParam would bring in a second Test base.
class TokenAwarePlanTest : public TokenAwareTest,
                           public ::testing::WithParamInterface<TokenAwareCase> {};

// The child's plan unchanged: r3, a, r1, b, r2 (the child's own plan includes a down host).
const Names CHILD = {"127.0.0.3", "127.0.0.10", "127.0.0.1", "127.0.0.11", "127.0.0.2"};

// For "ks/key" only r1 is offered first. The child's r3, a, r1, b, r2 then follows without the
// local replicas r1 and r2, giving r1, r3, a, b: the down replica r2 disappears, while the remote
// replica r3 keeps its place. For "other/key" the sole replica is b, so r2 is not a replica and
// stays at the end even though it is down.
TEST_P(TokenAwarePlanTest, LocalUpReplicasFirstThenTheChildPlanWithoutThem) {
  const TokenAwareCase& c = GetParam();
  FakeRequest request;
  request.with_opcode(c.opcode).with_keyspace(c.statement_keyspace);
  if (c.has_key) request.with_routing_key(c.key);
  EXPECT_EQ(c.expected, plan_of(policy.get(), &request, c.has_token_map ? &token_map : nullptr,
                                c.session_keyspace));
}

// A request with plan storage gets the same walk, with the routed plan built inside the storage
// (the child's own plan here comes from a test policy that always uses the heap).
TEST_P(TokenAwarePlanTest, StoredPlansWalkTheSameHosts) {
  const TokenAwareCase& c = GetParam();
  cass::QueryPlanStorage storage;
  FakeRequest request;
  request.with_opcode(c.opcode).with_keyspace(c.statement_keyspace).with_plan_storage(&storage);
  if (c.has_key) request.with_routing_key(c.key);
  cass::QueryPlan* plan = policy->new_query_plan(c.session_keyspace, &request,
                                                 c.has_token_map ? &token_map : nullptr);
  const void* at = plan;
  // Tests whether the plan's address lies within the bytes of the storage object; &storage + 1 is
  // the address just past its end.
  bool in_storage = at >= static_cast<const void*>(&storage) &&
                    at < static_cast<const void*>(&storage + 1);
  // A result that differs from the child's plan stands for "was routed" here. That holds because
  // none of the routed cases expects exactly the child's order; a new case that did would break
  // this check.
  EXPECT_EQ(c.expected != CHILD, in_storage);
  EXPECT_EQ(c.expected, routing_test::drain(plan));
}

INSTANTIATE_TEST_SUITE_P(
    Requests, TokenAwarePlanTest,
    ::testing::Values(
        // R1 local and up first; R2 (down) and R3 (remote) keep their places in the child plan
        // or are dropped from it as offered local replicas.
        TokenAwareCase{"query",
                       0x07,
                       true,
                       "key",
                       "",
                       "ks",
                       true,
                       {"127.0.0.1", "127.0.0.3", "127.0.0.10", "127.0.0.11"}},
        TokenAwareCase{"execute",
                       0x0A,
                       true,
                       "key",
                       "",
                       "ks",
                       true,
                       {"127.0.0.1", "127.0.0.3", "127.0.0.10", "127.0.0.11"}},
        TokenAwareCase{"batch",
                       0x0D,
                       true,
                       "key",
                       "",
                       "ks",
                       true,
                       {"127.0.0.1", "127.0.0.3", "127.0.0.10", "127.0.0.11"}},
        TokenAwareCase{"statement_keyspace_wins",
                       0x07,
                       true,
                       "key",
                       "other",
                       "ks",
                       true,
                       {"127.0.0.11", "127.0.0.3", "127.0.0.10", "127.0.0.1", "127.0.0.2"}},
        TokenAwareCase{"batch_without_key", 0x0D, false, "", "", "ks", true, CHILD},
        TokenAwareCase{"prepare_is_not_routed", 0x09, true, "key", "", "ks", true, CHILD},
        TokenAwareCase{"unknown_keyspace", 0x07, true, "key", "nowhere", "ks", true, CHILD},
        TokenAwareCase{"empty_replica_list", 0x07, true, "empty", "", "ks", true, CHILD},
        TokenAwareCase{"no_keyspace", 0x07, true, "key", "", "", true, CHILD},
        TokenAwareCase{"no_token_map", 0x07, true, "key", "", "ks", false, CHILD}),
    [](const ::testing::TestParamInfo<TokenAwareCase>& info) {
      return std::string(info.param.label);
    });

// With no request there is no routing key, so the token map must not even be asked. The lookup
// count shows this, which the plan alone could not.
TEST_F(TokenAwareTest, WithoutARequestTheChildPlanIsUsedAsIs) {
  EXPECT_EQ(CHILD, plan_of(policy.get(), nullptr, &token_map));
  EXPECT_EQ(0, token_map.lookups);
}

// With r2 up and the distance overrides cleared, all three replicas can lead. The start index
// moves by one for each routed plan: r1, r2, r3, then r2, r3, r1, then r3, r1, r2. The child's
// remaining hosts a and b keep their order behind them.
TEST_F(TokenAwareTest, ReplicaStartRotatesFromPlanToPlan) {
  r2->set_up();
  child->distances.clear();
  FakeRequest request;
  request.with_routing_key("key");
  EXPECT_EQ(Names({"127.0.0.1", "127.0.0.2", "127.0.0.3", "127.0.0.10", "127.0.0.11"}),
            plan_of(policy.get(), &request, &token_map));
  EXPECT_EQ(Names({"127.0.0.2", "127.0.0.3", "127.0.0.1", "127.0.0.10", "127.0.0.11"}),
            plan_of(policy.get(), &request, &token_map));
  // A plan that is not routed does not move the start.
  plan_of(policy.get(), nullptr, &token_map);
  EXPECT_EQ(Names({"127.0.0.3", "127.0.0.1", "127.0.0.2", "127.0.0.10", "127.0.0.11"}),
            plan_of(policy.get(), &request, &token_map));
}

// Plans are made on the application's threads: a routed plan leaves nothing in the thread's
// storage for its exit, whose teardown the driver does not control (a host process's last
// steps).
TEST_F(TokenAwareTest, RoutingOnAnApplicationThreadLeavesNothingForItsExit) {
  // A 64-character key is longer than the usual in-object buffer of std::string, so a thread-local
  // string used to build it would need heap memory and a destructor at thread exit. The entry
  // shares the replicas of "ks/key", so routing still succeeds.
  token_map.replicas["ks/" + std::string(64, 'k')] = token_map.replicas["ks/key"];
  // Starts at -1 so that a thread body that never got this far cannot pass as zero registrations.
  int registrations = -1;
  Names plan;
  std::thread application([&] {
    FakeRequest request;
    request.with_routing_key(std::string(64, 'k'));
    plan = plan_of(policy.get(), &request, &token_map);
    // Read inside the thread, because the counter is thread_local and the main thread would see
    // its own copy. The counter is a plain int and registers nothing itself.
    registrations = thread_exit_registrations;
  });
  application.join();
  // Shows that the plan was really routed: the child's plan would begin with 127.0.0.3. Without
  // this, an unrouted plan could pass the zero check for the wrong reason.
  EXPECT_EQ("127.0.0.1", plan.empty() ? "" : plan.front());
  EXPECT_EQ(0, registrations);
}

// The map hands out its replica list by reference. Clearing the map between making and walking the
// plan destroys that entry, so the plan must hold its own share of the list and not the reference.
TEST_F(TokenAwareTest, HeldReplicaListOutlivesTheTokenMapEntry) {
  FakeRequest request;
  request.with_routing_key("key");
  cass::QueryPlanPtr plan(policy->new_query_plan("ks", &request, &token_map));
  token_map.replicas.clear();
  EXPECT_EQ(Names({"127.0.0.1", "127.0.0.3", "127.0.0.10", "127.0.0.11"}),
            routing_test::drain(plan.release()));
}

// ---- latency-aware ----

uint64_t fake_now = 0;
// Passed to the latency-aware policy as its clock. It is a plain function pointer with no state,
// so the time lives in a global that keeps its value from test to test; a test that depends on
// sample age sets it first.
uint64_t fake_clock() {
  return fake_now;
}

// Times are in nanoseconds, so this is one million of them.
const uint64_t MS = 1000000;
const uint64_t SECOND = 1000 * MS;

// Follows one average through its stages. With a minimum of 50 the warm-up is 15 samples, during
// which the average reads -1 although count and timestamp already move. Sample 16 becomes the
// average as it is, and later samples are blended in by the time that has passed.
TEST(TimestampedAverageTest, WarmsUpThenDecaysTowardsNewSamples) {
  cass::TimestampedAverage average(100 * MS, 50); // 15 warm-up samples
  EXPECT_EQ(15u, average.threshold_to_account());
  // Timestamps rise by one per sample because a sample with no time elapsed since the last is
  // dropped and not counted.
  for (uint64_t i = 1; i <= 15; ++i)
    average.update(5 * MS, i);
  EXPECT_EQ(-1, average.snapshot().average);
  EXPECT_EQ(15u, average.snapshot().num_measured);
  EXPECT_EQ(15u, average.snapshot().timestamp);

  average.update(4 * MS, 16);
  EXPECT_EQ(static_cast<int64_t>(4 * MS), average.snapshot().average);

  // No time has passed: the sample is dropped.
  average.update(9 * MS, 16);
  EXPECT_EQ(static_cast<int64_t>(4 * MS), average.snapshot().average);
  EXPECT_EQ(16u, average.snapshot().num_measured);

  // One scale later: s = 1, w = ln 2.
  average.update(2 * MS, 16 + 100 * MS);
  // The old average keeps weight w, about 0.693, and the new sample gets 0.307: 0.307 * 2 ms +
  // 0.693 * 4 ms is about 3.386 ms.
  double w = std::log(2.0);
  EXPECT_EQ(static_cast<int64_t>((1 - w) * 2 * MS + w * 4 * MS), average.snapshot().average);
  EXPECT_EQ(17u, average.snapshot().num_measured);

  // Long after, the new sample dominates.
  average.update(1 * MS, 10000 * SECOND);
  // The bound leaves 0.1 ms above the new sample for what remains of the old average.
  EXPECT_LT(average.snapshot().average, static_cast<int64_t>(1 * MS + 100000));
}

// With a scale of zero there is nothing to divide the elapsed time by, so the newest sample
// replaces the average outright. A sample too large for the signed average is clamped to
// INT64_MAX; a plain conversion could turn it negative and make it look like the -1 of an
// unmeasured host.
TEST(TimestampedAverageTest, ScaleZeroTakesTheNewestSample) {
  cass::TimestampedAverage average(0, 1);
  average.update(3 * MS, 1);
  average.update(7 * MS, 2);
  EXPECT_EQ(static_cast<int64_t>(7 * MS), average.snapshot().average);
  average.update(UINT64_MAX, 3);
  EXPECT_EQ(INT64_MAX, average.snapshot().average);
}

// Before tracking is enabled a sample is discarded and no record exists. The first call to enable
// it fixes the record and its settings; keeping the same object means pointers to it, such as the
// one held here, stay valid.
TEST(HostLatencyTest, SamplesCountOnlyOnceTrackingIsEnabled) {
  HostPtr host = make_host("127.0.0.1", "dc1", "r1");
  host->update_latency(5 * MS);
  EXPECT_EQ(nullptr, host->latency_record());
  host->enable_latency_tracking(100 * MS, 1);
  cass::TimestampedAverage* record = host->latency_record();
  host->enable_latency_tracking(1, 1000); // never replaced
  EXPECT_EQ(record, host->latency_record());
  LogCapture log(CASS_LOG_TRACE);
  host->update_latency(5 * MS);
  EXPECT_EQ(static_cast<int64_t>(5 * MS), record->snapshot().average);
  EXPECT_EQ(1u, log.count(CASS_LOG_TRACE, "Latency 5.000000 ms for 127.0.0.1 [r1:dc1]"));
}

struct LatencyCase {
  const char* label;
  bool compute_minimum;
  // Per host A, B, C, D: average in ms (0 = no samples) and age of the last sample in seconds.
  uint64_t latency_ms[4];
  uint64_t age_s[4];
  Names expected;
};

class LatencyAwarePlanTest : public ::testing::TestWithParam<LatencyCase> {};

// Gives each host at most one sample, optionally computes the minimum, then compares the plan with
// the child's order A, B, C, D. Deferred hosts are moved to the end and not dropped, so all four
// appear in each expected plan.
TEST_P(LatencyAwarePlanTest, SlowHostsGoLast) {
  const LatencyCase& c = GetParam();
  HostPtr hosts[4] = {make_host("127.0.0.1"), make_host("127.0.0.2"), make_host("127.0.0.3"),
                      make_host("127.0.0.4")};
  RecordingPolicy* child = new RecordingPolicy();
  child->plan = {hosts[0], hosts[1], hosts[2], hosts[3]};
  LatencyAwarePolicy::Settings settings;
  settings.min_measured = 1; // no warm-up: one sample sets the average exactly
  cass::SharedRefPtr<LatencyAwarePolicy> policy(
      new LatencyAwarePolicy(child, settings, fake_clock));
  // Must come before the samples: init enables tracking for the listed hosts, and latency_record()
  // is null until then.
  policy->init(HostPtr(), make_host_map({hosts[0], hosts[1], hosts[2], hosts[3]}), nullptr);

  // Larger than the oldest age in the table, so subtracting 11 seconds cannot wrap the unsigned
  // value.
  fake_now = 100 * SECOND;
  for (int i = 0; i < 4; ++i) {
    if (c.latency_ms[i] == 0) continue;
    hosts[i]->latency_record()->update(c.latency_ms[i] * MS, fake_now - c.age_s[i] * SECOND);
  }
  // Without this step no minimum exists, and even the 9 ms host of the first case keeps its place.
  if (c.compute_minimum) policy->calculate_min_average();
  EXPECT_EQ(c.expected, plan_of(policy.get()));
}

// The cases pin both limits. With a minimum of 1 ms, a host at 2 ms stays and one at 5 ms goes
// last, so the average must exceed twice the minimum. A last sample 10 seconds old still counts
// and one 11 seconds old does not. With averages 9, 1, 5, 1, B and D come first, then A and C in
// the order they were skipped, not sorted by latency.
INSTANTIATE_TEST_SUITE_P(
    Latencies, LatencyAwarePlanTest,
    ::testing::Values(LatencyCase{"no_minimum_yet",
                                  false,
                                  {1, 9, 1, 1},
                                  {0, 0, 0, 0},
                                  {"127.0.0.1", "127.0.0.2", "127.0.0.3", "127.0.0.4"}},
                      LatencyCase{"slow_host_last",
                                  true,
                                  {1, 5, 1, 1},
                                  {0, 0, 0, 0},
                                  {"127.0.0.1", "127.0.0.3", "127.0.0.4", "127.0.0.2"}},
                      LatencyCase{"exactly_twice_the_minimum_stays",
                                  true,
                                  {1, 2, 1, 1},
                                  {0, 0, 0, 0},
                                  {"127.0.0.1", "127.0.0.2", "127.0.0.3", "127.0.0.4"}},
                      LatencyCase{"stale_slow_host_stays",
                                  true,
                                  {1, 9, 1, 1},
                                  {0, 11, 0, 0},
                                  {"127.0.0.1", "127.0.0.2", "127.0.0.3", "127.0.0.4"}},
                      LatencyCase{"ten_seconds_is_not_stale",
                                  true,
                                  {1, 9, 1, 1},
                                  {0, 10, 0, 0},
                                  {"127.0.0.1", "127.0.0.3", "127.0.0.4", "127.0.0.2"}},
                      LatencyCase{"unmeasured_host_stays",
                                  true,
                                  {0, 1, 0, 9},
                                  {0, 0, 0, 0},
                                  {"127.0.0.1", "127.0.0.2", "127.0.0.3", "127.0.0.4"}},
                      LatencyCase{"skipped_in_skip_order",
                                  true,
                                  {9, 1, 5, 1},
                                  {0, 0, 0, 0},
                                  {"127.0.0.2", "127.0.0.4", "127.0.0.1", "127.0.0.3"}},
                      LatencyCase{"all_stale_keeps_no_minimum",
                                  true,
                                  {1, 9, 1, 1},
                                  {11, 11, 11, 11},
                                  {"127.0.0.1", "127.0.0.2", "127.0.0.3", "127.0.0.4"}}),
    [](const ::testing::TestParamInfo<LatencyCase>& info) {
      return std::string(info.param.label);
    });

// The slow host has an average after its warm-up, but it can be deferred only once it has 50
// samples. Its 49 samples leave it first in the child's order; the 50th moves it behind the fast
// host.
TEST(LatencyAwarePolicyTest, DefaultSettingsNeedFiftySamplesBeforeDeferring) {
  HostPtr fast = make_host("127.0.0.1");
  HostPtr slow = make_host("127.0.0.2");
  RecordingPolicy* child = new RecordingPolicy();
  child->plan = {slow, fast};
  cass::SharedRefPtr<LatencyAwarePolicy> policy(
      new LatencyAwarePolicy(child, LatencyAwarePolicy::Settings(), fake_clock));
  policy->init(HostPtr(), make_host_map({fast, slow}), nullptr);

  fake_now = 1000 * SECOND;
  // Starts 60 ms before the clock and advances 1 ns per sample, so each sample is counted and none
  // is stale.
  uint64_t t = fake_now - 60 * MS;
  for (int i = 0; i < 50; ++i)
    fast->latency_record()->update(1 * MS, ++t);
  for (int i = 0; i < 49; ++i)
    slow->latency_record()->update(10 * MS, ++t);
  policy->calculate_min_average();
  // Repeated blending of equal samples may lose a few nanoseconds to rounding, hence the range of
  // 10 instead of an exact match.
  EXPECT_GE(policy->min_average(), static_cast<int64_t>(MS - 10));
  EXPECT_LE(policy->min_average(), static_cast<int64_t>(MS));
  EXPECT_EQ(Names({"127.0.0.2", "127.0.0.1"}), plan_of(policy.get())); // 49 samples: in place

  // The minimum is not computed again here. The next plan changes because the host's sample count
  // is read when plans are made.
  slow->latency_record()->update(10 * MS, ++t);
  EXPECT_EQ(Names({"127.0.0.1", "127.0.0.2"}), plan_of(policy.get()));
}

// Starts with an empty host map, so the policy learns of the host through the listener calls
// alone. Each call must also reach the child, in the same order.
TEST(LatencyAwarePolicyTest, ListenerCallsTrackHostsAndForward) {
  RecordingPolicy* child = new RecordingPolicy();
  cass::SharedRefPtr<LatencyAwarePolicy> policy(
      new LatencyAwarePolicy(child, LatencyAwarePolicy::Settings(), fake_clock));
  policy->init(HostPtr(), cass::HostMap(), nullptr);
  HostPtr host = make_host("127.0.0.1");
  policy->on_add(host);
  ASSERT_NE(nullptr, host->latency_record());
  // Tracking was enabled by on_add with the default settings, whose minimum of 50 samples gives 15
  // for warm-up.
  EXPECT_EQ(15u, host->latency_record()->threshold_to_account());

  // A host the policy no longer lists does not count towards the minimum.
  host->latency_record()->update(1 * MS, 1);
  for (int i = 0; i < 60; ++i)
    host->latency_record()->update(1 * MS, 2 + i);
  // Samples carry timestamps up to 61 ns, so at 100 ns they are recent and the 61 of them exceed
  // the required 50. Only the missing listing can then explain a minimum of -1 below.
  fake_now = 100;
  policy->on_down(host);
  policy->calculate_min_average();
  EXPECT_EQ(-1, policy->min_average());
  // Lists the host again. Its record was kept on the host, so the minimum is available at once
  // without new samples.
  policy->on_up(host);
  policy->calculate_min_average();
  EXPECT_GE(policy->min_average(), 0);
  policy->on_remove(host);
  EXPECT_EQ(Names({"init", "add 127.0.0.1", "down 127.0.0.1", "up 127.0.0.1", "remove 127.0.0.1"}),
            child->events);
}

// Follows the policy's timer task on a real libuv loop. The extra reference taken while the task
// runs must be given back, or the policy would never be freed.
TEST(LatencyAwarePolicyTest, HandlesStartAndStopOnTheLoop) {
  uv_loop_t loop;
  ASSERT_EQ(0, uv_loop_init(&loop));
  RecordingPolicy* child = new RecordingPolicy();
  cass::SharedRefPtr<LatencyAwarePolicy> policy(
      new LatencyAwarePolicy(child, LatencyAwarePolicy::Settings(), fake_clock));
  policy->register_handles(&loop);
  EXPECT_GT(policy->ref_count(), 1); // the running task keeps the policy alive
  policy->close_handles();
  // libuv finishes closing handles inside the loop, so the loop has to run after close_handles. It
  // returns 0 when no active handles remain, and the task's reference to the policy is gone by
  // then.
  EXPECT_EQ(0, uv_run(&loop, UV_RUN_DEFAULT));
  EXPECT_EQ(1, policy->ref_count());
  // uv_loop_close fails with a busy error while any handle is still open, so 0 confirms that the
  // task's handle was fully closed.
  EXPECT_EQ(0, uv_loop_close(&loop));
  EXPECT_EQ(Names({"register_handles", "close_handles"}), child->events);
}

// ---- host targeting ----

class HostTargetingTest : public ::testing::Test {
protected:
  void SetUp() override {
    // p appears twice, so a wrapper that skipped the preferred host only at its first repeat would
    // be caught.
    child->plan = {a, p, b, p};
    policy->init(HostPtr(), make_host_map({a, b, p}), nullptr);
  }
  HostPtr a = make_host("127.0.0.1");
  HostPtr b = make_host("127.0.0.2");
  HostPtr p = make_host("127.0.0.3");
  RecordingPolicy* child = new RecordingPolicy();
  LoadBalancingPolicy::Ptr policy{new cass::HostTargetingPolicy(child)};
};

// The preferred host matches by address and port together and must be known to the policy. A match
// gives p, a, b, with both later copies of p removed. Without a match the child's plan comes
// through untouched, including its duplicate: a, p, b, p.
TEST_F(HostTargetingTest, PreferredHostFirstAndNeverAgain) {
  struct Row {
    const char* label;
    const char* preferred; // null: no preferred address
    int port;
    Names expected;
  } rows[] = {
      {"known", "127.0.0.3", 9042, {"127.0.0.3", "127.0.0.1", "127.0.0.2"}},
      {"unknown_address", "127.0.0.9", 9042, {"127.0.0.1", "127.0.0.3", "127.0.0.2", "127.0.0.3"}},
      {"other_port", "127.0.0.3", 9043, {"127.0.0.1", "127.0.0.3", "127.0.0.2", "127.0.0.3"}},
      {"none", nullptr, 0, {"127.0.0.1", "127.0.0.3", "127.0.0.2", "127.0.0.3"}},
  };
  for (const Row& row : rows) {
    FakeRequest request;
    if (row.preferred != nullptr) request.with_preferred(row.preferred, row.port);
    EXPECT_EQ(row.expected, plan_of(policy.get(), &request)) << row.label;
  }
  EXPECT_EQ(4, child->plans_made); // the child's plan is made in every case
}

// Being down does not cost the preferred host its first place; removal does, because the policy
// then no longer knows the address. The child's scripted plan still names p afterwards, so p
// returns at its ordinary positions.
TEST_F(HostTargetingTest, ADownPreferredHostIsStillFirstAndARemovedOneIsNot) {
  FakeRequest request;
  request.with_preferred("127.0.0.3");
  p->set_down();
  EXPECT_EQ(Names({"127.0.0.3", "127.0.0.1", "127.0.0.2"}), plan_of(policy.get(), &request));
  policy->on_remove(p);
  EXPECT_EQ(Names({"127.0.0.1", "127.0.0.3", "127.0.0.2", "127.0.0.3"}),
            plan_of(policy.get(), &request));
  // Same address but a different Host object, as after a host is removed and found again.
  HostPtr replaced = make_host("127.0.0.3");
  policy->on_add(replaced);
  cass::QueryPlanPtr plan(policy->new_query_plan("ks", &request, nullptr));
  // Compares pointers, not addresses, since a stale object would have the same text.
  EXPECT_EQ(replaced.get(), plan->compute_next().get());
}

// ---- the chain ----

TEST(LoadBalancingChainTest, WrappersStackInOrderAndForwardEverything) {
  cass::LoadBalancingChainSettings settings;
  RecordingPolicy* base = new RecordingPolicy();
  settings.base.reset(base);
  settings.blacklist = {"127.0.0.9"};
  settings.whitelist = {"127.0.0.1"};
  settings.blacklist_dc = {"dc9"};
  settings.whitelist_dc = {"dc1"};
  settings.latency_aware_routing = true;
  settings.host_targeting = true;
  LoadBalancingPolicy::Ptr chain(cass::new_load_balancing_chain(settings));

  // Outermost first.
  const char* expected[] = {"HostTargetingPolicy", "LatencyAwarePolicy", "TokenAwarePolicy",
                            "WhitelistDCPolicy",   "BlacklistDCPolicy",  "WhitelistPolicy",
                            "BlacklistPolicy"};
  LoadBalancingPolicy* policy = chain.get();
  for (const char* name : expected) {
    cass::ChainedLoadBalancingPolicy* chained =
        dynamic_cast<cass::ChainedLoadBalancingPolicy*>(policy);
    ASSERT_NE(nullptr, chained) << name;
    // The implementation's type name is mangled but contains the class name, so a substring search
    // is enough.
    EXPECT_NE(std::string::npos, std::string(typeid(*chained).name()).find(name));
    // Steps one layer inward. After the last name the pointer should be at the base policy, which
    // is not a wrapper.
    policy = chained->child_policy().get();
  }
  RecordingPolicy* instance = dynamic_cast<RecordingPolicy*>(policy);
  ASSERT_NE(nullptr, instance);
  EXPECT_NE(base, instance); // each session gets its own base instance

  // One pass through the chain shows that each layer forwards: a layer that swallowed a call would
  // leave a gap in the innermost policy's events. The policy given in the settings serves as a
  // template and must record nothing.
  HostPtr host = make_host("127.0.0.1", "dc1");
  chain->init(host, make_host_map({host}), nullptr);
  uv_loop_t loop;
  ASSERT_EQ(0, uv_loop_init(&loop));
  chain->register_handles(&loop);
  chain->on_add(host);
  chain->close_handles();
  EXPECT_EQ(0, uv_run(&loop, UV_RUN_DEFAULT));
  EXPECT_EQ(0, uv_loop_close(&loop));
  EXPECT_EQ(Names({"init 127.0.0.1", "register_handles", "add 127.0.0.1", "close_handles"}),
            instance->events);
  EXPECT_TRUE(base->events.empty());
}

// Covers the choices made from settings alone: token-aware routing directly over the base by
// default, the bare base once it is switched off, and a data-centre-aware policy when no base is
// given.
TEST(LoadBalancingChainTest, DefaultsAreTokenAwareOverTheBase) {
  cass::LoadBalancingChainSettings settings;
  settings.base.reset(new cass::RoundRobinPolicy());
  LoadBalancingPolicy::Ptr chain(cass::new_load_balancing_chain(settings));
  cass::TokenAwarePolicy* token_aware = dynamic_cast<cass::TokenAwarePolicy*>(chain.get());
  ASSERT_NE(nullptr, token_aware);
  EXPECT_NE(nullptr, dynamic_cast<cass::RoundRobinPolicy*>(token_aware->child_policy().get()));

  settings.token_aware_routing = false;
  LoadBalancingPolicy::Ptr bare(cass::new_load_balancing_chain(settings));
  EXPECT_NE(nullptr, dynamic_cast<cass::RoundRobinPolicy*>(bare.get()));
  // Even with no wrappers the base is a new instance, so chains made from the same settings do not
  // share its state.
  EXPECT_NE(settings.base.get(), bare.get());

  // Token-aware routing is still off at this point, so the fallback policy is itself the outermost
  // one and can be cast directly.
  settings.base.reset();
  LoadBalancingPolicy::Ptr fallback(cass::new_load_balancing_chain(settings));
  EXPECT_NE(nullptr, dynamic_cast<cass::DCAwarePolicy*>(fallback.get()));
}

} // namespace
