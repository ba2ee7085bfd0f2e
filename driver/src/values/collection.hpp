// A list, map or set value under construction on the application side (CassCollection): items
// appended one by one, each checked against the item type that the collection's data type
// expects (when it names one) and stored already encoded, without a length.
//
// Shared by reference count: the caller holds one reference and every statement or user type
// element it is bound to another, so the last release may happen on an IO worker thread. The
// items are not locked; only the owner changes them, never while a request holding the
// collection is in flight.
#ifndef QOR_COLLECTION_HPP
#define QOR_COLLECTION_HPP

#include "cass.h"
#include "core/buffer.hpp"
#include "core/ref_counted.hpp"
#include "values/data_type.hpp"
#include "values/encode.hpp"
#include "values/value_kinds.hpp"

#include <cstddef>
#include <utility>

namespace cass {

class Collection : public RefCounted<Collection> {
public:
  // A collection of a new bare type of that value type (no sub-types: any item is accepted).
  // item_count only reserves room.
  Collection(CassValueType type, size_t item_count);
  // Shares a list, map or set data type.
  Collection(const DataType::ConstPtr& data_type, size_t item_count);

  const DataType::ConstPtr& data_type() const { return data_type_; }
  CassValueType type() const { return data_type_->value_type(); }
  bool is_map() const { return type() == CASS_VALUE_TYPE_MAP; }
  // Item contents in append order; a map's alternate key and value.
  const BufferVec& items() const { return items_; }

  // The type the next item must have: a list's or set's element type, a map's key type for an
  // even item number and value type for an odd one; null when the type names none.
  const DataType* expected_item_type() const;

  // check_value against the expected item type, then the item's content is appended. Composite
  // items are encoded now (later changes to them do not reach this collection).
  template <class T> CassError append(const T& value) {
    CassError rc = check_value(expected_item_type(), value);
    if (rc != CASS_OK) return rc;
    Buffer item;
    if (!encode_item(value, &item)) return CASS_ERROR_LIB_BAD_PARAMETERS;
    items_.push_back(std::move(item));
    return CASS_OK;
  }

  // Full [bytes] size for a protocol version, length included; 0 when it cannot be encoded for
  // it (below protocol 3 a count or item size over 65535; a content over 2^31 - 1 bytes).
  size_t get_size(int protocol_version) const {
    return collection_size(protocol_version, type(), items_);
  }
  // The [bytes] for a protocol version; empty when get_size is 0.
  Buffer encode_with_length(int protocol_version) const {
    return encode_collection_with_length(protocol_version, type(), items_);
  }
  // The nested form, without a length: 4-byte count and item sizes. Empty when not encodable.
  Buffer encode() const { return encode_collection(type(), items_); }

private:
  DataType::ConstPtr data_type_;
  BufferVec items_;
};

} // namespace cass

#endif
