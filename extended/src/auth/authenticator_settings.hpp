// What the extended authenticators are configured with, shared by every connection of the
// clusters and sessions that hold the authenticator.
#ifndef QOR_AUTHENTICATOR_SETTINGS_HPP
#define QOR_AUTHENTICATOR_SETTINGS_HPP

#include "cass.h"

#include <cstddef>
#include <string>

namespace qor {

// The data pointer of the plain-text and GSSAPI authenticators. Made by the cluster setters,
// only read afterwards (by any driver thread), freed by free_authenticator_settings when the
// driver lets go of the authenticator provider. Both strings are wiped before they are freed.
struct AuthenticatorSettings {
  AuthenticatorSettings(const char* first, size_t first_length, const char* second,
                        size_t second_length);
  ~AuthenticatorSettings();

  AuthenticatorSettings(const AuthenticatorSettings&) = delete;
  AuthenticatorSettings& operator=(const AuthenticatorSettings&) = delete;

  std::string first;  // plain text: the user name; GSSAPI: the Kerberos service name
  std::string second; // plain text: the password; GSSAPI: the user principal (may be empty)
};

// The data release callback of both authenticators; a null record is ignored.
void free_authenticator_settings(void* data);

// True when the node's authenticator class is the extended server's own, exactly.
bool is_extended_server(const CassAuthenticator* auth);

// Installs an authenticator with these settings on the cluster; the settings are freed on
// every path (also when the cluster refuses them).
CassError install_authenticator(CassCluster* cluster, const CassAuthenticatorCallbacks* callbacks,
                                AuthenticatorSettings* settings);

// A server token made printable for an error text: control and non-ASCII bytes as \xNN,
// at most the first 64 bytes of the token.
std::string printable_token(const char* token, size_t length);

// Wipes a string's bytes (the compiler may not drop it as a dead store).
void wipe(std::string& secret);

} // namespace qor

#endif
