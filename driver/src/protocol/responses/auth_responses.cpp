/*
 * Both decoders read the single leading field as a view into the body; bytes after it are ignored,
 * and a short body fails.
 */
#include "protocol/responses/auth_responses.hpp"

namespace cass {

bool AuthenticateResponse::decode(int /*protocol_version*/, const char* data, size_t size) {
  BodyReader reader(data, size);
  return reader.read_string(&class_name_);
}

bool AuthTokenResponse::decode(int protocol_version, const char* data, size_t size) {
  if (protocol_version < 2) return false;
  BodyReader reader(data, size);
  return reader.read_bytes(&token_);
}

} // namespace cass
