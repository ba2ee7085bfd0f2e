// Setting values on every holder: bound parameters (a holder with hand-made parameter metadata,
// standing in for a prepared statement), tuples, user type values and collections.
#include "protocol/requests/statement.hpp"
#include "protocol/responses/prepared.hpp"
#include "protocol/responses/result_response.hpp"
#include "values/abstract_data.hpp"
#include "values/collection.hpp"
#include "values/data_type.hpp"
#include "values/iterator.hpp"
#include "values/tuple.hpp"
#include "values/user_type_value.hpp"
#include "values/value.hpp"
#include "values/value_kinds.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using cass::AbstractData;
using cass::CollectionType;
using cass::DataType;
using cass::TupleType;
using cass::UserType;

using Bytes = std::vector<uint8_t>;

// Copies the content out, so the result stays usable after the buffer is gone, which the calls on
// temporary buffers rely on.
Bytes bytes_of(const cass::Buffer& buffer) {
  const uint8_t* p = reinterpret_cast<const uint8_t*>(buffer.data());
  return Bytes(p, p + buffer.size());
}

DataType::ConstPtr plain(CassValueType type) {
  return DataType::ConstPtr(new DataType(type));
}

// Borrows the type without adding a reference, so the ConstPtr has to live through the call that
// takes the handle.
const CassDataType* handle(const DataType::ConstPtr& type) {
  return reinterpret_cast<const CassDataType*>(type.get());
}

// Bound parameters as a prepared statement has them: names and types from metadata.
class ParameterHolder : public AbstractData {
public:
  // One named parameter. The HashTableEntry base carries what the table needs to link entries with
  // equal names.
  struct Parameter : public cass::HashTableEntry<Parameter> {
    Parameter(const std::string& name, const DataType::ConstPtr& type) : name(name), type(type) {}
    std::string name;
    DataType::ConstPtr type;
  };

  // Creates one element for each parameter, so an index found in the table is also the index of
  // the element to set.
  explicit ParameterHolder(const std::vector<Parameter>& parameters)
      : AbstractData(parameters.size()), parameters_(parameters) {}

  // Fills in the indices of each parameter the name matches, which is how one set_by_name call can
  // reach several elements.
  size_t get_indices(cass::StringRef name, cass::IndexVec* indices) override {
    return parameters_.get_indices(name, indices);
  }
  // An index past the end yields NIL, the unknown type, instead of reading outside the table. NIL
  // must outlive the call, since a reference is returned.
  const DataType::ConstPtr& get_type(size_t index) const override {
    return index < parameters_.size() ? parameters_[index].type : DataType::NIL;
  }

private:
  // Ignores case unless the name is given in double quotes; the by-name tests below depend on
  // both.
  cass::CaseInsensitiveHashTable<Parameter> parameters_;
};

// The holder's C-style setters, generated from the kinds table as the statement binders are.
#define HOLDER_SET(kind, Type, accepted, params, value)                                            \
  [[maybe_unused]] CassError holder_set_##kind(AbstractData* data,                                 \
                                               size_t index QOR_EXPAND params) {                   \
    return data->set(index, value);                                                                \
  }                                                                                                \
  [[maybe_unused]] CassError holder_set_##kind##_by_name(AbstractData* data,                       \
                                                         const char* name QOR_EXPAND params) {     \
    return data->set_by_name(cass::StringRef(name), value);                                        \
  }
// Expands to a pair of functions for each kind, holder_set_<kind> and holder_set_<kind>_by_name.
// Some of them are never called here, which is why they are marked maybe_unused.
QOR_KIND_NULL(HOLDER_SET)
QOR_VALUE_KINDS(HOLDER_SET)
#undef HOLDER_SET

// Values of every composite kind, kept alive for a whole test.
struct Composites {
  Composites() {
    list_int = CollectionType::list(plain(CASS_VALUE_TYPE_INT), false);
    map_text_int =
        CollectionType::map(plain(CASS_VALUE_TYPE_TEXT), plain(CASS_VALUE_TYPE_INT), false);
    tuple_int_text = DataType::ConstPtr(
        new TupleType({plain(CASS_VALUE_TYPE_INT), plain(CASS_VALUE_TYPE_TEXT)}, false));
    UserType::FieldVec fields;
    fields.push_back(UserType::Field("street", plain(CASS_VALUE_TYPE_TEXT)));
    fields.push_back(UserType::Field("zip", plain(CASS_VALUE_TYPE_INT)));
    address = DataType::ConstPtr(new UserType("ks", "address", fields, false));

    list = cass_collection_new_from_data_type(handle(list_int), 1);
    cass_collection_append_int32(list, 7);
    // A map with a key and no value. The append itself succeeds; the odd item count is noticed
    // when the map is set into a holder or appended to a collection.
    odd_map = cass_collection_new_from_data_type(handle(map_text_int), 1);
    cass_collection_append_string(odd_map, "only a key");
    tuple = cass_tuple_new_from_data_type(handle(tuple_int_text));
    // Only the int is set. The text stays unset, so an incomplete tuple must be accepted as a
    // value too, as must the address below without its street.
    cass_tuple_set_int32(tuple, 0, 1);
    user_type = cass_user_type_new_from_data_type(handle(address));
    cass_user_type_set_int32(user_type, 1, 12345);
  }
  // The destructor frees the four handles, so a copy would free them a second time.
  Composites(const Composites&) = delete;
  Composites& operator=(const Composites&) = delete;
  ~Composites() {
    cass_collection_free(list);
    cass_collection_free(odd_map);
    cass_tuple_free(tuple);
    cass_user_type_free(user_type);
  }

  // The element types of the matrix reuse these same type objects, so the values and the types
  // they are matched with agree.
  DataType::ConstPtr list_int, map_text_int, tuple_int_text, address;
  CassCollection* list;
  CassCollection* odd_map;
  CassTuple* tuple;
  CassUserType* user_type;
};

const cass_byte_t kBlob[] = {1, 2, 3};

// One setter kind called on each holder with the same C arguments.
struct Setter {
  // Selects the row in expected(), so it has to match a name there or one of the two special
  // cases.
  std::string kind;
  std::function<CassError(AbstractData*, size_t)> parameters;
  std::function<CassError(CassStatement*, size_t)> statement;
  std::function<CassError(CassTuple*, size_t)> tuple;
  std::function<CassError(CassUserType*, size_t)> user_type;
  std::function<CassError(CassCollection*)> collection; // empty: collections take no such item
};

// Builds the five calls of one kind by pasting its name into the function names. The arguments are
// expanded inside the lambdas, where a variable called d, s, t, u, i or target would be hidden by
// the lambda's own parameter. Capture by value keeps the local arguments of setters() valid after
// it returns; kBlob has static storage and needs no capture.
#define SETTER(label, kind, ...)                                                                   \
  Setter {                                                                                         \
    label, [=](AbstractData* d, size_t i) { return holder_set_##kind(d, i, __VA_ARGS__); },        \
        [=](CassStatement* s, size_t i) { return cass_statement_bind_##kind(s, i, __VA_ARGS__); }, \
        [=](CassTuple* t, size_t i) { return cass_tuple_set_##kind(t, i, __VA_ARGS__); },          \
        [=](CassUserType* u, size_t i) { return cass_user_type_set_##kind(u, i, __VA_ARGS__); },   \
        [=](CassCollection* target) { return cass_collection_append_##kind(target, __VA_ARGS__); } \
  }

// Makes one Setter for each kind of value. The composite handles are captured as raw pointers, so
// the Composites object must outlive the returned vector, and the tests declare it first for that
// reason.
std::vector<Setter> setters(const Composites& c) {
  // The lambdas copy these handles, never the owner.
  const CassCollection* list = c.list;
  const CassCollection* odd_map = c.odd_map;
  const CassTuple* tuple = c.tuple;
  const CassUserType* user_type = c.user_type;
  CassUuid uuid = {1, 2};
  const uint8_t address[4] = {127, 0, 0, 1};
  CassInet inet = cass_inet_init_v4(address);
  std::vector<Setter> result = {
      SETTER("int8", int8, cass_int8_t(1)),
      SETTER("int16", int16, cass_int16_t(1)),
      SETTER("int32", int32, cass_int32_t(1)),
      SETTER("uint32", uint32, cass_uint32_t(1)),
      SETTER("int64", int64, cass_int64_t(1)),
      SETTER("float", float, cass_float_t(1)),
      SETTER("double", double, cass_double_t(1)),
      SETTER("bool", bool, cass_true),
      SETTER("string", string, "text"),
      SETTER("bytes", bytes, kBlob, sizeof(kBlob)),
      SETTER("custom", custom, "a.B", kBlob, sizeof(kBlob)),
      SETTER("decimal", decimal, kBlob, sizeof(kBlob), 2),
      SETTER("inet", inet, inet),
      SETTER("uuid", uuid, uuid),
      SETTER("collection_list_int", collection, list),
      SETTER("collection_odd_map", collection, odd_map),
      SETTER("tuple", tuple, tuple),
      SETTER("user_type", user_type, user_type),
  };
  // Written out by hand because SETTER needs at least one value argument. The empty collection
  // function makes the tests skip that holder for null.
  Setter null_setter{"null",
                     [](AbstractData* d, size_t i) { return holder_set_null(d, i); },
                     [](CassStatement* s, size_t i) { return cass_statement_bind_null(s, i); },
                     [](CassTuple* t, size_t i) { return cass_tuple_set_null(t, i); },
                     [](CassUserType* u, size_t i) { return cass_user_type_set_null(u, i); },
                     nullptr};
  result.push_back(null_setter);
  return result;
}

// Element types of the matrix, each with a label.
std::vector<std::pair<std::string, DataType::ConstPtr>> element_types(const Composites& c) {
  // The labels are the keys that expected() looks up. custom_a.B and custom_a.b differ only in
  // case, to show that class names are compared exactly, and list<text>, set<int> and tuple<int>
  // are near misses for the composite values.
  std::vector<std::pair<std::string, DataType::ConstPtr>> types = {
      {"tinyint", plain(CASS_VALUE_TYPE_TINY_INT)},
      {"smallint", plain(CASS_VALUE_TYPE_SMALL_INT)},
      {"int", plain(CASS_VALUE_TYPE_INT)},
      {"date", plain(CASS_VALUE_TYPE_DATE)},
      {"bigint", plain(CASS_VALUE_TYPE_BIGINT)},
      {"counter", plain(CASS_VALUE_TYPE_COUNTER)},
      {"timestamp", plain(CASS_VALUE_TYPE_TIMESTAMP)},
      {"time", plain(CASS_VALUE_TYPE_TIME)},
      {"float", plain(CASS_VALUE_TYPE_FLOAT)},
      {"double", plain(CASS_VALUE_TYPE_DOUBLE)},
      {"boolean", plain(CASS_VALUE_TYPE_BOOLEAN)},
      {"ascii", plain(CASS_VALUE_TYPE_ASCII)},
      {"text", plain(CASS_VALUE_TYPE_TEXT)},
      {"varchar", plain(CASS_VALUE_TYPE_VARCHAR)},
      {"blob", plain(CASS_VALUE_TYPE_BLOB)},
      {"varint", plain(CASS_VALUE_TYPE_VARINT)},
      {"custom_a.B", DataType::ConstPtr(new cass::CustomType("a.B"))},
      {"custom_a.b", DataType::ConstPtr(new cass::CustomType("a.b"))},
      {"decimal", plain(CASS_VALUE_TYPE_DECIMAL)},
      {"inet", plain(CASS_VALUE_TYPE_INET)},
      {"uuid", plain(CASS_VALUE_TYPE_UUID)},
      {"timeuuid", plain(CASS_VALUE_TYPE_TIMEUUID)},
      {"list<int>", c.list_int},
      {"list<text>", CollectionType::list(plain(CASS_VALUE_TYPE_TEXT), false)},
      {"set<int>", CollectionType::set(plain(CASS_VALUE_TYPE_INT), false)},
      {"map<text, int>", c.map_text_int},
      {"tuple<int, text>", c.tuple_int_text},
      {"tuple<int>", DataType::ConstPtr(new TupleType({plain(CASS_VALUE_TYPE_INT)}, false))},
      {"address", c.address},
  };
  return types;
}

// The expected answer of each setter kind on each element type.
CassError expected(const std::string& kind, const std::string& type) {
  // Each row lists the types a kind is accepted on; a type missing from the row must give
  // INVALID_VALUE_TYPE. For example, bytes on custom_a.b is accepted because no class name is
  // compared, while custom with "a.B" is accepted on custom_a.B alone.
  static const std::vector<std::pair<std::string, std::set<std::string>>> accepted = {
      {"int8", {"tinyint"}},
      {"int16", {"smallint"}},
      {"int32", {"int"}},
      {"uint32", {"date"}},
      {"int64", {"bigint", "counter", "timestamp", "time"}},
      {"float", {"float"}},
      {"double", {"double"}},
      {"bool", {"boolean"}},
      {"string", {"ascii", "text", "varchar", "custom_a.B", "custom_a.b", "blob", "varint"}},
      {"bytes", {"custom_a.B", "custom_a.b", "blob", "varint"}},
      {"custom", {"custom_a.B"}},
      {"decimal", {"decimal"}},
      {"inet", {"inet"}},
      {"uuid", {"uuid", "timeuuid"}},
      {"collection_list_int", {"list<int>"}},
      {"tuple", {"tuple<int, text>"}},
      {"user_type", {"address"}},
  };
  // Null fits each element type, so it has no row in the table.
  if (kind == "null") return CASS_OK;
  // The type is judged before the item count: on list<int> the odd map gives INVALID_VALUE_TYPE,
  // and only on map<text, int>, where the type fits, does the missing value matter.
  if (kind == "collection_odd_map") {
    return type == "map<text, int>" ? CASS_ERROR_LIB_INVALID_ITEM_COUNT
                                    : CASS_ERROR_LIB_INVALID_VALUE_TYPE;
  }
  for (const auto& row : accepted) {
    if (row.first == kind) {
      return row.second.count(type) ? CASS_OK : CASS_ERROR_LIB_INVALID_VALUE_TYPE;
    }
  }
  // Reached when a kind was added to setters() without a row here. The failure marks the gap, and
  // the return value only satisfies the compiler.
  ADD_FAILURE() << "no expectation for " << kind;
  return CASS_OK;
}

// A statement bound from a prepared statement whose one parameter has the given type: the
// decoded PREPARED answer names no parameters, and hand-built metadata is supplied after it.
CassStatement* bound_statement(const DataType::ConstPtr& type) {
  // clang-format off
  static const uint8_t kPrepared[] = {
      0, 0, 0, 4,                         // PREPARED
      0, 2, 'i', 'd',                     // id
      0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, // global table spec, no columns, no key indices
      0, 1, 'k', 0, 1, 't',               // keyspace, table
      0, 0, 0, 4, 0, 0, 0, 0};            // row metadata: none
  // clang-format on
  cass::SharedRefPtr<cass::ResultResponse> result(new cass::ResultResponse());
  // A failed decode is recorded but does not stop the function, since GoogleTest's ASSERT macros
  // cannot be used in a function that returns a value.
  EXPECT_TRUE(result->decode_body(4, reinterpret_cast<const char*>(kPrepared), sizeof(kPrepared)));
  // Metadata with a single column, p, of the type under test. It has to be in place before
  // Prepared is built from the result.
  cass::ResultMetadata::Ptr parameters(new cass::ResultMetadata(1, nullptr));
  cass::ColumnDefinition def;
  def.name = cass::StringRef("p");
  def.data_type = type;
  parameters->add(def);
  EXPECT_TRUE(result->set_metadata(parameters.get()));
  // Both result and prepared are local references that end with this function, so the returned
  // statement must keep alive what it still uses. The caller frees it.
  cass::SharedRefPtr<cass::Prepared> prepared(new cass::Prepared(result.get(), "Q", nullptr));
  return cass_prepared_bind(cass::to_cass_prepared(prepared.get()));
}

// Runs each kind of setter against each element type on five holders: bare parameters, a bound
// statement, a tuple, a user type value and a list. The holders are made anew for each pair, so a
// value left by one setter cannot hide the failure of the next.
TEST(BoundValueMatrixTest, EveryHolderAcceptsExactlyTheTypesOfEachKind) {
  Composites c;
  size_t checked = 0;
  for (const Setter& setter : setters(c)) {
    for (const auto& element : element_types(c)) {
      SCOPED_TRACE(setter.kind + " on " + element.first);
      CassError want = expected(setter.kind, element.first);

      ParameterHolder parameters({{"p", element.second}});
      EXPECT_EQ(want, setter.parameters(&parameters, 0)) << "parameters";
      // A refused value must leave the element unset, and an accepted one must change it. Null
      // counts as set: it is a value of its own, different from unset.
      EXPECT_EQ(want == CASS_OK, !parameters.elements()[0].is_unset()) << "parameters";

      CassStatement* statement = bound_statement(element.second);
      EXPECT_EQ(want, setter.statement(statement, 0)) << "bound statement";
      EXPECT_EQ(want == CASS_OK, !cass::to_statement(statement)->elements()[0].is_unset())
          << "bound statement";
      cass_statement_free(statement);

      DataType::ConstPtr tuple_type(new TupleType({element.second}, false));
      CassTuple* tuple = cass_tuple_new_from_data_type(handle(tuple_type));
      EXPECT_EQ(want, setter.tuple(tuple, 0)) << "tuple";
      // An unset item has an empty buffer. A null is stored as a four-byte length, so it too
      // passes as larger than 0.
      EXPECT_EQ(want == CASS_OK, reinterpret_cast<cass::Tuple*>(tuple)->items()[0].size() > 0)
          << "tuple";
      cass_tuple_free(tuple);

      // A type with the single field f, so that index 0 addresses the element type under test.
      UserType::FieldVec fields(1, UserType::Field("f", element.second));
      DataType::ConstPtr udt_type(new UserType("ks", "holder", fields, false));
      CassUserType* user_type = cass_user_type_new_from_data_type(handle(udt_type));
      EXPECT_EQ(want, setter.user_type(user_type, 0)) << "user type";
      cass_user_type_free(user_type);

      if (setter.collection) {
        DataType::ConstPtr list_type = CollectionType::list(element.second, false);
        CassCollection* collection = cass_collection_new_from_data_type(handle(list_type), 1);
        EXPECT_EQ(want, setter.collection(collection)) << "collection";
        // A refused item must not be stored, or it would shift the items after it and change the
        // count that is written.
        EXPECT_EQ(want == CASS_OK ? 1u : 0u,
                  reinterpret_cast<cass::Collection*>(collection)->items().size())
            << "collection";
        cass_collection_free(collection);
      }
      ++checked;
    }
  }
  // 19 kinds times 29 types, 551 pairs. The number guards against rows lost from either list and
  // has to be updated when one grows.
  EXPECT_EQ(19u * 29u, checked);
}

TEST(BoundValueMatrixTest, UnknownTypesAcceptEveryKind) {
  Composites c;
  for (const Setter& setter : setters(c)) {
    SCOPED_TRACE(setter.kind);
    // The odd map is refused everywhere: it would lose its last item when written.
    CassError want =
        setter.kind == "collection_odd_map" ? CASS_ERROR_LIB_INVALID_ITEM_COUNT : CASS_OK;
    // NIL gives the parameter no type to compare with. The tuple and the list below are made from
    // a bare count and a bare kind, which leaves their items untyped as well.
    ParameterHolder parameters({{"p", DataType::NIL}});
    EXPECT_EQ(want, setter.parameters(&parameters, 0));
    CassTuple* tuple = cass_tuple_new(1);
    EXPECT_EQ(want, setter.tuple(tuple, 0));
    cass_tuple_free(tuple);
    if (setter.collection) {
      CassCollection* collection = cass_collection_new(CASS_COLLECTION_TYPE_LIST, 0);
      EXPECT_EQ(want, setter.collection(collection));
      cass_collection_free(collection);
    }
  }
}

TEST(BoundValueMatrixTest, IndicesPastTheEndAreRefusedByEveryIndexedHolder) {
  Composites c;
  for (const Setter& setter : setters(c)) {
    SCOPED_TRACE(setter.kind);
    // One parameter makes 1 the first index past the end; for the tuple of two and the address
    // with two fields it is 2. The odd map gives the same error, so the index is checked before
    // the value. Collections are absent because they take no index.
    ParameterHolder parameters({{"p", DataType::NIL}});
    EXPECT_EQ(CASS_ERROR_LIB_INDEX_OUT_OF_BOUNDS, setter.parameters(&parameters, 1));
    CassTuple* tuple = cass_tuple_new(2);
    EXPECT_EQ(CASS_ERROR_LIB_INDEX_OUT_OF_BOUNDS, setter.tuple(tuple, 2));
    cass_tuple_free(tuple);
    CassUserType* user_type = cass_user_type_new_from_data_type(handle(c.address));
    EXPECT_EQ(CASS_ERROR_LIB_INDEX_OUT_OF_BOUNDS, setter.user_type(user_type, 2));
    cass_user_type_free(user_type);
  }
}

TEST(BoundValueTest, MissingHandlesAndValuesAreBadParameters) {
  EXPECT_EQ(CASS_ERROR_LIB_BAD_PARAMETERS, cass_tuple_set_int32(nullptr, 0, 1));
  EXPECT_EQ(CASS_ERROR_LIB_BAD_PARAMETERS, cass_user_type_set_null(nullptr, 0));
  EXPECT_EQ(CASS_ERROR_LIB_BAD_PARAMETERS, cass_collection_append_int32(nullptr, 1));
  // An untyped item would take values of any kind, so the refusals that follow come from the
  // missing pointer and not from a type mismatch.
  CassTuple* tuple = cass_tuple_new(1);
  EXPECT_EQ(CASS_ERROR_LIB_BAD_PARAMETERS, cass_tuple_set_collection(tuple, 0, nullptr));
  EXPECT_EQ(CASS_ERROR_LIB_BAD_PARAMETERS, cass_tuple_set_tuple(tuple, 0, nullptr));
  EXPECT_EQ(CASS_ERROR_LIB_BAD_PARAMETERS, cass_tuple_set_user_type(tuple, 0, nullptr));
  // Content given as a null pointer with a size has nothing to copy from.
  EXPECT_EQ(CASS_ERROR_LIB_BAD_PARAMETERS, cass_tuple_set_bytes(tuple, 0, nullptr, 4));
  EXPECT_EQ(CASS_ERROR_LIB_BAD_PARAMETERS, cass_tuple_set_string_n(tuple, 0, nullptr, 4));
  EXPECT_EQ(CASS_ERROR_LIB_BAD_PARAMETERS, cass_tuple_set_decimal(tuple, 0, nullptr, 4, 1));
  EXPECT_EQ(CASS_ERROR_LIB_BAD_PARAMETERS,
            cass_tuple_set_custom(tuple, 0, "a.B", nullptr, 4));
  // A null pointer with size 0 is an empty value, not a missing one, and is accepted.
  EXPECT_EQ(CASS_OK, cass_tuple_set_bytes(tuple, 0, nullptr, 0));
  cass_tuple_free(tuple);
  // A counted class name without its text, where a custom item type makes it compared.
  CassDataType* custom = cass_data_type_new(CASS_VALUE_TYPE_CUSTOM);
  cass_data_type_set_class_name(custom, "a.B");
  CassDataType* tuple_type = cass_data_type_new_tuple(1);
  cass_data_type_add_sub_type(tuple_type, custom);
  tuple = cass_tuple_new_from_data_type(tuple_type);
  const cass_byte_t byte = 1;
  // The length 3 promises text that the null pointer does not have, and comparing it with "a.B"
  // would read through that pointer. The next call passes the same name properly and succeeds.
  EXPECT_EQ(CASS_ERROR_LIB_BAD_PARAMETERS, cass_tuple_set_custom_n(tuple, 0, nullptr, 3, &byte, 1));
  EXPECT_EQ(CASS_OK, cass_tuple_set_custom_n(tuple, 0, "a.B", 3, &byte, 1));
  cass_tuple_free(tuple);
  cass_data_type_free(tuple_type);
  cass_data_type_free(custom);
  CassStatement* statement = cass_statement_new("SELECT ?", 1);
  EXPECT_EQ(CASS_ERROR_LIB_BAD_PARAMETERS, cass_statement_bind_bytes(statement, 0, nullptr, 4));
  cass_statement_free(statement);
  // Freeing a null handle does nothing, as with free().
  cass_tuple_free(nullptr);
  cass_user_type_free(nullptr);
  cass_collection_free(nullptr);
}

// Names that collide once case is ignored: a and A are both int, while x is int and X is bigint,
// so an int32 set by the name x fits the first match and not the second.
ParameterHolder named_parameters() {
  return ParameterHolder({{"a", plain(CASS_VALUE_TYPE_INT)},
                          {"b", plain(CASS_VALUE_TYPE_TEXT)},
                          {"A", plain(CASS_VALUE_TYPE_INT)},
                          {"x", plain(CASS_VALUE_TYPE_INT)},
                          {"X", plain(CASS_VALUE_TYPE_BIGINT)}});
}

// Tells which elements were touched, by index. A null counts as touched, since it is no longer
// unset.
std::vector<bool> set_flags(const AbstractData& data) {
  std::vector<bool> flags;
  for (const AbstractData::Element& element : data.elements())
    flags.push_back(!element.is_unset());
  return flags;
}

TEST(BoundValueByNameTest, ANameSetsEveryParameterThatCarriesIt) {
  ParameterHolder data = named_parameters();
  // The name a matches indices 0 and 2 and leaves b, x and X alone; both matches must end up with
  // the same bytes.
  EXPECT_EQ(CASS_OK, holder_set_int32_by_name(&data, "a", 5));
  EXPECT_EQ((std::vector<bool>{true, false, true, false, false}), set_flags(data));
  EXPECT_EQ(bytes_of(data.elements()[0].buffer()), bytes_of(data.elements()[2].buffer()));
}

TEST(BoundValueByNameTest, QuotedNamesMatchExactly) {
  ParameterHolder data = named_parameters();
  // The quotes are part of the name passed in. They turn case matching on, so only index 2 is set,
  // and "B" in quotes does not find b.
  EXPECT_EQ(CASS_OK, holder_set_int32_by_name(&data, "\"A\"", 5));
  EXPECT_EQ((std::vector<bool>{false, false, true, false, false}), set_flags(data));
  EXPECT_EQ(CASS_ERROR_LIB_NO_VALUE_OR_COLUMN_FOR_NAME,
            holder_set_string_by_name(&data, "\"B\"", "text"));
}

TEST(BoundValueByNameTest, NoMatchChangesNothing) {
  ParameterHolder data = named_parameters();
  EXPECT_EQ(CASS_ERROR_LIB_NO_VALUE_OR_COLUMN_FOR_NAME, holder_set_int32_by_name(&data, "zz", 5));
  // A null name without a length acts as a name that matches nothing. The counted functions
  // differ: a null name with a length gives BAD_PARAMETERS.
  EXPECT_EQ(CASS_ERROR_LIB_NO_VALUE_OR_COLUMN_FOR_NAME, holder_set_null_by_name(&data, nullptr));
  EXPECT_EQ((std::vector<bool>(5, false)), set_flags(data));
}

TEST(BoundValueByNameTest, TheFirstErrorEndsTheLoopAndKeepsEarlierSets) {
  ParameterHolder data = named_parameters();
  // Index 3 takes the int32 and index 4, a bigint, refuses it. The call returns that error without
  // undoing the first set, so a caller can't take an error to mean that nothing changed.
  EXPECT_EQ(CASS_ERROR_LIB_INVALID_VALUE_TYPE, holder_set_int32_by_name(&data, "x", 5));
  EXPECT_EQ((std::vector<bool>{false, false, false, true, false}), set_flags(data));
}

TEST(BoundValueByNameTest, UserTypeFieldsByNameInAllForms) {
  Composites c;
  CassUserType* value = cass_user_type_new_from_data_type(handle(c.address));
  // Replaced further down by "Elm", so this value must not appear in the encoded bytes.
  EXPECT_EQ(CASS_OK, cass_user_type_set_string_by_name(value, "STREET", "Main"));
  EXPECT_EQ(CASS_ERROR_LIB_NO_VALUE_OR_COLUMN_FOR_NAME,
            cass_user_type_set_string_by_name(value, "\"STREET\"", "Main"));
  EXPECT_EQ(CASS_ERROR_LIB_INVALID_VALUE_TYPE, cass_user_type_set_int64_by_name(value, "zip", 1));
  // The counted forms count the name and the string value.
  EXPECT_EQ(CASS_OK, cass_user_type_set_string_by_name_n(value, "streetXX", 6, "Elm St", 3));
  // Three characters of "zip!" are read, so the name is zip. Later a length of 2 turns "zip" into
  // "zi", which matches no field.
  EXPECT_EQ(CASS_OK, cass_user_type_set_int32_by_name_n(value, "zip!", 3, 0x01020304));
  // The content length is 4 + 3 for the street plus 4 + 4 for the zip, 15, and does not count its
  // own four bytes.
  EXPECT_EQ(Bytes({0, 0, 0, 15,               // content length
                   0, 0, 0, 3, 'E', 'l', 'm', // street
                   0, 0, 0, 4, 1, 2, 3, 4}),  // zip
            bytes_of(reinterpret_cast<cass::UserTypeValue*>(value)->encode_with_length()));
  EXPECT_EQ(CASS_OK, cass_user_type_set_null_by_name_n(value, "zip", 3));
  EXPECT_EQ(CASS_ERROR_LIB_NO_VALUE_OR_COLUMN_FOR_NAME,
            cass_user_type_set_null_by_name_n(value, "zip", 2));
  // A counted name without its text is refused before anything reads it.
  EXPECT_EQ(CASS_ERROR_LIB_BAD_PARAMETERS,
            cass_user_type_set_int32_by_name_n(value, nullptr, 3, 1));
  cass_user_type_free(value);
}

TEST(UserTypeValueTest, FieldsNeverSetAndNullFieldsAreWrittenAsNull) {
  Composites c;
  CassUserType* value = cass_user_type_new_from_data_type(handle(c.address));
  EXPECT_EQ(handle(c.address), cass_user_type_data_type(value));
  EXPECT_EQ(CASS_OK, cass_user_type_set_int32(value, 1, 9));
  const cass::UserTypeValue* impl = reinterpret_cast<cass::UserTypeValue*>(value);
  // The street was never set and is written as length -1, FF FF FF FF, so the zip keeps its place
  // as the second field: 4 + 4 + 4 = 12 bytes of content.
  EXPECT_EQ(Bytes({0, 0, 0, 12, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 4, 0, 0, 0, 9}),
            bytes_of(impl->encode_with_length()));
  EXPECT_EQ(CASS_OK, cass_user_type_set_null(value, 1));
  // encode() leaves out the outer length that encode_with_length() puts in front, so two null
  // fields are eight bytes FF.
  EXPECT_EQ(Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), bytes_of(impl->encode()));
  cass_user_type_free(value);
}

TEST(BoundValueTest, SizesNoMemoryCanHoldGiveNullOrStayHints) {
  // The tuple needs room for each item from the start and reports failure with a null handle. For
  // a collection the count is only a hint, so the handle is made and still takes items.
  EXPECT_EQ(nullptr, cass_tuple_new(SIZE_MAX));
  CassCollection* collection = cass_collection_new(CASS_COLLECTION_TYPE_LIST, SIZE_MAX);
  ASSERT_NE(nullptr, collection);
  EXPECT_EQ(CASS_OK, cass_collection_append_int32(collection, 1));
  cass_collection_free(collection);
}

TEST(UserTypeValueTest, ConstructorRefusesOtherTypes) {
  Composites c;
  // The mismatches give a null handle and not an error code, so callers have to test the pointer
  // before using it.
  EXPECT_EQ(nullptr, cass_user_type_new_from_data_type(handle(c.tuple_int_text)));
  EXPECT_EQ(nullptr, cass_user_type_new_from_data_type(nullptr));
  EXPECT_EQ(nullptr, cass_tuple_new_from_data_type(handle(c.list_int)));
  EXPECT_EQ(nullptr, cass_collection_new_from_data_type(handle(c.tuple_int_text), 1));
  EXPECT_EQ(nullptr, cass_collection_new_from_data_type(handle(c.address), 1));
  // A plain type with the user-type code has no fields to set.
  CassDataType* bare = cass_data_type_new(CASS_VALUE_TYPE_UDT);
  // Creation succeeds because the type code fits, but with no fields each index is out of bounds
  // and each name unknown.
  CassUserType* value = cass_user_type_new_from_data_type(bare);
  ASSERT_NE(nullptr, value);
  EXPECT_EQ(CASS_ERROR_LIB_INDEX_OUT_OF_BOUNDS, cass_user_type_set_int32(value, 0, 1));
  EXPECT_EQ(CASS_ERROR_LIB_NO_VALUE_OR_COLUMN_FOR_NAME,
            cass_user_type_set_int32_by_name(value, "a", 1));
  cass_user_type_free(value);
  cass_data_type_free(bare);
}

TEST(UserTypeValueTest, CollectionFieldsAreHeldByReferenceAndWrittenInTheProtocolThreeForm) {
  UserType::FieldVec fields(
      1, UserType::Field("tags", CollectionType::list(plain(CASS_VALUE_TYPE_INT), false)));
  DataType::ConstPtr type(new UserType("ks", "tagged", fields, false));
  CassUserType* value = cass_user_type_new_from_data_type(handle(type));
  CassCollection* list = cass_collection_new(CASS_COLLECTION_TYPE_LIST, 2);
  ASSERT_EQ(CASS_OK, cass_user_type_set_collection(value, 0, list));
  // The field refers to the list itself and encodes it when the value is written, so an append
  // after the set still counts. A tuple behaves differently: it takes the bytes at the call.
  cass_collection_append_int32(list, 3); // after the set: still written
  cass_collection_free(list);            // the value keeps its own reference
  // From the inside out: the list has a 4-byte count, a 4-byte item size and 4 bytes of value, 12
  // together; the field adds its own length and makes 16.
  EXPECT_EQ(Bytes({0, 0, 0, 16, 0, 0, 0, 12, 0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0, 3}),
            bytes_of(reinterpret_cast<cass::UserTypeValue*>(value)->encode_with_length()));
  cass_user_type_free(value);
}

TEST(TupleTest, UnsetAndNullItemsAreWrittenAlike) {
  CassTuple* tuple = cass_tuple_new(3);
  EXPECT_EQ(CASS_OK, cass_tuple_set_int32(tuple, 1, 2));
  const cass::Tuple* impl = reinterpret_cast<cass::Tuple*>(tuple);
  // Items 0 and 2 were never set, and each is written as length -1. Item 1 is its size, 4, and the
  // int 2. Setting item 2 to null afterwards changes none of these bytes.
  EXPECT_EQ(Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 4, 0, 0, 0, 2, 0xFF, 0xFF, 0xFF, 0xFF}),
            bytes_of(impl->encode()));
  EXPECT_EQ(CASS_OK, cass_tuple_set_null(tuple, 2));
  EXPECT_EQ(
      Bytes({0, 0, 0, 16, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 4, 0, 0, 0, 2, 0xFF, 0xFF, 0xFF, 0xFF}),
      bytes_of(impl->encode_with_length()));
  EXPECT_EQ(CASS_ERROR_LIB_INDEX_OUT_OF_BOUNDS, cass_tuple_set_int32(tuple, 3, 1));
  cass_tuple_free(tuple);
}

TEST(TupleTest, CompositeItemsAreCopiedAtTheCallInTheProtocolThreeForm) {
  CassTuple* tuple = cass_tuple_new(2);
  CassCollection* list = cass_collection_new(CASS_COLLECTION_TYPE_LIST, 1);
  cass_collection_append_int8(list, 5);
  EXPECT_EQ(CASS_OK, cass_tuple_set_collection(tuple, 0, list));
  cass_collection_append_int8(list, 6); // not seen by the tuple
  CassTuple* inner = cass_tuple_new(1);
  EXPECT_EQ(CASS_OK, cass_tuple_set_tuple(tuple, 1, inner));
  cass_tuple_set_int8(inner, 0, 1); // not seen either
  // The list is 4 bytes of count, 4 of item size and 1 of value, 9 in all. Neither the 6 nor the 1
  // appended or set after the call shows up.
  EXPECT_EQ(
      Bytes({0, 0, 0, 9, 0,    0,    0,    1,   0, 0, 0, 1, 5, // the list, 4-byte count and size
             0, 0, 0, 4, 0xFF, 0xFF, 0xFF, 0xFF}),             // the inner tuple, its item unset
      bytes_of(reinterpret_cast<cass::Tuple*>(tuple)->encode()));
  EXPECT_EQ(0u, cass_data_type_sub_type_count(cass_tuple_data_type(tuple))); // a bare type
  cass_tuple_free(inner);
  cass_collection_free(list);
  cass_tuple_free(tuple);
}

TEST(CollectionTest, TypedMapsAlternateKeyAndValueTypes) {
  Composites c;
  CassCollection* map = cass_collection_new_from_data_type(handle(c.map_text_int), 2);
  EXPECT_EQ(handle(c.map_text_int), cass_collection_data_type(map));
  // Position 0 is a key and has to be text. The refused int takes up no position, so the next
  // append is still the key; after it the int value is due and the text is refused.
  EXPECT_EQ(CASS_ERROR_LIB_INVALID_VALUE_TYPE, cass_collection_append_int32(map, 1));
  EXPECT_EQ(CASS_OK, cass_collection_append_string_n(map, "key!", 3));
  EXPECT_EQ(CASS_ERROR_LIB_INVALID_VALUE_TYPE, cass_collection_append_string(map, "value"));
  EXPECT_EQ(CASS_OK, cass_collection_append_int32(map, 1));
  // The count is 1 because it counts pairs, not items. The content is 4 + 4 + 3 + 4 + 4 = 19
  // bytes.
  EXPECT_EQ(Bytes({0, 0, 0, 19, 0, 0, 0, 1, 0, 0, 0, 3, 'k', 'e', 'y', 0, 0, 0, 4, 0, 0, 0, 1}),
            bytes_of(reinterpret_cast<cass::Collection*>(map)->encode_with_length(3)));
  // Protocol 2 writes the count and the item sizes in two bytes, so the content shrinks to 2 + 2 +
  // 3 + 2 + 4 = 13. The outer length keeps its four bytes.
  EXPECT_EQ(Bytes({0, 0, 0, 13, 0, 1, 0, 3, 'k', 'e', 'y', 0, 4, 0, 0, 0, 1}),
            bytes_of(reinterpret_cast<cass::Collection*>(map)->encode_with_length(2)));
  cass_collection_free(map);
}

TEST(CollectionTest, BareCollectionsTakeAnyMixAndNestedOnesAreCopiedAtTheAppend) {
  CassCollection* outer = cass_collection_new(CASS_COLLECTION_TYPE_LIST, 0);
  CassCollection* inner = cass_collection_new(CASS_COLLECTION_TYPE_SET, 0);
  EXPECT_EQ(CASS_OK, cass_collection_append_bool(outer, cass_true));
  // A bare list has no class name to compare with, so a missing one is accepted here, unlike in a
  // tuple with a custom item type.
  EXPECT_EQ(CASS_OK, cass_collection_append_custom(outer, nullptr, kBlob, 1));
  EXPECT_EQ(CASS_OK, cass_collection_append_custom_n(outer, "x", 1, kBlob, 1));
  EXPECT_EQ(CASS_OK, cass_collection_append_collection(outer, inner));
  cass_collection_append_int8(inner, 1); // after the append: not in outer
  // The nested form: the empty set's 4-byte count alone.
  EXPECT_EQ(Bytes({0, 0, 0, 0}), bytes_of(reinterpret_cast<cass::Collection*>(outer)->items()[3]));
  cass_collection_free(inner);
  cass_collection_free(outer);
}

TEST(CollectionTest, AnEmptySetIsItsCountAlone) {
  cass::SharedRefPtr<cass::Collection> set(new cass::Collection(CASS_VALUE_TYPE_SET, 0));
  // The outer length covers the count: 4 bytes in protocol 3 and 2 bytes in protocol 2.
  EXPECT_EQ(Bytes({0, 0, 0, 4, 0, 0, 0, 0}), bytes_of(set->encode_with_length(3)));
  EXPECT_EQ(Bytes({0, 0, 0, 2, 0, 0}), bytes_of(set->encode_with_length(2)));
}

TEST(AbstractDataTest, BoundCollectionsAreEncodedOncePerRequestThroughTheCache) {
  ParameterHolder data({{"l", DataType::NIL}});
  cass::SharedRefPtr<cass::Collection> list(new cass::Collection(CASS_VALUE_TYPE_LIST, 0));
  list->append(cass_int32_t(1));
  ASSERT_EQ(CASS_OK, data.set(0, static_cast<const cass::Collection*>(list.get())));
  const AbstractData::Element& element = data.elements()[0];
  EXPECT_EQ(AbstractData::Element::COLLECTION, element.kind());
  // Sizes include the outer length: 4 + 4 + 4 + 4 = 16 in protocol 3, and 4 + 2 + 2 + 4 = 12 in
  // protocol 2 with its two-byte count and item size.
  EXPECT_EQ(16u, element.get_size(3));
  EXPECT_EQ(12u, element.get_size(2));

  cass::EncodingCache cache;
  // The first encoding is stored in the cache. When the list grows afterwards, a second read
  // through the same cache has to return these bytes, so that one request does not mix two states
  // of the list.
  cass::Buffer first = element.get_buffer_cached(3, &cache, true);
  EXPECT_EQ(1u, cache.size());
  list->append(cass_int32_t(2));
  // The request already encoded it: the values list takes the same bytes.
  EXPECT_EQ(bytes_of(first), bytes_of(element.get_buffer_cached(3, &cache, false)));
  // Without the cache the collection is encoded as it stands now.
  EXPECT_EQ(24u, element.get_buffer_cached(3, nullptr, false).size());

  // copy_buffer writes into memory the caller provides, so the buffer must be made with get_size
  // for the same protocol version, and the collection must not change in between.
  cass::Buffer copied(element.get_size(2));
  EXPECT_EQ(copied.size(), element.copy_buffer(2, &copied, 0));
  // Both ints are present because the copy does not go through the cache: 2 bytes of count and
  // twice 2 + 4 make the 14 of content.
  EXPECT_EQ(Bytes({0, 0, 0, 14, 0, 2, 0, 4, 0, 0, 0, 1, 0, 4, 0, 0, 0, 2}), bytes_of(copied));
}

TEST(AbstractDataTest, CountsThatAShortCannotHoldAreRefusedBelowProtocolThree) {
  ParameterHolder data({{"l", DataType::NIL}});
  cass::SharedRefPtr<cass::Collection> list(new cass::Collection(CASS_VALUE_TYPE_LIST, 0));
  for (int i = 0; i < 65536; ++i)
    list->append(cass_int8_t(1));
  // Setting the list succeeds, since the protocol version is not known yet. The limit can only be
  // noticed on encoding.
  ASSERT_EQ(CASS_OK, data.set(0, static_cast<const cass::Collection*>(list.get())));
  // A count of 65536 is one more than two bytes can hold. Size 0 marks the refusal, as even an
  // empty collection takes up its length and count.
  EXPECT_EQ(0u, data.elements()[0].get_size(2));
  EXPECT_EQ(0u, data.elements()[0].get_buffer_cached(2, nullptr, false).size());
  // Protocol 3 has a four-byte count and no such limit: 4 + 4 in front and 4 + 1 for each item.
  EXPECT_EQ(8u + 65536u * 5u, data.elements()[0].get_size(3));
}

TEST(AbstractDataTest, ResetMakesEveryElementUnset) {
  ParameterHolder data = named_parameters();
  holder_set_int32(&data, 0, 1);
  holder_set_null(&data, 1);
  EXPECT_TRUE(data.elements()[1].is_null());
  // Also changes the number of elements, from 5 to 3. The null at index 1 is unset again, and each
  // unset element is encoded as four bytes FF, 12 together.
  data.reset(3);
  EXPECT_EQ((std::vector<bool>(3, false)), set_flags(data));
  EXPECT_EQ(Bytes(12, 0xFF), bytes_of(data.encode()));
}

// What the setters write reads back through the value and iterator functions.
TEST(BoundValueRoundTripTest, UserTypeValueReadsBackFieldByField) {
  // Three fields for three cases: a plain value, a nested collection and, in "missing", a field
  // that is never set.
  UserType::FieldVec fields;
  fields.push_back(UserType::Field("id", plain(CASS_VALUE_TYPE_UUID)));
  fields.push_back(
      UserType::Field("scores", CollectionType::map(plain(CASS_VALUE_TYPE_TEXT),
                                                    plain(CASS_VALUE_TYPE_DOUBLE), false)));
  fields.push_back(UserType::Field("missing", plain(CASS_VALUE_TYPE_INT)));
  DataType::ConstPtr type(new UserType("ks", "player", fields, false));
  CassUserType* value = cass_user_type_new_from_data_type(handle(type));
  CassUuid uuid = {0x1234, 0x5678};
  ASSERT_EQ(CASS_OK, cass_user_type_set_uuid_by_name(value, "id", uuid));
  CassCollection* scores = cass_collection_new_from_data_type(handle(fields[1].type), 2);
  cass_collection_append_string(scores, "a");
  cass_collection_append_double(scores, 1.5);
  ASSERT_EQ(CASS_OK, cass_user_type_set_collection_by_name(value, "scores", scores));
  cass_collection_free(scores);

  cass::Buffer encoded = reinterpret_cast<cass::UserTypeValue*>(value)->encode();
  cass_user_type_free(value);
  // The value receives a pointer and a size, so encoded must stay in scope while it is read. The 2
  // is the protocol version of the answer it pretends to come from.
  cass::Value read(2, type, encoded.data(), static_cast<int32_t>(encoded.size()));
  CassIterator* it = cass_iterator_fields_from_user_type(reinterpret_cast<CassValue*>(&read));
  ASSERT_TRUE(cass_iterator_next(it));
  CassUuid back;
  ASSERT_EQ(CASS_OK, cass_value_get_uuid(cass_iterator_get_user_type_field_value(it), &back));
  EXPECT_EQ(uuid.time_and_version, back.time_and_version);
  EXPECT_EQ(uuid.clock_seq_and_node, back.clock_seq_and_node);
  ASSERT_TRUE(cass_iterator_next(it));
  // Read under protocol 2, the nested map still uses 4-byte fields.
  CassIterator* pairs = cass_iterator_from_map(cass_iterator_get_user_type_field_value(it));
  ASSERT_TRUE(cass_iterator_next(pairs));
  cass_double_t score = 0;
  ASSERT_EQ(CASS_OK, cass_value_get_double(cass_iterator_get_map_value(pairs), &score));
  EXPECT_EQ(1.5, score);
  EXPECT_FALSE(cass_iterator_next(pairs));
  cass_iterator_free(pairs);
  // The field that was never set still takes up a step of the iterator and reads as null; the
  // iterator ends only after it.
  ASSERT_TRUE(cass_iterator_next(it));
  EXPECT_TRUE(cass_value_is_null(cass_iterator_get_user_type_field_value(it)));
  EXPECT_FALSE(cass_iterator_next(it));
  cass_iterator_free(it);
}

} // namespace
