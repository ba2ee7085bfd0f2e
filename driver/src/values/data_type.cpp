/*
 * Compares, copies and prints value types, and gives C callers handles to build and inspect them.
 * new_type picks the class for a code; add_sub_type and add_field then fill it in and refuse a
 * type that would end up inside itself, which keeps recursive walks such as contains finite.
 * Comparison is lenient: a missing sub-type list, class name, keyspace or type name matches a
 * present one. Types are shared by reference count: a handle from a cass_data_type_new function
 * owns a reference, while the const handle of a sub-type is borrowed.
 */
#include "values/data_type.hpp"

#include "core/c_boundary.hpp"
#include "core/process_static.hpp"

#include <cstring>
#include <new>
#include <typeinfo>

namespace cass {

QOR_CONSTINIT const DataType::ConstPtr DataType::NIL;

namespace {

// A plain DataType made with a composite, user-type or custom code carries nothing of those
// classes; these helpers answer null for it, so every operation treats it as empty.
const CompositeType* as_composite(const DataType* type) {
  return dynamic_cast<const CompositeType*>(type);
}
const UserType* as_user_type(const DataType* type) {
  return dynamic_cast<const UserType*>(type);
}
const CustomType* as_custom(const DataType* type) {
  return dynamic_cast<const CustomType*>(type);
}

// Two codes for one type: equals accepts either for the other, so list<text> also equals
// list<varchar>.
bool is_text(CassValueType type) {
  return type == CASS_VALUE_TYPE_TEXT || type == CASS_VALUE_TYPE_VARCHAR;
}

} // namespace

// Returns string literals, so the result needs no freeing. Codes without a case, such as those of
// user and custom types, give an empty string rather than null; UserType prints its own name
// instead.
const char* DataType::value_type_name(CassValueType value_type) {
  switch (value_type) {
  case CASS_VALUE_TYPE_ASCII: return "ascii";
  case CASS_VALUE_TYPE_BIGINT: return "bigint";
  case CASS_VALUE_TYPE_BLOB: return "blob";
  case CASS_VALUE_TYPE_BOOLEAN: return "boolean";
  case CASS_VALUE_TYPE_COUNTER: return "counter";
  case CASS_VALUE_TYPE_DECIMAL: return "decimal";
  case CASS_VALUE_TYPE_DOUBLE: return "double";
  case CASS_VALUE_TYPE_FLOAT: return "float";
  case CASS_VALUE_TYPE_INT: return "int";
  case CASS_VALUE_TYPE_TEXT: return "text";
  case CASS_VALUE_TYPE_TIMESTAMP: return "timestamp";
  case CASS_VALUE_TYPE_UUID: return "uuid";
  case CASS_VALUE_TYPE_VARCHAR: return "varchar";
  case CASS_VALUE_TYPE_VARINT: return "varint";
  case CASS_VALUE_TYPE_TIMEUUID: return "timeuuid";
  case CASS_VALUE_TYPE_INET: return "inet";
  case CASS_VALUE_TYPE_DATE: return "date";
  case CASS_VALUE_TYPE_TIME: return "time";
  case CASS_VALUE_TYPE_SMALL_INT: return "smallint";
  case CASS_VALUE_TYPE_TINY_INT: return "tinyint";
  case CASS_VALUE_TYPE_LIST: return "list";
  case CASS_VALUE_TYPE_MAP: return "map";
  case CASS_VALUE_TYPE_SET: return "set";
  case CASS_VALUE_TYPE_TUPLE: return "tuple";
  default: return "";
  }
}

// The text check comes first because the two text codes differ and would fail the code comparison.
// Handing over to the richer class cannot loop: the equals of CompositeType, UserType and
// CustomType answer without asking the plain side back. A plain list against list<int> therefore
// ends in CompositeType::equals, which finds no composite on the other side and answers true.
bool DataType::equals(const DataType& other) const {
  if (is_text(value_type_) && is_text(other.value_type())) return true;
  if (value_type_ != other.value_type()) return false;
  // A plain type against a richer one of the same code: let the richer class decide, so that the
  // answer does not depend on which side asks.
  if (typeid(other) != typeid(DataType)) return other.equals(*this);
  return true;
}

DataType::Ptr DataType::copy() const {
  return Ptr(new DataType(value_type_));
}

std::string DataType::to_string() const {
  return value_type_name(value_type_);
}

// Compares by address, not with equals: the question is whether this very object is reachable,
// counting the type itself. The search goes depth first through the sub-types and stops at the
// first hit. It ends only because no type is ever reachable from itself, the rule that
// add_sub_type and add_field keep by calling this before they add anything.
bool DataType::contains(const DataType* other) const {
  if (this == other) return true;
  for (size_t i = 0; i < sub_type_count(); ++i) {
    const DataType* sub = sub_type(i);
    if (sub != nullptr && sub->contains(other)) return true;
  }
  return false;
}

// The frozen flag plays no part. An empty sub-type list on either side matches any list, so the
// relation is not transitive: list<int> equals a bare list and a bare list equals list<text>, yet
// list<int> does not equal list<text>. Do not use it to group types or as a key comparison.
bool CompositeType::equals(const DataType& other) const {
  if (value_type_ != other.value_type()) return false;
  const CompositeType* composite = as_composite(&other);
  if (composite == nullptr || types_.empty() || composite->types_.empty()) return true;
  // Tells tuples of different length apart, and keeps the index below valid for both lists.
  if (types_.size() != composite->types_.size()) return false;
  for (size_t i = 0; i < types_.size(); ++i) {
    if (!types_[i] || !types_[i]->equals(composite->types_[i])) return false;
  }
  return true;
}

// A frozen map of int to text gives "frozen<map<int, text>>", and a list without sub-types gives
// "list<>". A null sub-type prints as nothing but keeps its comma, so the positions of the others
// still show.
std::string CompositeType::to_string() const {
  std::string result;
  if (is_frozen_) result.append("frozen<");
  result.append(value_type_name(value_type_));
  result.push_back('<');
  for (size_t i = 0; i < types_.size(); ++i) {
    if (i > 0) result.append(", ");
    if (types_[i]) result.append(types_[i]->to_string());
  }
  result.push_back('>');
  if (is_frozen_) result.push_back('>');
  return result;
}

// The element type is shared by the new list, not copied; set and map do the same.
DataType::Ptr CollectionType::list(const ConstPtr& element, bool is_frozen) {
  return Ptr(new CollectionType(CASS_VALUE_TYPE_LIST, Vec(1, element), is_frozen));
}

DataType::Ptr CollectionType::set(const ConstPtr& element, bool is_frozen) {
  return Ptr(new CollectionType(CASS_VALUE_TYPE_SET, Vec(1, element), is_frozen));
}

// Key first, value second: Collection::expected_item_type picks sub-type 0 for keys and 1 for
// values, so this order must hold.
DataType::Ptr CollectionType::map(const ConstPtr& key, const ConstPtr& value, bool is_frozen) {
  Vec types;
  types.push_back(key);
  types.push_back(value);
  return Ptr(new CollectionType(CASS_VALUE_TYPE_MAP, types, is_frozen));
}

// Copies the vector of pointers, not the types behind them. A sub-type added to the copy does not
// appear in the original, but a change made to a shared sub-type shows in both.
DataType::Ptr CollectionType::copy() const {
  return Ptr(new CollectionType(value_type_, types_, is_frozen_));
}

DataType::Ptr TupleType::copy() const {
  return Ptr(new TupleType(types_, is_frozen_));
}

// Keyspace and type name count only when both sides have one, so a type without a keyspace can
// equal the same type in any keyspace. Fields are stricter: same number, same order, names equal
// to the letter and equal types. Unlike a composite without sub-types, a user type without fields
// does not match one that has some.
bool UserType::equals(const DataType& other) const {
  if (other.value_type() != CASS_VALUE_TYPE_UDT) return false;
  const UserType* user_type = as_user_type(&other);
  // Static so that the two references below can bind to it when the other side is a plain type and
  // has no names of its own.
  static const std::string empty;
  const std::string& other_keyspace = user_type != nullptr ? user_type->keyspace_ : empty;
  const std::string& other_name = user_type != nullptr ? user_type->type_name_ : empty;
  // Each list is read once: a schema refresh may replace either while this runs.
  const FieldTable& fields = this->fields();
  const FieldTable* other_fields = user_type != nullptr ? &user_type->fields() : nullptr;
  // A plain type with the user-type code counts as having no fields, so it equals only a user type
  // that has none either.
  size_t other_count = other_fields != nullptr ? other_fields->size() : 0;

  if (!keyspace_.empty() && !other_keyspace.empty() && keyspace_ != other_keyspace) return false;
  if (!type_name_.empty() && !other_name.empty() && type_name_ != other_name) return false;
  // Also guards the loop: with other_fields null the count is 0, so either this returns or the
  // loop body does not run.
  if (fields.size() != other_count) return false;
  for (size_t i = 0; i < fields.size(); ++i) {
    const Field& mine = fields[i];
    const Field& theirs = (*other_fields)[i]; // not null: other_count > 0
    if (mine.name != theirs.name) return false;
    if (!mine.type || !mine.type->equals(theirs.type)) return false;
  }
  return true;
}

// Both ends of the range come from one reading of the field list, so they belong to the same table
// even when a refresh replaces it meanwhile. The field types themselves stay shared with the
// original.
DataType::Ptr UserType::copy() const {
  const FieldTable& current = fields();
  FieldVec fields(current.begin(), current.end());
  return Ptr(new UserType(keyspace_, type_name_, fields, is_frozen_));
}

// The flag of an existing type is left alone because other holders may share that object; the
// caller gets a new one.
DataType::Ptr UserType::with_frozen(bool is_frozen) const {
  return Ptr(new UserType(*this, is_frozen));
}

// The keyspace is left out, so types of the same name in two keyspaces print alike. The name is
// printed as stored, without quotes.
std::string UserType::to_string() const {
  if (is_frozen_) return "frozen<" + type_name_ + ">";
  return type_name_;
}

// An empty class name on either side matches any, as does a plain type with the custom code; two
// names must be equal to the letter.
bool CustomType::equals(const DataType& other) const {
  if (other.value_type() != CASS_VALUE_TYPE_CUSTOM) return false;
  const CustomType* custom = as_custom(&other);
  if (custom == nullptr || class_name_.empty() || custom->class_name_.empty()) return true;
  return class_name_ == custom->class_name_;
}

DataType::Ptr CustomType::copy() const {
  return Ptr(new CustomType(class_name_));
}

} // namespace cass

// ---------------------------------------------------------------------------------------------
// C interface
// ---------------------------------------------------------------------------------------------

namespace {

using cass::CollectionType;
using cass::CompositeType;
using cass::CustomType;
using cass::DataType;
using cass::TupleType;
using cass::UserType;

// A handle is the address of the DataType base object under another pointer type. It must
// therefore be made from a DataType pointer, as release_to_caller and to_handle do, and a derived
// class is reached only by dynamic_cast after converting back.
inline DataType* to_impl(CassDataType* type) {
  return reinterpret_cast<DataType*>(type);
}
inline const DataType* to_impl(const CassDataType* type) {
  return reinterpret_cast<const DataType*>(type);
}
inline const CassDataType* to_handle(const DataType* type) {
  return reinterpret_cast<const CassDataType*>(type);
}

// Hands one reference to the caller.
CassDataType* release_to_caller(const DataType::Ptr& type) {
  // Null when the allocation failed or new_type refused the code.
  if (!type) return nullptr;
  // The smart pointer gives up its own reference when it goes out of scope; this extra one keeps
  // the object alive for the caller until cass_data_type_free.
  type->inc_ref();
  return reinterpret_cast<CassDataType*>(type.get());
}

// Codes from 50 up are not value types (0xFFFF, unknown, among them).
const int VALUE_TYPE_LIMIT = 50;

// The class chosen here decides which calls work later: add_sub_type, add_field and the name
// functions find their class by dynamic_cast, so a plain DataType with a list code would be
// refused by them. The composite and user types start empty and are filled in afterwards.
DataType* new_type(CassValueType value_type, bool is_frozen) {
  switch (value_type) {
  case CASS_VALUE_TYPE_CUSTOM: return new (std::nothrow) CustomType();
  case CASS_VALUE_TYPE_LIST:
  case CASS_VALUE_TYPE_MAP:
  case CASS_VALUE_TYPE_SET:
    return new (std::nothrow) CollectionType(value_type, DataType::Vec(), is_frozen);
  case CASS_VALUE_TYPE_TUPLE: return new (std::nothrow) TupleType(DataType::Vec(), is_frozen);
  case CASS_VALUE_TYPE_UDT: return new (std::nothrow) UserType("", "", is_frozen);
  default:
    // Both ends are checked because the code comes from a C caller and may be any integer: -1 and
    // 50 give null, while 49 still gives a plain type.
    if (static_cast<int>(value_type) < 0 || static_cast<int>(value_type) >= VALUE_TYPE_LIMIT) {
      return nullptr;
    }
    return new (std::nothrow) DataType(value_type, is_frozen);
  }
}

// Null for a null handle as well as for another class. The C functions test the handle first so
// that they can report bad parameters for the one and an invalid value type for the other.
UserType* user_type_of(CassDataType* type) {
  return dynamic_cast<UserType*>(to_impl(type));
}
const UserType* user_type_of(const CassDataType* type) {
  return dynamic_cast<const UserType*>(to_impl(type));
}
CustomType* custom_type_of(CassDataType* type) {
  return dynamic_cast<CustomType*>(to_impl(type));
}
const CustomType* custom_type_of(const CassDataType* type) {
  return dynamic_cast<const CustomType*>(to_impl(type));
}

// Hands out a pointer into the type's own string, without a copy: it holds until that string is
// changed or the type is destroyed. Either output may be null when the caller does not want it.
CassError get_text(const std::string& text, const char** output, size_t* output_length) {
  if (output != nullptr) *output = text.data();
  if (output_length != nullptr) *output_length = text.size();
  return CASS_OK;
}

// The one check shared by every call that adds a sub-type: a type may not end up inside itself.
CassError add_sub_type(CassDataType* data_type, const DataType::ConstPtr& sub) {
  if (data_type == nullptr || !sub) return CASS_ERROR_LIB_BAD_PARAMETERS;
  CompositeType* composite = dynamic_cast<CompositeType*>(to_impl(data_type));
  if (composite == nullptr) return CASS_ERROR_LIB_INVALID_VALUE_TYPE;
  // With list B already holding tuple A, adding B to A is refused here because B contains A.
  // Adding a type to itself is refused too, as contains counts the type itself. Without this a
  // cycle of references would never be released, and the recursive walks would not end.
  if (sub->contains(composite)) return CASS_ERROR_LIB_BAD_PARAMETERS;
  // The limits are the counts that Collection::expected_item_type looks for: one for a list or
  // set, two for a map. A third sub-type on a map is refused, while a tuple may grow freely.
  size_t count = composite->types().size();
  switch (composite->value_type()) {
  case CASS_VALUE_TYPE_LIST:
  case CASS_VALUE_TYPE_SET:
    if (count >= 1) return CASS_ERROR_LIB_BAD_PARAMETERS;
    break;
  case CASS_VALUE_TYPE_MAP:
    if (count >= 2) return CASS_ERROR_LIB_BAD_PARAMETERS;
    break;
  case CASS_VALUE_TYPE_TUPLE: break;
  default: return CASS_ERROR_LIB_INVALID_VALUE_TYPE;
  }
  // Stores a shared reference, so the sub-type outlives the caller's own handle to it.
  composite->types().push_back(sub);
  return CASS_OK;
}

// The class of data_type is checked before the sub-type, so a handle that is not a user type
// reports an invalid value type even when the sub-type is null as well.
CassError add_field(CassDataType* data_type, const char* name, size_t name_length,
                    const DataType::ConstPtr& sub) {
  if (data_type == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  UserType* user_type = user_type_of(data_type);
  if (user_type == nullptr) return CASS_ERROR_LIB_INVALID_VALUE_TYPE;
  if (!sub || (name == nullptr && name_length > 0)) return CASS_ERROR_LIB_BAD_PARAMETERS;
  // The same rule as in add_sub_type: a user type may not become a field of itself, directly or
  // through other types.
  if (sub->contains(user_type)) return CASS_ERROR_LIB_BAD_PARAMETERS;
  // A null name of length 0 becomes an empty string, because std::string must not be built from a
  // null pointer.
  user_type->add_field(std::string(name != nullptr ? name : "", name_length), sub);
  return CASS_OK;
}

// A bare DataType whatever the code: it has no sub-types, fields or class name.
DataType::ConstPtr new_plain(CassValueType value_type) {
  // Null when the allocation fails; add_sub_type and add_field then answer bad parameters. As a
  // sub-type, a plain list code matches a list of any element type.
  return DataType::ConstPtr(new (std::nothrow) DataType(value_type));
}

// A null text counts as length 0, so the functions without _n pass it on as an empty name, which
// the _n functions accept.
size_t length_of(const char* text) {
  return text != nullptr ? std::strlen(text) : 0;
}

} // namespace

extern "C" {

CASS_EXPORT CassDataType* cass_data_type_new(CassValueType type) {
  QOR_C_BEGIN
  return release_to_caller(DataType::Ptr(new_type(type, false)));
  QOR_C_END(nullptr)
}

// Only the top level is new: the sub-types or fields of the copy are the same objects as in the
// original.
CASS_EXPORT CassDataType* cass_data_type_new_from_existing(const CassDataType* data_type) {
  QOR_C_BEGIN
  if (data_type == nullptr) return nullptr;
  return release_to_caller(to_impl(data_type)->copy());
  QOR_C_END(nullptr)
}

CASS_EXPORT CassDataType* cass_data_type_new_tuple(size_t item_count) {
  QOR_C_BEGIN
  return release_to_caller(
      DataType::Ptr(new (std::nothrow) TupleType(DataType::Vec(), item_count != 0)));
  QOR_C_END(nullptr)
}

CASS_EXPORT CassDataType* cass_data_type_new_udt(size_t field_count) {
  QOR_C_BEGIN
  return release_to_caller(DataType::Ptr(new (std::nothrow) UserType("", "", field_count != 0)));
  QOR_C_END(nullptr)
}

// Gives back one reference; a type still held by a collection or by another type lives on. Not for
// the const handles that the sub-type functions and cass_collection_data_type return, since those
// carry no reference.
CASS_EXPORT void cass_data_type_free(CassDataType* data_type) {
  QOR_C_BEGIN
  if (data_type != nullptr) to_impl(data_type)->dec_ref();
  QOR_C_END()
}

CASS_EXPORT CassValueType cass_data_type_type(const CassDataType* data_type) {
  QOR_C_BEGIN
  return data_type != nullptr ? to_impl(data_type)->value_type() : CASS_VALUE_TYPE_UNKNOWN;
  QOR_C_END(CASS_VALUE_TYPE_UNKNOWN)
}

CASS_EXPORT cass_bool_t cass_data_type_is_frozen(const CassDataType* data_type) {
  QOR_C_BEGIN
  return data_type != nullptr && to_impl(data_type)->is_frozen() ? cass_true : cass_false;
  QOR_C_END(cass_false)
}

// Answers only for user types; the text stays owned by the type, as get_text describes.
CASS_EXPORT CassError cass_data_type_type_name(const CassDataType* data_type,
                                               const char** type_name, size_t* type_name_length) {
  QOR_C_BEGIN
  if (data_type == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  const UserType* user_type = user_type_of(data_type);
  if (user_type == nullptr) return CASS_ERROR_LIB_INVALID_VALUE_TYPE;
  return get_text(user_type->type_name(), type_name, type_name_length);
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError cass_data_type_set_type_name(CassDataType* data_type, const char* type_name) {
  QOR_C_BEGIN
  return cass_data_type_set_type_name_n(data_type, type_name, length_of(type_name));
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError cass_data_type_set_type_name_n(CassDataType* data_type, const char* type_name,
                                                     size_t type_name_length) {
  QOR_C_BEGIN
  if (data_type == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  UserType* user_type = user_type_of(data_type);
  if (user_type == nullptr) return CASS_ERROR_LIB_INVALID_VALUE_TYPE;
  // Null is accepted only with length 0; otherwise the StringRef below would claim bytes that do
  // not exist.
  if (type_name == nullptr && type_name_length > 0) return CASS_ERROR_LIB_BAD_PARAMETERS;
  // Replaces the text that cass_data_type_type_name may already have handed out, so pointers from
  // an earlier call must not be used after this.
  user_type->set_type_name(cass::StringRef(type_name, type_name_length));
  return CASS_OK;
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError cass_data_type_keyspace(const CassDataType* data_type, const char** keyspace,
                                              size_t* keyspace_length) {
  QOR_C_BEGIN
  if (data_type == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  const UserType* user_type = user_type_of(data_type);
  if (user_type == nullptr) return CASS_ERROR_LIB_INVALID_VALUE_TYPE;
  return get_text(user_type->keyspace(), keyspace, keyspace_length);
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError cass_data_type_set_keyspace(CassDataType* data_type, const char* keyspace) {
  QOR_C_BEGIN
  return cass_data_type_set_keyspace_n(data_type, keyspace, length_of(keyspace));
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError cass_data_type_set_keyspace_n(CassDataType* data_type, const char* keyspace,
                                                    size_t keyspace_length) {
  QOR_C_BEGIN
  if (data_type == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  UserType* user_type = user_type_of(data_type);
  if (user_type == nullptr) return CASS_ERROR_LIB_INVALID_VALUE_TYPE;
  if (keyspace == nullptr && keyspace_length > 0) return CASS_ERROR_LIB_BAD_PARAMETERS;
  // Pointers obtained earlier from cass_data_type_keyspace must not be used after this.
  user_type->set_keyspace(cass::StringRef(keyspace, keyspace_length));
  return CASS_OK;
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

// Needs a CustomType object, which is what new_type makes for the custom code. A plain DataType
// with that code, as new_plain makes, has no class name and reports an invalid value type.
CASS_EXPORT CassError cass_data_type_class_name(const CassDataType* data_type,
                                                const char** class_name,
                                                size_t* class_name_length) {
  QOR_C_BEGIN
  if (data_type == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  const CustomType* custom = custom_type_of(data_type);
  if (custom == nullptr) return CASS_ERROR_LIB_INVALID_VALUE_TYPE;
  return get_text(custom->class_name(), class_name, class_name_length);
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError cass_data_type_set_class_name(CassDataType* data_type,
                                                    const char* class_name) {
  QOR_C_BEGIN
  return cass_data_type_set_class_name_n(data_type, class_name, length_of(class_name));
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError cass_data_type_set_class_name_n(CassDataType* data_type,
                                                      const char* class_name,
                                                      size_t class_name_length) {
  QOR_C_BEGIN
  if (data_type == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  CustomType* custom = custom_type_of(data_type);
  if (custom == nullptr) return CASS_ERROR_LIB_INVALID_VALUE_TYPE;
  if (class_name == nullptr && class_name_length > 0) return CASS_ERROR_LIB_BAD_PARAMETERS;
  // From here on the type no longer matches every custom type, only those with this class name or
  // with none.
  custom->set_class_name(cass::StringRef(class_name, class_name_length));
  return CASS_OK;
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT size_t cass_data_type_sub_type_count(const CassDataType* data_type) {
  QOR_C_BEGIN
  return data_type != nullptr ? to_impl(data_type)->sub_type_count() : 0;
  QOR_C_END(0)
}

// A second exported name for the same count.
CASS_EXPORT size_t cass_data_sub_type_count(const CassDataType* data_type) {
  QOR_C_BEGIN
  return cass_data_type_sub_type_count(data_type);
  QOR_C_END(0)
}

// The result is borrowed from data_type: no reference is added, so it must not be freed and is
// valid only while data_type keeps that sub-type.
CASS_EXPORT const CassDataType* cass_data_type_sub_data_type(const CassDataType* data_type,
                                                             size_t index) {
  QOR_C_BEGIN
  if (data_type == nullptr) return nullptr;
  return to_handle(to_impl(data_type)->sub_type(index));
  QOR_C_END(nullptr)
}

CASS_EXPORT const CassDataType* cass_data_type_sub_data_type_by_name(const CassDataType* data_type,
                                                                     const char* name) {
  QOR_C_BEGIN
  return cass_data_type_sub_data_type_by_name_n(data_type, name, length_of(name));
  QOR_C_END(nullptr)
}

// Only user types have named sub-types; a tuple or list gives null, as does a name that no field
// carries.
CASS_EXPORT const CassDataType*
cass_data_type_sub_data_type_by_name_n(const CassDataType* data_type, const char* name,
                                       size_t name_length) {
  QOR_C_BEGIN
  if (data_type == nullptr || (name == nullptr && name_length > 0)) return nullptr;
  const UserType* user_type = user_type_of(data_type);
  if (user_type == nullptr) return nullptr;
  cass::IndexVec indices;
  if (user_type->get_indices(cass::StringRef(name, name_length), &indices) == 0) return nullptr;
  // When several fields match the name, the first index found wins. The handle is borrowed, as
  // with the lookup by index.
  return to_handle(user_type->fields()[indices[0]].type.get());
  QOR_C_END(nullptr)
}

CASS_EXPORT CassError cass_data_type_sub_type_name(const CassDataType* data_type, size_t index,
                                                   const char** name, size_t* name_length) {
  QOR_C_BEGIN
  if (data_type == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  const UserType* user_type = user_type_of(data_type);
  if (user_type == nullptr) return CASS_ERROR_LIB_INVALID_VALUE_TYPE;
  // Checked here because the field list is indexed directly below.
  if (index >= user_type->fields().size()) return CASS_ERROR_LIB_INDEX_OUT_OF_BOUNDS;
  return get_text(user_type->fields()[index].name, name, name_length);
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

// The temporary pointer holds a reference during the call and the stored copy holds another, so
// the caller still owns its handle and must free it. A null sub_data_type makes an empty pointer,
// which add_sub_type refuses.
CASS_EXPORT CassError cass_data_type_add_sub_type(CassDataType* data_type,
                                                  const CassDataType* sub_data_type) {
  QOR_C_BEGIN
  return add_sub_type(data_type, DataType::ConstPtr(to_impl(sub_data_type)));
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

// The field is added at the end of the list, and its position matters: equals compares fields in
// order.
CASS_EXPORT CassError cass_data_type_add_sub_type_by_name(CassDataType* data_type, const char* name,
                                                          const CassDataType* sub_data_type) {
  QOR_C_BEGIN
  return add_field(data_type, name, length_of(name), DataType::ConstPtr(to_impl(sub_data_type)));
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError cass_data_type_add_sub_type_by_name_n(CassDataType* data_type,
                                                            const char* name, size_t name_length,
                                                            const CassDataType* sub_data_type) {
  QOR_C_BEGIN
  return add_field(data_type, name, name_length, DataType::ConstPtr(to_impl(sub_data_type)));
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError cass_data_type_add_sub_value_type(CassDataType* data_type,
                                                        CassValueType sub_value_type) {
  QOR_C_BEGIN
  if (data_type == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  // Tested before the plain type is made, so a wrong kind of data_type is reported as such even if
  // that allocation would fail: add_sub_type looks at the sub-type first and would answer bad
  // parameters.
  if (dynamic_cast<CompositeType*>(to_impl(data_type)) == nullptr) {
    return CASS_ERROR_LIB_INVALID_VALUE_TYPE;
  }
  return add_sub_type(data_type, new_plain(sub_value_type));
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError cass_data_type_add_sub_value_type_by_name(CassDataType* data_type,
                                                                const char* name,
                                                                CassValueType sub_value_type) {
  QOR_C_BEGIN
  return cass_data_type_add_sub_value_type_by_name_n(data_type, name, length_of(name),
                                                     sub_value_type);
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError cass_data_type_add_sub_value_type_by_name_n(CassDataType* data_type,
                                                                  const char* name,
                                                                  size_t name_length,
                                                                  CassValueType sub_value_type) {
  QOR_C_BEGIN
  if (data_type == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  if (user_type_of(data_type) == nullptr) return CASS_ERROR_LIB_INVALID_VALUE_TYPE;
  // The new sub-type has no handle of its own; the field holds the only lasting reference to it.
  return add_field(data_type, name, name_length, new_plain(sub_value_type));
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

} // extern "C"
