// The requests of the authentication exchange: CREDENTIALS (protocol 1: a map of credentials)
// and AUTH_RESPONSE (protocol 2 and later: a SASL token). Both carry secrets; neither is ever
// logged, and their copies are wiped when the request is freed.
#ifndef QOR_AUTH_REQUESTS_HPP
#define QOR_AUTH_REQUESTS_HPP

#include "protocol/request.hpp"
#include "transport/auth.hpp"

#include <map>
#include <string>

namespace cass {

class CredentialsRequest : public Request {
public:
  typedef std::map<std::string, std::string> Credentials;

  explicit CredentialsRequest(const Credentials& credentials)
      : Request(CQL_OPCODE_CREDENTIALS), credentials_(credentials) {}
  ~CredentialsRequest() override;

  const Credentials& credentials() const { return credentials_; }

  // Protocol 1 only (else ENCODE_ERROR_UNSUPPORTED_PROTOCOL): one buffer with the [string map]
  // in key order. A key or value too long for its [short] length fails the request through the
  // callback (-2).
  int32_t encode(int protocol_version, RequestCallback* callback, BufferVec* bufs) const override;

private:
  Credentials credentials_;
};

class AuthResponseRequest : public Request {
public:
  // Holds auth, the authenticator that produced the token, for the life of the request.
  AuthResponseRequest(const std::string& token, Authenticator* auth)
      : Request(CQL_OPCODE_AUTH_RESPONSE), token_(token), auth_(auth) {}
  ~AuthResponseRequest() override;

  const std::string& token() const { return token_; }
  const Authenticator::Ptr& auth() const { return auth_; }

  // Protocol 2 and later (protocol 1: ENCODE_ERROR_UNSUPPORTED_PROTOCOL): one buffer with the
  // token as [bytes] (an empty token has length 0).
  int32_t encode(int protocol_version, RequestCallback* callback, BufferVec* bufs) const override;

private:
  std::string token_;
  Authenticator::Ptr auth_;
};

} // namespace cass

#endif
