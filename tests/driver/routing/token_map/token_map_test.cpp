/*
 * Checks how partitioners turn routing keys and token texts into ring tokens, and how a token map
 * turns hosts, keyspace rows and keys into replica lists. The partitioner tests call the static
 * hash and from_string functions alone and compare with known values. The ring tests fill a
 * TokenMapImpl through add_host and add_keyspaces, then call build, after which the ring is sorted
 * and lookups give replicas; the calls ending in _and_build change a map and rebuild it in one
 * step. Two fixtures give each test a new map and new hosts. The last test reads token texts out
 * of encoded collection values.
 */
#include "routing/token_map/token_map.hpp"
#include "routing/token_map/token_map_impl.hpp"
#include "values/value.hpp"

#include "routing_test_support.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using cass::ByteOrderedPartitioner;
using cass::HostPtr;
using cass::KeyspaceReplicationRow;
using cass::KeyspaceReplicationRows;
using cass::Murmur3Partitioner;
using cass::RandomPartitioner;
using cass::StringRef;
using cass::TokenMap;
using cass::TokenMapImpl;
using routing_test::LogCapture;
using routing_test::make_host;
using routing_test::texts;

// The pairs keep the order they are written in, so a test can change one option by its index, as
// the replication factor at index 1 in the keyspace rebuild test.
typedef std::vector<std::pair<std::string, std::string>> Options;

// Both has_ flags are set because a row carries the presence of a column apart from its value; a
// test clears a flag afterwards to imitate a column that could not be read.
KeyspaceReplicationRow replication_row(const std::string& keyspace, const Options& options) {
  KeyspaceReplicationRow row;
  row.has_keyspace_name = true;
  row.keyspace_name = keyspace;
  row.has_replication = true;
  row.replication = options;
  return row;
}

KeyspaceReplicationRows rows_of(const KeyspaceReplicationRow& row) {
  return KeyspaceReplicationRows(1, row);
}

const cass::VersionNumber V3(3, 0, 0);

// Meant to be used inside the call that takes the result. The strings of a braced argument are
// temporaries that last until the end of that full expression, so a result kept longer could
// outlive them if its elements only refer to the text.
cass::TokenMap::TokenTexts tokens_of(const std::vector<std::string>& tokens) {
  return cass::TokenMap::TokenTexts(tokens.begin(), tokens.end());
}

// ---- partitioners ----

struct HashCase {
  const char* label;
  // A std::string rather than a C string, because keys may hold zero bytes: the key of
  // one_block_and_tail starts with one and would otherwise have length 0.
  std::string key;
  int64_t expected;
};

// Returns count consecutive byte values starting at first. The sum must stay within 0xff for the
// run not to wrap; byte_run(0x80, 15) gives 0x80 to 0x8e, which are all negative where char is
// signed.
std::string byte_run(int first, int count) {
  std::string bytes;
  for (int i = 0; i < count; ++i)
    bytes.push_back(static_cast<char>(first + i));
  return bytes;
}

class Murmur3HashTest : public ::testing::TestWithParam<HashCase> {};

TEST_P(Murmur3HashTest, HashesTheRoutingKey) {
  EXPECT_EQ(GetParam().expected, Murmur3Partitioner::hash(StringRef(GetParam().key)));
}

// The hash works on 16-byte blocks and then on a tail, so the lengths matter. Fifteen bytes is the
// longest key without a full block, and here each tail byte has its high bit set; twenty bytes
// make one block and a tail of four. The labels become part of the test names, so they must be
// unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Vectors, Murmur3HashTest,
    ::testing::Values(HashCase{"abc", "abc", -5434086359492102041LL},
                      // A tail byte of 0x80 or more is sign-extended; read unsigned it would
                      // give 5177511712917721324.
                      HashCase{"byte_ff", std::string(1, '\xff'), -4442228696663692417LL},
                      HashCase{"fifteen_high_bytes", byte_run(0x80, 15), 63099782945186636LL},
                      HashCase{"one_block_and_tail", byte_run(0x00, 20), -6642154758453422773LL},
                      HashCase{"empty", std::string(), 0}),
    [](const ::testing::TestParamInfo<HashCase>& info) { return std::string(info.param.label); });

TEST(RandomPartitionerTest, HashIsTheAbsoluteValueOfTheDigest) {
  // MD5("abc") = 900150983cd24fb0d6963f7d28e17f72 has its top bit set: the token is its negation.
  RandomPartitioner::Token token = RandomPartitioner::hash(StringRef("abc"));
  // Negation in two's complement inverts both halves and adds 1 to the low one:
  // ~0x900150983cd24fb0 is 0x6ffeaf67c32db04f. The low half of the digest is not zero, so the
  // added 1 does not carry into the high half.
  EXPECT_EQ(0x6ffeaf67c32db04fULL, token.hi);
  EXPECT_EQ(0x2969c082d71e808eULL, token.lo);
  // MD5("") = d41d8cd98f00b204e9800998ecf8427e: top bit set as well; a digest below 2^127 stays.
  RandomPartitioner::Token empty = RandomPartitioner::hash(StringRef(""));
  EXPECT_EQ(~0xd41d8cd98f00b204ULL, empty.hi);
  EXPECT_EQ(~0xe9800998ecf8427eULL + 1, empty.lo);
}

struct Murmur3TextCase {
  const char* label;
  const char* text;
  int64_t expected;
};

class Murmur3FromStringTest : public ::testing::TestWithParam<Murmur3TextCase> {};

TEST_P(Murmur3FromStringTest, ParsesLeniently) {
  EXPECT_EQ(GetParam().expected, Murmur3Partitioner::from_string(StringRef(GetParam().text)));
}

// Leading blanks and a minus sign are accepted, a plus sign is not, and reading stops at the first
// character that is not a digit. No digits at all gives 0. Values too large wrap modulo 2^64:
// 18446744073709551617 is 2^64 + 1 and gives 1.
INSTANTIATE_TEST_SUITE_P(
    Rows, Murmur3FromStringTest,
    ::testing::Values(Murmur3TextCase{"smallest", " -9223372036854775808", INT64_MIN},
                      Murmur3TextCase{"largest", "9223372036854775807", INT64_MAX},
                      Murmur3TextCase{"trailing_text", "12abc", 12},
                      Murmur3TextCase{"plus_sign", "+5", 0},
                      Murmur3TextCase{"not_a_number", "abc", 0}, Murmur3TextCase{"empty", "", 0},
                      Murmur3TextCase{"wraps", "18446744073709551617", 1},
                      Murmur3TextCase{"all_blanks_then_minus", "\t\n\v\f\r -42", -42}),
    [](const ::testing::TestParamInfo<Murmur3TextCase>& info) {
      return std::string(info.param.label);
    });

struct RandomTextCase {
  const char* label;
  const char* text;
  // The expected 128-bit token is hi * 2^64 + lo, so the text 18446744073709551616, which is 2^64,
  // has hi 1 and lo 0.
  uint64_t hi;
  uint64_t lo;
};

class RandomFromStringTest : public ::testing::TestWithParam<RandomTextCase> {};

TEST_P(RandomFromStringTest, ParsesModulo2To128) {
  RandomPartitioner::Token token = RandomPartitioner::from_string(StringRef(GetParam().text));
  EXPECT_EQ(GetParam().hi, token.hi);
  EXPECT_EQ(GetParam().lo, token.lo);
}

// The largest row is 2^128 - 1, which fills both halves, and the wraps row is 2^128 + 1, which
// leaves 1. Unlike the Murmur3 parser, this one takes no minus sign: "-5" stops at its first
// character and gives 0.
INSTANTIATE_TEST_SUITE_P(
    Rows, RandomFromStringTest,
    ::testing::Values(RandomTextCase{"two_to_127", "170141183460469231731687303715884105728",
                                     0x8000000000000000ULL, 0},
                      RandomTextCase{"carry_into_hi", "18446744073709551616", 1, 0},
                      RandomTextCase{"largest", "340282366920938463463374607431768211455",
                                     UINT64_MAX, UINT64_MAX},
                      RandomTextCase{"wraps", "340282366920938463463374607431768211457", 0, 1},
                      RandomTextCase{"no_sign", "-5", 0, 0},
                      RandomTextCase{"blank_first", "  42x", 0, 42}),
    [](const ::testing::TestParamInfo<RandomTextCase>& info) {
      return std::string(info.param.label);
    });

TEST(ByteOrderedPartitionerTest, TokenTextsAreHexAndKeysAreBytes) {
  // The mixed case in "aB" shows that hex digits are accepted in both cases.
  EXPECT_EQ(ByteOrderedPartitioner::Token({0x00, 0xab, 0x7f}),
            ByteOrderedPartitioner::from_string(StringRef("00aB7f")));
  // Decoding stops at the first pair that is not hex; a lone last digit is dropped.
  EXPECT_EQ(ByteOrderedPartitioner::Token({0x12}),
            ByteOrderedPartitioner::from_string(StringRef("12zz34")));
  EXPECT_EQ(ByteOrderedPartitioner::Token({0x12}),
            ByteOrderedPartitioner::from_string(StringRef("123")));
  EXPECT_TRUE(ByteOrderedPartitioner::from_string(StringRef("")).empty());

  EXPECT_EQ(ByteOrderedPartitioner::Token({'a', 'b'}),
            ByteOrderedPartitioner::hash(StringRef("ab")));
  // A key that is a prefix of another sorts before it, as in a plain lexicographic order.
  EXPECT_LT(ByteOrderedPartitioner::hash(StringRef("ab")),
            ByteOrderedPartitioner::hash(StringRef("abc")));
  // Bytes must compare as unsigned values. Compared as signed chars, 0x80 would be -128 and sort
  // before 0x7f, and the ring order would be wrong.
  EXPECT_LT(ByteOrderedPartitioner::hash(StringRef("\x7f")),
            ByteOrderedPartitioner::hash(StringRef("\x80")));
}

TEST(TokenMapTest, PartitionerIsChosenBySuffix) {
  LogCapture log(CASS_LOG_WARN);
  const char* supported[] = {"org.apache.cassandra.dht.Murmur3Partitioner", "Murmur3Partitioner",
                             "org.apache.cassandra.dht.RandomPartitioner",
                             "ByteOrderedPartitioner"};
  for (const char* name : supported) {
    cass::ScopedPtr<TokenMap> map(TokenMap::from_partitioner(StringRef(name)));
    EXPECT_TRUE(map) << name;
  }
  // Only whether the cast succeeds is checked, because the temporary ScopedPtr frees the map at
  // the end of the expression.
  EXPECT_TRUE(dynamic_cast<TokenMapImpl<Murmur3Partitioner>*>(
      cass::ScopedPtr<TokenMap>(TokenMap::from_partitioner(StringRef("Murmur3Partitioner")))
          .get()));
  // Must come before the unsupported names below, each of which logs one warning and brings the
  // total to 2.
  EXPECT_EQ(0u, log.size());

  // The match is case-sensitive, and a name that merely ends in "Partitioner" is not enough. A
  // null return leaves nothing to free, so no ScopedPtr is needed here.
  EXPECT_EQ(nullptr, TokenMap::from_partitioner(StringRef("murmur3partitioner")));
  EXPECT_EQ(nullptr,
            TokenMap::from_partitioner(StringRef("org.example.OrderPreservingPartitioner")));
  EXPECT_EQ(1u, log.count(CASS_LOG_WARN, "Unsupported partitioner class 'murmur3partitioner'"));
  EXPECT_EQ(2u, log.size());
}

// ---- the ring ----

class ByteOrderedRingTest : public ::testing::Test {
protected:
  // With LocalStrategy each replica list holds just the host at the ring position found, so the
  // tests can read the position straight from the single address returned.
  void SetUp() override {
    // Hex token texts 0a, 14, 1e: tokens 10, 20, 30. A routing key is its own token.
    map.add_host(a, tokens_of({"0a"}));
    map.add_host(b, tokens_of({"14"}));
    map.add_host(c, tokens_of({"1e"}));
    map.add_keyspaces(V3, rows_of(replication_row("ks", {{"class", "LocalStrategy"}})));
    map.build();
  }

  // Gives an empty vector when there is no list for the key, so that a failed lookup shows up as a
  // mismatch instead of a null dereference.
  std::vector<std::string> replicas_for(const std::string& key) {
    const cass::CopyOnWriteHostVec& replicas = map.get_replicas("ks", key);
    if (replicas.get() == nullptr) return std::vector<std::string>();
    return texts(*replicas);
  }

  HostPtr a = make_host("127.0.0.1");
  HostPtr b = make_host("127.0.0.2");
  HostPtr c = make_host("127.0.0.3");
  TokenMapImpl<ByteOrderedPartitioner> map;
};

TEST_F(ByteOrderedRingTest, LookupTakesTheNextRingPositionAndWraps) {
  struct Row {
    std::string key;
    const char* owner;
  } rows[] = {{"\x0f", "127.0.0.2"},
              {"\x14", "127.0.0.3"}, // equal to a ring token: the next position
              {"\x23", "127.0.0.1"}, // past the last token: wraps
              {"\x05", "127.0.0.1"},
              {"", "127.0.0.1"}};
  // Key 0x0f is 15, and the first token above it is 20, owned by b. Key 0x14 is exactly 20, so the
  // lookup moves on to 30 and c. Key 0x23 is 35, above the last token, and wraps to 10 and a. The
  // empty key sorts before each token and also lands on a.
  for (const Row& row : rows) {
    EXPECT_EQ(std::vector<std::string>({row.owner}), replicas_for(row.key))
        << "key byte " << (row.key.empty() ? -1 : static_cast<int>(row.key[0]));
  }
}

TEST_F(ByteOrderedRingTest, UnknownOrEmptyKeyspacesHaveNoReplicas) {
  EXPECT_EQ(nullptr, map.get_replicas("other", "\x0f").get());
  EXPECT_EQ(nullptr, map.get_replicas("", "\x0f").get());
  EXPECT_EQ(nullptr, map.get_replicas(std::string(1, '\0'), "\x0f").get());

  // A simple strategy without a factor produces no lists.
  map.update_keyspaces_and_build(
      V3, rows_of(replication_row("nofactor", {{"class", "SimpleStrategy"}})));
  EXPECT_EQ(nullptr, map.get_replicas("nofactor", "\x0f").get());

  map.drop_keyspace("ks");
  EXPECT_EQ(nullptr, map.get_replicas("ks", "\x0f").get());
  // Dropping an unknown or empty name has no result to compare; the test passes as long as the
  // calls return normally.
  map.drop_keyspace("never");
  map.drop_keyspace("");
}

TEST_F(ByteOrderedRingTest, HeldListsSurviveRebuilds) {
  // Kept by value, so this handle holds on to the list on its own. Removing b and then clearing
  // the replicas must change only what the map returns next, not the contents of a list a caller
  // already has.
  cass::CopyOnWriteHostVec held = map.get_replicas("ks", "\x0f");
  map.remove_host_and_build(b);
  map.clear_replicas_and_strategies();
  ASSERT_NE(nullptr, held.get());
  EXPECT_EQ(std::vector<std::string>({"127.0.0.2"}), texts(*held));
  EXPECT_EQ(nullptr, map.get_replicas("ks", "\x0f").get());
}

class Murmur3RingTest : public ::testing::Test {
protected:
  // Copies the ring into plain token and address pairs in ring order, so that a whole ring can be
  // compared in one expectation and printed when it differs.
  std::vector<std::pair<int64_t, std::string>> ring() const {
    std::vector<std::pair<int64_t, std::string>> result;
    for (size_t i = 0; i < map.tokens().size(); ++i) {
      result.push_back(
          std::make_pair(map.tokens()[i].first, map.tokens()[i].second->address_text()));
    }
    return result;
  }

  // The tokens are added out of order on purpose; the caller decides whether to build, and so
  // whether the ring gets sorted.
  void add_abc() {
    map.add_host(a, tokens_of({"30"}));
    map.add_host(b, tokens_of({"10"}));
    map.add_host(c, tokens_of({"20"}));
  }

  typedef std::vector<std::pair<int64_t, std::string>> Ring;
  HostPtr a = make_host("127.0.0.1");
  HostPtr b = make_host("127.0.0.2");
  HostPtr c = make_host("127.0.0.3");
  HostPtr d = make_host("127.0.0.4");
  TokenMapImpl<Murmur3Partitioner> map;
};

TEST_F(Murmur3RingTest, UpdateMergesIntoTheSortedRing) {
  map.add_host(a, tokens_of({"10"}));
  map.add_host(b, tokens_of({"20"}));
  map.add_host(c, tokens_of({"30"}));
  map.build();

  map.update_host_and_build(d, tokens_of({"15"}));
  EXPECT_EQ(Ring({{10, "127.0.0.1"}, {15, "127.0.0.4"}, {20, "127.0.0.2"}, {30, "127.0.0.3"}}),
            ring());

  // An update replaces the tokens of a host: b loses 20 and gains 5 and 25. The new tokens come
  // unsorted and must still land in their places on both sides of the existing entries.
  map.update_host_and_build(b, tokens_of({"25", "5"}));
  EXPECT_EQ(Ring({{5, "127.0.0.2"},
                  {10, "127.0.0.1"},
                  {15, "127.0.0.4"},
                  {25, "127.0.0.2"},
                  {30, "127.0.0.3"}}),
            ring());

  // An equal token: the entry already in the ring stays first.
  map.update_host_and_build(d, tokens_of({"10"}));
  EXPECT_EQ(Ring({{5, "127.0.0.2"},
                  {10, "127.0.0.1"},
                  {10, "127.0.0.4"},
                  {25, "127.0.0.2"},
                  {30, "127.0.0.3"}}),
            ring());
  EXPECT_EQ(4u, map.hosts().size());
}

TEST_F(Murmur3RingTest, UpdateBeforeAnyBuildSortsTheRingFirst) {
  add_abc(); // ring [30 A, 10 B, 20 C], never sorted
  // Merging new tokens is only correct into a sorted ring. Putting 15 into 30, 10, 20 as it stands
  // would leave the ring out of order, and lookups that rely on the order would pick wrong
  // positions.
  map.update_host_and_build(d, tokens_of({"15"}));
  EXPECT_EQ(Ring({{10, "127.0.0.2"}, {15, "127.0.0.4"}, {20, "127.0.0.3"}, {30, "127.0.0.1"}}),
            ring());
}

TEST_F(Murmur3RingTest, RemoveKeepsTheRestInOrder) {
  map.add_host(a, tokens_of({"10", "40"}));
  map.add_host(b, tokens_of({"20"}));
  map.add_host(c, tokens_of({"30"}));
  map.build();
  // Host a owns both the first and the last token, so the removal has to take out entries at
  // either end and keep the middle untouched.
  map.remove_host_and_build(a);
  EXPECT_EQ(Ring({{20, "127.0.0.2"}, {30, "127.0.0.3"}}), ring());
  EXPECT_EQ(2u, map.hosts().size());

  // A host the map does not know changes nothing.
  map.remove_host_and_build(d);
  EXPECT_EQ(Ring({{20, "127.0.0.2"}, {30, "127.0.0.3"}}), ring());
}

TEST_F(Murmur3RingTest, AddingTwiceDoublesTheTokensAndClearEmptiesTheRing) {
  map.add_host(a, tokens_of({"10"}));
  // add_host appends tokens without looking for those the host already has, unlike
  // update_host_and_build, which replaces them. The hosts are kept by address, so their number
  // stays 1 while the ring holds token 10 twice.
  map.add_host(a, tokens_of({"10"}));
  map.build();
  EXPECT_EQ(Ring({{10, "127.0.0.1"}, {10, "127.0.0.1"}}), ring());
  EXPECT_EQ(1u, map.hosts().size());

  map.clear_tokens_and_hosts();
  EXPECT_TRUE(map.tokens().empty());
  EXPECT_TRUE(map.hosts().empty());
}

TEST_F(Murmur3RingTest, ANewHostObjectForAnAddressReplacesTheOldOne) {
  // A node whose rack changed arrives as a new Host object: the map must not keep ring entries
  // that point at an object it no longer holds.
  map.add_host(a, tokens_of({"10"}));
  map.build();
  HostPtr moved = make_host("127.0.0.1", "dc1", "r2");
  map.add_host(moved, tokens_of({"20"}));
  map.build();
  ASSERT_EQ(2u, map.tokens().size());
  // The entry for token 10 was made for the old object and must now point at moved, next to the
  // new entry for 20. Addresses alone would not show the difference, since both objects have the
  // same one, so raw pointers are compared.
  EXPECT_EQ(moved.get(), map.tokens()[0].second);
  EXPECT_EQ(moved.get(), map.tokens()[1].second);
  EXPECT_EQ(moved.get(), map.hosts().find(moved->address())->second.get());

  HostPtr again = make_host("127.0.0.1", "dc1", "r3");
  map.update_host_and_build(again, tokens_of({"5"}));
  // The update replaces both earlier tokens with 5, while the add before it kept the old one.
  ASSERT_EQ(1u, map.tokens().size());
  EXPECT_EQ(again.get(), map.tokens()[0].second);
  EXPECT_EQ(again.get(), map.hosts().find(again->address())->second.get());
}

TEST_F(Murmur3RingTest, HostsGetStableIdsForTheirNames) {
  HostPtr h1 = make_host("127.0.0.1", "dc1", "r1");
  HostPtr h2 = make_host("127.0.0.2", "dc2", "r1");
  HostPtr h3 = make_host("127.0.0.3", "dc1", "");
  map.add_host(h1, tokens_of({"1"}));
  map.add_host(h2, tokens_of({"2"}));
  map.add_host(h3, tokens_of({"3"}));
  // Ids are written into the host by add_host and count up from 1 in the order names are first
  // seen, separately for data centers and racks. The rack name "r1" gets id 1 in both data
  // centers, because the rack id depends on the name alone. An empty name gets 0 and uses up no
  // id.
  EXPECT_EQ(1u, h1->dc_id());
  EXPECT_EQ(1u, h1->rack_id());
  EXPECT_EQ(2u, h2->dc_id());
  EXPECT_EQ(1u, h2->rack_id());
  EXPECT_EQ(1u, h3->dc_id());
  EXPECT_EQ(0u, h3->rack_id());

  // Ids outlive clearing.
  map.clear_tokens_and_hosts();
  HostPtr h4 = make_host("127.0.0.4", "dc2", "r9");
  map.add_host(h4, tokens_of({"4"}));
  // dc2 keeps the id 2 it had before the clear, and r9 is the second rack name seen, so it gets 2
  // as well.
  EXPECT_EQ(2u, h4->dc_id());
  EXPECT_EQ(2u, h4->rack_id());
}

TEST_F(Murmur3RingTest, KeyspaceRebuildsOnlyWhenTheStrategyChanges) {
  add_abc();
  map.build();
  // Started after build so that the debug message of the build is not captured.
  LogCapture log(CASS_LOG_DEBUG);
  KeyspaceReplicationRows rows =
      rows_of(replication_row("ks", {{"class", "org.apache.cassandra.locator.SimpleStrategy"},
                                     {"replication_factor", "1"}}));
  map.update_keyspaces_and_build(V3, rows);
  EXPECT_EQ(1u, log.count(CASS_LOG_DEBUG, "Updated token map with keyspace 'ks'"));
  ASSERT_NE(nullptr, map.replicas("ks"));
  // One entry per ring token, whatever the replication factor.
  EXPECT_EQ(3u, map.replicas("ks")->size());

  log.clear();
  map.update_keyspaces_and_build(V3, rows);
  // The same rows again must give no message, which shows that an unchanged strategy is not
  // rebuilt.
  EXPECT_EQ(0u, log.size());

  // Index 1 is replication_factor. Raising it from 1 to 2 makes the strategy differ, so the
  // keyspace is rebuilt and the list at each position grows to two hosts.
  rows[0].replication[1].second = "2";
  map.update_keyspaces_and_build(V3, rows);
  EXPECT_EQ(1u, log.count(CASS_LOG_DEBUG, "Updated token map with keyspace 'ks'"));
  EXPECT_EQ(2u, (*map.replicas("ks"))[0].second->size());
}

TEST_F(Murmur3RingTest, KeyspaceRowsWithoutUsableNamesAreSkipped) {
  add_abc();
  LogCapture log(CASS_LOG_ERROR);
  // Three equal rows, of which two are spoiled below. The one without a name logs an error, the
  // one with an empty name is passed over without that message, and the third must still be stored
  // even though it comes after them.
  KeyspaceReplicationRows rows(3, replication_row("ks", {{"class", "LocalStrategy"}}));
  rows[0].has_keyspace_name = false;
  rows[1].keyspace_name = ""; // the tables' empty key
  map.add_keyspaces(V3, rows);
  map.build();
  EXPECT_EQ(1u, log.count(CASS_LOG_ERROR, "Unable to get column value for 'keyspace_name'"));
  EXPECT_NE(nullptr, map.strategy("ks"));
}

TEST_F(Murmur3RingTest, BuildLogsItsSizesAtDebug) {
  add_abc();
  LogCapture log(CASS_LOG_DEBUG);
  map.build();
  EXPECT_EQ(1u, log.count(CASS_LOG_DEBUG, "Built token map with 3 hosts and 3 tokens in"));
  // Each step starts from the sizes left by the one before: three hosts with one token each, then
  // two of each after a is gone, then three hosts and 2 + 2 = 4 tokens when a returns with two.
  map.remove_host_and_build(a);
  EXPECT_EQ(1u, log.count(CASS_LOG_DEBUG,
                          "Removed host 127.0.0.1 from token map. Rebuilt token map with 2 hosts "
                          "and 2 tokens in"));
  map.update_host_and_build(a, tokens_of({"5", "6"}));
  EXPECT_EQ(1u, log.count(CASS_LOG_DEBUG,
                          "Updated token map with host 127.0.0.1 (2 tokens). Rebuilt token map "
                          "with 3 hosts and 4 tokens in"));
}

TEST(TokenMapLookupTest, Murmur3RoutingKeyFindsItsReplicas) {
  // Ring tokens placed around the hash of "abc" (-5434086359492102041).
  TokenMapImpl<Murmur3Partitioner> map;
  HostPtr a = make_host("127.0.0.1");
  HostPtr b = make_host("127.0.0.2");
  // The tokens are negative, so a's, ending in 042, is one below b's, ending in 041, and comes
  // first in the ring. The order of the result matters: starting at b's own position would give b
  // before a.
  map.add_host(a, tokens_of({"-5434086359492102042"}));
  map.add_host(b, tokens_of({"-5434086359492102041"}));
  map.add_keyspaces(V3, rows_of(replication_row(
                            "ks", {{"class", "SimpleStrategy"}, {"replication_factor", "2"}})));
  map.build();
  // The hash equals b's token: the list of the position after it (wrapping to a).
  EXPECT_EQ(std::vector<std::string>({"127.0.0.1", "127.0.0.2"}),
            texts(*map.get_replicas("ks", "abc")));
}

} // namespace

namespace {

TEST(TokenTextsTest, CollectionItemsAndMapEntriesInTurn) {
  using cass::CollectionType;
  using cass::DataType;
  DataType::ConstPtr text(new DataType(CASS_VALUE_TYPE_TEXT));
  // Values borrow their types: these outlive every value below.
  DataType::ConstPtr set_type(CollectionType::set(text, false));
  DataType::ConstPtr map_type(CollectionType::map(text, text, false));
  DataType::ConstPtr list_type(CollectionType::list(text, false));
  // set<text> {"-5", null, "12"} in the protocol 3 form.
  const char set_bytes[] = {0, 0, 0, 3, 0, 0, 0, 2, '-', '5', -1, -1, -1, -1, 0, 0, 0, 2, '1', '2'};
  // The bytes are a four-byte big-endian count and then, for each item, a four-byte length and its
  // content. A length of -1, four 0xff bytes, marks a null item, which must yield an empty text
  // and not be left out.
  cass::Value set(3, set_type, set_bytes, sizeof(set_bytes));
  TokenMap::TokenTexts texts;
  TokenMap::append_token_texts(set, &texts);
  ASSERT_EQ(3u, texts.size());
  EXPECT_EQ("-5", texts[0].to_string());
  EXPECT_EQ("", texts[1].to_string());
  EXPECT_EQ("12", texts[2].to_string());

  // map<text, text> {"1": "2"}.
  const char map_bytes[] = {0, 0, 0, 1, 0, 0, 0, 1, '1', 0, 0, 0, 1, '2'};
  cass::Value map(3, map_type, map_bytes, sizeof(map_bytes));
  // append_token_texts adds to what the vector already holds, so it is cleared between the cases.
  texts.clear();
  TokenMap::append_token_texts(map, &texts);
  ASSERT_EQ(2u, texts.size());
  EXPECT_EQ("1", texts[0].to_string());
  EXPECT_EQ("2", texts[1].to_string());

  // Not a collection, or null: nothing. A count past the content stops at the content's end.
  texts.clear();
  TokenMap::append_token_texts(cass::Value(3, text, "12", 2), &texts);
  TokenMap::append_token_texts(cass::Value(3, list_type), &texts);
  // The count claims nine items but only one follows, so reading must stop after "7". The two
  // calls before add nothing, which leaves exactly one text.
  const char short_bytes[] = {0, 0, 0, 9, 0, 0, 0, 1, '7'};
  TokenMap::append_token_texts(cass::Value(3, list_type, short_bytes, sizeof(short_bytes)), &texts);
  ASSERT_EQ(1u, texts.size());
  EXPECT_EQ("7", texts[0].to_string());
}

} // namespace
