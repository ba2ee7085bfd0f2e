/*
 * Registers the Qor\RetryPolicy interface and holds the object record, handlers and accessors that
 * its implementing classes share. Each class passes its driver policy to
 * php_driver_retry_policy_new, and free_retry_policy releases it with the object.
 */
#include "Qor/RetryPolicy.hpp"

#include "util/object.hpp"

#include "Qor/RetryPolicy_arginfo.h"

zend_class_entry* php_driver_retry_policy_ce = nullptr;
zend_object_handlers php_driver_retry_policy_handlers;

namespace {

void free_retry_policy(zend_object* object) {
  auto* self = php_driver_fetch<php_driver_retry_policy>(object);
  // A Logging object starts with a null policy and may be destroyed before its constructor
  // succeeds.
  if (self->policy != nullptr) {
    cass_retry_policy_free(self->policy);
    self->policy = nullptr;
  }
  zend_object_std_dtor(object);
}

} // namespace

void php_driver_define_retry_policy() {
  php_driver_retry_policy_ce = register_class_Qor_RetryPolicy();
  php_driver_init_handlers<php_driver_retry_policy>(&php_driver_retry_policy_handlers);
  php_driver_retry_policy_handlers.free_obj = free_retry_policy;
}

// The object takes over the caller's reference to policy, so the caller must not free it; null is
// accepted.
zend_object* php_driver_retry_policy_new(zend_class_entry* ce, CassRetryPolicy* policy) {
  auto* self =
      static_cast<php_driver_retry_policy*>(zend_object_alloc(sizeof(php_driver_retry_policy), ce));
  self->policy = policy;
  zend_object_std_init(&self->std, ce);
  object_properties_init(&self->std, ce);
  self->std.handlers = &php_driver_retry_policy_handlers;
  return &self->std;
}

bool php_driver_is_retry_policy(const zval* value) {
  if (Z_TYPE_P(value) != IS_OBJECT) return false;
  // The classes are final, so the object's class is one of them exactly.
  const zend_class_entry* ce = Z_OBJCE_P(value);
  return ce == php_driver_retry_policy_default_ce ||
         ce == php_driver_retry_policy_downgrading_consistency_ce ||
         ce == php_driver_retry_policy_fallthrough_ce || ce == php_driver_retry_policy_logging_ce;
}

// Reads the record without checking the class, so value must first have passed
// php_driver_is_retry_policy.
CassRetryPolicy* php_driver_retry_policy_of(const zval* value) {
  return php_driver_fetch<php_driver_retry_policy>(Z_OBJ_P(value))->policy;
}
