/*
 * Pins down how cass::StringRef compares, searches and slices text, and how the ASCII helpers fold
 * case. A table of string pairs drives the comparison test, which checks both argument orders and
 * that equals, == and < agree with compare. The remaining tests cover construction, including from
 * null, and case rules under a changed process locale.
 */
#include "core/string_ref.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <ostream>
#include <string>

namespace {

struct CompareCase {
  // Becomes part of the test name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* label;
  std::string a;
  std::string b;
  int compare;  // sign of a.compare(b)
  int icompare; // sign of a.icompare(b)
  bool iequals;
};

// Test names show the row's label rather than its bytes.
void PrintTo(const CompareCase& c, std::ostream* os) { *os << c.label; }

// Only the sign of a comparison result has meaning, so results are reduced to -1, 0 or 1 before
// matching.
int sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

class StringRefCompareTest : public ::testing::TestWithParam<CompareCase> {};

TEST_P(StringRefCompareTest, OrdersAsSchemaMapsExpect) {
  const CompareCase& c = GetParam();
  cass::StringRef a(c.a), b(c.b);
  EXPECT_EQ(sign(a.compare(b)), c.compare);
  EXPECT_EQ(sign(b.compare(a)), -c.compare);
  EXPECT_EQ(sign(a.icompare(b)), c.icompare);
  EXPECT_EQ(a.iequals(b), c.iequals);
  EXPECT_EQ(a.equals(b), c.compare == 0);
  EXPECT_EQ(a == b, c.compare == 0);
  EXPECT_EQ(a < b, c.compare < 0);
}

// Length decides before bytes, so "z" precedes "aa". With "aB" and "Aa", compare stops at 'a' (97)
// over 'A' (65) and gives 1, while icompare passes that pair and decides on the next. '_' (0x5f)
// and 0x7f differ only by the ASCII case bit, so folding by that bit alone would wrongly make them
// equal.
INSTANTIATE_TEST_SUITE_P(
    Orders, StringRefCompareTest,
    ::testing::Values(
        CompareCase{"equal", "abc", "abc", 0, 0, true},
        CompareCase{"both_empty", "", "", 0, 0, true},
        CompareCase{"shorter_first_even_if_bytes_larger", "z", "aa", -1, -1, false},
        CompareCase{"first_difference_decides", "abd", "abc", 1, 1, false},
        CompareCase{"case_only_difference", "ABC", "abc", -1, 0, true},
        // At the first case-insensitive difference the original bytes order: 'B' < 'a'.
        CompareCase{"icompare_orders_by_original_bytes", "aB", "Aa", 1, -1, false},
        CompareCase{"bytes_are_signed", "\x80", "a", -1, -1, false},
        CompareCase{"high_bytes_not_folded", "\xe9", "\xc9", 1, 1, false},
        CompareCase{"embedded_nul", std::string("a\0b", 3), std::string("a\0c", 3), -1, -1, false},
        CompareCase{"underscore_not_letter", "_", "\x7f", -1, -1, false}),
    [](const ::testing::TestParamInfo<CompareCase>& info) { return std::string(info.param.label); });

TEST(StringRefTest, MadeFromEveryTextForm) {
  std::string owned("owned");
  EXPECT_EQ(cass::StringRef(owned).to_string(), "owned");
  EXPECT_EQ(cass::StringRef("text").size(), 4u);
  EXPECT_EQ(cass::StringRef("abcdef", 3).to_string(), "abc");
  EXPECT_TRUE(cass::StringRef(static_cast<const char*>(nullptr)).empty());
  EXPECT_TRUE(cass::StringRef(nullptr, 0).empty());
  // Even a null source yields a non-null data pointer.
  EXPECT_NE(cass::StringRef(nullptr, 0).data(), nullptr);
}

TEST(StringRefTest, PrefixSuffixSubstrAndFind) {
  cass::StringRef text("org.apache.cassandra.db.marshal.UTF8Type");
  EXPECT_TRUE(text.starts_with("org.apache"));
  EXPECT_FALSE(text.starts_with("ORG.apache")); // exact, not case-insensitive
  EXPECT_TRUE(text.ends_with("UTF8Type"));
  EXPECT_FALSE(text.ends_with("utf8type"));
  EXPECT_FALSE(cass::StringRef("ab").starts_with("abc"));
  EXPECT_TRUE(text.starts_with(""));
  EXPECT_EQ(text.find("marshal"), 24u);
  // The search starts at offset 4, but the result counts from the start of the text.
  EXPECT_EQ(text.find('.', 4), 10u);
  EXPECT_EQ(text.find("absent"), cass::StringRef::npos);
  EXPECT_EQ(text.substr(32).to_string(), "UTF8Type");
  EXPECT_EQ(text.substr(32, 4).to_string(), "UTF8");
  EXPECT_TRUE(text.substr(1000).empty());
}

TEST(StringRefTest, CaseRulesIgnoreTheProcessLocale) {
  // Whatever locale the host process sets, folding stays ASCII.
  const char* previous = std::setlocale(LC_ALL, nullptr);
  // Copied because a later setlocale call may overwrite the returned string.
  std::string saved = previous != nullptr ? previous : "C";
  std::setlocale(LC_ALL, "");
  for (int c = 0; c < 256; ++c) {
    char ch = static_cast<char>(c);
    char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : ch;
    char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : ch;
    EXPECT_EQ(cass::ascii_toupper(ch), upper) << c;
    EXPECT_EQ(cass::ascii_tolower(ch), lower) << c;
    // The range '\t' to '\r' is codes 9 to 13.
    bool space = c == ' ' || (c >= '\t' && c <= '\r');
    EXPECT_EQ(cass::ascii_isspace(ch), space) << c;
  }
  // The locale is process-wide, so it is put back for later tests; the EXPECT checks above don't
  // return early and skip this.
  std::setlocale(LC_ALL, saved.c_str());
}

} // namespace
