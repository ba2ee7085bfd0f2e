// The authentication exchange: AUTHENTICATE names the server's authenticator class;
// AUTH_CHALLENGE and AUTH_SUCCESS (protocol 2 and later) carry a token.
#ifndef QOR_AUTH_RESPONSES_HPP
#define QOR_AUTH_RESPONSES_HPP

#include "protocol/response.hpp"

namespace cass {

class AuthenticateResponse : public Response {
public:
  AuthenticateResponse() : Response(CQL_OPCODE_AUTHENTICATE) {}
  bool decode(int protocol_version, const char* data, size_t size) override;
  StringRef class_name() const { return class_name_; }

private:
  StringRef class_name_;
};

// The token of a challenge or a success: [bytes], null read as empty. Protocol 1 has neither
// message, so such a body is refused.
class AuthTokenResponse : public Response {
public:
  explicit AuthTokenResponse(uint8_t opcode) : Response(opcode) {}
  bool decode(int protocol_version, const char* data, size_t size) override;
  StringRef token() const { return token_; }

private:
  StringRef token_;
};

class AuthChallengeResponse : public AuthTokenResponse {
public:
  AuthChallengeResponse() : AuthTokenResponse(CQL_OPCODE_AUTH_CHALLENGE) {}
};

class AuthSuccessResponse : public AuthTokenResponse {
public:
  AuthSuccessResponse() : AuthTokenResponse(CQL_OPCODE_AUTH_SUCCESS) {}
};

} // namespace cass

#endif
