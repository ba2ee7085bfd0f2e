/*
 * Tests the socket address value type, the C functions for CassInet and the spin lock pool. The
 * address tests mostly build values from text through parse, then check printing, ordering,
 * hashing and conversion to and from raw bytes. The CassInet tests go through the C interface,
 * where a result code tells whether the struct was filled in. The lock pool test reads a shared
 * array of locks and needs them to be free when it starts.
 */
#include "cass.h"
#include "core/address.hpp"
#include "core/lock_pool.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

// Refused text is recorded as a failure but does not stop the test, because the ASSERT macros
// cannot be used in a function that returns a value.
cass::Address parse(const char* text, int port) {
  cass::Address address;
  EXPECT_TRUE(cass::Address::from_string(text, port, &address)) << text;
  return address;
}

struct PrintCase {
  const char* label;
  const char* text;
  int port;
  const char* with_port;
  const char* without_port;
};

const PrintCase kPrintCases[] = {
    {"ipv4", "127.0.0.1", 9042, "127.0.0.1:9042", "127.0.0.1"},
    {"ipv6_loopback", "::1", 9042, "[::1]:9042", "::1"},
    {"ipv6_full_form_is_shortened", "2001:0db8:0000:0000:0000:0000:0000:0001", 1, "[2001:db8::1]:1",
     "2001:db8::1"},
    {"ipv4_any_port_0", "0.0.0.0", 0, "0.0.0.0:0", "0.0.0.0"},
};

TEST(AddressTest, PrintsWithAndWithoutPort) {
  for (const PrintCase& c : kPrintCases) {
    cass::Address address = parse(c.text, c.port);
    EXPECT_EQ(c.with_port, address.to_string(true)) << c.label;
    EXPECT_EQ(c.without_port, address.to_string(false)) << c.label;
    EXPECT_EQ(c.port, address.port()) << c.label;
  }
}

TEST(AddressTest, RefusesWhatIsNotAnAddressAndLeavesTheOutputAlone) {
  const char* bad[] = {"localhost", "", "1.2.3", "1.2.3.4.5", "256.1.1.1", ":::1", "1.2.3.4 "};
  for (const char* text : bad) {
    // Each round starts from a known valid address, so even a partial write by the failed parse
    // would show in the printed text.
    cass::Address address = parse("10.0.0.1", 1);
    EXPECT_FALSE(cass::Address::from_string(text, 9042, &address)) << text;
    EXPECT_EQ("10.0.0.1:1", address.to_string(true)) << text;
    EXPECT_FALSE(cass::Address::from_string(text, 9042)) << text;
  }
}

TEST(AddressTest, InvalidAddressHasNoPortTextOrBytes) {
  cass::Address invalid;
  uint8_t bytes[16];
  EXPECT_FALSE(invalid.is_valid());
  EXPECT_EQ(-1, invalid.port());
  EXPECT_EQ("", invalid.to_string(true));
  EXPECT_EQ(0, invalid.to_inet(bytes));
}

struct CompareCase {
  const char* label;
  const char* a;
  int a_port;
  const char* b;
  int b_port;
  // The exact result expected from a.compare(b), which is -1, 0 or 1 and not just a sign; the test
  // negates it for the swapped call.
  int with_port;
  int without_port;
};

const CompareCase kCompareCases[] = {
    {"same", "10.0.0.1", 9042, "10.0.0.1", 9042, 0, 0},
    {"port_only_differs", "10.0.0.1", 9042, "10.0.0.1", 9043, -1, 0},
    {"port_only_differs_reversed", "10.0.0.1", 9043, "10.0.0.1", 9042, 1, 0},
    {"ipv4_before_ipv6", "255.255.255.255", 9042, "::", 1, -1, -1},
    {"ipv6_after_ipv4", "::", 0, "0.0.0.0", 9042, 1, 1},
    {"ipv6_bytewise", "::1", 9042, "::2", 9042, -1, -1},
    {"ipv6_port_before_address", "::2", 1, "::1", 2, -1, 1},
};

TEST(AddressTest, ComparesFamilyThenPortThenAddress) {
  for (const CompareCase& c : kCompareCases) {
    cass::Address a = parse(c.a, c.a_port);
    cass::Address b = parse(c.b, c.b_port);
    EXPECT_EQ(c.with_port, a.compare(b, true)) << c.label;
    EXPECT_EQ(c.without_port, a.compare(b, false)) << c.label;
    EXPECT_EQ(-c.with_port, b.compare(a, true)) << c.label;
    EXPECT_EQ(c.with_port == 0, a == b) << c.label;
    EXPECT_EQ(c.with_port < 0, a < b) << c.label;
    // Equal addresses must hash alike; nothing is asked of unequal ones, since they may collide.
    if (c.with_port == 0) {
      EXPECT_EQ(a.hash(), b.hash()) << c.label;
    }
  }
}

TEST(AddressTest, ConstantsAreSetBeforeUseAndDifferOnlyByPort) {
  EXPECT_EQ("0.0.0.0:0", cass::Address::EMPTY_KEY.to_string(true));
  EXPECT_EQ("0.0.0.0:1", cass::Address::DELETED_KEY.to_string(true));
  EXPECT_EQ("0.0.0.0:0", cass::Address::BIND_ANY_IPV4.to_string(true));
  EXPECT_EQ("[::]:0", cass::Address::BIND_ANY_IPV6.to_string(true));
  EXPECT_NE(cass::Address::EMPTY_KEY, cass::Address::DELETED_KEY);
  EXPECT_EQ(0, cass::Address::EMPTY_KEY.compare(cass::Address::DELETED_KEY, false));
  EXPECT_EQ(cass::Address::EMPTY_KEY, parse("0.0.0.0", 0));
}

TEST(AddressTest, FromInetTakesFourOrSixteenBytes) {
  const uint8_t v4[4] = {192, 168, 1, 2};
  const uint8_t v6[16] = {0xfe, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5};
  cass::Address address;
  ASSERT_TRUE(cass::Address::from_inet(v4, 4, 9042, &address));
  EXPECT_EQ("192.168.1.2:9042", address.to_string(true));
  uint8_t out[16];
  // The return value is the address length, 4 or 16 here and 0 for an invalid address, and it
  // bounds how much of out may be compared.
  ASSERT_EQ(4, address.to_inet(out));
  EXPECT_EQ(0, std::memcmp(out, v4, 4));

  ASSERT_TRUE(cass::Address::from_inet(v6, 16, 7000, &address));
  EXPECT_EQ("[fe80::5]:7000", address.to_string(true));
  ASSERT_EQ(16, address.to_inet(out));
  EXPECT_EQ(0, std::memcmp(out, v6, 16));

  // Near misses of 4 and 16 are refused. The size 17 is one more than v6 holds, so the refusal has
  // to come before the bytes are copied.
  for (size_t size : {0, 3, 5, 15, 17}) {
    EXPECT_FALSE(cass::Address::from_inet(v6, size, 1, &address)) << size;
  }
}

TEST(AddressTest, InitAcceptsOnlyInternetFamilies) {
  cass::Address source = parse("::1", 9042);
  cass::Address copy;
  ASSERT_TRUE(copy.init(source.addr()));
  EXPECT_EQ(source, copy);

  struct sockaddr other;
  std::memset(&other, 0, sizeof(other));
  other.sa_family = AF_UNIX;
  EXPECT_FALSE(copy.init(&other));
  // The refused family must leave the address from the earlier successful init in place.
  EXPECT_EQ(source, copy);
}

TEST(AddressTest, OrderedSetsKeepOneEntryPerAddressAndPort) {
  std::set<cass::Address> set = {parse("10.0.0.1", 9042), parse("10.0.0.1", 9042),
                                 parse("10.0.0.1", 9043), parse("::1", 9042)};
  EXPECT_EQ(3u, set.size());
  EXPECT_EQ(AF_INET6, set.rbegin()->family());
}

struct InetCase {
  const char* label;
  const char* text;
  CassError result;
  uint8_t length;
  const char* printed;
};

const InetCase kInetCases[] = {
    {"ipv4", "127.0.0.1", CASS_OK, 4, "127.0.0.1"},
    {"ipv6", "::ffff:1.2.3.4", CASS_OK, 16, "::ffff:1.2.3.4"},
    {"ipv6_upper_case", "FE80::A", CASS_OK, 16, "fe80::a"},
    {"host_name", "localhost", CASS_ERROR_LIB_BAD_PARAMETERS, 0, nullptr},
    {"empty", "", CASS_ERROR_LIB_BAD_PARAMETERS, 0, nullptr},
    {"longest_ipv6_text", "ffff:ffff:ffff:ffff:ffff:ffff:255.255.255.255", CASS_OK, 16,
     "ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff"},
};

TEST(InetTest, ParsesAndPrintsThroughTheCInterface) {
  for (const InetCase& c : kInetCases) {
    CassInet inet;
    ASSERT_EQ(c.result, cass_inet_from_string(c.text, &inet)) << c.label;
    ASSERT_EQ(c.result, cass_inet_from_string_n(c.text, std::strlen(c.text), &inet)) << c.label;
    // After a refusal inet may never have been filled in, so it must not be read; the rows that
    // fail also have no printed text to compare with.
    if (c.result != CASS_OK) continue;
    EXPECT_EQ(c.length, inet.address_length) << c.label;
    char text[CASS_INET_STRING_LENGTH];
    cass_inet_string(inet, text);
    EXPECT_STREQ(c.printed, text) << c.label;
  }
}

TEST(InetTest, LengthAboveFortyFiveIsRefusedWithoutReadingTheText) {
  // Not NUL-terminated and only as long as the call claims: a read past it would show in ASan.
  char text[46];
  std::memset(text, '1', sizeof(text));
  CassInet inet;
  EXPECT_EQ(CASS_ERROR_LIB_BAD_PARAMETERS, cass_inet_from_string_n(text, 46, &inet));
  // A length that cuts the text short parses only the part given.
  EXPECT_EQ(CASS_OK, cass_inet_from_string_n("10.0.0.12", 8, &inet));
  char out[CASS_INET_STRING_LENGTH];
  cass_inet_string(inet, out);
  EXPECT_STREQ("10.0.0.1", out);
  EXPECT_EQ(CASS_ERROR_LIB_BAD_PARAMETERS, cass_inet_from_string(nullptr, &inet));
}

TEST(InetTest, InitCopiesExactlyTheAddressBytes) {
  const uint8_t v4[4] = {10, 1, 2, 3};
  CassInet inet = cass_inet_init_v4(v4);
  EXPECT_EQ(4, inet.address_length);
  EXPECT_EQ(0, std::memcmp(inet.address, v4, 4));
  uint8_t v6[16];
  for (int i = 0; i < 16; ++i)
    v6[i] = static_cast<uint8_t>(i);
  inet = cass_inet_init_v6(v6);
  EXPECT_EQ(16, inet.address_length);
  EXPECT_EQ(0, std::memcmp(inet.address, v6, 16));
}

TEST(LockPoolTest, EveryLockStartsFreeAndRecordsMapByAddress) {
  for (size_t i = 0; i < cass::LOCK_POOL_SIZE; ++i)
    EXPECT_EQ(1u, cass::lock_pool[i].flag.load());
  // Serves only as a number and is never dereferenced. Addresses LOCK_POOL_SIZE bytes apart share
  // a lock while direct neighbours do not, so unrelated records can contend for the same one.
  const char* base = reinterpret_cast<const char*>(0x1000);
  EXPECT_EQ(&cass::lock_for(base), &cass::lock_for(base + cass::LOCK_POOL_SIZE));
  EXPECT_NE(&cass::lock_for(base), &cass::lock_for(base + 1));
  {
    // The flag is 1 while the lock is free and 0 while it is held. The inner block ends the
    // guard's life, which must set the flag back to 1.
    cass::ScopedSpinLock held(base);
    EXPECT_EQ(0u, cass::lock_for(base).flag.load());
  }
  EXPECT_EQ(1u, cass::lock_for(base).flag.load());
}

} // namespace
