#include "transport/host.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

cass::HostPtr make_host(const char* ip) {
  cass::Address address;
  EXPECT_TRUE(cass::Address::from_string(ip, 9042, &address));
  return cass::HostPtr(new cass::Host(address, true));
}

TEST(HostTest, StartsAddedWithAddressTextAndNoNames) {
  cass::HostPtr host = make_host("127.0.0.1");
  EXPECT_EQ(1, host->ref_count());
  EXPECT_EQ(cass::Host::HOST_ADDED, host->state());
  EXPECT_FALSE(host->is_up());
  EXPECT_TRUE(host->mark());
  EXPECT_EQ("127.0.0.1", host->address_text());
  EXPECT_EQ(9042, host->address().port());
  EXPECT_EQ("", host->hostname());
  EXPECT_EQ(cass::VersionNumber(0, 0, 0), host->release_version());
  EXPECT_EQ(0u, host->rack_id());
  EXPECT_EQ(0u, host->dc_id());

  host->set_up();
  EXPECT_TRUE(host->is_up());
  host->set_down();
  EXPECT_EQ(cass::Host::HOST_DOWN, host->state());
  host->set_up();
  EXPECT_EQ(cass::Host::HOST_UP, host->state());
  host->set_mark(false);
  EXPECT_FALSE(host->mark());

  EXPECT_EQ("::1", make_host("::1")->address_text());
}

TEST(HostTest, HostnameDropsOneTrailingDot) {
  const struct {
    const char* given;
    const char* stored;
  } rows[] = {
      {"node1.example.com.", "node1.example.com"},
      {"node1..", "node1."},
      {"node1", "node1"},
      {".", ""},
      {"", ""},
  };
  cass::HostPtr host = make_host("10.0.0.1");
  for (const auto& row : rows) {
    host->set_hostname(row.given);
    EXPECT_EQ(row.stored, host->hostname()) << row.given;
  }
}

TEST(HostTest, AddressStringShowsRackAndDataCenter) {
  cass::HostPtr host = make_host("10.0.0.1");
  EXPECT_EQ("10.0.0.1", host->address_string());
  host->set_rack_and_dc("rack1", "");
  EXPECT_EQ("10.0.0.1 [rack1:]", host->address_string());
  host->set_rack_and_dc("", "dc1");
  EXPECT_EQ("10.0.0.1 [:dc1]", host->address_string());
  host->set_rack_and_dc("rack1", "dc1");
  EXPECT_EQ("10.0.0.1 [rack1:dc1]", host->address_string());
  EXPECT_EQ("rack1", host->rack());
  EXPECT_EQ("dc1", host->dc());
}

} // namespace
