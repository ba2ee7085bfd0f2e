// Qor\Cluster: the interface of a cluster that sessions connect to.
#ifndef QOR_PHP_QOR_CLUSTER_HPP
#define QOR_PHP_QOR_CLUSTER_HPP

#include "php_driver.hpp"

// Not exported.
extern zend_class_entry* php_driver_cluster_ce;

void php_driver_define_cluster();

#endif
