/*
 * Checks a case-insensitive name table and the fixed-size vector it returns results in, using
 * small example tables, growth and copy scenarios, and a comparison with a plain list. Names get
 * positions in the order they are added, and a lookup yields the matching positions in ascending
 * order. An unquoted name matches with ASCII case ignored, while a name in double quotes matches
 * byte for byte. The lookup() helper turns a result into a std::vector, so that tests can compare
 * it with a literal list.
 */
#include "core/hash_table.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

// The table reads name from its entry type; index, which the tests read back after add(), comes
// from the HashTableEntry base. The value field plays no part in matching, so tests use it to tell
// entries with equal names apart.
struct Named : public cass::HashTableEntry<Named> {
  Named() {}
  Named(const std::string& name, int value = 0) : name(name), value(value) {}
  std::string name;
  int value;
};

using Table = cass::CaseInsensitiveHashTable<Named>;

// Besides converting the result, this checks on each call that the returned count agrees with the
// number of indices written. A mismatch is reported without stopping, so the caller still gets its
// list to compare.
std::vector<size_t> lookup(const Table& table, const std::string& name) {
  cass::IndexVec out;
  size_t count = table.get_indices(name, &out);
  EXPECT_EQ(count, out.size());
  return std::vector<size_t>(out.begin(), out.end());
}

using Indices = std::vector<size_t>;

struct LookupCase {
  const char* label;
  std::vector<const char*> names;
  const char* lookup;
  // Positions in names, ascending, since the comparison is sensitive to order.
  Indices expected;
};

// Test names show the row's label rather than its bytes.
void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.label; }

class HashTableLookupTest : public ::testing::TestWithParam<LookupCase> {};

// Each row builds a fresh table and adds its names in order, so an entry's position in names is
// also its index in the table.
TEST_P(HashTableLookupTest, FindsTheExpectedIndices) {
  const LookupCase& c = GetParam();
  Table table;
  for (const char* name : c.names) table.add(Named(name));
  EXPECT_EQ(lookup(table, c.lookup), c.expected);
}

// The rows pin down when quotes count. With names a, b, A the lookup "A" in quotes drops the
// quotes and finds just index 2, while a bare A finds 0 and 2. A lone quote character acts as a
// quoted empty name, but a leading quote without a closing one stays part of the name. In the
// non-ASCII row T matches t, yet byte a9 does not match 89, so only index 0 is found.
INSTANTIATE_TEST_SUITE_P(
    Lookups, HashTableLookupTest,
    ::testing::Values(
        LookupCase{"unquoted_matches_every_case", {"a", "b", "A"}, "a", {0, 2}},
        LookupCase{"unquoted_upper_matches_too", {"a", "b", "A"}, "A", {0, 2}},
        LookupCase{"quoted_matches_exact_bytes", {"a", "b", "A"}, "\"A\"", {2}},
        LookupCase{"quoted_lower_matches_exact_bytes", {"a", "b", "A"}, "\"a\"", {0}},
        LookupCase{"quoted_no_exact_match", {"Abc"}, "\"abc\"", {}},
        LookupCase{"mixed_case_unquoted", {"FirstName", "lastname"}, "firstNAME", {0}},
        LookupCase{"absent_name", {"a", "b"}, "c", {}},
        LookupCase{"empty_table", {}, "a", {}},
        LookupCase{"single_quote_char_is_exact_empty_name", {"x", ""}, "\"", {1}},
        LookupCase{"two_quotes_is_exact_empty_name", {"", "x"}, "\"\"", {0}},
        LookupCase{"inner_quote_is_not_stripped", {"a\"b"}, "a\"b", {0}},
        LookupCase{"only_leading_quote_is_literal", {"\"a"}, "\"a", {0}},
        LookupCase{"non_ascii_bytes_compare_exactly", {"\xc3\xa9t\xc3\xa9", "\xc3\x89T\xc3\x89"},
                   "\xc3\xa9T\xc3\xa9", {0}},
        LookupCase{"same_length_prefix_not_confused", {"ab", "abc"}, "ABC", {1}}),
    [](const ::testing::TestParamInfo<LookupCase>& info) { return std::string(info.param.label); });

// "x" and "X" match each other in an unquoted lookup but remain separate entries: the third add
// returns 2 and replaces nothing.
TEST(HashTableTest, AddReturnsPositionsAndKeepsEntries) {
  Table table;
  EXPECT_EQ(table.add(Named("x", 10)), 0u);
  EXPECT_EQ(table.add(Named("y", 20)), 1u);
  EXPECT_EQ(table.add(Named("X", 30)), 2u);
  ASSERT_EQ(table.size(), 3u);
  EXPECT_EQ(table[2].value, 30);
  EXPECT_EQ(table[2].index, 2u);
}

TEST(HashTableTest, CapacityConstructorReservesRoom) {
  Table table(100);
  EXPECT_EQ(table.entries_capacity(), 100u);
  EXPECT_EQ(table.index_size(), 256u); // 100 / 0.75 + 1 = 134, rounded up to a power of two
  EXPECT_EQ(table.size(), 0u);
}

TEST(HashTableTest, SmallTablesLiveInline) {
  Table table;
  EXPECT_EQ(table.index_size(), 32u);
  EXPECT_EQ(table.entries_capacity(), 16u);
  // Sixteen entries fill the inline room exactly, so neither size may change yet; the next add
  // would be the first to need growth.
  for (int i = 0; i < 16; ++i) table.add(Named("n" + std::to_string(i)));
  EXPECT_EQ(table.index_size(), 32u);
  EXPECT_EQ(table.entries_capacity(), 16u);
  cass::IndexVec out;
  // N3 matches the single entry n3, so the result fits in the inline part of the IndexVec.
  table.get_indices("N3", &out);
  EXPECT_TRUE(out.is_inline());
}

TEST(HashTableTest, GrowthPastInlineSizesKeepsChainsInOrder) {
  Table table;
  // Same-name entries spread over the first 16 and beyond, so growth must rebuild the chain.
  for (int i = 0; i < 40; ++i) {
    // Multiples of 5 share a name apart from case: 0 and 10 become "dup", 5 and 15 become "DUP".
    // The other entries get names of their own, such as "f7", and so fill the slots around the
    // shared chain.
    table.add(Named(i % 5 == 0 ? (i % 2 == 0 ? "dup" : "DUP") : "f" + std::to_string(i), i));
    // At i == 16 the 17th entry has just gone in, the first that does not fit the initial 16, so
    // both sizes have doubled once.
    if (i == 16) {
      EXPECT_EQ(table.entries_capacity(), 32u);
      EXPECT_EQ(table.index_size(), 64u);
    }
  }
  EXPECT_EQ(table.entries_capacity(), 64u);
  EXPECT_EQ(table.index_size(), 128u);
  EXPECT_EQ(lookup(table, "dup"), (Indices{0, 5, 10, 15, 20, 25, 30, 35}));
  EXPECT_EQ(lookup(table, "\"DUP\""), (Indices{5, 15, 25, 35}));
  for (int i = 1; i < 40; ++i) {
    if (i % 5 == 0) continue;
    // The braces make a list holding the one value i, not a vector of i elements.
    EXPECT_EQ(lookup(table, "F" + std::to_string(i)), Indices{static_cast<size_t>(i)});
  }
  // More than four matches moves the result to the heap but still gives every index.
  cass::IndexVec out;
  EXPECT_EQ(table.get_indices("Dup", &out), 8u);
}

// Odd values are stored under "k" and even ones under "K", so an unquoted lookup finds all 20 and
// a quoted one finds 10. Twenty entries also exceed the inline room, so copying and moving are
// tested on grown tables.
TEST(HashTableTest, CopiesAndMovesIndexTheirOwnEntries) {
  std::vector<Named> source;
  for (int i = 0; i < 20; ++i) source.push_back(Named(i % 2 ? "k" : "K", i));
  Table original(source);
  Table copy(original);
  Table assigned;
  // Gives the target of the assignment an entry of its own, which must be gone afterwards rather
  // than merged with the new ones.
  assigned.add(Named("old"));
  assigned = original;
  original.clear();
  original.add(Named("k", 99)); // reuses storage the copies must not point into

  for (Table* table : {&copy, &assigned}) {
    cass::IndexVec out;
    ASSERT_EQ(table->get_indices("k", &out), 20u);
    for (size_t i = 0; i < out.size(); ++i) {
      EXPECT_EQ(out[i], i);
      // If a copy still referred to the original's storage, position 0 could show 99 here instead
      // of 0.
      EXPECT_EQ((*table)[out[i]].value, static_cast<int>(i));
    }
  }
  EXPECT_EQ(lookup(assigned, "old"), Indices{});

  Table moved(std::move(copy));
  EXPECT_EQ(lookup(moved, "\"K\"").size(), 10u);
  // The moved-from table is used on purpose: it must be empty and still answer lookups, with no
  // leftover index pointing at entries that have gone.
  EXPECT_EQ(copy.size(), 0u);
  EXPECT_EQ(lookup(copy, "k"), Indices{});
}

TEST(HashTableTest, SetEntriesReplacesContents) {
  Table table;
  // Thirty entries make the table grow first, so the replacement has to clear a larger index than
  // three names would need.
  for (int i = 0; i < 30; ++i) table.add(Named("old" + std::to_string(i)));
  std::vector<Named> fresh = {Named("a"), Named("B"), Named("b")};
  table.set_entries(fresh);
  EXPECT_EQ(table.size(), 3u);
  EXPECT_EQ(lookup(table, "old1"), Indices{});
  EXPECT_EQ(lookup(table, "b"), (Indices{1, 2}));
  // Re-setting from its own entries is safe.
  table.set_entries(table.entries());
  EXPECT_EQ(lookup(table, "B"), (Indices{1, 2}));
}

// Names collide by case and by hash slot often: few letters, short names.
TEST(HashTableTest, AgreesWithNaiveModelOnRandomRun) {
  // A fixed seed makes each run produce the same names, so a failure can be repeated.
  std::mt19937 rng(20261221);
  const char alphabet[] = {'a', 'B', 'b', 'A', '_', '"'};
  auto random_name = [&]() {
    std::string name;
    size_t length = rng() % 4;
    for (size_t i = 0; i < length; ++i) name.push_back(alphabet[rng() % sizeof(alphabet)]);
    return name;
  };
  auto ascii_iequal = [](const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      // Folds by arithmetic on ASCII letters alone, 'a' (97) to 'A' (65), leaving '_' and the
      // quote character as they are. This keeps the model independent of the table's own folding
      // code.
      char x = a[i] >= 'a' && a[i] <= 'z' ? a[i] - 32 : a[i];
      char y = b[i] >= 'a' && b[i] <= 'z' ? b[i] - 32 : b[i];
      if (x != y) return false;
    }
    return true;
  };

  for (int round = 0; round < 20; ++round) {
    Table table;
    std::vector<std::string> model;
    // Between 1 and 120 entries, so rounds can cover inline tables as well as ones that have
    // grown.
    size_t count = 1 + rng() % 120;
    for (size_t i = 0; i < count; ++i) {
      std::string name = random_name();
      EXPECT_EQ(table.add(Named(name)), model.size());
      model.push_back(name);
    }
    for (int probe = 0; probe < 100; ++probe) {
      std::string query = random_name();
      if (probe % 3 == 0) query = "\"" + query + "\"";
      Indices expected;
      // A query of one quote character passes both the front and back tests and so counts as
      // quoted. Random names can also start and end with a quote without the wrapping above.
      bool quoted = !query.empty() && query.front() == '"' && query.back() == '"';
      // The size test keeps the lone quote away from substr, where size() - 2 would wrap around;
      // it becomes an exact search for the empty name.
      std::string bare = quoted ? (query.size() >= 2 ? query.substr(1, query.size() - 2) : "") : query;
      for (size_t i = 0; i < model.size(); ++i) {
        if (quoted ? model[i] == bare : ascii_iequal(model[i], bare)) expected.push_back(i);
      }
      ASSERT_EQ(lookup(table, query), expected) << "round " << round << " query [" << query << "]";
    }
  }
}

TEST(HashTableTest, FoldingIgnoresTheProcessLocale) {
  // A locale whose toupper maps bytes above 0x7f would make these equal; ASCII rules keep them
  // distinct. Letters differing only in ASCII case always match.
  Table table;
  table.add(Named("\xe9"));
  table.add(Named("\xc9"));
  EXPECT_EQ(lookup(table, "\xe9"), Indices{0});
  // Names that match without regard to case must hash alike, or an unquoted lookup would search
  // the wrong chain.
  EXPECT_EQ(cass::fnv1a_hash_lower("ABC_xyz"), cass::fnv1a_hash_lower("abc_XYZ"));
  EXPECT_NE(cass::fnv1a_hash_lower("\xe9"), cass::fnv1a_hash_lower("\xc9"));
}

} // namespace

namespace {

TEST(FixedVectorTest, MovesFromInlineToHeapKeepingElements) {
  cass::FixedVector<std::string, 2> vec;
  EXPECT_TRUE(vec.is_inline());
  EXPECT_EQ(vec.capacity(), 2u);
  vec.push_back("first");
  vec.push_back(std::string(40, 'x')); // heap-owning element inside the inline area
  vec.push_back(vec[0]);               // grows while the argument lives in the old storage
  EXPECT_FALSE(vec.is_inline());
  ASSERT_EQ(vec.size(), 3u);
  EXPECT_EQ(vec[1], std::string(40, 'x'));
  EXPECT_EQ(vec[2], "first");

  cass::FixedVector<std::string, 2> small;
  small.emplace_back("only");
  cass::FixedVector<std::string, 2> copy(small);
  // An inline vector has no heap block to hand over, so its elements must be moved one by one; the
  // move from vec below covers the heap case.
  cass::FixedVector<std::string, 2> moved_inline(std::move(small));
  cass::FixedVector<std::string, 2> moved_heap(std::move(vec));
  EXPECT_TRUE(copy.is_inline());
  EXPECT_EQ(moved_inline[0], "only");
  EXPECT_TRUE(small.empty());
  EXPECT_EQ(moved_heap.size(), 3u);
  EXPECT_TRUE(vec.empty());
  EXPECT_TRUE(vec.is_inline());

  // Assigns three elements to a vector with inline room for two, then a single element over those
  // three, covering both growing and shrinking by assignment.
  copy = moved_heap;
  EXPECT_EQ(copy.size(), 3u);
  copy = cass::FixedVector<std::string, 2>{"a"};
  ASSERT_EQ(copy.size(), 1u);
  EXPECT_EQ(copy[0], "a");
  // Grows from one element to four, filling positions 1 to 3 with "z"; the later resize(1) drops
  // them again.
  copy.resize(4, "z");
  EXPECT_EQ(copy.back(), "z");
  copy.resize(1);
  EXPECT_EQ(copy.size(), 1u);
}

} // namespace
