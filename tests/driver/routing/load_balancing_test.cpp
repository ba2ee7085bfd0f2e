/*
 * Pins down the exact plans, distances and log texts of the round-robin and data-center-aware
 * policies, then where plan objects are built. The fixtures give a policy fixed hosts and no
 * random generator, so its first plan starts at position 0 and each later one moves the start on
 * by one; the order of plan calls in a test is part of what it expects. Listener calls edit the
 * policy's lists for later plans, while set_down leaves the lists alone and makes plans pass the
 * host over.
 */
#include "routing/dc_aware_policy.hpp"
#include "routing/load_balancing.hpp"
#include "routing/round_robin_policy.hpp"

#include "routing_test_support.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using cass::DCAwarePolicy;
using cass::HostPtr;
using cass::LoadBalancingPolicy;
using cass::RoundRobinPolicy;
using routing_test::drain;
using routing_test::FakeRequest;
using routing_test::LogCapture;
using routing_test::make_host;
using routing_test::make_host_map;
using routing_test::plan_of;
using routing_test::texts;

using Names = std::vector<std::string>;

TEST(HostVecTest, AddReplacesByAddressAndRemoveErasesOne) {
  cass::CopyOnWriteHostVec hosts(new cass::HostVec());
  HostPtr a = make_host("127.0.0.1");
  HostPtr b = make_host("127.0.0.2");
  cass::add_host(&hosts, a);
  cass::add_host(&hosts, b);
  // Copying the handle makes the vector shared, so the next add_host has to detach before it
  // writes.
  cass::CopyOnWriteHostVec snapshot = hosts;

  HostPtr a2 = make_host("127.0.0.1");
  cass::add_host(&hosts, a2);
  ASSERT_EQ(2u, hosts->size());
  EXPECT_EQ(a2.get(), (*hosts)[0].get());
  // The writer detached: the earlier snapshot still holds the old host.
  EXPECT_EQ(a.get(), (*snapshot)[0].get());

  cass::remove_host(&hosts, make_host("127.0.0.3"));
  EXPECT_EQ(2u, hosts->size());
  // The list holds a2 by now; the old object still removes it because the addresses are equal.
  cass::remove_host(&hosts, a);
  EXPECT_EQ(Names({"127.0.0.2"}), texts(*hosts));
  EXPECT_EQ(2u, snapshot->size());
}

class RoundRobinTest : public ::testing::Test {
protected:
  void SetUp() override { policy->init(HostPtr(), make_host_map({a, b, c}), nullptr); }
  HostPtr a = make_host("127.0.0.1");
  HostPtr b = make_host("127.0.0.2");
  HostPtr c = make_host("127.0.0.3");
  LoadBalancingPolicy::Ptr policy{new RoundRobinPolicy()};
};

TEST_F(RoundRobinTest, PlansRotateOnePositionEachAndSkipDownHosts) {
  struct Step {
    const char* down; // address taken down before the plan, or null
    Names expected;
  } steps[] = {
      {nullptr, {"127.0.0.1", "127.0.0.2", "127.0.0.3"}},
      {nullptr, {"127.0.0.2", "127.0.0.3", "127.0.0.1"}},
      {nullptr, {"127.0.0.3", "127.0.0.1", "127.0.0.2"}},
      {"127.0.0.2", {"127.0.0.1", "127.0.0.3"}},
      {"127.0.0.1", {"127.0.0.3"}},
  };
  for (size_t i = 0; i < sizeof(steps) / sizeof(steps[0]); ++i) {
    if (steps[i].down != nullptr) {
      for (const HostPtr& host : {a, b, c}) {
        if (host->address_text() == steps[i].down) host->set_down();
      }
    }
    EXPECT_EQ(steps[i].expected, plan_of(policy.get())) << "plan " << i;
  }
  c->set_down();
  EXPECT_TRUE(plan_of(policy.get()).empty());
}

TEST_F(RoundRobinTest, ListenerCallsChangeLaterPlansOnly) {
  cass::QueryPlanPtr running(policy->new_query_plan("ks", nullptr, nullptr));
  policy->on_down(a);
  policy->on_up(b); // already listed: no duplicate
  policy->on_add(make_host("127.0.0.4"));
  EXPECT_EQ(Names({"127.0.0.3", "127.0.0.4", "127.0.0.2"}), plan_of(policy.get()));
  // The running plan walks the snapshot it was made with.
  EXPECT_EQ(Names({"127.0.0.1", "127.0.0.2", "127.0.0.3"}), routing_test::drain(running.release()));
  // The rating does not depend on the list: on_down took a out, yet it is still local.
  EXPECT_EQ(cass::DISTANCE_LOCAL, policy->distance(a));
}

TEST(RoundRobinInitTest, RandomStartAndFreshInstances) {
  HostPtr a = make_host("127.0.0.1");
  HostPtr b = make_host("127.0.0.2");
  cass::Random random(7);
  // Same seed, same first draw: the test can work out the start that init picks without naming the
  // value.
  cass::Random same(7);
  LoadBalancingPolicy::Ptr policy(new RoundRobinPolicy());
  policy->init(HostPtr(), make_host_map({a, b}), &random);
  Names plan = plan_of(policy.get());
  Names expected =
      same.next(2) == 0 ? Names({"127.0.0.1", "127.0.0.2"}) : Names({"127.0.0.2", "127.0.0.1"});
  EXPECT_EQ(expected, plan);

  LoadBalancingPolicy::Ptr fresh(policy->new_instance());
  EXPECT_TRUE(plan_of(fresh.get()).empty());
}

// ---- data-center aware ----

class DCAwareTest : public ::testing::Test {
protected:
  // Takes over dc_policy and lets go of the policy held before, so a test can call it again to
  // start afresh with other settings. The hosts stay the same: two in dc1, three in dc2, one in
  // dc3.
  void init(DCAwarePolicy* dc_policy, const HostPtr& connected = HostPtr()) {
    policy.reset(dc_policy);
    policy->init(connected, make_host_map({l1, l2, r2a, r2b, r2c, r3a}), nullptr);
  }

  HostPtr l1 = make_host("127.0.0.1", "dc1");
  HostPtr l2 = make_host("127.0.0.2", "dc1");
  HostPtr r2a = make_host("127.0.0.21", "dc2");
  HostPtr r2b = make_host("127.0.0.22", "dc2");
  HostPtr r2c = make_host("127.0.0.23", "dc2");
  HostPtr r3a = make_host("127.0.0.31", "dc3");
  LoadBalancingPolicy::Ptr policy;
};

// Settings, a request and the first plan they must give. The consistency counts only if
// has_request is true; otherwise the policy gets a null request.
struct DCPlanCase {
  const char* label;
  bool skip_remote_for_local;
  bool has_request;
  CassConsistency consistency;
  Names expected;
};

class DCAwarePlanTest : public DCAwareTest, public ::testing::WithParamInterface<DCPlanCase> {};

TEST_P(DCAwarePlanTest, LocalHostsThenRemoteByName) {
  const DCPlanCase& c = GetParam();
  init(new DCAwarePolicy("dc1", 2, c.skip_remote_for_local));
  FakeRequest request;
  request.with_consistency(c.consistency);
  EXPECT_EQ(c.expected, plan_of(policy.get(), c.has_request ? &request : nullptr));
}

// Index 0: the local hosts from position 0; dc2 continues at position 2 (2 % 3, then 3 % 3), at
// most 2 of its hosts; dc3 at position 4 % 1.
const Names ALL = {"127.0.0.1", "127.0.0.2", "127.0.0.23", "127.0.0.21", "127.0.0.31"};
const Names LOCAL = {"127.0.0.1", "127.0.0.2"};

// In these cases remote hosts are dropped only where the skip flag meets LOCAL_ONE or
// LOCAL_QUORUM; LOCAL_SERIAL keeps them. A null request is treated as LOCAL_ONE, so
// no_request_is_local_one expects the short list although its row says ONE. The labels become test
// name suffixes and must be unique, with only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Consistencies, DCAwarePlanTest,
    ::testing::Values(
        DCPlanCase{"one", true, true, CASS_CONSISTENCY_ONE, ALL},
        DCPlanCase{"quorum", true, true, CASS_CONSISTENCY_QUORUM, ALL},
        DCPlanCase{"local_serial", true, true, CASS_CONSISTENCY_LOCAL_SERIAL, ALL},
        DCPlanCase{"local_one_skips", true, true, CASS_CONSISTENCY_LOCAL_ONE, LOCAL},
        DCPlanCase{"local_quorum_skips", true, true, CASS_CONSISTENCY_LOCAL_QUORUM, LOCAL},
        DCPlanCase{"local_quorum_allowed", false, true, CASS_CONSISTENCY_LOCAL_QUORUM, ALL},
        DCPlanCase{"no_request_is_local_one", true, false, CASS_CONSISTENCY_ONE, LOCAL},
        DCPlanCase{"no_request_allowed", false, false, CASS_CONSISTENCY_ONE, ALL}),
    [](const ::testing::TestParamInfo<DCPlanCase>& info) { return std::string(info.param.label); });

TEST_F(DCAwareTest, RemoteHostsContinueTheRunningIndex) {
  init(new DCAwarePolicy("dc1", 2, false));
  FakeRequest one;
  plan_of(policy.get(), &one); // index 0
  // Index 1: local [l2, l1], then dc2 from position 3 (3 % 3 = 0, then 1), dc3 from 5 % 1.
  EXPECT_EQ(Names({"127.0.0.2", "127.0.0.1", "127.0.0.21", "127.0.0.22", "127.0.0.31"}),
            plan_of(policy.get(), &one));
  // Index 2: dc2 from position 4 % 3 = 1.
  EXPECT_EQ(Names({"127.0.0.1", "127.0.0.2", "127.0.0.22", "127.0.0.23", "127.0.0.31"}),
            plan_of(policy.get(), &one));
  // The lists keep their 2 and 3 entries, so positions are counted as before. A down host still
  // uses up one of dc2's two places: at index 4 r2b is passed over and r2c is not tried instead.
  l1->set_down();
  r2b->set_down();
  // Index 3: local positions 3, 4 -> l2, l1 (down); dc2 positions 5, 6 -> r2c, r2a.
  EXPECT_EQ(Names({"127.0.0.2", "127.0.0.23", "127.0.0.21", "127.0.0.31"}),
            plan_of(policy.get(), &one));
  // Index 4: dc2 positions 6, 7 -> r2a, r2b (down).
  EXPECT_EQ(Names({"127.0.0.2", "127.0.0.21", "127.0.0.31"}), plan_of(policy.get(), &one));
}

// The rating goes by a host's place in its data center's list, not by the running index: with a
// limit of 2, r2a and r2b are remote and r2c, the third, is ignored. The limit applies to dc3
// separately, and a host from a data center the policy has not met is ignored.
TEST_F(DCAwareTest, DistanceRatesTheFirstRemoteHostsRemote) {
  init(new DCAwarePolicy("dc1", 2, true));
  EXPECT_EQ(cass::DISTANCE_LOCAL, policy->distance(l1));
  EXPECT_EQ(cass::DISTANCE_REMOTE, policy->distance(r2a));
  EXPECT_EQ(cass::DISTANCE_REMOTE, policy->distance(r2b));
  EXPECT_EQ(cass::DISTANCE_IGNORE, policy->distance(r2c));
  EXPECT_EQ(cass::DISTANCE_REMOTE, policy->distance(r3a));
  EXPECT_EQ(cass::DISTANCE_IGNORE, policy->distance(make_host("127.0.0.41", "dc4")));

  init(new DCAwarePolicy("dc1", 0, true));
  EXPECT_EQ(cass::DISTANCE_IGNORE, policy->distance(r2a));
  FakeRequest one;
  EXPECT_EQ(LOCAL, plan_of(policy.get(), &one));
}

TEST_F(DCAwareTest, LocalDatacenterIsAdoptedOnceFromTheConnectedHost) {
  // Must exist before init, because the name is adopted and logged there.
  LogCapture log(CASS_LOG_INFO);
  init(new DCAwarePolicy(), r2b);
  EXPECT_EQ("dc2", static_cast<DCAwarePolicy*>(policy.get())->local_dc());
  EXPECT_EQ(1u, log.count(CASS_LOG_INFO, "Using 'dc2' for the local data center"));
  EXPECT_EQ(1u, log.size());
  EXPECT_EQ(cass::DISTANCE_LOCAL, policy->distance(r2a));
  // l1 is first in dc1's list, so a limit of 1 or more would rate it remote: the default
  // constructor allows no remote hosts.
  EXPECT_EQ(cass::DISTANCE_IGNORE, policy->distance(l1));
}

TEST_F(DCAwareTest, WithoutAConnectedHostTheFirstNamedHostFixesIt) {
  LogCapture log(CASS_LOG_INFO);
  HostPtr nameless = make_host("127.0.0.0");
  policy.reset(new DCAwarePolicy("", 1, false));
  policy->init(HostPtr(), make_host_map({nameless, r3a, l1}), nullptr);
  // Address order: 127.0.0.0 (no name, local while none is set), 127.0.0.1 (dc1 adopted).
  EXPECT_EQ("dc1", static_cast<DCAwarePolicy*>(policy.get())->local_dc());
  // This text lacks the "the" of the message for a connected host, so the count shows which of the
  // two ways set the name.
  EXPECT_EQ(1u, log.count(CASS_LOG_INFO, "Using 'dc1' for local data center"));
  // The nameless host was listed as local before dc1 was adopted; a later nameless host is a
  // remote host of the data center "".
  HostPtr later = make_host("127.0.0.50");
  policy->on_add(later);
  EXPECT_EQ(cass::DISTANCE_REMOTE, policy->distance(later));
  EXPECT_EQ(Names({"127.0.0.0", "127.0.0.1", "127.0.0.50", "127.0.0.31"}), plan_of(policy.get()));
}

TEST_F(DCAwareTest, UpEventsNeverDuplicateAHost) {
  init(new DCAwarePolicy("dc1", 3, false));
  policy->on_up(l1);
  policy->on_up(make_host("127.0.0.1", "dc1")); // a new object for the same node
  policy->on_up(r2a);
  EXPECT_EQ(
      Names({"127.0.0.1", "127.0.0.2", "127.0.0.23", "127.0.0.21", "127.0.0.22", "127.0.0.31"}),
      plan_of(policy.get()));
  policy->on_down(l1);
  policy->on_remove(r2a);
  policy->on_remove(make_host("127.0.0.99", "dc9")); // unknown data center: nothing
  // Index 1 with one local host left: dc2 is down to [r2b, r2c] and starts at position 2 % 2 = 0.
  EXPECT_EQ(Names({"127.0.0.2", "127.0.0.22", "127.0.0.23", "127.0.0.31"}), plan_of(policy.get()));
}

TEST_F(DCAwareTest, PlanOutlivesThePolicyThatMadeIt) {
  init(new DCAwarePolicy("dc1", 1, false));
  // Drained only after the policy is gone, so the plan has to keep the host lists alive itself.
  // With a limit of 1, dc2 gives just the host at position 2, r2c.
  cass::QueryPlan* plan = policy->new_query_plan("ks", nullptr, nullptr);
  policy.reset();
  EXPECT_EQ(Names({"127.0.0.1", "127.0.0.2", "127.0.0.23", "127.0.0.31"}), drain(plan));
}

// Plans built in a request's storage until it is full, then on the heap; every one is destroyed
// once through its QueryPlanPtr, wherever it lives (the sanitizers catch a heap delete of a
// stored plan or a stored plan's members left behind).
class CountedPlan : public cass::QueryPlan {
public:
  // At the 40 and 100 characters used here, text_ outgrows the short-string buffer of the common
  // standard libraries, so a plan whose destructor is not run leaks heap memory.
  CountedPlan(int* destroyed, size_t padding) : destroyed_(destroyed), text_(padding, 'x') {}
  ~CountedPlan() override { ++*destroyed_; }
  HostPtr compute_next() override { return HostPtr(); }

private:
  // The test's counter, not owned; it must outlive the plan, whose destructor writes to it.
  int* destroyed_;
  std::string text_; // a member with heap memory of its own
};

class LargePlan : public CountedPlan {
public:
  explicit LargePlan(int* destroyed) : CountedPlan(destroyed, 100) {}

private:
  // As big as the whole storage, so with the base class added the plan cannot fit even in an empty
  // one.
  char bytes_[cass::QueryPlanStorage::SIZE] = {};
};

TEST(QueryPlanStorageTest, PlansGoToTheStorageUntilItIsFullThenToTheHeap) {
  int destroyed = 0;
  {
    cass::QueryPlanStorage storage;
    FakeRequest request;
    request.with_plan_storage(&storage);
    auto stored = [&](const cass::QueryPlan* plan) {
      const void* at = plan;
      return at >= static_cast<const void*>(&storage) &&
             at < static_cast<const void*>(&storage + 1);
    };
    std::vector<cass::QueryPlanPtr> plans;
    // Counts plans laid end to end with nothing between them; the loop goes two further to reach
    // the heap.
    const size_t fitting = cass::QueryPlanStorage::SIZE / sizeof(CountedPlan);
    for (size_t i = 0; i < fitting + 2; ++i) {
      plans.emplace_back(cass::make_query_plan<CountedPlan>(&request, &destroyed, 40));
      EXPECT_EQ(i < fitting, stored(plans.back().get())) << i;
    }
    cass::QueryPlanStorage roomy;
    request.with_plan_storage(&roomy);
    plans.emplace_back(cass::make_query_plan<LargePlan>(&request, &destroyed));
    EXPECT_FALSE(stored(plans.back().get()));
    FakeRequest without_storage;
    plans.emplace_back(cass::make_query_plan<CountedPlan>(&without_storage, &destroyed, 40));
    plans.emplace_back(cass::make_query_plan<CountedPlan>(nullptr, &destroyed, 40));
    // fitting + 2 from the loop, one LargePlan and the last two: fitting + 5.
    const int made = static_cast<int>(plans.size());
    plans.clear();
    EXPECT_EQ(made, destroyed);
  }
}

TEST_F(DCAwareTest, NewInstanceKeepsTheSettingsButNoHosts) {
  // The limit of 1 differs from the default constructor's, so an instance made with defaults would
  // fail below.
  init(new DCAwarePolicy("", 1, false), l1);
  LoadBalancingPolicy::Ptr fresh(policy->new_instance());
  DCAwarePolicy* dc = static_cast<DCAwarePolicy*>(fresh.get());
  EXPECT_EQ("", dc->local_dc()); // the adopted name belongs to the first instance
  EXPECT_EQ(1u, dc->used_hosts_per_remote_dc());
  EXPECT_FALSE(dc->skip_remote_dcs_for_local_cl());
  EXPECT_TRUE(plan_of(fresh.get()).empty());
}

} // namespace
