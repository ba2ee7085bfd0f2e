// Hosts, requests, plans and log capture for the load-balancing and token-map tests.
#ifndef QOR_TESTS_ROUTING_TEST_SUPPORT_HPP
#define QOR_TESTS_ROUTING_TEST_SUPPORT_HPP

#include "cass.h"
#include "transport/host.hpp"
#include "routing/load_balancing.hpp"
#include "core/logger.hpp"
#include "routing/query_plan_request.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace routing_test {

// An up host at ip:9042 with the given data center and rack.
inline cass::HostPtr make_host(const std::string& ip, const std::string& dc = std::string(),
                               const std::string& rack = std::string(), bool up = true) {
  cass::Address address;
  // A bad address is reported with its text but does not stop the test, so the host is still
  // built.
  EXPECT_TRUE(cass::Address::from_string(ip, 9042, &address)) << ip;
  cass::HostPtr host(new cass::Host(address, true));
  // This call takes the rack first, whereas make_host takes the data center first. Swapping them
  // would compile, as both are strings.
  host->set_rack_and_dc(rack, dc);
  if (up) host->set_up();
  return host;
}

// Keys each host by its own address. If two hosts share an address, the later one replaces the
// earlier. Null hosts are not allowed.
inline cass::HostMap make_host_map(const std::vector<cass::HostPtr>& hosts) {
  cass::HostMap map;
  for (size_t i = 0; i < hosts.size(); ++i)
    map[hosts[i]->address()] = hosts[i];
  return map;
}

// Drains a plan into the address texts of its hosts. A plan longer than the limit is a fault
// (every plan makes at most one pass), reported as a failure rather than a hang.
inline std::vector<std::string> drain(cass::QueryPlan* plan, size_t limit = 64) {
  // Takes ownership, so the plan is released on each way out and the caller must not use or delete
  // it afterwards.
  cass::QueryPlanPtr owned(plan);
  std::vector<std::string> result;
  // The end of a plan is seen only by asking once more after its last host. A plan with exactly
  // limit hosts therefore reaches the failure below: with the default, 63 hosts pass and 64 do
  // not.
  while (result.size() < limit) {
    cass::HostPtr host = owned->compute_next();
    if (!host) {
      // Exhausted plans stay exhausted.
      EXPECT_FALSE(owned->compute_next());
      return result;
    }
    result.push_back(host->address_text());
  }
  ADD_FAILURE() << "plan did not end after " << limit << " hosts";
  return result;
}

// Asks the policy for a new plan on each call and returns its full order. By default there is
// neither a request nor a token map, so the policy must cope with null for both.
inline std::vector<std::string> plan_of(cass::LoadBalancingPolicy* policy,
                                        const cass::QueryPlanRequest* request = nullptr,
                                        const cass::TokenMap* token_map = nullptr,
                                        const std::string& keyspace = "ks") {
  return drain(policy->new_query_plan(keyspace, request, token_map));
}

// Gives the same text form as drain(), in the order of the vector, so host lists and drained plans
// can be compared directly.
inline std::vector<std::string> texts(const cass::HostVec& hosts) {
  std::vector<std::string> result;
  for (size_t i = 0; i < hosts.size(); ++i)
    result.push_back(hosts[i]->address_text());
  return result;
}

// A request as the request handler presents it to the chain.
class FakeRequest : public cass::QueryPlanRequest {
public:
  // Starts with an empty keyspace, no routing key and no plan storage; the with_ methods below
  // change one setting each and return the object, so that they can be chained.
  FakeRequest() : opcode_(0x07), consistency_(CASS_CONSISTENCY_ONE), has_routing_key_(false) {}

  uint8_t opcode() const override { return opcode_; }
  CassConsistency consistency() const override { return consistency_; }
  const std::string& keyspace() const override { return keyspace_; }
  // Returns false and leaves key untouched when no routing key was set. The separate flag lets a
  // test supply an empty key that still counts as present.
  bool routing_key(cass::RoutingKey* key) const override {
    if (!has_routing_key_) return false;
    key->assign(routing_key_.data(), routing_key_.size());
    return true;
  }
  cass::Address preferred_address() const override { return preferred_address_; }
  cass::QueryPlanStorage* plan_storage() const override { return plan_storage_; }

  FakeRequest& with_opcode(uint8_t opcode) {
    opcode_ = opcode;
    return *this;
  }
  FakeRequest& with_consistency(CassConsistency consistency) {
    consistency_ = consistency;
    return *this;
  }
  FakeRequest& with_keyspace(const std::string& keyspace) {
    keyspace_ = keyspace;
    return *this;
  }
  FakeRequest& with_routing_key(const std::string& key) {
    has_routing_key_ = true;
    routing_key_ = key;
    return *this;
  }
  // Keeps only the pointer and does not delete it, so the storage must live for as long as the
  // request is used.
  FakeRequest& with_plan_storage(cass::QueryPlanStorage* storage) {
    plan_storage_ = storage;
    return *this;
  }
  // Parses straight into the member. An address that does not parse fails the test without
  // stopping it.
  FakeRequest& with_preferred(const std::string& ip, int port = 9042) {
    EXPECT_TRUE(cass::Address::from_string(ip, port, &preferred_address_));
    return *this;
  }

private:
  cass::QueryPlanStorage* plan_storage_ = nullptr;
  uint8_t opcode_;
  CassConsistency consistency_;
  std::string keyspace_;
  bool has_routing_key_;
  std::string routing_key_;
  cass::Address preferred_address_;
};

// A base policy that records what reaches it and plans a fixed list of hosts in order; distances
// default to DISTANCE_LOCAL.
class RecordingPolicy : public cass::LoadBalancingPolicy {
public:
  void on_add(const cass::HostPtr& host) override { record("add", host); }
  void on_remove(const cass::HostPtr& host) override { record("remove", host); }
  void on_up(const cass::HostPtr& host) override { record("up", host); }
  void on_down(const cass::HostPtr& host) override { record("down", host); }
  // Records one event, "init" followed by the address text of each host in the map's iteration
  // order. An empty map gives plain "init". The first host and the random source are ignored.
  void init(const cass::HostPtr&, const cass::HostMap& hosts, cass::Random*) override {
    std::string event("init");
    for (cass::HostMap::const_iterator it = hosts.begin(); it != hosts.end(); ++it) {
      event += " " + it->second->address_text();
    }
    events.push_back(event);
  }
  void register_handles(uv_loop_t*) override { events.push_back("register_handles"); }
  void close_handles() override { events.push_back("close_handles"); }
  // Distances are looked up by address text, so a test must key the map with the same form that
  // address_text() returns.
  cass::Distance distance(const cass::HostPtr& host) const override {
    std::map<std::string, cass::Distance>::const_iterator it = distances.find(host->address_text());
    return it == distances.end() ? cass::DISTANCE_LOCAL : it->second;
  }
  // The plan gets its own copy of the host list, so changing plan later affects only plans made
  // after that. The caller owns the returned object.
  cass::QueryPlan* new_query_plan(const std::string&, const cass::QueryPlanRequest*,
                                  const cass::TokenMap*) override {
    ++plans_made;
    return new ListPlan(plan);
  }
  // The new instance starts empty: it does not take over the events, hosts or distances, and what
  // it records does not appear in the original.
  cass::LoadBalancingPolicy* new_instance() const override { return new RecordingPolicy(); }

  class ListPlan : public cass::QueryPlan {
  public:
    explicit ListPlan(const cass::HostVec& hosts) : hosts_(hosts), next_(0) {}
    cass::HostPtr compute_next() override {
      // An empty pointer marks the end. next_ stops at the size of the list, so further calls keep
      // returning empty, as drain() checks.
      return next_ < hosts_.size() ? hosts_[next_++] : cass::HostPtr();
    }

  private:
    cass::HostVec hosts_;
    size_t next_;
  };

  std::vector<std::string> events;
  cass::HostVec plan;
  std::map<std::string, cass::Distance> distances;
  int plans_made = 0;

private:
  // Formats an event as the word, a space and the host's address text, which is what tests compare
  // against.
  void record(const char* what, const cass::HostPtr& host) {
    events.push_back(std::string(what) + " " + host->address_text());
  }
};

// Captures log lines at the given level and above for the scope of a test.
class LogCapture {
public:
  // Registers this object's address with the logger, so the object must stay where it is until it
  // is destroyed. That is why copying is disabled below.
  explicit LogCapture(CassLogLevel level = CASS_LOG_TRACE) {
    cass_log_set_level(level);
    cass_log_set_callback(on_log, this);
  }
  // Sets the level to CASS_LOG_WARN rather than to the level found at construction. The callback
  // is replaced here, before messages_ is destroyed, so later log lines do not reach a dead
  // object.
  ~LogCapture() {
    cass_log_set_level(CASS_LOG_WARN);
    cass_log_set_callback(cass::Logger::default_callback, nullptr);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Lines of that severity which contain the text.
  size_t count(CassLogLevel severity, const std::string& text) const {
    size_t n = 0;
    for (size_t i = 0; i < messages_.size(); ++i) {
      // The severity must match exactly, while the text may appear anywhere in the message. A line
      // holding the text twice counts once.
      if (messages_[i].first == severity && messages_[i].second.find(text) != std::string::npos)
        ++n;
    }
    return n;
  }
  size_t size() const { return messages_.size(); }
  // Lets a test drop the lines of its setup, so that later counts cover only the step being
  // checked.
  void clear() { messages_.clear(); }

private:
  // Static so that it fits the C callback type; data is the pointer given at registration. The
  // message is copied into a string, so the entry does not depend on the logger's buffer after the
  // call.
  static void on_log(const CassLogMessage* message, void* data) {
    static_cast<LogCapture*>(data)->messages_.push_back(
        std::make_pair(message->severity, std::string(message->message)));
  }
  std::vector<std::pair<CassLogLevel, std::string>> messages_;
};

} // namespace routing_test

#endif
