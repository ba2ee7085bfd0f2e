#include "cass.h"
#include "tls_certificates.hpp"
#include "transport/host.hpp"
#include "transport/tls/ssl.hpp"
#include "transport/tls/ssl_openssl_impl.hpp"

#include <gtest/gtest.h>
#include <openssl/ssl.h>

#include <memory>
#include <string>
#include <vector>

using qor_test::CertSpec;
using qor_test::MemoryTlsServer;
using qor_test::TestCert;
using qor_test::TestKey;

namespace {

// ---- Certificate names

struct WildcardRow {
  const char* name;
  const char* host;
  const char* cert_name;
  bool matches;
};

class WildcardTest : public ::testing::TestWithParam<WildcardRow> {};

TEST_P(WildcardTest, Matches) {
  const WildcardRow& row = GetParam();
  EXPECT_EQ(row.matches, cass::match_wildcard_host(row.host, row.cert_name))
      << row.host << " against " << row.cert_name;
}

INSTANTIATE_TEST_SUITE_P(
    Names, WildcardTest,
    ::testing::Values(WildcardRow{"LiteralEqual", "a.b.c", "a.b.c", true},
                      WildcardRow{"LiteralIgnoresCase", "A.b.C", "a.B.c", true},
                      WildcardRow{"LiteralDiffers", "a.b.c", "a.b.d", false},
                      WildcardRow{"StarMatchesLabel", "a.b.c", "*.b.c", true},
                      WildcardRow{"StarIgnoresCase", "A.B.C", "*.b.c", true},
                      WildcardRow{"StarNeedsALabel", "b.c", "*.b.c", false},
                      WildcardRow{"StarCoversOneLabelOnly", "x.a.b.c", "*.b.c", false},
                      WildcardRow{"TwoLabelsAreLiteral", "a.c", "*.c", false},
                      WildcardRow{"TwoLabelsLiteralStar", "*.c", "*.c", true},
                      WildcardRow{"InternationalIsLiteral", "xn--a.b.c", "xn--*.b.c", false},
                      WildcardRow{"InternationalLiteralStar", "xn--*.b.c", "xn--*.b.c", true},
                      WildcardRow{"PrefixAndStar", "ab.b.c", "a*.b.c", true},
                      WildcardRow{"StarIsAtLeastOneCharacter", "a.b.c", "a*.b.c", false},
                      WildcardRow{"PrefixStarSuffix", "abxyzcd.b.c", "ab*cd.b.c", true},
                      WildcardRow{"SuffixDiffers", "abxyzce.b.c", "ab*cd.b.c", false},
                      WildcardRow{"StarOutsideFirstLabel", "a.b.c.d", "a.*.c.d", false},
                      WildcardRow{"HostWithoutDot", "localhost", "*.b.c", false},
                      WildcardRow{"EmptyHost", "", "*.b.c", false},
                      WildcardRow{"EmptyCertName", "a.b.c", "", false}),
    [](const ::testing::TestParamInfo<WildcardRow>& info) { return info.param.name; });

// ---- Shared certificates

cass::HostPtr make_host(const std::string& ip, const std::string& hostname) {
  cass::Address address;
  EXPECT_TRUE(cass::Address::from_string(ip, 9042, &address));
  cass::HostPtr host(new cass::Host(address, true));
  host->set_hostname(hostname);
  return host;
}

struct Pki {
  TestKey ca_key;
  TestCert ca;
  TestKey server_key;
  TestCert server;

  Pki() {
    ca_key = TestKey::generate();
    ca = TestCert::issue(CertSpec::ca("qor test CA"), ca_key);
    server_key = TestKey::generate();
    CertSpec spec;
    spec.common_names = {"node1.example.com"};
    spec.dns_names = {"node1.example.com"};
    spec.ip_addresses = {"127.0.0.1"};
    server = TestCert::issue(spec, server_key, &ca, &ca_key);
  }
};

const Pki& pki() {
  static Pki* instance = new Pki();
  return *instance;
}

// A context that trusts the test CA, released when the test ends.
struct ClientContext {
  explicit ClientContext(int flags = CASS_SSL_VERIFY_PEER_CERT) : ssl(cass_ssl_new()) {
    EXPECT_NE(nullptr, ssl);
    EXPECT_EQ(CASS_OK, cass_ssl_add_trusted_cert(ssl, pki().ca.pem().c_str()));
    cass_ssl_set_verify_flags(ssl, flags);
  }
  ~ClientContext() { cass_ssl_free(ssl); }

  cass::SslContext* context() const { return cass::to_ssl_context(ssl); }
  SSL_CTX* ssl_ctx() const { return static_cast<cass::OpenSslContext*>(context())->ssl_ctx(); }
  std::unique_ptr<cass::SslSession> session(const std::string& ip = "127.0.0.1",
                                            const std::string& hostname = "") const {
    return std::unique_ptr<cass::SslSession>(context()->create_session(make_host(ip, hostname)));
  }

  CassSsl* ssl;
};

// ---- Peer verification

struct VerifyRow {
  const char* name;
  CertSpec spec;
  bool signed_by_ca;
  int flags;
  const char* host_ip;
  const char* hostname;
  CassError expected;
};

CertSpec spec_of(std::vector<std::string> common_names, std::vector<std::string> dns_names,
                 std::vector<std::string> ip_addresses,
                 std::vector<std::string> raw_ip_entries = std::vector<std::string>()) {
  CertSpec spec;
  spec.common_names = common_names;
  spec.dns_names = dns_names;
  spec.ip_addresses = ip_addresses;
  spec.raw_ip_entries = raw_ip_entries;
  return spec;
}

const int kChain = CASS_SSL_VERIFY_PEER_CERT;
const int kIp = CASS_SSL_VERIFY_PEER_CERT | CASS_SSL_VERIFY_PEER_IDENTITY;
const int kDns = CASS_SSL_VERIFY_PEER_CERT | CASS_SSL_VERIFY_PEER_IDENTITY_DNS;

std::vector<VerifyRow> verify_rows() {
  const CertSpec node1 = spec_of({"node1.example.com"}, {"node1.example.com"}, {"127.0.0.1"});
  const CassError ok = CASS_OK;
  const CassError invalid = CASS_ERROR_SSL_INVALID_PEER_CERTIFICATE;
  const CassError mismatch = CASS_ERROR_SSL_CERTIFICATE_DOES_NOT_MATCH_HOST_OR_IP_ADDRESS;
  return {
      {"TrustedChain", node1, true, kChain, "127.0.0.1", "", ok},
      {"SelfSignedIsRejected", node1, false, kChain, "127.0.0.1", "", invalid},
      {"NoChecksAcceptAnything", node1, false, CASS_SSL_VERIFY_NONE, "127.0.0.1", "", ok},
      {"IdentityImpliesChainCheck", node1, false, CASS_SSL_VERIFY_PEER_IDENTITY, "127.0.0.1", "",
       invalid},
      {"DnsIdentityImpliesChainCheck", node1, false, CASS_SSL_VERIFY_PEER_IDENTITY_DNS, "127.0.0.1",
       "node1.example.com", invalid},
      {"AddressMatches", node1, true, kIp, "127.0.0.1", "", ok},
      {"AddressMismatch", node1, true, kIp, "127.0.0.2", "", mismatch},
      {"Ipv6AddressMatches", spec_of({}, {}, {"::1"}), true, kIp, "::1", "", ok},
      {"AddressNeverMatchesCommonName", spec_of({"127.0.0.1"}, {}, {}), true, kIp, "127.0.0.1", "",
       mismatch},
      {"AddressIgnoresDnsEntries", spec_of({"127.0.0.1"}, {"127.0.0.1"}, {}), true, kIp,
       "127.0.0.1", "", mismatch},
      {"MalformedAddressEntry", spec_of({}, {}, {}, {std::string("\x7f\0\0\x01\x01", 5)}), true,
       kIp, "127.0.0.1", "", invalid},
      {"DnsMatches", node1, true, kDns, "127.0.0.9", "node1.example.com", ok},
      {"DnsWildcard", spec_of({}, {"*.example.com"}, {}), true, kDns, "127.0.0.1",
       "NODE7.example.com", ok},
      {"DnsMismatch", node1, true, kDns, "127.0.0.1", "node2.example.com", mismatch},
      {"DnsWithoutResolvedName", node1, true, kDns, "127.0.0.1", "", mismatch},
      {"DnsFallsBackToCommonName", spec_of({"node1.example.com"}, {}, {}), true, kDns, "127.0.0.1",
       "node1.example.com", ok},
      {"DnsSecondCommonName", spec_of({"first.example.com", "node1.example.com"}, {}, {}), true,
       kDns, "127.0.0.1", "node1.example.com", ok},
      {"DnsIgnoresCommonNameWhenSanPresent",
       spec_of({"node1.example.com"}, {"other.example.com"}, {}), true, kDns, "127.0.0.1",
       "node1.example.com", mismatch},
      {"DnsEmbeddedNulIsMalformed",
       spec_of({}, {std::string("node1.example.com\0.evil.com", 26)}, {}), true, kDns, "127.0.0.1",
       "node1.example.com", invalid},
      {"AddressCheckWinsOverDns", node1, true,
       kChain | CASS_SSL_VERIFY_PEER_IDENTITY | CASS_SSL_VERIFY_PEER_IDENTITY_DNS, "127.0.0.1",
       "wrong.example.com", ok},
  };
}

class VerifyTest : public ::testing::TestWithParam<VerifyRow> {};

TEST_P(VerifyTest, ChecksPeer) {
  const VerifyRow& row = GetParam();
  TestKey key = TestKey::generate();
  TestCert cert = row.signed_by_ca ? TestCert::issue(row.spec, key, &pki().ca, &pki().ca_key)
                                   : TestCert::issue(row.spec, key);
  MemoryTlsServer server(cert, key);
  ClientContext client(row.flags);
  std::unique_ptr<cass::SslSession> session = client.session(row.host_ip, row.hostname);
  ASSERT_TRUE(server.handshake(session.get())) << session->error_message() << server.error();
  ASSERT_TRUE(session->is_handshake_done());
  session->verify();
  EXPECT_EQ(row.expected, session->error_code()) << session->error_message();
  if (row.expected == CASS_ERROR_SSL_CERTIFICATE_DOES_NOT_MATCH_HOST_OR_IP_ADDRESS) {
    EXPECT_EQ("Peer certificate subject name does not match", session->error_message());
  }
  if (row.expected == CASS_ERROR_SSL_INVALID_PEER_CERTIFICATE) {
    EXPECT_FALSE(session->error_message().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, VerifyTest, ::testing::ValuesIn(verify_rows()),
                         [](const ::testing::TestParamInfo<VerifyRow>& info) {
                           return info.param.name;
                         });

TEST(SslVerifyTest, MessagesOfChainAndMalformedFailures) {
  TestKey key = TestKey::generate();
  MemoryTlsServer self_signed(TestCert::issue(spec_of({"x"}, {}, {"127.0.0.1"}), key), key);
  ClientContext client(kIp);
  std::unique_ptr<cass::SslSession> session = client.session();
  ASSERT_TRUE(self_signed.handshake(session.get()));
  session->verify();
  EXPECT_EQ(X509_verify_cert_error_string(X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT),
            session->error_message());

  CertSpec malformed = spec_of({}, {}, {}, {std::string("\x01\x02\x03", 3)});
  MemoryTlsServer bad_name(TestCert::issue(malformed, key, &pki().ca, &pki().ca_key), key);
  session = client.session();
  ASSERT_TRUE(bad_name.handshake(session.get()));
  session->verify();
  EXPECT_EQ("Peer certificate has malformed name field(s)", session->error_message());
}

// ---- Loading certificates and keys

class LogCapture {
public:
  LogCapture() { cass_log_set_callback(on_log, this); }
  ~LogCapture() { cass_log_set_callback(nullptr, nullptr); }
  std::vector<std::string> messages;

private:
  static void on_log(const CassLogMessage* message, void* data) {
    static_cast<LogCapture*>(data)->messages.push_back(message->message);
  }
};

bool any_starts_with(const std::vector<std::string>& messages, const std::string& prefix) {
  for (const std::string& m : messages) {
    if (m.compare(0, prefix.size(), prefix) == 0) return true;
  }
  return false;
}

int extra_chain_count(SSL_CTX* ctx) {
  STACK_OF(X509)* chain = nullptr;
  SSL_CTX_get_extra_chain_certs(ctx, &chain);
  return chain != nullptr ? sk_X509_num(chain) : 0;
}

TEST(SslLoadTest, TrustedCertificates) {
  LogCapture logs;
  ClientContext client;
  EXPECT_EQ(CASS_OK, cass_ssl_add_trusted_cert(client.ssl, pki().server.pem().c_str()));
  EXPECT_EQ(CASS_ERROR_SSL_UNABLE_TO_LOAD_CERTIFICATE,
            cass_ssl_add_trusted_cert(client.ssl, "not a certificate"));
  EXPECT_TRUE(any_starts_with(logs.messages, "Unable to load certificate: "));
  std::string pem = pki().ca.pem();
  EXPECT_EQ(CASS_ERROR_SSL_UNABLE_TO_LOAD_CERTIFICATE,
            cass_ssl_add_trusted_cert_n(client.ssl, pem.data(), pem.size() / 2));
  EXPECT_EQ(CASS_ERROR_SSL_UNABLE_TO_LOAD_CERTIFICATE,
            cass_ssl_add_trusted_cert(client.ssl, nullptr));
  EXPECT_EQ(CASS_ERROR_LIB_BAD_PARAMETERS, cass_ssl_add_trusted_cert(nullptr, pem.c_str()));
}

struct ClientIdentity {
  TestKey intermediate_key;
  TestCert intermediate;
  TestKey key;
  TestCert leaf;

  explicit ClientIdentity(TestKey::Kind kind = TestKey::P256, size_t padding_names = 0) {
    CertSpec intermediate_spec = CertSpec::ca("qor test intermediate");
    CertSpec leaf_spec = spec_of({"client"}, {}, {});
    // Padding names make certificates large (a chain bigger than one TLS record).
    for (size_t i = 0; i < padding_names; ++i) {
      std::string name = "padding-" + std::to_string(i) + ".client.example.com";
      intermediate_spec.dns_names.push_back(name);
      leaf_spec.dns_names.push_back(name);
    }
    intermediate_key = TestKey::generate();
    intermediate = TestCert::issue(intermediate_spec, intermediate_key, &pki().ca, &pki().ca_key);
    key = TestKey::generate(kind);
    leaf = TestCert::issue(leaf_spec, key, &intermediate, &intermediate_key);
  }

  std::string chain_pem() const { return leaf.pem() + intermediate.pem(); }
};

TEST(SslLoadTest, CertificateChains) {
  LogCapture logs;
  ClientContext client;
  ClientIdentity identity;
  SSL_CTX* ctx = client.ssl_ctx();

  std::string three = identity.chain_pem() + pki().ca.pem();
  ASSERT_EQ(CASS_OK, cass_ssl_set_cert(client.ssl, three.c_str()));
  EXPECT_EQ(0, X509_cmp(identity.leaf.get(), SSL_CTX_get0_certificate(ctx)));
  EXPECT_EQ(2, extra_chain_count(ctx));

  // Text after the last certificate that is not another certificate ends the chain.
  std::string trailing = identity.chain_pem() + "# end of chain\n";
  ASSERT_EQ(CASS_OK, cass_ssl_set_cert(client.ssl, trailing.c_str()));
  EXPECT_EQ(1, extra_chain_count(ctx));

  // A damaged certificate in the chain fails the whole chain and leaves the context as it was.
  std::string damaged_intermediate = identity.intermediate.pem();
  damaged_intermediate[80] = '!';
  std::string damaged = pki().server.pem() + damaged_intermediate;
  EXPECT_EQ(CASS_ERROR_SSL_UNABLE_TO_LOAD_CERTIFICATE,
            cass_ssl_set_cert(client.ssl, damaged.c_str()));
  EXPECT_TRUE(any_starts_with(logs.messages, "Unable to load certificate chain: "));
  EXPECT_EQ(0, X509_cmp(identity.leaf.get(), SSL_CTX_get0_certificate(ctx)));
  EXPECT_EQ(1, extra_chain_count(ctx));

  EXPECT_EQ(CASS_ERROR_SSL_UNABLE_TO_LOAD_CERTIFICATE, cass_ssl_set_cert(client.ssl, "garbage"));
  EXPECT_EQ(CASS_ERROR_SSL_UNABLE_TO_LOAD_CERTIFICATE, cass_ssl_set_cert_n(client.ssl, "", 0));
}

struct KeyRow {
  const char* name;
  TestKey::Kind kind;
  const char* encrypt_with;
  const char* password; // null: none given
  bool matching;
  CassError expected;
};

class SslKeyTest : public ::testing::TestWithParam<KeyRow> {};

TEST_P(SslKeyTest, LoadsPrivateKey) {
  const KeyRow& row = GetParam();
  ClientIdentity identity(row.kind);
  ClientContext client;
  ASSERT_EQ(CASS_OK, cass_ssl_set_cert(client.ssl, identity.chain_pem().c_str()));
  TestKey key = row.matching ? identity.key : TestKey::generate(row.kind);
  std::string pem = key.pem(row.encrypt_with);
  EXPECT_EQ(row.expected, cass_ssl_set_private_key(client.ssl, pem.c_str(), row.password));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SslKeyTest,
    ::testing::Values(
        KeyRow{"PlainP256", TestKey::P256, "", nullptr, true, CASS_OK},
        KeyRow{"PlainRsa", TestKey::RSA2048, "", nullptr, true, CASS_OK},
        KeyRow{"EncryptedRightPassword", TestKey::P256, "s3cret", "s3cret", true, CASS_OK},
        KeyRow{"EncryptedRsaRightPassword", TestKey::RSA2048, "s3cret", "s3cret", true, CASS_OK},
        KeyRow{"EncryptedWrongPassword", TestKey::P256, "s3cret", "wrong", true,
               CASS_ERROR_SSL_UNABLE_TO_LOAD_PRIVATE_KEY},
        KeyRow{"EncryptedNoPassword", TestKey::P256, "s3cret", nullptr, true,
               CASS_ERROR_SSL_UNABLE_TO_LOAD_PRIVATE_KEY},
        KeyRow{"KeyOfAnotherCertificate", TestKey::P256, "", nullptr, false,
               CASS_ERROR_SSL_UNABLE_TO_LOAD_PRIVATE_KEY}),
    [](const ::testing::TestParamInfo<KeyRow>& info) { return info.param.name; });

TEST(SslLoadTest, GarbageKey) {
  LogCapture logs;
  ClientContext client;
  EXPECT_EQ(CASS_ERROR_SSL_UNABLE_TO_LOAD_PRIVATE_KEY,
            cass_ssl_set_private_key(client.ssl, "-----BEGIN PRIVATE KEY-----\nAAAA\n", ""));
  EXPECT_TRUE(any_starts_with(logs.messages, "Unable to load private key: "));
  EXPECT_EQ(CASS_ERROR_SSL_UNABLE_TO_LOAD_PRIVATE_KEY,
            cass_ssl_set_private_key(client.ssl, nullptr, nullptr));
  EXPECT_EQ(CASS_ERROR_LIB_BAD_PARAMETERS, cass_ssl_set_private_key(nullptr, "x", "y"));
}

// ---- Sessions

TEST(SslContextTest, FlagsVersionsAndLifetime) {
  CassSsl* ssl = cass_ssl_new_no_lib_init();
  ASSERT_NE(nullptr, ssl);
  cass::SslContext* context = cass::to_ssl_context(ssl);
  EXPECT_EQ(CASS_SSL_VERIFY_PEER_CERT, context->verify_flags());
  EXPECT_EQ(TLS1_2_VERSION,
            SSL_CTX_get_min_proto_version(static_cast<cass::OpenSslContext*>(context)->ssl_ctx()));

  // A session keeps the flags it was made with; a later change is for later sessions.
  std::unique_ptr<cass::SslSession> before(context->create_session(make_host("127.0.0.1", "")));
  cass_ssl_set_verify_flags(ssl, CASS_SSL_VERIFY_NONE);
  std::unique_ptr<cass::SslSession> after(context->create_session(make_host("127.0.0.1", "")));
  EXPECT_EQ(CASS_SSL_VERIFY_PEER_CERT, before->verify_flags());
  EXPECT_EQ(CASS_SSL_VERIFY_NONE, after->verify_flags());

  // A session outlives the caller's context handle.
  cass_ssl_free(ssl);
  MemoryTlsServer server(pki().server, pki().server_key);
  ASSERT_TRUE(server.handshake(after.get())) << after->error_message();
  after->verify();
  EXPECT_FALSE(after->has_error());
  cass_ssl_free(nullptr);
}

// Moves `data` from the client to the server the way a connection does: 8192-byte plaintext
// chunks, then everything in the outgoing buffer.
std::string client_to_server(cass::SslSession* client, MemoryTlsServer& server,
                             const std::string& data) {
  for (size_t offset = 0; offset < data.size(); offset += 8192) {
    size_t n = std::min<size_t>(8192, data.size() - offset);
    EXPECT_EQ(static_cast<int>(n), client->encrypt(data.data() + offset, n));
  }
  server.exchange(client);
  return server.read_all();
}

std::string server_to_client(cass::SslSession* client, MemoryTlsServer& server,
                             const std::string& data) {
  EXPECT_TRUE(server.write(data));
  server.exchange(client);
  std::string received;
  char block[8192];
  int n;
  while ((n = client->decrypt(block, sizeof(block))) > 0)
    received.append(block, n);
  EXPECT_FALSE(client->has_error()) << client->error_message();
  return received;
}

class SslVersionTest : public ::testing::TestWithParam<int> {};

TEST_P(SslVersionTest, HandshakeAndOneMegabyteEachWay) {
  MemoryTlsServer::Options options;
  options.min_version = GetParam();
  options.max_version = GetParam();
  MemoryTlsServer server(pki().server, pki().server_key, {}, options);
  ClientContext client(kIp);
  std::unique_ptr<cass::SslSession> session = client.session();
  ASSERT_TRUE(server.handshake(session.get())) << session->error_message() << server.error();
  session->verify();
  ASSERT_FALSE(session->has_error()) << session->error_message();
  EXPECT_EQ(GetParam(), SSL_version(static_cast<cass::OpenSslSession*>(session.get())->ssl()));

  std::string data(1024 * 1024, '\0');
  for (size_t i = 0; i < data.size(); ++i)
    data[i] = static_cast<char>((i * 7919) >> 3);
  EXPECT_TRUE(client_to_server(session.get(), server, data) == data);
  EXPECT_TRUE(server_to_client(session.get(), server, data) == data);
}

INSTANTIATE_TEST_SUITE_P(Versions, SslVersionTest,
                         ::testing::Values(TLS1_2_VERSION, TLS1_3_VERSION),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param == TLS1_2_VERSION ? "Tls12" : "Tls13";
                         });

// The client's certificate flight is larger than one ring segment; sending everything pending
// after each step gets it across whole.
TEST(SslSessionTest, ClientChainLargerThanOneSegment) {
  ClientIdentity identity(TestKey::P256, 600);
  ClientContext client;
  ASSERT_EQ(CASS_OK, cass_ssl_set_cert(client.ssl, identity.chain_pem().c_str()));
  ASSERT_EQ(CASS_OK, cass_ssl_set_private_key(client.ssl, identity.key.pem().c_str(), ""));

  MemoryTlsServer::Options options;
  options.client_ca = &pki().ca;
  MemoryTlsServer server(pki().server, pki().server_key, {}, options);
  std::unique_ptr<cass::SslSession> session = client.session();
  ASSERT_TRUE(server.handshake(session.get())) << session->error_message() << server.error();
  EXPECT_GT(server.largest_client_flight(), cass::RingBuffer::SEGMENT_SIZE);
  EXPECT_EQ(X509_V_OK, SSL_get_verify_result(server.ssl()));
  X509* peer = SSL_get1_peer_certificate(server.ssl());
  ASSERT_NE(nullptr, peer);
  EXPECT_EQ(0, X509_cmp(identity.leaf.get(), peer));
  X509_free(peer);
  EXPECT_EQ("ping", client_to_server(session.get(), server, "ping"));
}

// Decrypting can make the library write: a TLS 1.2 renegotiation asked for by the node makes the
// client answer from inside decrypt. That output waits in the outgoing buffer; once sent, the
// renegotiation completes and data flows on.
TEST(SslSessionTest, OutputProducedWhileDecrypting) {
  MemoryTlsServer::Options options;
  options.max_version = TLS1_2_VERSION;
  MemoryTlsServer server(pki().server, pki().server_key, {}, options);
  ClientContext client;
  std::unique_ptr<cass::SslSession> session = client.session();
  ASSERT_TRUE(server.handshake(session.get()));

  ASSERT_EQ(1, SSL_renegotiate(server.ssl()));
  SSL_do_handshake(server.ssl()); // writes the hello request
  server.exchange(session.get());
  char block[8192];
  EXPECT_LE(session->decrypt(block, sizeof(block)), 0);
  EXPECT_FALSE(session->has_error()) << session->error_message();
  EXPECT_GT(session->outgoing().length(), 0u); // a new client hello

  for (int round = 0; round < 10 && SSL_renegotiate_pending(server.ssl()); ++round) {
    server.exchange(session.get());
    EXPECT_EQ("", server.read_all());
    server.exchange(session.get());
    EXPECT_LE(session->decrypt(block, sizeof(block)), 0);
    ASSERT_FALSE(session->has_error()) << session->error_message();
  }
  EXPECT_FALSE(SSL_renegotiate_pending(server.ssl()));
  EXPECT_EQ("ping", client_to_server(session.get(), server, "ping"));
  EXPECT_EQ("pong", server_to_client(session.get(), server, "pong"));
}

// A damaged record fails decrypt with a protocol error, and the alert the library wrote for the
// node is in the outgoing buffer.
TEST(SslSessionTest, DamagedRecordIsAProtocolErrorWithAnAlert) {
  MemoryTlsServer server(pki().server, pki().server_key);
  ClientContext client;
  std::unique_ptr<cass::SslSession> session = client.session();
  ASSERT_TRUE(server.handshake(session.get()));
  EXPECT_EQ("", server_to_client(session.get(), server, ""));
  session->outgoing().reset();

  ASSERT_TRUE(server.write("payload"));
  session->incoming().reset();
  server.exchange(session.get());
  std::string record(session->incoming().length(), '\0');
  session->incoming().read(&record[0], record.size());
  record[record.size() - 3] ^= 0x40;
  session->incoming().write(record.data(), record.size());

  char block[8192];
  EXPECT_LE(session->decrypt(block, sizeof(block)), 0);
  EXPECT_EQ(CASS_ERROR_SSL_PROTOCOL_ERROR, session->error_code());
  EXPECT_FALSE(session->error_message().empty());
  EXPECT_GT(session->outgoing().length(), 0u);
}

TEST(SslSessionTest, GarbageFromTheNodeIsAProtocolError) {
  ClientContext client;
  std::unique_ptr<cass::SslSession> session = client.session();
  session->do_handshake();
  EXPECT_FALSE(session->has_error());
  EXPECT_GT(session->outgoing().length(), 0u); // the client hello
  const char garbage[] = "HTTP/1.1 400 Bad Request\r\n\r\n";
  session->incoming().write(garbage, sizeof(garbage) - 1);
  session->do_handshake();
  EXPECT_EQ(CASS_ERROR_SSL_PROTOCOL_ERROR, session->error_code());
  EXPECT_FALSE(session->error_message().empty());
  EXPECT_FALSE(session->is_handshake_done());
}

} // namespace
