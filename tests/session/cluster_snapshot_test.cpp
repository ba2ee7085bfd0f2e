// The session's cluster snapshot against the simulated cluster: after connecting it holds every
// node and a built token map; a node that leaves goes out of a new snapshot (hosts and ring),
// while a snapshot taken before stays as it was.
#include "session_test_support.hpp"

#include "session/session.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace qor_session_test;

namespace {

size_t replica_count(const cass::ClusterSnapshot& snapshot, const std::string& key) {
  if (snapshot.token_map() == nullptr) return 0;
  cass::CopyOnWriteHostVec replicas = snapshot.token_map()->get_replicas("qor_demo", key);
  return replicas.get() != nullptr ? replicas->size() : 0;
}

TEST_F(SessionTest, SnapshotFollowsTheNodesAndKeepsEarlierOnesIntact) {
  qorsim::ClusterConfig config;
  config.demo_keyspace = true;
  ASSERT_TRUE(start_sim(3, config));
  ASSERT_TRUE(connect());
  cass::Session* s = cass::to_session(session);

  cass::ClusterSnapshot::Ptr before = s->cluster_snapshot();
  EXPECT_EQ(3u, before->hosts().size());
  ASSERT_NE(nullptr, before->token_map());
  EXPECT_EQ(1u, replica_count(*before, "k"));

  ASSERT_TRUE(sim->remove_node(3));
  cass::Address removed;
  ASSERT_TRUE(cass::Address::from_string(sim->address(3), sim->port(), &removed));
  ASSERT_TRUE(wait_until([&] { return !s->cluster_snapshot()->get_host(removed); }));
  // The ring is rebuilt without the node: no key routes to it any more.
  ASSERT_TRUE(wait_until([&] {
    cass::ClusterSnapshot::Ptr now = s->cluster_snapshot();
    for (int i = 0; i < 50; ++i) {
      cass::CopyOnWriteHostVec replicas =
          now->token_map()->get_replicas("qor_demo", "k" + std::to_string(i));
      if (replicas.get() == nullptr) return false;
      for (const cass::HostPtr& host : *replicas)
        if (host->address() == removed) return false;
    }
    return true;
  }));

  EXPECT_EQ(3u, before->hosts().size());
  EXPECT_TRUE(before->get_host(removed));
  EXPECT_EQ(2u, s->cluster_snapshot()->hosts().size());
}

} // namespace
