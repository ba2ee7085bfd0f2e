#include "transport/tls/ssl_openssl_impl.hpp"

#include "core/logger.hpp"
#include "transport/tls/ring_buffer_bio.hpp"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <uv.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace cass {

namespace {

uv_once_t library_once = UV_ONCE_INIT;

void init_openssl() {
  // OpenSSL 3 makes itself thread-safe; only the one-time initialisation is ours to run.
  OPENSSL_init_ssl(OPENSSL_INIT_LOAD_SSL_STRINGS | OPENSSL_INIT_LOAD_CRYPTO_STRINGS |
                       OPENSSL_INIT_ADD_ALL_CIPHERS | OPENSSL_INIT_ADD_ALL_DIGESTS,
                   nullptr);
}

// Logs every queued library error under `message` and empties the queue.
void ssl_log_errors(const char* message) {
  const char* data = nullptr;
  int flags = 0;
  unsigned long err;
  while ((err = ERR_get_error_all(nullptr, nullptr, nullptr, &data, &flags)) != 0) {
    char text[256];
    ERR_error_string_n(err, text, sizeof(text));
    LOG_ERROR("%s: %s:%s", message, text,
              (data != nullptr && (flags & ERR_TXT_STRING)) ? data : "");
  }
}

// The queued library errors as one text, emptying the queue: each error's text, followed by ":"
// and its data when it has some, the errors separated by ",".
std::string ssl_error_string() {
  std::string result;
  const char* data = nullptr;
  int flags = 0;
  unsigned long err;
  while ((err = ERR_get_error_all(nullptr, nullptr, nullptr, &data, &flags)) != 0) {
    char text[256];
    ERR_error_string_n(err, text, sizeof(text));
    if (!result.empty()) result.push_back(',');
    result.append(text);
    if (data != nullptr && (flags & ERR_TXT_STRING) && *data != '\0') {
      result.push_back(':');
      result.append(data);
    }
  }
  return result;
}

// A read-only memory BIO over PEM text; null when the text cannot be wrapped.
BIO* pem_bio(const char* text, size_t length) {
  if (text == nullptr || length > static_cast<size_t>(INT_MAX)) return nullptr;
  return BIO_new_mem_buf(text, static_cast<int>(length));
}

// Certificates are never encrypted; this keeps the library from asking a terminal.
int no_password_callback(char*, int, int, void*) {
  return 0;
}

struct Password {
  const char* data;
  size_t length;
};

int password_callback(char* buf, int size, int, void* user_data) {
  const Password* password = static_cast<const Password*>(user_data);
  if (password == nullptr || password->data == nullptr || size <= 0) return 0;
  size_t n =
      password->length < static_cast<size_t>(size) ? password->length : static_cast<size_t>(size);
  memcpy(buf, password->data, n);
  return static_cast<int>(n);
}

// The decision is taken after the handshake, by verify().
int accept_every_certificate(int, X509_STORE_CTX*) {
  return 1;
}

enum NameMatch { MALFORMED = 0, MATCH = 1, NO_MATCH = 2, NO_SAN_PRESENT = 3 };

bool asn1_text(const ASN1_STRING* string, StringRef* text) {
  if (string == nullptr) return false;
  const unsigned char* data = ASN1_STRING_get0_data(string);
  int length = ASN1_STRING_length(string);
  if (data == nullptr || length < 0) return false;
  // An embedded NUL would let "good.example\0.evil" pass as "good.example".
  if (memchr(data, '\0', static_cast<size_t>(length)) != nullptr) return false;
  *text = StringRef(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
  return true;
}

// The subject's common names against a host name, with the wildcard rule.
NameMatch match_common_name(X509* cert, const std::string& hostname) {
  X509_NAME* subject = X509_get_subject_name(cert);
  if (subject == nullptr) return MALFORMED;
  for (int i = X509_NAME_get_index_by_NID(subject, NID_commonName, -1); i >= 0;
       i = X509_NAME_get_index_by_NID(subject, NID_commonName, i)) {
    X509_NAME_ENTRY* entry = X509_NAME_get_entry(subject, i);
    StringRef name;
    if (entry == nullptr || !asn1_text(X509_NAME_ENTRY_get_data(entry), &name)) return MALFORMED;
    if (match_wildcard_host(hostname, name)) return MATCH;
  }
  return NO_MATCH;
}

struct GeneralNamesHolder {
  explicit GeneralNamesHolder(GENERAL_NAMES* names) : names(names) {}
  ~GeneralNamesHolder() {
    if (names != nullptr) GENERAL_NAMES_free(names);
  }
  GENERAL_NAMES* names;
};

// The certificate's subject-alternative names, or null with `*result` set: NO_SAN_PRESENT when
// the extension is absent, MALFORMED when it cannot be decoded (or appears more than once).
GENERAL_NAMES* subject_alt_names(X509* cert, NameMatch* result) {
  int critical = -1;
  GENERAL_NAMES* names =
      static_cast<GENERAL_NAMES*>(X509_get_ext_d2i(cert, NID_subject_alt_name, &critical, nullptr));
  if (names == nullptr) *result = (critical == -1) ? NO_SAN_PRESENT : MALFORMED;
  return names;
}

// The node's address against the certificate's IP address entries. An address is never compared
// with a common name: without the extension there is no match.
NameMatch match_address(X509* cert, const Address& address) {
  unsigned char raw[16];
  uint8_t raw_length = address.to_inet(raw);
  if (raw_length == 0) return NO_MATCH;

  NameMatch result = NO_MATCH;
  GeneralNamesHolder holder(subject_alt_names(cert, &result));
  if (holder.names == nullptr) return result;
  for (int i = 0; i < sk_GENERAL_NAME_num(holder.names); ++i) {
    const GENERAL_NAME* name = sk_GENERAL_NAME_value(holder.names, i);
    if (name == nullptr || name->type != GEN_IPADD) continue;
    const ASN1_OCTET_STRING* ip = name->d.iPAddress;
    if (ip == nullptr || ASN1_STRING_get0_data(ip) == nullptr) return MALFORMED;
    int length = ASN1_STRING_length(ip);
    if (length != 4 && length != 16) return MALFORMED;
    if (length == raw_length && memcmp(ASN1_STRING_get0_data(ip), raw, raw_length) == 0) {
      return MATCH;
    }
  }
  return NO_MATCH;
}

// The node's resolved host name against the DNS entries, or against the common names when the
// certificate has no subject-alternative names at all.
NameMatch match_dns(X509* cert, const std::string& hostname) {
  NameMatch result = NO_MATCH;
  GeneralNamesHolder holder(subject_alt_names(cert, &result));
  if (holder.names == nullptr) {
    return result == NO_SAN_PRESENT ? match_common_name(cert, hostname) : result;
  }
  for (int i = 0; i < sk_GENERAL_NAME_num(holder.names); ++i) {
    const GENERAL_NAME* name = sk_GENERAL_NAME_value(holder.names, i);
    if (name == nullptr || name->type != GEN_DNS) continue;
    StringRef dns;
    if (!asn1_text(name->d.dNSName, &dns)) return MALFORMED;
    if (match_wildcard_host(hostname, dns)) return MATCH;
  }
  return NO_MATCH;
}

} // namespace

// ---- Session

OpenSslSession::OpenSslSession(const HostPtr& host, int flags, SSL_CTX* ssl_ctx)
    : SslSession(host, flags), ssl_(SSL_new(ssl_ctx)) {
  if (ssl_ == nullptr) {
    set_error(CASS_ERROR_SSL_PROTOCOL_ERROR, "Unable to create a TLS connection object");
    return;
  }
  BIO* incoming_bio = RingBufferBio::create(&incoming_);
  BIO* outgoing_bio = RingBufferBio::create(&outgoing_);
  if (incoming_bio == nullptr || outgoing_bio == nullptr) {
    BIO_free(incoming_bio);
    BIO_free(outgoing_bio);
    SSL_free(ssl_);
    ssl_ = nullptr;
    set_error(CASS_ERROR_SSL_PROTOCOL_ERROR, "Unable to create the TLS buffers");
    return;
  }
  // The connection object owns both BIOs from here on.
  SSL_set_bio(ssl_, incoming_bio, outgoing_bio);
  SSL_set_verify(ssl_, SSL_VERIFY_NONE, accept_every_certificate);
  SSL_set_connect_state(ssl_);
}

OpenSslSession::~OpenSslSession() {
  if (ssl_ != nullptr) SSL_free(ssl_);
}

bool OpenSslSession::is_handshake_done() const {
  return ssl_ != nullptr && SSL_is_init_finished(ssl_) != 0;
}

void OpenSslSession::do_handshake() {
  if (ssl_ == nullptr) return;
  // The thread's error queue must be empty for SSL_get_error to describe this call.
  ERR_clear_error();
  int rc = SSL_connect(ssl_);
  if (rc <= 0) check_error(rc);
}

int OpenSslSession::encrypt(const char* data, size_t size) {
  if (ssl_ == nullptr) return -1;
  if (size == 0) return 0;
  int n = size > static_cast<size_t>(INT_MAX) ? INT_MAX : static_cast<int>(size);
  ERR_clear_error();
  int rc = SSL_write(ssl_, data, n);
  if (rc <= 0) check_error(rc);
  return rc;
}

int OpenSslSession::decrypt(char* out, size_t size) {
  if (ssl_ == nullptr) return -1;
  if (size == 0) return 0;
  int n = size > static_cast<size_t>(INT_MAX) ? INT_MAX : static_cast<int>(size);
  ERR_clear_error();
  int rc = SSL_read(ssl_, out, n);
  if (rc <= 0) check_error(rc);
  return rc;
}

void OpenSslSession::check_error(int rc) {
  int err = SSL_get_error(ssl_, rc);
  if (err == SSL_ERROR_NONE || err == SSL_ERROR_WANT_READ) return;
  std::string message = ssl_error_string();
  if (message.empty()) {
    message = (err == SSL_ERROR_ZERO_RETURN)
                  ? "The node closed the TLS session"
                  : "TLS failure (error kind " + std::to_string(err) + ")";
  }
  set_error(CASS_ERROR_SSL_PROTOCOL_ERROR, message);
}

void OpenSslSession::verify() {
  int flags = verify_flags_;
  if (flags == CASS_SSL_VERIFY_NONE) return;
  // Matching a name means nothing unless the certificate itself is trusted.
  if (flags & (CASS_SSL_VERIFY_PEER_IDENTITY | CASS_SSL_VERIFY_PEER_IDENTITY_DNS)) {
    flags |= CASS_SSL_VERIFY_PEER_CERT;
  }
  if (ssl_ == nullptr) return;

  X509* cert = SSL_get1_peer_certificate(ssl_);
  if (cert == nullptr) {
    set_error(CASS_ERROR_SSL_NO_PEER_CERTIFICATE, "No peer certificate found");
    return;
  }

  if (flags & CASS_SSL_VERIFY_PEER_CERT) {
    long result = SSL_get_verify_result(ssl_);
    if (result != X509_V_OK) {
      set_error(CASS_ERROR_SSL_INVALID_PEER_CERTIFICATE, X509_verify_cert_error_string(result));
      X509_free(cert);
      return;
    }
  }

  bool check = true;
  NameMatch match = NO_MATCH;
  if (flags & CASS_SSL_VERIFY_PEER_IDENTITY) {
    match = host_ ? match_address(cert, host_->address()) : NO_MATCH;
  } else if (flags & CASS_SSL_VERIFY_PEER_IDENTITY_DNS) {
    match = host_ ? match_dns(cert, host_->hostname()) : NO_MATCH;
  } else {
    check = false;
  }
  if (check) {
    if (match == MALFORMED) {
      set_error(CASS_ERROR_SSL_INVALID_PEER_CERTIFICATE,
                "Peer certificate has malformed name field(s)");
    } else if (match != MATCH) {
      set_error(CASS_ERROR_SSL_CERTIFICATE_DOES_NOT_MATCH_HOST_OR_IP_ADDRESS,
                "Peer certificate subject name does not match");
    }
  }
  X509_free(cert);
}

// ---- Context

void OpenSslContext::init_library() {
  uv_once(&library_once, init_openssl);
}

OpenSslContext* OpenSslContext::create() {
  SSL_CTX* ssl_ctx = SSL_CTX_new(TLS_client_method());
  if (ssl_ctx == nullptr) {
    ssl_log_errors("Unable to create TLS context");
    return nullptr;
  }
  X509_STORE* store = X509_STORE_new();
  if (store == nullptr || SSL_CTX_set_min_proto_version(ssl_ctx, TLS1_2_VERSION) != 1) {
    ssl_log_errors("Unable to create TLS context");
    X509_STORE_free(store);
    SSL_CTX_free(ssl_ctx);
    return nullptr;
  }
  // The context owns the store from here on.
  SSL_CTX_set_cert_store(ssl_ctx, store);
  return new OpenSslContext(ssl_ctx, store);
}

OpenSslContext::~OpenSslContext() {
  SSL_CTX_free(ssl_ctx_);
}

SslSession* OpenSslContext::create_session(const HostPtr& host) {
  return new OpenSslSession(host, verify_flags_, ssl_ctx_);
}

CassError OpenSslContext::add_trusted_cert(const char* cert, size_t cert_length) {
  BIO* bio = pem_bio(cert, cert_length);
  if (bio == nullptr) return CASS_ERROR_SSL_UNABLE_TO_LOAD_CERTIFICATE;
  X509* x509 = PEM_read_bio_X509(bio, nullptr, no_password_callback, nullptr);
  BIO_free_all(bio);
  if (x509 == nullptr || X509_STORE_add_cert(trusted_store_, x509) != 1) {
    ssl_log_errors("Unable to load certificate");
    X509_free(x509);
    return CASS_ERROR_SSL_UNABLE_TO_LOAD_CERTIFICATE;
  }
  X509_free(x509);
  return CASS_OK;
}

CassError OpenSslContext::set_cert(const char* cert, size_t cert_length) {
  BIO* bio = pem_bio(cert, cert_length);
  if (bio == nullptr) return CASS_ERROR_SSL_UNABLE_TO_LOAD_CERTIFICATE;

  // The whole chain is read before anything is installed, so a failure leaves the context as it
  // was.
  ERR_clear_error();
  X509* leaf = PEM_read_bio_X509_AUX(bio, nullptr, no_password_callback, nullptr);
  std::vector<X509*> chain;
  bool ok = (leaf != nullptr);
  while (ok) {
    X509* extra = PEM_read_bio_X509(bio, nullptr, no_password_callback, nullptr);
    if (extra == nullptr) {
      // The end of the text is the end of the chain; anything else is an error.
      unsigned long err = ERR_peek_last_error();
      if (ERR_GET_LIB(err) == ERR_LIB_PEM && ERR_GET_REASON(err) == PEM_R_NO_START_LINE) {
        ERR_clear_error();
      } else {
        ok = false;
      }
      break;
    }
    chain.push_back(extra);
  }
  BIO_free_all(bio);

  if (ok && SSL_CTX_use_certificate(ssl_ctx_, leaf) != 1) ok = false;
  if (ok) {
    SSL_CTX_clear_extra_chain_certs(ssl_ctx_);
    for (size_t i = 0; i < chain.size(); ++i) {
      // The context takes ownership of each certificate it accepts.
      if (SSL_CTX_add_extra_chain_cert(ssl_ctx_, chain[i]) != 1) {
        ok = false;
        break;
      }
      chain[i] = nullptr;
    }
  }
  for (size_t i = 0; i < chain.size(); ++i)
    X509_free(chain[i]);
  X509_free(leaf);
  if (!ok) {
    ssl_log_errors("Unable to load certificate chain");
    return CASS_ERROR_SSL_UNABLE_TO_LOAD_CERTIFICATE;
  }
  return CASS_OK;
}

CassError OpenSslContext::set_private_key(const char* key, size_t key_length, const char* password,
                                          size_t password_length) {
  BIO* bio = pem_bio(key, key_length);
  if (bio == nullptr) return CASS_ERROR_SSL_UNABLE_TO_LOAD_PRIVATE_KEY;
  Password secret = {password, password_length};
  EVP_PKEY* pkey = PEM_read_bio_PrivateKey(bio, nullptr, password_callback, &secret);
  BIO_free_all(bio);
  if (pkey == nullptr || SSL_CTX_use_PrivateKey(ssl_ctx_, pkey) != 1) {
    ssl_log_errors("Unable to load private key");
    EVP_PKEY_free(pkey);
    return CASS_ERROR_SSL_UNABLE_TO_LOAD_PRIVATE_KEY;
  }
  EVP_PKEY_free(pkey);
  return CASS_OK;
}

} // namespace cass
