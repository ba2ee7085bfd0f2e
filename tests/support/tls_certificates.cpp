/*
 * Makes keys and X.509 certificates in memory with OpenSSL and runs the server end of a TLS
 * connection without a socket. A key comes first, then a certificate over it, signed by an issuer
 * or by itself, and both are handed to MemoryTlsServer. TestKey and TestCert wrap
 * reference-counted OpenSSL objects, so copies share one object. The server moves ciphertext
 * between the client session's ring buffers and two memory BIOs; handshake comes first, and
 * afterwards exchange has to run between a write on one side and a read on the other. Failed
 * set-up checks throw, while handshake and write report failure by returning false.
 */
#include "tls_certificates.hpp"

#include "transport/tls/ssl.hpp"

#include <openssl/bn.h>
#include <openssl/ec.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <openssl/x509v3.h>

#include <stdexcept>

namespace qor_test {

namespace {

// The condition is evaluated before the call, so a failing OpenSSL function has already queued its
// error. ERR_get_error removes the oldest entry, which usually lies nearest the cause.
void check(bool ok, const char* what) {
  if (!ok) {
    char text[256];
    ERR_error_string_n(ERR_get_error(), text, sizeof(text));
    throw std::runtime_error(std::string(what) + ": " + text);
  }
}

// Takes ownership of `bio` and frees it, so the caller must not use it afterwards.
std::string bio_text(BIO* bio) {
  char* data = nullptr;
  long n = BIO_get_mem_data(bio, &data);
  // The pointer refers to the BIO's own memory and has no terminator, so the text is copied by
  // length before the BIO is freed.
  std::string text(data, static_cast<size_t>(n));
  BIO_free(bio);
  return text;
}

// `value` uses OpenSSL's configuration syntax. The context carries both certificates because
// "hash" is computed from the subject's public key and "keyid" is taken from the issuer.
void add_extension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  check(ext != nullptr, "extension");
  // The certificate stores its own copy, appended at the end (-1), which is why the local
  // extension is freed afterwards.
  check(X509_add_ext(cert, ext, -1) == 1, "add extension");
  X509_EXTENSION_free(ext);
}

void add_subject_alt_names(X509* cert, const CertSpec& spec) {
  // With no entries the extension is left out altogether instead of being added empty.
  if (spec.dns_names.empty() && spec.ip_addresses.empty() && spec.raw_ip_entries.empty()) return;
  GENERAL_NAMES* names = sk_GENERAL_NAME_new_null();
  for (const std::string& dns : spec.dns_names) {
    ASN1_IA5STRING* text = ASN1_IA5STRING_new();
    ASN1_STRING_set(text, dns.data(), static_cast<int>(dns.size()));
    GENERAL_NAME* name = GENERAL_NAME_new();
    // The set0 call passes ownership of the string to the name, and the push passes the name to
    // the stack, so the single GENERAL_NAMES_free at the end releases everything.
    GENERAL_NAME_set0_value(name, GEN_DNS, text);
    sk_GENERAL_NAME_push(names, name);
  }
  for (const std::string& ip : spec.ip_addresses) {
    ASN1_OCTET_STRING* bytes = a2i_IPADDRESS(ip.c_str());
    check(bytes != nullptr, "IP address text");
    GENERAL_NAME* name = GENERAL_NAME_new();
    GENERAL_NAME_set0_value(name, GEN_IPADD, bytes);
    sk_GENERAL_NAME_push(names, name);
  }
  for (const std::string& raw : spec.raw_ip_entries) {
    // Skips the address parser, so a 3-byte string is encoded as a 3-octet IP entry, which text
    // input could never produce.
    ASN1_OCTET_STRING* bytes = ASN1_OCTET_STRING_new();
    ASN1_OCTET_STRING_set(bytes, reinterpret_cast<const unsigned char*>(raw.data()),
                          static_cast<int>(raw.size()));
    GENERAL_NAME* name = GENERAL_NAME_new();
    GENERAL_NAME_set0_value(name, GEN_IPADD, bytes);
    sk_GENERAL_NAME_push(names, name);
  }
  // Encodes the list into the certificate, leaving `names` owned here. X509V3_ADD_DEFAULT fails if
  // the extension is already present.
  check(X509_add1_ext_i2d(cert, NID_subject_alt_name, names, 0, X509V3_ADD_DEFAULT) == 1, "SAN");
  GENERAL_NAMES_free(names);
}

} // namespace

// ---- Keys

TestKey TestKey::generate(Kind kind) {
  TestKey key;
  key.pkey_ = (kind == RSA2048) ? EVP_RSA_gen(2048) : EVP_EC_gen("P-256");
  check(key.pkey_ != nullptr, "key generation");
  return key;
}

// Shares the key and adds a reference; each copy's destructor drops one.
TestKey::TestKey(const TestKey& other) : pkey_(other.pkey_) {
  if (pkey_ != nullptr) EVP_PKEY_up_ref(pkey_);
}

TestKey& TestKey::operator=(const TestKey& other) {
  // The new reference is taken before the old one is dropped. On self-assignment with a count of 1
  // it goes 1, 2, 1; in the opposite order the key would be freed before being reused.
  if (other.pkey_ != nullptr) EVP_PKEY_up_ref(other.pkey_);
  if (pkey_ != nullptr) EVP_PKEY_free(pkey_);
  pkey_ = other.pkey_;
  return *this;
}

TestKey::~TestKey() {
  if (pkey_ != nullptr) EVP_PKEY_free(pkey_);
}

std::string TestKey::pem(const std::string& password) const {
  BIO* bio = BIO_new(BIO_s_mem());
  // A null cipher makes OpenSSL write the key unencrypted, so an empty password never means
  // encryption under an empty string.
  const EVP_CIPHER* cipher = password.empty() ? nullptr : EVP_aes_256_cbc();
  check(PEM_write_bio_PKCS8PrivateKey(bio, pkey_, cipher,
                                      password.empty() ? nullptr : password.data(),
                                      static_cast<int>(password.size()), nullptr, nullptr) == 1,
        "key PEM");
  return bio_text(bio);
}

// ---- Certificates

TestCert TestCert::issue(const CertSpec& spec, const TestKey& key, const TestCert* issuer,
                         const TestKey* issuer_key) {
  TestCert cert;
  X509* x509 = X509_new();
  // Stored at once, so the destructor of `cert` frees the certificate if a later check throws.
  cert.x509_ = x509;
  // X.509 versions are encoded from zero: 2 means v3, the version that allows extensions.
  check(X509_set_version(x509, 2) == 1, "version");

  unsigned char serial_bytes[16];
  check(RAND_bytes(serial_bytes, sizeof(serial_bytes)) == 1, "serial");
  // Clearing the top bit keeps the DER integer positive without an extra zero octet: a first byte
  // of 0xFF becomes 0x7F, and the serial fits in 16 octets.
  serial_bytes[0] &= 0x7F;
  BIGNUM* serial = BN_bin2bn(serial_bytes, sizeof(serial_bytes), nullptr);
  BN_to_ASN1_INTEGER(serial, X509_get_serialNumber(x509));
  BN_free(serial);

  // Offsets are seconds from now. Starting an hour in the past tolerates small clock differences;
  // the certificate expires after a day.
  X509_gmtime_adj(X509_getm_notBefore(x509), -3600);
  X509_gmtime_adj(X509_getm_notAfter(x509), 24 * 3600);
  check(X509_set_pubkey(x509, key.get()) == 1, "public key");

  // This points into the certificate, so entries are added in place. The fixed organization entry
  // keeps the subject non-empty when the spec has no common names.
  X509_NAME* subject = X509_get_subject_name(x509);
  X509_NAME_add_entry_by_txt(subject, "O", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("qor tests"), -1, -1, 0);
  for (const std::string& cn : spec.common_names) {
    check(X509_NAME_add_entry_by_NID(subject, NID_commonName, MBSTRING_ASC,
                                     reinterpret_cast<const unsigned char*>(cn.data()),
                                     static_cast<int>(cn.size()), -1, 0) == 1,
          "common name");
  }
  // A self-signed certificate copies its own subject as issuer, so the subject must be complete by
  // this point.
  X509* signer = issuer != nullptr ? issuer->get() : x509;
  check(X509_set_issuer_name(x509, X509_get_subject_name(signer)) == 1, "issuer");

  if (spec.is_ca) {
    add_extension(x509, signer, NID_basic_constraints, "critical,CA:TRUE");
    add_extension(x509, signer, NID_key_usage, "critical,keyCertSign,cRLSign,digitalSignature");
  } else {
    add_extension(x509, signer, NID_basic_constraints, "critical,CA:FALSE");
  }
  // The hash needs the public key set above. An issued certificate then copies this identifier
  // from its issuer, and "keyid:always" fails if the issuer has none.
  add_extension(x509, signer, NID_subject_key_identifier, "hash");
  if (issuer != nullptr) add_extension(x509, signer, NID_authority_key_identifier, "keyid:always");
  add_subject_alt_names(x509, spec);

  // The choice depends on issuer_key alone, so pass it whenever an issuer is given. Signing comes
  // last because the signature covers every field and extension set before it.
  const TestKey& signing_key = issuer_key != nullptr ? *issuer_key : key;
  check(X509_sign(x509, signing_key.get(), EVP_sha256()) > 0, "sign");
  return cert;
}

TestCert::TestCert(const TestCert& other) : x509_(other.x509_) {
  if (x509_ != nullptr) X509_up_ref(x509_);
}

TestCert& TestCert::operator=(const TestCert& other) {
  // Same order as in TestKey: take the new reference first, so self-assignment keeps the
  // certificate alive.
  if (other.x509_ != nullptr) X509_up_ref(other.x509_);
  if (x509_ != nullptr) X509_free(x509_);
  x509_ = other.x509_;
  return *this;
}

TestCert::~TestCert() {
  if (x509_ != nullptr) X509_free(x509_);
}

std::string TestCert::pem() const {
  BIO* bio = BIO_new(BIO_s_mem());
  check(PEM_write_bio_X509(bio, x509_) == 1, "certificate PEM");
  return bio_text(bio);
}

// ---- Server

MemoryTlsServer::MemoryTlsServer(const TestCert& cert, const TestKey& key,
                                 const std::vector<TestCert>& chain, const Options& options)
    : ctx_(SSL_CTX_new(TLS_server_method())), ssl_(nullptr), rbio_(nullptr), wbio_(nullptr),
      largest_client_flight_(0) {
  check(ctx_ != nullptr, "server context");
  check(SSL_CTX_set_min_proto_version(ctx_, options.min_version) == 1, "min version");
  check(SSL_CTX_set_max_proto_version(ctx_, options.max_version) == 1, "max version");
  check(SSL_CTX_use_certificate(ctx_, cert.get()) == 1, "server certificate");
  for (const TestCert& extra : chain) {
    // On success the context takes over the caller's reference without adding one, so an extra is
    // taken here for the TestCert to keep its own.
    X509_up_ref(extra.get());
    check(SSL_CTX_add_extra_chain_cert(ctx_, extra.get()) == 1, "server chain");
  }
  // Loaded after the certificate, so OpenSSL compares the two and a key that does not match throws
  // here.
  check(SSL_CTX_use_PrivateKey(ctx_, key.get()) == 1, "server key");
  if (options.client_ca != nullptr) {
    check(X509_STORE_add_cert(SSL_CTX_get_cert_store(ctx_), options.client_ca->get()) == 1,
          "client CA");
    // SSL_VERIFY_PEER alone would still accept a client that sends no certificate; the second flag
    // makes that a handshake failure.
    SSL_CTX_set_verify(ctx_, SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT, nullptr);
  }
  ssl_ = SSL_new(ctx_);
  rbio_ = BIO_new(BIO_s_mem());
  wbio_ = BIO_new(BIO_s_mem());
  // ssl_ now owns both BIOs, so the destructor does not free them. The server reads from rbio_ and
  // writes to wbio_.
  SSL_set_bio(ssl_, rbio_, wbio_);
  SSL_set_accept_state(ssl_);
}

MemoryTlsServer::~MemoryTlsServer() {
  SSL_free(ssl_);
  SSL_CTX_free(ctx_);
}

void MemoryTlsServer::exchange(cass::SslSession* client) {
  cass::RingBuffer& out = client->outgoing();
  // Measured before the buffer is drained, since the read below empties it.
  if (out.length() > largest_client_flight_) largest_client_flight_ = out.length();
  std::string bytes(out.length(), '\0');
  out.read(&bytes[0], bytes.size());
  if (!bytes.empty()) BIO_write(rbio_, bytes.data(), static_cast<int>(bytes.size()));

  char buffer[4096];
  int n;
  // An empty memory BIO returns a value below 1, which ends the loop; 5000 waiting bytes arrive as
  // 4096 and then 904.
  while ((n = BIO_read(wbio_, buffer, sizeof(buffer))) > 0) {
    client->incoming().write(buffer, static_cast<size_t>(n));
  }
}

bool MemoryTlsServer::handshake(cass::SslSession* client) {
  // The cap turns a handshake in which both sides wait for each other into a failure instead of an
  // endless loop.
  for (int round = 0; round < 20; ++round) {
    if (!client->is_handshake_done()) client->do_handshake();
    // A client failure leaves error_ unchanged, so its cause has to be read from the client
    // session.
    if (client->has_error()) return false;
    exchange(client);
    if (!SSL_is_init_finished(ssl_)) {
      // SSL_get_error also looks at the thread's error queue, so an old entry left by the client
      // could make a plain wait for data look fatal.
      ERR_clear_error();
      int rc = SSL_do_handshake(ssl_);
      if (rc <= 0 && SSL_get_error(ssl_, rc) != SSL_ERROR_WANT_READ) {
        char text[256];
        ERR_error_string_n(ERR_get_error(), text, sizeof(text));
        error_ = text;
        exchange(client); // the alert, so the client can see it
        return false;
      }
    }
    // Delivers the server's reply within the same round, so the client can continue at the start
    // of the next one.
    exchange(client);
    if (client->is_handshake_done() && SSL_is_init_finished(ssl_) &&
        client->outgoing().length() == 0) {
      return true;
    }
  }
  error_ = "the handshake made no progress";
  return false;
}

// The ciphertext stays in wbio_ until the next exchange hands it to the client. Empty data returns
// true without calling SSL_write.
bool MemoryTlsServer::write(const std::string& data) {
  size_t offset = 0;
  while (offset < data.size()) {
    int rc = SSL_write(ssl_, data.data() + offset, static_cast<int>(data.size() - offset));
    if (rc <= 0) return false;
    offset += static_cast<size_t>(rc);
  }
  return true;
}

// Decrypts only what an earlier exchange delivered. Any result below 1 ends the loop, so an empty
// string can mean no data yet, a closed connection or an error.
std::string MemoryTlsServer::read_all() {
  std::string result;
  char buffer[8192];
  int n;
  while ((n = SSL_read(ssl_, buffer, sizeof(buffer))) > 0)
    result.append(buffer, static_cast<size_t>(n));
  return result;
}

} // namespace qor_test
