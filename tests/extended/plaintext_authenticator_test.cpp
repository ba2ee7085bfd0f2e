// SASL PLAIN through cass_cluster_set_qor_plaintext_authenticator against qor-sim nodes: the
// extended server's class gets the mechanism name first, every other class the credentials.
#include "../session/session_test_support.hpp"
#include "qor.h"

#include <string>
#include <vector>

namespace {

using qor_session_test::future_message;
using qor_session_test::SessionTest;
using qor_session_test::WAIT_US;

// The name is 48 bytes long, and the one_byte_short case below depends on that when it takes the
// first 47.
const std::string kExtendedClass = "com.halvorne.nqb.cassandra.auth.QorAuthenticator";

// Builds the PLAIN token with an empty authorization identity in front: "u" and "p" give the four
// bytes NUL, u, NUL, p. The NULs come from the count-and-character constructor because a "\0"
// literal would convert to an empty string and drop the separators.
std::string credentials(const std::string& user, const std::string& password) {
  return std::string(1, '\0') + user + std::string(1, '\0') + password;
}

class PlaintextAuthenticatorTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    // The base SetUp has to run first, since it fills `cluster`. That cluster is freed before the
    // pointer is overwritten, or it would leak.
    cass_cluster_free(cluster);
    cluster = cass_cluster_new_qor();
  }

  // The AUTH_RESPONSE tokens node 1 received, in order.
  std::vector<std::string> tokens() const {
    std::vector<std::string> out;
    for (const auto& e : sim->log(1)) {
      if (e.opcode == qorsim::kOpAuthResponse) out.push_back(e.auth_token.value_or("<null>"));
    }
    return out;
  }

  // Connects and returns the connect future's code; its message lands in `message`.
  CassError try_connect(std::string* message) {
    CassFuture* future = cass_session_connect(session, cluster);
    // A timeout is recorded but does not end the function, so the future is still read and freed.
    EXPECT_TRUE(cass_future_wait_timed(future, WAIT_US));
    CassError code = cass_future_error_code(future);
    *message = future_message(future);
    // The message is copied into the caller's string first, because the future must not be used
    // once freed.
    cass_future_free(future);
    // Only a successful connect leaves a session to close.
    if (code == CASS_OK) close_session();
    return code;
  }
};

TEST_F(PlaintextAuthenticatorTest, ExtendedServerGetsTheMechanismThenTheCredentials) {
  qorsim::ClusterConfig config;
  qorsim::NodeConfig node;
  node.auth.mode = qorsim::AuthConfig::kQor;
  node.auth.username = "alice";
  node.auth.password = "test-only-secret";
  config.node_configs = {node};
  ASSERT_TRUE(start_sim(1, config));
  ASSERT_EQ(CASS_OK,
            cass_cluster_set_qor_plaintext_authenticator(cluster, "alice", "test-only-secret"));
  std::string message;
  ASSERT_EQ(CASS_OK, try_connect(&message)) << message;
  std::vector<std::string> seen = tokens();
  // The control connection and the pool's connection each log in.
  ASSERT_GE(seen.size(), 4u);
  // Tokens are taken in pairs, so four of them are checked as (0, 1) and (2, 3). This relies on
  // one login's two answers standing next to each other in the node's log. The i + 1 bound keeps
  // the second index in range.
  for (size_t i = 0; i + 1 < seen.size(); i += 2) {
    EXPECT_EQ("PLAIN", seen[i]);
    EXPECT_EQ(credentials("alice", "test-only-secret"), seen[i + 1]);
  }
}

// Servers whose class is not exactly the extended one get the credentials in the first answer;
// the scripted node accepts exactly that token.
struct FirstAnswerCase {
  // Becomes the test's name suffix, so it must be unique within the suite and use only letters,
  // digits and underscores.
  const char* name;
  std::string class_name;
  std::string user;
  std::string password;
};

// The fixture already derives from ::testing::Test, so only the parameter interface is mixed in;
// TestWithParam would bring in a second Test base.
class PlaintextFirstAnswerTest : public PlaintextAuthenticatorTest,
                                 public ::testing::WithParamInterface<FirstAnswerCase> {};

TEST_P(PlaintextFirstAnswerTest, CarriesTheCredentials) {
  const FirstAnswerCase& c = GetParam();
  qorsim::ClusterConfig config;
  qorsim::NodeConfig node;
  node.auth.mode = qorsim::AuthConfig::kScripted;
  node.auth.authenticator = c.class_name;
  qorsim::AuthStep step;
  step.expect = credentials(c.user, c.password);
  step.answer = qorsim::AuthStep::kSuccess;
  node.auth.script = {step};
  config.node_configs = {node};
  ASSERT_TRUE(start_sim(1, config));
  // The sized setter is needed for the password holding a NUL: "p\0q" is passed as 3 bytes, where
  // a C string would end after "p".
  ASSERT_EQ(CASS_OK,
            cass_cluster_set_qor_plaintext_authenticator_n(cluster, c.user.data(), c.user.size(),
                                                           c.password.data(), c.password.size()));
  std::string message;
  EXPECT_EQ(CASS_OK, try_connect(&message)) << message;
}

// The two near misses are 47 and 49 bytes long, so a prefix match in either direction would be
// caught. The NUL case needs the explicit length 3 and expects the six-byte token NUL, u, NUL, p,
// NUL, q.
INSTANTIATE_TEST_SUITE_P(
    Classes, PlaintextFirstAnswerTest,
    ::testing::Values(FirstAnswerCase{"password_authenticator",
                                      "org.apache.cassandra.auth.PasswordAuthenticator", "u", "p"},
                      FirstAnswerCase{"one_byte_short", kExtendedClass.substr(0, 47), "u", "p"},
                      FirstAnswerCase{"one_byte_longer", kExtendedClass + "X", "u", "p"},
                      FirstAnswerCase{"empty_password",
                                      "org.apache.cassandra.auth.PasswordAuthenticator", "user",
                                      ""},
                      FirstAnswerCase{"nul_in_password_kept",
                                      "org.apache.cassandra.auth.PasswordAuthenticator", "u",
                                      std::string("p\0q", 3)}),
    [](const ::testing::TestParamInfo<FirstAnswerCase>& info) { return info.param.name; });

// A challenge other than "PLAIN-START" fails the login with the token quoted, made printable.
struct BadChallengeCase {
  const char* name;
  // Held as a std::string because a challenge may contain NUL bytes.
  std::string challenge;
  // The text expected between the quotes of the error message, after escaping and cutting.
  std::string quoted;
};

class PlaintextBadChallengeTest : public PlaintextAuthenticatorTest,
                                  public ::testing::WithParamInterface<BadChallengeCase> {};

TEST_P(PlaintextBadChallengeTest, FailsWithTheTokenQuoted) {
  const BadChallengeCase& c = GetParam();
  qorsim::ClusterConfig config;
  qorsim::NodeConfig node;
  node.auth.mode = qorsim::AuthConfig::kScripted;
  node.auth.authenticator = kExtendedClass;
  qorsim::AuthStep step;
  // The script has a single step, so the client is challenged right after naming the mechanism,
  // and the outcome depends on how it treats that challenge.
  step.expect = std::string("PLAIN");
  step.answer = qorsim::AuthStep::kChallenge;
  step.token = c.challenge;
  node.auth.script = {step};
  config.node_configs = {node};
  ASSERT_TRUE(start_sim(1, config));
  ASSERT_EQ(CASS_OK, cass_cluster_set_qor_plaintext_authenticator(cluster, "u", "p"));
  std::string message;
  EXPECT_EQ(CASS_ERROR_SERVER_BAD_CREDENTIALS, try_connect(&message));
  // The closing quote is part of the search. Without it, a message quoting all 100 z's would also
  // contain the expected 64 and the cut would go untested.
  EXPECT_NE(std::string::npos,
            message.find("Unexpected token returned during plaintext challenge '" + c.quoted + "'"))
      << message;
}

// "PLAIN-START!" shows that the whole token is compared, not just its start. In the control-byte
// case the 7 input bytes become 19 characters, as CR, LF, ESC and NUL each turn into a
// four-character \x escape.
INSTANTIATE_TEST_SUITE_P(
    Challenges, PlaintextBadChallengeTest,
    ::testing::Values(
        BadChallengeCase{"other_text", "XYZ", "XYZ"},
        BadChallengeCase{"start_with_a_trailing_byte", "PLAIN-START!", "PLAIN-START!"},
        BadChallengeCase{"control_bytes_escaped", std::string("a\r\nb\x1b\0c", 7),
                         "a\\x0d\\x0ab\\x1b\\x00c"},
        BadChallengeCase{"cut_at_64_bytes", std::string(100, 'z'), std::string(64, 'z')}),
    [](const ::testing::TestParamInfo<BadChallengeCase>& info) { return info.param.name; });

// A plain TEST, as no node or session is needed; the cluster made here is freed at the end.
TEST(QorClusterTest, SettersRefuseBadArgumentsWithoutLeaking) {
  EXPECT_EQ(CASS_ERROR_LIB_BAD_PARAMETERS,
            cass_cluster_set_qor_plaintext_authenticator(nullptr, "u", "p"));
  EXPECT_EQ(CASS_ERROR_LIB_BAD_PARAMETERS,
            cass_cluster_set_qor_gssapi_authenticator(nullptr, "qor", ""));
  CassCluster* cluster = cass_cluster_new_qor();
  ASSERT_NE(nullptr, cluster);
  // A null user name with a non-zero length is refused, and the same cluster still accepts the
  // valid settings that follow.
  EXPECT_EQ(CASS_ERROR_LIB_BAD_PARAMETERS,
            cass_cluster_set_qor_plaintext_authenticator_n(cluster, nullptr, 3, "p", 1));
  // The last setter wins; the replaced settings are freed (the leak checker would say otherwise).
  EXPECT_EQ(CASS_OK, cass_cluster_set_qor_plaintext_authenticator(cluster, "u", "p"));
  EXPECT_EQ(CASS_OK, cass_cluster_set_qor_gssapi_authenticator(cluster, "qor", "a@B"));
  cass_cluster_free(cluster);
}

} // namespace
