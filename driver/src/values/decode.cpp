#include "values/decode.hpp"

#include "core/buffer.hpp"
#include "values/uuids.hpp"

#include <cstring>

namespace cass {

bool decode_int8(const char* data, size_t size, cass_int8_t* output) {
  if (size != 1) return false;
  *output = static_cast<cass_int8_t>(data[0]);
  return true;
}

bool decode_int16(const char* data, size_t size, cass_int16_t* output) {
  if (size != 2) return false;
  *output = static_cast<cass_int16_t>(decode_uint16_be(data));
  return true;
}

bool decode_int32(const char* data, size_t size, cass_int32_t* output) {
  if (size != 4) return false;
  *output = static_cast<cass_int32_t>(decode_uint32_be(data));
  return true;
}

bool decode_uint32(const char* data, size_t size, cass_uint32_t* output) {
  if (size != 4) return false;
  *output = decode_uint32_be(data);
  return true;
}

bool decode_int64(const char* data, size_t size, cass_int64_t* output) {
  if (size != 8) return false;
  *output = static_cast<cass_int64_t>(decode_uint64_be(data));
  return true;
}

bool decode_float(const char* data, size_t size, cass_float_t* output) {
  if (size != 4) return false;
  uint32_t bits = decode_uint32_be(data);
  std::memcpy(output, &bits, 4);
  return true;
}

bool decode_double(const char* data, size_t size, cass_double_t* output) {
  if (size != 8) return false;
  uint64_t bits = decode_uint64_be(data);
  std::memcpy(output, &bits, 8);
  return true;
}

bool decode_bool(const char* data, size_t size, cass_uint8_t* output) {
  if (size != 1) return false;
  *output = static_cast<cass_uint8_t>(data[0]);
  return true;
}

bool decode_uuid(const char* data, size_t size, CassUuid* output) {
  if (size != 16) return false;
  *output = decode_uuid(reinterpret_cast<const uint8_t*>(data));
  return true;
}

bool decode_inet(const char* data, size_t size, CassInet* output) {
  if (size != CASS_INET_V4_LENGTH && size != CASS_INET_V6_LENGTH) return false;
  std::memset(output, 0, sizeof(*output));
  std::memcpy(output->address, data, size);
  output->address_length = static_cast<cass_uint8_t>(size);
  return true;
}

bool decode_decimal(const char* data, size_t size, const cass_byte_t** varint, size_t* varint_size,
                    cass_int32_t* scale) {
  if (size < 4) return false;
  *scale = static_cast<cass_int32_t>(decode_uint32_be(data));
  *varint = reinterpret_cast<const cass_byte_t*>(data + 4);
  *varint_size = size - 4;
  return true;
}

bool ItemReader::init_collection(int protocol_version, const char* data, size_t size) {
  field_size_ = protocol_version >= 3 ? 4 : 2;
  data_ = data;
  size_ = size;
  count_ = 0;
  if (size == 0) return true;
  if (size < field_size_) return false;
  if (field_size_ == 2) {
    count_ = decode_uint16_be(data);
  } else {
    count_ = static_cast<int32_t>(decode_uint32_be(data));
    if (count_ < 0) return false;
  }
  data_ += field_size_;
  size_ -= field_size_;
  return true;
}

void ItemReader::init_elements(const char* data, size_t size) {
  field_size_ = 4;
  data_ = data;
  size_ = size;
  count_ = 0;
}

bool ItemReader::next(const char** item, int32_t* item_size) {
  if (size_ < field_size_) return false;
  int32_t length = field_size_ == 2 ? static_cast<int32_t>(decode_uint16_be(data_))
                                    : static_cast<int32_t>(decode_uint32_be(data_));
  if (length < 0) {
    *item = nullptr;
    *item_size = -1;
    data_ += field_size_;
    size_ -= field_size_;
    return true;
  }
  if (static_cast<size_t>(length) > size_ - field_size_) return false;
  *item = data_ + field_size_;
  *item_size = length;
  data_ += field_size_ + static_cast<size_t>(length);
  size_ -= field_size_ + static_cast<size_t>(length);
  return true;
}

} // namespace cass
