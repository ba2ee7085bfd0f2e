/*
 * Builds tuple values for the C interface and turns them into encoded bytes. A tuple starts from a
 * bare item count or from an existing tuple type; the generated setters then encode a value and
 * store it under its index. The free functions at the top let a finished tuple be used as an item
 * of another value. Items may be set in any order, and setting one again replaces it.
 */
#include "values/tuple.hpp"

#include "core/c_boundary.hpp"

#include <new>
#include <stdexcept>

namespace cass {

// The new type lists no components, so the item count is kept by items_ alone.
Tuple::Tuple(size_t item_count)
    : data_type_(new TupleType(DataType::Vec(), false)), items_(item_count) {}

// data_type must not be null. A type without components yields no items, and set then answers
// index out of bounds for any index.
Tuple::Tuple(const DataType::ConstPtr& data_type)
    : data_type_(data_type), items_(data_type->sub_type_count()) {}

bool matches(const DataType& expected, const Tuple* value) {
  return value->data_type()->equals(expected);
}

Buffer encode_with_length(const Tuple* value) {
  return value->encode_with_length();
}

bool encode_item(const Tuple* value, Buffer* output) {
  // Empty content is correct for a tuple of no items, so failure is told by can_encode and not by
  // the buffer's size. On false, output is left as it was.
  if (!value->can_encode()) return false;
  *output = value->encode();
  return true;
}

} // namespace cass

// ---------------------------------------------------------------------------------------------
// C interface
// ---------------------------------------------------------------------------------------------

namespace {

using cass::Tuple;

inline Tuple* to_impl(CassTuple* tuple) {
  return reinterpret_cast<Tuple*>(tuple);
}
inline const Tuple* to_impl(const CassTuple* tuple) {
  return reinterpret_cast<const Tuple*>(tuple);
}

} // namespace

extern "C" {

// An item count no memory can hold gives null rather than an exception through the C caller.
CASS_EXPORT CassTuple* cass_tuple_new(size_t item_count) {
  QOR_C_BEGIN
  try {
    return reinterpret_cast<CassTuple*>(new Tuple(item_count));
  } catch (const std::bad_alloc&) {
    return nullptr;
  } catch (const std::length_error&) {
    // The vector throws this for a count above its max_size; a smaller count that cannot be
    // allocated ends in the branch above.
    return nullptr;
  }
  QOR_C_END(nullptr)
}

CASS_EXPORT CassTuple* cass_tuple_new_from_data_type(const CassDataType* data_type) {
  QOR_C_BEGIN
  const cass::DataType* type = reinterpret_cast<const cass::DataType*>(data_type);
  if (type == nullptr || !type->is_tuple()) return nullptr;
  return reinterpret_cast<CassTuple*>(new (std::nothrow) Tuple(cass::DataType::ConstPtr(type)));
  QOR_C_END(nullptr)
}

CASS_EXPORT void cass_tuple_free(CassTuple* tuple) {
  QOR_C_BEGIN
  delete to_impl(tuple);
  QOR_C_END()
}

CASS_EXPORT const CassDataType* cass_tuple_data_type(const CassTuple* tuple) {
  QOR_C_BEGIN
  if (tuple == nullptr) return nullptr;
  // A borrowed pointer: no reference is added for the caller, so it must not be used after the
  // last owner of the type is gone.
  return reinterpret_cast<const CassDataType*>(to_impl(tuple)->data_type().get());
  QOR_C_END(nullptr)
}

// value is an expression over the names declared in params. No comma follows index, so a non-empty
// params has to bring its own. Type and accepted go unused but belong to the argument list that
// the kind macros pass.
#define QOR_TUPLE_SET(kind, Type, accepted, params, value)                                         \
  CASS_EXPORT CassError cass_tuple_set_##kind(CassTuple* tuple, size_t index QOR_EXPAND params) {  \
    QOR_C_BEGIN                                                                                    \
    if (tuple == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;                                    \
    return to_impl(tuple)->set(index, value);                                                      \
    QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)                                                       \
  }
#define QOR_TUPLE_SET_N(kind, Type, accepted, params, value)                                       \
  CASS_EXPORT CassError cass_tuple_set_##kind##_n(CassTuple* tuple,                                \
                                                  size_t index QOR_EXPAND params) {                \
    QOR_C_BEGIN                                                                                    \
    if (tuple == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;                                    \
    return to_impl(tuple)->set(index, value);                                                      \
    QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)                                                       \
  }
QOR_KIND_NULL(QOR_TUPLE_SET)
QOR_VALUE_KINDS(QOR_TUPLE_SET)
QOR_COUNTED_TEXT_KINDS(QOR_TUPLE_SET_N)
#undef QOR_TUPLE_SET
#undef QOR_TUPLE_SET_N

} // extern "C"
