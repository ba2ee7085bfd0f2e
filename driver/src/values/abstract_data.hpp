// The fixed-size list of bound elements that statements and user type values share: set by
// index or by name, each value checked against the type expected at its element (when one is
// known) and stored already encoded, then written out as a list of [bytes].
//
// Not thread-safe: a holder is built on one thread. Collections are kept by reference and
// encoded only when the list is written, so items appended after the set are written with it;
// such a collection must not change while a request that holds it is in flight.
#ifndef QOR_ABSTRACT_DATA_HPP
#define QOR_ABSTRACT_DATA_HPP

#include "cass.h"
#include "core/block_pool.hpp"
#include "core/buffer.hpp"
#include "core/hash_table.hpp"
#include "core/ref_counted.hpp"
#include "core/string_ref.hpp"
#include "values/collection.hpp"
#include "values/data_type.hpp"
#include "values/value_kinds.hpp"

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

namespace cass {

// Collections already encoded for one request, keyed by the collection object: the routing key
// fills it and the values list takes from it, so a bound collection is encoded once per request.
using EncodingCache = std::unordered_map<const Collection*, Buffer>;

class AbstractData {
public:
  class Element {
  public:
    enum Kind { UNSET = 0, NUL = 1, BUFFER = 2, COLLECTION = 3 };

    Element() : kind_(UNSET) {}

    Kind kind() const { return kind_; }
    // Never set, or holding no bytes.
    bool is_unset() const { return kind_ == UNSET || (kind_ == BUFFER && buffer_.size() == 0); }
    bool is_null() const { return kind_ == NUL; }
    // The whole [bytes] of a null or buffer element.
    const Buffer& buffer() const { return buffer_; }
    const SharedRefPtr<const Collection>& collection() const { return collection_; }

    // Size of the [bytes] for a protocol version: a collection's encoded size for it (0 when it
    // cannot be encoded for it: below protocol 3 a count or item size over 65535, or a content
    // over 2^31 - 1 bytes), else the stored bytes (0 when unset).
    size_t get_size(int protocol_version) const;
    // Writes the [bytes] at offset into buffer, which the caller sized with get_size; returns
    // the offset after it.
    size_t copy_buffer(int protocol_version, Buffer* buffer, size_t offset) const;
    // The [bytes] as a Buffer (empty when unset or not encodable). A collection is first looked
    // up in cache (when given); otherwise encoded, and stored in the cache when add is set.
    Buffer get_buffer_cached(int protocol_version, EncodingCache* cache, bool add) const;

    // Replace the element as a whole; the old bytes and collection are released.
    template <class T> CassError assign(const T& value) {
      Buffer encoded = cass::encode_with_length(value);
      if (encoded.size() == 0) return CASS_ERROR_LIB_BAD_PARAMETERS;
      set(BUFFER, std::move(encoded), nullptr);
      return CASS_OK;
    }
    CassError assign(const Null&) {
      set(NUL, encode_null(), nullptr);
      return CASS_OK;
    }
    CassError assign(const Collection* value) {
      set(COLLECTION, Buffer(), value);
      return CASS_OK;
    }

  private:
    void set(Kind kind, Buffer&& buffer, const Collection* collection) {
      SharedRefPtr<const Collection> held(collection); // taken before the old one goes
      kind_ = kind;
      buffer_ = std::move(buffer);
      collection_ = std::move(held);
    }

    Kind kind_;
    Buffer buffer_;
    SharedRefPtr<const Collection> collection_;
  };
  using ElementVec = std::vector<Element, PoolAllocator<Element>>;

  // Answered by get_buffers_size when the list cannot be encoded.
  static const size_t NOT_ENCODABLE = static_cast<size_t>(-1);

  explicit AbstractData(size_t count) : elements_(count) {}
  virtual ~AbstractData() {}

  AbstractData(const AbstractData&) = delete;
  AbstractData& operator=(const AbstractData&) = delete;

  // Every element index that carries name, in element order (a name in double quotes matches
  // exactly, any other ignoring case); returns their count. Not const: a simple statement adds
  // names it has not seen.
  virtual size_t get_indices(StringRef name, IndexVec* indices) = 0;
  // The type expected at index, or the null data type when none is known (no check is made).
  virtual const DataType::ConstPtr& get_type(size_t index) const = 0;

  size_t elements_count() const { return elements_.size(); }
  const ElementVec& elements() const { return elements_; }
  // Every element unset again, count of them.
  void reset(size_t count) {
    elements_.clear();
    elements_.resize(count);
  }

  // Index check (CASS_ERROR_LIB_INDEX_OUT_OF_BOUNDS), then check_value against get_type(index),
  // then the value is encoded and replaces the element. Nothing changes on failure.
  template <class T> CassError set(size_t index, const T& value) {
    if (index >= elements_.size()) return CASS_ERROR_LIB_INDEX_OUT_OF_BOUNDS;
    CassError rc = check_value(get_type(index).get(), value);
    if (rc != CASS_OK) return rc;
    return elements_[index].assign(value);
  }

  // Sets every element that carries name, in order; the first error ends the loop (elements
  // set before it stay set). CASS_ERROR_LIB_NO_VALUE_OR_COLUMN_FOR_NAME when none does.
  template <class T> CassError set_by_name(StringRef name, const T& value) {
    IndexVec indices;
    if (get_indices(name, &indices) == 0) return CASS_ERROR_LIB_NO_VALUE_OR_COLUMN_FOR_NAME;
    for (size_t index : indices) {
      CassError rc = set(index, value);
      if (rc != CASS_OK) return rc;
    }
    return CASS_OK;
  }

  // The list as a user type's content: every element as [bytes], unset ones as null, collections
  // in the protocol-3 form. NOT_ENCODABLE when a collection cannot be encoded or the total would
  // pass 2^31 - 1 bytes.
  size_t get_buffers_size() const;
  // Writes the list at offset into buffer, sized with get_buffers_size; returns the offset after.
  size_t encode_buffers(size_t offset, Buffer* buffer) const;
  // The content alone, and the content after its 4-byte length. Check get_buffers_size first:
  // an empty result is also what a list of no elements gives.
  Buffer encode() const;
  // Empty when the list cannot be encoded.
  Buffer encode_with_length() const;

protected:
  ElementVec elements_;
};

} // namespace cass

#endif
