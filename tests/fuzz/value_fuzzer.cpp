// Fuzz target: a random data type over random bytes, walked through every value getter and
// iterator the C interface has, at any depth. Nothing may read past the bytes, crash or hang.
//
// Input: one byte of flags (protocol version 1 to 4 in the low 2 bits; bit 7: a null value),
// then the type written as a prefix code (see parse_type), then the value's content: the rest.
#include "cass.h"
#include "values/data_type.hpp"
#include "values/value.hpp"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

using cass::CollectionType;
using cass::DataType;
using cass::TupleType;
using cass::UserType;

class Input {
public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t next() {
    if (size_ == 0) return 0;
    --size_;
    return *data_++;
  }
  const uint8_t* rest() const { return data_; }
  size_t rest_size() const { return size_; }

private:
  const uint8_t* data_;
  size_t size_;
};

const CassValueType kScalars[] = {
    CASS_VALUE_TYPE_CUSTOM,   CASS_VALUE_TYPE_ASCII,     CASS_VALUE_TYPE_BIGINT,
    CASS_VALUE_TYPE_BLOB,     CASS_VALUE_TYPE_BOOLEAN,   CASS_VALUE_TYPE_COUNTER,
    CASS_VALUE_TYPE_DECIMAL,  CASS_VALUE_TYPE_DOUBLE,    CASS_VALUE_TYPE_FLOAT,
    CASS_VALUE_TYPE_INT,      CASS_VALUE_TYPE_TEXT,      CASS_VALUE_TYPE_TIMESTAMP,
    CASS_VALUE_TYPE_UUID,     CASS_VALUE_TYPE_VARCHAR,   CASS_VALUE_TYPE_VARINT,
    CASS_VALUE_TYPE_TIMEUUID, CASS_VALUE_TYPE_INET,      CASS_VALUE_TYPE_DATE,
    CASS_VALUE_TYPE_TIME,     CASS_VALUE_TYPE_SMALL_INT, CASS_VALUE_TYPE_TINY_INT};
const size_t kScalarCount = sizeof(kScalars) / sizeof(kScalars[0]);

// Field names, with case-insensitive duplicates.
const char* const kNames[] = {"a", "A", "b", "\"c\"", ""};

const int kMaxDepth = 4;

// Codes 0-20 the scalars above; 21 list, 22 set, 23 map (sub-types follow); 24 tuple and 25 user
// type (a count byte, then the sub-types); 26 no type at all; 27 and 28 a list and a map without
// sub-types; 29 a plain type with the user-type code; 30 a tuple without sub-types; 31 a custom
// type with a class name.
DataType::ConstPtr parse_type(Input* input, int depth) {
  uint8_t op = input->next() % 32;
  if (depth >= kMaxDepth && op >= kScalarCount) op = 9; // int
  if (op < kScalarCount) return DataType::ConstPtr(new DataType(kScalars[op]));
  switch (op) {
  case 21: return CollectionType::list(parse_type(input, depth + 1), false);
  case 22: return CollectionType::set(parse_type(input, depth + 1), false);
  case 23: {
    DataType::ConstPtr key = parse_type(input, depth + 1);
    return CollectionType::map(key, parse_type(input, depth + 1), false);
  }
  case 24: {
    DataType::Vec types;
    for (int n = input->next() % 5; n > 0; --n)
      types.push_back(parse_type(input, depth + 1));
    return DataType::ConstPtr(new TupleType(types, false));
  }
  case 25: {
    UserType::FieldVec fields;
    for (int n = input->next() % 5; n > 0; --n) {
      const char* name = kNames[input->next() % 5];
      fields.push_back(UserType::Field(name, parse_type(input, depth + 1)));
    }
    return DataType::ConstPtr(new UserType("ks", "t", fields, false));
  }
  case 26: return DataType::ConstPtr();
  case 27: return DataType::ConstPtr(new CollectionType(CASS_VALUE_TYPE_LIST, {}, false));
  case 28: return DataType::ConstPtr(new CollectionType(CASS_VALUE_TYPE_MAP, {}, false));
  case 29: return DataType::ConstPtr(new DataType(CASS_VALUE_TYPE_UDT));
  case 30: return DataType::ConstPtr(new TupleType({}, false));
  default: return DataType::ConstPtr(new cass::CustomType("x.Y"));
  }
}

// Touches every byte an output claims, so that a pointer or size out of bounds is reported.
volatile uint8_t sink;
void touch(const void* data, size_t size) {
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < size; ++i)
    sink = bytes[i];
}

// Items walked in one input, so that nested counts cannot make a run slow.
size_t budget;

void walk(const CassValue* value, int depth);

void walk_iterator(CassIterator* iterator, int depth) {
  if (iterator == nullptr) return;
  while (budget > 0 && cass_iterator_next(iterator)) {
    --budget;
    switch (cass_iterator_type(iterator)) {
    case CASS_ITERATOR_TYPE_MAP:
      walk(cass_iterator_get_map_key(iterator), depth + 1);
      walk(cass_iterator_get_map_value(iterator), depth + 1);
      break;
    case CASS_ITERATOR_TYPE_USER_TYPE_FIELD: {
      const char* name;
      size_t length;
      if (cass_iterator_get_user_type_field_name(iterator, &name, &length) == CASS_OK) {
        touch(name, length);
      }
      walk(cass_iterator_get_user_type_field_value(iterator), depth + 1);
      break;
    }
    default: walk(cass_iterator_get_value(iterator), depth + 1); break;
    }
  }
  cass_iterator_free(iterator);
}

void walk(const CassValue* value, int depth) {
  if (value == nullptr || depth > kMaxDepth + 1) return;
  cass_value_type(value);
  cass_value_is_null(value);
  cass_value_is_collection(value);
  cass_value_item_count(value);
  cass_value_primary_sub_type(value);
  cass_value_secondary_sub_type(value);
  cass_value_data_type(value);

  cass_int8_t i8;
  cass_int16_t i16;
  cass_int32_t i32;
  cass_uint32_t u32;
  cass_int64_t i64;
  cass_float_t f;
  cass_double_t d;
  cass_bool_t b;
  CassUuid uuid;
  CassInet inet;
  cass_value_get_int8(value, &i8);
  cass_value_get_int16(value, &i16);
  cass_value_get_int32(value, &i32);
  cass_value_get_uint32(value, &u32);
  cass_value_get_int64(value, &i64);
  cass_value_get_float(value, &f);
  cass_value_get_double(value, &d);
  // The boolean getter gives the byte as it stands: read the output as raw storage.
  if (cass_value_get_bool(value, &b) == CASS_OK) touch(&b, sizeof(b));
  cass_value_get_uuid(value, &uuid);
  if (cass_value_get_inet(value, &inet) == CASS_OK) {
    if (inet.address_length != 4 && inet.address_length != 16) __builtin_trap();
  }
  const cass_byte_t* varint;
  size_t varint_size;
  cass_int32_t scale;
  if (cass_value_get_decimal(value, &varint, &varint_size, &scale) == CASS_OK) {
    touch(varint, varint_size);
  }
  const char* text;
  size_t text_size;
  if (cass_value_get_string(value, &text, &text_size) == CASS_OK) touch(text, text_size);
  const cass_byte_t* bytes;
  size_t bytes_size;
  if (cass_value_get_bytes(value, &bytes, &bytes_size) == CASS_OK) touch(bytes, bytes_size);

  const cass::Value* impl = reinterpret_cast<const cass::Value*>(value);
  impl->as_bool();
  impl->as_int32();
  for (const std::string& item : impl->as_stringlist())
    touch(item.data(), item.size());

  walk_iterator(cass_iterator_from_collection(value), depth);
  walk_iterator(cass_iterator_from_map(value), depth);
  walk_iterator(cass_iterator_from_tuple(value), depth);
  walk_iterator(cass_iterator_fields_from_user_type(value), depth);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input input(data, size);
  uint8_t flags = input.next();
  int protocol_version = 1 + (flags & 3);
  DataType::ConstPtr type = parse_type(&input, 0);
  const char* content = reinterpret_cast<const char*>(input.rest());
  int32_t content_size = static_cast<int32_t>(input.rest_size());
  cass::Value value = (flags & 0x80) != 0
                          ? cass::Value(protocol_version, type)
                          : cass::Value(protocol_version, type, content, content_size);
  budget = 4096;
  walk(reinterpret_cast<const CassValue*>(&value), 0);
  return 0;
}
