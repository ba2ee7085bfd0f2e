// The module's face to the PHP engine: the module globals and the declarations that every part of
// the PHP layer shares. The PHP layer reaches the driver only through its C interface (cass.h).
#ifndef QOR_PHP_DRIVER_HPP
#define QOR_PHP_DRIVER_HPP

#include "cass.h"
#include "qor.h"

#include <php.h>

#define PHP_DRIVER_NAME "qor"
#define PHP_DRIVER_VERSION "1.0.0"

// Marks a symbol of the module that other native code may use (the exported class entries);
// everything else in qor.so is hidden.
#define PHP_DRIVER_API __attribute__((visibility("default")))

// The request's cache of Type objects: the twenty scalar CQL types, then the three geometry custom
// types. The Type factories fill the slots on demand; request shutdown empties them all.
enum php_driver_type_cache_slot {
  PHP_DRIVER_TYPE_CACHE_VARCHAR,
  PHP_DRIVER_TYPE_CACHE_TEXT,
  PHP_DRIVER_TYPE_CACHE_BLOB,
  PHP_DRIVER_TYPE_CACHE_ASCII,
  PHP_DRIVER_TYPE_CACHE_BIGINT,
  PHP_DRIVER_TYPE_CACHE_COUNTER,
  PHP_DRIVER_TYPE_CACHE_INT,
  PHP_DRIVER_TYPE_CACHE_VARINT,
  PHP_DRIVER_TYPE_CACHE_BOOLEAN,
  PHP_DRIVER_TYPE_CACHE_DECIMAL,
  PHP_DRIVER_TYPE_CACHE_DOUBLE,
  PHP_DRIVER_TYPE_CACHE_FLOAT,
  PHP_DRIVER_TYPE_CACHE_INET,
  PHP_DRIVER_TYPE_CACHE_TIMESTAMP,
  PHP_DRIVER_TYPE_CACHE_DATE,
  PHP_DRIVER_TYPE_CACHE_TIME,
  PHP_DRIVER_TYPE_CACHE_UUID,
  PHP_DRIVER_TYPE_CACHE_TIMEUUID,
  PHP_DRIVER_TYPE_CACHE_SMALLINT,
  PHP_DRIVER_TYPE_CACHE_TINYINT,
  PHP_DRIVER_TYPE_CACHE_LINE_STRING,
  PHP_DRIVER_TYPE_CACHE_POINT,
  PHP_DRIVER_TYPE_CACHE_POLYGON,
  PHP_DRIVER_TYPE_CACHE_SIZE
};

// One record per process (the engine is built without thread safety). Touched only on the PHP
// request thread; driver threads never read it.
ZEND_BEGIN_MODULE_GLOBALS(php_driver)
CassUuidGen* uuid_gen;       // owned; null until first use (see util/uuid.hpp)
int32_t uuid_gen_pid;        // the process id uuid_gen was made in; 0 until then
int32_t persistent_clusters; // persistent clusters held in the engine's persistent list
int32_t persistent_sessions; // persistent sessions held in the persistent list
zval type_cache[PHP_DRIVER_TYPE_CACHE_SIZE]; // each IS_UNDEF or one Qor\Type object
// One iterator of each geometry kind for the graph result reader, made with the globals and freed
// with them; every use resets it first.
QorLineStringIterator* line_string_iterator;
QorPolygonIterator* polygon_iterator;
ZEND_END_MODULE_GLOBALS(php_driver)

ZEND_EXTERN_MODULE_GLOBALS(php_driver)
#define PHP_DRIVER_G(v) ZEND_MODULE_GLOBALS_ACCESSOR(php_driver, v)

extern zend_module_entry php_driver_module_entry;

#endif
