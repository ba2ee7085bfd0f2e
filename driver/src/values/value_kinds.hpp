// The one table of the kinds of value that the C interface binds, sets and appends: for each
// kind its name in the function names, the C++ form of the value, the CQL value types it is
// accepted for, its C parameters and how the C++ value is made from them.
//
// Every family of setters is generated from these rows (cass_collection_append_*,
// cass_tuple_set_*, cass_user_type_set_*[_by_name[_n]], and the statement binders), and every
// holder runs the same check_value over them, so the kinds, their C forms and their type checks
// are written once. A generator is a macro taking the five columns:
//
//   #define GEN(kind, Type, accepted, params, value) ...
//   QOR_VALUE_KINDS(GEN)
//
//   kind      the name part: cass_tuple_set_##kind
//   Type      the C++ value a holder's setter takes (Bytes, Custom, Decimal: encode.hpp)
//   accepted  the CQL value types the kind may be set on, in parentheses: QOR_EXPAND accepted
//             lists them (custom and composite kinds then also compare class names or types)
//   params    the C parameters after the holder (and the index or name), each led by a comma,
//             in parentheses: QOR_EXPAND params appends them to a parameter list
//   value     the C++ value, an expression of the parameters
//
// The lists each family draws from:
//   QOR_VALUE_KINDS        every kind, text given NUL-terminated: appends, setters by index and
//                          _by_name functions
//   QOR_KIND_NULL          the null kind: setters and binders only (collections hold no nulls)
//   QOR_COUNTED_TEXT_KINDS string and custom with counted text: the by-index _n functions
//                          (cass_tuple_set_string_n) of every family
//   QOR_UNTEXTED_KINDS     every kind without text; with the counted or the NUL-terminated text
//                          rows it makes the _by_name_n lists, which differ per family:
//                          user types take a counted string value (QOR_KIND_STRING_N), statements
//                          a NUL-terminated one (QOR_KIND_STRING); both take a counted class name
//                          (QOR_KIND_CUSTOM_N).
#ifndef QOR_VALUE_KINDS_HPP
#define QOR_VALUE_KINDS_HPP

#include "cass.h"
#include "core/buffer.hpp"
#include "core/string_ref.hpp"
#include "values/data_type.hpp"
#include "values/encode.hpp"

#include <cstddef>

#define QOR_EXPAND(...) __VA_ARGS__

namespace cass {

class Collection;
class Tuple;
class UserTypeValue;

// The value of the null setters.
struct Null {};

} // namespace cass

// clang-format off
#define QOR_TEXT_TYPES                                                                             \
  (CASS_VALUE_TYPE_ASCII, CASS_VALUE_TYPE_TEXT, CASS_VALUE_TYPE_VARCHAR, CASS_VALUE_TYPE_CUSTOM,   \
   CASS_VALUE_TYPE_BLOB, CASS_VALUE_TYPE_VARINT)
#define QOR_BYTES_TYPES (CASS_VALUE_TYPE_CUSTOM, CASS_VALUE_TYPE_BLOB, CASS_VALUE_TYPE_VARINT)

#define QOR_KIND_NULL(XX) XX(null, cass::Null, (), (), cass::Null())
#define QOR_KIND_INT8(XX)                                                                          \
  XX(int8, cass_int8_t, (CASS_VALUE_TYPE_TINY_INT), (, cass_int8_t value), value)
#define QOR_KIND_INT16(XX)                                                                         \
  XX(int16, cass_int16_t, (CASS_VALUE_TYPE_SMALL_INT), (, cass_int16_t value), value)
#define QOR_KIND_INT32(XX)                                                                         \
  XX(int32, cass_int32_t, (CASS_VALUE_TYPE_INT), (, cass_int32_t value), value)
#define QOR_KIND_UINT32(XX)                                                                        \
  XX(uint32, cass_uint32_t, (CASS_VALUE_TYPE_DATE), (, cass_uint32_t value), value)
#define QOR_KIND_INT64(XX)                                                                         \
  XX(int64, cass_int64_t,                                                                          \
     (CASS_VALUE_TYPE_BIGINT, CASS_VALUE_TYPE_COUNTER, CASS_VALUE_TYPE_TIMESTAMP,                  \
      CASS_VALUE_TYPE_TIME),                                                                       \
     (, cass_int64_t value), value)
#define QOR_KIND_FLOAT(XX)                                                                         \
  XX(float, cass_float_t, (CASS_VALUE_TYPE_FLOAT), (, cass_float_t value), value)
#define QOR_KIND_DOUBLE(XX)                                                                        \
  XX(double, cass_double_t, (CASS_VALUE_TYPE_DOUBLE), (, cass_double_t value), value)
// Handed on by reference: a C caller may pass any int, which must never be loaded as the enum.
#define QOR_KIND_BOOL(XX)                                                                          \
  XX(bool, cass_bool_t, (CASS_VALUE_TYPE_BOOLEAN), (, cass_bool_t value), value)
#define QOR_KIND_STRING(XX)                                                                        \
  XX(string, cass::StringRef, QOR_TEXT_TYPES, (, const char* value), cass::StringRef(value))
#define QOR_KIND_STRING_N(XX)                                                                      \
  XX(string, cass::StringRef, QOR_TEXT_TYPES, (, const char* value, size_t value_length),          \
     cass::StringRef(value, value_length))
#define QOR_KIND_BYTES(XX)                                                                         \
  XX(bytes, cass::Bytes, QOR_BYTES_TYPES, (, const cass_byte_t* value, size_t value_size),         \
     (cass::Bytes{value, value_size}))
// A null class name counts as empty.
#define QOR_KIND_CUSTOM(XX)                                                                        \
  XX(custom, cass::Custom, (CASS_VALUE_TYPE_CUSTOM),                                               \
     (, const char* class_name, const cass_byte_t* value, size_t value_size),                      \
     (cass::Custom{cass::StringRef(class_name), value, value_size}))
#define QOR_KIND_CUSTOM_N(XX)                                                                      \
  XX(custom, cass::Custom, (CASS_VALUE_TYPE_CUSTOM),                                               \
     (, const char* class_name, size_t class_name_length, const cass_byte_t* value,                \
      size_t value_size),                                                                          \
     (cass::Custom{cass::StringRef(class_name, class_name_length), value, value_size}))
#define QOR_KIND_DECIMAL(XX)                                                                       \
  XX(decimal, cass::Decimal, (CASS_VALUE_TYPE_DECIMAL),                                            \
     (, const cass_byte_t* varint, size_t varint_size, cass_int32_t scale),                        \
     (cass::Decimal{varint, varint_size, scale}))
#define QOR_KIND_INET(XX) XX(inet, CassInet, (CASS_VALUE_TYPE_INET), (, CassInet value), value)
#define QOR_KIND_UUID(XX)                                                                          \
  XX(uuid, CassUuid, (CASS_VALUE_TYPE_UUID, CASS_VALUE_TYPE_TIMEUUID), (, CassUuid value), value)
// Composite values must also equal the expected type (a type without sub-types or fields
// equals any of its kind; text equals varchar).
#define QOR_KIND_COLLECTION(XX)                                                                    \
  XX(collection, const cass::Collection*,                                                          \
     (CASS_VALUE_TYPE_LIST, CASS_VALUE_TYPE_MAP, CASS_VALUE_TYPE_SET),                             \
     (, const CassCollection* value), reinterpret_cast<const cass::Collection*>(value))
#define QOR_KIND_TUPLE(XX)                                                                         \
  XX(tuple, const cass::Tuple*, (CASS_VALUE_TYPE_TUPLE), (, const CassTuple* value),               \
     reinterpret_cast<const cass::Tuple*>(value))
#define QOR_KIND_USER_TYPE(XX)                                                                     \
  XX(user_type, const cass::UserTypeValue*, (CASS_VALUE_TYPE_UDT), (, const CassUserType* value),  \
     reinterpret_cast<const cass::UserTypeValue*>(value))

#define QOR_UNTEXTED_KINDS(XX)                                                                     \
  QOR_KIND_INT8(XX) QOR_KIND_INT16(XX) QOR_KIND_INT32(XX) QOR_KIND_UINT32(XX) QOR_KIND_INT64(XX)   \
  QOR_KIND_FLOAT(XX) QOR_KIND_DOUBLE(XX) QOR_KIND_BOOL(XX) QOR_KIND_BYTES(XX)                      \
  QOR_KIND_DECIMAL(XX) QOR_KIND_INET(XX) QOR_KIND_UUID(XX) QOR_KIND_COLLECTION(XX)                 \
  QOR_KIND_TUPLE(XX) QOR_KIND_USER_TYPE(XX)
#define QOR_VALUE_KINDS(XX) QOR_UNTEXTED_KINDS(XX) QOR_KIND_STRING(XX) QOR_KIND_CUSTOM(XX)
#define QOR_COUNTED_TEXT_KINDS(XX) QOR_KIND_STRING_N(XX) QOR_KIND_CUSTOM_N(XX)
// clang-format on

namespace cass {

// The accepted value types of each kind, from the table.
template <class T> struct KindTraits;

#define QOR_KIND_TRAITS(kind, Type, accepted, params, value)                                       \
  template <> struct KindTraits<Type> {                                                            \
    static bool accepts(CassValueType type) {                                                      \
      static const CassValueType types[] = {QOR_EXPAND accepted};                                  \
      for (CassValueType candidate : types) {                                                      \
        if (candidate == type) return true;                                                        \
      }                                                                                            \
      return false;                                                                                \
    }                                                                                              \
  };
QOR_VALUE_KINDS(QOR_KIND_TRAITS)
#undef QOR_KIND_TRAITS

// Refinements of the type check past the value type, and the checks of the value itself.
// Defaults for the scalar kinds; the composite and custom kinds overload them.
template <class T> bool is_missing(const T&) {
  return false;
}
inline bool is_missing(const Collection* value) {
  return value == nullptr;
}
inline bool is_missing(const Tuple* value) {
  return value == nullptr;
}
inline bool is_missing(const UserTypeValue* value) {
  return value == nullptr;
}
// Content given as a null pointer with a size: there is nothing to copy from.
inline bool is_missing(const StringRef& value) {
  return value.data() == nullptr && value.size() > 0;
}
inline bool is_missing(const Bytes& value) {
  return value.data == nullptr && value.size > 0;
}
inline bool is_missing(const Custom& value) {
  return (value.data == nullptr && value.size > 0) || is_missing(value.class_name);
}
inline bool is_missing(const Decimal& value) {
  return value.varint == nullptr && value.varint_size > 0;
}

template <class T> bool matches(const DataType&, const T&) {
  return true;
}
// The class names must be equal byte for byte (a type without one has the empty name).
bool matches(const DataType& expected, const Custom& value);
// The value's data type must equal the expected type.
bool matches(const DataType& expected, const Collection* value);
bool matches(const DataType& expected, const Tuple* value);
bool matches(const DataType& expected, const UserTypeValue* value);

template <class T> CassError item_count_error(const T&) {
  return CASS_OK;
}
// A map holding an odd number of items would lose its last one when written.
CassError item_count_error(const Collection* value);

// The checks every holder runs before it stores a value: a missing composite (or content or a
// class name given as a null pointer with a size) is
// CASS_ERROR_LIB_BAD_PARAMETERS; with an expected type (null: unknown, anything goes) a value of
// another type is CASS_ERROR_LIB_INVALID_VALUE_TYPE; then a map of an odd item count is
// CASS_ERROR_LIB_INVALID_ITEM_COUNT. Null values are never checked.
template <class T> CassError check_value(const DataType* expected, const T& value) {
  if (is_missing(value)) return CASS_ERROR_LIB_BAD_PARAMETERS;
  if (expected != nullptr &&
      (!KindTraits<T>::accepts(expected->value_type()) || !matches(*expected, value))) {
    return CASS_ERROR_LIB_INVALID_VALUE_TYPE;
  }
  return item_count_error(value);
}
inline CassError check_value(const DataType*, const Null&) {
  return CASS_OK;
}

// The whole [bytes] of a value: the form of bound elements and tuple items. Composites are
// written in the protocol-3 form whatever the request's version. An empty Buffer means the value
// cannot be encoded (its content would pass 2^31 - 1 bytes).
inline Buffer encode_with_length(const Null&) {
  return encode_null();
}
Buffer encode_with_length(const Collection* value);
Buffer encode_with_length(const Tuple* value);
Buffer encode_with_length(const UserTypeValue* value);

// The content alone: the form of collection items. False when it cannot be encoded (an empty
// content is valid: an empty string, a tuple of no items).
template <class T> bool encode_item(const T& value, Buffer* output) {
  *output = encode(value);
  return true;
}
bool encode_item(StringRef value, Buffer* output);
bool encode_item(const Bytes& value, Buffer* output);
bool encode_item(const Custom& value, Buffer* output);
bool encode_item(const Decimal& value, Buffer* output);
bool encode_item(const Collection* value, Buffer* output);
bool encode_item(const Tuple* value, Buffer* output);
bool encode_item(const UserTypeValue* value, Buffer* output);

} // namespace cass

#endif
