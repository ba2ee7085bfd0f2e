// The identity of a cluster node: an IPv4 or IPv6 socket address with its port, kept exactly in
// the form the socket calls take (port and address in network byte order).
#ifndef QOR_ADDRESS_HPP
#define QOR_ADDRESS_HPP

#include <netinet/in.h>
#include <sys/socket.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace cass {

class Address {
public:
  static const Address EMPTY_KEY;     // "0.0.0.0" port 0: empty key of address hash tables
  static const Address DELETED_KEY;   // "0.0.0.0" port 1: deleted key of those tables
  static const Address BIND_ANY_IPV4; // "0.0.0.0" port 0
  static const Address BIND_ANY_IPV6; // "::" port 0

  // Family 0: not a valid address. constexpr so that the constants above are initialised before
  // any dynamic initialiser of another file can look at them.
  constexpr Address() : storage_() {}

  // Parses dotted IPv4 text, then IPv6 text. A null output only validates; on failure the
  // output is left untouched. Host names are not resolved here.
  static bool from_string(const std::string& text, int port, Address* output = nullptr);
  // 4 raw bytes make an IPv4 address and 16 an IPv6 address; any other count fails.
  static bool from_inet(const void* data, size_t size, int port, Address* output = nullptr);

  // Copies an operating-system socket address of family AF_INET or AF_INET6.
  bool init(const struct sockaddr* addr);

  int family() const { return storage_.storage.ss_family; }
  bool is_valid() const { return family() == AF_INET || family() == AF_INET6; }
  const struct sockaddr* addr() const { return &storage_.sa; }
  socklen_t addr_size() const;

  // Host byte order; -1 for an invalid address.
  int port() const;
  // Writes the 4 or 16 raw address bytes into a buffer of at least 16 bytes; 0 when invalid.
  uint8_t to_inet(void* output) const;

  // IPv4 dotted text, IPv6 presentation text; with the port "a.b.c.d:port" or "[v6]:port".
  // Empty for an invalid address.
  std::string to_string(bool with_port = false) const;

  // Three-way: family first, then (when asked) the port, then the address. IPv4 addresses compare
  // by their stored 32-bit word, so ordered maps sort them by that word, not by dotted value.
  int compare(const Address& other, bool with_port = true) const;

  bool operator==(const Address& other) const { return compare(other, true) == 0; }
  bool operator!=(const Address& other) const { return compare(other, true) != 0; }
  bool operator<(const Address& other) const { return compare(other, true) < 0; }

  // Consistent with operator== (the port included).
  size_t hash() const;

private:
  struct ConstantTag {};

  constexpr Address(ConstantTag, uint16_t port_network_order) : storage_(port_network_order) {}
  constexpr Address(ConstantTag, uint16_t port_network_order, bool /*ipv6*/)
      : storage_(port_network_order, true) {}

  union Storage {
    struct sockaddr_storage storage;
    struct sockaddr sa;
    struct sockaddr_in in;
    struct sockaddr_in6 in6;

    constexpr Storage() : storage() {}
    constexpr Storage(uint16_t port) : in{AF_INET, port, {0}, {0}} {}
    constexpr Storage(uint16_t port, bool) : in6{AF_INET6, port, 0, {}, 0} {}
  } storage_;
};

static_assert(sizeof(Address) == 128, "an address is one socket address storage");

struct AddressHash {
  size_t operator()(const Address& address) const { return address.hash(); }
};

using AddressVec = std::vector<Address>;

} // namespace cass

#endif
