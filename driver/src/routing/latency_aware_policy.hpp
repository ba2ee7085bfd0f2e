// Latency-aware routing: hosts whose average latency is well above the fastest host's are moved
// to the end of the child's plan. Every host keeps a decaying average of its request latencies
// (its latency record); every update-rate milliseconds the policy computes the smallest recent,
// well-measured average on the event library's thread pool, and plans compare against that
// cached minimum without locks.
//
// Threads: listener calls, init and handles on the session loop thread; the minimum computation
// on a thread-pool thread, reading a snapshot of the host list taken under hosts_mutex_;
// new_query_plan on any thread (it only wraps the child's plan); plans on the thread of their
// request, reading the minimum (atomic) and host records (each under its spin lock).
#ifndef QOR_LATENCY_AWARE_POLICY_HPP
#define QOR_LATENCY_AWARE_POLICY_HPP

#include "core/loop/get_time.hpp"
#include "core/loop/periodic_task.hpp"
#include "routing/load_balancing.hpp"

#include <uv.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace cass {

class LatencyAwarePolicy : public ChainedLoadBalancingPolicy {
public:
  struct Settings {
    Settings()
        : exclusion_threshold(2.0), scale_ns(100ULL * 1000 * 1000),
          retry_period_ns(10ULL * 1000 * 1000 * 1000), update_rate_ms(100), min_measured(50) {}

    double exclusion_threshold; // a host is deferred above minimum x threshold
    uint64_t scale_ns;          // time constant of the averages' decay
    uint64_t retry_period_ns;   // an average older than this is stale: the host is tried again
    uint64_t update_rate_ms;    // period of the minimum computation
    uint64_t min_measured;      // samples a host needs before it can be deferred
  };

  // Monotonic nanoseconds; tests inject their own clock.
  using Clock = uint64_t (*)();

  LatencyAwarePolicy(LoadBalancingPolicy* child, const Settings& settings,
                     Clock clock = get_time_monotonic_ns);
  ~LatencyAwarePolicy() override;

  void init(const SharedRefPtr<Host>& connected_host, const HostMap& hosts,
            Random* random) override;
  // Starts the minimum computation on the loop; the policy stays alive until the computation
  // has been stopped by close_handles and its last work item has completed.
  void register_handles(uv_loop_t* loop) override;
  void close_handles() override;
  QueryPlan* new_query_plan(const std::string& keyspace, const QueryPlanRequest* request,
                            const TokenMap* token_map) override;
  LoadBalancingPolicy* new_instance() const override {
    return new LatencyAwarePolicy(child_policy_->new_instance(), settings_, clock_);
  }

  void on_add(const SharedRefPtr<Host>& host) override;
  void on_remove(const SharedRefPtr<Host>& host) override;
  void on_up(const SharedRefPtr<Host>& host) override;
  void on_down(const SharedRefPtr<Host>& host) override;

  // One minimum computation, as the periodic work runs it (any thread).
  void calculate_min_average();
  // -1 until a minimum has been computed.
  int64_t min_average() const { return min_average_.load(std::memory_order_acquire); }
  const Settings& settings() const { return settings_; }

private:
  class LatencyAwareQueryPlan : public QueryPlan {
  public:
    LatencyAwareQueryPlan(const SharedRefPtr<LatencyAwarePolicy>& policy, QueryPlanPtr child_plan)
        : policy_(policy), child_plan_(std::move(child_plan)), skipped_index_(0) {}
    SharedRefPtr<Host> compute_next() override;

  private:
    const SharedRefPtr<LatencyAwarePolicy> policy_;
    QueryPlanPtr child_plan_;
    HostVec skipped_;
    size_t skipped_index_;
  };

  // Whether a host is tried at its place in the child's plan (not deferred).
  bool is_acceptable(const Host& host, int64_t min_average, uint64_t now) const;

  static void on_work(PeriodicTask* task);
  static void on_release(PeriodicTask* task);

  std::atomic<int64_t> min_average_;
  SharedRefPtr<PeriodicTask> calculate_min_average_task_;
  const Settings settings_;
  const Clock clock_;
  // Written on the session loop and copied by the minimum computation, both under the mutex.
  CopyOnWriteHostVec hosts_;
  mutable std::mutex hosts_mutex_;
};

} // namespace cass

#endif
