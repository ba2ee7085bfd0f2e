// Data-center aware load balancing: plans try the up hosts of the local data center first, then
// (unless the request's consistency is local and remote data centers are skipped for it) at most
// `used_hosts_per_remote_dc` hosts of each remote data center in name order.
//
// Threads: listener calls and init run on the session loop thread. new_query_plan, distance and
// plans run on any thread: they read the local list and the per-data-center map
// through counted snapshots that are never changed (a plan keeps the ones it was made with), and
// the local data-center name only after it has been published (it is set once, before the flag
// that readers test, and never changed again).
#ifndef QOR_DC_AWARE_POLICY_HPP
#define QOR_DC_AWARE_POLICY_HPP

#include "routing/load_balancing.hpp"

#include <uv.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace cass {

class DCAwarePolicy : public LoadBalancingPolicy {
public:
  // An empty local data center is adopted from the first host that names one.
  DCAwarePolicy(const std::string& local_dc = std::string(), size_t used_hosts_per_remote_dc = 0,
                bool skip_remote_dcs_for_local_cl = true);
  ~DCAwarePolicy() override;

  void init(const SharedRefPtr<Host>& connected_host, const HostMap& hosts,
            Random* random) override;
  Distance distance(const SharedRefPtr<Host>& host) const override;
  QueryPlan* new_query_plan(const std::string& keyspace, const QueryPlanRequest* request,
                            const TokenMap* token_map) override;
  LoadBalancingPolicy* new_instance() const override;

  void on_add(const SharedRefPtr<Host>& host) override;
  void on_remove(const SharedRefPtr<Host>& host) override;
  void on_up(const SharedRefPtr<Host>& host) override { on_add(host); }
  void on_down(const SharedRefPtr<Host>& host) override { on_remove(host); }

  // Empty until configured or adopted. Session loop thread only.
  const std::string& local_dc() const { return local_dc_; }
  size_t used_hosts_per_remote_dc() const { return used_hosts_per_remote_dc_; }
  bool skip_remote_dcs_for_local_cl() const { return skip_remote_dcs_for_local_cl_; }

  // Remote hosts by data-center name. The map is immutable once published: a change (session
  // loop) builds the next map from the current one and swaps it in whole; the mutex is held only
  // to copy or swap the pointer. A reader keeps the map it took, lists included.
  class PerDCHostMap {
  public:
    using Map = std::map<std::string, CopyOnWriteHostVec>;
    using Snapshot = std::shared_ptr<const Map>;

    PerDCHostMap();
    PerDCHostMap(const PerDCHostMap&) = delete;
    PerDCHostMap& operator=(const PerDCHostMap&) = delete;

    void add_host_to_dc(const std::string& dc, const SharedRefPtr<Host>& host);
    void remove_host_from_dc(const std::string& dc, const SharedRefPtr<Host>& host);
    // The data center's list, or a shared empty list when the name is unknown.
    CopyOnWriteHostVec get_hosts(const std::string& dc) const;
    void copy_dcs(std::set<std::string>* dcs) const;
    Snapshot snapshot() const;
    static CopyOnWriteHostVec get_hosts(const Map& map, const std::string& dc);

  private:
    void publish(Snapshot next);

    Snapshot map_;
    mutable std::mutex mutex_;
  };

private:
  class DCAwareQueryPlan : public QueryPlan {
  public:
    DCAwareQueryPlan(const DCAwarePolicy* policy, CassConsistency consistency,
                     uint64_t start_index);
    SharedRefPtr<Host> compute_next() override;

  private:
    // Counted, so a plan still being walked on an IO thread keeps the policy it reads.
    const SharedRefPtr<const DCAwarePolicy> policy_;
    CassConsistency consistency_;
    CopyOnWriteHostVec hosts_;
    // The remote data centers as they were when the plan was made.
    const PerDCHostMap::Snapshot remote_hosts_;
    std::unique_ptr<std::set<std::string>> remote_dcs_;
    size_t local_remaining_;
    size_t remote_remaining_;
    uint64_t index_;
  };

  bool is_local_dc(const Host& host) const;
  // Session loop thread: adopts the host's data center when none is set yet.
  void maybe_adopt_local_dc(const Host& host, const char* message);

  const std::string configured_local_dc_;
  std::string local_dc_;
  // Set (release) once local_dc_ holds its final value; readers off the session loop test it
  // (acquire) before they read the name.
  std::atomic<bool> local_dc_set_;
  const size_t used_hosts_per_remote_dc_;
  const bool skip_remote_dcs_for_local_cl_;
  SharedHostList local_dc_live_hosts_;
  PerDCHostMap per_remote_dc_live_hosts_;
  PlanIndex index_;
};

} // namespace cass

#endif
