// Replication strategies: a keyspace's strategy class and options read from its schema row, and
// the replica list of every ring position computed from them. Data-center and rack names are
// turned into small integer ids once, so the walks compare integers.
//
// Replica lists hold distinct hosts: a host met again through another of its tokens is passed
// over, and a list ends once it holds the replication factor's hosts (per data center for
// network topology) or the walk has visited the whole ring.
//
// Threads: the session loop thread only, inside the token map's operations; nothing is locked.
#ifndef QOR_REPLICATION_STRATEGY_HPP
#define QOR_REPLICATION_STRATEGY_HPP

#include "core/copy_on_write_ptr.hpp"
#include "core/logger.hpp"
#include "core/string_ref.hpp"
#include "core/version_number.hpp"
#include "routing/token_map/token_map.hpp"
#include "transport/host.hpp"

#include <sparsehash/dense_hash_map>
#include <sparsehash/dense_hash_set>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace cass {

// Ids of names, handed out from 1 in order of first request; the empty name is 0 and is never
// stored (it is the table's empty key). Entries are never removed.
class IdGenerator {
public:
  IdGenerator();
  uint32_t get(const std::string& name);

private:
  google::dense_hash_map<std::string, uint32_t> ids_;
};

// Rack ids (never 0, the empty key).
class RackSet : public google::dense_hash_set<uint32_t> {
public:
  RackSet() {
    set_empty_key(0);
    set_deleted_key(0xFFFFFFFF);
  }
};

struct Datacenter {
  Datacenter() : num_nodes(0) {}
  size_t num_nodes;
  RackSet racks;
};

// Data-center id (never 0) to its host count and racks.
class DatacenterMap : public google::dense_hash_map<uint32_t, Datacenter> {
public:
  DatacenterMap() {
    set_empty_key(0);
    set_deleted_key(0xFFFFFFFF);
  }
};

struct ReplicationFactor {
  ReplicationFactor() : count(0) {}
  ReplicationFactor(uint32_t count, const std::string& name) : count(count), name(name) {}
  bool operator==(const ReplicationFactor& other) const {
    return count == other.count && name == other.name;
  }
  uint32_t count;
  std::string name; // the option key: a data-center name or "replication_factor"
};

// "replication_factor" is stored under id 1; a data-center name under its data-center id.
class ReplicationFactorMap : public google::dense_hash_map<uint32_t, ReplicationFactor> {
public:
  ReplicationFactorMap() { set_empty_key(0); }
};

// Refills the data-center map from the token map's hosts: every host with both a data-center and
// a rack id counts in its data center.
template <class HostSet> void build_datacenters(const HostSet& hosts, DatacenterMap* datacenters) {
  datacenters->clear();
  for (typename HostSet::const_iterator it = hosts.begin(); it != hosts.end(); ++it) {
    const Host& host = *it->second;
    if (host.dc_id() == 0 || host.rack_id() == 0) continue;
    Datacenter& dc = (*datacenters)[host.dc_id()];
    dc.racks.insert(host.rack_id());
    ++dc.num_nodes;
  }
}

// The partitioner-independent part of a strategy: its type and factors, read from a row.
class ReplicationSettings {
public:
  enum Type { NETWORK_TOPOLOGY_STRATEGY = 0, SIMPLE_STRATEGY = 1, NON_REPLICATED = 2 };

  ReplicationSettings() : type_(NON_REPLICATED) {}

  // Reads the strategy class and options of the row, drawing data-center ids from dc_ids.
  void init(IdGenerator* dc_ids, const VersionNumber& server_version,
            const KeyspaceReplicationRow& row);

  Type type() const { return type_; }
  const ReplicationFactorMap& factors() const { return factors_; }

  bool operator==(const ReplicationSettings& other) const;
  bool operator!=(const ReplicationSettings& other) const { return !(*this == other); }

private:
  void add_option(IdGenerator* dc_ids, const std::string& key, const std::string& value);

protected:
  Type type_;
  ReplicationFactorMap factors_;
};

// A factor text as an unsigned 32-bit number: leading white space, an optional sign, decimal
// digits up to the first non-digit; no digits gives 0, a value above the range gives the largest
// value, a minus sign negates modulo 2^32.
uint32_t parse_replication_factor(StringRef text);

template <class Partitioner> class ReplicationStrategy : public ReplicationSettings {
public:
  using Token = typename Partitioner::Token;
  // A ring entry; the host is kept alive by the token map's host set.
  using TokenHost = std::pair<Token, Host*>;
  using TokenHostVec = std::vector<TokenHost>;
  using TokenReplicas = std::pair<Token, CopyOnWriteHostVec>;
  using TokenReplicasVec = std::vector<TokenReplicas>;

  // Fills result with one (token, replica list) pair per ring entry, or leaves it empty when the
  // strategy yields no lists.
  void build_replicas(const TokenHostVec& tokens, const DatacenterMap& datacenters,
                      TokenReplicasVec* result) const {
    result->clear();
    result->reserve(tokens.size());
    switch (type_) {
    case NETWORK_TOPOLOGY_STRATEGY:
      build_replicas_network_topology(tokens, datacenters, result);
      break;
    case SIMPLE_STRATEGY: build_replicas_simple(tokens, datacenters, result); break;
    default: build_replicas_non_replicated(tokens, datacenters, result); break;
    }
  }

private:
  struct DatacenterRackInfo {
    DatacenterRackInfo() : replica_count(0), replication_factor(0), rack_count(0) {}
    size_t replica_count;
    size_t replication_factor;
    RackSet racks_observed;
    size_t rack_count;
    std::deque<size_t> skipped_endpoints; // ring positions parked while their rack was seen
  };

  class DatacenterRackInfoMap : public google::dense_hash_map<uint32_t, DatacenterRackInfo> {
  public:
    DatacenterRackInfoMap() { this->set_empty_key(0); }
  };

  static bool contains(const HostVec& hosts, const Host* host) {
    for (size_t i = 0; i < hosts.size(); ++i) {
      if (hosts[i].get() == host) return true;
    }
    return false;
  }

  void build_replicas_non_replicated(const TokenHostVec& tokens, const DatacenterMap&,
                                     TokenReplicasVec* result) const {
    for (size_t i = 0; i < tokens.size(); ++i) {
      HostVec* hosts = new HostVec(1, HostPtr(tokens[i].second));
      result->push_back(TokenReplicas(tokens[i].first, CopyOnWriteHostVec(hosts)));
    }
  }

  void build_replicas_simple(const TokenHostVec& tokens, const DatacenterMap&,
                             TokenReplicasVec* result) const {
    typename ReplicationFactorMap::const_iterator factor = factors_.find(1);
    if (factor == factors_.end()) return;
    size_t factor_count = factor->second.count;
    size_t num_tokens = tokens.size();
    size_t target = std::min(factor_count, num_tokens);
    for (size_t i = 0; i < num_tokens; ++i) {
      HostVec* hosts = new HostVec();
      hosts->reserve(target);
      for (size_t visited = 0; visited < num_tokens && hosts->size() < target; ++visited) {
        Host* host = tokens[(i + visited) % num_tokens].second;
        if (!contains(*hosts, host)) hosts->push_back(HostPtr(host));
      }
      result->push_back(TokenReplicas(tokens[i].first, CopyOnWriteHostVec(hosts)));
    }
  }

  void build_replicas_network_topology(const TokenHostVec& tokens, const DatacenterMap& datacenters,
                                       TokenReplicasVec* result) const {
    if (factors_.empty()) return;

    DatacenterRackInfoMap dc_racks;
    size_t total = 0;
    for (typename ReplicationFactorMap::const_iterator it = factors_.begin(); it != factors_.end();
         ++it) {
      typename DatacenterMap::const_iterator dc = datacenters.find(it->first);
      if (dc == datacenters.end()) {
        LOG_WARN("No nodes in datacenter '%s'. Check your replication strategies.",
                 it->second.name.c_str());
        continue;
      }
      size_t factor = std::min(static_cast<size_t>(it->second.count), dc->second.num_nodes);
      total += factor;
      DatacenterRackInfo& info = dc_racks[it->first];
      info.replication_factor = factor;
      info.rack_count = dc->second.racks.size();
    }
    if (total == 0) return;

    size_t num_tokens = tokens.size();
    for (size_t i = 0; i < num_tokens; ++i) {
      HostVec* hosts = new HostVec();
      hosts->reserve(total);
      for (typename DatacenterRackInfoMap::iterator it = dc_racks.begin(); it != dc_racks.end();
           ++it) {
        it->second.replica_count = 0;
        it->second.racks_observed.clear();
        it->second.skipped_endpoints.clear();
      }

      for (size_t visited = 0; visited < num_tokens && hosts->size() < total; ++visited) {
        Host* host = tokens[(i + visited) % num_tokens].second;
        typename DatacenterRackInfoMap::iterator dc = dc_racks.find(host->dc_id());
        if (dc == dc_racks.end()) continue;
        DatacenterRackInfo& info = dc->second;
        if (info.replica_count >= info.replication_factor) continue;
        // A host already chosen (through another of its tokens) is neither counted nor parked.
        if (contains(*hosts, host)) continue;

        uint32_t rack_id = host->rack_id();
        if (rack_id != 0 && info.racks_observed.size() < info.rack_count) {
          if (info.racks_observed.count(rack_id) > 0) {
            info.skipped_endpoints.push_back((i + visited) % num_tokens);
            continue;
          }
          ++info.replica_count;
          hosts->push_back(HostPtr(host));
          info.racks_observed.insert(rack_id);
          if (info.racks_observed.size() == info.rack_count) {
            while (!info.skipped_endpoints.empty() &&
                   info.replica_count < info.replication_factor) {
              Host* skipped = tokens[info.skipped_endpoints.front()].second;
              info.skipped_endpoints.pop_front();
              if (contains(*hosts, skipped)) continue;
              ++info.replica_count;
              hosts->push_back(HostPtr(skipped));
            }
          }
        } else {
          ++info.replica_count;
          hosts->push_back(HostPtr(host));
        }
      }
      result->push_back(TokenReplicas(tokens[i].first, CopyOnWriteHostVec(hosts)));
    }
  }
};

} // namespace cass

#endif
