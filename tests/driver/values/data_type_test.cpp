#include "cass.h"
#include "values/data_type.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using cass::CollectionType;
using cass::CustomType;
using cass::DataType;
using cass::TupleType;
using cass::UserType;

DataType::ConstPtr plain(CassValueType type) {
  return DataType::ConstPtr(new DataType(type));
}

DataType::ConstPtr list_of(CassValueType element, bool frozen = false) {
  return CollectionType::list(plain(element), frozen);
}

DataType::ConstPtr user_type(const char* keyspace, const char* name,
                             std::initializer_list<std::pair<const char*, CassValueType>> fields,
                             bool frozen = false) {
  DataType::Ptr type(new UserType(keyspace, name, frozen));
  for (const auto& field : fields) {
    static_cast<UserType*>(type.get())->add_field(field.first, plain(field.second));
  }
  return type;
}

struct EqualsCase {
  const char* label;
  std::function<DataType::ConstPtr()> a;
  std::function<DataType::ConstPtr()> b;
  bool equal;
};

const EqualsCase kEqualsCases[] = {
    {"text_is_varchar", [] { return plain(CASS_VALUE_TYPE_TEXT); },
     [] { return plain(CASS_VALUE_TYPE_VARCHAR); }, true},
    {"int_is_not_bigint", [] { return plain(CASS_VALUE_TYPE_INT); },
     [] { return plain(CASS_VALUE_TYPE_BIGINT); }, false},
    {"bare_list_matches_any_list",
     [] { return DataType::ConstPtr(new CollectionType(CASS_VALUE_TYPE_LIST, {}, false)); },
     [] { return list_of(CASS_VALUE_TYPE_INT); }, true},
    {"plain_list_code_matches_any_list", [] { return plain(CASS_VALUE_TYPE_LIST); },
     [] { return list_of(CASS_VALUE_TYPE_INT); }, true},
    {"list_int_vs_list_text", [] { return list_of(CASS_VALUE_TYPE_INT); },
     [] { return list_of(CASS_VALUE_TYPE_TEXT); }, false},
    {"list_text_vs_list_varchar", [] { return list_of(CASS_VALUE_TYPE_TEXT); },
     [] { return list_of(CASS_VALUE_TYPE_VARCHAR); }, true},
    {"list_vs_set", [] { return list_of(CASS_VALUE_TYPE_INT); },
     [] { return CollectionType::set(plain(CASS_VALUE_TYPE_INT), false); }, false},
    {"frozen_flag_ignored", [] { return list_of(CASS_VALUE_TYPE_INT, true); },
     [] { return list_of(CASS_VALUE_TYPE_INT, false); }, true},
    {"tuple_item_count_differs",
     [] { return DataType::ConstPtr(new TupleType({plain(CASS_VALUE_TYPE_INT)}, false)); },
     [] {
       return DataType::ConstPtr(
           new TupleType({plain(CASS_VALUE_TYPE_INT), plain(CASS_VALUE_TYPE_INT)}, false));
     },
     false},
    {"udt_empty_keyspace_matches",
     [] {
       return user_type("test_ks", "address", {{"street", CASS_VALUE_TYPE_TEXT}});
     },
     [] {
       return user_type("", "address", {{"street", CASS_VALUE_TYPE_VARCHAR}});
     },
     true},
    {"udt_field_name_differs",
     [] {
       return user_type("test_ks", "address", {{"street", CASS_VALUE_TYPE_TEXT}});
     },
     [] {
       return user_type("test_ks", "address", {{"Street", CASS_VALUE_TYPE_TEXT}});
     },
     false},
    {"udt_keyspaces_differ", [] { return user_type("a", "address", {}); },
     [] { return user_type("b", "address", {}); }, false},
    {"udt_with_fields_vs_plain_udt_code",
     [] {
       return user_type("", "", {{"x", CASS_VALUE_TYPE_INT}});
     },
     [] { return plain(CASS_VALUE_TYPE_UDT); }, false},
    {"custom_names_differ", [] { return DataType::ConstPtr(new CustomType("a.B")); },
     [] { return DataType::ConstPtr(new CustomType("a.C")); }, false},
    {"custom_empty_name_matches", [] { return DataType::ConstPtr(new CustomType("a.B")); },
     [] { return DataType::ConstPtr(new CustomType()); }, true},
    {"custom_vs_blob", [] { return DataType::ConstPtr(new CustomType("a.B")); },
     [] { return plain(CASS_VALUE_TYPE_BLOB); }, false},
};

TEST(DataTypeTest, EqualsIsSymmetricAndFollowsTheTypeRules) {
  for (const EqualsCase& c : kEqualsCases) {
    DataType::ConstPtr a = c.a();
    DataType::ConstPtr b = c.b();
    EXPECT_EQ(c.equal, a->equals(b)) << c.label;
    EXPECT_EQ(c.equal, b->equals(a)) << c.label;
    EXPECT_TRUE(a->equals(a)) << c.label;
  }
  EXPECT_FALSE(plain(CASS_VALUE_TYPE_INT)->equals(DataType::NIL));
}

struct PrintCase {
  const char* label;
  std::function<DataType::ConstPtr()> type;
  const char* text;
};

const PrintCase kPrintCases[] = {
    {"int", [] { return plain(CASS_VALUE_TYPE_INT); }, "int"},
    {"smallint", [] { return plain(CASS_VALUE_TYPE_SMALL_INT); }, "smallint"},
    {"code_between_tinyint_and_list", [] { return plain(static_cast<CassValueType>(0x15)); }, ""},
    {"list_int", [] { return list_of(CASS_VALUE_TYPE_INT); }, "list<int>"},
    {"bare_list",
     [] { return DataType::ConstPtr(new CollectionType(CASS_VALUE_TYPE_LIST, {}, false)); },
     "list<>"},
    {"frozen_nested_map",
     [] {
       return CollectionType::map(plain(CASS_VALUE_TYPE_TEXT), list_of(CASS_VALUE_TYPE_INT, true),
                                  true);
     },
     "frozen<map<text, frozen<list<int>>>>"},
    {"tuple",
     [] {
       return DataType::ConstPtr(
           new TupleType({plain(CASS_VALUE_TYPE_INT), plain(CASS_VALUE_TYPE_TEXT)}, false));
     },
     "tuple<int, text>"},
    {"udt_without_keyspace", [] { return user_type("ks", "address", {}); }, "address"},
    {"frozen_udt", [] { return user_type("ks", "address", {}, true); }, "frozen<address>"},
    {"custom", [] { return DataType::ConstPtr(new CustomType("com.example.Point")); },
     "com.example.Point"},
};

TEST(DataTypeTest, PrintsCqlText) {
  for (const PrintCase& c : kPrintCases)
    EXPECT_EQ(c.text, c.type()->to_string()) << c.label;
}

TEST(DataTypeTest, CopiesAreIndependentAndShareTheirSubTypes) {
  DataType::ConstPtr element = plain(CASS_VALUE_TYPE_INT);
  DataType::Ptr tuple(new TupleType({element}, true));
  DataType::Ptr copy = tuple->copy();
  ASSERT_TRUE(copy->equals(tuple));
  EXPECT_TRUE(copy->is_frozen());
  static_cast<TupleType*>(copy.get())->types().push_back(plain(CASS_VALUE_TYPE_TEXT));
  EXPECT_EQ(1u, tuple->sub_type_count());
  EXPECT_EQ(2u, copy->sub_type_count());
  EXPECT_EQ(element.get(), copy->sub_type(0));

  DataType::ConstPtr udt = user_type("ks", "point", {{"x", CASS_VALUE_TYPE_INT}});
  DataType::Ptr udt_copy = udt->copy();
  static_cast<UserType*>(udt_copy.get())->add_field("y", plain(CASS_VALUE_TYPE_INT));
  static_cast<UserType*>(udt_copy.get())->set_type_name("other");
  EXPECT_EQ(1u, udt->sub_type_count());
  EXPECT_EQ("point", udt->to_string());
  EXPECT_EQ(udt->sub_type(0), udt_copy->sub_type(0));

  // A plain copy is never frozen.
  DataType frozen_int(CASS_VALUE_TYPE_INT, true);
  EXPECT_FALSE(frozen_int.copy()->is_frozen());
}

TEST(DataTypeTest, NullDataTypeIsANullPointer) {
  EXPECT_FALSE(DataType::NIL);
  EXPECT_EQ(nullptr, DataType::NIL.get());
}

// The C interface: one row per call and the code it must give.
struct CallCase {
  const char* label;
  std::function<CassError()> call;
  CassError expected;
};

CassDataType* fresh(CassValueType type) {
  return cass_data_type_new(type);
}

CassError with(CassDataType* type, const std::function<CassError(CassDataType*)>& call) {
  CassError result = call(type);
  cass_data_type_free(type);
  return result;
}

const CallCase kCallCases[] = {
    {"list_takes_one_element",
     [] {
       return with(fresh(CASS_VALUE_TYPE_LIST), [](CassDataType* t) {
         return cass_data_type_add_sub_value_type(t, CASS_VALUE_TYPE_INT);
       });
     },
     CASS_OK},
    {"list_refuses_a_second_element",
     [] {
       return with(fresh(CASS_VALUE_TYPE_LIST), [](CassDataType* t) {
         cass_data_type_add_sub_value_type(t, CASS_VALUE_TYPE_INT);
         return cass_data_type_add_sub_value_type(t, CASS_VALUE_TYPE_INT);
       });
     },
     CASS_ERROR_LIB_BAD_PARAMETERS},
    {"set_refuses_a_second_element",
     [] {
       return with(fresh(CASS_VALUE_TYPE_SET), [](CassDataType* t) {
         cass_data_type_add_sub_value_type(t, CASS_VALUE_TYPE_INT);
         CassError e = cass_data_type_add_sub_value_type(t, CASS_VALUE_TYPE_TEXT);
         return cass_data_type_sub_type_count(t) == 1 ? e : CASS_ERROR_LIB_INTERNAL_ERROR;
       });
     },
     CASS_ERROR_LIB_BAD_PARAMETERS},
    {"map_refuses_a_third_type",
     [] {
       return with(fresh(CASS_VALUE_TYPE_MAP), [](CassDataType* t) {
         cass_data_type_add_sub_value_type(t, CASS_VALUE_TYPE_INT);
         cass_data_type_add_sub_value_type(t, CASS_VALUE_TYPE_INT);
         return cass_data_type_add_sub_value_type(t, CASS_VALUE_TYPE_INT);
       });
     },
     CASS_ERROR_LIB_BAD_PARAMETERS},
    {"tuple_always_appends",
     [] {
       return with(cass_data_type_new_tuple(0), [](CassDataType* t) {
         for (int i = 0; i < 20; ++i)
           cass_data_type_add_sub_value_type(t, CASS_VALUE_TYPE_INT);
         return cass_data_type_sub_type_count(t) == 20 ? CASS_OK : CASS_ERROR_LIB_INTERNAL_ERROR;
       });
     },
     CASS_OK},
    {"int_takes_no_sub_type",
     [] {
       return with(fresh(CASS_VALUE_TYPE_INT), [](CassDataType* t) {
         return cass_data_type_add_sub_value_type(t, CASS_VALUE_TYPE_INT);
       });
     },
     CASS_ERROR_LIB_INVALID_VALUE_TYPE},
    {"udt_takes_no_unnamed_sub_type",
     [] {
       return with(fresh(CASS_VALUE_TYPE_UDT), [](CassDataType* t) {
         return cass_data_type_add_sub_value_type(t, CASS_VALUE_TYPE_INT);
       });
     },
     CASS_ERROR_LIB_INVALID_VALUE_TYPE},
    {"list_takes_no_named_field",
     [] {
       return with(fresh(CASS_VALUE_TYPE_LIST), [](CassDataType* t) {
         return cass_data_type_add_sub_value_type_by_name(t, "a", CASS_VALUE_TYPE_INT);
       });
     },
     CASS_ERROR_LIB_INVALID_VALUE_TYPE},
    {"type_name_of_a_list",
     [] {
       return with(fresh(CASS_VALUE_TYPE_LIST), [](CassDataType* t) {
         const char* name;
         size_t length;
         return cass_data_type_type_name(t, &name, &length);
       });
     },
     CASS_ERROR_LIB_INVALID_VALUE_TYPE},
    {"set_keyspace_of_a_tuple",
     [] {
       return with(cass_data_type_new_tuple(1),
                   [](CassDataType* t) { return cass_data_type_set_keyspace(t, "ks"); });
     },
     CASS_ERROR_LIB_INVALID_VALUE_TYPE},
    {"class_name_of_a_udt",
     [] {
       return with(fresh(CASS_VALUE_TYPE_UDT), [](CassDataType* t) {
         const char* name;
         size_t length;
         return cass_data_type_class_name(t, &name, &length);
       });
     },
     CASS_ERROR_LIB_INVALID_VALUE_TYPE},
    {"sub_type_name_of_a_list",
     [] {
       return with(fresh(CASS_VALUE_TYPE_LIST), [](CassDataType* t) {
         const char* name;
         size_t length;
         return cass_data_type_sub_type_name(t, 0, &name, &length);
       });
     },
     CASS_ERROR_LIB_INVALID_VALUE_TYPE},
    {"sub_type_name_past_the_fields",
     [] {
       return with(cass_data_type_new_udt(0), [](CassDataType* t) {
         cass_data_type_add_sub_value_type_by_name(t, "a", CASS_VALUE_TYPE_INT);
         const char* name;
         size_t length;
         return cass_data_type_sub_type_name(t, 1, &name, &length);
       });
     },
     CASS_ERROR_LIB_INDEX_OUT_OF_BOUNDS},
    {"type_may_not_contain_itself",
     [] {
       return with(cass_data_type_new_tuple(0),
                   [](CassDataType* t) { return cass_data_type_add_sub_type(t, t); });
     },
     CASS_ERROR_LIB_BAD_PARAMETERS},
    {"udt_may_not_contain_itself",
     [] {
       return with(cass_data_type_new_udt(0), [](CassDataType* t) {
         return cass_data_type_add_sub_type_by_name(t, "self", t);
       });
     },
     CASS_ERROR_LIB_BAD_PARAMETERS},
    {"null_type", [] { return cass_data_type_add_sub_value_type(nullptr, CASS_VALUE_TYPE_INT); },
     CASS_ERROR_LIB_BAD_PARAMETERS},
    {"null_sub_type",
     [] {
       return with(fresh(CASS_VALUE_TYPE_LIST),
                   [](CassDataType* t) { return cass_data_type_add_sub_type(t, nullptr); });
     },
     CASS_ERROR_LIB_BAD_PARAMETERS},
};

TEST(DataTypeCTest, CallsGiveTheirErrorCodes) {
  for (const CallCase& c : kCallCases)
    EXPECT_EQ(c.expected, c.call()) << c.label;
  // The numeric codes callers compare with.
  EXPECT_EQ(0x100000D, CASS_ERROR_LIB_INVALID_VALUE_TYPE);
  EXPECT_EQ(0x1000001, CASS_ERROR_LIB_BAD_PARAMETERS);
  EXPECT_EQ(0x100000B, CASS_ERROR_LIB_INDEX_OUT_OF_BOUNDS);
}

struct NewCase {
  int code;
  bool made;
  size_t sub_types;
  const char* text;
};

TEST(DataTypeCTest, NewMakesTheClassTheCodeCallsFor) {
  const NewCase cases[] = {
      {0x00, true, 0, ""},       {0x09, true, 0, "int"},     {0x15, true, 0, ""},
      {0x20, true, 0, "list<>"}, {0x31, true, 0, "tuple<>"}, {0x30, true, 0, ""},
      {0x2F, true, 0, ""},       {50, false, 0, nullptr},    {0xFFFF, false, 0, nullptr},
  };
  for (const NewCase& c : cases) {
    CassDataType* type = cass_data_type_new(static_cast<CassValueType>(c.code));
    ASSERT_EQ(c.made, type != nullptr) << c.code;
    if (type == nullptr) continue;
    EXPECT_EQ(c.code, cass_data_type_type(type));
    EXPECT_EQ(cass_false, cass_data_type_is_frozen(type));
    EXPECT_EQ(c.text, reinterpret_cast<const DataType*>(type)->to_string()) << c.code;
    cass_data_type_free(type);
  }
  CassDataType* tuple = cass_data_type_new_tuple(2);
  EXPECT_EQ(cass_true, cass_data_type_is_frozen(tuple));
  cass_data_type_free(tuple);
  CassDataType* udt = cass_data_type_new_udt(0);
  EXPECT_EQ(cass_false, cass_data_type_is_frozen(udt));
  cass_data_type_free(udt);
}

TEST(DataTypeCTest, BuildsAndReadsAUserType) {
  CassDataType* udt = cass_data_type_new_udt(0);
  ASSERT_EQ(CASS_OK, cass_data_type_set_keyspace(udt, "ks"));
  ASSERT_EQ(CASS_OK, cass_data_type_set_type_name_n(udt, "addressXX", 7));
  ASSERT_EQ(CASS_OK,
            cass_data_type_add_sub_value_type_by_name(udt, "street", CASS_VALUE_TYPE_TEXT));
  CassDataType* list = cass_data_type_new(CASS_VALUE_TYPE_LIST);
  cass_data_type_add_sub_value_type(list, CASS_VALUE_TYPE_INT);
  ASSERT_EQ(CASS_OK, cass_data_type_add_sub_type_by_name(udt, "Zip", list));
  ASSERT_EQ(CASS_OK, cass_data_type_add_sub_value_type_by_name(udt, "zip", CASS_VALUE_TYPE_INT));
  cass_data_type_free(list); // the user type holds its own reference

  const char* text;
  size_t length;
  ASSERT_EQ(CASS_OK, cass_data_type_type_name(udt, &text, &length));
  EXPECT_EQ("address", std::string(text, length));
  ASSERT_EQ(CASS_OK, cass_data_type_keyspace(udt, &text, &length));
  EXPECT_EQ("ks", std::string(text, length));
  EXPECT_EQ(3u, cass_data_type_sub_type_count(udt));
  EXPECT_EQ(3u, cass_data_sub_type_count(udt));
  ASSERT_EQ(CASS_OK, cass_data_type_sub_type_name(udt, 1, &text, &length));
  EXPECT_EQ("Zip", std::string(text, length));

  // Unquoted names fold case and find the first field; quoted names match exactly.
  const CassDataType* zip = cass_data_type_sub_data_type_by_name(udt, "ZIP");
  ASSERT_NE(nullptr, zip);
  EXPECT_EQ(CASS_VALUE_TYPE_LIST, cass_data_type_type(zip));
  EXPECT_EQ(CASS_VALUE_TYPE_INT, cass_data_type_type(cass_data_type_sub_data_type(zip, 0)));
  EXPECT_EQ(CASS_VALUE_TYPE_INT,
            cass_data_type_type(cass_data_type_sub_data_type_by_name(udt, "\"zip\"")));
  EXPECT_EQ(nullptr, cass_data_type_sub_data_type_by_name(udt, "\"ZIP\""));
  EXPECT_EQ(nullptr, cass_data_type_sub_data_type_by_name(udt, "city"));
  EXPECT_EQ(nullptr, cass_data_type_sub_data_type(udt, 3));

  CassDataType* copy = cass_data_type_new_from_existing(udt);
  cass_data_type_free(udt);
  EXPECT_EQ(3u, cass_data_type_sub_type_count(copy));
  EXPECT_EQ("address", reinterpret_cast<const DataType*>(copy)->to_string());
  cass_data_type_free(copy);

  CassDataType* custom = cass_data_type_new(CASS_VALUE_TYPE_CUSTOM);
  ASSERT_EQ(CASS_OK, cass_data_type_set_class_name(custom, "org.example.Type"));
  ASSERT_EQ(CASS_OK, cass_data_type_class_name(custom, &text, &length));
  EXPECT_EQ("org.example.Type", std::string(text, length));
  EXPECT_EQ(nullptr, cass_data_type_sub_data_type(custom, 0));
  EXPECT_EQ(nullptr, cass_data_type_sub_data_type_by_name(custom, "a"));
  cass_data_type_free(custom);
}

TEST(DataTypeCTest, PlainTypeWithACompositeCodeHasNothingToAddTo) {
  // add_sub_value_type makes plain types, even for composite codes; a copy of one stays plain.
  CassDataType* list = cass_data_type_new(CASS_VALUE_TYPE_LIST);
  ASSERT_EQ(CASS_OK, cass_data_type_add_sub_value_type(list, CASS_VALUE_TYPE_LIST));
  const CassDataType* inner = cass_data_type_sub_data_type(list, 0);
  EXPECT_EQ(CASS_VALUE_TYPE_LIST, cass_data_type_type(inner));
  EXPECT_EQ(0u, cass_data_type_sub_type_count(inner));
  CassDataType* inner_copy = cass_data_type_new_from_existing(inner);
  EXPECT_EQ(CASS_ERROR_LIB_INVALID_VALUE_TYPE,
            cass_data_type_add_sub_value_type(inner_copy, CASS_VALUE_TYPE_INT));
  EXPECT_EQ("list<list>", reinterpret_cast<const DataType*>(list)->to_string());
  cass_data_type_free(inner_copy);
  cass_data_type_free(list);
}

} // namespace
