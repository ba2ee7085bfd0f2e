/*
 * Encodes each authentication body into a single buffer of precomputed size, and overwrites the
 * secrets held in the request objects when they are destroyed. Each encoder checks the protocol
 * version first, then the size, and appends only after both pass.
 */
#include "protocol/requests/auth_requests.hpp"

namespace cass {

namespace {

// Overwrites a secret before its memory is released. The volatile access keeps the stores from
// being dropped as dead.
void wipe(std::string* secret) {
  // For an empty string this is the address of its terminator, and the loop writes nothing.
  volatile char* data = &(*secret)[0];
  for (size_t i = 0; i < secret->size(); ++i)
    data[i] = 0;
}

} // namespace

CredentialsRequest::~CredentialsRequest() {
  // The reference matters: a copy of the entry would be wiped in place of the stored value.
  for (auto& entry : credentials_)
    wipe(&entry.second);
}

EncodeResult CredentialsRequest::encode(int protocol_version, const EncodeContext&,
                                        BufferVec* bufs) const {
  if (protocol_version != 1) return EncodeResult::unsupported_protocol();
  // Zero can signal failure because even an empty map takes 2 bytes for its count.
  size_t size = encoded_string_map_size(credentials_);
  if (size == 0) {
    return EncodeResult::unable_to_encode("Credentials are too long for a CREDENTIALS request");
  }
  Buffer buffer(size);
  buffer.encode_string_map(0, credentials_);
  bufs->push_back(std::move(buffer));
  return EncodeResult::of_size(size);
}

AuthResponseRequest::~AuthResponseRequest() {
  wipe(&token_);
}

EncodeResult AuthResponseRequest::encode(int protocol_version, const EncodeContext&,
                                         BufferVec* bufs) const {
  if (protocol_version < 2) return EncodeResult::unsupported_protocol();
  // An empty token still takes 4 bytes for its length, so 0 can only mean that the token does not
  // fit.
  size_t size = encoded_bytes_size(static_cast<int64_t>(token_.size()));
  if (size == 0) {
    return EncodeResult::unable_to_encode(
        "Authentication token is too long for an AUTH_RESPONSE request");
  }
  Buffer buffer(size);
  buffer.encode_bytes(0, token_.data(), static_cast<int64_t>(token_.size()));
  bufs->push_back(std::move(buffer));
  return EncodeResult::of_size(size);
}

} // namespace cass
