#include "Qor/Smallint.hpp"

#include "Qor/Value.hpp"
#include "util/small_int.hpp"

#include "Qor/Smallint_arginfo.h"

zend_class_entry* php_driver_smallint_ce = nullptr;

namespace {

php_driver_value_handlers php_driver_smallint_handlers;

struct smallint_traits {
  using type = int16_t;
  static constexpr int64_t min = -32768;
  static constexpr int64_t max = 32767;
  static constexpr CassValueType value_type = CASS_VALUE_TYPE_SMALL_INT;
  static constexpr const char* expected_value =
      "a long, a double, a numeric string or a Qor\\Smallint";
  static constexpr const char* expected_range = "between -32768 and 32767";
  static constexpr const char* expected_num = "a Qor\\Smallint";
  static zend_class_entry* ce() { return php_driver_smallint_ce; }
  static php_driver_value_handlers* handlers() { return &php_driver_smallint_handlers; }
  static type& number(php_driver_numeric* self) { return self->smallint; }
};

using body = php_driver_small_int<smallint_traits>;

} // namespace

void php_driver_smallint_from_args(zend_execute_data* execute_data, zval* return_value) {
  body::from_args(execute_data, return_value);
}

PHP_DRIVER_SMALL_INT_METHODS(Qor_Smallint, body, CASS_VALUE_TYPE_SMALL_INT)

void php_driver_define_smallint() {
  php_driver_smallint_ce = register_class_Qor_Smallint(php_driver_value_ce, php_driver_numeric_ce);
  body::define(php_driver_smallint_ce);
}
