/*
 * Makes P-256 keys and week-long X.509 certificates in memory with OpenSSL, and loads such PEM
 * material into a server SSL_CTX. TestCa keeps one CA key and certificate; issue() draws a new key
 * per call and hands it to make_cert, the shared builder for CA, issued and self-signed
 * certificates. Checked failures there throw through fail(), while make_server_context returns
 * null and fills an error text. Both take the detail from OpenSSL's per-thread error queue, which
 * reading empties.
 */
#include "tls.hpp"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <stdexcept>

namespace qorsim {

namespace {

struct KeyFree {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CertFree {
  void operator()(X509* x) const { X509_free(x); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyFree>;
using CertPtr = std::unique_ptr<X509, CertFree>;

[[noreturn]] void fail(const std::string& what) {
  throw std::runtime_error(what + ": " + tls_errors());
}

KeyPtr new_key() {
  KeyPtr k(EVP_EC_gen("P-256"));
  if (!k) fail("EVP_EC_gen");
  return k;
}

// Copies the text out before freeing the BIO, since the pointer from BIO_get_mem_data belongs to
// the BIO. The BIO is consumed here, so a caller must not free or reuse it.
std::string bio_text(BIO* bio) {
  char* data = nullptr;
  long n = BIO_get_mem_data(bio, &data);
  std::string s(data, static_cast<size_t>(n > 0 ? n : 0));
  BIO_free(bio);
  return s;
}

std::string cert_pem_of(X509* x) {
  BIO* bio = BIO_new(BIO_s_mem());
  PEM_write_bio_X509(bio, x);
  return bio_text(bio);
}

std::string key_pem_of(EVP_PKEY* k, const std::string& password) {
  BIO* bio = BIO_new(BIO_s_mem());
  // An empty password selects a null cipher, which writes the PKCS#8 key unencrypted; otherwise
  // the password goes in as pointer and length.
  int ok = password.empty()
               ? PEM_write_bio_PKCS8PrivateKey(bio, k, nullptr, nullptr, 0, nullptr, nullptr)
               : PEM_write_bio_PKCS8PrivateKey(bio, k, EVP_aes_256_cbc(), password.data(),
                                               static_cast<int>(password.size()), nullptr, nullptr);
  if (!ok) {
    BIO_free(bio);
    fail("PEM_write_bio_PKCS8PrivateKey");
  }
  return bio_text(bio);
}

// The context gives the extension code both certificates. The "hash" value of the subject key
// identifier is computed from the public key of cert, so that key must be set before this is
// called.
void add_ext(X509* cert, X509* issuer, int nid, const std::string& value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
  if (!ext) fail("X509V3_EXT_conf_nid " + value);
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

// Shared by all TestCa objects of the process and atomic, so certificates made on different
// threads get different serial numbers.
std::atomic<long> g_serial{1};

// A null issuer makes the certificate its own issuer, and a null issuer_key signs it with its own
// key. Pass both or neither, or the issuer name and the signature would not belong together.
CertPtr make_cert(const std::string& cn, EVP_PKEY* key, X509* issuer, EVP_PKEY* issuer_key, bool ca,
                  const std::string& san) {
  CertPtr x(X509_new());
  X509_set_version(x.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(x.get()), g_serial++);
  X509_gmtime_adj(X509_getm_notBefore(x.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(x.get()), 7L * 24 * 3600);
  X509_set_pubkey(x.get(), key);
  X509_NAME* name = X509_get_subject_name(x.get());
  X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("qor-sim"), -1, -1, 0);
  if (!cn.empty()) {
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(cn.c_str()), -1, -1, 0);
  }
  X509* signer = issuer ? issuer : x.get();
  X509_set_issuer_name(x.get(), X509_get_subject_name(signer));
  add_ext(x.get(), signer, NID_basic_constraints, ca ? "critical,CA:TRUE" : "CA:FALSE");
  if (ca) add_ext(x.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
  add_ext(x.get(), signer, NID_subject_key_identifier, "hash");
  if (!san.empty()) add_ext(x.get(), signer, NID_subject_alt_name, san);
  // Signing comes last because the signature covers the names, key, dates and extensions set
  // above; a later change would invalidate it.
  if (!X509_sign(x.get(), issuer_key ? issuer_key : key, EVP_sha256())) fail("X509_sign");
  return x;
}

} // namespace

std::string tls_errors() {
  std::string out;
  unsigned long e;
  while ((e = ERR_get_error()) != 0) {
    char buf[256];
    ERR_error_string_n(e, buf, sizeof buf);
    if (!out.empty()) out += "; ";
    out += buf;
  }
  return out;
}

struct TestCa::Impl {
  KeyPtr key;
  CertPtr cert;
};

TestCa::TestCa(const std::string& common_name) : impl_(new Impl) {
  impl_->key = new_key();
  impl_->cert = make_cert(common_name, impl_->key.get(), nullptr, nullptr, true, "");
  cert_pem_ = cert_pem_of(impl_->cert.get());
}

// Defined here, where Impl is complete, as unique_ptr needs the full type to delete it.
TestCa::~TestCa() = default;

CertAndKey TestCa::issue(const CertRequest& request, const std::string& key_password) const {
  KeyPtr key = new_key();
  std::string san;
  for (const auto& d : request.dns_names)
    san += (san.empty() ? "DNS:" : ",DNS:") + d;
  for (const auto& ip : request.ip_addresses)
    san += (san.empty() ? "IP:" : ",IP:") + ip;
  CertPtr cert = request.self_signed
                     ? make_cert(request.common_name, key.get(), nullptr, nullptr, false, san)
                     : make_cert(request.common_name, key.get(), impl_->cert.get(),
                                 impl_->key.get(), false, san);
  return CertAndKey{cert_pem_of(cert.get()), key_pem_of(key.get(), key_password)};
}

CertRequest cert_request_for(CertNaming naming, const std::string& node_ip,
                             const std::string& other_ip) {
  CertRequest r;
  r.common_name = "qor-sim node";
  switch (naming) {
  case CertNaming::kNodeIp: r.ip_addresses = {node_ip}; break;
  case CertNaming::kOtherIp: r.ip_addresses = {other_ip}; break;
  case CertNaming::kLocalhostDns: r.dns_names = {"localhost"}; break;
  case CertNaming::kCommonNameOnly: r.common_name = node_ip; break;
  case CertNaming::kWildcard: r.dns_names = {"*.qor-sim.test"}; break;
  case CertNaming::kSelfSigned:
    r.ip_addresses = {node_ip};
    r.self_signed = true;
    break;
  }
  return r;
}

SSL_CTX* make_server_context(const TlsConfig& config, std::string* error) {
  // Drops errors left by earlier calls on this thread, so that bad() reports just those of this
  // attempt.
  ERR_clear_error();
  SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
  auto bad = [&](const std::string& what) -> SSL_CTX* {
    if (error) *error = what + ": " + tls_errors();
    SSL_CTX_free(ctx);
    return nullptr;
  };
  if (!ctx) return bad("SSL_CTX_new");
  SSL_CTX_set_min_proto_version(ctx, config.min_version ? config.min_version : TLS1_2_VERSION);
  if (config.max_version) SSL_CTX_set_max_proto_version(ctx, config.max_version);

  BIO* bio = BIO_new_mem_buf(config.cert_pem.data(), static_cast<int>(config.cert_pem.size()));
  X509* leaf = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
  if (!leaf || SSL_CTX_use_certificate(ctx, leaf) != 1) {
    X509_free(leaf);
    BIO_free(bio);
    return bad("node certificate");
  }
  // The context holds its own reference, so the local one is released. The BIO now stands after
  // the leaf, and the loop reads on from there.
  X509_free(leaf);
  while (X509* extra = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
    SSL_CTX_add_extra_chain_cert(ctx, extra); // owned by the context now
  }
  ERR_clear_error(); // the end of the chain
  BIO_free(bio);

  bio = BIO_new_mem_buf(config.key_pem.data(), static_cast<int>(config.key_pem.size()));
  EVP_PKEY* key = PEM_read_bio_PrivateKey(
      bio, nullptr, nullptr,
      config.key_password.empty() ? nullptr : const_cast<char*>(config.key_password.c_str()));
  BIO_free(bio);
  if (!key || SSL_CTX_use_PrivateKey(ctx, key) != 1) {
    EVP_PKEY_free(key);
    return bad("node private key");
  }
  EVP_PKEY_free(key);
  if (SSL_CTX_check_private_key(ctx) != 1) return bad("node key does not match its certificate");

  if (!config.client_ca_pem.empty()) {
    X509_STORE* store = SSL_CTX_get_cert_store(ctx);
    bio =
        BIO_new_mem_buf(config.client_ca_pem.data(), static_cast<int>(config.client_ca_pem.size()));
    int loaded = 0;
    while (X509* ca = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
      X509_STORE_add_cert(store, ca);
      X509_free(ca);
      ++loaded;
    }
    ERR_clear_error();
    BIO_free(bio);
    // Text without one readable certificate is an error; otherwise a client certificate would be
    // demanded with no loaded CA to accept it.
    if (loaded == 0) return bad("client CA");
    // Without the second flag a client that sends no certificate would still be let in.
    SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT, nullptr);
  }
  return ctx;
}

} // namespace qorsim
