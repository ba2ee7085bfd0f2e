#ifndef QOR_METADATA_SUPPORT_HPP
#define QOR_METADATA_SUPPORT_HPP

// Helpers shared by metadata.cpp and metadata_objects.cpp.

#include "schema/metadata.hpp"

#include "core/utils.hpp"
#include "protocol/responses/result_response.hpp"
#include "protocol/responses/row.hpp"
#include "values/data_type_parser.hpp"

#include <rapidjson/document.h>

#include <cstring>
#include <utility>
#include <vector>

namespace cass {
namespace metadata_support {

const VersionNumber VERSION_3_0_0(3, 0, 0);

inline bool is_from_3_0(const VersionNumber& server_version) {
  return server_version >= VERSION_3_0_0;
}
inline bool is_before_2_0(const VersionNumber& server_version) {
  return server_version.major_version() < 2;
}

inline const char* table_column_name(const VersionNumber& server_version) {
  return is_from_3_0(server_version) ? "table_name" : "columnfamily_name";
}

inline const char* signature_column_name(const VersionNumber& server_version) {
  return is_from_3_0(server_version) ? "argument_types" : "signature";
}

inline bool is_text_type(const DataType* type) {
  if (type == nullptr) return false;
  CassValueType value_type = type->value_type();
  return value_type == CASS_VALUE_TYPE_ASCII || value_type == CASS_VALUE_TYPE_TEXT ||
         value_type == CASS_VALUE_TYPE_VARCHAR;
}

inline bool is_text(const Value* value) {
  return value != nullptr && is_text_type(value->data_type());
}

inline bool is_text_list(const Value* value) {
  return value != nullptr && value->value_type() == CASS_VALUE_TYPE_LIST &&
         is_text_type(value->primary_data_type());
}

inline StringRef text_of(const Value* value) {
  return value != nullptr ? value->to_string_ref() : StringRef();
}

inline const DataType::ConstPtr& text_type() {
  static const DataType::ConstPtr type(new DataType(CASS_VALUE_TYPE_TEXT));
  return type;
}

inline const DataType::ConstPtr& varchar_type() {
  static const DataType::ConstPtr type(new DataType(CASS_VALUE_TYPE_VARCHAR));
  return type;
}

// One item of a collection value: its bytes, or null.
struct Item {
  Item() : data(nullptr), size(-1) {}
  bool is_null() const { return size < 0; }
  StringRef text() const { return is_null() ? StringRef() : StringRef(data, size); }
  const char* data;
  int32_t size;
};

// Reads the items of a list, set or map value (a map gives key, value, key, value ...). Stops
// at the first item that does not fit the content.
inline std::vector<Item> collection_items(const Value* value) {
  std::vector<Item> items;
  if (value == nullptr || value->is_null() || !value->is_collection()) return items;
  int64_t count = value->count();
  if (value->is_map()) count *= 2;
  const char* pos = value->data();
  const char* end = pos + value->size();
  size_t field_size = collection_field_size(value->protocol_version());
  for (int64_t i = 0; i < count; ++i) {
    Item item;
    if (!read_item(&pos, end, field_size, &item.data, &item.size)) break;
    items.push_back(item);
  }
  return items;
}

// True when size bytes at data are a value of type for the protocol version (a null is always
// one). Collections at the top use the version's form; anything nested uses the protocol-3 form.
inline bool is_valid_value(int protocol_version, const DataType* type, const char* data,
                           int32_t size, int depth) {
  if (size < 0) return true;
  if (type == nullptr) return false;
  if (depth > MAX_TYPE_NESTING_DEPTH) return false;
  switch (type->value_type()) {
  case CASS_VALUE_TYPE_ASCII:
  case CASS_VALUE_TYPE_TEXT:
  case CASS_VALUE_TYPE_VARCHAR:
  case CASS_VALUE_TYPE_BLOB:
  case CASS_VALUE_TYPE_VARINT:
  case CASS_VALUE_TYPE_CUSTOM: return true;
  case CASS_VALUE_TYPE_BIGINT:
  case CASS_VALUE_TYPE_COUNTER:
  case CASS_VALUE_TYPE_TIMESTAMP:
  case CASS_VALUE_TYPE_TIME:
  case CASS_VALUE_TYPE_DOUBLE: return size == 8;
  case CASS_VALUE_TYPE_INT:
  case CASS_VALUE_TYPE_FLOAT:
  case CASS_VALUE_TYPE_DATE: return size == 4;
  case CASS_VALUE_TYPE_SMALL_INT: return size == 2;
  case CASS_VALUE_TYPE_TINY_INT:
  case CASS_VALUE_TYPE_BOOLEAN: return size == 1;
  case CASS_VALUE_TYPE_UUID:
  case CASS_VALUE_TYPE_TIMEUUID: return size == 16;
  case CASS_VALUE_TYPE_INET: return size == 4 || size == 16;
  case CASS_VALUE_TYPE_DECIMAL: return size >= 4;
  case CASS_VALUE_TYPE_LIST:
  case CASS_VALUE_TYPE_SET:
  case CASS_VALUE_TYPE_MAP: {
    if (size == 0) return true;
    size_t field_size = collection_field_size(protocol_version);
    if (static_cast<size_t>(size) < field_size) return false;
    int64_t count = field_size == 2 ? static_cast<int64_t>(decode_uint16_be(data))
                                    : static_cast<int32_t>(decode_uint32_be(data));
    if (count < 0) return false;
    bool is_map = type->value_type() == CASS_VALUE_TYPE_MAP;
    if (is_map) count *= 2;
    const char* pos = data + field_size;
    const char* end = data + size;
    int nested = nested_protocol_version(protocol_version);
    for (int64_t i = 0; i < count; ++i) {
      const char* item;
      int32_t item_size;
      if (!read_item(&pos, end, field_size, &item, &item_size)) return false;
      const DataType* sub = type->sub_type(is_map ? static_cast<size_t>(i % 2) : 0);
      if (!is_valid_value(nested, sub, item, item_size, depth + 1)) return false;
    }
    return pos == end;
  }
  case CASS_VALUE_TYPE_TUPLE:
  case CASS_VALUE_TYPE_UDT: {
    // Elements with 4-byte sizes; a value may stop before the type's last component.
    const char* pos = data;
    const char* end = data + size;
    int nested = nested_protocol_version(protocol_version);
    for (size_t i = 0; pos != end; ++i) {
      if (i >= type->sub_type_count()) return false;
      const char* item;
      int32_t item_size;
      if (!read_item(&pos, end, 4, &item, &item_size)) return false;
      if (!is_valid_value(nested, type->sub_type(i), item, item_size, depth + 1)) return false;
    }
    return true;
  }
  default: return false;
  }
}

// True when type is target (or a variant of it sharing its fields) or names it at any depth.
// Bounded, so it ends even if the graph it walks were cyclic.
inline bool refers_to(const DataType* type, const UserType* target, int depth) {
  if (type == nullptr || depth > MAX_TYPE_NESTING_DEPTH) return depth > MAX_TYPE_NESTING_DEPTH;
  if (type->is_user_type()) {
    const UserType* user_type = static_cast<const UserType*>(type);
    if (user_type == target || user_type->shares_fields_with(*target)) return true;
  }
  for (size_t i = 0; i < type->sub_type_count(); ++i) {
    if (refers_to(type->sub_type(i), target, depth + 1)) return true;
  }
  return false;
}

inline DataType::ConstPtr parse_type(const std::string& text, const VersionNumber& server_version,
                                     const NativeDataTypes& native_types,
                                     KeyspaceMetadata* keyspace) {
  if (is_from_3_0(server_version)) {
    return DataTypeCqlNameParser::parse(text, native_types, keyspace, false);
  }
  return DataTypeClassNameParser::parse_one(text, native_types);
}

// The rows of a ROWS result in order: the first row the result decoded, then each later row
// decoded into one reused row.
class SchemaRows {
public:
  explicit SchemaRows(const ResultResponse* result)
      : result_(result), index_(-1), row_(result),
        reader_(result != nullptr ? result->rows_after_first() : BodyReader()) {}

  bool next() {
    if (result_ == nullptr || result_->kind() != CASS_RESULT_KIND_ROWS || !result_->metadata()) {
      return false;
    }
    if (index_ + 1 >= result_->row_count()) return false;
    if (index_ + 1 > 0 && !decode_row(&reader_, result_, &row_.values())) return false;
    ++index_;
    return true;
  }

  const Row* row() const { return index_ == 0 ? &result_->first_row() : &row_; }

private:
  const ResultResponse* result_;
  int32_t index_;
  Row row_;
  BodyReader reader_;
};

inline RefBufferHolder buffer_of(const ResultResponse* result) {
  return RefBufferHolder(result != nullptr ? result->body_buffer() : nullptr);
}

// The items of a list<text> or map<text, text> made by the driver, in the collection form of
// the protocol version (the count first). False when an item is too long for that form.
inline bool encode_collection(int protocol_version, const std::vector<Item>& items, size_t count,
                              RefBufferHolder* buffer, int32_t* size) {
  size_t field_size = collection_field_size(protocol_version);
  size_t limit = field_size == 2 ? MAX_SHORT_LENGTH : MAX_INT_LENGTH;
  if (count > limit) return false;
  size_t total = field_size;
  for (const Item& item : items) {
    if (item.size > 0 && static_cast<size_t>(item.size) > limit) return false;
    total += field_size + (item.size > 0 ? static_cast<size_t>(item.size) : 0);
    if (total > MAX_INT_LENGTH) return false;
  }
  *buffer = RefBufferHolder::create(total);
  char* pos = buffer->data();
  if (field_size == 2) {
    encode_uint16_be(pos, static_cast<uint16_t>(count));
  } else {
    encode_uint32_be(pos, static_cast<uint32_t>(count));
  }
  pos += field_size;
  for (const Item& item : items) {
    if (field_size == 2) {
      // A null item has no 2-byte form; it is written empty.
      encode_uint16_be(pos, static_cast<uint16_t>(item.size > 0 ? item.size : 0));
    } else {
      encode_uint32_be(pos, static_cast<uint32_t>(item.size));
    }
    pos += field_size;
    if (item.size > 0) {
      std::memcpy(pos, item.data, static_cast<size_t>(item.size));
      pos += item.size;
    }
  }
  *size = static_cast<int32_t>(total);
  return true;
}

inline Item json_item(const rapidjson::Value& value) {
  Item item;
  if (value.IsString()) {
    item.data = value.GetString();
    item.size = static_cast<int32_t>(value.GetStringLength());
  }
  return item;
}

} // namespace metadata_support

using namespace metadata_support;

} // namespace cass

#endif // QOR_METADATA_SUPPORT_HPP
