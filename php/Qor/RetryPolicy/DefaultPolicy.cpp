/*
 * Registers the retry policy class whose objects each own a new driver default policy, made at
 * object creation. The Qor\RetryPolicy interface must be registered first.
 */
#include "Qor/RetryPolicy.hpp"

#include "Qor/RetryPolicy/DefaultPolicy_arginfo.h"

zend_class_entry* php_driver_retry_policy_default_ce = nullptr;

namespace {

zend_object* create_object(zend_class_entry* ce) {
  return php_driver_retry_policy_new(ce, cass_retry_policy_default_new());
}

} // namespace

void php_driver_define_retry_policy_default() {
  php_driver_retry_policy_default_ce =
      register_class_Qor_RetryPolicy_DefaultPolicy(php_driver_retry_policy_ce);
  php_driver_retry_policy_default_ce->create_object = create_object;
}
