// Qor\Statement and its three classes. They only hold what to run: the session builds a driver
// statement or batch from them (and the options) on every execution, so one object may run many
// times, on several sessions.
#ifndef QOR_PHP_QOR_STATEMENT_HPP
#define QOR_PHP_QOR_STATEMENT_HPP

#include "php_driver.hpp"

#include <cstdint>

enum php_driver_statement_kind : int32_t {
  PHP_DRIVER_SIMPLE_STATEMENT = 0,
  PHP_DRIVER_PREPARED_STATEMENT = 1,
  PHP_DRIVER_BATCH_STATEMENT = 2,
};

// The one record of the three classes. kind is set by the create handler and never changes; only
// the fields of that kind are used.
struct php_driver_statement {
  int32_t kind;
  // Simple: the CQL text, NUL-terminated, with its length (the text is sent whole, with any NUL
  // bytes in it). Null until the constructor has run.
  zend_string* cql;
  // Prepared: owned, released with cass_prepared_free. Null until a prepare future sets it.
  const CassPrepared* prepared;
  // Batch: CASS_BATCH_TYPE_LOGGED (0), UNLOGGED (1) or COUNTER (2), and the entries under the
  // integer keys 0, 1, 2 ... in the order of add, each a php_driver_batch_statement_entry.
  int32_t batch_type;
  HashTable* entries;
  zend_object std;
};

// One statement of a batch: the Qor\SimpleStatement or Qor\PreparedStatement (shared, not
// copied) and its arguments (an array, null, or undefined when add got none).
struct php_driver_batch_statement_entry {
  zval statement;
  zval arguments;
};

extern "C" {
extern PHP_DRIVER_API zend_class_entry* php_driver_statement_ce;
extern PHP_DRIVER_API zend_class_entry* php_driver_simple_statement_ce;
extern PHP_DRIVER_API zend_class_entry* php_driver_prepared_statement_ce;
extern PHP_DRIVER_API zend_class_entry* php_driver_batch_statement_ce;
}

// Registration, in this order.
void php_driver_define_statement();
void php_driver_define_simple_statement();
void php_driver_define_prepared_statement();
void php_driver_define_batch_statement();

inline php_driver_statement* php_driver_statement_fetch(zend_object* object) {
  return reinterpret_cast<php_driver_statement*>(reinterpret_cast<char*>(object) -
                                                 offsetof(php_driver_statement, std));
}

// True when value is an object of one of the three module statement classes (their record can be
// read); a script's own class implementing Qor\Statement gives false.
bool php_driver_is_statement(const zval* value);

// Makes a new Qor\PreparedStatement in out that owns prepared.
void php_driver_prepared_statement_new(zval* out, const CassPrepared* prepared);

// Shared by the three classes.
zend_object* php_driver_statement_new(zend_class_entry* ce, int32_t kind);

#endif
