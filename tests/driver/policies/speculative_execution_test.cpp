/*
 * Checks the delays that speculative execution policies hand out and how a cluster's configuration
 * holds a policy. A policy makes plans, and a plan is asked repeatedly for the delay before the
 * next attempt until it answers -1. The cluster test goes through the C setters and inspects the
 * policy object they leave in the config.
 */
#include "config/cluster.hpp"
#include "policies/speculative_execution.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The delays a new plan answers; a policy without a plan answers -1 (no further attempt), as
// the request handler reads a missing plan.
std::vector<int64_t> answers(cass::SpeculativeExecutionPolicy* policy, int count) {
  // new_plan hands over ownership, so the plan is deleted when this function returns.
  std::unique_ptr<cass::SpeculativeExecutionPlan> plan(policy->new_plan("ks", nullptr));
  std::vector<int64_t> result;
  for (int i = 0; i < count; ++i)
    result.push_back(plan ? plan->next_execution(cass::HostPtr()) : -1);
  return result;
}

TEST(SpeculativeExecutionTest, PlansAnswerAsManyDelaysAsTheMaximum) {
  // A delay of 0 is a real answer, distinct from -1: {0, 1} gives 0 once and then -1, while {0, 0}
  // gives -1 at once. Each row asks more often than its maximum so that the end shows.
  struct {
    int64_t delay;
    int max;
    std::vector<int64_t> expected;
  } const rows[] = {
      {100, 2, {100, 100, -1, -1, -1}},
      {0, 1, {0, -1, -1}},
      {0, 0, {-1, -1}},
      {250, 3, {250, 250, 250, -1}},
  };
  for (const auto& row : rows) {
    cass::SharedRefPtr<cass::SpeculativeExecutionPolicy> policy(
        new cass::ConstantSpeculativeExecutionPolicy(row.delay, row.max));
    EXPECT_EQ(row.expected, answers(policy.get(), static_cast<int>(row.expected.size())))
        << row.delay << "/" << row.max;
    // Each plan counts on its own.
    EXPECT_EQ(row.expected, answers(policy.get(), static_cast<int>(row.expected.size())));
  }

  cass::SharedRefPtr<cass::SpeculativeExecutionPolicy> none(
      new cass::NoSpeculativeExecutionPolicy());
  EXPECT_EQ((std::vector<int64_t>{-1, -1, -1}), answers(none.get(), 3));
}

TEST(SpeculativeExecutionTest, InstancesAreThePolicyItself) {
  cass::SharedRefPtr<cass::SpeculativeExecutionPolicy> policy(
      new cass::ConstantSpeculativeExecutionPolicy(10, 1));
  cass::SpeculativeExecutionPolicy::Ptr instance = policy->new_instance();
  EXPECT_EQ(policy.get(), instance.get());
  // One reference each for policy and instance.
  EXPECT_EQ(2, policy->ref_count());
}

TEST(SpeculativeExecutionTest, ClusterSettersReplaceOrKeepThePolicy) {
  CassCluster* cluster = cass_cluster_new();
  cass::Config& config = cass::to_cluster(cluster)->config();
  ASSERT_EQ(CASS_OK, cass_cluster_set_constant_speculative_execution_policy(cluster, 100, 2));
  // Borrowed from the config, so it must not be used once the policy is replaced.
  const cass::ConstantSpeculativeExecutionPolicy* constant =
      dynamic_cast<const cass::ConstantSpeculativeExecutionPolicy*>(
          config.speculative_execution_policy().get());
  ASSERT_NE(nullptr, constant);
  EXPECT_EQ(100, constant->constant_delay_ms());
  EXPECT_EQ(2, constant->max_speculative_executions());

  EXPECT_EQ(CASS_ERROR_LIB_BAD_PARAMETERS,
            cass_cluster_set_constant_speculative_execution_policy(cluster, -5, 2));
  // The same address shows that the rejected delay of -5 left the earlier policy in place.
  EXPECT_EQ(constant, config.speculative_execution_policy().get());

  EXPECT_EQ(CASS_OK, cass_cluster_set_no_speculative_execution_policy(cluster));
  EXPECT_NE(nullptr, dynamic_cast<const cass::NoSpeculativeExecutionPolicy*>(
                         config.speculative_execution_policy().get()));
  cass_cluster_free(cluster);
}

} // namespace
