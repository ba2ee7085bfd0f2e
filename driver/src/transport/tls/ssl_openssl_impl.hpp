// TLS over OpenSSL 3: the context wraps an SSL_CTX with a certificate store of its own, and each
// session an SSL object whose read and write sides are ring-buffer BIOs over the session's
// incoming and outgoing buffers.
#ifndef QOR_SSL_SSL_OPENSSL_IMPL_HPP
#define QOR_SSL_SSL_OPENSSL_IMPL_HPP

#include "transport/tls/ssl.hpp"

#include <openssl/ssl.h>
#include <openssl/x509.h>

namespace cass {

class OpenSslSession : public SslSession {
public:
  OpenSslSession(const HostPtr& host, int flags, SSL_CTX* ssl_ctx);
  ~OpenSslSession() override;

  bool is_handshake_done() const override;
  void do_handshake() override;
  void verify() override;
  int encrypt(const char* data, size_t size) override;
  int decrypt(char* out, size_t size) override;

  // The library's connection object (tests read the negotiated version through it).
  SSL* ssl() const { return ssl_; }

private:
  // After a handshake step, write or read result of 0 or less.
  void check_error(int rc);

  SSL* ssl_;
};

class OpenSslContext : public SslContext {
public:
  // Null when the library cannot make a context.
  static OpenSslContext* create();
  static void init_library();

  ~OpenSslContext() override;

  SslSession* create_session(const HostPtr& host) override;
  CassError add_trusted_cert(const char* cert, size_t cert_length) override;
  CassError set_cert(const char* cert, size_t cert_length) override;
  CassError set_private_key(const char* key, size_t key_length, const char* password,
                            size_t password_length) override;

  // The library context (tests inspect the installed chain and versions through it).
  SSL_CTX* ssl_ctx() const { return ssl_ctx_; }

private:
  OpenSslContext(SSL_CTX* ssl_ctx, X509_STORE* trusted_store)
      : ssl_ctx_(ssl_ctx), trusted_store_(trusted_store) {}

  SSL_CTX* ssl_ctx_;
  X509_STORE* trusted_store_; // owned by ssl_ctx_
};

} // namespace cass

#endif
