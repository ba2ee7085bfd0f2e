// Qor\DefaultSession: a connected driver session and the defaults of the statements it runs.
// Made by Qor\DefaultCluster::connect and Qor\FutureSession::get.
#ifndef QOR_PHP_QOR_DEFAULTSESSION_HPP
#define QOR_PHP_QOR_DEFAULTSESSION_HPP

#include "Qor/Statement.hpp"
#include "php_driver.hpp"
#include "util/ref_box.hpp"

#include <cstddef>

struct php_driver_default_session {
  // One reference to a process-memory box holding the CassSession; shared with the persistent
  // entry of a persistent session and with the rows and futures that may still fetch pages.
  php_driver_ref_box* session;
  int32_t default_consistency;
  int32_t default_page_size; // -1: none
  zval default_timeout;      // seconds (integer or float), or IS_UNDEF for no limit
  int32_t persist;           // a persistent session is never closed by the script
  zval graph_options;        // a Qor\Graph\Options, the base of its graph queries, or IS_UNDEF
  zend_object std;
};

extern "C" {
extern PHP_DRIVER_API zend_class_entry* php_driver_default_session_ce;
}

void php_driver_define_default_session();

// The destructor of a session box: frees the driver session (a connected one is closed and waited
// for first).
void php_driver_cluster_free_session(void* session);

// The statement builders of the session (also used for the pages of a result). Each returns what
// the caller owns, or null (-1) with an exception pending.
CassStatement* php_driver_create_statement(php_driver_statement* statement, zval* arguments);
CassBatch* php_driver_create_batch(php_driver_statement* batch, int32_t consistency,
                                   CassRetryPolicy* retry_policy, int64_t timestamp);
// Binds an array: string keys by name, integer keys by index, in the array's order.
int php_driver_bind_arguments(CassStatement* statement, zval* arguments);
int php_driver_bind_argument(CassStatement* statement, size_t index, zval* value);
int php_driver_bind_argument_by_name(CassStatement* statement, const char* name, size_t length,
                                     zval* value);

#endif
