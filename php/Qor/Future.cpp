/*
 * Registers the future base type and fills the handler table that the concrete future classes
 * copy, so php_driver_define_future runs before their define functions. Driver results are boxed
 * with free_result as their release callback.
 */
#include "Qor/Future.hpp"

#include "util/future.hpp"
#include "util/object.hpp"

#include "Qor/Future_arginfo.h"

zend_class_entry* php_driver_future_ce = nullptr;
zend_object_handlers php_driver_future_handlers;

namespace {

void free_result(void* data) {
  cass_result_free(static_cast<const CassResult*>(data));
}

} // namespace

void php_driver_define_future() {
  php_driver_future_ce = register_class_Qor_Future();
  php_driver_future_handlers = php_driver_base_handlers;
  php_driver_future_handlers.compare = php_driver_compare_same_class;
}

php_driver_ref_box* php_driver_result_box_new(const CassResult* result) {
  return php_driver_ref_box_new(const_cast<CassResult*>(result), free_result, false);
}
