// The methods of the element and property parts, shared by the element classes. Each class file
// defines its own record accessors and then expands these.
#ifndef QOR_PHP_UTIL_GRAPH_ELEMENT_HPP
#define QOR_PHP_UTIL_GRAPH_ELEMENT_HPP

#include "Qor/Exception.hpp"
#include "util/graph.hpp"
#include "util/object.hpp"

#include <Zend/zend_exceptions.h>

// Expands to a constructor that does nothing but throw, so a script that writes new on such a
// class gets a logic exception. The argument check runs before the throw. name must be a string
// literal, because it is joined to its neighbours at compile time: "Edge" gives "Instantiation of
// a Qor\Graph\Edge objects directly is not supported." The joined text is also the format string
// of the call, so a percent sign in name would be read as a conversion.
#define PHP_DRIVER_GRAPH_NO_NEW(cls, name)                                                         \
  ZEND_METHOD(cls, __construct) {                                                                  \
    PHP_DRIVER_PARSE_NO_ARGS();                                                                    \
    zend_throw_exception_ex(php_driver_logic_exception_ce, 0,                                      \
                            "Instantiation of a Qor\\Graph\\" name                                 \
                            " objects directly is not supported.");                                \
  }

// Shared ending of the label and name methods below. The parameter has to be called return_value,
// since the engine's RETURN macros write to a variable of that name. Those macros also return from
// this function and not from the method that called it, so a method should make this call its last
// statement. A null text comes back as an empty string, whereas an unset id, value or parent comes
// back as null and an unknown property key as false.
inline void php_driver_graph_return_text(zval* return_value, zend_string* text) {
  if (text != nullptr) {
    // The copy here is one more reference to the same string, not new characters. The record keeps
    // its own reference, so the script may drop the result without freeing the text that the
    // element or property still points at, and a later call can return it again.
    RETURN_STR_COPY(text);
  }
  // A script can't tell a missing text from one of length zero: both arrive as "". The result is a
  // string either way, so callers of label and name need no null check.
  RETURN_EMPTY_STRING();
}

// element_of(ZEND_THIS) gives the class's php_driver_graph_element.
#define PHP_DRIVER_GRAPH_ELEMENT_METHODS(cls, element_of)                                          \
  ZEND_METHOD(cls, id) {                                                                           \
    PHP_DRIVER_PARSE_NO_ARGS();                                                                    \
    php_driver_graph_element* element = element_of(ZEND_THIS);                                     \
    if (Z_ISUNDEF(element->id)) RETURN_NULL();                                                     \
    RETURN_COPY(&element->id);                                                                     \
  }                                                                                                \
  ZEND_METHOD(cls, label) {                                                                        \
    PHP_DRIVER_PARSE_NO_ARGS();                                                                    \
    php_driver_graph_return_text(return_value, element_of(ZEND_THIS)->label);                      \
  }                                                                                                \
  ZEND_METHOD(cls, properties) {                                                                   \
    PHP_DRIVER_PARSE_NO_ARGS();                                                                    \
    RETURN_COPY(&element_of(ZEND_THIS)->properties);                                               \
  }                                                                                                \
  ZEND_METHOD(cls, property) {                                                                     \
    zend_string* key = nullptr;                                                                    \
    PHP_DRIVER_PARSE_ARGS("S", &key);                                                              \
    zval* found = zend_hash_find(Z_ARRVAL(element_of(ZEND_THIS)->properties), key);                \
    if (found == nullptr) RETURN_FALSE;                                                            \
    RETURN_COPY_DEREF(found);                                                                      \
  }

// property_of(ZEND_THIS) gives the class's php_driver_graph_property.
#define PHP_DRIVER_GRAPH_PROPERTY_METHODS(cls, property_of)                                        \
  ZEND_METHOD(cls, name) {                                                                         \
    PHP_DRIVER_PARSE_NO_ARGS();                                                                    \
    php_driver_graph_return_text(return_value, property_of(ZEND_THIS)->name);                      \
  }                                                                                                \
  ZEND_METHOD(cls, value) {                                                                        \
    PHP_DRIVER_PARSE_NO_ARGS();                                                                    \
    php_driver_graph_property* property = property_of(ZEND_THIS);                                  \
    if (Z_ISUNDEF(property->value)) RETURN_NULL();                                                 \
    RETURN_COPY(&property->value);                                                                 \
  }                                                                                                \
  ZEND_METHOD(cls, parent) {                                                                       \
    PHP_DRIVER_PARSE_NO_ARGS();                                                                    \
    php_driver_graph_property* property = property_of(ZEND_THIS);                                  \
    if (Z_ISUNDEF(property->parent)) RETURN_NULL();                                                \
    RETURN_COPY(&property->parent);                                                                \
  }

#endif
