// What every PHP class of the module shares: the fetch of an object's record, the base handler
// table, the one form of parameter parsing and the guard that keeps C++ exceptions out of the
// engine.
#ifndef QOR_PHP_UTIL_OBJECT_HPP
#define QOR_PHP_UTIL_OBJECT_HPP

#include "php_driver.hpp"

#include <cstddef>
#include <exception>
#include <new>

// A class's record keeps its own fields first and the engine object last, `zend_object std`, so
// the engine allocates the record and the object in one block (zend_object_alloc) and the record
// lies at a fixed offset before the object.
template <typename Record> inline Record* php_driver_fetch(zend_object* object) {
  return reinterpret_cast<Record*>(reinterpret_cast<char*>(object) - offsetof(Record, std));
}

template <typename Record> inline Record* php_driver_fetch(zval* value) {
  return php_driver_fetch<Record>(Z_OBJ_P(value));
}

// The engine's standard handlers with cloning off; set up by module start-up before any class is
// registered. Each class copies it and fills in its own slots (php_driver_init_handlers).
extern zend_object_handlers php_driver_base_handlers;
void php_driver_init_base_handlers();

template <typename Record> inline void php_driver_init_handlers(zend_object_handlers* handlers) {
  *handlers = php_driver_base_handlers;
  handlers->offset = static_cast<int>(offsetof(Record, std));
}

// Parameter parsing for every method and function: on a bad argument the engine has thrown its
// TypeError or ArgumentCountError (arginfo names the expected types) and the caller returns.
#define PHP_DRIVER_PARSE_ARGS(spec, ...)                                                           \
  do {                                                                                             \
    if (zend_parse_parameters(ZEND_NUM_ARGS(), spec, __VA_ARGS__) == FAILURE) {                    \
      return;                                                                                      \
    }                                                                                              \
  } while (0)

#define PHP_DRIVER_PARSE_NO_ARGS()                                                                 \
  do {                                                                                             \
    if (zend_parse_parameters_none() == FAILURE) {                                                 \
      return;                                                                                      \
    }                                                                                              \
  } while (0)

// Throws Qor\Exception\RuntimeException for a C++ exception caught at the engine boundary.
void php_driver_throw_cpp_exception(const char* what);

// Runs body, the work of one PHP method. A C++ exception never crosses into the engine: it
// becomes a Qor\Exception\RuntimeException. Engine errors do not pass through here (they are
// PHP exceptions, or a bailout that the engine owns).
template <typename Body> inline void php_driver_guard(Body&& body) noexcept {
  try {
    body();
  } catch (const std::bad_alloc&) {
    php_driver_throw_cpp_exception("Out of memory");
  } catch (const std::exception& e) {
    php_driver_throw_cpp_exception(e.what());
  } catch (...) {
    php_driver_throw_cpp_exception("Unknown error");
  }
}

#endif
