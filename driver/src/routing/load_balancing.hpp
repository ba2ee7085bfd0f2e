// The load-balancing interfaces: a policy rates hosts (whether the session opens pools to them)
// and makes a query plan, the order in which hosts are tried, for every request. Policies form a
// chain (a base policy wrapped by filters, token-aware, latency-aware and host-targeting
// policies); the session calls the outermost one only.
//
// Threads: listener calls, init and register/close of handles run on the session loop thread.
// new_query_plan and distance run on any thread (the application thread that submits a request,
// an IO worker, the session loop): the policies keep their host lists in a SharedHostList and
// their start positions in atomics. A plan's compute_next runs on the thread of the request that
// owns it and reads only counted snapshots that are never changed: the policy's lists (for the
// data-center aware policy also its per-data-center map) as they were when the plan was made. The
// token map a plan is made with belongs to the cluster snapshot the request keeps
// (routing/cluster_snapshot.hpp).
#ifndef QOR_LOAD_BALANCING_HPP
#define QOR_LOAD_BALANCING_HPP

#include "core/copy_on_write_ptr.hpp"
#include "core/random.hpp"
#include "core/ref_counted.hpp"
#include "routing/query_plan_request.hpp"
#include "transport/host.hpp"

#include <uv.h>

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <utility>

namespace cass {

class TokenMap;

enum Distance { DISTANCE_LOCAL = 0, DISTANCE_REMOTE = 1, DISTANCE_IGNORE = 2 };

// One request's walk over the hosts; owned by the request and used by one thread at a time.
// A plan lives either on the heap or in its request's plan storage; owners hold it in a
// QueryPlanPtr, which frees it either way.
class QueryPlan {
public:
  virtual ~QueryPlan() {}
  // The next host to try; null once the plan is exhausted (and on every later call).
  virtual SharedRefPtr<Host> compute_next() = 0;

  static void destroy(QueryPlan* plan) noexcept {
    if (plan == nullptr) return;
    if (plan->is_in_storage_) {
      plan->~QueryPlan();
    } else {
      delete plan;
    }
  }

private:
  friend class QueryPlanStorage;
  bool is_in_storage_ = false;
};

struct QueryPlanDeleter {
  void operator()(QueryPlan* plan) const noexcept { QueryPlan::destroy(plan); }
};
using QueryPlanPtr = std::unique_ptr<QueryPlan, QueryPlanDeleter>;

// Room inside a request for the plans its chain makes (a token-aware plan over a data-center
// aware one, say), so that routing a request takes nothing from the heap. Space is handed out
// once and never reused; a plan that no longer fits, or that needs a stricter alignment, goes to
// the heap. The storage must outlive every plan made in it (the request declares it before the
// plan it owns) and is used by one thread at a time, the one routing the request.
class QueryPlanStorage {
public:
  static const size_t SIZE = 256;

  QueryPlanStorage() = default;
  QueryPlanStorage(const QueryPlanStorage&) = delete;
  QueryPlanStorage& operator=(const QueryPlanStorage&) = delete;

  template <class T, class... Args> QueryPlan* make(Args&&... args) {
    if constexpr (alignof(T) > alignof(std::max_align_t) || sizeof(T) > SIZE) {
      return new T(std::forward<Args>(args)...);
    } else {
      size_t offset = (used_ + alignof(T) - 1) & ~(alignof(T) - 1);
      if (offset + sizeof(T) > SIZE) return new T(std::forward<Args>(args)...);
      T* plan = new (bytes_ + offset) T(std::forward<Args>(args)...);
      used_ = offset + sizeof(T);
      plan->is_in_storage_ = true;
      return plan;
    }
  }

private:
  alignas(std::max_align_t) unsigned char bytes_[SIZE];
  size_t used_ = 0;
};

// A policy's new plan for `request`: in the request's plan storage when it has one, otherwise on
// the heap.
template <class T, class... Args>
QueryPlan* make_query_plan(const QueryPlanRequest* request, Args&&... args) {
  QueryPlanStorage* storage = request != nullptr ? request->plan_storage() : nullptr;
  if (storage != nullptr) return storage->make<T>(std::forward<Args>(args)...);
  return new T(std::forward<Args>(args)...);
}

// Policies are always held through LoadBalancingPolicy::Ptr: plans take counted references to
// the policies they consult, so a plan may outlive the chain that made it.
class LoadBalancingPolicy : public Host::StateListener, public RefCounted<LoadBalancingPolicy> {
public:
  using Ptr = SharedRefPtr<LoadBalancingPolicy>;

  LoadBalancingPolicy() {}
  ~LoadBalancingPolicy() override {}

  LoadBalancingPolicy(const LoadBalancingPolicy&) = delete;
  LoadBalancingPolicy& operator=(const LoadBalancingPolicy&) = delete;

  // Once, before any plan: the control connection's host, every known host and the session's
  // random generator (null unless start positions are randomized).
  virtual void init(const SharedRefPtr<Host>& connected_host, const HostMap& hosts,
                    Random* random) = 0;
  // Once with the session loop after init, and once at close.
  virtual void register_handles(uv_loop_t* /*loop*/) {}
  virtual void close_handles() {}

  virtual Distance distance(const SharedRefPtr<Host>& host) const = 0;

  // A new plan owned by the caller, who holds it in a QueryPlanPtr (any thread). The request is
  // null for plans that serve no request (the control connection's); the token map is null when
  // the session has none. Plans are made with make_query_plan.
  virtual QueryPlan* new_query_plan(const std::string& keyspace, const QueryPlanRequest* request,
                                    const TokenMap* token_map) = 0;

  // A new, uninitialised policy of the same kind and settings (no hosts, no state), so that
  // every session gets its own chain from the shared configuration.
  virtual LoadBalancingPolicy* new_instance() const = 0;
};

// The base of the wrapping policies: everything is passed on to the child, which the wrapper
// owns. register_handles and close_handles are forwarded too, so a policy that needs the loop
// (latency-aware) gets it wherever it sits in the chain.
class ChainedLoadBalancingPolicy : public LoadBalancingPolicy {
public:
  explicit ChainedLoadBalancingPolicy(LoadBalancingPolicy* child) : child_policy_(child) {}

  void on_add(const SharedRefPtr<Host>& host) override { child_policy_->on_add(host); }
  void on_remove(const SharedRefPtr<Host>& host) override { child_policy_->on_remove(host); }
  void on_up(const SharedRefPtr<Host>& host) override { child_policy_->on_up(host); }
  void on_down(const SharedRefPtr<Host>& host) override { child_policy_->on_down(host); }

  void init(const SharedRefPtr<Host>& connected_host, const HostMap& hosts,
            Random* random) override {
    child_policy_->init(connected_host, hosts, random);
  }
  void register_handles(uv_loop_t* loop) override { child_policy_->register_handles(loop); }
  void close_handles() override { child_policy_->close_handles(); }

  Distance distance(const SharedRefPtr<Host>& host) const override {
    return child_policy_->distance(host);
  }

  const LoadBalancingPolicy::Ptr& child_policy() const { return child_policy_; }

protected:
  LoadBalancingPolicy::Ptr child_policy_;
};

// The host lists of the policies. Writers (session loop) detach before they change a list, so
// plans walking an earlier snapshot never see the change. Addresses compare with their ports.
//
// Replaces the first host of equal address (when it is a different object) or appends.
void add_host(CopyOnWriteHostVec* hosts, const SharedRefPtr<Host>& host);
// Erases the first host of equal address; the others keep their order.
void remove_host(CopyOnWriteHostVec* hosts, const SharedRefPtr<Host>& host);

// A host list written by one thread (the session loop) and taken by plans on any thread. A reader
// gets a counted snapshot that no later change touches; the mutex is held only to copy the
// pointer or to change the list (the change detaches first while a snapshot is held).
class SharedHostList {
public:
  SharedHostList() : hosts_(new HostVec()) {}
  SharedHostList(const SharedHostList&) = delete;
  SharedHostList& operator=(const SharedHostList&) = delete;

  CopyOnWriteHostVec load() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return hosts_;
  }
  void add(const SharedRefPtr<Host>& host) {
    std::lock_guard<std::mutex> lock(mutex_);
    add_host(&hosts_, host);
  }
  void remove(const SharedRefPtr<Host>& host) {
    std::lock_guard<std::mutex> lock(mutex_);
    remove_host(&hosts_, host);
  }
  // Appends every host of the map (init).
  void append(const HostMap& hosts) {
    std::lock_guard<std::mutex> lock(mutex_);
    HostVec* vec = hosts_.mutable_get();
    vec->reserve(vec->size() + hosts.size());
    for (const auto& entry : hosts)
      vec->push_back(entry.second);
  }

private:
  mutable std::mutex mutex_;
  CopyOnWriteHostVec hosts_;
};

// The start positions of successive plans, taken on any thread.
using PlanIndex = std::atomic<uint64_t>;
inline uint64_t next_plan_index(PlanIndex* index) {
  return index->fetch_add(1, std::memory_order_relaxed);
}

// The start index of the first plan: a random position when the session randomizes, else 0.
uint64_t initial_plan_index(Random* random, size_t host_count);

} // namespace cass

#endif
