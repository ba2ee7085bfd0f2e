/*
 * Supplies the 8-bit settings for a number class whose behaviour comes from the shared
 * php_driver_small_int template. The methods expanded by the macro and
 * php_driver_tinyint_from_args both work through the same body, so the limits and messages stand
 * in one place.
 */
#include "Qor/Tinyint.hpp"

#include "Qor/Value.hpp"
#include "util/small_int.hpp"

#include "Qor/Tinyint_arginfo.h"

zend_class_entry* php_driver_tinyint_ce = nullptr;

namespace {

php_driver_value_handlers php_driver_tinyint_handlers;

struct tinyint_traits {
  using type = int8_t;
  // Both limits are inclusive and must agree with the text of expected_range.
  static constexpr int64_t min = -128;
  static constexpr int64_t max = 127;
  static constexpr CassValueType value_type = CASS_VALUE_TYPE_TINY_INT;
  static constexpr const char* expected_value =
      "a long, a double, a numeric string or a Qor\\Tinyint";
  static constexpr const char* expected_range = "between -128 and 127";
  static constexpr const char* expected_num = "a Qor\\Tinyint";
  // A function, because the entry is null until registration has run.
  static zend_class_entry* ce() { return php_driver_tinyint_ce; }
  static php_driver_value_handlers* handlers() { return &php_driver_tinyint_handlers; }
  // Returns a reference, so the template can write the field as well as read it.
  static type& number(php_driver_numeric* self) { return self->tinyint; }
};

using body = php_driver_small_int<tinyint_traits>;

} // namespace

void php_driver_tinyint_from_args(zend_execute_data* execute_data, zval* return_value) {
  body::from_args(execute_data, return_value);
}

PHP_DRIVER_SMALL_INT_METHODS(Qor_Tinyint, body, CASS_VALUE_TYPE_TINY_INT)

void php_driver_define_tinyint() {
  // The entry must be set before define receives it.
  php_driver_tinyint_ce = register_class_Qor_Tinyint(php_driver_value_ce, php_driver_numeric_ce);
  body::define(php_driver_tinyint_ce);
}
