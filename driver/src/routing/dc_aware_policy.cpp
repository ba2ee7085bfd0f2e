/*
 * Plans requests over the live hosts of the local data center first, then over a limited number
 * from each remote one. Host events sort hosts into a local list and a map of remote lists; a plan
 * takes both when it is constructed and walks them one call at a time. Changes to the map go into
 * a copy that replaces the old map whole, so a plan keeps the map it started with. Without a
 * configured name, the local data center is taken from the first host seen that has one.
 */
#include "routing/dc_aware_policy.hpp"

#include "core/logger.hpp"

#include <algorithm>

namespace cass {

namespace {

bool is_local_consistency(CassConsistency consistency) {
  return consistency == CASS_CONSISTENCY_LOCAL_QUORUM || consistency == CASS_CONSISTENCY_LOCAL_ONE;
}

// One shared empty list, so looking up an unknown data center still yields a list whose size can
// be read.
const CopyOnWriteHostVec& empty_host_list() {
  static const CopyOnWriteHostVec empty(new HostVec());
  return empty;
}

} // namespace

DCAwarePolicy::DCAwarePolicy(const std::string& local_dc, size_t used_hosts_per_remote_dc,
                             bool skip_remote_dcs_for_local_cl)
    : configured_local_dc_(local_dc), local_dc_(local_dc), local_dc_set_(!local_dc.empty()),
      used_hosts_per_remote_dc_(used_hosts_per_remote_dc),
      skip_remote_dcs_for_local_cl_(skip_remote_dcs_for_local_cl), index_(0) {}

DCAwarePolicy::~DCAwarePolicy() {}

LoadBalancingPolicy* DCAwarePolicy::new_instance() const {
  // The configured name, not one adopted by this instance.
  return new DCAwarePolicy(configured_local_dc_, used_hosts_per_remote_dc_,
                           skip_remote_dcs_for_local_cl_);
}

// The name is written before the flag is stored with release order, and is_local_dc loads the flag
// with acquire order before reading the name, so a thread that sees the flag also sees the whole
// name. Once set, the name stays fixed, which is why it can be read without a lock. Calls must not
// overlap, and message needs one %s for the name.
void DCAwarePolicy::maybe_adopt_local_dc(const Host& host, const char* message) {
  if (local_dc_set_.load(std::memory_order_relaxed) || host.dc().empty()) return;
  local_dc_ = host.dc();
  local_dc_set_.store(true, std::memory_order_release);
  LOG_INFO(message, local_dc_.c_str());
}

void DCAwarePolicy::init(const SharedRefPtr<Host>& connected_host, const HostMap& hosts,
                         Random* random) {
  // The connected host comes before the loop so that its data center wins over that of whichever
  // host is first in the map.
  if (connected_host) {
    maybe_adopt_local_dc(*connected_host, "Using '%s' for the local data center (if this is "
                                          "incorrect, please provide the correct data center)");
  }
  for (HostMap::const_iterator it = hosts.begin(); it != hosts.end(); ++it) {
    on_add(it->second);
  }
  index_.store(initial_plan_index(random, hosts.size()));
}

bool DCAwarePolicy::is_local_dc(const Host& host) const {
  // While no name is known, every host counts as local.
  if (!local_dc_set_.load(std::memory_order_acquire)) return true;
  return host.dc() == local_dc_;
}

void DCAwarePolicy::on_add(const SharedRefPtr<Host>& host) {
  // Adoption has to precede the check below, so that the host supplying the name is itself judged
  // against it.
  maybe_adopt_local_dc(*host, "Using '%s' for local data center (if this is incorrect, please "
                              "provide the correct data center)");
  if (is_local_dc(*host)) {
    // Replaces a host of the same address, so an UP event for a listed host adds no duplicate.
    local_dc_live_hosts_.add(host);
  } else {
    per_remote_dc_live_hosts_.add_host_to_dc(host->dc(), host);
  }
}

void DCAwarePolicy::on_remove(const SharedRefPtr<Host>& host) {
  if (is_local_dc(*host)) {
    local_dc_live_hosts_.remove(host);
  } else {
    per_remote_dc_live_hosts_.remove_host_from_dc(host->dc(), host);
  }
}

Distance DCAwarePolicy::distance(const SharedRefPtr<Host>& host) const {
  if (is_local_dc(*host)) return DISTANCE_LOCAL;
  CopyOnWriteHostVec hosts = per_remote_dc_live_hosts_.get_hosts(host->dc());
  // With a limit of 2 and a remote list of A, B and C, A and B are remote and C is ignored. The
  // minimum keeps the loop inside a shorter list, and an unknown data center has an empty one, so
  // its hosts are ignored.
  size_t count = std::min(used_hosts_per_remote_dc_, hosts->size());
  for (size_t i = 0; i < count; ++i) {
    if ((*hosts)[i]->address() == host->address()) return DISTANCE_REMOTE;
  }
  return DISTANCE_IGNORE;
}

QueryPlan* DCAwarePolicy::new_query_plan(const std::string& /*keyspace*/,
                                         const QueryPlanRequest* request,
                                         const TokenMap* /*token_map*/) {
  // A plan without a request counts as LOCAL_ONE, so it stays in the local data center when
  // skip_remote_dcs_for_local_cl_ is set.
  CassConsistency consistency =
      request != nullptr ? request->consistency() : CASS_CONSISTENCY_LOCAL_ONE;
  return make_query_plan<DCAwareQueryPlan>(request, this, consistency, next_plan_index(&index_));
}

// hosts_ must be declared before local_remaining_, whose starting value is read from it.
DCAwarePolicy::DCAwareQueryPlan::DCAwareQueryPlan(const DCAwarePolicy* policy,
                                                  CassConsistency consistency, uint64_t start_index)
    : policy_(policy), consistency_(consistency), hosts_(policy->local_dc_live_hosts_.load()),
      remote_hosts_(policy->per_remote_dc_live_hosts_.snapshot()), local_remaining_(hosts_->size()),
      remote_remaining_(0), index_(start_index) {}

SharedRefPtr<Host> DCAwarePolicy::DCAwareQueryPlan::compute_next() {
  // The counter, kept between calls, ends the walk, while index_ only grows and wraps by the
  // modulo: three hosts and an index_ of 4 give positions 1, 2 and 0. Whether a host is up is
  // asked at the time of the call, not when the plan was made.
  while (local_remaining_ > 0) {
    --local_remaining_;
    const SharedRefPtr<Host>& host = (*hosts_)[index_++ % hosts_->size()];
    if (host->is_up()) return host;
  }

  if (policy_->skip_remote_dcs_for_local_cl_ && is_local_consistency(consistency_)) {
    return SharedRefPtr<Host>();
  }

  // Built only once the local hosts have run out, so a plan that stops earlier never pays for it.
  // Null means the remote part has not begun; empty means no data center is left to open.
  if (!remote_dcs_) {
    remote_dcs_.reset(new std::set<std::string>());
    for (const auto& entry : *remote_hosts_)
      remote_dcs_->insert(entry.first);
  }

  while (true) {
    while (remote_remaining_ > 0) {
      --remote_remaining_;
      const SharedRefPtr<Host>& host = (*hosts_)[index_++ % hosts_->size()];
      if (host->is_up()) return host;
    }
    if (remote_dcs_->empty()) return SharedRefPtr<Host>();
    std::set<std::string>::iterator first = remote_dcs_->begin();
    // From here hosts_ is a remote list. If it is empty, the remaining count is 0 and the loop
    // moves on to the next data center, so the modulo never divides by zero. The entry is erased
    // last because its name is still needed for the lookup.
    hosts_ = PerDCHostMap::get_hosts(*remote_hosts_, *first);
    remote_remaining_ = std::min(policy_->used_hosts_per_remote_dc_, hosts_->size());
    remote_dcs_->erase(first);
  }
}

DCAwarePolicy::PerDCHostMap::PerDCHostMap() : map_(std::make_shared<const Map>()) {}

DCAwarePolicy::PerDCHostMap::Snapshot DCAwarePolicy::PerDCHostMap::snapshot() const {
  std::lock_guard<std::mutex> lock(mutex_);
  // The lock covers only the pointer copy; the map behind it is const and is read without one.
  return map_;
}

void DCAwarePolicy::PerDCHostMap::publish(Snapshot next) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    map_.swap(next);
  }
  // `next` holds the previous map, released here outside the lock.
}

void DCAwarePolicy::PerDCHostMap::add_host_to_dc(const std::string& dc,
                                                 const SharedRefPtr<Host>& host) {
  // The copy is made before publish takes the lock, so changes to the map must come one at a time
  // or one would overwrite the other.
  std::shared_ptr<Map> next = std::make_shared<Map>(*snapshot());
  Map::iterator it = next->find(dc);
  if (it == next->end()) {
    HostVec* hosts = new HostVec();
    hosts->push_back(host);
    next->insert(Map::value_type(dc, CopyOnWriteHostVec(hosts)));
  } else {
    // The list is shared with the previous map: add_host detaches before it writes.
    add_host(&it->second, host);
  }
  publish(std::move(next));
}

void DCAwarePolicy::PerDCHostMap::remove_host_from_dc(const std::string& dc,
                                                      const SharedRefPtr<Host>& host) {
  Snapshot current = snapshot();
  // Returning here spares a copy of the map and guarantees that the find below succeeds. The data
  // center's entry stays in the map even when its last host goes.
  if (current->find(dc) == current->end()) return;
  std::shared_ptr<Map> next = std::make_shared<Map>(*current);
  remove_host(&next->find(dc)->second, host);
  publish(std::move(next));
}

// Works on a map the caller holds, which lets a plan keep reading its own snapshot; the other
// overload looks in the current map.
CopyOnWriteHostVec DCAwarePolicy::PerDCHostMap::get_hosts(const Map& map, const std::string& dc) {
  Map::const_iterator it = map.find(dc);
  if (it == map.end()) return empty_host_list();
  return it->second;
}

CopyOnWriteHostVec DCAwarePolicy::PerDCHostMap::get_hosts(const std::string& dc) const {
  return get_hosts(*snapshot(), dc);
}

void DCAwarePolicy::PerDCHostMap::copy_dcs(std::set<std::string>* dcs) const {
  for (const auto& entry : *snapshot())
    dcs->insert(entry.first);
}

} // namespace cass
