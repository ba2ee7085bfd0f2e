#include "config/cluster.hpp"
#include "transport/auth.hpp"
#include "transport/external_authenticator.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using cass::Authenticator;

cass::HostPtr make_host(const char* ip, const char* hostname) {
  cass::Address address;
  EXPECT_TRUE(cass::Address::from_string(ip, 9042, &address));
  cass::HostPtr host(new cass::Host(address, true));
  if (hostname != nullptr) host->set_hostname(hostname);
  return host;
}

TEST(PlainTextAuthTest, InitialTokenIsZeroUserZeroPassword) {
  struct {
    const char* user;
    const char* password;
    std::string token;
  } const rows[] = {
      {"u", "p", std::string("\0u\0p", 4)},
      {"", "", std::string("\0\0", 2)},
      {"cassandra", "s3cr3t", std::string("\0cassandra\0s3cr3t", 17)},
  };
  for (const auto& row : rows) {
    cass::AuthProvider::Ptr provider(new cass::PlainTextAuthProvider(row.user, row.password));
    Authenticator::Ptr auth =
        provider->new_authenticator(make_host("127.0.0.1", nullptr), "org.apache.cassandra.auth.X");
    ASSERT_TRUE(auth);
    std::string token = "stale";
    EXPECT_TRUE(auth->initial_response(&token));
    EXPECT_EQ(row.token, token);

    // Challenges and success need nothing from plain text.
    std::string response = "unchanged";
    EXPECT_TRUE(auth->evaluate_challenge(cass::StringRef("challenge"), &response));
    EXPECT_EQ("unchanged", response);
    EXPECT_TRUE(auth->success(cass::StringRef("done")));
    EXPECT_EQ("", auth->error());
  }
}

TEST(PlainTextAuthTest, CredentialsMapHoldsPasswordThenUsername) {
  cass::AuthProvider::Ptr provider(new cass::PlainTextAuthProvider("u", "p"));
  std::unique_ptr<cass::V1Authenticator> v1(
      provider->new_v1_authenticator(make_host("127.0.0.1", nullptr), "x"));
  ASSERT_NE(nullptr, v1);
  cass::V1Authenticator::Credentials credentials;
  v1->get_credentials(&credentials);
  ASSERT_EQ(2u, credentials.size());
  // The map is sent in its own order.
  EXPECT_EQ("password", credentials.begin()->first);
  EXPECT_EQ("p", credentials.begin()->second);
  EXPECT_EQ("username", credentials.rbegin()->first);
  EXPECT_EQ("u", credentials.rbegin()->second);
}

TEST(PlainTextAuthTest, AuthenticatorKeepsItsProviderAlive) {
  CassCluster* cluster = cass_cluster_new();
  cass_cluster_set_credentials(cluster, "user", "pass");
  Authenticator::Ptr auth = cass::to_cluster(cluster)->config().auth_provider()->new_authenticator(
      make_host("127.0.0.1", nullptr), "x");
  cass_cluster_free(cluster);
  ASSERT_TRUE(auth);
  std::string token;
  EXPECT_TRUE(auth->initial_response(&token));
  EXPECT_EQ(std::string("\0user\0pass", 10), token);
}

// What the callbacks saw and what they are told to do.
struct Exchange {
  std::vector<std::string> calls;
  std::vector<std::string> tokens;
  CassInet inet = {};
  std::string hostname;
  std::string class_name;
  int rounds = 0;
  const char* fail_in = nullptr; // name of the step that sets an error
  bool success_response_was_null = false;
  int cleanups = 0;
  int data_cleanups = 0;
};

void on_initial(CassAuthenticator* auth, void* data) {
  Exchange* ex = static_cast<Exchange*>(data);
  ex->calls.push_back("initial");
  cass_authenticator_address(auth, &ex->inet);
  size_t length = 0;
  const char* hostname = cass_authenticator_hostname(auth, &length);
  ex->hostname.assign(hostname, length);
  const char* class_name = cass_authenticator_class_name(auth, &length);
  ex->class_name.assign(class_name, length);
  EXPECT_EQ(nullptr, cass_authenticator_exchange_data(auth));
  cass_authenticator_set_exchange_data(auth, &ex->rounds);
  char* out = cass_authenticator_response(auth, 5);
  ASSERT_NE(nullptr, out);
  EXPECT_EQ(std::string(5, '\0'), std::string(out, 5)); // new bytes are zero
  std::memcpy(out, "hello", 5);
  if (ex->fail_in != nullptr && std::string(ex->fail_in) == "initial") {
    cass_authenticator_set_error(auth, "no ticket");
  }
}

void on_challenge(CassAuthenticator* auth, void* data, const char* token, size_t size) {
  Exchange* ex = static_cast<Exchange*>(data);
  ex->calls.push_back("challenge");
  ex->tokens.push_back(std::string(token, size));
  int* rounds = static_cast<int*>(cass_authenticator_exchange_data(auth));
  ASSERT_EQ(&ex->rounds, rounds);
  ++*rounds;
  std::string answer = "round" + std::to_string(*rounds);
  cass_authenticator_set_response(auth, answer.data(), answer.size());
  if (ex->fail_in != nullptr && std::string(ex->fail_in) == "challenge") {
    cass_authenticator_set_error_n(auth, "bad challengeXXX", 13);
  }
}

void on_success(CassAuthenticator* auth, void* data, const char* token, size_t size) {
  Exchange* ex = static_cast<Exchange*>(data);
  ex->calls.push_back("success");
  ex->tokens.push_back(std::string(token, size));
  ex->success_response_was_null = cass_authenticator_response(auth, 4) == nullptr;
  cass_authenticator_set_response(auth, "zz", 2); // no token in this step: ignored
  if (ex->fail_in != nullptr && std::string(ex->fail_in) == "success") {
    cass_authenticator_set_error(auth, ""); // even an empty message fails the step
  }
}

void on_cleanup(CassAuthenticator* auth, void* data) {
  Exchange* ex = static_cast<Exchange*>(data);
  ex->calls.push_back("cleanup");
  EXPECT_EQ(&ex->rounds, cass_authenticator_exchange_data(auth));
  ++ex->cleanups;
}

void on_data_cleanup(void* data) {
  ++static_cast<Exchange*>(data)->data_cleanups;
}

const CassAuthenticatorCallbacks kCallbacks = {on_initial, on_challenge, on_success, on_cleanup};

class ExternalAuthTest : public ::testing::Test {
protected:
  void SetUp() override {
    cluster = cass_cluster_new();
    ASSERT_EQ(CASS_OK,
              cass_cluster_set_authenticator_callbacks(cluster, &kCallbacks, on_data_cleanup, &ex));
  }
  void TearDown() override {
    if (cluster != nullptr) cass_cluster_free(cluster);
  }
  Authenticator::Ptr new_authenticator(const char* ip = "10.1.2.3",
                                       const char* hostname = "node1.example") {
    return cass::to_cluster(cluster)->config().auth_provider()->new_authenticator(
        make_host(ip, hostname), "com.example.Authenticator");
  }

  CassCluster* cluster = nullptr;
  Exchange ex;
};

TEST_F(ExternalAuthTest, TwoChallengeRoundsKeepTheExchangeData) {
  {
    Authenticator::Ptr auth = new_authenticator();
    ASSERT_TRUE(auth);
    EXPECT_EQ(nullptr, cass::to_cluster(cluster)->config().auth_provider()->new_v1_authenticator(
                           make_host("10.1.2.3", nullptr), "x"));

    std::string token;
    ASSERT_TRUE(auth->initial_response(&token));
    EXPECT_EQ("hello", token);
    EXPECT_EQ(4, ex.inet.address_length);
    EXPECT_EQ(10, ex.inet.address[0]);
    EXPECT_EQ(3, ex.inet.address[3]);
    EXPECT_EQ("node1.example", ex.hostname);
    EXPECT_EQ("com.example.Authenticator", ex.class_name);

    std::string response;
    ASSERT_TRUE(auth->evaluate_challenge(cass::StringRef("c1"), &response));
    EXPECT_EQ("round1", response);
    ASSERT_TRUE(auth->evaluate_challenge(cass::StringRef(std::string("c\0"
                                                                     "2",
                                                                     3)),
                                         &response));
    EXPECT_EQ("round2", response);
    ASSERT_TRUE(auth->success(cass::StringRef("final")));
    EXPECT_TRUE(ex.success_response_was_null);
    EXPECT_EQ("round2", response); // the success step wrote nowhere
    EXPECT_EQ((std::vector<std::string>{"c1",
                                        std::string("c\0"
                                                    "2",
                                                    3),
                                        "final"}),
              ex.tokens);
    EXPECT_EQ(0, ex.cleanups);
  }
  EXPECT_EQ((std::vector<std::string>{"initial", "challenge", "challenge", "success", "cleanup"}),
            ex.calls);
  EXPECT_EQ(1, ex.cleanups);
  EXPECT_EQ(0, ex.data_cleanups);
  cass_cluster_free(cluster);
  cluster = nullptr;
  EXPECT_EQ(1, ex.data_cleanups);
}

TEST_F(ExternalAuthTest, AnErrorSetInACallbackFailsItsStep) {
  struct {
    const char* step;
    const char* error;
  } const rows[] = {
      {"initial", "no ticket"}, {"challenge", "bad challenge"}, {"success", "Unknown error"}};
  for (const auto& row : rows) {
    ex.fail_in = row.step;
    Authenticator::Ptr auth = new_authenticator();
    std::string token;
    std::string response;
    bool ok = auth->initial_response(&token);
    if (std::string(row.step) != "initial") {
      ASSERT_TRUE(ok);
      ok = auth->evaluate_challenge(cass::StringRef("c"), &response);
      if (std::string(row.step) != "challenge") {
        ASSERT_TRUE(ok);
        ok = auth->success(cass::StringRef("s"));
      }
    }
    // The step fails even though the callback also produced a token.
    EXPECT_FALSE(ok) << row.step;
    EXPECT_EQ(row.error, auth->error()) << row.step;
  }

  // A step that succeeds clears the error of an earlier one.
  ex.fail_in = "challenge";
  Authenticator::Ptr auth = new_authenticator();
  std::string token;
  ASSERT_TRUE(auth->initial_response(&token));
  EXPECT_FALSE(auth->evaluate_challenge(cass::StringRef("c"), &token));
  ex.fail_in = nullptr;
  EXPECT_TRUE(auth->evaluate_challenge(cass::StringRef("c"), &token));
  EXPECT_EQ("", auth->error());
}

TEST_F(ExternalAuthTest, AddressesAndMissingHostNames) {
  Authenticator::Ptr auth = new_authenticator("::1", nullptr);
  std::string token;
  ASSERT_TRUE(auth->initial_response(&token));
  EXPECT_EQ(16, ex.inet.address_length);
  EXPECT_EQ(1, ex.inet.address[15]);
  EXPECT_EQ("", ex.hostname);
}

TEST_F(ExternalAuthTest, DataOutlivesTheClusterWhileAnExchangeRuns) {
  Authenticator::Ptr auth = new_authenticator();
  // Replacing the provider (or freeing the cluster) must not free the data under a running
  // exchange: the authenticator holds the provider.
  cass_cluster_set_credentials(cluster, "u", "p");
  cass_cluster_free(cluster);
  cluster = nullptr;
  EXPECT_EQ(0, ex.data_cleanups);
  std::string token;
  EXPECT_TRUE(auth->initial_response(&token));
  auth.reset();
  EXPECT_EQ(1, ex.cleanups);
  EXPECT_EQ(1, ex.data_cleanups);
  EXPECT_EQ("cleanup", ex.calls.back());
}

TEST(ExternalAuthNullCallbacksTest, EveryStepSucceedsWithEmptyTokens) {
  CassCluster* cluster = cass_cluster_new();
  CassAuthenticatorCallbacks none = {nullptr, nullptr, nullptr, nullptr};
  ASSERT_EQ(CASS_OK, cass_cluster_set_authenticator_callbacks(cluster, &none, nullptr, nullptr));
  Authenticator::Ptr auth = cass::to_cluster(cluster)->config().auth_provider()->new_authenticator(
      make_host("127.0.0.1", nullptr), "x");
  ASSERT_TRUE(auth);
  std::string token;
  EXPECT_TRUE(auth->initial_response(&token));
  EXPECT_EQ("", token);
  std::string response;
  EXPECT_TRUE(auth->evaluate_challenge(cass::StringRef("challenge"), &response));
  EXPECT_EQ("", response);
  EXPECT_TRUE(auth->success(cass::StringRef("")));
  auth.reset();
  cass_cluster_free(cluster);
}

} // namespace
