// What the pages of one statement share: enough to build the statement again. Every next page is
// sent from a statement of its own, built afresh and given the previous page's paging state, so
// no driver statement is changed while a request that uses it may still be in flight (a fetch
// that timed out, or one started through nextPageAsync, goes on in the driver).
#ifndef QOR_PHP_UTIL_PAGING_HPP
#define QOR_PHP_UTIL_PAGING_HPP

#include "php_driver.hpp"

#include "util/ref_box.hpp"

#include <cstdint>

// The inputs of the session's statement builder, as resolved for the first page. Kept in a
// request-memory box (the "statement box" of the pages and futures of one execution).
struct php_driver_paging_source {
  zval statement;    // the Qor\SimpleStatement or Qor\PreparedStatement
  zval arguments;    // the arguments array, or undefined
  zval retry_policy; // the options' Qor\RetryPolicy object, or undefined
  int32_t consistency;
  int32_t serial_consistency; // -1: none
  int32_t page_size;          // -1: no paging
  int64_t timestamp;          // INT64_MIN: none
};

// A new request-memory box (count 1) holding a source with its own references to the values.
// statement is a Qor\SimpleStatement or Qor\PreparedStatement object.
php_driver_ref_box* php_driver_paging_source_new(zval* statement, zval* arguments,
                                                 int32_t consistency, int32_t serial_consistency,
                                                 int32_t page_size, zval* retry_policy,
                                                 int64_t timestamp);

// A new driver statement for the page after result: built from the source and given result's
// paging state. Null with an exception pending on failure.
CassStatement* php_driver_paging_source_next(php_driver_ref_box* box, const CassResult* result);

// The session's builder of a driver statement from a statement object and resolved options
// (token null and length 0 for none; retry policy null for none). Null with an exception pending.
CassStatement*
php_driver_create_statement_with_options(zval* statement, zval* arguments, int32_t consistency,
                                         int32_t serial_consistency, int32_t page_size,
                                         const char* token, size_t token_length,
                                         CassRetryPolicy* retry_policy, int64_t timestamp);

#endif
