// GSSAPI logins against qor-sim's QorAuthenticator nodes, in a real Kerberos realm: the suite
// starts an MIT KDC on a loopback port (test_realm.sh) with the client principal alice, a service
// principal qor/127.0.0.N per node and their key tables, and points the process's Kerberos
// environment into the realm's temporary directory.
#include "../session/session_test_support.hpp"
#include "qor.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using qor_session_test::future_message;
using qor_session_test::SessionTest;
using qor_session_test::WAIT_US;

// Filled as soon as the temporary directory exists and cleared by the suite's tear-down; empty
// means there is nothing to stop or delete.
std::string realm_dir;
// Turns true only after the script has succeeded and its variables are in this process's
// environment, so a half-started realm never counts as ready.
bool realm_ready = false;

// Runs a shell command and returns what it wrote to standard output. `status` gets -1 if the pipe
// could not be opened, otherwise the raw wait status from pclose, so callers here only compare it
// with zero.
std::string run(const std::string& command, int* status) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    *status = -1;
    return out;
  }
  char buffer[512];
  size_t n;
  // Reads to end of file before pclose, so that the command is not cut off while it still has
  // output to write.
  while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
    out.append(buffer, n);
  *status = pclose(pipe);
  return out;
}

class GssapiAuthenticatorTest : public SessionTest {
protected:
  // The parameterized classes below inherit this static function and form test suites of their
  // own, so each suite starts a separate realm and the tear-down has to reset both globals for the
  // next one.
  static void SetUpTestSuite() {
    char dir[] = "/tmp/qor-realm-XXXXXX";
    // mkdtemp replaces the X's in place, which is why the template is a writable array and not a
    // string literal.
    ASSERT_NE(nullptr, mkdtemp(dir));
    // Recorded before the script runs, so that the tear-down still stops the realm and removes the
    // directory when the start fails.
    realm_dir = dir;
    int status = 0;
    std::string env =
        run(std::string("bash ") + QOR_TEST_REALM_SCRIPT + " start " + realm_dir, &status);
    // A failure here would only skip the tests; SetUp turns it into a failure of each.
    if (status != 0) {
      ADD_FAILURE() << "the test realm did not start: " << env;
      return;
    }
    // Exports each KEY=VALUE line of the output. The split is at the first '=', so "A=b=c" sets A
    // to "b=c"; lines without '=' are ignored. A last line without a newline ends at env.size(),
    // which puts `start` past the end and stops the loop.
    size_t start = 0;
    while (start < env.size()) {
      size_t end = env.find('\n', start);
      if (end == std::string::npos) end = env.size();
      std::string line = env.substr(start, end - start);
      size_t eq = line.find('=');
      if (eq != std::string::npos) {
        setenv(line.substr(0, eq).c_str(), line.substr(eq + 1).c_str(), 1);
      }
      start = end + 1;
    }
    realm_ready = true;
  }

  static void TearDownTestSuite() {
    if (realm_dir.empty()) return;
    int status = 0;
    run(std::string("bash ") + QOR_TEST_REALM_SCRIPT + " stop " + realm_dir, &status);
    run("rm -rf " + realm_dir, &status);
    realm_dir.clear();
    realm_ready = false;
  }

  void SetUp() override {
    SessionTest::SetUp();
    // Swaps the base fixture's cluster for one from cass_cluster_new_qor; the tests and
    // try_connect use the same `cluster` member, so they all work on the replacement.
    cass_cluster_free(cluster);
    cluster = cass_cluster_new_qor();
    // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
    // without a realm.
    ASSERT_TRUE(realm_ready) << "no Kerberos realm (see the suite's set-up failure)";
  }

  static std::string keytab(const char* name) { return realm_dir + "/" + name; }

  // `nodes` QorAuthenticator nodes that offer GSSAPI with these settings.
  bool start_kerberos_sim(int nodes, const qorsim::GssapiConfig& gssapi) {
    qorsim::ClusterConfig config;
    for (int i = 0; i < nodes; ++i) {
      qorsim::NodeConfig node;
      node.auth.mode = qorsim::AuthConfig::kQor;
      node.auth.gssapi = gssapi;
      config.node_configs.push_back(node);
    }
    return start_sim(nodes, config);
  }

  // Settings for a node that accepts alice: only the key table is set and the rest keeps its
  // defaults. The path depends on realm_dir, so call this from a test body, not from the parameter
  // tables, which are built before the realm exists.
  static qorsim::GssapiConfig good_node() {
    qorsim::GssapiConfig gssapi;
    gssapi.keytab = keytab("service.keytab");
    return gssapi;
  }

  // Connects once and returns the result code, with the future's text in `message`. A successful
  // session is closed again, so the same session can be connected a second time within a test.
  CassError try_connect(std::string* message) {
    CassFuture* future = cass_session_connect(session, cluster);
    EXPECT_TRUE(cass_future_wait_timed(future, WAIT_US));
    CassError code = cass_future_error_code(future);
    *message = future_message(future);
    cass_future_free(future);
    if (code == CASS_OK) close_session();
    return code;
  }

  // Joins the nodes' logins in node order; the simulator numbers its nodes from 1.
  std::vector<qorsim::GssapiLogin> logins() const {
    std::vector<qorsim::GssapiLogin> out;
    for (int node = 1; node <= sim->size(); ++node) {
      for (const auto& login : sim->gssapi_logins(node))
        out.push_back(login);
    }
    return out;
  }
};

TEST_F(GssapiAuthenticatorTest, EveryConnectionLogsInWithTheDefaultCredential) {
  ASSERT_TRUE(start_kerberos_sim(3, good_node()));
  ASSERT_EQ(CASS_OK, cass_cluster_set_qor_gssapi_authenticator(cluster, "qor", ""));
  std::string message;
  ASSERT_EQ(CASS_OK, try_connect(&message)) << message;
  // The control connection on node 1 and one pool connection per node.
  EXPECT_EQ(2u, sim->gssapi_logins(1).size());
  EXPECT_EQ(1u, sim->gssapi_logins(2).size());
  EXPECT_EQ(1u, sim->gssapi_logins(3).size());
  for (const auto& login : logins()) {
    EXPECT_EQ("alice@QOR.TEST", login.client);
    EXPECT_EQ(3, login.layer); // the offer's "no security layer" bit is answered with 3
    // The wrap limit for the offered 0xFFFFFF bytes, which is a little less.
    EXPECT_LE(login.size, 0xFFFFFFu);
    // Accepts 16776192 to 16777215, so the wrapping overhead may take up to 1023 bytes.
    EXPECT_GT(login.size, 0xFFFFFFu - 1024);
    EXPECT_EQ("alice@QOR.TEST", login.authzid);
  }
  // The exchange as the node saw it: the mechanism, the context token, the empty answer to the
  // node's last context token, then the wrapped answer to the offer.
  std::vector<std::string> tokens;
  // Node 2 has a single connection, so its log holds one exchange; node 1 would show two.
  for (const auto& e : sim->log(2)) {
    // A null token becomes "<null>", so the check below that the third token is empty fails if
    // null was sent in place of zero bytes.
    if (e.opcode == qorsim::kOpAuthResponse) tokens.push_back(e.auth_token.value_or("<null>"));
  }
  ASSERT_EQ(4u, tokens.size());
  EXPECT_EQ("GSSAPI", tokens[0]);
  EXPECT_FALSE(tokens[1].empty());
  EXPECT_TRUE(tokens[2].empty());
  EXPECT_FALSE(tokens[3].empty());
}

TEST_F(GssapiAuthenticatorTest, NamedPrincipalUsesItsOwnCredential) {
  ASSERT_TRUE(start_kerberos_sim(1, good_node()));
  ASSERT_EQ(CASS_OK, cass_cluster_set_qor_gssapi_authenticator(cluster, "qor", "alice@QOR.TEST"));
  std::string message;
  ASSERT_EQ(CASS_OK, try_connect(&message)) << message;
  ASSERT_FALSE(logins().empty());
  EXPECT_EQ("alice@QOR.TEST", logins()[0].client);
}

// The answer to the node's security-layer offer.
struct OfferCase {
  const char* name;
  // Bit mask of the layers the node offers: 1 for none, 2 for integrity, 4 for privacy.
  uint8_t layers;
  // Sent as the node's size limit and also used as the upper bound for the size in the answer.
  uint32_t size;
  // The layer byte the node must read back: 3 for an offer of 1 or 2, but 1 when only privacy is
  // offered.
  uint8_t expected_layer;
};

class GssapiOfferTest : public GssapiAuthenticatorTest,
                        public ::testing::WithParamInterface<OfferCase> {};

TEST_P(GssapiOfferTest, AnswersWithTheLayerAndAtMostTheOfferedSize) {
  const OfferCase& c = GetParam();
  qorsim::GssapiConfig gssapi = good_node();
  gssapi.offer_layers = c.layers;
  gssapi.offer_size = c.size;
  ASSERT_TRUE(start_kerberos_sim(1, gssapi));
  ASSERT_EQ(CASS_OK, cass_cluster_set_qor_gssapi_authenticator(cluster, "qor", ""));
  std::string message;
  ASSERT_EQ(CASS_OK, try_connect(&message)) << message;
  ASSERT_FALSE(logins().empty());
  for (const auto& login : logins()) {
    EXPECT_EQ(c.expected_layer, login.layer);
    EXPECT_LE(login.size, c.size);
    // For the 4096 offer this accepts 3073 to 4096. Adding on the left avoids the unsigned wrap
    // that c.size - 1024 would have for offers below 1024.
    EXPECT_GT(login.size + 1024, c.size);
  }
}

INSTANTIATE_TEST_SUITE_P(Offers, GssapiOfferTest,
                         ::testing::Values(OfferCase{"none", 1, 0xFFFFFF, 3},
                                           OfferCase{"integrity", 2, 0xFFFFFF, 3},
                                           OfferCase{"privacy_only", 4, 0xFFFFFF, 1},
                                           OfferCase{"small_size", 1, 4096, 3}),
                         [](const ::testing::TestParamInfo<OfferCase>& info) {
                           // The name becomes part of the test's name, so it must be unique in the
                           // table and use only letters, digits and underscores.
                           return info.param.name;
                         });

// Logins that must fail, with the text the connect future reports.
struct FailureCase {
  const char* name;
  // Only the file name; the test body adds the realm directory, which is not known when the table
  // is built.
  std::string keytab;
  std::string principal;
  // Empty keeps the simulator's default start challenge.
  std::string start;
  size_t offer_length;
  bool challenge_after_answer;
  CassError code;
  // Matched as a substring, since several of these texts are only the prefix of a longer message.
  std::string text;
};

class GssapiFailureTest : public GssapiAuthenticatorTest,
                          public ::testing::WithParamInterface<FailureCase> {};

TEST_P(GssapiFailureTest, FailsTheConnectCleanly) {
  const FailureCase& c = GetParam();
  qorsim::GssapiConfig gssapi = good_node();
  gssapi.keytab = keytab(c.keytab.c_str());
  if (!c.start.empty()) gssapi.start = c.start;
  gssapi.offer_length = c.offer_length;
  gssapi.challenge_after_answer = c.challenge_after_answer;
  ASSERT_TRUE(start_kerberos_sim(1, gssapi));
  ASSERT_EQ(CASS_OK,
            cass_cluster_set_qor_gssapi_authenticator(cluster, "qor", c.principal.c_str()));
  std::string message;
  EXPECT_EQ(c.code, try_connect(&message));
  EXPECT_NE(std::string::npos, message.find(c.text)) << message;
  // With challenge_after_answer the node may already have recorded the login when it sends the
  // extra challenge, so only the other cases must leave no login behind.
  EXPECT_TRUE(logins().empty() || c.challenge_after_answer);
}

// Each row changes one setting from a working login. All of them expect the same error code, so
// the text is what shows at which stage the login failed.
INSTANTIATE_TEST_SUITE_P(
    Failures, GssapiFailureTest,
    ::testing::Values(
        FailureCase{"five_byte_offer", "service.keytab", "", "", 5, false,
                    CASS_ERROR_SERVER_BAD_CREDENTIALS, "GSSAPI challenge handshake failed: "},
        FailureCase{"challenge_after_the_exchange", "service.keytab", "", "", 4, true,
                    CASS_ERROR_SERVER_BAD_CREDENTIALS, "GSSAPI challenge handshake failed: "},
        FailureCase{"other_start_challenge", "service.keytab", "", "HELLO", 4, false,
                    CASS_ERROR_SERVER_BAD_CREDENTIALS,
                    "GSSAPI challenge handshake failed: Failed to initalize security context "
                    "(gss_init_sec_context()): "},
        FailureCase{"unknown_principal", "service.keytab", "nobody@QOR.TEST", "", 4, false,
                    CASS_ERROR_SERVER_BAD_CREDENTIALS,
                    "Unable to intialize GSSAPI: Failed to acquire principal credentials "
                    "(gss_acquire_cred()): "},
        FailureCase{"stale_node_keys", "stale.keytab", "", "", 4, false,
                    CASS_ERROR_SERVER_BAD_CREDENTIALS, "GSSAPI authentication failed"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

struct LockCounts {
  // Atomic because the driver may call the callbacks from its own threads while the test reads the
  // counts.
  std::atomic<int> locks{0};
  std::atomic<int> unlocks{0};
};

void count_lock(void* data) {
  static_cast<LockCounts*>(data)->locks++;
}
void count_unlock(void* data) {
  static_cast<LockCounts*>(data)->unlocks++;
}

TEST_F(GssapiAuthenticatorTest, LockCallbacksBracketEveryLibraryCall) {
  static LockCounts counts; // outlives the test: the driver keeps the pointer
  ASSERT_EQ(CASS_OK,
            qor_gssapi_authenticator_set_lock_callbacks(count_lock, count_unlock, &counts));
  ASSERT_TRUE(start_kerberos_sim(1, good_node()));
  ASSERT_EQ(CASS_OK, cass_cluster_set_qor_gssapi_authenticator(cluster, "qor", ""));
  std::string message;
  ASSERT_EQ(CASS_OK, try_connect(&message)) << message;
  // Freed before the counts are compared, so that the clean-up's lock calls are included; the new
  // session serves the second connect below.
  cass_session_free(session); // the authenticators' clean-up runs its releases under the lock too
  session = cass_session_new();
  EXPECT_GT(counts.locks.load(), 0);
  EXPECT_EQ(counts.locks.load(), counts.unlocks.load());

  // A null argument restores the no-op pair: later logins no longer call the counters.
  EXPECT_EQ(CASS_ERROR_LIB_BAD_PARAMETERS,
            qor_gssapi_authenticator_set_lock_callbacks(count_lock, nullptr, &counts));
  // Read after the rejected call, so any lock taken by the second login would show as a
  // difference.
  int before = counts.locks.load();
  ASSERT_EQ(CASS_OK, try_connect(&message)) << message;
  EXPECT_EQ(before, counts.locks.load());
}

} // namespace
