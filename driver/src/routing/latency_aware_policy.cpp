/*
 * Defers slow hosts within the child's plan. A periodic task runs calculate_min_average, which
 * walks a copy of the host list and stores the smallest usable average in an atomic; plans read
 * that value and ask is_acceptable about each host the child offers. Rejected hosts are kept and
 * offered after the child is exhausted, so slowness changes the order but drops nobody. The
 * listener calls keep the host list current under its mutex and then inform the child.
 */
#include "routing/latency_aware_policy.hpp"

#include "core/logger.hpp"

#include <cmath>
#include <limits>

namespace cass {

namespace {

// The truncation of minimum x threshold, held inside the signed range (a NaN or huge threshold
// never defers anyone).
int64_t exclusion_limit(int64_t min_average, double threshold) {
  double limit = static_cast<double>(min_average) * threshold;
  // Converting a NaN or an out-of-range double to int64_t is undefined, so those cases are settled
  // before the cast.
  if (std::isnan(limit) || limit >= 9.2233720368547748e18) {
    return std::numeric_limits<int64_t>::max();
  }
  if (limit <= -9.2233720368547748e18) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(limit);
}

} // namespace

LatencyAwarePolicy::LatencyAwarePolicy(LoadBalancingPolicy* child, const Settings& settings,
                                       Clock clock)
    : ChainedLoadBalancingPolicy(child), min_average_(-1), settings_(settings),
      clock_(clock != nullptr ? clock : get_time_monotonic_ns), hosts_(new HostVec()) {}

LatencyAwarePolicy::~LatencyAwarePolicy() = default;

void LatencyAwarePolicy::init(const SharedRefPtr<Host>& connected_host, const HostMap& hosts,
                              Random* random) {
  {
    std::lock_guard<std::mutex> lock(hosts_mutex_);
    HostVec* vec = hosts_.mutable_get();
    vec->reserve(vec->size() + hosts.size());
    for (HostMap::const_iterator it = hosts.begin(); it != hosts.end(); ++it) {
      vec->push_back(it->second);
    }
  }
  for (HostMap::const_iterator it = hosts.begin(); it != hosts.end(); ++it) {
    it->second->enable_latency_tracking(settings_.scale_ns, settings_.min_measured);
  }
  child_policy_->init(connected_host, hosts, random);
}

void LatencyAwarePolicy::register_handles(uv_loop_t* loop) {
  // A repeated call while the task exists starts no second task and takes no second reference.
  if (!calculate_min_average_task_) {
    // The task's release gives this reference back, so a work item never outlives the policy.
    inc_ref();
    calculate_min_average_task_ =
        PeriodicTask::start(loop, settings_.update_rate_ms, this, on_work, nullptr, on_release);
    if (!calculate_min_average_task_) {
      LOG_ERROR("Unable to start the latency-aware minimum computation");
      // Without a task there is no release callback to rely on, so the reference taken above is
      // given back here.
      dec_ref();
      return; // (the caller still holds its own reference, so this never frees the policy)
    }
  }
  child_policy_->register_handles(loop);
}

void LatencyAwarePolicy::close_handles() {
  if (calculate_min_average_task_) {
    // Stopping does not give back the task's reference to the policy; on_release does that, which
    // lets a work item still running finish on a live object.
    calculate_min_average_task_->stop();
    calculate_min_average_task_.reset();
  }
  child_policy_->close_handles();
}

void LatencyAwarePolicy::on_work(PeriodicTask* task) {
  static_cast<LatencyAwarePolicy*>(task->data())->calculate_min_average();
}

void LatencyAwarePolicy::on_release(PeriodicTask* task) {
  static_cast<LatencyAwarePolicy*>(task->data())->dec_ref();
}

void LatencyAwarePolicy::calculate_min_average() {
  // Only the pointer is copied under the mutex. The walk then needs no lock, since a writer
  // detaches before changing a list that is shared.
  CopyOnWriteHostVec hosts(nullptr);
  {
    std::lock_guard<std::mutex> lock(hosts_mutex_);
    hosts = hosts_;
  }
  uint64_t now = clock_();
  int64_t new_min_average = std::numeric_limits<int64_t>::max();
  bool counted = false;
  for (size_t i = 0; i < hosts->size(); ++i) {
    const TimestampedAverage* record = (*hosts)[i]->latency_record();
    if (record == nullptr) continue;
    TimestampedAverage::Snapshot latency = record->snapshot();
    // The first test keeps the unsigned subtraction from wrapping when a sample was stamped after
    // the clock was read; such a record counts as recent. With the default period, an average
    // exactly 10 s old still counts and one a nanosecond older does not.
    bool is_recent =
        now <= latency.timestamp || now - latency.timestamp <= settings_.retry_period_ns;
    if (latency.average >= 0 && latency.num_measured >= settings_.min_measured && is_recent) {
      if (latency.average < new_min_average) new_min_average = latency.average;
      counted = true;
    }
  }
  // When no host qualifies, the previous minimum stays in place, or -1 if there has never been
  // one.
  if (counted) {
    min_average_.exchange(new_min_average, std::memory_order_acq_rel);
    LOG_TRACE("Calculated new minimum: %f", static_cast<double>(new_min_average) / 1e6);
  }
}

QueryPlan* LatencyAwarePolicy::new_query_plan(const std::string& keyspace,
                                              const QueryPlanRequest* request,
                                              const TokenMap* token_map) {
  QueryPlanPtr child_plan(child_policy_->new_query_plan(keyspace, request, token_map));
  // The counted reference keeps the policy's settings, clock and minimum readable for as long as
  // the plan is walked.
  return make_query_plan<LatencyAwareQueryPlan>(request, SharedRefPtr<LatencyAwarePolicy>(this),
                                                std::move(child_plan));
}

void LatencyAwarePolicy::on_add(const SharedRefPtr<Host>& host) {
  // Enabled before the host enters the list.
  host->enable_latency_tracking(settings_.scale_ns, settings_.min_measured);
  {
    std::lock_guard<std::mutex> lock(hosts_mutex_);
    add_host(&hosts_, host);
  }
  child_policy_->on_add(host);
}

void LatencyAwarePolicy::on_remove(const SharedRefPtr<Host>& host) {
  {
    std::lock_guard<std::mutex> lock(hosts_mutex_);
    remove_host(&hosts_, host);
  }
  child_policy_->on_remove(host);
}

void LatencyAwarePolicy::on_up(const SharedRefPtr<Host>& host) {
  {
    std::lock_guard<std::mutex> lock(hosts_mutex_);
    add_host(&hosts_, host);
  }
  child_policy_->on_up(host);
}

void LatencyAwarePolicy::on_down(const SharedRefPtr<Host>& host) {
  {
    std::lock_guard<std::mutex> lock(hosts_mutex_);
    remove_host(&hosts_, host);
  }
  child_policy_->on_down(host);
}

// Missing evidence counts in the host's favour: no minimum yet, no record, too few samples or a
// stale average all leave it in place.
bool LatencyAwarePolicy::is_acceptable(const Host& host, int64_t min_average, uint64_t now) const {
  if (min_average < 0) return true;
  const TimestampedAverage* record = host.latency_record();
  if (record == nullptr) return true;
  TimestampedAverage::Snapshot latency = record->snapshot();
  if (latency.average < 0 || latency.num_measured < settings_.min_measured) return true;
  // Stale: the host has not been measured for a while, so it gets another chance.
  if (now > latency.timestamp && now - latency.timestamp > settings_.retry_period_ns) return true;
  // The limit itself is still accepted: with a minimum of 3,000,000 ns and the default threshold
  // of 2.0, an average of 6,000,000 is tried in place and 6,000,001 is deferred.
  return latency.average <= exclusion_limit(min_average, settings_.exclusion_threshold);
}

// The minimum and the clock are read afresh on every call, so one plan may judge its hosts against
// different minimums. A host already deferred is not judged again.
SharedRefPtr<Host> LatencyAwarePolicy::LatencyAwareQueryPlan::compute_next() {
  int64_t min_average = policy_->min_average();
  uint64_t now = policy_->clock_();
  while (true) {
    SharedRefPtr<Host> host = child_plan_->compute_next();
    if (!host) break;
    if (policy_->is_acceptable(*host, min_average, now)) return host;
    skipped_.push_back(host);
  }
  // Deferred hosts come out in the child's order: if the child offers 1, 2, 3 and only 2 is slow,
  // the plan yields 1, 3, 2. Later calls ask the child again first, which relies on an exhausted
  // plan continuing to return null.
  if (skipped_index_ < skipped_.size()) return skipped_[skipped_index_++];
  return SharedRefPtr<Host>();
}

} // namespace cass
