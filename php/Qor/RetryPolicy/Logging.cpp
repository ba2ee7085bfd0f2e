#include "Qor/RetryPolicy.hpp"

#include "Qor/Exception.hpp"
#include "util/object.hpp"

#include <Zend/zend_exceptions.h>

#include "Qor/RetryPolicy/Logging_arginfo.h"

zend_class_entry* php_driver_retry_policy_logging_ce = nullptr;

namespace {

// No driver policy until the constructor has run.
zend_object* create_object(zend_class_entry* ce) {
  return php_driver_retry_policy_new(ce, nullptr);
}

} // namespace

ZEND_METHOD(Qor_RetryPolicy_Logging, __construct) {
  zval* child = nullptr;
  PHP_DRIVER_PARSE_ARGS("O", &child, php_driver_retry_policy_ce);
  if (Z_OBJCE_P(child) == php_driver_retry_policy_logging_ce) {
    zend_throw_exception_ex(php_driver_invalid_argument_exception_ce, 0,
                            "Cannot add a Qor\\Logging as child policy of Qor\\Logging");
    return;
  }
  // A script's own class implementing the interface has no driver policy to wrap.
  if (!php_driver_is_retry_policy(child)) {
    php_driver_throw_bad_argument(child, "childPolicy",
                                  "an instance of Qor\\RetryPolicy\\DefaultPolicy, "
                                  "Qor\\RetryPolicy\\DowngradingConsistency or "
                                  "Qor\\RetryPolicy\\Fallthrough");
    return;
  }
  auto* self = php_driver_fetch<php_driver_retry_policy>(Z_OBJ_P(ZEND_THIS));
  CassRetryPolicy* wrapped = cass_retry_policy_logging_new(php_driver_retry_policy_of(child));
  // A second constructor call replaces the wrapper it made before.
  if (self->policy != nullptr) cass_retry_policy_free(self->policy);
  self->policy = wrapped;
}

void php_driver_define_retry_policy_logging() {
  php_driver_retry_policy_logging_ce =
      register_class_Qor_RetryPolicy_Logging(php_driver_retry_policy_ce);
  php_driver_retry_policy_logging_ce->create_object = create_object;
}
