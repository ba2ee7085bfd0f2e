/*
 * Lets an application supply authentication through a table of C callbacks. The provider keeps the
 * table and the application's data pointer and creates an authenticator for a host and class name;
 * each step of the exchange calls the matching callback with that authenticator as an opaque
 * handle. Inside the callback the application uses the C functions below to read the node's
 * details and to store a token or an error. The token goes straight into the string of the step's
 * caller, reachable only while an initial or challenge callback runs, and a step fails exactly
 * when an error text was set.
 */
#include "transport/external_authenticator.hpp"

#include "core/c_boundary.hpp"

#include <cstring>

namespace cass {

// The table is copied, so the caller's struct need not outlive this call. A null table becomes one
// with no callbacks, with which each step succeeds without calling the application.
ExternalAuthProvider::ExternalAuthProvider(const CassAuthenticatorCallbacks* callbacks,
                                           CassAuthenticatorDataCleanupCallback cleanup_callback,
                                           void* data)
    : cleanup_callback_(cleanup_callback), data_(data) {
  if (callbacks != nullptr) {
    callbacks_ = *callbacks;
  } else {
    std::memset(&callbacks_, 0, sizeof(callbacks_));
  }
}

// Hands the data back to the application for release. Authenticators keep the same pointer and
// pass it to their own callbacks, so it has to stay valid until the last of them is gone.
ExternalAuthProvider::~ExternalAuthProvider() {
  if (cleanup_callback_ != nullptr) cleanup_callback_(data_);
}

// Without a host the authenticator gets a default address and an empty hostname.
Authenticator::Ptr ExternalAuthProvider::new_authenticator(const SharedRefPtr<Host>& host,
                                                           const std::string& class_name) {
  Address address;
  std::string hostname;
  if (host) {
    address = host->address();
    hostname = host->hostname();
  }
  return Authenticator::Ptr(new ExternalAuthenticator(this, address, hostname, class_name));
}

ExternalAuthenticator::ExternalAuthenticator(const ExternalAuthProvider* provider,
                                             const Address& address, const std::string& hostname,
                                             const std::string& class_name)
    : provider_(provider), address_(address), hostname_(hostname), class_name_(class_name),
      response_(nullptr), callbacks_(provider->callbacks()), data_(provider->data()),
      exchange_data_(nullptr) {}

// The cleanup callback is the application's chance to release its exchange data, which can still
// be read through the handle here. No response string exists any more, so response_ is null and
// attempts to set a token do nothing.
ExternalAuthenticator::~ExternalAuthenticator() {
  response_ = nullptr;
  if (callbacks_.cleanup_callback != nullptr) {
    callbacks_.cleanup_callback(to_cass_authenticator(this), data_);
  }
}

// With no callback the step succeeds and leaves the response as the caller passed it. The old
// error is cleared so that an earlier step cannot fail this one, and response_ is reset afterwards
// because the string belongs to the caller and may be gone once this returns.
bool ExternalAuthenticator::initial_response(std::string* response) {
  if (callbacks_.initial_callback == nullptr) return true;
  response_ = response;
  error_.clear();
  callbacks_.initial_callback(to_cass_authenticator(this), data_);
  response_ = nullptr;
  return error_.empty();
}

bool ExternalAuthenticator::evaluate_challenge(StringRef token, std::string* response) {
  if (callbacks_.challenge_callback == nullptr) return true;
  response_ = response;
  error_.clear();
  callbacks_.challenge_callback(to_cass_authenticator(this), data_, token.data(), token.size());
  response_ = nullptr;
  return error_.empty();
}

// Nothing is sent after a success, so response_ stays null and a token set by the callback is
// dropped; only an error counts.
bool ExternalAuthenticator::success(StringRef token) {
  if (callbacks_.success_callback == nullptr) return true;
  response_ = nullptr;
  error_.clear();
  callbacks_.success_callback(to_cass_authenticator(this), data_, token.data(), token.size());
  return error_.empty();
}

} // namespace cass

using namespace cass;

namespace {

size_t length_of(const char* text) {
  return text != nullptr ? std::strlen(text) : 0;
}

} // namespace

extern "C" {

CASS_EXPORT void cass_authenticator_address(const CassAuthenticator* auth, CassInet* address) {
  QOR_C_BEGIN
  if (auth == nullptr || address == nullptr) return;
  uint8_t bytes[CASS_INET_V6_LENGTH] = {0};
  uint8_t length = to_external_authenticator(auth)->address().to_inet(bytes);
  std::memcpy(address->address, bytes, sizeof(bytes));
  address->address_length = length;
  QOR_C_END()
}

// The text belongs to the authenticator: the caller must not free it or use it after the cleanup
// callback. length may be null.
CASS_EXPORT const char* cass_authenticator_hostname(const CassAuthenticator* auth, size_t* length) {
  QOR_C_BEGIN
  if (auth == nullptr) {
    if (length != nullptr) *length = 0;
    return "";
  }
  const std::string& hostname = to_external_authenticator(auth)->hostname();
  if (length != nullptr) *length = hostname.size();
  return hostname.c_str();
  QOR_C_END("")
}

CASS_EXPORT const char* cass_authenticator_class_name(const CassAuthenticator* auth,
                                                      size_t* length) {
  QOR_C_BEGIN
  if (auth == nullptr) {
    if (length != nullptr) *length = 0;
    return "";
  }
  const std::string& class_name = to_external_authenticator(auth)->class_name();
  if (length != nullptr) *length = class_name.size();
  return class_name.c_str();
  QOR_C_END("")
}

CASS_EXPORT void* cass_authenticator_exchange_data(CassAuthenticator* auth) {
  QOR_C_BEGIN
  if (auth == nullptr) return nullptr;
  return to_external_authenticator(auth)->exchange_data();
  QOR_C_END(nullptr)
}

// Only the pointer is stored; the destructor does not free it, so the application does that in its
// cleanup callback.
CASS_EXPORT void cass_authenticator_set_exchange_data(CassAuthenticator* auth,
                                                      void* exchange_data) {
  QOR_C_BEGIN
  if (auth == nullptr) return;
  to_external_authenticator(auth)->set_exchange_data(exchange_data);
  QOR_C_END()
}

// Replaces the token with size zero bytes and returns the storage for the application to fill
// before its callback returns. The pointer goes stale with the next call that sets the response.
// Outside an initial or challenge callback the result is null. With size 0 nothing may be written
// through it.
CASS_EXPORT char* cass_authenticator_response(CassAuthenticator* auth, size_t size) {
  QOR_C_BEGIN
  if (auth == nullptr) return nullptr;
  std::string* response = to_external_authenticator(auth)->response();
  if (response == nullptr) return nullptr;
  response->assign(size, '\0');
  return &(*response)[0];
  QOR_C_END(nullptr)
}

CASS_EXPORT void cass_authenticator_set_response(CassAuthenticator* auth, const char* response,
                                                 size_t response_size) {
  QOR_C_BEGIN
  if (auth == nullptr) return;
  std::string* token = to_external_authenticator(auth)->response();
  if (token == nullptr) return;
  if (response == nullptr) {
    token->clear();
  } else {
    // Copied by length, so a token may contain zero bytes, as SASL PLAIN's do, and the caller
    // keeps its buffer.
    token->assign(response, response_size);
  }
  QOR_C_END()
}

// A null message counts as length 0 and so still records an error.
CASS_EXPORT void cass_authenticator_set_error(CassAuthenticator* auth, const char* message) {
  QOR_C_BEGIN
  cass_authenticator_set_error_n(auth, message, length_of(message));
  QOR_C_END()
}

// Makes the running step fail, even if a token was set as well. The message needs no terminator.
CASS_EXPORT void cass_authenticator_set_error_n(CassAuthenticator* auth, const char* message,
                                                size_t message_length) {
  QOR_C_BEGIN
  if (auth == nullptr) return;
  ExternalAuthenticator* authenticator = to_external_authenticator(auth);
  if (message == nullptr || message_length == 0) {
    // An empty text would read as success; the step must still fail.
    authenticator->set_error("Unknown error");
  } else {
    authenticator->set_error(std::string(message, message_length));
  }
  QOR_C_END()
}

} // extern "C"
