// A keyed digest (HMAC-SHA-256 under a random key made once per process) for settings that must
// tell two configurations apart without keeping their secrets in the clear: the passwords and the
// TLS material behind a persistent cluster's key.
#ifndef QOR_PHP_UTIL_KEYED_DIGEST_HPP
#define QOR_PHP_UTIL_KEYED_DIGEST_HPP

#include "php_driver.hpp"

#include <cstddef>
#include <cstdint>

#define PHP_DRIVER_DIGEST_SIZE 32
#define PHP_DRIVER_DIGEST_HEX_SIZE (2 * PHP_DRIVER_DIGEST_SIZE + 1)

// Feeds any number of pieces into one digest. Each piece is preceded by its length, so that
// ("ab", "c") and ("a", "bc") never give the same digest.
class php_driver_keyed_digest {
public:
  php_driver_keyed_digest();
  ~php_driver_keyed_digest();
  php_driver_keyed_digest(const php_driver_keyed_digest&) = delete;
  php_driver_keyed_digest& operator=(const php_driver_keyed_digest&) = delete;

  void add(const void* data, size_t length);
  void add_int(int64_t value);
  // The digest as 64 lowercase hexadecimal digits and a NUL; the object is used up.
  void finish_hex(char out[PHP_DRIVER_DIGEST_HEX_SIZE]);

private:
  alignas(8) unsigned char context_[256];
};

// The digest of one secret as hex text, or the empty text for an empty secret.
void php_driver_digest_secret(const char* secret, size_t length,
                              char out[PHP_DRIVER_DIGEST_HEX_SIZE]);

#endif
