/*
 * Builds values of user-defined types for the C interface, one element per field, and encodes
 * them. The constructor takes the field list from the type and sizes the inherited element storage
 * to match; the setters, by index or by name, then go through the base class, which gets field
 * positions and types from the two overrides here. The field list pointer and the element count
 * have to stay in step for the whole life of the value. The free functions let a finished value be
 * used as an item of another one.
 */
#include "values/user_type_value.hpp"

#include "core/c_boundary.hpp"

#include <new>

namespace cass {

namespace {

// The value type code alone does not prove that the object is a UserType, so the cast is checked
// at run time. The result points into the type and is good only while the type lives; the value's
// data_type_ keeps it alive.
const UserType::FieldTable* fields_of(const DataType::ConstPtr& data_type) {
  const UserType* user_type = dynamic_cast<const UserType*>(data_type.get());
  return user_type != nullptr ? &user_type->fields() : nullptr;
}

} // namespace

// The base is constructed before fields_ is known, so it starts with no elements and is resized in
// the body.
UserTypeValue::UserTypeValue(const DataType::ConstPtr& data_type)
    : AbstractData(0), data_type_(data_type), fields_(fields_of(data_type)) {
  // Without a field list the value stays at zero elements.
  if (fields_ != nullptr) reset(fields_->size());
}

size_t UserTypeValue::get_indices(StringRef name, IndexVec* indices) {
  if (fields_ == nullptr) {
    // Cleared so that a vector reused by the caller does not keep the indices of an earlier name.
    indices->clear();
    return 0;
  }
  return fields_->get_indices(name, indices);
}

const DataType::ConstPtr& UserTypeValue::get_type(size_t index) const {
  // With three fields, index 2 is the last valid one and index 3 gives NIL. The check uses the
  // stored list and not the type's present one, which may have grown since the elements were made.
  if (fields_ == nullptr || index >= fields_->size()) return DataType::NIL;
  return (*fields_)[index].type;
}

bool matches(const DataType& expected, const UserTypeValue* value) {
  return value->data_type()->equals(expected);
}

Buffer encode_with_length(const UserTypeValue* value) {
  return value->encode_with_length();
}

bool encode_item(const UserTypeValue* value, Buffer* output) {
  // Asked before encoding, so that on failure output keeps what it held.
  if (value->get_buffers_size() == AbstractData::NOT_ENCODABLE) return false;
  *output = value->encode();
  return true;
}

} // namespace cass

// ---------------------------------------------------------------------------------------------
// C interface
// ---------------------------------------------------------------------------------------------

namespace {

using cass::UserTypeValue;

inline UserTypeValue* to_impl(CassUserType* user_type) {
  return reinterpret_cast<UserTypeValue*>(user_type);
}

} // namespace

extern "C" {

CASS_EXPORT CassUserType* cass_user_type_new_from_data_type(const CassDataType* data_type) {
  QOR_C_BEGIN
  const cass::DataType* type = reinterpret_cast<const cass::DataType*>(data_type);
  // This also lets through a plain type that merely carries the user-type code; the value made
  // from it has no elements.
  if (type == nullptr || !type->is_user_type()) return nullptr;
  return reinterpret_cast<CassUserType*>(new (std::nothrow)
                                             UserTypeValue(cass::DataType::ConstPtr(type)));
  QOR_C_END(nullptr)
}

CASS_EXPORT void cass_user_type_free(CassUserType* user_type) {
  QOR_C_BEGIN
  delete to_impl(user_type);
  QOR_C_END()
}

CASS_EXPORT const CassDataType* cass_user_type_data_type(const CassUserType* user_type) {
  QOR_C_BEGIN
  if (user_type == nullptr) return nullptr;
  // Borrowed from the value: no reference is added, so a caller must not use it after the last
  // owner of the type is gone.
  return reinterpret_cast<const CassDataType*>(
      reinterpret_cast<const UserTypeValue*>(user_type)->data_type().get());
  QOR_C_END(nullptr)
}

// Setters by index (set_<kind>, and set_<kind>_n for counted text), by NUL-terminated name
// (a null name counts as empty) and by counted name (a null name with a length is refused).
#define QOR_USER_TYPE_SET(kind, Type, accepted, params, value)                                     \
  CASS_EXPORT CassError cass_user_type_set_##kind(CassUserType* user_type,                         \
                                                  size_t index QOR_EXPAND params) {                \
    QOR_C_BEGIN                                                                                    \
    if (user_type == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;                                \
    return to_impl(user_type)->set(index, value);                                                  \
    QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)                                                       \
  }
// The same body as the plain index setter; the _n suffix keeps the counted text functions apart
// from the NUL-terminated ones, since C has no overloading.
#define QOR_USER_TYPE_SET_N(kind, Type, accepted, params, value)                                   \
  CASS_EXPORT CassError cass_user_type_set_##kind##_n(CassUserType* user_type,                     \
                                                      size_t index QOR_EXPAND params) {            \
    QOR_C_BEGIN                                                                                    \
    if (user_type == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;                                \
    return to_impl(user_type)->set(index, value);                                                  \
    QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)                                                       \
  }
// A name may stand for more than one field, as get_indices fills a list of positions rather than
// giving a single one.
#define QOR_USER_TYPE_SET_BY_NAME(kind, Type, accepted, params, value)                             \
  CASS_EXPORT CassError cass_user_type_set_##kind##_by_name(CassUserType* user_type,               \
                                                            const char* name QOR_EXPAND params) {  \
    QOR_C_BEGIN                                                                                    \
    if (user_type == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;                                \
    return to_impl(user_type)->set_by_name(cass::StringRef(name), value);                          \
    QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)                                                       \
  }
// A null name with length 0 passes the check and is looked up as an empty name. Any other null
// name is refused before a StringRef is built, since its length would promise bytes that are not
// there.
#define QOR_USER_TYPE_SET_BY_NAME_N(kind, Type, accepted, params, value)                           \
  CASS_EXPORT CassError cass_user_type_set_##kind##_by_name_n(                                     \
      CassUserType* user_type, const char* name, size_t name_length QOR_EXPAND params) {           \
    QOR_C_BEGIN                                                                                    \
    if (user_type == nullptr || (name == nullptr && name_length > 0)) {                            \
      return CASS_ERROR_LIB_BAD_PARAMETERS;                                                        \
    }                                                                                              \
    return to_impl(user_type)->set_by_name(cass::StringRef(name, name_length), value);             \
    QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)                                                       \
  }

// By index, counted text has its own _n names, so the full kind list and the counted list can both
// be expanded. The by_name_n functions have one suffix for both forms, and a text kind expanded
// from both lists would define the same function twice; that is why they use the untexted list.
QOR_KIND_NULL(QOR_USER_TYPE_SET)
QOR_VALUE_KINDS(QOR_USER_TYPE_SET)
QOR_COUNTED_TEXT_KINDS(QOR_USER_TYPE_SET_N)
QOR_KIND_NULL(QOR_USER_TYPE_SET_BY_NAME)
QOR_VALUE_KINDS(QOR_USER_TYPE_SET_BY_NAME)
// User types take the string value and the class name with their lengths here.
QOR_KIND_NULL(QOR_USER_TYPE_SET_BY_NAME_N)
QOR_UNTEXTED_KINDS(QOR_USER_TYPE_SET_BY_NAME_N)
QOR_COUNTED_TEXT_KINDS(QOR_USER_TYPE_SET_BY_NAME_N)

#undef QOR_USER_TYPE_SET
#undef QOR_USER_TYPE_SET_N
#undef QOR_USER_TYPE_SET_BY_NAME
#undef QOR_USER_TYPE_SET_BY_NAME_N

} // extern "C"
