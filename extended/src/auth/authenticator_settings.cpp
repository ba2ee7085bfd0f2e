#include "auth/authenticator_settings.hpp"

#include <openssl/crypto.h>

#include <cstring>
#include <new>

namespace qor {

namespace {

// The server authenticator class of the extended edition (48 bytes).
const char kExtendedAuthenticatorClass[] = "com.halvorne.nqb.cassandra.auth.QorAuthenticator";

} // namespace

AuthenticatorSettings::AuthenticatorSettings(const char* first_bytes, size_t first_length,
                                             const char* second_bytes, size_t second_length)
    : first(first_bytes != nullptr ? std::string(first_bytes, first_length) : std::string()),
      second(second_bytes != nullptr ? std::string(second_bytes, second_length) : std::string()) {}

AuthenticatorSettings::~AuthenticatorSettings() {
  wipe(first);
  wipe(second);
}

void free_authenticator_settings(void* data) {
  delete static_cast<AuthenticatorSettings*>(data);
}

bool is_extended_server(const CassAuthenticator* auth) {
  // Asked without a length, as a NUL-terminated text: a class name that only starts with the
  // extended one, or is a byte short of it, is another server.
  const char* name = cass_authenticator_class_name(auth, nullptr);
  return name != nullptr && std::strcmp(name, kExtendedAuthenticatorClass) == 0;
}

CassError install_authenticator(CassCluster* cluster, const CassAuthenticatorCallbacks* callbacks,
                                AuthenticatorSettings* settings) {
  if (cluster == nullptr || settings == nullptr) {
    free_authenticator_settings(settings);
    return CASS_ERROR_LIB_BAD_PARAMETERS;
  }
  // From here the cluster's provider owns the settings and frees them through the callback.
  return cass_cluster_set_authenticator_callbacks(cluster, callbacks, free_authenticator_settings,
                                                  settings);
}

std::string printable_token(const char* token, size_t length) {
  static const size_t kMaxShown = 64;
  static const char kHex[] = "0123456789abcdef";
  std::string text;
  if (token == nullptr) return text;
  size_t shown = length < kMaxShown ? length : kMaxShown;
  for (size_t i = 0; i < shown; ++i) {
    unsigned char c = static_cast<unsigned char>(token[i]);
    if (c < 0x20 || c >= 0x7f || c == '\\') {
      text += "\\x";
      text += kHex[c >> 4];
      text += kHex[c & 0x0f];
    } else {
      text += static_cast<char>(c);
    }
  }
  return text;
}

void wipe(std::string& secret) {
  if (!secret.empty()) OPENSSL_cleanse(&secret[0], secret.size());
  secret.clear();
}

} // namespace qor
