// Qor\SSLOptions: an immutable driver TLS context, made by Qor\SSLOptions\Builder::build and
// handed to a cluster by Qor\Cluster\Builder::withSSL.
#ifndef QOR_PHP_QOR_SSLOPTIONS_HPP
#define QOR_PHP_QOR_SSLOPTIONS_HPP

#include "php_driver.hpp"
#include "util/keyed_digest.hpp"

struct php_driver_ssl {
  CassSsl* ssl; // one reference, owned
  // A keyed digest of everything that configured the context (verification flags, the bytes of
  // every certificate and key, the passphrase), so that persistent clusters with different TLS
  // settings never share a driver cluster.
  char digest[PHP_DRIVER_DIGEST_HEX_SIZE];
  zend_object std;
};

extern "C" {
extern PHP_DRIVER_API zend_class_entry* php_driver_ssl_ce;
}

void php_driver_define_ssl();

#endif
