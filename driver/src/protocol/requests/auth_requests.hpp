// The requests of the authentication exchange: CREDENTIALS (protocol 1: a map of credentials)
// and AUTH_RESPONSE (protocol 2 and later: a SASL token). Both carry secrets; neither is ever
// logged, and their copies are wiped when the request is freed.
#ifndef QOR_AUTH_REQUESTS_HPP
#define QOR_AUTH_REQUESTS_HPP

#include "protocol/request.hpp"

#include <map>
#include <string>

namespace cass {

class CredentialsRequest : public Request {
public:
  using Credentials = std::map<std::string, std::string>;

  explicit CredentialsRequest(const Credentials& credentials)
      : Request(CQL_OPCODE_CREDENTIALS), credentials_(credentials) {}
  ~CredentialsRequest() override;

  const Credentials& credentials() const { return credentials_; }

  // Protocol 1 only (else EncodeResult::unsupported_protocol()): one buffer with the [string
  // map] in key order. A key or value too long for its [short] length fails the request
  // (CASS_ERROR_LIB_UNABLE_TO_ENCODE_MESSAGE).
  EncodeResult encode(int protocol_version, const EncodeContext& context,
                      BufferVec* bufs) const override;

private:
  Credentials credentials_;
};

class AuthResponseRequest : public Request {
public:
  // The token is the bytes sent; the authenticator that produced it stays with the sender.
  explicit AuthResponseRequest(const std::string& token)
      : Request(CQL_OPCODE_AUTH_RESPONSE), token_(token) {}
  ~AuthResponseRequest() override;

  const std::string& token() const { return token_; }

  // Protocol 2 and later (protocol 1: EncodeResult::unsupported_protocol()): one buffer with the
  // token as [bytes] (an empty token has length 0); a token too long for it fails the request
  // (CASS_ERROR_LIB_UNABLE_TO_ENCODE_MESSAGE).
  EncodeResult encode(int protocol_version, const EncodeContext& context,
                      BufferVec* bufs) const override;

private:
  std::string token_;
};

} // namespace cass

#endif
