/*
 * Registers the class whose create hook gives each new object its own server-side driver
 * generator; it relies on the interface entry having been set before.
 */
#include "Qor/TimestampGenerator.hpp"

#include "Qor/TimestampGenerator/ServerSide_arginfo.h"

zend_class_entry* php_driver_timestamp_gen_server_side_ce = nullptr;

namespace {

zend_object* create_object(zend_class_entry* ce) {
  return php_driver_timestamp_gen_new(ce, cass_timestamp_gen_server_side_new());
}

} // namespace

void php_driver_define_timestamp_gen_server_side() {
  php_driver_timestamp_gen_server_side_ce =
      register_class_Qor_TimestampGenerator_ServerSide(php_driver_timestamp_gen_ce);
  php_driver_timestamp_gen_server_side_ce->create_object = create_object;
}
