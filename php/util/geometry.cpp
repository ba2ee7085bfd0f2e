/*
 * Supplies the geometry classes with number text that ignores the locale, Type objects shared
 * through a per-request cache, error reporting for driver calls and an ordering of nested parts.
 */
#include "util/geometry.hpp"

#include "Qor/Exception.hpp"
#include "util/hash.hpp"
#include "util/types.hpp"

#include <charconv>
#include <cmath>

void php_driver_geometry_append_number(smart_str* text, double value) {
  // to_chars in the general form with a precision is printf's %g in the C locale; infinities and
  // NaNs are spelled as printf spells them there.
  if (std::isnan(value)) {
    smart_str_appends(text, std::signbit(value) ? "-nan" : "nan");
    return;
  }
  if (std::isinf(value)) {
    smart_str_appends(text, value < 0 ? "-inf" : "inf");
    return;
  }
  char buffer[32];
  // The longest result, such as a negative number with 17 digits and a three-digit exponent, takes
  // 24 characters, so the buffer cannot run out. No NUL is written; the length comes from the end
  // pointer.
  std::to_chars_result end =
      std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::general, 17);
  smart_str_appendl(text, buffer, static_cast<size_t>(end.ptr - buffer));
}

void php_driver_geometry_type(php_driver_type_cache_slot slot, const char* class_name,
                              size_t class_name_length, zval* out) {
  zval* cached = &PHP_DRIVER_G(type_cache)[slot];
  // The class name matters only while the slot is empty; later calls return the object already
  // there.
  if (Z_TYPE_P(cached) != IS_OBJECT) {
    php_driver_custom_type_new(class_name, class_name_length, cached);
  }
  ZVAL_COPY(out, cached);
}

bool php_driver_geometry_check(CassError rc) {
  if (rc == CASS_OK) return true;
  php_driver_throw_error(rc);
  return false;
}

int php_driver_geometry_compare_parts(HashTable* x, HashTable* y) {
  uint32_t count = zend_hash_num_elements(x);
  if (count != zend_hash_num_elements(y)) return count < zend_hash_num_elements(y) ? -1 : 1;
  // Positions are kept outside the tables, so a comparison does not move the arrays' own internal
  // pointers.
  HashPosition at_x = 0;
  HashPosition at_y = 0;
  zend_hash_internal_pointer_reset_ex(x, &at_x);
  zend_hash_internal_pointer_reset_ex(y, &at_y);
  for (uint32_t i = 0; i < count; ++i) {
    int result = php_driver_compare_zvals(zend_hash_get_current_data_ex(x, &at_x),
                                          zend_hash_get_current_data_ex(y, &at_y));
    // The first unequal pair decides; two empty arrays are equal.
    if (result != 0) return result;
    zend_hash_move_forward_ex(x, &at_x);
    zend_hash_move_forward_ex(y, &at_y);
  }
  return 0;
}
