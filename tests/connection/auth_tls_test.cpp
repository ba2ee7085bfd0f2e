// Authentication during start-up (plain text in every protocol version, the external
// authenticator's callbacks, failures) and connections inside TLS with peer verification.
#include "connection_test_support.hpp"

#include "../../tools/sim/src/tls.hpp"
#include "transport/auth.hpp"
#include "transport/external_authenticator.hpp"
#include "transport/tls/ssl.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

using namespace qor_test;
using cass::Connection;

namespace {

// The one node asks for exactly these credentials, so a test picks success, refusal or a missing
// provider by what it puts into config.
qorsim::ClusterConfig password_cluster(const std::string& user, const std::string& password) {
  qorsim::ClusterConfig cc;
  qorsim::NodeConfig node = qorsim::NodeConfig::for_release("2.2.19"); // v1 to v4
  node.auth.mode = qorsim::AuthConfig::kPassword;
  node.auth.username = user;
  node.auth.password = password;
  cc.node_configs.push_back(node);
  return cc;
}

// Returns the first match in arrival order, or null when no frame with that opcode was logged. The
// pointer leads into the caller's vector, which must stay alive and unchanged while the result is
// used.
const qorsim::LogEntry* find_opcode(const std::vector<qorsim::LogEntry>& log, uint8_t opcode) {
  for (const auto& e : log)
    if (e.opcode == opcode) return &e;
  return nullptr;
}

class PlainTextAuthTest : public ConnectionTest, public ::testing::WithParamInterface<int> {};

TEST_P(PlainTextAuthTest, Authenticates) {
  START_OR_SKIP(password_cluster("u", "p"));
  config.set_auth_provider(new cass::PlainTextAuthProvider("u", "p"));
  ASSERT_NE(nullptr, connect_and_wait(GetParam())) << listener->record.message;
  std::vector<qorsim::LogEntry> log = connection_log(*cluster, 1);
  // Version 1 of the protocol carries credentials as a string map in a CREDENTIALS request; from
  // version 2 on they travel as one opaque token in AUTH_RESPONSE. The log therefore has to be
  // searched for a different opcode.
  if (GetParam() == 1) {
    const qorsim::LogEntry* credentials = find_opcode(log, qorsim::kOpCredentials);
    ASSERT_NE(nullptr, credentials);
    // The map goes out in name order: the password before the user name.
    EXPECT_EQ(
        (std::vector<std::pair<std::string, std::string>>{{"password", "p"}, {"username", "u"}}),
        credentials->options);
  } else {
    const qorsim::LogEntry* response = find_opcode(log, qorsim::kOpAuthResponse);
    ASSERT_NE(nullptr, response);
    ASSERT_TRUE(response->auth_token.has_value());
    // The SASL PLAIN layout is an empty authorization id, NUL, user, NUL, password. The length 4
    // is needed because the text starts with a NUL and would otherwise be taken as empty.
    EXPECT_EQ(std::string("\0u\0p", 4), *response->auth_token);
  }
}

// Version 1 takes the CREDENTIALS branch, versions 2 to 4 the token branch.
INSTANTIATE_TEST_SUITE_P(Versions, PlainTextAuthTest, ::testing::Values(1, 2, 3, 4));

// The result of connect_and_wait is dropped because this start-up is meant to fail. The verdict is
// read from the listener's record, after wait_closed.
TEST_F(ConnectionTest, WrongPasswordIsAnAuthError) {
  START_OR_SKIP(password_cluster("u", "p"));
  config.set_auth_provider(new cass::PlainTextAuthProvider("u", "wrong"));
  connect_and_wait();
  wait_closed();
  EXPECT_EQ(Connection::CONNECTION_ERROR_AUTH, listener->record.error);
  // A find result of 0 means that the message starts with this text. What follows is the node's
  // own wording and is left open.
  EXPECT_EQ(0u, listener->record.message.find("Received error response '"));
}

// With no set_auth_provider call the client has nothing to answer the node's demand with. The
// failure still counts as an authentication error, with a message of the client's own instead of a
// quoted server error.
TEST_F(ConnectionTest, NoProviderForAnAuthenticatingNode) {
  START_OR_SKIP(password_cluster("u", "p"));
  connect_and_wait();
  wait_closed();
  EXPECT_EQ(Connection::CONNECTION_ERROR_AUTH, listener->record.error);
  EXPECT_EQ("Authentication required but no auth provider set", listener->record.message);
}

// Protocol 1 without a V1 authenticator falls back to AUTH_RESPONSE, which version 1 cannot
// encode: the request-callback failure of the start-up.
TEST_F(ConnectionTest, ExternalAuthenticatorAtVersion1CannotEncode) {
  START_OR_SKIP(password_cluster("u", "p"));
  // The order is initial, challenge, success, cleanup, as in ExternalAuthTest below. With all four
  // null the provider has nothing to call at any step.
  CassAuthenticatorCallbacks callbacks = {nullptr, nullptr, nullptr, nullptr};
  config.set_auth_provider(new cass::ExternalAuthProvider(&callbacks, nullptr, nullptr));
  connect_and_wait(1);
  wait_closed();
  // No credentials were refused here, since the answer could not even be encoded, so the kind is
  // GENERIC and not AUTH.
  EXPECT_EQ(Connection::CONNECTION_ERROR_GENERIC, listener->record.error);
  EXPECT_EQ("Error: 'Operation unsupported by this protocol version' (0x01000004)",
            listener->record.message);
}

// The state an external exchange keeps between its steps.
struct Exchange {
  // Counts the challenges answered so far. It is raised before use, so the first answer is "r1"
  // and the second "r2", as scripted_cluster expects.
  int step = 0;
  std::string fail_at; // "initial", "challenge" or "success"
  std::vector<std::string> challenges;
  std::string success_token;
  // The two counters keep the two lifetimes apart: cleanups belongs to the authenticator of one
  // connection, data_cleanups to the provider that config holds.
  int cleanups = 0;
  int data_cleanups = 0;
};

// Copies the provider's data pointer into the exchange data. The later token callbacks leave their
// own data argument unnamed and read the exchange data, so they work only if it survives from step
// to step.
void on_initial(CassAuthenticator* auth, void* data) {
  Exchange* exchange = static_cast<Exchange*>(data);
  cass_authenticator_set_exchange_data(auth, exchange);
  cass_authenticator_set_response(auth, "init", 4);
  // The error is set after a response is already in place, so the failing case also shows that the
  // error wins over the response.
  if (exchange->fail_at == "initial") cass_authenticator_set_error(auth, "no initial");
}

void on_challenge(CassAuthenticator* auth, void*, const char* token, size_t size) {
  // The exchange data set at the first step is still there.
  Exchange* exchange = static_cast<Exchange*>(cass_authenticator_exchange_data(auth));
  // The token comes with a size, so it is copied by length and not read up to a NUL.
  exchange->challenges.push_back(std::string(token, size));
  std::string response = "r" + std::to_string(++exchange->step);
  // Fills the response in place, the second way to answer besides the copying set_response used in
  // on_initial. The buffer holds exactly the requested bytes, with no room for a terminating NUL.
  char* out = cass_authenticator_response(auth, response.size());
  memcpy(out, response.data(), response.size());
  if (exchange->fail_at == "challenge") cass_authenticator_set_error(auth, "bad challenge");
}

void on_success(CassAuthenticator* auth, void*, const char* token, size_t size) {
  Exchange* exchange = static_cast<Exchange*>(cass_authenticator_exchange_data(auth));
  exchange->success_token.assign(token, size);
  if (exchange->fail_at == "success") cass_authenticator_set_error(auth, "bad success");
}

// Uses the provider's data and not the exchange data, so counting does not depend on what the
// earlier callbacks stored.
void on_cleanup(CassAuthenticator*, void* data) {
  ++static_cast<Exchange*>(data)->cleanups;
}

void on_data_cleanup(void* data) {
  ++static_cast<Exchange*>(data)->data_cleanups;
}

// The node's half of the dialogue: "init" is answered by challenge "c1", "r1" by challenge "c2",
// and "r2" by success with "done". The expected strings must stay in step with what on_initial and
// on_challenge send.
qorsim::ClusterConfig scripted_cluster() {
  qorsim::ClusterConfig cc;
  qorsim::NodeConfig node;
  node.auth.mode = qorsim::AuthConfig::kScripted;
  node.auth.authenticator = "com.example.TwoRounds";
  qorsim::AuthStep first;
  first.expect = std::string("init");
  first.answer = qorsim::AuthStep::kChallenge;
  first.token = std::string("c1");
  qorsim::AuthStep second;
  second.expect = std::string("r1");
  second.answer = qorsim::AuthStep::kChallenge;
  second.token = std::string("c2");
  qorsim::AuthStep third;
  third.expect = std::string("r2");
  third.answer = qorsim::AuthStep::kSuccess;
  third.token = std::string("done");
  node.auth.script = {first, second, third};
  cc.node_configs.push_back(node);
  return cc;
}

// One run of the exchange: fail_at names the callback that reports an error, and message is the
// full text the listener must then have recorded.
struct ExternalCase {
  const char* fail_at;
  const char* message; // empty: the exchange succeeds
};

class ExternalAuthTest : public ConnectionTest,
                         public ::testing::WithParamInterface<ExternalCase> {};

TEST_P(ExternalAuthTest, TwoChallengeRounds) {
  START_OR_SKIP(scripted_cluster());
  Exchange exchange;
  exchange.fail_at = GetParam().fail_at;
  CassAuthenticatorCallbacks callbacks = {on_initial, on_challenge, on_success, on_cleanup};
  // The provider keeps a plain pointer to the local exchange, so it has to be released before this
  // function returns; the end of the test does that.
  config.set_auth_provider(new cass::ExternalAuthProvider(&callbacks, on_data_cleanup, &exchange));
  connect_and_wait();
  const std::string expected = GetParam().message;
  if (expected.empty()) {
    ASSERT_TRUE(listener->record.ready) << listener->record.message;
    EXPECT_EQ((std::vector<std::string>{"c1", "c2"}), exchange.challenges);
    EXPECT_EQ("done", exchange.success_token);
    std::vector<qorsim::LogEntry> log = connection_log(*cluster, 1);
    std::vector<std::string> tokens;
    // Collects the client's side from the node's log, which proves that the tokens really crossed
    // the wire in this order and were not just produced by the callbacks.
    for (const auto& e : log)
      if (e.opcode == qorsim::kOpAuthResponse && e.auth_token) tokens.push_back(*e.auth_token);
    EXPECT_EQ((std::vector<std::string>{"init", "r1", "r2"}), tokens);
    // A successful connection stays open by itself and must be closed here, or wait_closed would
    // have nothing to wait for. The failing cases close on their own.
    listener->connection->close();
  }
  wait_closed();
  if (!expected.empty()) {
    EXPECT_EQ(Connection::CONNECTION_ERROR_AUTH, listener->record.error);
    EXPECT_EQ(expected, listener->record.message);
  }
  // The authenticator is released with the last request that carried it.
  EXPECT_EQ(1, exchange.cleanups);
  // Config drops its reference to the provider, and with the connection gone this is the last one.
  // The data cleanup therefore runs now, while exchange still exists.
  config.set_auth_provider(nullptr);
  EXPECT_EQ(1, exchange.data_cleanups);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, ExternalAuthTest,
    ::testing::Values(ExternalCase{"", ""},
                      ExternalCase{"initial", "Failed creating initial response token: no initial"},
                      ExternalCase{"challenge", "Failed evaluating challenge token: bad challenge"},
                      ExternalCase{"success", "Failed evaluating success token: bad success"}),
    [](const ::testing::TestParamInfo<ExternalCase>& info) {
      // A googletest parameter name may not be empty, so the case without a failure is called
      // "none".
      return std::string(*info.param.fail_at ? info.param.fail_at : "none");
    });

// TLS: a node with a certificate issued by a test CA, a client that trusts the CA (or not).
struct TlsCase {
  // Also the test's name suffix, so it may hold just letters, digits and underscores.
  const char* name;
  qorsim::CertNaming naming;
  qorsim::TlsConfig::Fault fault;
  CassError ssl_error; // CASS_OK: the connection becomes ready
  // The start of the expected message. It is not read when ssl_error is CASS_OK.
  const char* prefix;
};

class TlsConnectionTest : public ConnectionTest, public ::testing::WithParamInterface<TlsCase> {};

TEST_P(TlsConnectionTest, VerifiesThePeer) {
  const TlsCase& c = GetParam();
  // Held by pointer so that it can be created inside the try block and used after it. An exception
  // becomes a test failure that shows its text.
  std::unique_ptr<qorsim::TestCa> ca;
  try {
    ca.reset(new qorsim::TestCa());
  } catch (const std::exception& e) {
    FAIL() << e.what();
  }
  qorsim::CertAndKey node_cert = ca->issue(qorsim::cert_request_for(c.naming, "127.0.0.1"));
  auto tls = std::make_shared<qorsim::TlsConfig>();
  tls->cert_pem = node_cert.cert_pem;
  tls->key_pem = node_cert.key_pem;
  tls->fault = c.fault;
  qorsim::ClusterConfig cc;
  qorsim::NodeConfig node;
  node.tls = tls;
  cc.node_configs.push_back(node);
  START_OR_SKIP(cc);

  cass::SslContextPtr context = cass::SslContextFactory::create();
  ASSERT_TRUE(context);
  // The CA is trusted in every case, so a refusal comes from the node's certificate or handshake
  // and not from a missing trust anchor.
  ASSERT_EQ(CASS_OK, context->add_trusted_cert(ca->cert_pem().data(), ca->cert_pem().size()));
  // The two flags check different things: the first that the certificate chains to a trusted CA,
  // the second that it names the peer. The "other_address" certificate gets past the first and
  // fails the second.
  context->set_verify_flags(CASS_SSL_VERIFY_PEER_CERT | CASS_SSL_VERIFY_PEER_IDENTITY);
  config.set_ssl_context(context.get());

  Connection* connection = connect_and_wait();
  if (c.ssl_error == CASS_OK) {
    ASSERT_NE(nullptr, connection) << listener->record.message;
    // A request larger than a TLS record and than one encryption chunk, answered in full.
    cass::SharedRefPtr<RecordingCallback> big(new RecordingCallback(
        "SELECT release_version FROM system.local WHERE key = '" + std::string(40000, 'x') + "'"));
    cass::SharedRefPtr<RecordingCallback> small(
        new RecordingCallback("SELECT release_version FROM system.local"));
    // Both requests are written before the loop runs, so small follows big in one encrypted
    // stream. The query text of more than 40000 bytes needs at least three TLS records of at most
    // 16384 bytes, and a byte lost among them would spoil the frame of small too.
    ASSERT_TRUE(connection->write(big.get()));
    ASSERT_TRUE(connection->write(small.get()));
    ASSERT_TRUE(loop.run_until([&] { return big->done() && small->done(); }));
    EXPECT_EQ(1, big->sets);
    EXPECT_EQ(1, small->sets);
    ASSERT_TRUE(small->response);
    EXPECT_EQ(cass::CQL_OPCODE_RESULT, small->response->opcode());
    EXPECT_TRUE(connection->is_ready());
    return;
  }
  wait_closed();
  EXPECT_EQ(Connection::CONNECTION_ERROR_SSL, listener->record.error) << listener->record.message;
  // The kind says only that TLS failed; the separate ssl_error tells a bad certificate, a wrong
  // name and a broken handshake apart.
  EXPECT_EQ(c.ssl_error, listener->record.ssl_error);
  EXPECT_EQ(0u, listener->record.message.find(c.prefix)) << listener->record.message;
}

// The aborted handshake uses the same good certificate as the trusted case, so the fault alone
// makes the difference.
INSTANTIATE_TEST_SUITE_P(
    Certificates, TlsConnectionTest,
    ::testing::Values(
        TlsCase{"trusted_node_ip", qorsim::CertNaming::kNodeIp, qorsim::TlsConfig::kNone, CASS_OK,
                ""},
        TlsCase{"self_signed", qorsim::CertNaming::kSelfSigned, qorsim::TlsConfig::kNone,
                CASS_ERROR_SSL_INVALID_PEER_CERTIFICATE, "Error verifying peer certificate: "},
        TlsCase{"other_address", qorsim::CertNaming::kOtherIp, qorsim::TlsConfig::kNone,
                CASS_ERROR_SSL_CERTIFICATE_DOES_NOT_MATCH_HOST_OR_IP_ADDRESS,
                "Error verifying peer certificate: Peer certificate subject name does not match"},
        TlsCase{"handshake_aborted", qorsim::CertNaming::kNodeIp,
                qorsim::TlsConfig::kAbortHandshake, CASS_ERROR_SSL_PROTOCOL_ERROR,
                "Error during SSL handshake: "}),
    [](const ::testing::TestParamInfo<TlsCase>& info) { return info.param.name; });

// A client certificate chain far larger than one TLS record: the whole flight must leave, or the
// node never finishes the handshake.
TEST_F(ConnectionTest, LargeClientCertificateFlightIsSentWhole) {
  std::unique_ptr<qorsim::TestCa> ca(new qorsim::TestCa());
  qorsim::CertAndKey node_cert =
      ca->issue(qorsim::cert_request_for(qorsim::CertNaming::kNodeIp, "127.0.0.1"));
  auto tls = std::make_shared<qorsim::TlsConfig>();
  tls->cert_pem = node_cert.cert_pem;
  tls->key_pem = node_cert.key_pem;
  // The same CA vouches for both sides: the client checks the node against it, and the node gets
  // it for checking client certificates.
  tls->client_ca_pem = ca->cert_pem();
  qorsim::ClusterConfig cc;
  qorsim::NodeConfig node;
  node.tls = tls;
  cc.node_configs.push_back(node);
  START_OR_SKIP(cc);

  qorsim::CertRequest client_request;
  client_request.common_name = "client";
  qorsim::CertAndKey client = ca->issue(client_request);
  // The client's own certificate comes first, since the private key set below belongs to it; the
  // padding certificates follow and serve for size alone.
  std::string chain = client.cert_pem;
  for (int i = 0; i < 3; ++i) {
    qorsim::CertRequest padding;
    padding.common_name = "padding " + std::to_string(i);
    // The names of one certificate take 8440 bytes: 150 times 54 fixed characters plus 340 digits.
    // Three certificates thus carry over 25000 bytes of names alone, well past the 16384 bytes of
    // a record.
    for (int n = 0; n < 150; ++n)
      padding.dns_names.push_back("name-" + std::to_string(n) + "-" + std::string(40, 'p') +
                                  ".example");
    chain += ca->issue(padding).cert_pem;
  }
  cass::SslContextPtr context = cass::SslContextFactory::create();
  ASSERT_TRUE(context);
  ASSERT_EQ(CASS_OK, context->add_trusted_cert(ca->cert_pem().data(), ca->cert_pem().size()));
  ASSERT_EQ(CASS_OK, context->set_cert(chain.data(), chain.size()));
  ASSERT_EQ(CASS_OK, context->set_private_key(client.key_pem.data(), client.key_pem.size(), "", 0));
  config.set_ssl_context(context.get());

  // Becoming ready takes answers to OPTIONS and STARTUP, which the node can give only after it has
  // received the whole certificate flight.
  ASSERT_NE(nullptr, connect_and_wait()) << listener->record.message;
  EXPECT_TRUE(listener->connection->is_ready());
}

} // namespace
