// A borrowed view of one encoded CQL value inside a response body: a row column, a collection
// item, a tuple item or a user-type field. A value copies nothing; it is valid only while the
// response that holds its bytes lives. A value borrows its data type as well: the type belongs to
// whoever owns the bytes' description (a result's metadata, a schema object's field), which keeps
// it alive for as long as the value is used. Values take no locks and touch no shared state.
#ifndef QOR_VALUE_HPP
#define QOR_VALUE_HPP

#include "cass.h"
#include "core/block_pool.hpp"
#include "core/string_ref.hpp"
#include "values/data_type.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace cass {

class Value {
public:
  // A null value without a data type.
  Value() : data_type_(nullptr), data_(nullptr), size_(-1), count_(0), protocol_version_(0) {}
  // A null value of a known type (a null column, a null tuple item).
  Value(int protocol_version, const DataType* data_type)
      : data_type_(data_type), data_(nullptr), size_(-1), count_(0),
        protocol_version_(static_cast<uint32_t>(protocol_version)) {}
  Value(int protocol_version, const DataType::ConstPtr& data_type)
      : Value(protocol_version, data_type.get()) {}
  // A type made for the call alone would be gone before the value is used.
  Value(int protocol_version, DataType::ConstPtr&& data_type) = delete;
  // The content of size bytes at data (a negative size is null). For a list, set or map the item
  // count is read from the front of the content, which data and size then skip; tuples and user
  // types count their type's components or fields. A collection whose count is cut short or
  // negative has no items; a count larger than the content could possibly hold (every item
  // takes at least its size field) is cut down to what it could hold, so no caller sizes
  // anything by a count the bytes do not back.
  Value(int protocol_version, const DataType* data_type, const char* data, int32_t size)
      : data_type_(data_type), data_(size < 0 ? nullptr : data), size_(size < 0 ? -1 : size),
        count_(0), protocol_version_(static_cast<uint32_t>(protocol_version)) {
    // Inline for the scalar columns a page is mostly made of.
    if (data_type_ != nullptr && (data_type_->is_collection() || data_type_->is_tuple() ||
                                  data_type_->is_user_type())) {
      count_components();
    }
  }
  Value(int protocol_version, const DataType::ConstPtr& data_type, const char* data, int32_t size)
      : Value(protocol_version, data_type.get(), data, size) {}
  // As above, for a caller that knows the type has no parts to count (not a collection, tuple or
  // user type) and gives null as it is kept (size -1, data null): a decoder that looked the
  // column's type up once for a whole page.
  struct Scalar {};
  Value(int protocol_version, const DataType* data_type, const char* data, int32_t size, Scalar)
      : data_type_(data_type), data_(data), size_(size), count_(0),
        protocol_version_(static_cast<uint32_t>(protocol_version)) {}
  Value(int protocol_version, DataType::ConstPtr&& data_type, const char* data,
        int32_t size) = delete;

  int protocol_version() const { return static_cast<int>(protocol_version_); }
  // Borrowed; null for a value without a type.
  const DataType* data_type() const { return data_type_; }
  // 0xFFFF (unknown) without a data type.
  CassValueType value_type() const {
    return data_type_ ? data_type_->value_type() : CASS_VALUE_TYPE_UNKNOWN;
  }

  bool is_null() const { return size_ < 0; }
  bool is_collection() const { return data_type_ && data_type_->is_collection(); }
  bool is_map() const { return data_type_ && data_type_->is_map(); }
  bool is_tuple() const { return data_type_ && data_type_->is_tuple(); }
  bool is_user_type() const { return data_type_ && data_type_->is_user_type(); }

  // Lists and sets: items; maps: pairs; tuples: component types; user types: fields; else 0.
  int32_t count() const { return static_cast<int32_t>(count_); }
  // The content (past a collection's count) and its size; size is negative for null.
  const char* data() const { return data_; }
  int32_t size() const { return size_; }

  // The first sub-type of a list, set or map (the element or key type) and the second of a map
  // (the value type); null otherwise or when the type names none.
  const DataType* primary_data_type() const;
  const DataType* secondary_data_type() const;

  // Helpers for the driver's own readers (schema rows, system tables).
  // The content as bytes; empty for null.
  StringRef to_string_ref() const { return is_null() ? StringRef() : StringRef(data_, size_); }
  std::string to_string() const { return to_string_ref().to_string(); }
  // First byte not 0; false for null or empty content.
  bool as_bool() const;
  // 4 bytes big-endian; 0 for null or content of another size.
  int32_t as_int32() const;
  // Each item of a list or set, or each key and value of a map in turn; a null item gives an
  // empty string. Empty for anything else. Stops at the first item that runs past the content.
  std::vector<std::string> as_stringlist() const;

private:
  // The item count of a collection (narrowing data and size to the items), or the component
  // count of a tuple or user type.
  void count_components();

  // 24 bytes: a page holds one value per cell. Any count fits 29 bits: a collection's is capped
  // by what its content could hold (under 2^29 items of 4-byte sizes, 65535 with 2-byte ones),
  // and tuples and user types have few parts. The protocol version takes 3 bits (the driver
  // speaks 1 to 4).
  const DataType* data_type_;
  const char* data_;
  int32_t size_;
  uint32_t count_ : 29;
  uint32_t protocol_version_ : 3;
};

static_assert(sizeof(Value) == 24, "a value is three words");

using ValueVec = std::vector<Value, PoolAllocator<Value>>;

static_assert(std::is_trivially_destructible<Value>::value, "a block of values is freed whole");

// Room for a number of values known up front, in one block from the pool, that its owner makes
// in place: a page's decoder writes each cell's value without a vector's capacity check per
// value. Values need no destructor, so the block is given back whole.
class ValueBlock {
public:
  ValueBlock() = default;
  ~ValueBlock() { reset(); }
  ValueBlock(const ValueBlock&) = delete;
  ValueBlock& operator=(const ValueBlock&) = delete;

  // Room for count values (none made yet), in place of what was held; false, holding nothing,
  // when the memory is not there.
  bool allocate(size_t count) {
    reset();
    if (count == 0 || count > static_cast<size_t>(-1) / sizeof(Value)) return count == 0;
    data_ = static_cast<Value*>(BlockPool::allocate(count * sizeof(Value)));
    return data_ != nullptr;
  }
  void reset() {
    if (data_ != nullptr) BlockPool::deallocate(data_);
    data_ = nullptr;
  }
  void swap(ValueBlock& other) noexcept { std::swap(data_, other.data_); }

  Value* data() const { return data_; }
  bool empty() const { return data_ == nullptr; }

private:
  Value* data_ = nullptr;
};

// Items of collections, tuples and user types are themselves nested values, and a collection
// nested anywhere is always written in the protocol-3 form (4-byte counts and sizes), whatever
// version the response uses. Readers build item values with this version.
inline int nested_protocol_version(int protocol_version) {
  return protocol_version < 3 ? 3 : protocol_version;
}

// Size fields of collection items: 2 bytes below protocol 3, else 4. Tuple items and user-type
// fields always have 4.
inline size_t collection_field_size(int protocol_version) {
  return protocol_version >= 3 ? 4 : 2;
}

// Reads one item at *pos, before end: a size field of field_size bytes (2: unsigned; 4: signed),
// then the content. A negative size is a null item (size -1) and only the size field is passed.
// False, with *pos unchanged, when the size field or the content would run past end.
bool read_item(const char** pos, const char* end, size_t field_size, const char** item,
               int32_t* item_size);

} // namespace cass

#endif
