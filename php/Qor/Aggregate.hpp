// Qor\Aggregate: the interface of a user-defined aggregate.
#ifndef QOR_PHP_QOR_AGGREGATE_HPP
#define QOR_PHP_QOR_AGGREGATE_HPP

#include "php_driver.hpp"

extern "C" {
extern PHP_DRIVER_API zend_class_entry* php_driver_aggregate_ce;
}

void php_driver_define_aggregate();

#endif
