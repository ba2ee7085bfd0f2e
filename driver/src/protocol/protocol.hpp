// Constants of the CQL native protocol frames, shared by the request writers and the response
// reader.
#ifndef QOR_PROTOCOL_HPP
#define QOR_PROTOCOL_HPP

#include "core/utils.hpp" // opcode_to_string

#include <cstddef>
#include <cstdint>

namespace cass {

// Opcodes of the native protocol, requests and responses alike.
enum {
  CQL_OPCODE_ERROR = 0x00,
  CQL_OPCODE_STARTUP = 0x01,
  CQL_OPCODE_READY = 0x02,
  CQL_OPCODE_AUTHENTICATE = 0x03,
  CQL_OPCODE_CREDENTIALS = 0x04,
  CQL_OPCODE_OPTIONS = 0x05,
  CQL_OPCODE_SUPPORTED = 0x06,
  CQL_OPCODE_QUERY = 0x07,
  CQL_OPCODE_RESULT = 0x08,
  CQL_OPCODE_PREPARE = 0x09,
  CQL_OPCODE_EXECUTE = 0x0A,
  CQL_OPCODE_REGISTER = 0x0B,
  CQL_OPCODE_EVENT = 0x0C,
  CQL_OPCODE_BATCH = 0x0D,
  CQL_OPCODE_AUTH_CHALLENGE = 0x0E,
  CQL_OPCODE_AUTH_RESPONSE = 0x0F,
  CQL_OPCODE_AUTH_SUCCESS = 0x10
};

// Frame flags. Compression and tracing are never set on requests.
enum {
  CASS_FLAG_COMPRESSION = 0x01,
  CASS_FLAG_TRACING = 0x02,
  CASS_FLAG_CUSTOM_PAYLOAD = 0x04,
  CASS_FLAG_WARNING = 0x08
};

// Header sizes: 8 bytes for protocols 1 and 2, 9 for 3 and 4 (two-byte stream ids).
inline size_t frame_header_size(int protocol_version) {
  return protocol_version >= 3 ? 9 : 8;
}

// The largest body a response frame may announce; longer frames fail before any room is taken.
const int32_t MAX_FRAME_BODY_SIZE = 256 * 1024 * 1024;

} // namespace cass

#endif
