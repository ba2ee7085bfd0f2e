// A tuple value under construction on the application side (CassTuple): a fixed number of items
// set by index, each checked against the tuple type's component type at that index (when the
// type names one) and stored already encoded as [bytes]. Owned by the caller, not counted.
#ifndef QOR_TUPLE_HPP
#define QOR_TUPLE_HPP

#include "cass.h"
#include "core/buffer.hpp"
#include "values/data_type.hpp"
#include "values/encode.hpp"
#include "values/value_kinds.hpp"

#include <cstddef>
#include <utility>

namespace cass {

class Tuple {
public:
  // A new bare tuple type (no component types: any item is accepted) of item_count items.
  explicit Tuple(size_t item_count);
  // Shares a tuple type; one item per component type.
  explicit Tuple(const DataType::ConstPtr& data_type);

  const DataType::ConstPtr& data_type() const { return data_type_; }
  // Each item's whole [bytes]; empty while the item is not set.
  const BufferVec& items() const { return items_; }

  // Index check (CASS_ERROR_LIB_INDEX_OUT_OF_BOUNDS), check_value against the component type at
  // the index, then the value's [bytes] replaces the item. Composites are encoded now, a
  // collection in the protocol-3 form.
  template <class T> CassError set(size_t index, const T& value) {
    if (index >= items_.size()) return CASS_ERROR_LIB_INDEX_OUT_OF_BOUNDS;
    CassError rc = check_value(data_type_->sub_type(index), value);
    if (rc != CASS_OK) return rc;
    Buffer encoded = cass::encode_with_length(value);
    if (encoded.size() == 0) return CASS_ERROR_LIB_BAD_PARAMETERS;
    items_[index] = std::move(encoded);
    return CASS_OK;
  }

  // The items in order as [bytes], unset ones as null. False when the content would pass
  // 2^31 - 1 bytes.
  bool can_encode() const { return items_.empty() || elements_content_size(items_) > 0; }
  // The content alone (empty for a tuple of no items) and the [bytes] (empty when not encodable).
  Buffer encode() const { return encode_elements(items_); }
  Buffer encode_with_length() const { return encode_elements_with_length(items_); }

private:
  DataType::ConstPtr data_type_;
  BufferVec items_;
};

} // namespace cass

#endif
