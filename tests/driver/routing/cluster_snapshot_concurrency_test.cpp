// Cluster snapshots across threads: readers take the current snapshot and make token-aware plans
// from it while a writer adds and removes hosts, rebuilds the token map and publishes each result
// as a new snapshot. Every plan must name only hosts of the snapshot it was made from, with the
// partition's replicas first. Run under ThreadSanitizer in CI.
#include "routing/cluster_snapshot.hpp"
#include "routing/round_robin_policy.hpp"
#include "routing/token_aware_policy.hpp"
#include "routing/token_map/token_map.hpp"

#include "routing_test_support.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using cass::ClusterSnapshot;
using cass::HostPtr;
using routing_test::make_host;

const int HOST_COUNT = 6;
const int WRITES = 300;
const int READERS = 3;

cass::KeyspaceReplicationRows simple_strategy(const std::string& keyspace, int factor) {
  cass::KeyspaceReplicationRow row;
  row.has_keyspace_name = true;
  row.keyspace_name = keyspace;
  row.has_replication = true;
  row.replication = {{"class", "SimpleStrategy"}, {"replication_factor", std::to_string(factor)}};
  return {row};
}

void add_with_tokens(cass::TokenMap* map, const HostPtr& host, int index) {
  std::vector<std::string> texts;
  for (int i = 0; i < 4; ++i)
    texts.push_back(std::to_string((index * 4 + i) * 384307168202282325LL - 4611686018427387900LL));
  cass::TokenMap::TokenTexts refs(texts.begin(), texts.end());
  map->add_host(host, refs);
}

// One reader: a chain of its own (plans are made on one thread per chain), routed with whatever
// snapshot is current. Returns the number of plans that named a host outside their snapshot or
// did not start with a replica.
int read_plans(const cass::ClusterSnapshotHolder& holder, const std::atomic<bool>& stop,
               std::atomic<int>* plans_made) {
  int faults = 0;
  routing_test::FakeRequest request;
  request.with_keyspace("ks");
  int key = 0;
  while (!stop.load()) {
    ClusterSnapshot::Ptr snapshot = holder.load();
    cass::LoadBalancingPolicy::Ptr chain(new cass::TokenAwarePolicy(new cass::RoundRobinPolicy()));
    chain->init(HostPtr(), snapshot->hosts(), nullptr);
    request.with_routing_key("key" + std::to_string(++key % 97));
    cass::RoutingKey routing_key;
    request.routing_key(&routing_key);
    std::set<const cass::Host*> replicas;
    if (snapshot->token_map() != nullptr) {
      cass::CopyOnWriteHostVec list = snapshot->token_map()->get_replicas("ks", routing_key.ref());
      if (list.get() != nullptr)
        for (const HostPtr& host : *list)
          replicas.insert(host.get());
    }
    cass::QueryPlanPtr plan(
        chain->new_query_plan("ks", &request, snapshot->token_map()));
    bool first = true;
    while (HostPtr host = plan->compute_next()) {
      if (snapshot->get_host(host->address()).get() != host.get()) ++faults;
      if (first && !replicas.empty() && replicas.count(host.get()) == 0) ++faults;
      first = false;
    }
    plans_made->fetch_add(1);
  }
  return faults;
}

TEST(ClusterSnapshotConcurrencyTest, PlansSeeOnlyTheSnapshotTheyStartedWith) {
  std::vector<HostPtr> hosts;
  for (int i = 0; i < HOST_COUNT; ++i)
    hosts.push_back(make_host("127.0.0." + std::to_string(i + 1), "dc1", "rack1"));

  // The writer's working map; readers only ever see published copies of it.
  std::unique_ptr<cass::TokenMap> working(cass::TokenMap::from_partitioner("Murmur3Partitioner"));
  ASSERT_TRUE(working);
  cass::ClusterSnapshotHolder holder;
  for (int i = 0; i < HOST_COUNT; ++i) {
    add_with_tokens(working.get(), hosts[i], i);
    holder.store(holder.load()->with_host(hosts[i]));
  }
  working->add_keyspaces(cass::VersionNumber(3, 11, 0), simple_strategy("ks", 3));
  working->build();
  holder.store(holder.load()->with_token_map(working->clone()));

  std::atomic<bool> stop(false);
  std::atomic<int> plans_made(0);
  std::vector<int> faults(READERS, 0);
  std::vector<std::thread> readers;
  for (int r = 0; r < READERS; ++r)
    readers.emplace_back([&, r]() { faults[r] = read_plans(holder, stop, &plans_made); });

  // Each change goes out as one snapshot: the hosts and the token map built over them.
  for (int write = 0; write < WRITES; ++write) {
    int index = write % HOST_COUNT;
    cass::HostMap next(holder.load()->hosts());
    if (write % 2 == 0) {
      working->remove_host_and_build(hosts[index]);
      next.erase(hosts[index]->address());
    } else {
      // Comes back as a new object, as a host whose node information changed does.
      hosts[index] = make_host(hosts[index]->address().to_string(), "dc1", "rack1");
      next[hosts[index]->address()] = hosts[index];
      add_with_tokens(working.get(), hosts[index], index);
      working->build();
    }
    if (write % 25 == 0) {
      working->update_keyspaces_and_build(cass::VersionNumber(3, 11, 0),
                                          simple_strategy("ks", 2 + write % 2));
    }
    holder.store(std::make_shared<const ClusterSnapshot>(std::move(next), working->clone()));
  }
  // Readers have made plans while the writes went on, and go on until they have made a few more.
  int seen = plans_made.load();
  while (plans_made.load() < seen + READERS * 10)
    std::this_thread::yield();
  stop.store(true);
  for (std::thread& reader : readers)
    reader.join();
  for (int r = 0; r < READERS; ++r)
    EXPECT_EQ(0, faults[r]) << "reader " << r;
}

TEST(ClusterSnapshotTest, ChangesMakeNewSnapshotsAndLeaveTheOldOnesAlone) {
  HostPtr a = make_host("127.0.0.1");
  HostPtr b = make_host("127.0.0.2");
  ClusterSnapshot::Ptr empty = std::make_shared<const ClusterSnapshot>();
  ClusterSnapshot::Ptr one = empty->with_host(a);
  ClusterSnapshot::Ptr two = one->with_host(b);
  ClusterSnapshot::Ptr back = two->without_host(a->address());
  HostPtr a2 = make_host("127.0.0.1");
  ClusterSnapshot::Ptr replaced = two->with_host(a2);

  EXPECT_TRUE(empty->hosts().empty());
  EXPECT_EQ(1u, one->hosts().size());
  EXPECT_EQ(2u, two->hosts().size());
  EXPECT_EQ(1u, back->hosts().size());
  EXPECT_FALSE(back->get_host(a->address()));
  EXPECT_EQ(a.get(), two->get_host(a->address()).get());
  EXPECT_EQ(a2.get(), replaced->get_host(a->address()).get());
  EXPECT_EQ(2u, replaced->hosts().size());

  std::shared_ptr<const cass::TokenMap> map(cass::TokenMap::from_partitioner("Murmur3Partitioner"));
  ClusterSnapshot::Ptr routed = two->with_token_map(map);
  EXPECT_EQ(nullptr, two->token_map());
  EXPECT_EQ(map.get(), routed->token_map());
  // A host change keeps the token map, and the other way round.
  EXPECT_EQ(map.get(), routed->without_host(b->address())->token_map());
  EXPECT_EQ(2u, routed->hosts().size());
}

} // namespace
