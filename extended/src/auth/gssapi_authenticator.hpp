// SASL GSSAPI (Kerberos) for the extended server, over the MIT Kerberos GSSAPI library. One
// GssapiAuthenticatorState per connection attempt, created by the initial callback and freed by
// the cleanup callback; the callbacks run on the driver thread that owns the connection.
#ifndef QOR_GSSAPI_AUTHENTICATOR_HPP
#define QOR_GSSAPI_AUTHENTICATOR_HPP

#include "cass.h"

#include <gssapi/gssapi.h>

#include <cstddef>
#include <string>

namespace qor {

class GssapiAuthenticatorState {
public:
  enum Step { kEstablishingContext = 0, kNegotiating = 1, kDone = 2 };

  GssapiAuthenticatorState();
  ~GssapiAuthenticatorState();

  GssapiAuthenticatorState(const GssapiAuthenticatorState&) = delete;
  GssapiAuthenticatorState& operator=(const GssapiAuthenticatorState&) = delete;

  // Imports the target "service@host" and, for a non-empty principal, acquires its initiator
  // credential. False with error() set on failure.
  bool init(const std::string& target, const std::string& principal);
  // Runs the current step on the server's token (null or empty: no input). The token to send
  // is response() afterwards. False with error() set (possibly empty) on failure.
  bool process(const char* token, size_t size);

  const std::string& response() const { return response_; }
  const std::string& error() const { return error_; }
  const std::string& principal() const { return principal_; }
  Step step() const { return step_; }

private:
  bool init_sec_context(const char* token, size_t size);
  bool negotiate(const char* token, size_t size);

  gss_ctx_id_t context_;
  gss_name_t target_name_;
  OM_uint32 request_flags_;
  gss_cred_id_t credential_;
  std::string principal_;
  std::string response_;
  std::string error_;
  Step step_;
};

// "major texts (minor texts )", as the library describes the two status codes.
std::string gssapi_error_text(OM_uint32 major, OM_uint32 minor);

void gssapi_initial_callback(CassAuthenticator* auth, void* data);
void gssapi_challenge_callback(CassAuthenticator* auth, void* data, const char* token,
                               size_t token_size);
void gssapi_cleanup_callback(CassAuthenticator* auth, void* data);

extern const CassAuthenticatorCallbacks gssapi_authenticator_callbacks;

} // namespace qor

#endif
