// Authentication handed to the application: every step of the SASL exchange runs a callback,
// which reads the host and class name and writes the response token or an error through the
// cass_authenticator_* functions. The extended server edition's authenticators are built on this.
//
// Callbacks run on the thread of the loop that owns the connection, possibly on several threads
// at once for different connections: each with its own authenticator, all with the same data
// pointer.
#ifndef QOR_EXTERNAL_AUTHENTICATOR_HPP
#define QOR_EXTERNAL_AUTHENTICATOR_HPP

#include "cass.h"
#include "core/address.hpp"
#include "transport/auth.hpp"

#include <string>

namespace cass {

class ExternalAuthProvider : public AuthProvider {
public:
  // A null callbacks record stands for four null callbacks.
  ExternalAuthProvider(const CassAuthenticatorCallbacks* callbacks,
                       CassAuthenticatorDataCleanupCallback cleanup_callback, void* data);
  // Runs the data clean-up callback, when there is one, with the data pointer.
  ~ExternalAuthProvider() override;

  const CassAuthenticatorCallbacks& callbacks() const { return callbacks_; }
  void* data() const { return data_; }

  // Always null: the external exchange needs protocol version 2 or later.
  V1Authenticator* new_v1_authenticator(const SharedRefPtr<Host>&, const std::string&) override {
    return nullptr;
  }
  Authenticator::Ptr new_authenticator(const SharedRefPtr<Host>& host,
                                       const std::string& class_name) override;

private:
  CassAuthenticatorCallbacks callbacks_;
  CassAuthenticatorDataCleanupCallback cleanup_callback_;
  void* data_;
};

// The C handle CassAuthenticator. The response pointer is set only while an initial or challenge
// callback runs; outside those steps the response functions do nothing.
class ExternalAuthenticator : public Authenticator {
public:
  // The provider is kept alive (and with it the application data) until this authenticator's
  // cleanup callback has run.
  ExternalAuthenticator(const ExternalAuthProvider* provider, const Address& address,
                        const std::string& hostname, const std::string& class_name);
  // Runs the cleanup callback, when there is one.
  ~ExternalAuthenticator() override;

  const Address& address() const { return address_; }
  // Empty when the host's name was never resolved.
  const std::string& hostname() const { return hostname_; }
  const std::string& class_name() const { return class_name_; }

  // The token being produced by the running step, or null.
  std::string* response() { return response_; }

  void* exchange_data() const { return exchange_data_; }
  void set_exchange_data(void* exchange_data) { exchange_data_ = exchange_data; }

  // Without an initial callback: true with the token left as it is. Otherwise true when the
  // callback set no error.
  bool initial_response(std::string* response) override;
  bool evaluate_challenge(StringRef token, std::string* response) override;
  bool success(StringRef token) override;

private:
  const SharedRefPtr<const AuthProvider> provider_;
  const Address address_;
  const std::string hostname_;
  const std::string class_name_;
  std::string* response_;
  const CassAuthenticatorCallbacks callbacks_;
  void* const data_;
  void* exchange_data_;
};

inline ExternalAuthenticator* to_external_authenticator(CassAuthenticator* authenticator) {
  return reinterpret_cast<ExternalAuthenticator*>(authenticator);
}
inline const ExternalAuthenticator*
to_external_authenticator(const CassAuthenticator* authenticator) {
  return reinterpret_cast<const ExternalAuthenticator*>(authenticator);
}
inline CassAuthenticator* to_cass_authenticator(ExternalAuthenticator* authenticator) {
  return reinterpret_cast<CassAuthenticator*>(authenticator);
}

} // namespace cass

#endif
