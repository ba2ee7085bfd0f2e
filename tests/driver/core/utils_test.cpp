/*
 * Checks the driver's string helpers: identifier quoting, splitting, trimming, opcode names and
 * name hashing. The tests share no state and can run in any order. The quoting and splitting tests
 * walk a table of inputs with expected results and print the input on a mismatch, while the others
 * compare literals directly.
 */
#include "core/utils.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// In the rows below, valid and escaped go together: a valid id comes back unchanged, an invalid
// one is wrapped in double quotes with inner quotes doubled, so a lone quote becomes four
// characters.
struct IdCase {
  const char* id;
  bool valid;
  const char* escaped;
};

TEST(UtilsTest, EscapeIdQuotesOnlyWhatNeedsIt) {
  const IdCase cases[] = {
      {"users", true, "users"},
      {"user_2", true, "user_2"},
      {"_", true, "_"},
      {"Users", false, "\"Users\""},
      {"", false, "\"\""},
      {"a b", false, "\"a b\""},
      {"\"", false, "\"\"\"\""},
      {"say \"hi\"", false, "\"say \"\"hi\"\"\""},
      {"caf\xc3\xa9", false, "\"caf\xc3\xa9\""},
      {"dash-ed", false, "\"dash-ed\""},
  };
  for (const IdCase& c : cases) {
    EXPECT_EQ(cass::is_valid_cql_id(c.id), c.valid) << c.id;
    EXPECT_EQ(cass::escape_id(c.id), c.escaped) << c.id;
  }
  // quote_id adds quotes even to an id that escape_id leaves bare.
  EXPECT_EQ(cass::quote_id("users"), "\"users\"");
}

TEST(UtilsTest, ExplodeTrimsAndDropsEmptyPieces) {
  struct Case {
    const char* text;
    char delimiter;
    std::vector<std::string> expected;
  } cases[] = {
      {" a, ,b ,", ',', {"a", "b"}},
      {"127.0.0.1,127.0.0.2", ',', {"127.0.0.1", "127.0.0.2"}},
      {"", ',', {}},
      {",,,", ',', {}},
      {"\t dc1 \r\n", ',', {"dc1"}},
      {"one", ',', {"one"}},
      {"a;b c;d", ';', {"a", "b c", "d"}},
  };
  for (const Case& c : cases) {
    // The existing element shows that explode appends to the vector and does not clear it. For "
    // a, ,b ," the pieces are " a", " ", "b " and an empty one, so only a and b follow kept.
    std::vector<std::string> out = {"kept"};
    cass::explode(c.text, &out, c.delimiter);
    std::vector<std::string> expected = {"kept"};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    EXPECT_EQ(out, expected) << "[" << c.text << "]";
  }
}

TEST(UtilsTest, TrimUsesAsciiWhiteSpace) {
  std::string text = " \t\n\v\f\rmiddle space\r\n ";
  EXPECT_EQ(cass::trim(text), "middle space");
  std::string blank = " \t ";
  EXPECT_EQ(cass::trim(blank), "");
  std::string high = "\xa0x\xa0"; // not white space in ASCII
  EXPECT_EQ(cass::trim(high), "\xa0x\xa0");
}

TEST(UtilsTest, OpcodeNames) {
  const char* names[] = {"CQL_OPCODE_ERROR",        "CQL_OPCODE_STARTUP",
                         "CQL_OPCODE_READY",        "CQL_OPCODE_AUTHENTICATE",
                         "CQL_OPCODE_CREDENTIALS",  "CQL_OPCODE_OPTIONS",
                         "CQL_OPCODE_SUPPORTED",    "CQL_OPCODE_QUERY",
                         "CQL_OPCODE_RESULT",       "CQL_OPCODE_PREPARE",
                         "CQL_OPCODE_EXECUTE",      "CQL_OPCODE_REGISTER",
                         "CQL_OPCODE_EVENT",        "CQL_OPCODE_BATCH",
                         "CQL_OPCODE_AUTH_CHALLENGE", "CQL_OPCODE_AUTH_RESPONSE",
                         "CQL_OPCODE_AUTH_SUCCESS"};
  // Opcodes index the names from 0 to 16; values on either side give an empty string, not null.
  for (int i = 0; i < 17; ++i) EXPECT_STREQ(cass::opcode_to_string(i), names[i]);
  EXPECT_STREQ(cass::opcode_to_string(17), "");
  EXPECT_STREQ(cass::opcode_to_string(-1), "");
  EXPECT_STREQ(cass::opcode_to_string(255), "");
}

TEST(UtilsTest, NameHashIsLowerCasedFnv1a) {
  // Reference values of 64-bit FNV-1a.
  EXPECT_EQ(cass::fnv1a_hash_lower(""), 0xcbf29ce484222325ULL);
  EXPECT_EQ(cass::fnv1a_hash_lower("a"), 0xaf63dc4c8601ec8cULL);
  // Letters are folded before hashing, so names that differ only in ASCII case share a hash.
  EXPECT_EQ(cass::fnv1a_hash_lower("A"), 0xaf63dc4c8601ec8cULL);
  EXPECT_EQ(cass::fnv1a_hash_lower("foobar"), 0x85944171f73967e8ULL);
  EXPECT_EQ(cass::fnv1a_hash_lower("FooBar"), 0x85944171f73967e8ULL);
  // A byte above 0x7f is XORed in sign-extended.
  uint64_t expected = (0xcbf29ce484222325ULL ^ 0xffffffffffffff80ULL) * 0x100000001b3ULL;
  // As a signed char 0x80 is -128, which widens to 0xffffffffffffff80; the product wraps modulo 2
  // to the 64th. Widening it to plain 0x80 would give another hash.
  EXPECT_EQ(cass::fnv1a_hash_lower("\x80"), expected);
}

} // namespace
