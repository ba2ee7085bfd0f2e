/*
 * Turns a keyspace's schema row into a strategy type and a map of factors keyed by id. init reads
 * the class and options in the layout of the server version, and add_option parses each factor and
 * draws data-center ids from the caller's IdGenerator. Comparing two settings is meaningful only
 * when both used the same generator.
 */
#include "routing/token_map/replication_strategy.hpp"

#include <rapidjson/document.h>

#include <cstdint>

namespace cass {

namespace {

bool ends_with(const std::string& text, const char* suffix) {
  return StringRef(text).ends_with(StringRef(suffix));
}

} // namespace

IdGenerator::IdGenerator() {
  ids_.set_empty_key(std::string());
}

uint32_t IdGenerator::get(const std::string& name) {
  if (name.empty()) return 0;
  google::dense_hash_map<std::string, uint32_t>::const_iterator it = ids_.find(name);
  if (it != ids_.end()) return it->second;
  // Nothing is erased, so the size plus one is an unused id: with two names stored, the third gets
  // 3.
  uint32_t id = static_cast<uint32_t>(ids_.size() + 1);
  ids_[name] = id;
  return id;
}

uint32_t parse_replication_factor(StringRef text) {
  size_t i = 0;
  while (i < text.size() && ascii_isspace(text[i]))
    ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  uint64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + static_cast<uint64_t>(text[i] - '0');
    // Checked after each digit, so value stays far below the 64-bit limit; 4294967296 becomes
    // 4294967295.
    if (value > UINT32_MAX) {
      value = UINT32_MAX;
      break; // every further digit keeps it at the top
    }
  }
  uint32_t result = static_cast<uint32_t>(value);
  // The unsigned subtraction wraps: "-3" gives 4294967293, a count the replica builders cap at the
  // number of tokens or hosts.
  return negative ? static_cast<uint32_t>(0u - result) : result;
}

void ReplicationSettings::add_option(IdGenerator* dc_ids, const std::string& key,
                                     const std::string& value) {
  uint32_t count = parse_replication_factor(value);
  // Text without digits ends here too; returning before the lookup means the name takes no id.
  if (count == 0) {
    LOG_WARN("Replication factor of 0 for option %s", key.c_str());
    return;
  }
  uint32_t id = key == "replication_factor" ? 1 : dc_ids->get(key);
  if (id == 0) return; // an empty option name names no data center
  factors_[id] = ReplicationFactor(count, key);
}

// Adds to what is already held and resets nothing, so it expects a newly constructed object.
void ReplicationSettings::init(IdGenerator* dc_ids, const VersionNumber& server_version,
                               const KeyspaceReplicationRow& row) {
  std::string strategy_class;
  if (server_version < VersionNumber(3, 0, 0)) {
    if (row.has_strategy_class) strategy_class = row.strategy_class;
    if (row.has_strategy_options) {
      rapidjson::Document document;
      document.Parse(row.strategy_options.c_str(), row.strategy_options.size());
      if (!document.HasParseError() && document.IsObject()) {
        for (rapidjson::Value::ConstMemberIterator it = document.MemberBegin();
             it != document.MemberEnd(); ++it) {
          std::string key(it->name.GetString(), it->name.GetStringLength());
          std::string value;
          // Options are written as strings; a plain unsigned number is taken as its digits, and
          // anything else reads as no factor.
          if (it->value.IsString()) {
            value.assign(it->value.GetString(), it->value.GetStringLength());
          } else if (it->value.IsUint()) {
            value = std::to_string(it->value.GetUint());
          }
          add_option(dc_ids, key, value);
        }
      }
    }
  } else {
    // A new object then stays NON_REPLICATED, which lists just each token's own host.
    if (!row.has_replication) return;
    for (size_t i = 0; i < row.replication.size(); ++i) {
      const std::string& key = row.replication[i].first;
      if (key == "class") {
        strategy_class = row.replication[i].second;
      } else {
        add_option(dc_ids, key, row.replication[i].second);
      }
    }
  }

  // Matching the suffix accepts the name with or without a package prefix. Any other class leaves
  // type_ as it was.
  if (ends_with(strategy_class, "NetworkTopologyStrategy")) {
    type_ = NETWORK_TOPOLOGY_STRATEGY;
  } else if (ends_with(strategy_class, "SimpleStrategy")) {
    type_ = SIMPLE_STRATEGY;
  }
}

bool ReplicationSettings::operator==(const ReplicationSettings& other) const {
  // With equal sizes, finding each entry of one map in the other proves them equal, so no reverse
  // pass is needed.
  if (type_ != other.type_ || factors_.size() != other.factors_.size()) return false;
  for (ReplicationFactorMap::const_iterator it = factors_.begin(); it != factors_.end(); ++it) {
    ReplicationFactorMap::const_iterator found = other.factors_.find(it->first);
    if (found == other.factors_.end() || !(found->second == it->second)) return false;
  }
  return true;
}

} // namespace cass
