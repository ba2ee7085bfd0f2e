// Authentication (password, the extended server's mechanism negotiation, scripted exchanges, v1
// credentials) and TLS (certificate naming, client certificates, versions and faults).
#include <gtest/gtest.h>

#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include "cluster.hpp"
#include "raw_client.hpp"
#include "rows.hpp"
#include "sim_test_util.hpp"

using namespace qorsim;
using namespace qorsim_test;

namespace {

// The optional lets a test send a null token, which is different on the wire from an empty one.
Bytes token_body(const std::optional<Bytes>& t) {
  Bytes b;
  Writer(&b).opt_bytes(t);
  return b;
}

// Tests that must inspect the AUTHENTICATE reply send this body through call(). The TLS tests use
// the client's own startup() instead.
Bytes startup_body() {
  Bytes b;
  Writer(&b).string_map({{"CQL_VERSION", "3.0.0"}});
  return b;
}

// Any reply other than AUTHENTICATE gives an empty string without its body being parsed, so a
// comparison with a class name fails cleanly on an ERROR or READY frame.
std::string authenticate_class(const Frame& f) {
  if (f.header.opcode != kOpAuthenticate) return "";
  Reader r(f.body);
  return r.string();
}

// Fixture for a one-node cluster. A test fills in a NodeConfig, calls start(), then opens as many
// clients as it needs with connect(). Tests that loop over configurations shut the current cluster
// down before they call start() again, which replaces cluster_.
class SecurityTest : public ::testing::Test {
protected:
  // A failed ASSERT in here returns from start() only; the calling test carries on and has the
  // failure recorded against it.
  void start(NodeConfig node) {
    ClusterConfig config;
    config.nodes = 1;
    config.node_configs = {std::move(node)};
    cluster_ = std::make_unique<Cluster>(config);
    std::string error;
    ASSERT_TRUE(cluster_->start(&error)) << error;
  }
  // The null check covers a test that ends before start(). Tests that shut their last cluster down
  // themselves come through here as well, so shutdown() is called twice on that cluster.
  void TearDown() override {
    if (cluster_) cluster_->shutdown();
  }
  // Opens the connection and sends no STARTUP, so the caller decides whether an authentication
  // exchange or a TLS handshake comes first. A failed connect is recorded, and the client is still
  // returned.
  std::unique_ptr<RawClient> connect(int version = 4) {
    auto c = std::make_unique<RawClient>(version);
    EXPECT_TRUE(c->connect(cluster_->address(1), cluster_->port()));
    return c;
  }
  std::unique_ptr<Cluster> cluster_;
};

// SASL PLAIN layout with an empty authorization id: NUL, user, NUL, password. plain("alice",
// "s3cret") is 1 + 5 + 1 + 6 = 13 bytes. The NULs are built with Bytes(1, '\0') because a "\0"
// literal would be read as an empty C string.
Bytes plain(const std::string& user, const std::string& password) {
  return Bytes(1, '\0') + user + Bytes(1, '\0') + password;
}

TEST_F(SecurityTest, PasswordAuthenticatorAnswersEverySuccessTokenForm) {
  // The expected bodies are CQL [bytes] values: length -1 for null, length 0 for empty, and length
  // 3 followed by 746f6b, which is "tok".
  struct Case {
    AuthConfig::SuccessToken form;
    const char* body_hex;
  } cases[] = {{AuthConfig::kNullToken, "ffffffff"},
               {AuthConfig::kEmptyToken, "00000000"},
               {AuthConfig::kTokenBytes, "00000003746f6b"}};
  for (const Case& tc : cases) {
    NodeConfig node;
    node.auth.mode = AuthConfig::kPassword;
    node.auth.username = "alice";
    node.auth.password = "s3cret";
    node.auth.success = tc.form;
    // Set for all three forms, so the first two cases also show that the chosen form, not the
    // presence of these bytes, decides what is sent.
    node.auth.success_token = "tok";
    start(node);
    auto c = connect();
    Frame auth = c->call(kOpStartup, startup_body());
    EXPECT_EQ(authenticate_class(auth), "org.apache.cassandra.auth.PasswordAuthenticator");
    // Nothing else is served until the exchange is done.
    EXPECT_EQ(error_code(c->call(kOpQuery, query_body("SELECT * FROM system.local", 4))),
              kErrProtocol);
    // This goes out on the connection that has just received the protocol error, so the refused
    // query must neither close it nor end the pending exchange.
    Frame ok = c->call(kOpAuthResponse, token_body(plain("alice", "s3cret")));
    EXPECT_EQ(ok.header.opcode, kOpAuthSuccess);
    EXPECT_EQ(hex(ok.body), tc.body_hex);
    EXPECT_EQ(c->call(kOpQuery, query_body("SELECT key FROM system.local", 4)).header.opcode,
              kOpResult);
    // The token is in the request log.
    bool logged = false;
    // Other requests are logged too, so the loop looks for one match among them. auth_token is
    // optional and is tested before it is dereferenced.
    for (const auto& e : cluster_->log(1))
      logged = logged || (e.opcode == kOpAuthResponse && e.auth_token &&
                          *e.auth_token == plain("alice", "s3cret"));
    EXPECT_TRUE(logged);
    cluster_->shutdown();
  }
}

TEST_F(SecurityTest, WrongOrMalformedCredentialsAreBadCredentials) {
  NodeConfig node;
  // No user name or password is set here, so the node's defaults apply.
  node.auth.mode = AuthConfig::kPassword;
  start(node);
  // Each token is wrong in one way: a bad password, an empty user, an empty password, and no NUL
  // separators. The error code is the same for all four, so the message is what tells them apart.
  // Empty parts are reported as null.
  struct Case {
    Bytes token;
    const char* message;
  } cases[] = {
      {plain("cassandra", "wrong"), "Provided username cassandra and/or password are incorrect"},
      {plain("", "x"), "Authentication ID must not be null"},
      {plain("cassandra", ""), "Password must not be null"},
      {Bytes("no separators"), "Failed to parse the SASL PLAIN token"}};
  for (const Case& tc : cases) {
    // A new connection for each token keeps one failed exchange from affecting the next case.
    auto c = connect();
    c->call(kOpStartup, startup_body());
    Frame f = c->call(kOpAuthResponse, token_body(tc.token));
    EXPECT_EQ(error_code(f), 0x0100);
    EXPECT_EQ(error_message(f), tc.message);
  }
}

TEST_F(SecurityTest, ProtocolOneSendsCredentials) {
  // Protocol v1 needs an older release, since later major releases of Cassandra dropped it.
  NodeConfig node = NodeConfig::for_release("2.2.19");
  node.auth.mode = AuthConfig::kPassword;
  start(node);
  for (bool good : {true, false}) {
    auto c = connect(1);
    EXPECT_EQ(authenticate_class(c->call(kOpStartup, startup_body())),
              "org.apache.cassandra.auth.PasswordAuthenticator");
    Bytes creds;
    // Version 1 has no SASL tokens. The login travels as a string map in a CREDENTIALS request,
    // and success is answered with READY instead of AUTH_SUCCESS.
    Writer(&creds).string_map({{"username", "cassandra"}, {"password", good ? "cassandra" : "x"}});
    Frame f = c->call(kOpCredentials, creds);
    if (good)
      EXPECT_EQ(f.header.opcode, kOpReady);
    else
      EXPECT_EQ(error_code(f), 0x0100);
  }
}

TEST_F(SecurityTest, ExtendedServerNegotiatesThePlainMechanism) {
  NodeConfig node;
  node.auth.mode = AuthConfig::kQor;
  start(node);
  auto c = connect();
  std::string cls = authenticate_class(c->call(kOpStartup, startup_body()));
  EXPECT_EQ(cls, "com.halvorne.nqb.cassandra.auth.QorAuthenticator");
  EXPECT_EQ(cls.size(), 48u);
  // The first AUTH_RESPONSE carries only the mechanism name. The PLAIN token may follow once the
  // server has answered with its challenge.
  Frame challenge = c->call(kOpAuthResponse, token_body(Bytes("PLAIN")));
  EXPECT_EQ(challenge.header.opcode, kOpAuthChallenge);
  // "PLAIN-START" has 11 characters, hence the length 0000000b in front of it.
  EXPECT_EQ(hex(challenge.body), "0000000b" + text_hex("PLAIN-START"));
  EXPECT_EQ(c->call(kOpAuthResponse, token_body(plain("cassandra", "cassandra"))).header.opcode,
            kOpAuthSuccess);

  // A client that skips the negotiation is refused.
  auto direct = connect();
  // The credentials sent next are the ones accepted above, so the refusal can only come from the
  // missing mechanism step.
  direct->call(kOpStartup, startup_body());
  EXPECT_EQ(error_code(direct->call(kOpAuthResponse, token_body(plain("cassandra", "cassandra")))),
            0x0100);
}

TEST_F(SecurityTest, ScriptedExchangeChecksEveryToken) {
  NodeConfig node;
  node.auth.mode = AuthConfig::kScripted;
  node.auth.authenticator = "com.example.Custom";
  // Each step holds the token expected from the client, the kind of reply and the reply's token.
  // In the second step the first nullopt accepts any token, while the other makes the challenge
  // token null.
  node.auth.script = {AuthStep{Bytes("hello"), AuthStep::kChallenge, Bytes("c1"), ""},
                      AuthStep{std::nullopt, AuthStep::kChallenge, std::nullopt, ""},
                      AuthStep{Bytes("last"), AuthStep::kSuccess, Bytes(), ""}};
  start(node);
  auto c = connect();
  EXPECT_EQ(authenticate_class(c->call(kOpStartup, startup_body())), "com.example.Custom");
  Frame f1 = c->call(kOpAuthResponse, token_body(Bytes("hello")));
  EXPECT_EQ(f1.header.opcode, kOpAuthChallenge);
  // Length 2, then 63 31 for "c1".
  EXPECT_EQ(hex(f1.body), "000000026331");
  Frame f2 = c->call(kOpAuthResponse, token_body(std::nullopt)); // anything goes here
  EXPECT_EQ(hex(f2.body), "ffffffff");
  EXPECT_EQ(c->call(kOpAuthResponse, token_body(Bytes("last"))).header.opcode, kOpAuthSuccess);

  auto wrong = connect();
  wrong->call(kOpStartup, startup_body());
  // The first step expects "hello", so "bye" ends in an error and not in a challenge.
  EXPECT_EQ(error_code(wrong->call(kOpAuthResponse, token_body(Bytes("bye")))), 0x0100);
}

// ---- TLS ----

struct CtxFree {
  // An SSL_CTX is reference counted: an SSL object made from it holds its own reference, so this
  // drops only the one the test owns.
  void operator()(SSL_CTX* c) const { SSL_CTX_free(c); }
};
using CtxPtr = std::unique_ptr<SSL_CTX, CtxFree>;

// Builds a client context that trusts the given CA. An empty ip or host leaves that name check
// out, and with both empty only the certificate chain is verified.
CtxPtr client_context(const std::string& ca_pem, const std::string& ip = "",
                      const std::string& host = "") {
  CtxPtr ctx(SSL_CTX_new(TLS_client_method()));
  X509_STORE* store = SSL_CTX_get_cert_store(ctx.get());
  BIO* bio = BIO_new_mem_buf(ca_pem.data(), static_cast<int>(ca_pem.size()));
  X509* ca = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
  // The store takes its own reference to the certificate, which is why it can be freed right
  // after.
  X509_STORE_add_cert(store, ca);
  X509_free(ca);
  BIO_free(bio);
  // Without this an OpenSSL client completes the handshake even when verification fails, and the
  // naming cases could not tell good certificates from bad ones.
  SSL_CTX_set_verify(ctx.get(), SSL_VERIFY_PEER, nullptr);
  // A get0 function lends the pointer: the context keeps ownership, so it must not be freed here.
  X509_VERIFY_PARAM* param = SSL_CTX_get0_param(ctx.get());
  if (!ip.empty()) X509_VERIFY_PARAM_set1_ip_asc(param, ip.c_str());
  if (!host.empty()) X509_VERIFY_PARAM_set1_host(param, host.c_str(), 0);
  return ctx;
}

// Loads a certificate and its key into the context. Returns false when either PEM cannot be read,
// including when the password does not decrypt the key, or when OpenSSL rejects one of them.
bool use_client_cert(SSL_CTX* ctx, const CertAndKey& ck, const std::string& password) {
  BIO* bio = BIO_new_mem_buf(ck.cert_pem.data(), static_cast<int>(ck.cert_pem.size()));
  X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  bio = BIO_new_mem_buf(ck.key_pem.data(), static_cast<int>(ck.key_pem.size()));
  // With no callback given, OpenSSL takes the last argument as the NUL-terminated password.
  EVP_PKEY* key =
      PEM_read_bio_PrivateKey(bio, nullptr, nullptr, const_cast<char*>(password.c_str()));
  BIO_free(bio);
  // The null checks come first so that a failed parse leaves the context untouched. The
  // certificate goes in before the key, which lets OpenSSL reject a key that does not belong to
  // it.
  bool ok = cert && key && SSL_CTX_use_certificate(ctx, cert) == 1 &&
            SSL_CTX_use_PrivateKey(ctx, key) == 1;
  // The context holds its own references by now. Both free functions accept null, so the failure
  // path needs no branch.
  X509_free(cert);
  EVP_PKEY_free(key);
  return ok;
}

std::shared_ptr<TlsConfig> node_tls(const TestCa& ca, CertNaming naming = CertNaming::kNodeIp) {
  auto tls = std::make_shared<TlsConfig>();
  CertAndKey ck = ca.issue(cert_request_for(naming, "127.0.0.1"));
  tls->cert_pem = ck.cert_pem;
  tls->key_pem = ck.key_pem;
  return tls;
}

TEST_F(SecurityTest, TlsNodeServesCqlAndEachCertificateNamingVerifiesAsItShould) {
  TestCa ca;
  struct Case {
    CertNaming naming;
    bool ip_check_passes;   // verified against 127.0.0.1
    bool host_check_passes; // verified against "localhost"
  } cases[] = {
      {CertNaming::kNodeIp, true, false},       {CertNaming::kOtherIp, false, false},
      {CertNaming::kLocalhostDns, false, true}, {CertNaming::kCommonNameOnly, false, false},
      {CertNaming::kWildcard, false, false},    {CertNaming::kSelfSigned, false, false}};
  for (const Case& tc : cases) {
    SCOPED_TRACE(static_cast<int>(tc.naming));
    NodeConfig node;
    node.tls = node_tls(ca, tc.naming);
    start(node);
    for (bool by_ip : {true, false}) {
      CtxPtr ctx = by_ip ? client_context(ca.cert_pem(), "127.0.0.1")
                         : client_context(ca.cert_pem(), "", "localhost");
      auto c = connect();
      std::string error;
      bool ok = c->start_tls(ctx.get(), &error);
      EXPECT_EQ(ok, by_ip ? tc.ip_check_passes : tc.host_check_passes) << error;
      // CQL is tried only over a handshake that succeeded, to show that the encrypted connection
      // carries requests.
      if (ok) {
        EXPECT_TRUE(c->startup());
        EXPECT_EQ(c->call(kOpQuery, query_body("SELECT key FROM system.local", 4)).header.opcode,
                  kOpResult);
      }
    }
    // Without any name check the chain alone decides.
    CtxPtr chain_only = client_context(ca.cert_pem());
    auto c = connect();
    // Separates the reasons for failure: kOtherIp, kCommonNameOnly and kWildcard pass here, so
    // only their names were wrong above, while kSelfSigned fails on the chain itself.
    EXPECT_EQ(c->start_tls(chain_only.get()), tc.naming != CertNaming::kSelfSigned);
    cluster_->shutdown();
  }
}

TEST_F(SecurityTest, ClientCertificateWithAnEncryptedKeyIsRequired) {
  TestCa ca;
  NodeConfig node;
  auto tls = node_tls(ca);
  // Giving the node a client CA is what makes it demand a client certificate. The same CA signs
  // both sides here.
  tls->client_ca_pem = ca.cert_pem();
  node.tls = tls;
  start(node);

  CertRequest client_req;
  client_req.common_name = "qor client";
  CertAndKey client = ca.issue(client_req, "key-pass");
  // Proves that the key really is encrypted; otherwise the wrong password below would test
  // nothing.
  EXPECT_NE(client.key_pem.find("ENCRYPTED PRIVATE KEY"), std::string::npos);

  CtxPtr without = client_context(ca.cert_pem(), "127.0.0.1");
  auto c1 = connect();
  // TLS 1.3 reports the refusal after the client's side of the handshake is done.
  EXPECT_FALSE(c1->start_tls(without.get()) && c1->startup());

  CtxPtr with = client_context(ca.cert_pem(), "127.0.0.1");
  // The key fails to decrypt before anything is stored in the context, so the same context can be
  // used again with the right password.
  EXPECT_FALSE(use_client_cert(with.get(), client, "wrong password"));
  ASSERT_TRUE(use_client_cert(with.get(), client, "key-pass"));
  auto c2 = connect();
  ASSERT_TRUE(c2->start_tls(with.get()));
  EXPECT_TRUE(c2->startup());
}

TEST_F(SecurityTest, VersionLimitsAndFaults) {
  TestCa ca;
  {
    NodeConfig node;
    auto tls = node_tls(ca);
    // Only the node is limited. The client context sets no maximum, so the negotiated version
    // shows that the node's cap took effect.
    tls->max_version = TLS1_2_VERSION;
    node.tls = tls;
    start(node);
    CtxPtr ctx = client_context(ca.cert_pem(), "127.0.0.1");
    auto c = connect();
    ASSERT_TRUE(c->start_tls(ctx.get()));
    EXPECT_EQ(SSL_version(c->ssl()), TLS1_2_VERSION);
    EXPECT_TRUE(c->startup());
    cluster_->shutdown();
  }
  // The first two faults break the handshake itself. The third lets it finish, so its effect shows
  // only when the client tries to start CQL.
  struct Case {
    TlsConfig::Fault fault;
    bool handshake_completes;
  } cases[] = {{TlsConfig::kAbortHandshake, false},
               {TlsConfig::kPlainCql, false},
               {TlsConfig::kGarbageAfterHandshake, true}};
  for (const Case& tc : cases) {
    SCOPED_TRACE(static_cast<int>(tc.fault));
    NodeConfig node;
    auto tls = node_tls(ca);
    tls->fault = tc.fault;
    node.tls = tls;
    start(node);
    CtxPtr ctx = client_context(ca.cert_pem(), "127.0.0.1");
    auto c = connect();
    bool handshake = c->start_tls(ctx.get());
    EXPECT_EQ(handshake, tc.handshake_completes);
    if (handshake) {
      EXPECT_FALSE(c->startup()); // what follows the handshake is no TLS record
    }
    if (tc.fault == TlsConfig::kPlainCql) {
      // A second connection is needed, because the first has already sent TLS bytes to a node that
      // does not speak TLS.
      auto p = connect();
      EXPECT_TRUE(p->startup()); // the node speaks plain CQL
    }
    cluster_->shutdown();
  }
}

} // namespace
