// The token map over one partitioner: the ring, the hosts, and per keyspace its strategy and
// replica lists. Instantiated for the Murmur3, random and byte-ordered partitioners, which differ
// only in their token type, how a token text is parsed, how a routing key is hashed and how
// tokens are ordered.
#ifndef QOR_TOKEN_MAP_IMPL_HPP
#define QOR_TOKEN_MAP_IMPL_HPP

#include "core/logger.hpp"
#include "core/loop/get_time.hpp"
#include "routing/token_map/replication_strategy.hpp"
#include "routing/token_map/token_map.hpp"

#include <sparsehash/dense_hash_map>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace cass {

// 64-bit signed tokens; routing keys hashed with MurmurHash3 (x64, 128-bit, seed 0, first word).
struct Murmur3Partitioner {
  using Token = int64_t;
  // Leading white space, an optional minus sign, decimal digits modulo 2^64; anything else is 0.
  static Token from_string(StringRef text);
  static Token hash(StringRef key);
};

// 128-bit unsigned tokens: the absolute value of the key's MD5 digest read as a signed
// big-endian 128-bit number.
struct RandomPartitioner {
  struct Token {
    Token() : hi(0), lo(0) {}
    Token(uint64_t hi, uint64_t lo) : hi(hi), lo(lo) {}
    bool operator<(const Token& other) const {
      return hi < other.hi || (hi == other.hi && lo < other.lo);
    }
    bool operator==(const Token& other) const { return hi == other.hi && lo == other.lo; }
    uint64_t hi;
    uint64_t lo;
  };
  // Leading white space, then decimal digits modulo 2^128; no sign is accepted.
  static Token from_string(StringRef text);
  static Token hash(StringRef key);
};

// Byte-string tokens ordered by unsigned bytes (a prefix first); a routing key is its own token.
struct ByteOrderedPartitioner {
  using Token = std::vector<uint8_t>;
  // The system tables give these tokens as hexadecimal text: pairs of hex digits are decoded up
  // to the first character that is not one (a lone last digit is dropped).
  static Token from_string(StringRef text);
  static Token hash(StringRef key);
};

// The MurmurHash3 x64 128-bit variant of the Murmur3 partitioner (tail bytes sign-extended).
int64_t MurmurHash3_x64_128(const void* key, int32_t length, uint32_t seed = 0);

template <class Partitioner> class TokenMapImpl : public TokenMap {
public:
  using Token = typename Partitioner::Token;
  using Strategy = ReplicationStrategy<Partitioner>;
  using TokenHost = typename Strategy::TokenHost;
  using TokenHostVec = typename Strategy::TokenHostVec;
  using TokenReplicas = typename Strategy::TokenReplicas;
  using TokenReplicasVec = typename Strategy::TokenReplicasVec;

  class HostSet : public google::dense_hash_map<Address, HostPtr, AddressHash> {
  public:
    HostSet() {
      this->set_empty_key(Address::EMPTY_KEY);
      this->set_deleted_key(Address::DELETED_KEY);
    }
  };

  TokenMapImpl() : is_sorted_(true) {
    replicas_.set_empty_key(std::string());
    replicas_.set_deleted_key(std::string(1, '\0'));
    strategies_.set_empty_key(std::string());
    strategies_.set_deleted_key(std::string(1, '\0'));
  }

  // The copy holds the same hosts, so its ring entries point at hosts it keeps alive.
  std::unique_ptr<TokenMap> clone() const override {
    return std::unique_ptr<TokenMap>(new TokenMapImpl(*this));
  }

  void add_host(const SharedRefPtr<Host>& host, const TokenTexts& tokens) override {
    if (!insert_host(host)) return;
    for (size_t i = 0; i < tokens.size(); ++i) {
      tokens_.push_back(TokenHost(Partitioner::from_string(tokens[i]), host.get()));
    }
    is_sorted_ = false;
  }

  void update_host_and_build(const SharedRefPtr<Host>& host, const TokenTexts& tokens) override {
    uint64_t start = get_time_monotonic_ns();
    // The merge below needs a sorted ring; hosts added since the last build leave it unsorted.
    sort_tokens();
    remove_host_tokens(*host);
    if (!insert_host(host)) return;

    TokenHostVec new_tokens;
    new_tokens.reserve(tokens.size());
    for (size_t i = 0; i < tokens.size(); ++i) {
      new_tokens.push_back(TokenHost(Partitioner::from_string(tokens[i]), host.get()));
    }
    std::sort(new_tokens.begin(), new_tokens.end(), TokenLess());

    // Equal tokens: the entry already in the ring comes first (std::merge takes from the first
    // range on ties).
    TokenHostVec merged;
    merged.reserve(tokens_.size() + new_tokens.size());
    std::merge(tokens_.begin(), tokens_.end(), new_tokens.begin(), new_tokens.end(),
               std::back_inserter(merged), TokenLess());
    tokens_.swap(merged);

    build_all_replicas();
    if (Logger::log_level() >= CASS_LOG_DEBUG) {
      LOG_DEBUG("Updated token map with host %s (%u tokens). Rebuilt token map with %u hosts and "
                "%u tokens in %f ms",
                host->address_text().c_str(), static_cast<unsigned>(new_tokens.size()),
                static_cast<unsigned>(hosts_.size()), static_cast<unsigned>(tokens_.size()),
                elapsed_ms(start));
    }
  }

  void remove_host_and_build(const SharedRefPtr<Host>& host) override {
    uint64_t start = get_time_monotonic_ns();
    remove_host_tokens(*host);
    if (is_valid_key(host->address())) hosts_.erase(host->address());
    build_all_replicas();
    if (Logger::log_level() >= CASS_LOG_DEBUG) {
      LOG_DEBUG("Removed host %s from token map. Rebuilt token map with %u hosts and %u tokens "
                "in %f ms",
                host->address_text().c_str(), static_cast<unsigned>(hosts_.size()),
                static_cast<unsigned>(tokens_.size()), elapsed_ms(start));
    }
  }

  void clear_tokens_and_hosts() override {
    tokens_.clear();
    hosts_.clear();
    is_sorted_ = true;
  }

  void add_keyspaces(const VersionNumber& server_version,
                     const KeyspaceReplicationRows& rows) override {
    update_keyspace(server_version, rows, false);
  }

  void update_keyspaces_and_build(const VersionNumber& server_version,
                                  const KeyspaceReplicationRows& rows) override {
    update_keyspace(server_version, rows, true);
  }

  void drop_keyspace(const std::string& keyspace) override {
    if (!is_valid_name(keyspace)) return;
    replicas_.erase(keyspace);
    strategies_.erase(keyspace);
  }

  void clear_replicas_and_strategies() override {
    replicas_.clear();
    strategies_.clear();
  }

  void build() override {
    uint64_t start = get_time_monotonic_ns();
    sort_tokens();
    build_all_replicas();
    if (Logger::log_level() >= CASS_LOG_DEBUG) {
      LOG_DEBUG("Built token map with %u hosts and %u tokens in %f ms",
                static_cast<unsigned>(hosts_.size()), static_cast<unsigned>(tokens_.size()),
                elapsed_ms(start));
    }
  }

  const CopyOnWriteHostVec& get_replicas(const std::string& keyspace,
                                         StringRef routing_key) const override {
    if (!is_valid_name(keyspace)) return empty_replicas();
    typename KeyspaceReplicaMap::const_iterator it = replicas_.find(keyspace);
    if (it == replicas_.end() || it->second.empty()) return empty_replicas();
    const TokenReplicasVec& replicas = it->second;
    Token hash = Partitioner::hash(routing_key);
    typename TokenReplicasVec::const_iterator found =
        std::upper_bound(replicas.begin(), replicas.end(), hash, ReplicaTokenLess());
    if (found == replicas.end()) found = replicas.begin();
    return found->second;
  }

  // The shared "no replicas" answer: a holder without a vector.
  static const CopyOnWriteHostVec& empty_replicas() {
    // Never freed: plans on other threads may still copy it while the process exits.
    static const CopyOnWriteHostVec* empty = new CopyOnWriteHostVec();
    return *empty;
  }

  // For tests and log lines.
  const TokenHostVec& tokens() const { return tokens_; }
  const HostSet& hosts() const { return hosts_; }
  const DatacenterMap& datacenters() const { return datacenters_; }
  const Strategy* strategy(const std::string& keyspace) const {
    if (!is_valid_name(keyspace)) return nullptr;
    typename KeyspaceStrategyMap::const_iterator it = strategies_.find(keyspace);
    return it == strategies_.end() ? nullptr : &it->second;
  }
  const TokenReplicasVec* replicas(const std::string& keyspace) const {
    if (!is_valid_name(keyspace)) return nullptr;
    typename KeyspaceReplicaMap::const_iterator it = replicas_.find(keyspace);
    return it == replicas_.end() ? nullptr : &it->second;
  }

private:
  using KeyspaceReplicaMap = google::dense_hash_map<std::string, TokenReplicasVec>;
  using KeyspaceStrategyMap = google::dense_hash_map<std::string, Strategy>;

  struct TokenLess {
    bool operator()(const TokenHost& a, const TokenHost& b) const { return a.first < b.first; }
  };
  struct ReplicaTokenLess {
    bool operator()(const Token& token, const TokenReplicas& entry) const {
      return token < entry.first;
    }
  };

  // The empty and deleted keys of the keyspace tables cannot be stored or looked up.
  static bool is_valid_name(const std::string& name) {
    return !name.empty() && !(name.size() == 1 && name[0] == '\0');
  }
  static bool is_valid_key(const Address& address) {
    return address != Address::EMPTY_KEY && address != Address::DELETED_KEY;
  }

  static double elapsed_ms(uint64_t start_ns) {
    return static_cast<double>(get_time_monotonic_ns() - start_ns) / 1000000.0;
  }

  // Assigns the host's ids and enters it. A different object for a known address replaces the
  // old one, and the ring entries that pointed at the old object are moved to the new one, so
  // every ring entry always points at a host this map holds. False for an address that cannot be
  // a key of the host set (the set's own sentinels); such a host is not entered.
  bool insert_host(const SharedRefPtr<Host>& host) {
    if (!is_valid_key(host->address())) return false;
    uint32_t rack_id = rack_ids_.get(host->rack());
    uint32_t dc_id = dc_ids_.get(host->dc());
    // Only this map reads the ids; a host seen again keeps the same ones, so nothing is written.
    if (host->rack_id() != rack_id || host->dc_id() != dc_id) {
      host->set_rack_and_dc_ids(rack_id, dc_id);
    }
    typename HostSet::iterator it = hosts_.find(host->address());
    if (it == hosts_.end()) {
      hosts_[host->address()] = host;
    } else if (it->second.get() != host.get()) {
      Host* old_host = it->second.get();
      for (size_t i = 0; i < tokens_.size(); ++i) {
        if (tokens_[i].second == old_host) tokens_[i].second = host.get();
      }
      it->second = host;
    }
    return true;
  }

  void remove_host_tokens(const Host& host) {
    typename TokenHostVec::iterator end =
        std::remove_if(tokens_.begin(), tokens_.end(), [&host](const TokenHost& entry) {
          return entry.second->address() == host.address();
        });
    tokens_.erase(end, tokens_.end());
  }

  void sort_tokens() {
    if (is_sorted_) return;
    std::sort(tokens_.begin(), tokens_.end(), TokenLess());
    is_sorted_ = true;
  }

  void build_all_replicas() {
    build_datacenters(hosts_, &datacenters_);
    for (typename KeyspaceStrategyMap::const_iterator it = strategies_.begin();
         it != strategies_.end(); ++it) {
      it->second.build_replicas(tokens_, datacenters_, &replicas_[it->first]);
    }
  }

  void update_keyspace(const VersionNumber& server_version, const KeyspaceReplicationRows& rows,
                       bool should_build) {
    for (size_t i = 0; i < rows.size(); ++i) {
      const KeyspaceReplicationRow& row = rows[i];
      if (!row.has_keyspace_name) {
        LOG_ERROR("Unable to get column value for 'keyspace_name'");
        continue;
      }
      // The empty and deleted keys of the tables: no keyspace of the server has these names.
      if (!is_valid_name(row.keyspace_name)) continue;

      Strategy strategy;
      strategy.init(&dc_ids_, server_version, row);

      typename KeyspaceStrategyMap::iterator it = strategies_.find(row.keyspace_name);
      if (it != strategies_.end() && it->second == strategy) continue;
      strategies_[row.keyspace_name] = strategy;

      if (should_build) {
        uint64_t start = get_time_monotonic_ns();
        build_datacenters(hosts_, &datacenters_);
        strategy.build_replicas(tokens_, datacenters_, &replicas_[row.keyspace_name]);
        if (Logger::log_level() >= CASS_LOG_DEBUG) {
          LOG_DEBUG("Updated token map with keyspace '%s'. Rebuilt token map with %u hosts and "
                    "%u tokens in %f ms",
                    row.keyspace_name.c_str(), static_cast<unsigned>(hosts_.size()),
                    static_cast<unsigned>(tokens_.size()), elapsed_ms(start));
        }
      }
    }
  }

  TokenHostVec tokens_;
  HostSet hosts_;
  DatacenterMap datacenters_;
  KeyspaceReplicaMap replicas_;
  KeyspaceStrategyMap strategies_;
  IdGenerator rack_ids_;
  IdGenerator dc_ids_;
  // False while hosts added since the last sort may have left the ring out of order.
  bool is_sorted_;
};

} // namespace cass

#endif
