/*
 * Registers the Qor\Numeric interface and supplies the steps that number classes share: allocating
 * a record, choosing the object a result goes into, showing it as properties and narrowing a float
 * to an integer range. Callers pass in their own class entry, handlers and value type, so nothing
 * here needs to know which union member is in use.
 */
#include "Qor/Numeric.hpp"

#include "Qor/Exception.hpp"
#include "util/object.hpp"
#include "util/types.hpp"

#include "Qor/Numeric_arginfo.h"

#include <Zend/zend_exceptions.h>

#include <cmath>
#include <cstring>

zend_class_entry* php_driver_numeric_ce = nullptr;

void php_driver_define_numeric() {
  php_driver_numeric_ce = register_class_Qor_Numeric();
}

// Clears just the bytes before std, then lets the engine set up std itself. An mpz_t member still
// needs its init call before use.
php_driver_numeric* php_driver_numeric_new(zend_class_entry* ce,
                                           const zend_object_handlers* handlers) {
  auto* self = static_cast<php_driver_numeric*>(zend_object_alloc(sizeof(php_driver_numeric), ce));
  memset(self, 0, offsetof(php_driver_numeric, std));
  zend_object_std_init(&self->std, ce);
  object_properties_init(&self->std, ce);
  self->std.handlers = handlers;
  return self;
}

php_driver_numeric* php_driver_numeric_target(zend_execute_data* execute_data, zval* return_value,
                                              zend_class_entry* ce) {
  // There is no object in a static call, and an object of another class does not count either;
  // both lead to a new object in return_value.
  zval* self = getThis();
  if (self != nullptr && instanceof_function(Z_OBJCE_P(self), ce)) {
    return php_driver_fetch<php_driver_numeric>(self);
  }
  object_init_ex(return_value, ce);
  return php_driver_fetch<php_driver_numeric>(return_value);
}

HashTable* php_driver_numeric_get_gc(zend_object* object, zval** table, int* count) {
  *table = nullptr;
  *count = 0;
  return zend_std_get_properties(object);
}

void php_driver_numeric_type(CassValueType type, zval* out) {
  php_driver_scalar_type_cached(type, out);
}

HashTable* php_driver_numeric_properties(zend_object* object, CassValueType type, zval* value) {
  HashTable* properties = zend_std_get_properties(object);
  zval type_object;
  php_driver_numeric_type(type, &type_object);
  // The table takes over both references and releases the values they replace, so neither is
  // released here.
  zend_hash_str_update(properties, "type", sizeof("type") - 1, &type_object);
  zend_hash_str_update(properties, "value", sizeof("value") - 1, value);
  return properties;
}

void php_driver_throw_range(const char* message) {
  // The message goes through "%s" so that a percent sign in it is not read as a format.
  zend_throw_exception_ex(php_driver_range_exception_ce, 0, "%s", message);
}

// On failure *out is left untouched.
int php_driver_double_to_integer(double value, int64_t minimum, int64_t maximum, int64_t* out) {
  // Tested first because every comparison with NaN is false, so NaN would pass both range checks
  // and reach the cast.
  if (std::isnan(value) || std::isinf(value)) {
    php_driver_throw_range("Value of NaN or +/- infinity is not supported");
    return 0;
  }
  // Truncating before the range checks lets fractions just outside a bound through: with a maximum
  // of 127, 127.9 becomes 127 and passes, while 128.0 is refused.
  double truncated = std::trunc(value);
  // Both bounds are exact as doubles for the 8-, 16-, 32- and 64-bit ranges (2^63 is; INT64_MAX
  // rounds up to it, hence the strict test).
  if (truncated < static_cast<double>(minimum)) {
    php_driver_throw_range("Value is too small");
    return 0;
  }
  if (maximum == INT64_MAX ? truncated >= 9223372036854775808.0
                           : truncated > static_cast<double>(maximum)) {
    php_driver_throw_range("Value is too big");
    return 0;
  }
  *out = static_cast<int64_t>(truncated);
  return 1;
}
