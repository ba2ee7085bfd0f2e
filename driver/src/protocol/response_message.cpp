#include "protocol/response_message.hpp"

#include "core/buffer.hpp"
#include "protocol/responses/auth_responses.hpp"
#include "protocol/responses/error_response.hpp"
#include "protocol/responses/event_response.hpp"
#include "protocol/responses/ready_response.hpp"
#include "protocol/responses/result_response.hpp"
#include "protocol/responses/supported_response.hpp"

#include <algorithm>
#include <cstring>

namespace cass {

namespace {

// Room taken for a body when its header arrives; larger bodies grow from here. The allocator
// hands out pages of a block this large only as they are written, so a header that announces a
// large body and sends nothing costs address space, not memory, while a page of up to this size
// is read into its buffer without ever being moved.
const size_t INITIAL_BODY_SIZE = 1024 * 1024;

} // namespace

bool ResponseMessage::allocate_body(int opcode) {
  switch (opcode) {
  case CQL_OPCODE_ERROR: response_.reset(new ErrorResponse()); return true;
  case CQL_OPCODE_READY: response_.reset(new ReadyResponse()); return true;
  case CQL_OPCODE_AUTHENTICATE: response_.reset(new AuthenticateResponse()); return true;
  case CQL_OPCODE_SUPPORTED: response_.reset(new SupportedResponse()); return true;
  case CQL_OPCODE_RESULT: response_.reset(new ResultResponse()); return true;
  case CQL_OPCODE_EVENT: response_.reset(new EventResponse()); return true;
  case CQL_OPCODE_AUTH_CHALLENGE: response_.reset(new AuthChallengeResponse()); return true;
  case CQL_OPCODE_AUTH_SUCCESS: response_.reset(new AuthSuccessResponse()); return true;
  default: response_.reset(); return false;
  }
}

int64_t ResponseMessage::decode(const char* data, size_t size) {
  if (is_body_error_) return -1;
  if (is_body_ready_) return 0;

  const char* pos = data;
  const char* end = data + size;

  if (!is_header_received_) {
    if (pos == end) return 0;
    if (version_ == 0) {
      // The top bit marks a response; the version decides the header size.
      version_ = static_cast<uint8_t>(*pos & 0x7F);
      if (version_ < 1 || version_ > 4) return fail();
      header_size_ = frame_header_size(version_);
    }
    size_t count = std::min(header_size_ - header_buffer_pos_, static_cast<size_t>(end - pos));
    std::memcpy(header_buffer_ + header_buffer_pos_, pos, count);
    header_buffer_pos_ += count;
    pos += count;
    received_ += count;
    if (header_buffer_pos_ < header_size_) return static_cast<int64_t>(size);

    const char* header = header_buffer_;
    flags_ = static_cast<uint8_t>(header[1]);
    if (version_ >= 3) {
      stream_ = static_cast<int16_t>(decode_uint16_be(header + 2));
      opcode_ = static_cast<uint8_t>(header[4]);
      length_ = static_cast<int32_t>(decode_uint32_be(header + 5));
    } else {
      stream_ = static_cast<int8_t>(header[2]);
      opcode_ = static_cast<uint8_t>(header[3]);
      length_ = static_cast<int32_t>(decode_uint32_be(header + 4));
    }
    is_header_received_ = true;
    if (length_ < 0 || length_ > MAX_FRAME_BODY_SIZE) return fail();
    if (!allocate_body(opcode_)) return fail();
    // The length is only what the peer announced: the body grows as its bytes arrive, so a
    // header alone never reserves the largest body a frame may have.
    body_ = response_->allocate_body(std::min(static_cast<size_t>(length_), INITIAL_BODY_SIZE));
    if (body_ == nullptr) return fail();
    body_buffer_pos_ = 0;
  }

  size_t count = std::min(body_remaining(), static_cast<size_t>(end - pos));
  if (!reserve_body(count)) return fail();
  if (count > 0) {
    std::memcpy(body_ + body_buffer_pos_, pos, count);
  }
  pos += count;
  if (!advance_body(count)) return fail();
  return is_body_ready_ ? static_cast<int64_t>(pos - data) : static_cast<int64_t>(size);
}

void ResponseMessage::offer_result_metadata_hint(const ResultMetadata* metadata) {
  if (!wants_result_metadata_hint()) return;
  is_hint_offered_ = true;
  if (metadata != nullptr) static_cast<ResultResponse*>(response_.get())->set_metadata_hint(metadata);
}

char* ResponseMessage::body_tail(size_t* room) {
  *room = 0;
  if (!is_header_received_ || is_body_ready_ || is_body_error_) return nullptr;
  size_t wanted = body_remaining();
  if (wanted == 0) return nullptr;
  size_t free_space = response_->body_size() - body_buffer_pos_;
  if (free_space == 0) {
    if (!reserve_body(wanted)) {
      fail();
      return nullptr;
    }
    free_space = response_->body_size() - body_buffer_pos_;
  }
  *room = std::min(wanted, free_space);
  return body_ + body_buffer_pos_;
}

int64_t ResponseMessage::commit_body(size_t size) {
  if (!is_header_received_ || is_body_ready_ || is_body_error_) return -1;
  if (size > std::min(body_remaining(), response_->body_size() - body_buffer_pos_)) return fail();
  if (!advance_body(size)) return fail();
  return static_cast<int64_t>(size);
}

bool ResponseMessage::reserve_body(size_t count) {
  if (body_buffer_pos_ + count <= response_->body_size()) return true;
  size_t capacity = std::max(body_buffer_pos_ + count, 2 * response_->body_size());
  char* grown = response_->grow_body(std::min(capacity, static_cast<size_t>(length_)));
  if (grown == nullptr) return false;
  body_ = grown;
  return true;
}

bool ResponseMessage::advance_body(size_t count) {
  body_buffer_pos_ += count;
  received_ += count;
  if (body_buffer_pos_ < static_cast<size_t>(length_)) return true;
  if (!decode_body()) return false;
  is_body_ready_ = true;
  return true;
}

bool ResponseMessage::decode_body() {
  // A compressed body cannot be read without the algorithm, which is never negotiated.
  if (flags_ & CASS_FLAG_COMPRESSION) return false;

  BodyReader reader(response_->body_data(), response_->body_size());
  // Prefixes in wire order: tracing id, warnings, custom payload.
  if ((flags_ & CASS_FLAG_TRACING) && !reader.skip(16)) return false;
  if ((flags_ & CASS_FLAG_WARNING) && !response_->decode_warnings(&reader)) return false;
  if ((flags_ & CASS_FLAG_CUSTOM_PAYLOAD) && !response_->decode_custom_payload(&reader)) {
    return false;
  }
  return response_->decode(version_, reader.position(), reader.remaining());
}

} // namespace cass
