#include "values/data_type_parser.hpp"

#include "core/logger.hpp"

#include "schema/metadata.hpp"
#include "values/native_type.hpp"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

using cass::DataType;
using cass::DataTypeClassNameParser;
using cass::DataTypeCqlNameParser;
using cass::KeyspaceMetadata;
using cass::NativeDataTypes;
using cass::ParseResult;
using cass::UserType;

namespace {

const std::string M = "org.apache.cassandra.db.marshal.";

NativeDataTypes natives() {
  NativeDataTypes types;
  types.init_class_names();
  types.init_cql_names();
  return types;
}

std::string nested(const std::string& open, const std::string& inner, const std::string& close,
                   int levels) {
  std::string text = inner;
  for (int i = 0; i < levels; ++i)
    text = open + text + close;
  return text;
}

// "" stands for the null type.
std::string describe(const DataType::ConstPtr& type) {
  return type ? type->to_string() : "";
}

} // namespace

TEST(NativeDataTypesTest, TablesHoldTheirNamesOnce) {
  NativeDataTypes types;
  EXPECT_FALSE(types.by_class_name(M + "Int32Type"));
  types.init_class_names();
  types.init_cql_names();
  types.init_cql_names();
  EXPECT_EQ(20u, types.class_name_count());
  EXPECT_EQ(20u, types.cql_name_count());

  EXPECT_EQ(CASS_VALUE_TYPE_VARINT, types.by_class_name(M + "IntegerType")->value_type());
  EXPECT_EQ(CASS_VALUE_TYPE_TIMESTAMP, types.by_class_name(M + "DateType")->value_type());
  EXPECT_EQ(CASS_VALUE_TYPE_TIMESTAMP, types.by_class_name(M + "TimestampType")->value_type());
  EXPECT_EQ(CASS_VALUE_TYPE_TINY_INT, types.by_class_name(M + "ByteType")->value_type());
  EXPECT_FALSE(types.by_class_name(M + "ListType")); // collections are built by the parser
  EXPECT_FALSE(types.by_cql_name("TEXT"));           // no case folding in the table
  const DataType::ConstPtr& varchar = types.by_cql_name("varchar");
  ASSERT_TRUE(varchar);
  EXPECT_EQ(CASS_VALUE_TYPE_VARCHAR, varchar->value_type());
  EXPECT_TRUE(varchar->equals(types.by_cql_name("text")));
  // Lookups share one object per name.
  EXPECT_EQ(types.by_cql_name("int").get(), types.by_cql_name("int").get());
}

struct TypeCase {
  const char* label;
  std::string text;
  std::string expected; // to_string of the result; "" for the null type
};

void PrintTo(const TypeCase& c, std::ostream* os) {
  *os << c.label;
}

class ClassNameParseTest : public ::testing::TestWithParam<TypeCase> {};

TEST_P(ClassNameParseTest, ParsesOne) {
  NativeDataTypes types = natives();
  EXPECT_EQ(GetParam().expected,
            describe(DataTypeClassNameParser::parse_one(GetParam().text, types)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClassNameParseTest,
    ::testing::Values(
        TypeCase{"native", M + "Int32Type", "int"},
        TypeCase{"leading_blanks", " \t" + M + "UTF8Type", "text"},
        TypeCase{"frozen_list", M + "FrozenType(" + M + "ListType(" + M + "Int32Type))",
                 "frozen<list<int>>"},
        TypeCase{"reversed_plain", M + "ReversedType(" + M + "TimeUUIDType)", "timeuuid"},
        TypeCase{"frozen_plain_warns", M + "FrozenType(" + M + "UTF8Type)", "text"},
        TypeCase{"reversed_frozen_nested",
                 M + "ReversedType(" + M + "FrozenType(" + M + "ListType(" + M + "Int32Type)))",
                 "frozen<list<int>>"},
        TypeCase{"frozen_reversed_nested",
                 M + "FrozenType(" + M + "ReversedType(" + M + "SetType(" + M + "UUIDType)))",
                 "frozen<set<uuid>>"},
        TypeCase{"map_with_frozen_value",
                 M + "MapType(" + M + "UTF8Type, " + M + "FrozenType(" + M + "SetType(" + M +
                     "UUIDType)))",
                 "map<text, frozen<set<uuid>>>"},
        TypeCase{"tuple", M + "TupleType(" + M + "Int32Type," + M + "UTF8Type)",
                 "frozen<tuple<int, text>>"},
        TypeCase{"unknown_class_is_custom", "com.example.PointType", "com.example.PointType"},
        TypeCase{"text_after_parameters_ignored", M + "ListType(" + M + "Int32Type) junk",
                 "list<int>"},
        TypeCase{"user_type_without_parenthesis", M + "UserType", ""},
        TypeCase{"user_type_odd_hex_name", M + "UserType(ks,616)", ""},
        TypeCase{"user_type_bad_hex_digit", M + "UserType(ks,6z)", ""},
        TypeCase{"user_type_empty_keyspace", M + "UserType(,6162)", ""},
        TypeCase{"user_type_field_without_colon", M + "UserType(ks,6162,6364" + M + "UTF8Type)",
                 ""},
        TypeCase{"user_type_unparsable_field",
                 M + "UserType(ks,6162,6364:" + M + "ListType(" + M + "Int32Type)", ""},
        TypeCase{"list_without_parameters", M + "ListType", ""},
        TypeCase{"list_of_nothing", M + "ListType()", ""},
        TypeCase{"list_not_closed", M + "ListType(" + M + "Int32Type", ""},
        TypeCase{"map_of_one", M + "MapType(" + M + "Int32Type)", ""},
        TypeCase{"map_bad_value", M + "MapType(" + M + "Int32Type," + M + "ListType)", ""},
        TypeCase{"parameters_not_opened", M + "ListType[" + M + "Int32Type]", ""},
        TypeCase{"frozen_of_two", M + "FrozenType(" + M + "Int32Type," + M + "UTF8Type)", ""},
        TypeCase{"empty", "", ""}, TypeCase{"punctuation_only", "(((", ""},
        TypeCase{"nesting_64_levels", nested(M + "ListType(", M + "Int32Type", ")", 64),
                 nested("list<", "int", ">", 64)},
        TypeCase{"nesting_65_levels", nested(M + "ListType(", M + "Int32Type", ")", 65), ""},
        TypeCase{"wrappers_count_as_nesting", nested(M + "FrozenType(", M + "Int32Type", ")", 65),
                 ""}));

TEST(ClassNameParserTest, UserTypeFieldsAreDecodedFromHex) {
  NativeDataTypes types = natives();
  DataType::ConstPtr type = DataTypeClassNameParser::parse_one(
      M + "UserType(ks,61646472657373,737472656574:" + M + "UTF8Type,7a6970:" + M + "Int32Type)",
      types);
  ASSERT_TRUE(type);
  ASSERT_TRUE(type->is_user_type());
  const UserType* user_type = static_cast<const UserType*>(type.get());
  EXPECT_EQ("ks", user_type->keyspace());
  EXPECT_EQ("address", user_type->type_name());
  EXPECT_TRUE(user_type->is_frozen());
  ASSERT_EQ(2u, user_type->fields().size());
  EXPECT_EQ("street", user_type->fields()[0].name);
  EXPECT_EQ(CASS_VALUE_TYPE_TEXT, user_type->fields()[0].type->value_type());
  EXPECT_EQ("zip", user_type->fields()[1].name);
  EXPECT_EQ(CASS_VALUE_TYPE_INT, user_type->fields()[1].type->value_type());
}

std::vector<std::string>* g_warnings = nullptr;

void capture_warning(const CassLogMessage* message, void*) {
  if (g_warnings != nullptr && message->severity == CASS_LOG_WARN) {
    g_warnings->push_back(message->message);
  }
}

// A frozen user type or tuple (every 2.1 user-type column) is what the server writes; only
// another frozen type warns that the driver may not know the server.
TEST(ClassNameParserTest, FrozenUserTypesAndTuplesDoNotWarn) {
  std::vector<std::string> warnings;
  g_warnings = &warnings;
  cass_log_set_level(CASS_LOG_WARN);
  cass_log_set_callback(capture_warning, nullptr);
  NativeDataTypes types = natives();
  DataType::ConstPtr udt = DataTypeClassNameParser::parse_one(
      M + "FrozenType(" + M + "UserType(ks,61646472657373,737472656574:" + M + "UTF8Type))", types);
  DataType::ConstPtr tuple = DataTypeClassNameParser::parse_one(
      M + "FrozenType(" + M + "TupleType(" + M + "Int32Type," + M + "UTF8Type))", types);
  size_t after_udt_and_tuple = warnings.size();
  DataTypeClassNameParser::parse_one(M + "FrozenType(" + M + "UTF8Type)", types);
  cass_log_set_callback(cass::Logger::default_callback, nullptr);
  g_warnings = nullptr;
  ASSERT_TRUE(udt);
  EXPECT_TRUE(udt->is_user_type());
  ASSERT_TRUE(tuple);
  EXPECT_TRUE(tuple->is_tuple());
  EXPECT_EQ(0u, after_udt_and_tuple);
  EXPECT_EQ(1u, warnings.size());
}

TEST(ClassNameParserTest, CompositeComparatorsSplitIntoClusteringTypes) {
  NativeDataTypes types = natives();
  ParseResult::Ptr result = DataTypeClassNameParser::parse_with_composite(
      M + "CompositeType(" + M + "ReversedType(" + M + "Int32Type)," + M + "UTF8Type," + M +
          "ColumnToCollectionType(6d:" + M + "MapType(" + M + "Int32Type," + M + "UTF8Type)))",
      types);
  ASSERT_TRUE(result);
  EXPECT_TRUE(result->is_composite());
  ASSERT_EQ(2u, result->types().size());
  EXPECT_EQ("int", result->types()[0]->to_string());
  EXPECT_EQ("text", result->types()[1]->to_string());
  EXPECT_EQ(std::vector<bool>({true, false}), result->reversed());
  EXPECT_EQ(M + "ReversedType(" + M + "Int32Type)", result->texts()[0]);
  ASSERT_EQ(1u, result->collections().size());
  EXPECT_EQ("map<int, text>", result->collections().at("m")->to_string());

  // Not a composite: one type with its reversed flag.
  result = DataTypeClassNameParser::parse_with_composite(M + "ReversedType(" + M + "TimeUUIDType)",
                                                         types);
  ASSERT_TRUE(result);
  EXPECT_FALSE(result->is_composite());
  ASSERT_EQ(1u, result->types().size());
  EXPECT_EQ("timeuuid", result->types()[0]->to_string());
  EXPECT_TRUE(result->reversed()[0]);

  EXPECT_FALSE(DataTypeClassNameParser::parse_with_composite(M + "CompositeType()", types));
  EXPECT_FALSE(DataTypeClassNameParser::parse_with_composite(
      M + "CompositeType(" + M + "UTF8Type," + M + "ColumnToCollectionType(6d" + M + "UTF8Type))",
      types));
  EXPECT_FALSE(
      DataTypeClassNameParser::parse_with_composite(M + "CompositeType(" + M + "ListType)", types));
}

class CqlNameParseTest : public ::testing::TestWithParam<TypeCase> {};

TEST_P(CqlNameParseTest, Parses) {
  NativeDataTypes types = natives();
  KeyspaceMetadata keyspace("ks");
  EXPECT_EQ(GetParam().expected,
            describe(DataTypeCqlNameParser::parse(GetParam().text, types, &keyspace)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CqlNameParseTest,
    ::testing::Values(
        TypeCase{"native", "int", "int"}, TypeCase{"upper_case_is_lowered", "INT", "int"},
        TypeCase{"varchar", "varchar", "varchar"},
        TypeCase{"map_with_frozen_value", "map<text, frozen<list<int>>>",
                 "map<text, frozen<list<int>>>"},
        TypeCase{"blanks_everywhere", "  map < text ,  int > ", "map<text, int>"},
        TypeCase{"frozen_tuple", "frozen<tuple<int, text, uuid>>",
                 "frozen<tuple<int, text, uuid>>"},
        TypeCase{"set", "set<uuid>", "set<uuid>"},
        TypeCase{"frozen_native_is_native", "frozen<int>", "int"},
        TypeCase{"user_type", "address", "address"},
        TypeCase{"frozen_user_type", "frozen<address>", "frozen<address>"},
        TypeCase{"list_of_frozen_user_type", "list<frozen<address>>", "list<frozen<address>>"},
        TypeCase{"quoted_user_type_keeps_case", "frozen<\"Address\">", "frozen<Address>"},
        TypeCase{"custom_class_in_single_quotes", "'org.apache.cassandra.db.marshal.PointType'",
                 "org.apache.cassandra.db.marshal.PointType"},
        TypeCase{"empty_keyword", "empty", "empty"}, TypeCase{"list_of_two", "list<int, int>", ""},
        TypeCase{"set_of_none", "set<>", ""}, TypeCase{"map_of_one", "map<text>", ""},
        TypeCase{"tuple_of_none", "tuple<>", ""},
        TypeCase{"frozen_of_two", "frozen<int, text>", ""},
        TypeCase{"parameters_not_opened", "list(int)", ""},
        TypeCase{"inner_brackets_not_closed", "map<text, frozen<list<int>", ""},
        TypeCase{"bad_parameter", "list<map<int>>", ""},
        TypeCase{"custom_quote_not_closed", "'org.example.Point", ""},
        TypeCase{"quoted_name_not_closed", "\"Address", ""}, TypeCase{"empty", "", ""},
        TypeCase{"nesting_64_levels", nested("list<", "int", ">", 64),
                 nested("list<", "int", ">", 64)},
        TypeCase{"nesting_65_levels", nested("list<", "int", ">", 65), ""},
        TypeCase{"frozen_counts_as_nesting", nested("frozen<", "int", ">", 65), ""}));

TEST(CqlNameParserTest, UserTypesResolveToTheKeyspacesObject) {
  NativeDataTypes types = natives();
  KeyspaceMetadata keyspace("ks");

  // A column may name a type before the type's row is read: the keyspace gets it, empty.
  DataType::ConstPtr frozen = DataTypeCqlNameParser::parse("frozen<address>", types, &keyspace);
  ASSERT_TRUE(frozen);
  const UserType* stored = keyspace.get_user_type("address");
  ASSERT_NE(nullptr, stored);
  EXPECT_EQ(stored, frozen.get());
  EXPECT_EQ(0u, stored->fields().size());
  EXPECT_EQ("ks", stored->keyspace());

  // The other frozen flag gives a variant that shares the field list, never an early copy.
  DataType::ConstPtr plain = DataTypeCqlNameParser::parse("address", types, &keyspace);
  ASSERT_TRUE(plain);
  EXPECT_NE(stored, plain.get());
  EXPECT_FALSE(plain->is_frozen());
  EXPECT_EQ(1u, keyspace.user_types().size());

  UserType::FieldVec fields;
  fields.push_back(UserType::Field("street", types.by_cql_name("text")));
  const_cast<UserType*>(stored)->replace_fields(fields);
  EXPECT_EQ(1u, plain->sub_type_count());
  EXPECT_EQ(1u, frozen->sub_type_count());
  EXPECT_EQ(CASS_VALUE_TYPE_TEXT, plain->sub_type(0)->value_type());

  // A later parse finds the same object again.
  EXPECT_EQ(stored, DataTypeCqlNameParser::parse("frozen<address>", types, &keyspace).get());
  // Without a keyspace a user type cannot be resolved.
  EXPECT_FALSE(DataTypeCqlNameParser::parse("address", types, nullptr));
}

namespace {

// Records what the parser asks for and answers from its own objects (none for "missing").
class RecordingResolver : public cass::UserTypeResolver {
public:
  cass::SharedRefPtr<const UserType> resolve_user_type(const std::string& name,
                                                       bool is_frozen) override {
    asked.push_back(name + (is_frozen ? " frozen" : " plain"));
    if (name == "missing") return cass::SharedRefPtr<const UserType>();
    cass::SharedRefPtr<UserType>& type = types[name];
    // Answers with the flag of the first request, so later requests get the parser's variant.
    if (!type) type.reset(new UserType("ks", name, is_frozen));
    return type;
  }

  std::vector<std::string> asked;
  std::map<std::string, cass::SharedRefPtr<UserType>> types;
};

struct ResolveCase {
  const char* name;
  std::vector<std::string> texts;
  std::vector<std::string> asked;
  std::string last; // the last text's type; "" for the null type
};

void PrintTo(const ResolveCase& c, std::ostream* os) {
  *os << c.name;
}

class CqlNameResolverTest : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(CqlNameResolverTest, AsksTheResolverForUserTypes) {
  NativeDataTypes types = natives();
  RecordingResolver resolver;
  DataType::ConstPtr last;
  for (const std::string& text : GetParam().texts)
    last = DataTypeCqlNameParser::parse(text, types, &resolver);
  EXPECT_EQ(GetParam().asked, resolver.asked);
  EXPECT_EQ(GetParam().last, describe(last));
}

INSTANTIATE_TEST_SUITE_P(Cases, CqlNameResolverTest,
                         ::testing::Values(ResolveCase{"native_types_never_reach_it",
                                                       {"map<text, frozen<list<int>>>"},
                                                       {},
                                                       "map<text, frozen<list<int>>>"},
                                           ResolveCase{"unquoted_name_is_lowered",
                                                       {"Address"},
                                                       {"address plain"},
                                                       "address"},
                                           ResolveCase{"quoted_name_keeps_case",
                                                       {"frozen<\"Address\">"},
                                                       {"Address frozen"},
                                                       "frozen<Address>"},
                                           ResolveCase{"frozen_flag_reaches_nested_types",
                                                       {"map<frozen<a>, list<b>>"},
                                                       {"a frozen", "b plain"},
                                                       "map<frozen<a>, list<b>>"},
                                           ResolveCase{"unresolved_name_fails_the_whole_text",
                                                       {"list<frozen<missing>>"},
                                                       {"missing frozen"},
                                                       ""},
                                           ResolveCase{"other_flag_gets_a_variant",
                                                       {"frozen<address>", "address"},
                                                       {"address frozen", "address plain"},
                                                       "address"}));

TEST(CqlNameResolverTest, VariantSharesTheResolversFields) {
  NativeDataTypes types = natives();
  RecordingResolver resolver;
  DataType::ConstPtr plain = DataTypeCqlNameParser::parse("address", types, &resolver);
  DataType::ConstPtr frozen = DataTypeCqlNameParser::parse("frozen<address>", types, &resolver);
  ASSERT_TRUE(plain);
  ASSERT_TRUE(frozen);
  EXPECT_TRUE(frozen->is_frozen());
  EXPECT_EQ(resolver.types["address"].get(), plain.get());

  UserType::FieldVec fields;
  fields.push_back(UserType::Field("street", types.by_cql_name("text")));
  resolver.types["address"]->replace_fields(fields);
  EXPECT_EQ(1u, frozen->sub_type_count());
}

} // namespace
