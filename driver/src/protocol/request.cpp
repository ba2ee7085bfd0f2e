/*
 * Assembles a request frame in one pass: the payload and the body append their own buffers and
 * report their sizes, and the header is written from those sums. The context constructor supplies
 * the request's own settings for a send that overrides none of them.
 */
#include "protocol/request.hpp"

namespace cass {

EncodeContext::EncodeContext(const Request& request)
    : consistency(request.consistency()), serial_consistency(request.serial_consistency()),
      timestamp(request.timestamp()), encoding_cache(nullptr) {}

EncodeResult EncodeResult::unsupported_protocol() {
  return unable_to_encode("Operation unsupported by this protocol version");
}

EncodeResult encode_frame(int protocol_version, int flags, int16_t stream, const Request* request,
                          const EncodeContext& context, BufferVec* bufs) {
  if (protocol_version < 1 || protocol_version > 4) return EncodeResult::unsupported_protocol();

  // An index is kept, not a reference, because the later appends may reallocate the vector.
  size_t header_index = bufs->size();
  bufs->push_back(Buffer());

  size_t payload_size = 0;
  if (protocol_version >= 4 && request->custom_payload()) {
    payload_size = request->custom_payload()->encode(bufs);
    // An empty payload also sets the flag, matching the zero count it appends.
    flags |= CASS_FLAG_CUSTOM_PAYLOAD;
  }

  EncodeResult body = request->encode(protocol_version, context, bufs);
  if (!body.ok()) return body;
  size_t body_size = static_cast<size_t>(body.size());

  // The length field is a signed 32-bit value, and the result is the whole frame's size.
  size_t header_size = frame_header_size(protocol_version);
  size_t length = payload_size + body_size;
  // Subtracting the header size from the limit keeps header plus length within the limit too, so
  // the int32_t result cannot overflow.
  if (length > MAX_INT_LENGTH - header_size) return EncodeResult::unsupported_protocol();

  // Version, flags, stream, opcode and length take 1 + 1 + 2 + 1 + 4 = 9 bytes from protocol 3 on,
  // and 8 before it, where the stream id is one byte.
  Buffer header(header_size);
  size_t pos = header.encode_byte(0, static_cast<uint8_t>(protocol_version));
  pos = header.encode_byte(pos, static_cast<uint8_t>(flags));
  if (protocol_version >= 3) {
    pos = header.encode_int16(pos, stream);
  } else {
    pos = header.encode_byte(pos, static_cast<uint8_t>(stream));
  }
  pos = header.encode_byte(pos, request->opcode());
  header.encode_int32(pos, static_cast<int32_t>(length));
  (*bufs)[header_index] = std::move(header);

  return EncodeResult::of_size(header_size + length);
}

} // namespace cass
