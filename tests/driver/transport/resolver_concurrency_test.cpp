// Name resolution runs on libuv's thread pool, so these tests also run under ThreadSanitizer.
#include "core/loop/timer.hpp"
#include "transport/resolver.hpp"

#include <gtest/gtest.h>
#include <uv.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

class ResolverTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_EQ(0, uv_loop_init(&loop_)); }
  void TearDown() override {
    uv_run(&loop_, UV_RUN_DEFAULT);
    EXPECT_EQ(0, uv_loop_close(&loop_));
  }

  uv_loop_t loop_;
};

struct Outcome {
  int calls = 0;
  int status = -1;
  std::vector<cass::Address> addresses;
  std::string hostname;
};

void on_resolved(cass::Resolver* resolver) {
  Outcome* outcome = static_cast<Outcome*>(resolver->data());
  ++outcome->calls;
  outcome->status = resolver->status();
  outcome->addresses = resolver->addresses();
}

void on_name_resolved(cass::NameResolver* resolver) {
  Outcome* outcome = static_cast<Outcome*>(resolver->data());
  ++outcome->calls;
  outcome->status = resolver->status();
  outcome->hostname = resolver->hostname();
}

TEST_F(ResolverTest, LocalhostResolvesToStreamAddresses) {
  Outcome outcome;
  cass::Resolver::resolve(&loop_, "localhost", 9042, &outcome, on_resolved, 30000);
  uv_run(&loop_, UV_RUN_DEFAULT);
  ASSERT_EQ(1, outcome.calls);
  ASSERT_EQ(cass::Resolver::SUCCESS, outcome.status);
  ASSERT_FALSE(outcome.addresses.empty());
  bool loopback = false;
  for (const cass::Address& address : outcome.addresses) {
    EXPECT_EQ(9042, address.port());
    std::string text = address.to_string();
    loopback = loopback || text == "127.0.0.1" || text == "::1";
  }
  EXPECT_TRUE(loopback);
  // Stream sockets only: each address once, not once per socket type.
  std::vector<cass::Address> sorted = outcome.addresses;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_TRUE(std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end());
}

TEST_F(ResolverTest, InvalidDomainFails) {
  Outcome outcome;
  cass::Resolver::resolve(&loop_, "no-such-node.invalid", 9042, &outcome, on_resolved, 30000);
  uv_run(&loop_, UV_RUN_DEFAULT);
  EXPECT_EQ(1, outcome.calls);
  EXPECT_EQ(cass::Resolver::FAILED_TO_RESOLVE, outcome.status);
  EXPECT_TRUE(outcome.addresses.empty());
}

TEST_F(ResolverTest, ReverseLookupOfLoopback) {
  cass::Address address;
  ASSERT_TRUE(cass::Address::from_string("127.0.0.1", 9042, &address));
  Outcome outcome;
  cass::NameResolver::resolve(&loop_, address, &outcome, on_name_resolved, 30000);
  uv_run(&loop_, UV_RUN_DEFAULT);
  EXPECT_EQ(1, outcome.calls);
  EXPECT_EQ(cass::NameResolver::SUCCESS, outcome.status);
  EXPECT_EQ("localhost", outcome.hostname);

  Outcome invalid;
  cass::NameResolver::resolve(&loop_, cass::Address(), &invalid, on_name_resolved, 0);
  EXPECT_EQ(1, invalid.calls); // at once, without a lookup
  EXPECT_EQ(cass::NameResolver::FAILED_TO_START, invalid.status);
}

// An injected lookup that blocks until the test lets it go, then answers as if nothing had
// happened. The release comes from a timer due well after the resolver's own.
struct Gate {
  std::mutex mutex;
  std::condition_variable condition;
  bool open = false;

  void wait() {
    std::unique_lock<std::mutex> lock(mutex);
    condition.wait_for(lock, std::chrono::seconds(30), [this] { return open; });
  }
  void release() {
    std::lock_guard<std::mutex> lock(mutex);
    open = true;
    condition.notify_all();
  }
};

Gate* gate = nullptr;

int slow_lookup(const char*, const char* service, const struct addrinfo* hints,
                struct addrinfo** result) {
  gate->wait();
  return getaddrinfo("127.0.0.1", service, hints, result);
}

int slow_name_lookup(const struct sockaddr* addr, socklen_t addr_length, char* host,
                     socklen_t host_length, char* service, socklen_t service_length, int flags) {
  gate->wait();
  return getnameinfo(addr, addr_length, host, host_length, service, service_length,
                     flags | NI_NUMERICHOST);
}

void release_gate(cass::Timer*) {
  gate->release();
}

TEST_F(ResolverTest, SlowLookupTimesOutExactlyOnce) {
  Gate name_gate;
  gate = &name_gate;
  Outcome outcome;
  cass::Resolver::resolve(&loop_, "slow.example.com", 9042, &outcome, on_resolved, 1, nullptr,
                          slow_lookup);
  cass::Timer release;
  release.start(&loop_, 50, nullptr, release_gate);
  uv_run(&loop_, UV_RUN_DEFAULT);
  EXPECT_EQ(1, outcome.calls);
  EXPECT_EQ(cass::Resolver::TIMED_OUT, outcome.status);
  EXPECT_TRUE(outcome.addresses.empty());
  gate = nullptr;
}

TEST_F(ResolverTest, SlowReverseLookupTimesOutExactlyOnce) {
  Gate name_gate;
  gate = &name_gate;
  cass::Address address;
  ASSERT_TRUE(cass::Address::from_string("127.0.0.1", 9042, &address));
  Outcome outcome;
  cass::NameResolver::resolve(&loop_, address, &outcome, on_name_resolved, 1, 0, slow_name_lookup);
  cass::Timer release;
  release.start(&loop_, 50, nullptr, release_gate);
  uv_run(&loop_, UV_RUN_DEFAULT);
  EXPECT_EQ(1, outcome.calls);
  EXPECT_EQ(cass::NameResolver::TIMED_OUT, outcome.status);
  EXPECT_EQ("", outcome.hostname);
  gate = nullptr;
}

int failing_lookup(const char*, const char*, const struct addrinfo*, struct addrinfo** result) {
  *result = nullptr;
  return EAI_FAIL;
}

int numeric_lookup(const char*, const char* service, const struct addrinfo* hints,
                   struct addrinfo** result) {
  return getaddrinfo("127.0.0.3", service, hints, result);
}

TEST_F(ResolverTest, InjectedLookupResults) {
  Outcome failed;
  cass::Resolver::resolve(&loop_, "any", 9042, &failed, on_resolved, 0, nullptr, failing_lookup);
  Outcome numeric;
  struct addrinfo hints;
  memset(&hints, 0, sizeof(hints));
  hints.ai_family = AF_INET;
  cass::Resolver::resolve(&loop_, "any", 19042, &numeric, on_resolved, 0, &hints, numeric_lookup);
  uv_run(&loop_, UV_RUN_DEFAULT);
  EXPECT_EQ(1, failed.calls);
  EXPECT_EQ(cass::Resolver::FAILED_TO_RESOLVE, failed.status);
  ASSERT_EQ(1, numeric.calls);
  EXPECT_EQ(cass::Resolver::SUCCESS, numeric.status);
  ASSERT_EQ(1u, numeric.addresses.size());
  EXPECT_EQ("127.0.0.3:19042", numeric.addresses[0].to_string(true));
}

// The multi-resolver calls back once per lookup, then finishes once, after the last.
struct Group {
  std::vector<std::string> events;
};

using GroupResolver = cass::MultiResolver<Group*>;

void group_resolved(GroupResolver* multi, cass::Resolver* resolver) {
  multi->data()->events.push_back("resolved " + resolver->hostname() + " " +
                                  std::to_string(resolver->status()));
}

void group_name_resolved(GroupResolver* multi, cass::NameResolver* resolver) {
  multi->data()->events.push_back("named " + resolver->hostname());
}

void group_finished(GroupResolver* multi) {
  multi->data()->events.push_back("finished");
}

TEST_F(ResolverTest, MultiResolverFinishesAfterEveryLookup) {
  Group group;
  {
    cass::SharedRefPtr<GroupResolver> multi(
        new GroupResolver(&group, group_resolved, group_name_resolved, group_finished));
    multi->resolve(&loop_, "localhost", 9042, 30000);
    multi->resolve(&loop_, "127.0.0.2", 9042, 30000);
    cass::Address address;
    ASSERT_TRUE(cass::Address::from_string("127.0.0.1", 9042, &address));
    multi->resolve_name(&loop_, address, 30000);
  }
  EXPECT_TRUE(group.events.empty());
  uv_run(&loop_, UV_RUN_DEFAULT);
  ASSERT_EQ(4u, group.events.size());
  EXPECT_EQ("finished", group.events.back());
  std::vector<std::string> lookups(group.events.begin(), group.events.end() - 1);
  std::sort(lookups.begin(), lookups.end());
  EXPECT_EQ(
      (std::vector<std::string>{"named localhost", "resolved 127.0.0.2 5", "resolved localhost 5"}),
      lookups);

  // Without lookups it finishes as soon as its creator lets go.
  Group empty;
  {
    cass::SharedRefPtr<GroupResolver> multi(
        new GroupResolver(&empty, nullptr, nullptr, group_finished));
  }
  EXPECT_EQ((std::vector<std::string>{"finished"}), empty.events);
}

} // namespace
