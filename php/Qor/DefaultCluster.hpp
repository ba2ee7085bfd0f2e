// Qor\DefaultCluster: a driver cluster configuration and the defaults of the sessions it opens.
// Made by Qor\Cluster\Builder::build.
#ifndef QOR_PHP_QOR_DEFAULTCLUSTER_HPP
#define QOR_PHP_QOR_DEFAULTCLUSTER_HPP

#include "php_driver.hpp"

struct php_driver_default_cluster {
  // Owned when not persistent; borrowed from the persistent list entry when persist is set.
  CassCluster* cluster;
  int32_t default_consistency;
  int32_t default_page_size; // -1: none
  zval default_timeout;      // seconds (integer or float), or IS_UNDEF
  zval graph_options;        // a Qor\Graph\Options, or IS_UNDEF
  int32_t persist;
  char* hash_key; // the persistent cluster key (emalloc), only when persist is set
  int32_t hash_key_len;
  zend_object std;
};

extern "C" {
extern PHP_DRIVER_API zend_class_entry* php_driver_default_cluster_ce;
}

void php_driver_define_default_cluster();

#endif
