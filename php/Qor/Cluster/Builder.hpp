// Qor\Cluster\Builder: every setting of a cluster connection; build turns them into a driver
// cluster inside a Qor\DefaultCluster, shared through the persistent list when persistent
// sessions are on.
#ifndef QOR_PHP_QOR_CLUSTER_BUILDER_HPP
#define QOR_PHP_QOR_CLUSTER_BUILDER_HPP

#include "php_driver.hpp"

extern "C" {
extern PHP_DRIVER_API zend_class_entry* php_driver_cluster_builder_ce;
}

void php_driver_define_cluster_builder();

#endif
