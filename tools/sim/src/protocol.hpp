// Frames and messages of the native protocol, versions 1 to 4, from the server's side: request
// bodies decoded into plain structs, response bodies encoded from the engine's results.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bytes.hpp"
#include "cql.hpp"
#include "engine.hpp"

namespace qorsim {

enum Opcode : uint8_t {
  kOpError = 0x00,
  kOpStartup = 0x01,
  kOpReady = 0x02,
  kOpAuthenticate = 0x03,
  kOpCredentials = 0x04,
  kOpOptions = 0x05,
  kOpSupported = 0x06,
  kOpQuery = 0x07,
  kOpResult = 0x08,
  kOpPrepare = 0x09,
  kOpExecute = 0x0A,
  kOpRegister = 0x0B,
  kOpEvent = 0x0C,
  kOpBatch = 0x0D,
  kOpAuthChallenge = 0x0E,
  kOpAuthResponse = 0x0F,
  kOpAuthSuccess = 0x10,
};

enum FrameFlag : uint8_t {
  kFlagCompression = 0x01,
  kFlagTracing = 0x02,
  kFlagCustomPayload = 0x04,
  kFlagWarning = 0x08,
};

const char* opcode_name(uint8_t opcode);

// Largest body a node accepts (as a server's default native_transport_max_frame_size).
constexpr uint32_t kMaxBodyLength = 256u * 1024 * 1024;

struct FrameHeader {
  uint8_t version = 0; // without the direction bit
  bool response = false;
  uint8_t flags = 0;
  int16_t stream = 0;
  uint8_t opcode = 0;
  uint32_t length = 0;
};

inline size_t header_size(int version) {
  return version >= 3 ? 9 : 8;
}

// Reads a header from `data` when enough bytes are there; returns false when more are needed.
bool read_header(const char* data, size_t size, FrameHeader* out);
Bytes encode_frame(int version, uint8_t flags, int16_t stream, uint8_t opcode, const Bytes& body);

struct QueryParams {
  uint16_t consistency = 0;
  uint8_t flags = 0;
  std::vector<WireValue> values;
  bool named_values = false;
  bool skip_metadata = false;
  int32_t page_size = -1;
  std::optional<Bytes> paging_state;
  std::optional<uint16_t> serial_consistency;
  std::optional<int64_t> timestamp;
};

struct BatchChild {
  bool prepared = false;
  std::string query;
  Bytes id;
  std::vector<WireValue> values;
};

struct Request {
  FrameHeader header;
  std::vector<std::pair<std::string, Bytes>> custom_payload;
  std::vector<std::pair<std::string, std::string>> options; // STARTUP, CREDENTIALS
  std::string query;
  Bytes prepared_id;
  QueryParams params;
  uint8_t batch_type = 0;
  std::vector<BatchChild> children;
  std::vector<std::string> event_types;
  std::optional<Bytes> auth_token;
};

// Decodes a request body for its header's version and opcode. Throws DecodeError.
Request decode_request(const FrameHeader& header, const Bytes& body);

// Response bodies.
Bytes error_body(const CqlError& error);
Bytes supported_body();
Bytes result_body(const Result& result, int version, bool skip_metadata);
Bytes schema_change_event_body(const SchemaChange& change, int version);
Bytes node_event_body(const std::string& type, const std::string& change, const Bytes& address,
                      int32_t port);
// The RESULT body (kind and all) of a schema change, as its event carries it without the type.
Bytes schema_change_fields(const SchemaChange& change, int version);

// The optional parts a response body begins with, in the protocol's order: the tracing id, the
// warnings (v4) and the custom payload (v4). Adds their header flags to `flags`.
Bytes response_prefix(int version, const std::optional<Bytes>& tracing_id,
                      const std::vector<std::string>& warnings,
                      const std::vector<std::pair<std::string, Bytes>>& payload, uint8_t* flags);

// A protocol-3 value in the form a `version` frame carries (collections shrink below v3).
Bytes value_for_version(const Type& type, const Bytes& v3, int version);

} // namespace qorsim
