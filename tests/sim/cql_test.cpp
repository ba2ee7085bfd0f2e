// The CQL front end: literals typed by their receivers, the parser's statement shapes, and the
// errors a server gives for what it cannot read.
#include <gtest/gtest.h>

#include "cql.hpp"
#include "sim_test_util.hpp"
#include "values.hpp"

using namespace qorsim;
using qorsim_test::unhex;

namespace {

// Checks how CQL text becomes statement trees and wire bytes, and which error code comes back when
// it cannot. Two parameterized suites feed tables of literals through encode_literal, which parses
// the type and a one-column INSERT and then encodes the inserted term for that type. The remaining
// tests call the parser, the encoder or the identifier helpers directly and inspect the results.
// Failures arrive as CqlError, whose code separates text that does not parse from values that do
// not suit their type.
struct LiteralCase {
  const char* name;
  const char* type;
  const char* literal;
  const char* hex;
};

// Adds no state of its own; it exists to tie the table rows to the test body as parameters.
class Literals : public ::testing::TestWithParam<LiteralCase> {};

// Encodes `literal` for a column of type `type` by parsing "INSERT INTO t (c) VALUES (<literal>)".
WireValue encode_literal(const std::string& type_text, const std::string& literal) {
  std::string error;
  // An unknown type comes back as null with the reason in the error string. It is rethrown as a
  // CqlError, so callers see one kind of failure whichever step went wrong.
  TypePtr type = parse_type(type_text, "ks", nullptr, &error);
  if (!type) throw CqlError{kErrInvalid, error, "", "", ""};
  // Wrapping the literal in an INSERT sends it through the real grammar, so its text must be a
  // valid term before any type is considered.
  StatementPtr st = parse_statement("INSERT INTO t (c) VALUES (" + literal + ")");
  // The empty list holds the bound values; a literal has no markers, so none are needed.
  return encode_term(*st->insert_values[0], *type, {}, "c");
}

TEST_P(Literals, EncodeTo) {
  const auto& c = GetParam();
  WireValue v = encode_literal(c.type, c.literal);
  // The kind is checked before the bytes, because a null or unset value would carry no meaningful
  // data to compare.
  ASSERT_EQ(v.kind, WireValue::kValue);
  // Passing the expected text through unhex and back drops the spaces that group the digits in the
  // table and gives both sides the same spelling.
  EXPECT_EQ(hex(v.data), hex(unhex(c.hex)));
}

// Varint 128 needs the leading 00 because 80 alone means -128. Decimal 12e3 is scale -3 (fffffffd)
// and unscaled 12 (0c). Dates count days with the epoch at 2147483648, so the day before it is
// 7fffffff. Durations are three zigzag vints, so 1mo2d3ns gives 2, 4, 6. The set {2, 1, 2} is
// sorted and loses its duplicate, leaving count 2, then 1 and 2 behind their lengths. Tuples carry
// no count, and a null field is length -1.
INSTANTIATE_TEST_SUITE_P(
    Types, Literals,
    ::testing::Values(
        LiteralCase{"int", "int", "42", "0000002a"},
        LiteralCase{"negative_int", "int", "-1", "ffffffff"},
        LiteralCase{"bigint", "bigint", "-2", "fffffffffffffffe"},
        LiteralCase{"smallint", "smallint", "32767", "7fff"},
        LiteralCase{"tinyint", "tinyint", "-128", "80"},
        LiteralCase{"varint_zero", "varint", "0", "00"},
        LiteralCase{"varint_127", "varint", "127", "7f"},
        LiteralCase{"varint_128_needs_sign_byte", "varint", "128", "0080"},
        LiteralCase{"varint_minus_128", "varint", "-128", "80"},
        LiteralCase{"varint_minus_129", "varint", "-129", "ff7f"},
        LiteralCase{"varint_big", "varint", "18446744073709551616", "010000000000000000"},
        LiteralCase{"decimal", "decimal", "1.5", "00000001 0f"},
        LiteralCase{"decimal_negative", "decimal", "-0.01", "00000002 ff"},
        LiteralCase{"decimal_exponent", "decimal", "12e3", "fffffffd 0c"},
        LiteralCase{"float", "float", "1.5", "3fc00000"},
        LiteralCase{"double", "double", "-2.0", "c000000000000000"},
        LiteralCase{"double_nan", "double", "NaN", "7ff8000000000000"},
        LiteralCase{"double_minus_infinity", "double", "-Infinity", "fff0000000000000"},
        LiteralCase{"boolean", "boolean", "true", "01"},
        LiteralCase{"text_utf8", "text", "'\xc3\xa9'", "c3a9"},
        LiteralCase{"text_quote_escape", "text", "'it''s'", "69742773"},
        LiteralCase{"text_dollar_quoted", "text", "$$a'b$$", "612762"},
        LiteralCase{"blob", "blob", "0xCAFE", "cafe"},
        LiteralCase{"uuid", "uuid", "01234567-89ab-cdef-0123-456789abcdef",
                    "0123456789abcdef0123456789abcdef"},
        LiteralCase{"inet4", "inet", "'127.0.0.1'", "7f000001"},
        LiteralCase{"inet6", "inet", "'::1'", "00000000000000000000000000000001"},
        LiteralCase{"timestamp_ms", "timestamp", "1000", "00000000000003e8"},
        LiteralCase{"timestamp_text", "timestamp", "'1970-01-01 00:00:01+0000'",
                    "00000000000003e8"},
        LiteralCase{"timestamp_iso", "timestamp", "'2024-02-29T12:00:00Z'", "0000018df4bc5600"},
        LiteralCase{"timestamp_offset", "timestamp", "'2024-02-29 12:30:00+01:30'",
                    "0000018df4856780"},
        LiteralCase{"date_epoch", "date", "'1970-01-01'", "80000000"},
        LiteralCase{"date_before_epoch", "date", "'1969-12-31'", "7fffffff"},
        LiteralCase{"date_number", "date", "2147483648", "80000000"},
        LiteralCase{"time", "time", "'00:00:01.5'", "0000000059682f00"},
        LiteralCase{"duration", "duration", "1mo2d3ns", "020406"},
        LiteralCase{"duration_negative", "duration", "-1d", "000100"},
        LiteralCase{"duration_hour_is_a_long_vint", "duration", "1h", "0000 fc068c61714000"},
        LiteralCase{"duration_iso", "duration", "P1DT1S", "00 02 f0773594 00"},
        LiteralCase{"list", "list<int>", "[1, 2]", "00000002 00000004 00000001 00000004 00000002"},
        LiteralCase{"set_sorted_unique", "set<int>", "{2, 1, 2}",
                    "00000002 00000004 00000001 00000004 00000002"},
        LiteralCase{"empty_set", "set<int>", "{}", "00000000"},
        LiteralCase{"set_with_nan_sorts_nan_last", "set<double>", "{NaN, 1.0, NaN}",
                    "00000002 00000008 3ff0000000000000 00000008 7ff8000000000000"},
        LiteralCase{"map_sorted_by_key", "map<text, int>", "{'b': 2, 'a': 1}",
                    "00000002 00000001 61 00000004 00000001 00000001 62 00000004 00000002"},
        LiteralCase{"tuple", "tuple<int, text>", "(1, 'a')", "00000004 00000001 00000001 61"},
        LiteralCase{"tuple_with_null", "tuple<int, text>", "(1, null)",
                    "00000004 00000001 ffffffff"},
        LiteralCase{"tuple_as_list_literal", "tuple<int, text>", "[1, 'a']",
                    "00000004 00000001 00000001 61"},
        LiteralCase{"nested_frozen", "frozen<list<frozen<set<int>>>>", "[{1}]",
                    "00000001 0000000c 00000001 00000004 00000001"}),
    [](const auto& info) { return std::string(info.param.name); });

// Has no column for expected bytes, since these rows must fail before there is anything to encode.
struct BadLiteral {
  const char* name;
  const char* type;
  const char* literal;
};

class BadLiterals : public ::testing::TestWithParam<BadLiteral> {};

TEST_P(BadLiterals, AreInvalidRequests) {
  const auto& c = GetParam();
  // A try block is used instead of EXPECT_THROW because the error code matters too. FAIL() records
  // the failure and returns, so a wrongly accepted literal cannot pass unnoticed.
  try {
    encode_literal(c.type, c.literal);
    FAIL() << "accepted " << c.literal;
  } catch (const CqlError& e) {
    // Invalid, not syntax: the INSERT around the literal is well formed, and it is the value that
    // does not suit the column's type.
    EXPECT_EQ(e.code, kErrInvalid) << e.message;
  }
}

// Limits come from the receiving type: 2147483648 is one too large for int, though the table above
// accepts it as a date. No conversion crosses between strings and numbers in either direction. A
// null is refused inside a list but allowed as a tuple field, and a timeuuid must be version 1,
// while this literal has version digit 4.
INSTANTIATE_TEST_SUITE_P(Types, BadLiterals,
                         ::testing::Values(BadLiteral{"int_overflow", "int", "2147483648"},
                                           BadLiteral{"string_for_int", "int", "'1'"},
                                           BadLiteral{"tinyint_overflow", "tinyint", "128"},
                                           BadLiteral{"int_for_text", "text", "1"},
                                           BadLiteral{"timeuuid_of_version_4", "timeuuid",
                                                      "01234567-89ab-4def-8123-456789abcdef"},
                                           BadLiteral{"bad_inet", "inet", "'nope'"},
                                           BadLiteral{"bad_timestamp", "timestamp", "'yesterday'"},
                                           BadLiteral{"odd_blob", "blob", "0xabc"},
                                           BadLiteral{"null_in_list", "list<int>", "[1, null]"},
                                           BadLiteral{"too_long_tuple", "tuple<int>", "(1, 2)"},
                                           BadLiteral{"ascii_non_ascii", "ascii", "'\xc3\xa9'"},
                                           BadLiteral{"bad_duration_unit", "duration", "'1q'"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BoundValues, AreCheckedAgainstTheirType) {
  // The marker takes its bytes from the list of bound values, so one parsed statement serves all
  // the checks below with different values and types.
  StatementPtr st = parse_statement("INSERT INTO t (c) VALUES (?)");
  BoundValues three;
  // An int takes four bytes, so three are refused instead of being padded.
  three.push_back(WireValue{WireValue::kValue, unhex("000001"), ""});
  EXPECT_THROW(encode_term(*st->insert_values[0], *make_type(Kind::kInt), three, "c"), CqlError);
  BoundValues empty;
  empty.push_back(WireValue{WireValue::kValue, "", ""});
  EXPECT_EQ(encode_term(*st->insert_values[0], *make_type(Kind::kInt), empty, "c").data, "")
      << "an empty int is a valid (empty) value";
  // A list type is built by hand from its kind and one parameter, the element type.
  auto list = std::make_shared<Type>();
  list->kind = Kind::kList;
  list->params.push_back(make_type(Kind::kInt));
  BoundValues truncated;
  // The count promises two elements, but the bytes end after the first: count 2, length 4, value
  // 1. Finding this takes a walk through the elements; the total length alone does not show it.
  truncated.push_back(WireValue{WireValue::kValue, unhex("00000002 00000004 00000001"), ""});
  EXPECT_THROW(encode_term(*st->insert_values[0], *list, truncated, "c"), CqlError);
}

TEST(Parser, StatementShapes) {
  // Keywords are accepted in any case. Unquoted names are folded to lower case, so Ks.T becomes ks
  // and t, while the quoted selector keeps its capitals.
  StatementPtr s = parse_statement("select \"MixedCase\", v AS w FROM Ks.T WHERE k = :key AND c >= "
                                   "? AND c < 5 LIMIT 10 ALLOW FILTERING;");
  EXPECT_EQ(s->kind, Statement::kSelect);
  EXPECT_EQ(s->keyspace, "ks");
  EXPECT_EQ(s->name, "t");
  ASSERT_EQ(s->selectors.size(), 2u);
  EXPECT_EQ(s->selectors[0].first, "MixedCase");
  EXPECT_EQ(s->selectors[1].second, "w");
  ASSERT_EQ(s->where.size(), 3u);
  EXPECT_EQ(s->where[1].op, ">=");
  // Three conditions but two markers: the literal 5 takes none. A named marker keeps its name, and
  // a plain question mark has an empty one.
  ASSERT_EQ(s->markers.size(), 2u);
  EXPECT_EQ(s->markers[0].name, "key");
  EXPECT_EQ(s->markers[1].name, "");
  EXPECT_TRUE(s->allow_filtering);

  // The three closing angle brackets must end three nested types, and the comment after the last
  // option must be skipped without a newline to end it.
  StatementPtr t = parse_statement("CREATE TABLE IF NOT EXISTS ks.t (a int, b text, c int static, "
                                   "d frozen<map<text, list<int>>>, "
                                   "PRIMARY KEY ((a, b), d)) WITH CLUSTERING ORDER BY (d DESC) AND "
                                   "comment = 'hi' -- trailing comment");
  EXPECT_EQ(t->kind, Statement::kCreateTable);
  EXPECT_TRUE(t->if_not_exists);
  // The inner parentheses group a and b as the partition key; what follows them, here d, is
  // clustering.
  EXPECT_EQ(t->partition_key, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(t->clustering, (std::vector<std::string>{"d"}));
  EXPECT_EQ(t->columns[3].type_text, "frozen<map<text, list<int>>>");
  EXPECT_TRUE(t->columns[2].is_static);
  ASSERT_EQ(t->clustering_order.size(), 1u);
  // The second member of the pair is true for DESC.
  EXPECT_TRUE(t->clustering_order[0].second);

  // The side on which the column stands decides the operation: n + 1 adds, while [0] + l puts the
  // new items in front. The third target is a single map entry, so its key is kept in the
  // assignment's element.
  StatementPtr u = parse_statement(
      "UPDATE t USING TTL 5 SET n = n + 1, l = [0] + l, m['k'] = ? WHERE k IN (1, 2)");
  ASSERT_EQ(u->assignments.size(), 3u);
  EXPECT_EQ(u->assignments[0].op, Assignment::kAdd);
  EXPECT_EQ(u->assignments[1].op, Assignment::kPrepend);
  EXPECT_TRUE(u->assignments[2].element);
  EXPECT_EQ(u->where[0].op, "IN");
  // The parenthesized list after IN is one term with two items, not two conditions.
  EXPECT_EQ(u->where[0].value->items.size(), 2u);

  // The semicolon between the two statements separates children and does not end the batch. Type 1
  // is the protocol's number for an unlogged batch.
  StatementPtr b = parse_statement(
      "BEGIN UNLOGGED BATCH INSERT INTO t (k) VALUES (?); DELETE FROM t WHERE k = ?; APPLY BATCH");
  EXPECT_EQ(b->batch_type, 1);
  EXPECT_EQ(b->children.size(), 2u);
  EXPECT_EQ(b->markers.size(), 2u) << "markers are numbered across the whole batch";
}

TEST(Parser, UdtLiteralsAndMapsAndNamedMarkers) {
  // Braces are told apart by their keys: bare names make a user type literal with field names, a
  // quoted string makes a map. The colons are harder, since zip:null and f:1 have no space after
  // them but must not be read as named markers; only :v is one.
  StatementPtr s =
      parse_statement("INSERT INTO t (a, b, c) VALUES ({street: 'x', zip:null}, {'k': :v}, {f:1})");
  EXPECT_EQ(s->insert_values[0]->field_names, (std::vector<std::string>{"street", "zip"}));
  EXPECT_TRUE(s->insert_values[1]->field_names.empty());
  ASSERT_EQ(s->markers.size(), 1u);
  EXPECT_EQ(s->markers[0].name, "v");
  EXPECT_EQ(s->insert_values[2]->field_names, (std::vector<std::string>{"f"}));
}

TEST(Parser, SyntaxErrors) {
  // Covers a misspelt keyword, statements that stop too early, an unclosed string, empty input, a
  // lone semicolon, text left over after a complete statement, and an UPDATE without its WHERE.
  for (const char* q :
       {"SELEC * FROM t", "SELECT * FROM", "SELECT * FROM t WHERE", "INSERT INTO t (a) VALUES",
        "CREATE TABLE t (k int PRIMARY KEY", "SELECT 'unterminated FROM t", "DROP", "", ";",
        "SELECT * FROM t LIMIT 1 garbage", "UPDATE t SET a = 1"}) {
    try {
      parse_statement(q);
      ADD_FAILURE() << "parsed: " << q;
    } catch (const CqlError& e) {
      // The code must be the syntax one; a CqlError with another code would tell a client that the
      // text had parsed.
      EXPECT_EQ(e.code, kErrSyntax) << q << ": " << e.message;
    }
  }
}

TEST(Parser, HostileNestingAndSizesAreErrorsNotCrashes) {
  // With 100000 open brackets, a parser that recursed for each without a limit would exhaust the
  // stack, which no catch block can handle. The brackets balance, so it is the depth that has to
  // be refused.
  std::string deep =
      "INSERT INTO t (c) VALUES (" + std::string(100000, '[') + std::string(100000, ']') + ")";
  EXPECT_THROW(parse_statement(deep), CqlError);
  std::string type = "CREATE TABLE t (k int PRIMARY KEY, v ";
  for (int i = 0; i < 10000; ++i)
    type += "list<";
  // Type names nest through a path of their own, so they need a depth limit as well, and it must
  // act while the statement is being parsed.
  EXPECT_THROW(parse_statement(type + "int" + std::string(10000, '>') + ")"), CqlError);
  // A varint has no largest value, yet a literal of 100000 digits is refused, so the limit here is
  // on size and not on range.
  EXPECT_THROW(encode_literal("varint", std::string(100000, '9')), CqlError);
}

TEST(Identifiers, QuotingFollowsCase) {
  // The two helpers work in opposite directions: this one turns written text into the stored name,
  // folding case unless quoted, and quote_identifier turns a stored name back into text that reads
  // as the same name.
  EXPECT_EQ(normalize_identifier("MyTable"), "mytable");
  EXPECT_EQ(normalize_identifier("\"MyTable\""), "MyTable");
  // Lower-case letters, digits and the underscore survive folding, so no quotes are added; a
  // capital letter would be lost without them.
  EXPECT_EQ(quote_identifier("plain_1"), "plain_1");
  EXPECT_EQ(quote_identifier("MyTable"), "\"MyTable\"");
  // A quote inside the name is doubled, so that it does not end the quoted identifier early.
  EXPECT_EQ(quote_identifier("a\"b"), "\"a\"\"b\"");
}

} // namespace
