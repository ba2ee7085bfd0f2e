/*
 * Turns each payload item into its wire bytes at the moment it is set, so that encoding a request
 * needs only a count and the stored buffers. The limits are checked before the map is changed, so
 * a refused item leaves an earlier one of the same name in place. The C functions at the end cast
 * the opaque handle back to the implementation; those that take a terminated name measure it and
 * forward to their _n forms, which filter null arguments.
 */
#include "protocol/custom_payload.hpp"

#include "core/c_boundary.hpp"
#include "core/logger.hpp"

#include <cstring>
#include <new>

namespace cass {

void CustomPayload::set(StringRef name, const char* value, size_t value_size) {
  if (name.size() > MAX_SHORT_LENGTH) {
    LOG_ERROR("Custom payload item name of %zu bytes is longer than the %zu bytes its length field "
              "holds; the item is not set",
              name.size(), MAX_SHORT_LENGTH);
    return;
  }
  if (value_size > MAX_INT_LENGTH) {
    LOG_ERROR("Custom payload item value of %zu bytes is larger than the %zu bytes its size field "
              "holds; the item is not set",
              value_size, MAX_INT_LENGTH);
    return;
  }
  // A null value with size 0 passes and is stored as an empty value.
  if (value == nullptr && value_size > 0) {
    LOG_ERROR("Custom payload item value is a null pointer with a size of %zu bytes; the item is "
              "not set",
              value_size);
    return;
  }
  std::string key(name.data(), name.size());
  // At the limit only new names are refused; replacing an existing item leaves the count as it is.
  if (items_.size() >= MAX_SHORT_LENGTH && items_.find(key) == items_.end()) {
    LOG_ERROR("Custom payload already holds %zu items, the most its count field holds; the item "
              "is not set",
              MAX_SHORT_LENGTH);
    return;
  }

  // Layout: 2-byte name length, name, 4-byte value size, value. A 2-byte name with a 3-byte value
  // takes 2 + 2 + 4 + 3 = 11 bytes, the value starting at offset 8.
  Buffer buffer(2 + name.size() + 4 + value_size);
  size_t pos = buffer.encode_uint16(0, static_cast<uint16_t>(name.size()));
  pos = buffer.copy(pos, name.data(), name.size());
  pos = buffer.encode_int32(pos, static_cast<int32_t>(value_size));
  if (value_size > 0) buffer.copy(pos, value, value_size);
  // A fresh buffer takes the old one's place instead of overwriting its bytes, which the buffer
  // lists of earlier encodings may still share.
  items_[key] = std::move(buffer);
}

void CustomPayload::remove(StringRef name) {
  items_.erase(std::string(name.data(), name.size()));
}

// The pointer refers into the map: it stays valid while other items come and go, but not after
// this item is removed.
const Buffer* CustomPayload::item(StringRef name) const {
  auto it = items_.find(std::string(name.data(), name.size()));
  return it == items_.end() ? nullptr : &it->second;
}

size_t CustomPayload::encode(BufferVec* bufs) const {
  Buffer count(2);
  // The cast loses nothing because set() caps the number of items. An empty payload still yields
  // its 2 count bytes.
  count.encode_uint16(0, static_cast<uint16_t>(items_.size()));
  bufs->push_back(std::move(count));
  size_t size = 2;
  for (const auto& item : items_) {
    bufs->push_back(item.second);
    size += item.second.size();
  }
  return size;
}

} // namespace cass

namespace {

inline cass::CustomPayload* to_impl(CassCustomPayload* payload) {
  return reinterpret_cast<cass::CustomPayload*>(payload);
}

} // namespace

extern "C" {

CassCustomPayload* cass_custom_payload_new() {
  QOR_C_BEGIN
  cass::CustomPayload* payload = new (std::nothrow) cass::CustomPayload();
  if (payload == nullptr) return nullptr;
  // This reference belongs to the C handle and is dropped by cass_custom_payload_free; requests
  // that hold the payload keep it alive beyond that.
  payload->inc_ref();
  return reinterpret_cast<CassCustomPayload*>(payload);
  QOR_C_END(nullptr)
}

void cass_custom_payload_free(CassCustomPayload* payload) {
  QOR_C_BEGIN
  if (payload != nullptr) to_impl(payload)->dec_ref();
  QOR_C_END()
}

// A null name is measured as 0 bytes, since strlen must not be given null.
void cass_custom_payload_set(CassCustomPayload* payload, const char* name, const cass_byte_t* value,
                             size_t value_size) {
  QOR_C_BEGIN
  cass_custom_payload_set_n(payload, name, name != nullptr ? std::strlen(name) : 0, value,
                            value_size);
  QOR_C_END()
}

void cass_custom_payload_set_n(CassCustomPayload* payload, const char* name, size_t name_length,
                               const cass_byte_t* value, size_t value_size) {
  QOR_C_BEGIN
  if (payload == nullptr || (name == nullptr && name_length > 0)) return;
  to_impl(payload)->set(cass::StringRef(name, name_length), reinterpret_cast<const char*>(value),
                        value_size);
  QOR_C_END()
}

void cass_custom_payload_remove(CassCustomPayload* payload, const char* name) {
  QOR_C_BEGIN
  cass_custom_payload_remove_n(payload, name, name != nullptr ? std::strlen(name) : 0);
  QOR_C_END()
}

void cass_custom_payload_remove_n(CassCustomPayload* payload, const char* name,
                                  size_t name_length) {
  QOR_C_BEGIN
  if (payload == nullptr || (name == nullptr && name_length > 0)) return;
  to_impl(payload)->remove(cass::StringRef(name, name_length));
  QOR_C_END()
}

} // extern "C"
