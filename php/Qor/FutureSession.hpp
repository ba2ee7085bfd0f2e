// Qor\FutureSession: a session being connected by Qor\DefaultCluster::connectAsync.
#ifndef QOR_PHP_QOR_FUTURESESSION_HPP
#define QOR_PHP_QOR_FUTURESESSION_HPP

#include "php_driver.hpp"
#include "util/ref_box.hpp"

struct php_driver_future_session {
  // The connect future: owned here for a non-persistent session, by the persistent list entry
  // for a persistent one; null once a failed persistent connect has been forgotten.
  CassFuture* future;
  php_driver_ref_box* session; // one reference to the session's process-memory box
  zval default_session;        // the Qor\DefaultSession made by the first successful get
  int32_t persist;
  char* hash_key; // the persistent session key (emalloc), only when persist is set
  int32_t hash_key_len;
  char* exception_message; // the recorded connect error of a persistent session (emalloc)
  CassError exception_code;
  // The cluster's defaults, given to the session that get makes, as connect does.
  int32_t default_consistency;
  int32_t default_page_size;
  zval default_timeout;
  zval graph_options; // a Qor\Graph\Options, or IS_UNDEF
  zend_object std;
};

extern "C" {
extern PHP_DRIVER_API zend_class_entry* php_driver_future_session_ce;
}

void php_driver_define_future_session();

#endif
