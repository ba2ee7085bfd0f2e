// Qor\SSLOptions\Builder: collects the TLS checks and the certificate and key paths; build reads
// the files into a new Qor\SSLOptions.
#ifndef QOR_PHP_QOR_SSLOPTIONS_BUILDER_HPP
#define QOR_PHP_QOR_SSLOPTIONS_BUILDER_HPP

#include "php_driver.hpp"

extern "C" {
extern PHP_DRIVER_API zend_class_entry* php_driver_ssl_builder_ce;
}

void php_driver_define_ssl_builder();

#endif
