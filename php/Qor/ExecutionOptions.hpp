// Qor\ExecutionOptions: the per-call options of an execution, and the consistency checks that the
// options, the cluster builder and the graph options share.
#ifndef QOR_PHP_QOR_EXECUTION_OPTIONS_HPP
#define QOR_PHP_QOR_EXECUTION_OPTIONS_HPP

#include "php_driver.hpp"

#include <cstdint>

// Unset values: -1 for the three levels and sizes, null for the token, undefined for the PHP
// values and INT64_MIN for the timestamp. Filled once by the constructor, never changed after.
struct php_driver_execution_options {
  int32_t consistency;             // 0 to 10
  int32_t serial_consistency;      // 8 (SERIAL) or 9 (LOCAL_SERIAL)
  int32_t page_size;               // 1 to INT32_MAX
  zend_string* paging_state_token; // the opaque bytes of an earlier page's paging state
  zval timeout;                    // an integer or float number of seconds > 0, or null (no limit)
  zval arguments;                  // an array of values to bind
  zval retry_policy;               // an object of one of the module's retry policy classes
  int64_t timestamp;               // client timestamp in microseconds
  zend_object std;
};

constexpr int64_t PHP_DRIVER_TIMESTAMP_UNSET = INT64_MIN;

extern "C" {
extern PHP_DRIVER_API zend_class_entry* php_driver_execution_options_ce;
}

void php_driver_define_execution_options();

inline php_driver_execution_options* php_driver_execution_options_fetch(zend_object* object) {
  return reinterpret_cast<php_driver_execution_options*>(
      reinterpret_cast<char*>(object) - offsetof(php_driver_execution_options, std));
}

// Accept an integer from 0 to 10 (Qor::CONSISTENCY_*) and store it; anything else throws the
// bad-argument exception for "consistency" and gives FAILURE.
zend_result php_driver_get_consistency(zval* value, int32_t* out);

// Accept only 8 and 9 (Qor::CONSISTENCY_SERIAL, Qor::CONSISTENCY_LOCAL_SERIAL); anything else
// throws the bad-argument exception for "serial_consistency" and gives FAILURE.
zend_result php_driver_get_serial_consistency(zval* value, int32_t* out);

#endif
