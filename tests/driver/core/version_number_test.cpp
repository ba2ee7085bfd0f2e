/*
 * Checks how version text is parsed into three numbers and how versions compare. A table of texts
 * drives one parameterized test, which looks at the success flag and at the fields left behind,
 * even after a failed parse. Plain tests then cover ordering, printing and input given as pointer
 * and length.
 */
#include "core/version_number.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct ParseCase {
  const char* label;
  const char* text;
  bool ok;
  int major, minor, patch; // expected fields, starting from 9.9.9
};

// Test names show the row's label rather than its bytes.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.label; }

class VersionParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(VersionParseTest, ReadsLikeScanf) {
  const ParseCase& c = GetParam();
  // Starting from 9.9.9 shows which fields parse wrote: "3.0" succeeds with patch still 9, and
  // "3." fails after major has already become 3.
  cass::VersionNumber version(9, 9, 9);
  EXPECT_EQ(version.parse(c.text), c.ok);
  EXPECT_EQ(version.major_version(), c.major);
  EXPECT_EQ(version.minor_version(), c.minor);
  EXPECT_EQ(version.patch_version(), c.patch);
}

// Success needs major and minor; patch is optional. White space is skipped before a number but not
// before a dot. The smallest int is written as -2147483647 - 1 because the literal 2147483648 does
// not fit in an int.
INSTANTIATE_TEST_SUITE_P(
    Texts, VersionParseTest,
    ::testing::Values(ParseCase{"three_parts", "3.11.4", true, 3, 11, 4},
                      ParseCase{"two_parts_keep_patch", "3.0", true, 3, 0, 9},
                      ParseCase{"one_part_fails", "3", false, 3, 9, 9},
                      ParseCase{"suffix_ignored", "2.1.9-SNAPSHOT", true, 2, 1, 9},
                      ParseCase{"four_parts", "4.0.1.2", true, 4, 0, 1},
                      ParseCase{"leading_space", " 3.0.2", true, 3, 0, 2},
                      ParseCase{"space_after_dot", "3. 1", true, 3, 1, 9},
                      ParseCase{"signs", "+3.-1.2", true, 3, -1, 2},
                      ParseCase{"empty", "", false, 9, 9, 9},
                      ParseCase{"not_a_number", "x.1.2", false, 9, 9, 9},
                      ParseCase{"missing_minor", "3.", false, 3, 9, 9},
                      ParseCase{"space_before_dot_stops", "3 .1", false, 3, 9, 9},
                      ParseCase{"overflow_stops", "3.99999999999.1", false, 3, 9, 9},
                      ParseCase{"largest_int", "2147483647.-2147483648", true, 2147483647,
                                -2147483647 - 1, 9}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.label); });

TEST(VersionNumberTest, ComparesNumerically) {
  // As text "2.1.10" would sort before "2.1.9"; as numbers 10 is greater than 9.
  cass::VersionNumber v2_1_9(2, 1, 9), v2_1_10(2, 1, 10), v3(3, 0, 0), v3b(3, 0, 0);
  EXPECT_LT(v2_1_9, v2_1_10);
  EXPECT_GT(v2_1_10, v2_1_9);
  EXPECT_GE(v3, v3b);
  EXPECT_LE(v3, v3b);
  EXPECT_EQ(v3, v3b);
  EXPECT_LT(cass::VersionNumber(2, 9, 9), v3);
  EXPECT_LT(cass::VersionNumber(3, 0, 0), cass::VersionNumber(3, 1, 0));
  EXPECT_EQ(cass::VersionNumber().compare(cass::VersionNumber(0, 0, 0)), 0);
  EXPECT_EQ(v2_1_10.to_string(), "2.1.10");
}

TEST(VersionNumberTest, ParsesViewsThatAreNotNulTerminated) {
  // Only four of the five characters are in the view, so reading past its end would give minor 119
  // instead of 11.
  const char text[] = {'3', '.', '1', '1', '9'};
  cass::VersionNumber version;
  EXPECT_TRUE(version.parse(cass::StringRef(text, 4)));
  EXPECT_EQ(version, cass::VersionNumber(3, 11, 0));
}

} // namespace
