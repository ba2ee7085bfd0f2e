// Reading CQL values out of a RESULT body. Everything here works on a view (content pointer and
// size) into the body and copies nothing; every read checks the size first, so a short or
// inconsistent value is refused (false) rather than read past.
#ifndef QOR_DECODE_HPP
#define QOR_DECODE_HPP

#include "cass.h"
#include "core/buffer.hpp"
#include "values/uuids.hpp"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace cass {

// Scalars: the content must be exactly the width of the type. Inline: a reader of a page calls
// them once a cell.
inline bool decode_int8(const char* data, size_t size, cass_int8_t* output) {
  if (size != 1) return false;
  *output = static_cast<cass_int8_t>(data[0]);
  return true;
}
inline bool decode_int16(const char* data, size_t size, cass_int16_t* output) {
  if (size != 2) return false;
  *output = static_cast<cass_int16_t>(decode_uint16_be(data));
  return true;
}
inline bool decode_int32(const char* data, size_t size, cass_int32_t* output) {
  if (size != 4) return false;
  *output = static_cast<cass_int32_t>(decode_uint32_be(data));
  return true;
}
// date
inline bool decode_uint32(const char* data, size_t size, cass_uint32_t* output) {
  if (size != 4) return false;
  *output = decode_uint32_be(data);
  return true;
}
inline bool decode_int64(const char* data, size_t size, cass_int64_t* output) {
  if (size != 8) return false;
  *output = static_cast<cass_int64_t>(decode_uint64_be(data));
  return true;
}
inline bool decode_float(const char* data, size_t size, cass_float_t* output) {
  if (size != 4) return false;
  uint32_t bits = decode_uint32_be(data);
  std::memcpy(output, &bits, 4);
  return true;
}
inline bool decode_double(const char* data, size_t size, cass_double_t* output) {
  if (size != 8) return false;
  uint64_t bits = decode_uint64_be(data);
  std::memcpy(output, &bits, 8);
  return true;
}
// The byte as it stands (2 stays 2), for callers that need the raw value.
inline bool decode_bool(const char* data, size_t size, cass_uint8_t* output) {
  if (size != 1) return false;
  *output = static_cast<cass_uint8_t>(data[0]);
  return true;
}
inline bool decode_uuid(const char* data, size_t size, CassUuid* output) {
  if (size != 16) return false;
  *output = decode_uuid(reinterpret_cast<const uint8_t*>(data));
  return true;
}
// 4 or 16 bytes.
bool decode_inet(const char* data, size_t size, CassInet* output);
// A 4-byte scale, then the varint (a pointer into the content).
bool decode_decimal(const char* data, size_t size, const cass_byte_t** varint, size_t* varint_size,
                    cass_int32_t* scale);

// A cursor over the items of a collection or the elements of a tuple or user type value.
class ItemReader {
public:
  // The content of a list, set or map. The count is read from the front (2 bytes below protocol
  // 3, else 4); an empty content has no items. False when the count is cut short or negative.
  bool init_collection(int protocol_version, const char* data, size_t size);
  // The content of a tuple or user type: elements with 4-byte sizes whatever the version.
  void init_elements(const char* data, size_t size);

  // Items announced by the count (collections; maps count pairs).
  int32_t count() const { return count_; }
  size_t remaining() const { return size_; }

  // The next item: its content and size, or a null item (size -1, data null) for a negative
  // size. False, with the cursor unchanged, when the size field or the content would run past
  // the end.
  bool next(const char** item, int32_t* item_size);

private:
  const char* data_ = nullptr;
  size_t size_ = 0;
  int32_t count_ = 0;
  size_t field_size_ = 4;
};

} // namespace cass

#endif
