// The token map: which hosts hold the data of a partition key in a keyspace. It keeps the
// cluster's token ring and, for every keyspace, a replica list per ring position computed ahead
// of time by the keyspace's replication strategy; a lookup hashes the routing key with the
// cluster's partitioner and returns the list of the ring position that follows the hash.
//
// Threads: a map is changed on the session loop thread only, and only while no other thread can
// see it: the session edits its own working map and publishes a copy (clone) in a cluster
// snapshot, which is never changed again and may be read on any thread. Replica lists are never
// changed once stored: rebuilds make new lists and release the old ones, and a plan that copied
// a list keeps it alive and unchanged on any thread.
#ifndef QOR_TOKEN_MAP_HPP
#define QOR_TOKEN_MAP_HPP

#include "core/string_ref.hpp"
#include "core/version_number.hpp"
#include "transport/host.hpp"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace cass {

class Value;

// The columns of one keyspace row that replication reads. The schema code fills it from the
// RESULT row of the keyspaces table; a has_ flag is false when the column is missing, null or
// (for the texts and the map) not of an ascii, text or varchar type.
struct KeyspaceReplicationRow {
  KeyspaceReplicationRow()
      : has_keyspace_name(false), has_strategy_class(false), has_strategy_options(false),
        has_replication(false) {}

  bool has_keyspace_name;
  std::string keyspace_name;
  // Servers below 3.0.0: "strategy_class" and the JSON text of "strategy_options".
  bool has_strategy_class;
  std::string strategy_class;
  bool has_strategy_options;
  std::string strategy_options;
  // Servers from 3.0.0: the entries of the "replication" map in map order (a null value as an
  // empty text).
  bool has_replication;
  std::vector<std::pair<std::string, std::string>> replication;
};

using KeyspaceReplicationRows = std::vector<KeyspaceReplicationRow>;

class TokenMap {
public:
  // The token texts of a host: the items of its "tokens" column in order (a map gives its keys
  // and values alternately), a null item as an empty text. The views need only last the call.
  using TokenTexts = StringRefVec;

  // Appends the token texts of a "tokens" column value: the items of a list or set, or the keys
  // and values of a map in turn (a null item as an empty text); nothing for any other value. The
  // views point into the value's bytes.
  static void append_token_texts(const Value& tokens, TokenTexts* texts);

  // A new token map for the partitioner class (bare or fully qualified name), or null with a
  // WARN for a partitioner this driver does not know. The caller owns the result.
  static TokenMap* from_partitioner(StringRef partitioner);

  virtual ~TokenMap() {}

  // An independent copy (ring, hosts, strategies and replica lists; the lists themselves are
  // shared, as they are never changed once stored).
  virtual std::unique_ptr<TokenMap> clone() const = 0;

  // Assigns the host's rack and data-center ids, adds it and appends its tokens to the ring;
  // nothing is sorted or computed until build.
  virtual void add_host(const SharedRefPtr<Host>& host, const TokenTexts& tokens) = 0;
  // Replaces the host's ring entries with the new tokens and recomputes every replica list.
  virtual void update_host_and_build(const SharedRefPtr<Host>& host, const TokenTexts& tokens) = 0;
  // Removes the host and its tokens and recomputes every replica list.
  virtual void remove_host_and_build(const SharedRefPtr<Host>& host) = 0;
  // Empties the ring and the host set; ids, strategies and replica lists stay.
  virtual void clear_tokens_and_hosts() = 0;

  // Stores the strategy of every row without computing lists.
  virtual void add_keyspaces(const VersionNumber& server_version,
                             const KeyspaceReplicationRows& rows) = 0;
  // The same, and a keyspace whose strategy changed gets new lists at once.
  virtual void update_keyspaces_and_build(const VersionNumber& server_version,
                                          const KeyspaceReplicationRows& rows) = 0;
  virtual void drop_keyspace(const std::string& keyspace) = 0;
  virtual void clear_replicas_and_strategies() = 0;

  // Sorts the ring and recomputes every keyspace's replica lists.
  virtual void build() = 0;

  // The replica list for the routing key: valid until the next operation that changes the map,
  // so the caller copies it at once. A list without a vector (get() null) means no replicas.
  virtual const CopyOnWriteHostVec& get_replicas(const std::string& keyspace,
                                                 StringRef routing_key) const = 0;
};

} // namespace cass

#endif
