/*
 * Decides whether a certificate name covers a host name, and gives applications the C functions
 * that build a TLS context. The handle is the context pointer itself under another type, so each C
 * function converts it back and forwards to the context's virtual methods. The variants without a
 * length measure their text and call the _n variants, which reject a null handle. Contexts are
 * reference counted, and the handle stands for one reference.
 */
#include "transport/tls/ssl.hpp"

#include "core/c_boundary.hpp"
#include "transport/tls/ssl_openssl_impl.hpp"

#include <cstring>

namespace cass {

namespace {

bool istarts_with(StringRef text, StringRef prefix) {
  return prefix.size() <= text.size() && text.substr(0, prefix.size()).iequals(prefix);
}

// The size test comes first because the subtraction is unsigned and would wrap for a suffix longer
// than the text.
bool iends_with(StringRef text, StringRef suffix) {
  return suffix.size() <= text.size() && text.substr(text.size() - suffix.size()).iequals(suffix);
}

} // namespace

bool match_wildcard_host(StringRef host, StringRef cert_name) {
  if (host.empty() || cert_name.empty()) return false;

  size_t star = cert_name.find('*');
  if (star == StringRef::npos) return host.iequals(cert_name);

  // A wildcard needs at least three labels, must sit in the first one and is never part of an
  // internationalised label; otherwise '*' is an ordinary character.
  size_t cert_dot = cert_name.find('.');
  // "*.example" has only one dot, so it is compared literally and covers no ordinary host.
  bool is_wildcard = cert_dot != StringRef::npos &&
                     cert_name.find('.', cert_dot + 1) != StringRef::npos && star < cert_dot &&
                     !istarts_with(cert_name, "xn--");
  if (!is_wildcard) return host.iequals(cert_name);

  size_t host_dot = host.find('.');
  if (host_dot == StringRef::npos) return false;
  // Everything from the first dot on must be equal, so the '*' never spans a dot: "*.db.example"
  // does not cover "a.b.db.example".
  if (!host.substr(host_dot).iequals(cert_name.substr(cert_dot))) return false;

  StringRef host_label = host.substr(0, host_dot);
  StringRef cert_label = cert_name.substr(0, cert_dot);
  // The '*' stands for at least one character.
  if (host_label.size() < cert_label.size()) return false;
  // For "n*1.db.example" the star is at 1, so the host label must start with "n" and end with "1":
  // "node1" passes. "n1" was already refused by the length test, which also stops the two parts
  // from overlapping. A second '*' is compared as an ordinary character.
  return istarts_with(host_label, cert_label.substr(0, star)) &&
         iends_with(host_label, cert_label.substr(star + 1));
}

SslContextPtr SslContextFactory::create() {
  OpenSslContext* context = OpenSslContext::create();
  return SslContextPtr(context);
}

void SslContextFactory::init() {
  OpenSslContext::init_library();
}

} // namespace cass

using cass::to_cass_ssl;
using cass::to_ssl_context;

namespace {

// The local pointer gives up its own reference on return, so without the extra one the handle
// would point at a deleted context.
CassSsl* new_context() {
  cass::SslContextPtr context = cass::SslContextFactory::create();
  if (!context) return nullptr;
  // The caller's reference; cass_ssl_free drops it.
  context->inc_ref();
  return to_cass_ssl(context.get());
}

// Null counts as length 0 because strlen needs a real string; the null pointer itself is still
// passed on, and the context's loaders handle it.
size_t length_of(const char* text) {
  return text != nullptr ? strlen(text) : 0;
}

} // namespace

extern "C" {

CASS_EXPORT CassSsl* cass_ssl_new(void) {
  QOR_C_BEGIN
  cass::SslContextFactory::init();
  return new_context();
  QOR_C_END(nullptr)
}

// Differs from cass_ssl_new only in leaving out the library set-up.
CASS_EXPORT CassSsl* cass_ssl_new_no_lib_init(void) {
  QOR_C_BEGIN
  return new_context();
  QOR_C_END(nullptr)
}

// Drops only the caller's reference, so a configuration that shares the context keeps it alive.
CASS_EXPORT void cass_ssl_free(CassSsl* ssl) {
  QOR_C_BEGIN
  if (ssl != nullptr) to_ssl_context(ssl)->dec_ref();
  QOR_C_END()
}

CASS_EXPORT CassError cass_ssl_add_trusted_cert(CassSsl* ssl, const char* cert) {
  QOR_C_BEGIN
  return cass_ssl_add_trusted_cert_n(ssl, cert, length_of(cert));
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

// Adds one certificate per call: the context reads just the first one in the text, so a bundle has
// to be split by the caller.
CASS_EXPORT CassError cass_ssl_add_trusted_cert_n(CassSsl* ssl, const char* cert,
                                                  size_t cert_length) {
  QOR_C_BEGIN
  if (ssl == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  return to_ssl_context(ssl)->add_trusted_cert(cert, cert_length);
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

// Replaces the flags instead of adding to them. Either identity flag brings the certificate check
// with it when a session verifies its peer.
CASS_EXPORT void cass_ssl_set_verify_flags(CassSsl* ssl, int flags) {
  QOR_C_BEGIN
  if (ssl != nullptr) to_ssl_context(ssl)->set_verify_flags(flags);
  QOR_C_END()
}

CASS_EXPORT CassError cass_ssl_set_cert(CassSsl* ssl, const char* cert) {
  QOR_C_BEGIN
  return cass_ssl_set_cert_n(ssl, cert, length_of(cert));
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

// The first certificate in the text is the client's own and those after it form its chain.
CASS_EXPORT CassError cass_ssl_set_cert_n(CassSsl* ssl, const char* cert, size_t cert_length) {
  QOR_C_BEGIN
  if (ssl == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  return to_ssl_context(ssl)->set_cert(cert, cert_length);
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError cass_ssl_set_private_key(CassSsl* ssl, const char* key,
                                               const char* password) {
  QOR_C_BEGIN
  return cass_ssl_set_private_key_n(ssl, key, length_of(key), password, length_of(password));
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

// Set the certificate first: OpenSSL then refuses a key that does not belong to it, and the
// mismatch shows up here as an error.
CASS_EXPORT CassError cass_ssl_set_private_key_n(CassSsl* ssl, const char* key, size_t key_length,
                                                 const char* password, size_t password_length) {
  QOR_C_BEGIN
  if (ssl == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  return to_ssl_context(ssl)->set_private_key(key, key_length, password, password_length);
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

} // extern "C"
