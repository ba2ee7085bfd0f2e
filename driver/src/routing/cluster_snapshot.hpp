// One immutable view of the cluster: the hosts by address and the token map (the token ring and,
// per keyspace, the replica list of every ring position). A snapshot is never changed once it is
// published; a change (a host added, removed or replaced, a new or rebuilt token map) makes a new
// snapshot from the old one, and the whole snapshot is published in one step. Readers on any
// thread take the current snapshot and keep it as long as they need it (a request keeps the one
// its query plan was made from), so no reader ever sees a map change under it.
//
// Threads: ClusterSnapshotHolder's load and store may be called from any thread. Its writers
// (the session loop) build the next snapshot from the one they loaded; there is one writer at a
// time, so no update is lost.
#ifndef QOR_CLUSTER_SNAPSHOT_HPP
#define QOR_CLUSTER_SNAPSHOT_HPP

#include "routing/token_map/token_map.hpp"
#include "transport/host.hpp"

#include <memory>
#include <mutex>

namespace cass {

class ClusterSnapshot {
public:
  using Ptr = std::shared_ptr<const ClusterSnapshot>;
  using TokenMapPtr = std::shared_ptr<const TokenMap>;

  ClusterSnapshot() : hosts_(), token_map_() {}
  ClusterSnapshot(HostMap hosts, TokenMapPtr token_map)
      : hosts_(std::move(hosts)), token_map_(std::move(token_map)) {}

  // Every known host in address order (the port included).
  const HostMap& hosts() const { return hosts_; }
  HostVec host_list() const {
    HostVec result;
    result.reserve(hosts_.size());
    for (const auto& entry : hosts_)
      result.push_back(entry.second);
    return result;
  }
  HostPtr get_host(const Address& address) const {
    HostMap::const_iterator it = hosts_.find(address);
    return it != hosts_.end() ? it->second : HostPtr();
  }
  // Null while the cluster has no token map (token-aware routing off or not built yet).
  const TokenMap* token_map() const { return token_map_.get(); }

  // The next snapshots: the same cluster with one change.
  Ptr with_host(const HostPtr& host) const {
    HostMap hosts(hosts_);
    hosts[host->address()] = host;
    return std::make_shared<const ClusterSnapshot>(std::move(hosts), token_map_);
  }
  Ptr without_host(const Address& address) const {
    HostMap hosts(hosts_);
    hosts.erase(address);
    return std::make_shared<const ClusterSnapshot>(std::move(hosts), token_map_);
  }
  Ptr with_token_map(TokenMapPtr token_map) const {
    return std::make_shared<const ClusterSnapshot>(hosts_, std::move(token_map));
  }

private:
  const HostMap hosts_;
  const TokenMapPtr token_map_;
};

// The current snapshot. The mutex guards only the pointer: it is held to copy or swap it, never
// while a snapshot is built or read, and an old snapshot is released after it is let go.
class ClusterSnapshotHolder {
public:
  ClusterSnapshotHolder() : current_(std::make_shared<const ClusterSnapshot>()) {}
  ClusterSnapshotHolder(const ClusterSnapshotHolder&) = delete;
  ClusterSnapshotHolder& operator=(const ClusterSnapshotHolder&) = delete;

  ClusterSnapshot::Ptr load() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return current_;
  }
  void store(ClusterSnapshot::Ptr next) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      current_.swap(next);
    }
    // `next` now holds the previous snapshot; it may be the last reference.
  }

private:
  mutable std::mutex mutex_;
  ClusterSnapshot::Ptr current_;
};

} // namespace cass

#endif
