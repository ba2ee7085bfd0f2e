// Authentication: when a node answers STARTUP with AUTHENTICATE, the connection asks the
// configuration's provider for an authenticator made for that host and the server's
// authenticator class, and runs the exchange through it: on protocol version 1 a credentials map
// sent with CREDENTIALS, on later versions the SASL exchange of AUTH_RESPONSE, AUTH_CHALLENGE and
// AUTH_SUCCESS.
//
// Providers are shared by the configuration, its copies and every connection that uses them.
// Authenticators are made one per connection attempt and run on the thread of the loop that owns
// the connection; an authenticator keeps its provider alive.
//
// Secrets (passwords, tokens) are never logged, and the plain-text provider wipes its password
// when it is freed.
#ifndef QOR_AUTH_HPP
#define QOR_AUTH_HPP

#include "core/ref_counted.hpp"
#include "core/string_ref.hpp"
#include "transport/host.hpp"

#include <map>
#include <string>

namespace cass {

// Overwrites a secret's bytes (a password, a token) before its memory is given back.
void wipe_secret(std::string* secret);

// The error text is empty while all is well; a step that returns false sets it to say why.
class Authenticator : public RefCounted<Authenticator> {
public:
  using Ptr = SharedRefPtr<Authenticator>;

  Authenticator() {}
  virtual ~Authenticator() {}

  Authenticator(const Authenticator&) = delete;
  Authenticator& operator=(const Authenticator&) = delete;

  const std::string& error() const { return error_; }
  void set_error(const std::string& error) { error_ = error; }

  // The token of the first AUTH_RESPONSE, written into *response.
  virtual bool initial_response(std::string* response) = 0;
  // The answer to an AUTH_CHALLENGE, written into *response.
  virtual bool evaluate_challenge(StringRef token, std::string* response) = 0;
  // The token of AUTH_SUCCESS.
  virtual bool success(StringRef token) = 0;

protected:
  std::string error_;
};

// Protocol version 1: the credentials map that CREDENTIALS carries. The map is ordered by name,
// which is the order its entries are sent in.
class V1Authenticator {
public:
  using Credentials = std::map<std::string, std::string>;

  virtual ~V1Authenticator() {}
  virtual void get_credentials(Credentials* credentials) = 0;
};

// The configuration's default: no authentication, so both factories give null.
class AuthProvider : public RefCounted<AuthProvider> {
public:
  using Ptr = SharedRefPtr<AuthProvider>;

  AuthProvider() {}
  virtual ~AuthProvider() {}

  AuthProvider(const AuthProvider&) = delete;
  AuthProvider& operator=(const AuthProvider&) = delete;

  // Protocol version 1: a new authenticator deleted by the caller, or null when this provider
  // has none for that version.
  virtual V1Authenticator* new_v1_authenticator(const SharedRefPtr<Host>& host,
                                                const std::string& class_name);
  // A new authenticator, or null when this provider does not authenticate.
  virtual Authenticator::Ptr new_authenticator(const SharedRefPtr<Host>& host,
                                               const std::string& class_name);
};

class PlainTextAuthProvider : public AuthProvider {
public:
  PlainTextAuthProvider(const std::string& username, const std::string& password)
      : username_(username), password_(password) {}
  ~PlainTextAuthProvider() override;

  const std::string& username() const { return username_; }
  const std::string& password() const { return password_; }

  V1Authenticator* new_v1_authenticator(const SharedRefPtr<Host>& host,
                                        const std::string& class_name) override;
  Authenticator::Ptr new_authenticator(const SharedRefPtr<Host>& host,
                                       const std::string& class_name) override;

private:
  const std::string username_;
  std::string password_; // wiped by the destructor
};

// SASL PLAIN (and the credentials map on protocol version 1) from the provider's user name and
// password.
class PlainTextAuthenticator : public V1Authenticator, public Authenticator {
public:
  explicit PlainTextAuthenticator(const PlainTextAuthProvider* provider) : provider_(provider) {}

  // "username" and "password".
  void get_credentials(Credentials* credentials) override;
  // A zero byte, the user name, a zero byte, the password.
  bool initial_response(std::string* response) override;
  // Nothing to answer or check.
  bool evaluate_challenge(StringRef, std::string*) override { return true; }
  bool success(StringRef) override { return true; }

private:
  // Counted so that the user name and password outlive every exchange that uses them.
  const SharedRefPtr<const AuthProvider> provider_;
  const PlainTextAuthProvider* plain_text_provider() const {
    return static_cast<const PlainTextAuthProvider*>(provider_.get());
  }
};

} // namespace cass

#endif
