/*
 * Answers a SASL PLAIN login with a stored username and password, and lets a C client install that
 * login on a cluster. The C setters pack the credentials into an AuthenticatorSettings and hand it
 * to install_authenticator with the callback table; the callbacks read it back through their data
 * pointer. The initial callback either names the mechanism and leaves the rest to the node's
 * challenge, or calls the challenge callback itself with the expected token, so both routes send
 * the credentials from one place.
 */
#include "auth/plaintext_authenticator.hpp"

#include "auth/authenticator_settings.hpp"
#include "core/c_boundary.hpp"
#include "qor.h"

#include <cstring>
#include <exception>
#include <string>

namespace qor {

namespace {

const char kPlain[] = "PLAIN";
const char kPlainStart[] = "PLAIN-START";

bool token_is(const char* token, size_t size, const char* expected) {
  // The token comes with a size and need not end in NUL, so the lengths are compared first and
  // memcmp stays inside both buffers.
  size_t length = std::strlen(expected);
  return token != nullptr && size == length && std::memcmp(token, expected, length) == 0;
}

// The SASL PLAIN message with an empty authorisation identity: NUL user NUL password.
void write_credentials(CassAuthenticator* auth, const AuthenticatorSettings* settings) {
  const std::string& user = settings->first;
  const std::string& password = settings->second;
  // The 2 extra bytes are the NUL separators: user "ab" and password "xyz" take 2 + 3 + 2 = 7
  // bytes, 00 'a' 'b' 00 'x' 'y' 'z'.
  char* out = cass_authenticator_response(auth, user.size() + password.size() + 2);
  if (out == nullptr) return;
  *out++ = '\0';
  std::memcpy(out, user.data(), user.size());
  out += user.size();
  *out++ = '\0';
  std::memcpy(out, password.data(), password.size());
}

} // namespace

void plaintext_initial_callback(CassAuthenticator* auth, void* data) {
  if (is_extended_server(auth)) {
    // The size leaves out the literal's closing NUL, so 5 bytes go out.
    cass_authenticator_set_response(auth, kPlain, sizeof(kPlain) - 1);
    return;
  }
  plaintext_challenge_callback(auth, data, kPlainStart, sizeof(kPlainStart) - 1);
}

void plaintext_challenge_callback(CassAuthenticator* auth, void* data, const char* token,
                                  size_t token_size) {
  // Runs on a driver thread: nothing may throw out of here.
  try {
    if (token_is(token, token_size, kPlainStart)) {
      write_credentials(auth, static_cast<const AuthenticatorSettings*>(data));
      return;
    }
    std::string error = "Unexpected token returned during plaintext challenge '";
    error += printable_token(token, token_size);
    error += "'";
    cass_authenticator_set_error_n(auth, error.data(), error.size());
  } catch (const std::exception&) {
    // A fixed literal is used because building another std::string could throw again.
    cass_authenticator_set_error(auth, "Out of memory in the plaintext authenticator");
  }
}

// The callbacks allocate nothing per connection, so the success and cleanup slots stay empty.
const CassAuthenticatorCallbacks plaintext_authenticator_callbacks = {
    plaintext_initial_callback, plaintext_challenge_callback, nullptr, nullptr};

} // namespace qor

using namespace qor;

extern "C" {

CASS_EXPORT CassError cass_cluster_set_qor_plaintext_authenticator(CassCluster* cluster,
                                                                   const char* username,
                                                                   const char* password) {
  QOR_C_BEGIN
  return cass_cluster_set_qor_plaintext_authenticator_n(
      cluster, username, username != nullptr ? std::strlen(username) : 0, password,
      password != nullptr ? std::strlen(password) : 0);
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError cass_cluster_set_qor_plaintext_authenticator_n(CassCluster* cluster,
                                                                     const char* username,
                                                                     size_t username_length,
                                                                     const char* password,
                                                                     size_t password_length) {
  QOR_C_BEGIN
  if ((username == nullptr && username_length > 0) ||
      (password == nullptr && password_length > 0)) {
    // A null pointer is accepted only with length 0; otherwise the settings would be built from
    // bytes that do not exist.
    return CASS_ERROR_LIB_BAD_PARAMETERS;
  }
  AuthenticatorSettings* settings = nullptr;
  try {
    settings = new AuthenticatorSettings(username, username_length, password, password_length);
  } catch (const std::exception&) {
    return CASS_ERROR_LIB_BAD_PARAMETERS;
  }
  return install_authenticator(cluster, &plaintext_authenticator_callbacks, settings);
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

} // extern "C"
