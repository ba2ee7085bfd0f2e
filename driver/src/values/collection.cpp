/*
 * Builds list, map and set values and offers them to C callers. Each append call ends in
 * Collection::append, which checks the value against expected_item_type and stores its encoded
 * content in items_; sizes and encodings are worked out later from those items. The free functions
 * that take a Collection pointer treat a whole collection as one value, as encode_item does when
 * it is appended to another.
 */
#include "values/collection.hpp"

#include "core/c_boundary.hpp"

#include <algorithm>
#include <new>

namespace cass {

namespace {

// item_count is a hint from the caller; a huge one must not become a huge allocation.
const size_t MAX_RESERVED_ITEMS = 1024;

} // namespace

Collection::Collection(CassValueType type, size_t item_count)
    : data_type_(new CollectionType(type, DataType::Vec(), false)) {
  items_.reserve(std::min(item_count, MAX_RESERVED_ITEMS));
}

Collection::Collection(const DataType::ConstPtr& data_type, size_t item_count)
    : data_type_(data_type) {
  items_.reserve(std::min(item_count, MAX_RESERVED_ITEMS));
}

// A data type without the full number of sub-types gives null. For a map the parity of the items
// already stored decides: with 0 or 2 items the next one is a key (sub-type 0), with 1 or 3 it is
// a value (sub-type 1).
const DataType* Collection::expected_item_type() const {
  size_t sub_types = data_type_->sub_type_count();
  switch (type()) {
  case CASS_VALUE_TYPE_LIST:
  case CASS_VALUE_TYPE_SET: return sub_types == 1 ? data_type_->sub_type(0) : nullptr;
  case CASS_VALUE_TYPE_MAP:
    return sub_types == 2 ? data_type_->sub_type(items_.size() % 2) : nullptr;
  default: return nullptr;
  }
}

// A collection made from a bare type names no sub-types, so it matches any expected type of the
// same list, map or set code.
bool matches(const DataType& expected, const Collection* value) {
  return value->data_type()->equals(expected);
}

// A map with 3 items has a key without its value.
CassError item_count_error(const Collection* value) {
  if (value->is_map() && value->items().size() % 2 != 0) return CASS_ERROR_LIB_INVALID_ITEM_COUNT;
  return CASS_OK;
}

Buffer encode_with_length(const Collection* value) {
  return value->encode_with_length(3);
}

// Even a collection without items encodes to its 4-byte count, so size 0 can only mean failure.
bool encode_item(const Collection* value, Buffer* output) {
  *output = value->encode();
  return output->size() > 0;
}

} // namespace cass

// ---------------------------------------------------------------------------------------------
// C interface
// ---------------------------------------------------------------------------------------------

namespace {

using cass::Collection;

inline Collection* to_impl(CassCollection* collection) {
  return reinterpret_cast<Collection*>(collection);
}
inline const Collection* to_impl(const CassCollection* collection) {
  return reinterpret_cast<const Collection*>(collection);
}

// Hands the caller its reference.
CassCollection* to_caller(Collection* collection) {
  if (collection == nullptr) return nullptr;
  collection->inc_ref();
  return reinterpret_cast<CassCollection*>(collection);
}

} // namespace

extern "C" {

// The cast relies on the collection type codes having the same numbers as the value type codes.
CASS_EXPORT CassCollection* cass_collection_new(CassCollectionType type, size_t item_count) {
  QOR_C_BEGIN
  return to_caller(new (std::nothrow) Collection(static_cast<CassValueType>(type), item_count));
  QOR_C_END(nullptr)
}

CASS_EXPORT CassCollection* cass_collection_new_from_data_type(const CassDataType* data_type,
                                                               size_t item_count) {
  QOR_C_BEGIN
  const cass::DataType* type = reinterpret_cast<const cass::DataType*>(data_type);
  // Refused before the constructor runs, since type() and expected_item_type read their answers
  // from this data type.
  if (type == nullptr || !type->is_collection()) return nullptr;
  // The data type is shared, not copied: the new pointer holds its own reference, so the caller
  // may free its handle.
  return to_caller(new (std::nothrow) Collection(cass::DataType::ConstPtr(type), item_count));
  QOR_C_END(nullptr)
}

// Drops only the caller's reference; a statement or user type still bound to the collection keeps
// it alive.
CASS_EXPORT void cass_collection_free(CassCollection* collection) {
  QOR_C_BEGIN
  if (collection != nullptr) to_impl(collection)->dec_ref();
  QOR_C_END()
}

CASS_EXPORT const CassDataType* cass_collection_data_type(const CassCollection* collection) {
  QOR_C_BEGIN
  if (collection == nullptr) return nullptr;
  // Borrowed: no reference is added, so the caller must not free it or use it after the collection
  // is gone.
  return reinterpret_cast<const CassDataType*>(to_impl(collection)->data_type().get());
  QOR_C_END(nullptr)
}

// One C function per value kind. Only kind, params and value are used here; the list macro passes
// the other two to each expansion. Errors from append reach the caller unchanged.
#define QOR_APPEND(kind, Type, accepted, params, value)                                            \
  CASS_EXPORT CassError cass_collection_append_##kind(                                             \
      CassCollection* collection QOR_EXPAND params) {                                              \
    QOR_C_BEGIN                                                                                    \
    if (collection == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;                               \
    return to_impl(collection)->append(value);                                                     \
    QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)                                                       \
  }
// The same body under a name ending in _n, for the kinds in QOR_COUNTED_TEXT_KINDS.
#define QOR_APPEND_N(kind, Type, accepted, params, value)                                          \
  CASS_EXPORT CassError cass_collection_append_##kind##_n(                                         \
      CassCollection* collection QOR_EXPAND params) {                                              \
    QOR_C_BEGIN                                                                                    \
    if (collection == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;                               \
    return to_impl(collection)->append(value);                                                     \
    QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)                                                       \
  }
QOR_VALUE_KINDS(QOR_APPEND)
QOR_COUNTED_TEXT_KINDS(QOR_APPEND_N)
#undef QOR_APPEND
#undef QOR_APPEND_N

} // extern "C"
