// The base of every response message. A response owns its whole body in one buffer; every
// string, byte string, value and row that its decoder produces is a view into that buffer, so
// the views live exactly as long as the response.
#ifndef QOR_RESPONSE_HPP
#define QOR_RESPONSE_HPP

#include "core/block_pool.hpp"
#include "core/buffer.hpp"
#include "core/fixed_vector.hpp"
#include "core/ref_counted.hpp"
#include "core/string_ref.hpp"
#include "protocol/body_reader.hpp"
#include "protocol/protocol.hpp"

#include <cstdint>

namespace cass {

// One item of a response's custom payload: views into the body. A null value (negative size on
// the wire) is an empty view with is_null set.
struct CustomPayloadItem {
  CustomPayloadItem() : is_null(false) {}
  CustomPayloadItem(StringRef name, StringRef value, bool is_null)
      : name(name), value(value), is_null(is_null) {}
  StringRef name;
  StringRef value;
  bool is_null;
};
using CustomPayloadVec = FixedVector<CustomPayloadItem, 8>;

class Response : public RefCounted<Response>, public PooledObject {
public:
  using Ptr = SharedRefPtr<Response>;
  using ConstPtr = SharedRefPtr<const Response>;

  explicit Response(uint8_t opcode) : opcode_(opcode), body_(nullptr), body_size_(0) {}
  virtual ~Response();
  Response(const Response&) = delete;
  Response& operator=(const Response&) = delete;

  uint8_t opcode() const { return opcode_; }

  // Decodes the message body proper: the size bytes at data, which lie inside this response's
  // buffer and follow the tracing id, warnings and custom payload. False when the body is not
  // understood (it is short, a length or count runs past its end, or a kind is unknown); the
  // frame and its connection then fail.
  virtual bool decode(int protocol_version, const char* data, size_t size) = 0;

  // Room for the body, of exactly size bytes; replaces any earlier body. Null when the memory
  // cannot be had.
  char* allocate_body(size_t size);
  // Makes the body size bytes long, keeping its content, before anything views it (the frame
  // reader grows it as bytes arrive). Null when the memory cannot be had; the old body stays.
  char* grow_body(size_t size);
  const char* body_data() const { return body_ != nullptr ? body_->data() : nullptr; }
  size_t body_size() const { return body_size_; }
  // The counted block holding the body, for objects that keep views into it beyond the
  // response's own life (result metadata shared with prepared statements); null before
  // allocate_body.
  RefBuffer* body_buffer() const { return body_; }

  // Copies data into a fresh body and decodes all of it as the message body (no prefixes). For
  // callers that hold a body apart from any frame.
  bool decode_body(int protocol_version, const char* data, size_t size);

  // The optional body prefixes, read in this order when their frame flags are set. Warnings
  // ([string list]) are logged at WARN and not kept; the custom payload ([bytes map]) is kept
  // as views. False when the prefix runs past the body.
  bool decode_warnings(BodyReader* reader);
  bool decode_custom_payload(BodyReader* reader);

  const CustomPayloadVec& custom_payload() const { return custom_payload_; }

private:
  uint8_t opcode_;
  RefBuffer* body_;
  size_t body_size_;
  CustomPayloadVec custom_payload_;
};

} // namespace cass

#endif
