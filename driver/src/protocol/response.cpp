#include "protocol/response.hpp"

#include "core/logger.hpp"

#include <cstring>

namespace cass {

Response::~Response() {
  if (body_ != nullptr) body_->dec_ref();
}

char* Response::allocate_body(size_t size) {
  custom_payload_.clear(); // its views pointed into the old body
  if (body_ != nullptr) body_->dec_ref();
  // The size comes from the peer's frame header: without the memory the frame fails cleanly
  // instead of throwing through the connection's loop.
  body_ = RefBuffer::try_create(size);
  body_size_ = body_ != nullptr ? size : 0;
  return body_ != nullptr ? body_->data() : nullptr;
}

char* Response::grow_body(size_t size) {
  if (body_ == nullptr || size <= body_size_) return body_ != nullptr ? body_->data() : nullptr;
  RefBuffer* grown = RefBuffer::try_resize(body_, body_size_, size);
  if (grown == nullptr) return nullptr; // the old body stays, and is freed with the response
  body_ = grown;
  body_size_ = size;
  return body_->data();
}

bool Response::decode_body(int protocol_version, const char* data, size_t size) {
  char* body = allocate_body(size);
  if (body == nullptr) return false;
  if (size > 0) std::memcpy(body, data, size);
  return decode(protocol_version, body, size);
}

bool Response::decode_warnings(BodyReader* reader) {
  StringRefVec warnings;
  if (!reader->read_string_list(&warnings)) return false;
  for (const StringRef& warning : warnings) {
    LOG_WARN("Server-side warning: %.*s", static_cast<int>(warning.size()), warning.data());
  }
  return true;
}

bool Response::decode_custom_payload(BodyReader* reader) {
  BodyReader start(*reader);
  uint16_t count;
  if (!reader->read_uint16(&count)) return false;
  // Each item takes at least 6 bytes (an empty name and a null value).
  if (static_cast<size_t>(count) * 6 > reader->remaining()) {
    *reader = start;
    return false;
  }
  CustomPayloadVec items;
  items.reserve(count);
  for (uint16_t i = 0; i < count; ++i) {
    StringRef name;
    StringRef value;
    int32_t size;
    if (!reader->read_string(&name) || !reader->read_bytes(&value, &size)) {
      *reader = start;
      return false;
    }
    items.emplace_back(name, value, size < 0);
  }
  custom_payload_ = std::move(items);
  return true;
}

} // namespace cass
