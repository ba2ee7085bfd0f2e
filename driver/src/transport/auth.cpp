/*
 * Builds plain-text credentials in the two forms the protocol versions need, a name-to-value map
 * and a single SASL token. The base provider's factories answer null, while the plain-text one
 * makes the same authenticator class for both paths. That class keeps no copy of the name or
 * password: it reads them through its provider reference at each call, so the provider's
 * destructor can wipe the password it stores.
 */
#include "transport/auth.hpp"

namespace cass {

// The volatile stores keep the compiler from dropping writes to memory about to be freed.
void wipe_secret(std::string* secret) {
  volatile char* bytes = &(*secret)[0];
  for (size_t i = 0; i < secret->size(); ++i)
    bytes[i] = 0;
}

V1Authenticator* AuthProvider::new_v1_authenticator(const SharedRefPtr<Host>&, const std::string&) {
  return nullptr;
}

Authenticator::Ptr AuthProvider::new_authenticator(const SharedRefPtr<Host>&, const std::string&) {
  return Authenticator::Ptr();
}

PlainTextAuthProvider::~PlainTextAuthProvider() {
  wipe_secret(&password_);
}

V1Authenticator* PlainTextAuthProvider::new_v1_authenticator(const SharedRefPtr<Host>&,
                                                             const std::string&) {
  return new PlainTextAuthenticator(this);
}

Authenticator::Ptr PlainTextAuthProvider::new_authenticator(const SharedRefPtr<Host>&,
                                                            const std::string&) {
  return Authenticator::Ptr(new PlainTextAuthenticator(this));
}

void PlainTextAuthenticator::get_credentials(Credentials* credentials) {
  (*credentials)["username"] = plain_text_provider()->username();
  (*credentials)["password"] = plain_text_provider()->password();
}

bool PlainTextAuthenticator::initial_response(std::string* response) {
  const std::string& username = plain_text_provider()->username();
  const std::string& password = plain_text_provider()->password();
  response->clear();
  // Two extra bytes for the separators: user bob with password pass makes 3 + 4 + 2 = 9.
  response->reserve(username.size() + password.size() + 2);
  response->push_back('\0');
  response->append(username);
  response->push_back('\0');
  response->append(password);
  return true;
}

} // namespace cass
