// TLS for simulated nodes (OpenSSL 3, server side) and the test certificates they use, generated
// at run time from a throw-away test CA (P-256 keys, SHA-256 signatures): no key material is kept
// in the repository.
#pragma once

#include <memory>
#include <string>
#include <vector>

typedef struct ssl_ctx_st SSL_CTX;

namespace qorsim {

struct CertRequest {
  std::string common_name;            // empty: no subject common name
  std::vector<std::string> dns_names; // subject alternative names
  std::vector<std::string> ip_addresses;
  bool self_signed = false; // signed by its own key instead of the CA
};

struct CertAndKey {
  std::string cert_pem;
  std::string key_pem; // PKCS#8; AES-256-CBC encrypted when a password was given
};

class TestCa {
public:
  // Throws std::runtime_error when the library fails.
  explicit TestCa(const std::string& common_name = "qor-sim test CA");
  ~TestCa();
  TestCa(const TestCa&) = delete;
  TestCa& operator=(const TestCa&) = delete;

  const std::string& cert_pem() const { return cert_pem_; }
  CertAndKey issue(const CertRequest& request, const std::string& key_password = "") const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string cert_pem_;
};

// How a node's certificate names it, for the peer-identity cases a client must handle.
enum class CertNaming {
  kNodeIp,         // SAN IP of the node
  kOtherIp,        // SAN IP of another address only
  kLocalhostDns,   // SAN DNS "localhost" only
  kCommonNameOnly, // subject CN of the node's address, no SAN
  kWildcard,       // SAN DNS "*.qor-sim.test"
  kSelfSigned,     // SAN IP of the node, self-signed (not under the CA)
};
CertRequest cert_request_for(CertNaming naming, const std::string& node_ip,
                             const std::string& other_ip = "127.0.0.254");

struct TlsConfig {
  std::string cert_pem; // the node's chain, leaf first
  std::string key_pem;
  std::string key_password;
  std::string client_ca_pem; // non-empty: a client certificate issued under it is required
  int min_version = 0;       // TLS1_2_VERSION ... (0: TLS 1.2)
  int max_version = 0;       // 0: the library's highest
  enum Fault {
    kNone,
    kAbortHandshake,        // a fatal handshake_failure alert at the ClientHello, then close
    kPlainCql,              // no TLS at all: the node speaks plain CQL to a TLS client
    kGarbageAfterHandshake, // bytes that are no TLS record right after the handshake
  } fault = kNone;
};

// Builds the server context of a node; null with `error` set when the material does not load.
SSL_CTX* make_server_context(const TlsConfig& config, std::string* error);
// The library's queued error texts, joined by "; " (the queue is emptied).
std::string tls_errors();

} // namespace qorsim
