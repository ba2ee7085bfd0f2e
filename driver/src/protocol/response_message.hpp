// The incremental reader of one response frame. The connection feeds it whatever the socket
// delivered, in pieces of any size; it collects the header, then the body into one buffer of the
// exact body length, and decodes the response once the frame is complete. Bytes past the frame
// are left to the caller, who starts a new message for them. Used on one connection's event-loop
// thread only.
#ifndef QOR_RESPONSE_MESSAGE_HPP
#define QOR_RESPONSE_MESSAGE_HPP

#include "core/block_pool.hpp"
#include "protocol/response.hpp"

#include <cstddef>
#include <cstdint>

namespace cass {

class ResultMetadata;

class ResponseMessage : public PooledObject {
public:
  ResponseMessage()
      : version_(0), flags_(0), stream_(0), opcode_(0), length_(0), received_(0), header_size_(0),
        is_header_received_(false), header_buffer_pos_(0), is_body_ready_(false),
        is_body_error_(false), is_hint_offered_(false), body_(nullptr), body_buffer_pos_(0) {}

  // Consumes bytes of the current frame. Returns how many bytes of data belong to it (all of
  // size while the frame is incomplete), or -1 when the frame is refused: a version of 0 or
  // above 4, a body length below 0 or above MAX_FRAME_BODY_SIZE, an opcode that is not a
  // response, a compressed body, or a body the response does not understand. A refused message
  // has is_body_error set and answers -1 from then on; a complete one (is_body_ready) consumes
  // nothing more and answers 0.
  int64_t decode(const char* data, size_t size);

  // Replaces the response by a new empty one of the class for opcode; false for an opcode that
  // is not a response.
  bool allocate_body(int opcode);

  // For reading a large body straight from the socket: the next bytes of the body buffer, room
  // of them (never past the announced length; the buffer grows as decode grows it). Null with
  // room 0 before the header is complete, once the frame is complete or refused, and when the
  // memory cannot be had (the message is then refused). Only valid until the next call on the
  // message.
  char* body_tail(size_t* room);
  // Takes size bytes written at body_tail as received, decoding the response when they complete
  // the frame. size, or -1 when it is more than the room given or the frame is refused.
  int64_t commit_body(size_t size);
  // A RESULT whose header is in and whose body is not complete yet, offered no hint so far.
  bool wants_result_metadata_hint() const {
    return is_header_received_ && !is_body_ready_ && !is_body_error_ && !is_hint_offered_ &&
           opcode_ == CQL_OPCODE_RESULT;
  }
  // The columns its rows have when the body carries none (see ResultResponse::set_metadata_hint);
  // null for none. Once per message.
  void offer_result_metadata_hint(const ResultMetadata* metadata);
  // Bytes of the body still to come once the header is in.
  size_t body_remaining() const {
    return is_header_received_ ? static_cast<size_t>(length_) - body_buffer_pos_ : 0;
  }

  int version() const { return version_; }
  int flags() const { return flags_; }
  int16_t stream() const { return stream_; }
  int opcode() const { return opcode_; }
  int32_t length() const { return length_; }
  size_t received() const { return received_; }
  bool is_header_received() const { return is_header_received_; }
  bool is_body_ready() const { return is_body_ready_; }
  bool is_body_error() const { return is_body_error_; }
  const Response::Ptr& response() const { return response_; }

private:
  int64_t fail() {
    is_body_error_ = true;
    return -1;
  }
  bool decode_body();
  // Room for count more body bytes; false when the memory cannot be had.
  bool reserve_body(size_t count);
  // count more body bytes are in place; decodes the response when the body is complete.
  bool advance_body(size_t count);

  uint8_t version_;
  uint8_t flags_;
  int16_t stream_;
  uint8_t opcode_;
  int32_t length_;
  size_t received_;
  size_t header_size_;
  bool is_header_received_;
  char header_buffer_[9];
  size_t header_buffer_pos_;
  bool is_body_ready_;
  bool is_body_error_;
  bool is_hint_offered_;
  Response::Ptr response_;
  char* body_; // the response's body buffer
  size_t body_buffer_pos_;
};

} // namespace cass

#endif
