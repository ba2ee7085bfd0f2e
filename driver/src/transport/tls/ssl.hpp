// TLS contexts and per-connection TLS sessions.
//
// A context (the C handle CassSsl) holds the trusted certificates, the client's own certificate
// chain and key, and the peer verification flags; it is built on the application thread, shared
// by reference with the configuration and every session it creates, and only read once in use.
//
// A session never touches a socket. Its owner (the connection, on its loop thread) puts received
// ciphertext into `incoming()` and sends everything that appears in `outgoing()`: after every
// handshake step, every encrypt and every decrypt, because the library may write there at any of
// them (handshake messages, TLS 1.3 key updates, alerts).
#ifndef QOR_SSL_SSL_HPP
#define QOR_SSL_SSL_HPP

#include "cass.h"
#include "core/ref_counted.hpp"
#include "core/ring_buffer.hpp"
#include "core/string_ref.hpp"
#include "transport/host.hpp"

#include <cstddef>
#include <string>

namespace cass {

class SslSession {
public:
  SslSession(const HostPtr& host, int flags)
      : host_(host), verify_flags_(flags), error_code_(CASS_OK) {}
  virtual ~SslSession() {}

  SslSession(const SslSession&) = delete;
  SslSession& operator=(const SslSession&) = delete;

  virtual bool is_handshake_done() const = 0;
  // One handshake step over the ring buffers; a failure sets the error.
  virtual void do_handshake() = 0;
  // The peer checks of the verification flags, after the handshake; a failure sets the error.
  virtual void verify() = 0;
  // Bytes of plaintext consumed, or 0 or less (with the error set on a failure). The ciphertext
  // lands in the outgoing ring buffer.
  virtual int encrypt(const char* data, size_t size) = 0;
  // Plaintext bytes read into `out`, or 0 or less; an incoming buffer without a whole record is
  // not an error.
  virtual int decrypt(char* out, size_t size) = 0;

  bool has_error() const { return error_code_ != CASS_OK; }
  CassError error_code() const { return error_code_; }
  const std::string& error_message() const { return error_message_; }

  const HostPtr& host() const { return host_; }
  int verify_flags() const { return verify_flags_; }

  // Ciphertext from the node, and ciphertext to send to it.
  RingBuffer& incoming() { return incoming_; }
  RingBuffer& outgoing() { return outgoing_; }

protected:
  void set_error(CassError code, const std::string& message) {
    error_code_ = code;
    error_message_ = message;
  }

  HostPtr host_;
  int verify_flags_;
  RingBuffer incoming_;
  RingBuffer outgoing_;
  CassError error_code_;
  std::string error_message_;
};

class SslContext : public RefCounted<SslContext> {
public:
  SslContext() : verify_flags_(CASS_SSL_VERIFY_PEER_CERT) {}
  virtual ~SslContext() {}

  // Flags for sessions created afterwards.
  void set_verify_flags(int flags) { verify_flags_ = flags; }
  int verify_flags() const { return verify_flags_; }

  // A new session for a connection to `host`; the caller owns it.
  virtual SslSession* create_session(const HostPtr& host) = 0;
  // Each leaves the context as it was when it fails.
  virtual CassError add_trusted_cert(const char* cert, size_t cert_length) = 0;
  virtual CassError set_cert(const char* cert, size_t cert_length) = 0;
  virtual CassError set_private_key(const char* key, size_t key_length, const char* password,
                                    size_t password_length) = 0;

protected:
  int verify_flags_;
};

using SslContextPtr = SharedRefPtr<SslContext>;

class SslContextFactory {
public:
  // A new context with verification flags CASS_SSL_VERIFY_PEER_CERT, or null when the library
  // cannot make one.
  static SslContextPtr create();
  // The one-time library set-up; runs once per process whoever calls it.
  static void init();
};

// The certificate-name rule for host names: ASCII case is ignored, and a '*' in the first label of
// a name with at least three labels stands for one or more characters of the host's first label
// (never in an internationalised "xn--" name). Empty names never match.
bool match_wildcard_host(StringRef host, StringRef cert_name);

inline SslContext* to_ssl_context(CassSsl* ssl) {
  return reinterpret_cast<SslContext*>(ssl);
}
inline CassSsl* to_cass_ssl(SslContext* context) {
  return reinterpret_cast<CassSsl*>(context);
}

} // namespace cass

#endif
