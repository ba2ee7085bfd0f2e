// Certificates and an in-memory TLS server for tests, made at test time with OpenSSL (SHA-256
// signatures over P-256 or RSA-2048 keys), so no key material is checked in.
//
//   TestKey ca_key = TestKey::generate();
//   TestCert ca = TestCert::issue(CertSpec::ca("Test CA"), ca_key);
//   TestKey key = TestKey::generate();
//   CertSpec spec; spec.common_names = {"node1"}; spec.ip_addresses = {"127.0.0.1"};
//   TestCert cert = TestCert::issue(spec, key, &ca, &ca_key);
//   std::string pem = cert.pem();
#ifndef QOR_TEST_TLS_CERTIFICATES_HPP
#define QOR_TEST_TLS_CERTIFICATES_HPP

#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <string>
#include <vector>

namespace cass {
class SslSession;
}

namespace qor_test {

class TestKey {
public:
  enum Kind { P256, RSA2048 };

  static TestKey generate(Kind kind = P256);

  TestKey() : pkey_(nullptr) {}
  TestKey(const TestKey& other);
  TestKey& operator=(const TestKey& other);
  ~TestKey();

  EVP_PKEY* get() const { return pkey_; }
  // PKCS#8 PEM; encrypted with AES-256-CBC under `password` when it is not empty.
  std::string pem(const std::string& password = "") const;

private:
  EVP_PKEY* pkey_;
};

struct CertSpec {
  // Subject common names, in order (none is allowed).
  std::vector<std::string> common_names;
  // Subject-alternative-name entries. DNS names are taken byte for byte (an embedded NUL stays);
  // IP addresses are text; raw IP entries are octet strings as given (for malformed lengths).
  std::vector<std::string> dns_names;
  std::vector<std::string> ip_addresses;
  std::vector<std::string> raw_ip_entries;
  bool is_ca = false;

  static CertSpec ca(const std::string& common_name) {
    CertSpec spec;
    spec.common_names.push_back(common_name);
    spec.is_ca = true;
    return spec;
  }
};

class TestCert {
public:
  // Signed by `issuer` with `issuer_key`, or self-signed with `key` when there is no issuer.
  static TestCert issue(const CertSpec& spec, const TestKey& key, const TestCert* issuer = nullptr,
                        const TestKey* issuer_key = nullptr);

  TestCert() : x509_(nullptr) {}
  TestCert(const TestCert& other);
  TestCert& operator=(const TestCert& other);
  ~TestCert();

  X509* get() const { return x509_; }
  std::string pem() const;

private:
  X509* x509_;
};

// The server side of a TLS connection over memory BIOs, driven against a driver TLS session:
// every exchange moves all pending ciphertext each way.
class MemoryTlsServer {
public:
  struct Options {
    Options() : min_version(TLS1_2_VERSION), max_version(0), client_ca(nullptr) {}
    int min_version;
    int max_version; // 0: the library's highest
    // When set, the server demands a client certificate issued under it.
    const TestCert* client_ca;
  };

  MemoryTlsServer(const TestCert& cert, const TestKey& key,
                  const std::vector<TestCert>& chain = std::vector<TestCert>(),
                  const Options& options = Options());
  ~MemoryTlsServer();

  MemoryTlsServer(const MemoryTlsServer&) = delete;
  MemoryTlsServer& operator=(const MemoryTlsServer&) = delete;

  // Runs handshake steps on both sides until both are done (true) or one fails or stalls (false).
  bool handshake(cass::SslSession* client);

  // Moves everything the client has in its outgoing buffer to the server and everything the
  // server wrote to the client's incoming buffer.
  void exchange(cass::SslSession* client);

  // Plaintext to and from the client, over the server's TLS connection.
  bool write(const std::string& data);
  std::string read_all();

  SSL* ssl() const { return ssl_; }
  // The largest amount of ciphertext found waiting in the client's outgoing buffer at once.
  size_t largest_client_flight() const { return largest_client_flight_; }
  // The library's error text after a failed step.
  const std::string& error() const { return error_; }

private:
  SSL_CTX* ctx_;
  SSL* ssl_;
  BIO* rbio_;
  BIO* wbio_;
  size_t largest_client_flight_;
  std::string error_;
};

} // namespace qor_test

#endif
