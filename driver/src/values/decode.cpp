/*
 * Splits inet, decimal and multi-item contents, checking sizes before reading. ItemReader is a
 * cursor: an init method sets the start and the width of the size fields, then each next() hands
 * out one item and moves past it. next() does not consult the item count, so a caller walking a
 * collection stops by count() itself.
 */
#include "values/decode.hpp"

#include "core/buffer.hpp"

#include <cstring>

namespace cass {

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
  // Tested first so that size_ - field_size_ below cannot wrap. With 10 bytes left and 4-byte
  // fields, a length of 6 fits exactly and 7 is refused.
  if (size_ < field_size_) return false;
  int32_t length = field_size_ == 2 ? static_cast<int32_t>(decode_uint16_be(data_))
                                    : static_cast<int32_t>(decode_uint32_be(data_));
  // Reached with 4-byte fields only: a 2-byte length is 0 to 65535.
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
