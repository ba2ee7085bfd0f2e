/*
 * Converts IP addresses between text, raw bytes, socket structures and the CassInet record of the
 * C interface. Address keeps a socket structure in its storage, and the family stored there
 * decides which member the accessors read; a family other than IPv4 or IPv6 gives a neutral answer
 * such as 0, -1 or an empty string. Parsing and formatting go through libuv, whose calls return 0
 * on success. The C functions work on CassInet alone, which has a length in place of a family and
 * no port.
 */
#include "core/address.hpp"

#include "cass.h"
#include "core/c_boundary.hpp"
#include "core/process_static.hpp"

#include <uv.h>

#include <cstdio>
#include <cstring>

namespace cass {

namespace {

// A constexpr counterpart of htons(), so that the constants below can be computed at compile time.
// On a little-endian machine 1 becomes 0x0100, which lies in memory as the bytes 00 01.
constexpr uint16_t network_order16(uint16_t value) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  return static_cast<uint16_t>((value >> 8) | (value << 8));
#else
  return value;
#endif
}

} // namespace

// Constant-initialised (the constructors are constexpr), so they hold their values before any
// dynamic initialiser runs.
QOR_CONSTINIT const Address Address::EMPTY_KEY(Address::ConstantTag(), network_order16(0));
// Port 1 instead of 0 is what sets this key apart from EMPTY_KEY.
QOR_CONSTINIT const Address Address::DELETED_KEY(Address::ConstantTag(), network_order16(1));
QOR_CONSTINIT const Address Address::BIND_ANY_IPV4(Address::ConstantTag(), network_order16(0));
QOR_CONSTINIT const Address Address::BIND_ANY_IPV6(Address::ConstantTag(), network_order16(0),
                                                   true);

// Tries IPv4 first, then IPv6. A null output makes this a pure syntax check, and on failure the
// output is left as it was.
bool Address::from_string(const std::string& text, int port, Address* output) {
  struct in_addr v4;
  if (uv_inet_pton(AF_INET, text.c_str(), &v4) == 0) {
    if (output != nullptr) {
      Address address;
      address.storage_.in.sin_family = AF_INET;
      // Stored in network byte order, which is why port() converts it back with ntohs().
      address.storage_.in.sin_port = htons(static_cast<uint16_t>(port));
      address.storage_.in.sin_addr = v4;
      *output = address;
    }
    return true;
  }
  struct in6_addr v6;
  if (uv_inet_pton(AF_INET6, text.c_str(), &v6) == 0) {
    if (output != nullptr) {
      Address address;
      address.storage_.in6.sin6_family = AF_INET6;
      address.storage_.in6.sin6_port = htons(static_cast<uint16_t>(port));
      address.storage_.in6.sin6_addr = v6;
      *output = address;
    }
    return true;
  }
  return false;
}

// Takes raw address bytes in network order, and their count selects the family: 4 for IPv4, 16 for
// IPv6, anything else fails. The bytes are turned into text and parsed again, so from_string()
// stays the one place that fills the storage.
bool Address::from_inet(const void* data, size_t size, int port, Address* output) {
  // INET6_ADDRSTRLEN covers the longest IPv6 text with its terminator, and so IPv4 text too.
  char text[INET6_ADDRSTRLEN];
  if (size == 4) {
    if (uv_inet_ntop(AF_INET, data, text, sizeof(text)) != 0) return false;
  } else if (size == 16) {
    if (uv_inet_ntop(AF_INET6, data, text, sizeof(text)) != 0) return false;
  } else {
    return false;
  }
  return from_string(text, port, output);
}

// The caller must pass a full structure for the family it states, since that many bytes are
// copied. An unsupported family returns false and keeps the current address.
bool Address::init(const struct sockaddr* addr) {
  if (addr->sa_family == AF_INET) {
    // Clears the storage first, so that no bytes of a longer IPv6 address remain behind a shorter
    // IPv4 one.
    storage_ = Storage();
    std::memcpy(&storage_.in, addr, sizeof(struct sockaddr_in));
    return true;
  }
  if (addr->sa_family == AF_INET6) {
    storage_ = Storage();
    std::memcpy(&storage_.in6, addr, sizeof(struct sockaddr_in6));
    return true;
  }
  return false;
}

socklen_t Address::addr_size() const {
  switch (family()) {
  case AF_INET: return sizeof(struct sockaddr_in);
  case AF_INET6: return sizeof(struct sockaddr_in6);
  default: return 0;
  }
}

int Address::port() const {
  switch (family()) {
  case AF_INET: return ntohs(storage_.in.sin_port);
  case AF_INET6: return ntohs(storage_.in6.sin6_port);
  // -1 cannot be confused with a real port, 0 included.
  default: return -1;
  }
}

// Returns the number of bytes written, so the output needs room for 16 unless the family is known
// to be IPv4.
uint8_t Address::to_inet(void* output) const {
  switch (family()) {
  case AF_INET: std::memcpy(output, &storage_.in.sin_addr, 4); return 4;
  case AF_INET6: std::memcpy(output, &storage_.in6.sin6_addr, 16); return 16;
  default: return 0;
  }
}

std::string Address::to_string(bool with_port) const {
  char text[INET6_ADDRSTRLEN];
  if (family() == AF_INET) {
    if (uv_inet_ntop(AF_INET, &storage_.in.sin_addr, text, sizeof(text)) != 0) return "";
    if (!with_port) return text;
    return std::string(text) + ":" + std::to_string(port());
  }
  if (family() == AF_INET6) {
    if (uv_inet_ntop(AF_INET6, &storage_.in6.sin6_addr, text, sizeof(text)) != 0) return "";
    if (!with_port) return text;
    // The brackets separate the address's own colons from the one before the port, as in
    // [::1]:9042.
    return "[" + std::string(text) + "]:" + std::to_string(port());
  }
  return "";
}

int Address::compare(const Address& other, bool with_port) const {
  if (family() != other.family()) return family() < other.family() ? -1 : 1;
  if (with_port) {
    int a = port();
    int b = other.port();
    if (a != b) return a < b ? -1 : 1;
  }
  if (family() == AF_INET) {
    uint32_t a = storage_.in.sin_addr.s_addr;
    uint32_t b = other.storage_.in.sin_addr.s_addr;
    if (a == b) return 0;
    return a < b ? -1 : 1;
  }
  if (family() == AF_INET6) {
    int result = std::memcmp(&storage_.in6.sin6_addr, &other.storage_.in6.sin6_addr, 16);
    // memcmp() promises only the sign of its result, so it is reduced to -1, 0 or 1.
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
  }
  return 0;
}

size_t Address::hash() const {
  // FNV-1a over the family, the port and the address bytes: exactly what operator== compares.
  uint64_t h = 0xcbf29ce484222325ULL;
  auto mix = [&h](const void* data, size_t size) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) {
      h ^= p[i];
      h *= 0x100000001b3ULL;
    }
  };
  // Copied into locals because mix needs an address to read from. As the port is mixed in, two
  // addresses that are equal under compare() without ports can still hash differently.
  int fam = family();
  int prt = port();
  mix(&fam, sizeof(fam));
  mix(&prt, sizeof(prt));
  if (fam == AF_INET) mix(&storage_.in.sin_addr, 4);
  if (fam == AF_INET6) mix(&storage_.in6.sin6_addr, 16);
  return static_cast<size_t>(h);
}

} // namespace cass

// ---------------------------------------------------------------------------------------------
// C interface
// ---------------------------------------------------------------------------------------------

extern "C" {

CASS_EXPORT CassInet cass_inet_init_v4(const cass_uint8_t* address) {
  QOR_C_BEGIN
  CassInet inet;
  // Clears the whole record, so the address bytes after the first four are zero for IPv4.
  std::memset(&inet, 0, sizeof(inet));
  // A null address gives 0.0.0.0.
  if (address != nullptr) std::memcpy(inet.address, address, CASS_INET_V4_LENGTH);
  inet.address_length = CASS_INET_V4_LENGTH;
  return inet;
  QOR_C_END(CassInet{})
}

CASS_EXPORT CassInet cass_inet_init_v6(const cass_uint8_t* address) {
  QOR_C_BEGIN
  CassInet inet;
  std::memset(&inet, 0, sizeof(inet));
  // A null address gives ::.
  if (address != nullptr) std::memcpy(inet.address, address, CASS_INET_V6_LENGTH);
  inet.address_length = CASS_INET_V6_LENGTH;
  return inet;
  QOR_C_END(CassInet{})
}

CASS_EXPORT void cass_inet_string(CassInet inet, char* output) {
  QOR_C_BEGIN
  if (output == nullptr) return;
  // Only the 16 address bytes of the record are ever read: a length other than 4 is shown as
  // IPv6 text of those 16 bytes.
  int family = inet.address_length == CASS_INET_V4_LENGTH ? AF_INET : AF_INET6;
  // The output must hold CASS_INET_STRING_LENGTH bytes. A failed conversion leaves an empty string
  // there.
  if (uv_inet_ntop(family, inet.address, output, CASS_INET_STRING_LENGTH) != 0) output[0] = '\0';
  QOR_C_END()
}

CASS_EXPORT CassError cass_inet_from_string(const char* str, CassInet* output) {
  QOR_C_BEGIN
  if (str == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  // The IPv6 structure is large enough for either family, so one buffer serves both attempts.
  struct in6_addr bytes;
  if (uv_inet_pton(AF_INET, str, &bytes) == 0) {
    *output = cass_inet_init_v4(reinterpret_cast<const cass_uint8_t*>(&bytes));
    return CASS_OK;
  }
  if (uv_inet_pton(AF_INET6, str, &bytes) == 0) {
    *output = cass_inet_init_v6(reinterpret_cast<const cass_uint8_t*>(&bytes));
    return CASS_OK;
  }
  return CASS_ERROR_LIB_BAD_PARAMETERS;
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError cass_inet_from_string_n(const char* str, size_t str_length,
                                              CassInet* output) {
  QOR_C_BEGIN
  if (str_length > CASS_INET_STRING_LENGTH - 1) return CASS_ERROR_LIB_BAD_PARAMETERS;
  // A null pointer with length 0 passes this check. It becomes an empty text, which then fails to
  // parse and gives the same error.
  if (str == nullptr && str_length > 0) return CASS_ERROR_LIB_BAD_PARAMETERS;
  // The input need not be terminated, so it is copied here and a zero added. The length check
  // above keeps one byte free for it.
  char text[CASS_INET_STRING_LENGTH];
  if (str_length > 0) std::memcpy(text, str, str_length);
  text[str_length] = '\0';
  return cass_inet_from_string(text, output);
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

} // extern "C"
