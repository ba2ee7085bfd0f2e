// Qor\RetryPolicy and its four classes: thin wrappers of one driver retry policy each.
#ifndef QOR_PHP_QOR_RETRY_POLICY_HPP
#define QOR_PHP_QOR_RETRY_POLICY_HPP

#include "php_driver.hpp"

// The record of the four retry policy classes. The policy holds one reference of its own; it is
// null only for a Logging object whose constructor has not completed.
struct php_driver_retry_policy {
  CassRetryPolicy* policy;
  zend_object std;
};

extern "C" {
extern PHP_DRIVER_API zend_class_entry* php_driver_retry_policy_ce;
extern PHP_DRIVER_API zend_class_entry* php_driver_retry_policy_default_ce;
extern PHP_DRIVER_API zend_class_entry* php_driver_retry_policy_downgrading_consistency_ce;
extern PHP_DRIVER_API zend_class_entry* php_driver_retry_policy_fallthrough_ce;
extern PHP_DRIVER_API zend_class_entry* php_driver_retry_policy_logging_ce;
}

// Registration, in this order.
void php_driver_define_retry_policy();
void php_driver_define_retry_policy_default();
void php_driver_define_retry_policy_downgrading_consistency();
void php_driver_define_retry_policy_fallthrough();
void php_driver_define_retry_policy_logging();

// True when value is an object of one of the module's retry policy classes, whose record can be
// read. A script's own class implementing Qor\RetryPolicy has no record and gives false.
bool php_driver_is_retry_policy(const zval* value);

// The driver policy of such an object (null for a Logging object without a completed
// constructor). The caller takes its own reference where the driver asks for one.
CassRetryPolicy* php_driver_retry_policy_of(const zval* value);

// Shared by the four classes: the create handler that makes the driver policy, and the handlers.
zend_object* php_driver_retry_policy_new(zend_class_entry* ce, CassRetryPolicy* policy);
extern zend_object_handlers php_driver_retry_policy_handlers;

#endif
