/*
 * Checks how a keyspace's row becomes a strategy with factors, and how these and the token ring
 * become replica lists. The first half feeds hand-made rows to ReplicationSettings::init, where
 * the server version decides which columns are read and data-center names turn into ids from an
 * IdGenerator. The second half goes through TokenMapImpl: hosts and tokens are added first, then
 * lists() adds the keyspace, builds the map and returns one list per ring position, with letters
 * for hosts.
 */
#include "routing/token_map/replication_strategy.hpp"
#include "routing/token_map/token_map_impl.hpp"

#include "routing_test_support.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using cass::HostPtr;
using cass::IdGenerator;
using cass::KeyspaceReplicationRow;
using cass::KeyspaceReplicationRows;
using cass::Murmur3Partitioner;
using cass::ReplicationSettings;
using cass::StringRef;
using cass::TokenMapImpl;
using cass::VersionNumber;
using routing_test::LogCapture;
using routing_test::make_host;

using Options = std::vector<std::pair<std::string, std::string>>;
using Names = std::vector<std::string>;

// The row form read from version 3.0 on, with the strategy class as one option among the others.
// The order of the options matters, since data centers get their ids in that order.
KeyspaceReplicationRow modern_row(const Options& options) {
  KeyspaceReplicationRow row;
  row.has_keyspace_name = true;
  row.keyspace_name = "ks";
  row.has_replication = true;
  row.replication = options;
  return row;
}

// The row form read before version 3.0, with the options as JSON text. A null argument leaves its
// column unset, which stands for a null value in the table.
KeyspaceReplicationRow legacy_row(const char* strategy_class, const char* options_json) {
  KeyspaceReplicationRow row;
  row.has_keyspace_name = true;
  row.keyspace_name = "ks";
  if (strategy_class != nullptr) {
    row.has_strategy_class = true;
    row.strategy_class = strategy_class;
  }
  if (options_json != nullptr) {
    row.has_strategy_options = true;
    row.strategy_options = options_json;
  }
  return row;
}

// ---- reading a keyspace's strategy ----

TEST(ReplicationFactorTextTest, ReadsAnUnsigned32BitNumber) {
  // Leading spaces and a plus sign are passed over, reading stops at the first character that is
  // no digit, and no digits give 0. Too large a number is held at 4294967295 and a minus sign then
  // negates modulo 2^32: -1 gives 4294967295, while -4294967296 is first held at 4294967295 and so
  // gives 1.
  struct Row {
    const char* text;
    uint32_t expected;
  } rows[] = {{"3", 3},
              {"  +7", 7},
              {"-1", 4294967295u},
              {"12abc", 12},
              {"abc", 0},
              {"", 0},
              {"4294967295", 4294967295u},
              {"99999999999999999999", 4294967295u},
              {"-4294967296", 1}};
  for (const Row& row : rows) {
    EXPECT_EQ(row.expected, cass::parse_replication_factor(StringRef(row.text))) << row.text;
  }
}

struct InitCase {
  const char* label;
  VersionNumber version;
  KeyspaceReplicationRow row;
  ReplicationSettings::Type type;
  std::vector<std::pair<uint32_t, uint32_t>> factors; // id -> count
  const char* warning;                                // expected WARN text, or null
};

class ReplicationInitTest : public ::testing::TestWithParam<InitCase> {};

TEST_P(ReplicationInitTest, ReadsClassAndFactors) {
  const InitCase& c = GetParam();
  LogCapture log(CASS_LOG_WARN);
  // New for each case, so the first data center named gets id 1 whatever ran before.
  IdGenerator dc_ids;
  ReplicationSettings settings;
  settings.init(&dc_ids, c.version, c.row);
  EXPECT_EQ(c.type, settings.type());
  EXPECT_EQ(c.factors.size(), settings.factors().size());
  for (size_t i = 0; i < c.factors.size(); ++i) {
    cass::ReplicationFactorMap::const_iterator it = settings.factors().find(c.factors[i].first);
    // Has to stop the test on a miss, as the next line would read through the end iterator.
    ASSERT_NE(settings.factors().end(), it) << "id " << c.factors[i].first;
    EXPECT_EQ(c.factors[i].second, it->second.count);
  }
  if (c.warning != nullptr) {
    EXPECT_EQ(1u, log.count(CASS_LOG_WARN, c.warning));
  } else {
    // The broken JSON rows come here too: their factors are left out without a warning.
    EXPECT_EQ(0u, log.size());
  }
}

const char* const NTS = "org.apache.cassandra.locator.NetworkTopologyStrategy";
const char* const SIMPLE = "org.apache.cassandra.locator.SimpleStrategy";

// Below 3.0 the strategy columns count, from 3.0 on the replication map: modern_without_map fills
// only the old columns and ends up non-replicated. Class and factors are read independently, so a
// missing class still leaves a factor ({1, 2} in legacy_no_class) and unreadable options leave the
// class in force. A factor of 0 is dropped with a warning, an empty option name without one. The
// simple strategy's single factor is found under id 1.
INSTANTIATE_TEST_SUITE_P(
    Rows, ReplicationInitTest,
    ::testing::Values(
        InitCase{"legacy_simple",
                 VersionNumber(2, 1, 0),
                 legacy_row(SIMPLE, "{\"replication_factor\":\"3\"}"),
                 ReplicationSettings::SIMPLE_STRATEGY,
                 {{1, 3}},
                 nullptr},
        InitCase{"legacy_null_options",
                 VersionNumber(2, 1, 0),
                 legacy_row(SIMPLE, nullptr),
                 ReplicationSettings::SIMPLE_STRATEGY,
                 {},
                 nullptr},
        InitCase{"legacy_bad_json",
                 VersionNumber(2, 1, 0),
                 legacy_row(NTS, "{\"dc1\":"),
                 ReplicationSettings::NETWORK_TOPOLOGY_STRATEGY,
                 {},
                 nullptr},
        InitCase{"legacy_json_not_an_object",
                 VersionNumber(2, 2, 0),
                 legacy_row(NTS, "[\"3\"]"),
                 ReplicationSettings::NETWORK_TOPOLOGY_STRATEGY,
                 {},
                 nullptr},
        InitCase{"legacy_no_class",
                 VersionNumber(2, 1, 0),
                 legacy_row(nullptr, "{\"dc1\":\"2\"}"),
                 ReplicationSettings::NON_REPLICATED,
                 {{1, 2}},
                 nullptr},
        // The data-center ids are handed out in option order: dc1 1, dc2 2.
        InitCase{"modern_nts",
                 VersionNumber(3, 0, 0),
                 modern_row({{"class", NTS}, {"dc1", "3"}, {"dc2", "2"}}),
                 ReplicationSettings::NETWORK_TOPOLOGY_STRATEGY,
                 {{1, 3}, {2, 2}},
                 nullptr},
        InitCase{"modern_zero_factor",
                 VersionNumber(3, 11, 4),
                 modern_row({{"class", NTS}, {"dc1", "3"}, {"dc2", "0"}}),
                 ReplicationSettings::NETWORK_TOPOLOGY_STRATEGY,
                 {{1, 3}},
                 "Replication factor of 0 for option dc2"},
        InitCase{"modern_other_class",
                 VersionNumber(3, 0, 0),
                 modern_row({{"class", "org.apache.cassandra.locator.LocalStrategy"}}),
                 ReplicationSettings::NON_REPLICATED,
                 {},
                 nullptr},
        InitCase{"modern_lower_case_class",
                 VersionNumber(3, 0, 0),
                 modern_row({{"class", "networktopologystrategy"}, {"dc1", "3"}}),
                 ReplicationSettings::NON_REPLICATED,
                 {{1, 3}},
                 nullptr},
        InitCase{"modern_without_map",
                 VersionNumber(4, 0, 0),
                 legacy_row(SIMPLE, "{\"replication_factor\":\"3\"}"),
                 ReplicationSettings::NON_REPLICATED,
                 {},
                 nullptr},
        // An empty option name names no data center (it would be the id table's empty key).
        InitCase{"modern_empty_option_name",
                 VersionNumber(3, 0, 0),
                 modern_row({{"class", NTS}, {"", "3"}, {"dc1", "2"}}),
                 ReplicationSettings::NETWORK_TOPOLOGY_STRATEGY,
                 {{1, 2}},
                 nullptr}),
    [](const ::testing::TestParamInfo<InitCase>& info) { return std::string(info.param.label); });

// Asking for the empty name first uses up no number, as dc1 still gets 1. A known name gets its
// old id back, and names that differ only in case are different names.
TEST(IdGeneratorTest, HandsOutIdsInOrderAndNeverStoresTheEmptyName) {
  IdGenerator ids;
  EXPECT_EQ(0u, ids.get(""));
  EXPECT_EQ(1u, ids.get("dc1"));
  EXPECT_EQ(2u, ids.get("dc2"));
  EXPECT_EQ(1u, ids.get("dc1"));
  EXPECT_EQ(0u, ids.get(""));
  EXPECT_EQ(3u, ids.get("DC1"));
}

// ---- replica lists ----

// One ring, one keyspace, and the replica list of every ring position by address letter.
class ReplicaListTest : public ::testing::Test {
protected:
  // Keeps the letter under the host's address, because lists() gets hosts back and has to name
  // them. Call it for each host before lists(), which builds the map.
  void add(const char* name, const HostPtr& host, const std::vector<std::string>& tokens) {
    names[host->address_text()] = name;
    map.add_host(host, cass::TokenMap::TokenTexts(tokens.begin(), tokens.end()));
  }

  std::vector<Names> lists(const Options& options) {
    map.add_keyspaces(VersionNumber(3, 0, 0), KeyspaceReplicationRows(1, modern_row(options)));
    map.build();
    std::vector<Names> result;
    const TokenMapImpl<Murmur3Partitioner>::TokenReplicasVec* replicas = map.replicas("ks");
    // A keyspace without replica lists gives an empty result, which a test can compare like any
    // other.
    if (replicas == nullptr) return result;
    for (size_t i = 0; i < replicas->size(); ++i) {
      Names list;
      const cass::HostVec& hosts = *(*replicas)[i].second;
      for (size_t j = 0; j < hosts.size(); ++j)
        list.push_back(names[hosts[j]->address_text()]);
      result.push_back(list);
    }
    return result;
  }

  std::map<std::string, std::string> names;
  TokenMapImpl<Murmur3Partitioner> map;
};

// There is one list per token, in token order, starting with the token's owner. For token 4 the
// walk takes C, wraps to A at 1, passes over A at 2 and ends with B at 3.
TEST_F(ReplicaListTest, SimpleListsHoldDistinctHostsAlongTheRing) {
  add("A", make_host("127.0.0.1"), {"1", "2"});
  add("B", make_host("127.0.0.2"), {"3"});
  add("C", make_host("127.0.0.3"), {"4"});
  // A's two tokens lie together: the second is passed over.
  EXPECT_EQ(
      std::vector<Names>({{"A", "B", "C"}, {"A", "B", "C"}, {"B", "C", "A"}, {"C", "A", "B"}}),
      lists({{"class", SIMPLE}, {"replication_factor", "3"}}));
}

// Asking for 5 with 2 hosts gives 2. From token 3 the walk takes A, wraps to token 1, which is A
// again, and takes B at 2.
TEST_F(ReplicaListTest, SimpleFactorIsCappedByTheDistinctHosts) {
  add("A", make_host("127.0.0.1"), {"1", "3"});
  add("B", make_host("127.0.0.2"), {"2"});
  EXPECT_EQ(std::vector<Names>({{"A", "B"}, {"B", "A"}, {"A", "B"}}),
            lists({{"class", SIMPLE}, {"replication_factor", "5"}}));
}

// A class that is neither simple nor network topology leaves each token to its owner alone. A's
// list comes twice because lists belong to tokens, not hosts.
TEST_F(ReplicaListTest, NonReplicatedListsHoldTheOwner) {
  add("A", make_host("127.0.0.1"), {"1", "2"});
  add("B", make_host("127.0.0.2"), {"3"});
  EXPECT_EQ(std::vector<Names>({{"A"}, {"A"}, {"B"}}), lists({{"class", "EverywhereStrategy"}}));
}

// With a single rack the first host already covers all racks, so no host is parked and the lists
// equal those of the simple strategy on the same ring.
TEST_F(ReplicaListTest, NetworkTopologyWithOneRackTakesDistinctHostsInRingOrder) {
  add("A", make_host("127.0.0.1", "dc1", "r1"), {"1", "2"});
  add("B", make_host("127.0.0.2", "dc1", "r1"), {"3"});
  add("C", make_host("127.0.0.3", "dc1", "r1"), {"4"});
  EXPECT_EQ(
      std::vector<Names>({{"A", "B", "C"}, {"A", "B", "C"}, {"B", "C", "A"}, {"C", "A", "B"}}),
      lists({{"class", NTS}, {"dc1", "3"}}));
}

// Token 4 shows the order of the queue: D takes r1, A and then B are parked, C brings in r2, and
// the third place goes to A, parked first.
TEST_F(ReplicaListTest, NetworkTopologySpreadsOverRacksFirst) {
  add("A", make_host("127.0.0.1", "dc1", "r1"), {"1"});
  add("B", make_host("127.0.0.2", "dc1", "r1"), {"2"});
  add("C", make_host("127.0.0.3", "dc1", "r2"), {"3"});
  add("D", make_host("127.0.0.4", "dc1", "r1"), {"4"});
  // Token 1: A, B parked (r1 seen), C completes the racks, then B from the queue.
  EXPECT_EQ(
      std::vector<Names>({{"A", "C", "B"}, {"B", "C", "D"}, {"C", "D", "A"}, {"D", "C", "A"}}),
      lists({{"class", NTS}, {"dc1", "3"}}));
}

TEST_F(ReplicaListTest, NetworkTopologyParkedDuplicatesAreNotTakenTwice) {
  // A's second token is met while r1 is still the only rack seen: it is not parked as a second
  // copy of A.
  add("A", make_host("127.0.0.1", "dc1", "r1"), {"1", "2"});
  add("B", make_host("127.0.0.2", "dc1", "r1"), {"3"});
  add("C", make_host("127.0.0.3", "dc1", "r2"), {"4"});
  std::vector<Names> result = lists({{"class", NTS}, {"dc1", "3"}});
  ASSERT_EQ(4u, result.size());
  EXPECT_EQ(Names({"A", "C", "B"}), result[0]);
  EXPECT_EQ(Names({"A", "C", "B"}), result[1]);
  EXPECT_EQ(Names({"B", "C", "A"}), result[2]);
  // C and A cover both racks before A's token 2 comes up; it must still be passed over as a host
  // already taken, which leaves the third place to B.
  EXPECT_EQ(Names({"C", "A", "B"}), result[3]);
}

// A host is passed over once its data center has its share: from token 4, Y fills dc2's one place,
// so X at token 2 is skipped and B completes dc1.
TEST_F(ReplicaListTest, NetworkTopologyCapsEachDatacenterAndCombinesThem) {
  add("A", make_host("127.0.0.1", "dc1", "r1"), {"1"});
  add("X", make_host("127.0.0.11", "dc2", "r1"), {"2"});
  add("B", make_host("127.0.0.2", "dc1", "r1"), {"3"});
  add("Y", make_host("127.0.0.12", "dc2", "r1"), {"4"});
  // dc1 asks for 5 (capped at its 2 hosts), dc2 for 1.
  EXPECT_EQ(
      std::vector<Names>({{"A", "X", "B"}, {"X", "B", "A"}, {"B", "Y", "A"}, {"Y", "A", "B"}}),
      lists({{"class", NTS}, {"dc1", "5"}, {"dc2", "1"}}));
}

// A data center without nodes does not keep dc1 from getting its lists, and the warning comes once
// for the build, not once for each of the two tokens.
TEST_F(ReplicaListTest, NetworkTopologyWarnsOfDatacentersWithoutNodes) {
  LogCapture log(CASS_LOG_WARN);
  add("A", make_host("127.0.0.1", "dc1", "r1"), {"1"});
  add("B", make_host("127.0.0.2", "dc1", "r1"), {"2"});
  EXPECT_EQ(std::vector<Names>({{"A"}, {"B"}}),
            lists({{"class", NTS}, {"dc1", "1"}, {"dc9", "2"}}));
  EXPECT_EQ(1u, log.count(CASS_LOG_WARN,
                          "No nodes in datacenter 'dc9'. Check your replication strategies."));
}

// The only data center asked for has no hosts that count, so unlike the dc9 case above nothing is
// left to build lists from.
TEST_F(ReplicaListTest, NetworkTopologyIgnoresHostsWithoutRackNames) {
  LogCapture log(CASS_LOG_WARN);
  add("A", make_host("127.0.0.1", "dc1", ""), {"1"});
  add("B", make_host("127.0.0.2", "dc1", ""), {"2"});
  // The data center has no counted hosts: no lists at all.
  EXPECT_TRUE(lists({{"class", NTS}, {"dc1", "2"}}).empty());
  EXPECT_EQ(1u, log.count(CASS_LOG_WARN, "No nodes in datacenter 'dc1'"));
}

// The target cannot be reached, so the walk has to end after one turn of the ring with the two
// hosts it found.
TEST_F(ReplicaListTest, HostWithoutTokensCountsButNeverAppears) {
  add("A", make_host("127.0.0.1", "dc1", "r1"), {"1"});
  add("B", make_host("127.0.0.2", "dc1", "r1"), {"2"});
  add("Z", make_host("127.0.0.9", "dc1", "r1"), {});
  // Target min(3, 3 counted hosts) = 3, but only A and B hold ring positions.
  EXPECT_EQ(std::vector<Names>({{"A", "B"}, {"B", "A"}}), lists({{"class", NTS}, {"dc1", "3"}}));
}

} // namespace
