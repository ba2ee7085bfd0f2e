/*
 * Registers the class whose create hook gives each new object its own monotonic driver generator;
 * the interface must be registered first, as its entry is passed on here.
 */
#include "Qor/TimestampGenerator.hpp"

#include "Qor/TimestampGenerator/Monotonic_arginfo.h"

zend_class_entry* php_driver_timestamp_gen_monotonic_ce = nullptr;

namespace {

zend_object* create_object(zend_class_entry* ce) {
  return php_driver_timestamp_gen_new(ce, cass_timestamp_gen_monotonic_new());
}

} // namespace

void php_driver_define_timestamp_gen_monotonic() {
  php_driver_timestamp_gen_monotonic_ce =
      register_class_Qor_TimestampGenerator_Monotonic(php_driver_timestamp_gen_ce);
  php_driver_timestamp_gen_monotonic_ce->create_object = create_object;
}
