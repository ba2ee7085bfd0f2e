#include "Qor/Exception.hpp"

#include "Qor/Exception_arginfo.h"

#include <Zend/zend_exceptions.h>

#include <climits>
#include <initializer_list>

zend_class_entry* php_driver_exception_ce = nullptr;

void php_driver_define_exception() {
  php_driver_exception_ce = register_class_Qor_Exception();
}

#define PHP_DRIVER_UNPARENTHESIZE(...) __VA_ARGS__

namespace {

// The codes of each row, to check at compile time that no code is listed twice (the lookup below
// would silently take the first row).
#define PHP_DRIVER_EXCEPTION_CODES(name, Class, parent, interface, codes)                          \
  std::initializer_list<CassError>{PHP_DRIVER_UNPARENTHESIZE codes},
constexpr std::initializer_list<CassError> mapped_codes[] = {
    PHP_DRIVER_EXCEPTION_CLASSES(PHP_DRIVER_EXCEPTION_CODES, PHP_DRIVER_EXCEPTION_CODES)};
#undef PHP_DRIVER_EXCEPTION_CODES

constexpr bool codes_are_unique() {
  size_t rows = sizeof(mapped_codes) / sizeof(mapped_codes[0]);
  for (size_t row = 0; row < rows; ++row) {
    for (const CassError* code = mapped_codes[row].begin(); code != mapped_codes[row].end();
         ++code) {
      for (size_t other = row; other < rows; ++other) {
        const CassError* from = other == row ? code + 1 : mapped_codes[other].begin();
        for (const CassError* c = from; c != mapped_codes[other].end(); ++c) {
          if (*c == *code) return false;
        }
      }
    }
  }
  return true;
}
static_assert(codes_are_unique(), "an error code is mapped to two exception classes");

} // namespace

zend_class_entry* php_driver_exception_ce_for_error(CassError rc) {
  // A walk over the table's rows: errors are rare, and the table stays the one list of codes.
#define PHP_DRIVER_EXCEPTION_MATCH(name, Class, parent, interface, codes)                          \
  for (CassError code : std::initializer_list<CassError>{PHP_DRIVER_UNPARENTHESIZE codes}) {       \
    if (code == rc) return php_driver_##name##_ce;                                                 \
  }
  PHP_DRIVER_EXCEPTION_CLASSES(PHP_DRIVER_EXCEPTION_MATCH, PHP_DRIVER_EXCEPTION_MATCH)
#undef PHP_DRIVER_EXCEPTION_MATCH
  return php_driver_runtime_exception_ce;
}

void php_driver_throw_error(CassError rc) {
  zend_throw_exception_ex(php_driver_exception_ce_for_error(rc), static_cast<zend_long>(rc), "%s",
                          cass_error_desc(rc));
}

void php_driver_throw_error_message(CassError rc, const char* message, size_t length) {
  // The message goes in with its length: a server's text may hold NUL bytes, and a formatted
  // "%s" would end it at the first.
  zend_object* exception =
      zend_throw_exception(php_driver_exception_ce_for_error(rc), "", static_cast<zend_long>(rc));
  if (exception != nullptr && message != nullptr) {
    zend_update_property_stringl(zend_ce_exception, exception, "message", sizeof("message") - 1,
                                 message, length);
  }
}

void php_driver_throw_bad_argument(zval* value, const char* name, const char* expected) {
  if (Z_TYPE_P(value) == IS_OBJECT) {
    zend_string* class_name = Z_OBJCE_P(value)->name;
    zend_throw_exception_ex(php_driver_invalid_argument_exception_ce, 0,
                            "%s must be %s, an instance of %.*s given", name, expected,
                            static_cast<int>(ZSTR_LEN(class_name)), ZSTR_VAL(class_name));
    return;
  }
  // The engine's own text of the value: integers in decimal, floats in the engine's float form,
  // true as 1, false and null as nothing, an array as "Array" (with the engine's notice).
  zend_string* text = zval_get_string(value);
  int length =
      ZSTR_LEN(text) > static_cast<size_t>(INT_MAX) ? INT_MAX : static_cast<int>(ZSTR_LEN(text));
  if (Z_TYPE_P(value) == IS_STRING) {
    zend_throw_exception_ex(php_driver_invalid_argument_exception_ce, 0,
                            "%s must be %s, '%.*s' given", name, expected, length, ZSTR_VAL(text));
  } else {
    zend_throw_exception_ex(php_driver_invalid_argument_exception_ce, 0,
                            "%s must be %s, %.*s given", name, expected, length, ZSTR_VAL(text));
  }
  zend_string_release(text);
}
