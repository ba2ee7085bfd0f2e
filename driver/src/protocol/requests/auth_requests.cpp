#include "protocol/requests/auth_requests.hpp"

#include "transport/request_callback.hpp"

namespace cass {

namespace {

// Overwrites a secret before its memory is released. The volatile access keeps the stores from
// being dropped as dead.
void wipe(std::string* secret) {
  volatile char* data = &(*secret)[0];
  for (size_t i = 0; i < secret->size(); ++i)
    data[i] = 0;
}

} // namespace

CredentialsRequest::~CredentialsRequest() {
  for (auto& entry : credentials_)
    wipe(&entry.second);
}

int32_t CredentialsRequest::encode(int protocol_version, RequestCallback* callback,
                                   BufferVec* bufs) const {
  if (protocol_version != 1) return ENCODE_ERROR_UNSUPPORTED_PROTOCOL;
  size_t size = encoded_string_map_size(credentials_);
  if (size == 0) {
    if (callback != nullptr) {
      callback->on_error(CASS_ERROR_LIB_UNABLE_TO_ENCODE_MESSAGE,
                         "Credentials are too long for a CREDENTIALS request");
    }
    return ENCODE_ERROR_REPORTED;
  }
  Buffer buffer(size);
  buffer.encode_string_map(0, credentials_);
  bufs->push_back(std::move(buffer));
  return static_cast<int32_t>(size);
}

AuthResponseRequest::~AuthResponseRequest() {
  wipe(&token_);
}

int32_t AuthResponseRequest::encode(int protocol_version, RequestCallback* callback,
                                    BufferVec* bufs) const {
  if (protocol_version < 2) return ENCODE_ERROR_UNSUPPORTED_PROTOCOL;
  size_t size = encoded_bytes_size(static_cast<int64_t>(token_.size()));
  if (size == 0) {
    if (callback != nullptr) {
      callback->on_error(CASS_ERROR_LIB_UNABLE_TO_ENCODE_MESSAGE,
                         "Authentication token is too long for an AUTH_RESPONSE request");
    }
    return ENCODE_ERROR_REPORTED;
  }
  Buffer buffer(size);
  buffer.encode_bytes(0, token_.data(), static_cast<int64_t>(token_.size()));
  bufs->push_back(std::move(buffer));
  return static_cast<int32_t>(size);
}

} // namespace cass
