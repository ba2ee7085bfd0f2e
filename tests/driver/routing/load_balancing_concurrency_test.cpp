// Policies across their threads: IO workers record samples, rate hosts and walk plans while the
// session loop changes host lists and the latency minimum is computed on the event library's
// thread pool; application threads make plans for the requests they submit. Run under
// ThreadSanitizer in CI.
#include "routing/dc_aware_policy.hpp"
#include "routing/host_targeting_policy.hpp"
#include "routing/latency_aware_policy.hpp"
#include "routing/round_robin_policy.hpp"
#include "routing/token_aware_policy.hpp"

#include "routing_test_support.hpp"

#include <gtest/gtest.h>
#include <uv.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

using cass::HostPtr;
using cass::LatencyAwarePolicy;
using routing_test::make_host;

// The session loop: registers the policy's handles, runs until asked to close them.
class SessionLoop {
public:
  explicit SessionLoop(LatencyAwarePolicy* policy) : policy_(policy) {
    EXPECT_EQ(0, uv_loop_init(&loop_));
    async_.data = this;
    EXPECT_EQ(0, uv_async_init(&loop_, &async_, on_async));
    // Before the thread starts, so this thread's calls happen before the loop's.
    policy_->register_handles(&loop_);
    thread_ = std::thread([this]() { uv_run(&loop_, UV_RUN_DEFAULT); });
  }

  // Closes the handles on the loop thread and waits for every work item and handle to finish.
  void close() {
    uv_async_send(&async_);
    thread_.join();
    EXPECT_EQ(0, uv_loop_close(&loop_));
  }

private:
  static void on_async(uv_async_t* handle) {
    SessionLoop* self = static_cast<SessionLoop*>(handle->data);
    self->policy_->close_handles();
    uv_close(reinterpret_cast<uv_handle_t*>(handle), nullptr);
  }

  LatencyAwarePolicy* policy_;
  uv_loop_t loop_;
  uv_async_t async_;
  std::thread thread_;
};

TEST(LatencyAwareConcurrencyTest, MinimumIsComputedWhileSamplesAndPlansRun) {
  LatencyAwarePolicy::Settings settings;
  settings.update_rate_ms = 1;
  settings.min_measured = 2;
  cass::SharedRefPtr<LatencyAwarePolicy> policy(
      new LatencyAwarePolicy(new cass::RoundRobinPolicy(), settings));

  std::vector<HostPtr> hosts;
  for (int i = 1; i <= 4; ++i)
    hosts.push_back(make_host("127.0.0." + std::to_string(i)));
  policy->init(HostPtr(), routing_test::make_host_map(hosts), nullptr);

  SessionLoop loop(policy.get());
  std::atomic<bool> done(false);

  // IO workers: samples for every host (host 4 slow), and plans made elsewhere walked here.
  std::vector<std::thread> workers;
  for (int w = 0; w < 3; ++w) {
    workers.emplace_back([&hosts, &done, w]() {
      uint64_t n = 0;
      while (!done.load()) {
        for (size_t i = 0; i < hosts.size(); ++i) {
          hosts[i]->update_latency((i == 3 ? 50 : 1) * 1000000ULL + static_cast<uint64_t>(w));
        }
        if (++n % 64 == 0) std::this_thread::yield();
      }
    });
  }

  // This thread plays the session loop's part for plans and listener calls; plans are walked on
  // another thread, as an IO worker would.
  HostPtr extra = make_host("127.0.0.9");
  auto walk_plan = [&policy]() {
    cass::QueryPlanPtr plan(policy->new_query_plan("ks", nullptr, nullptr));
    std::vector<std::string> order;
    std::thread io([&plan, &order]() { order = routing_test::drain(plan.release()); });
    io.join();
    return order;
  };
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (int round = 0; policy->min_average() < 0 && std::chrono::steady_clock::now() < deadline;
       ++round) {
    if (round % 2 == 0) {
      policy->on_add(extra);
    } else {
      policy->on_remove(extra);
    }
    walk_plan();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  bool has_minimum = policy->min_average() >= 0;
  EXPECT_TRUE(has_minimum) << "no minimum was ever computed";

  // With a minimum of about 1 ms, the 50 ms host comes last whatever the plan's start.
  policy->on_remove(extra);
  for (int i = 0; has_minimum && i < 8; ++i) {
    std::vector<std::string> order = walk_plan();
    EXPECT_EQ(4u, order.size());
    EXPECT_EQ("127.0.0.4", order.empty() ? std::string() : order.back()) << "plan " << i;
  }

  done.store(true);
  for (size_t i = 0; i < workers.size(); ++i)
    workers[i].join();
  loop.close();

  EXPECT_LT(policy->min_average(), 50 * 1000000LL);
  // The loop has ended: the task gave back its reference to the policy.
  EXPECT_EQ(1, policy->ref_count());
}

TEST(DCAwareConcurrencyTest, DistancesAndPlansWhileHostsComeAndGo) {
  // No local data center yet: it is adopted by a listener call while IO workers already rate
  // hosts and walk plans.
  cass::LoadBalancingPolicy::Ptr policy(new cass::DCAwarePolicy("", 2, false));
  HostPtr nameless = make_host("127.0.0.1");
  policy->init(HostPtr(), routing_test::make_host_map({nameless}), nullptr);

  std::vector<HostPtr> remote;
  for (int i = 0; i < 6; ++i) {
    remote.push_back(make_host("127.0.1." + std::to_string(i + 1), i % 2 == 0 ? "dc2" : "dc3"));
  }
  HostPtr local = make_host("127.0.0.2", "dc1");

  const int rounds = 300;
  std::vector<cass::QueryPlan*> plans(rounds, nullptr);
  std::atomic<int> made(0);
  std::atomic<size_t> walked(0);
  std::vector<std::thread> workers;
  for (int w = 0; w < 2; ++w) {
    workers.emplace_back([&, w]() {
      for (int i = w; i < rounds; i += 2) {
        while (made.load(std::memory_order_acquire) <= i)
          std::this_thread::yield();
        walked += routing_test::drain(plans[i]).size();
        for (size_t j = 0; j < remote.size(); ++j)
          policy->distance(remote[j]);
        policy->distance(local);
      }
    });
  }

  for (int i = 0; i < rounds; ++i) {
    if (i == rounds / 3) policy->on_add(local); // adopts dc1 while workers read
    if (i <= rounds / 3) {
      plans[i] = policy->new_query_plan("ks", nullptr, nullptr);
      made.store(i + 1, std::memory_order_release);
      continue;
    }
    const HostPtr& host = remote[static_cast<size_t>(i) % remote.size()];
    if (i % 3 == 2) {
      policy->on_down(host);
    } else {
      policy->on_up(host);
    }
    plans[i] = policy->new_query_plan("ks", nullptr, nullptr);
    made.store(i + 1, std::memory_order_release);
  }
  for (size_t i = 0; i < workers.size(); ++i)
    workers[i].join();

  EXPECT_GT(walked.load(), 0u);
  EXPECT_EQ("dc1", static_cast<cass::DCAwarePolicy*>(policy.get())->local_dc());
  EXPECT_EQ(cass::DISTANCE_LOCAL, policy->distance(local));
}

// Requests submitted on several application threads make their plans there, through the whole
// chain, while the session loop moves hosts up and down: every plan is one pass without repeats,
// and with the hosts left alone the start positions are shared out exactly (no two plans start
// from the same position).
TEST(ChainConcurrencyTest, PlansOnApplicationThreadsWhileHostsComeAndGo) {
  struct Case {
    const char* name;
    std::function<cass::LoadBalancingPolicy*()> base;
    size_t first_hosts; // the hosts a plan may start with
  };
  const Case cases[] = {
      {"round_robin", []() { return new cass::RoundRobinPolicy(); }, 5},
      {"dc_aware", []() { return new cass::DCAwarePolicy("dc1", 1, false); }, 4},
  };
  const int threads = 4;
  const int plans_per_thread = 300;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cass::LoadBalancingPolicy::Ptr chain(
        new cass::HostTargetingPolicy(new cass::TokenAwarePolicy(c.base())));
    std::vector<HostPtr> hosts;
    for (int i = 1; i <= 4; ++i)
      hosts.push_back(make_host("127.0.0." + std::to_string(i), "dc1"));
    HostPtr remote = make_host("127.0.1.1", "dc2");
    std::vector<HostPtr> all(hosts);
    all.push_back(remote);
    chain->init(HostPtr(), routing_test::make_host_map(all), nullptr);

    // Phase 1 changes hosts under the plans; phase 2 leaves them alone and counts first hosts.
    for (int phase = 1; phase <= 2; ++phase) {
      std::atomic<bool> done(false);
      std::atomic<int> repeats(0);
      std::mutex firsts_mutex;
      std::map<std::string, int> firsts;
      std::vector<std::thread> submitters;
      for (int t = 0; t < threads; ++t) {
        submitters.emplace_back([&, t]() {
          routing_test::FakeRequest request;
          request.with_routing_key("key").with_keyspace("ks");
          if (phase == 1 && t % 2 == 0) request.with_preferred("127.0.0.3");
          std::map<std::string, int> mine;
          for (int i = 0; i < plans_per_thread; ++i) {
            std::vector<std::string> order =
                routing_test::drain(chain->new_query_plan("ks", &request, nullptr));
            if (std::set<std::string>(order.begin(), order.end()).size() != order.size()) {
              ++repeats;
            }
            if (!order.empty()) ++mine[order.front()];
          }
          std::lock_guard<std::mutex> lock(firsts_mutex);
          for (const auto& entry : mine)
            firsts[entry.first] += entry.second;
        });
      }
      // The session loop: hosts go down and come back, one joins and leaves.
      HostPtr extra = make_host("127.0.0.9", "dc1");
      std::thread loop([&]() {
        for (int i = 0; phase == 1 && i < 400; ++i) {
          const HostPtr& host = hosts[static_cast<size_t>(i) % hosts.size()];
          chain->on_down(host);
          chain->on_add(extra);
          chain->on_up(host);
          chain->on_remove(extra);
          chain->on_down(remote);
          chain->on_up(remote);
          chain->distance(host);
        }
        done.store(true);
      });
      for (std::thread& thread : submitters)
        thread.join();
      loop.join();
      EXPECT_TRUE(done.load());
      EXPECT_EQ(0, repeats.load()) << "phase " << phase;
      if (phase == 2) {
        // Every host listed again: threads * plans_per_thread consecutive start positions over
        // the hosts a plan starts with, each taken by exactly one plan.
        ASSERT_EQ(c.first_hosts, firsts.size());
        for (const auto& entry : firsts) {
          EXPECT_EQ(threads * plans_per_thread / static_cast<int>(c.first_hosts), entry.second)
              << entry.first;
        }
      }
    }
  }
}

} // namespace
