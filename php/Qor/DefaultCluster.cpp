/*
 * Opens sessions from a configured driver cluster, either waiting for the connection (connect) or
 * handing back a future (connectAsync). Both copy the cluster's defaults to the object they return
 * and start the connection through start_connect. When persist is set, both first look in the
 * process-wide persistent list under the key from session_key, so calls with the same cluster key
 * and keyspace share one future and one session box. The box is reference counted: the list entry
 * and each object that uses it hold a count. Futures in the list belong to their entry, while
 * others belong to the call or the future object.
 */
#include "Qor/DefaultCluster.hpp"

#include "Qor/Cluster.hpp"
#include "Qor/DefaultSession.hpp"
#include "Qor/Exception.hpp"
#include "Qor/FutureSession.hpp"
#include "Qor/Session.hpp"
#include "util/future.hpp"
#include "util/object.hpp"
#include "util/persistent.hpp"

#include "Qor/DefaultCluster_arginfo.h"

#include <Zend/zend_exceptions.h>

zend_class_entry* php_driver_default_cluster_ce = nullptr;

namespace {

// One table for all objects of the class, filled by php_driver_define_default_cluster before any
// object is made.
zend_object_handlers cluster_handlers;

// Gives each field a defined start value, since a script can create the object with plain new. A
// null cluster marks it as not configured, which cluster_of tests.
zend_object* cluster_create(zend_class_entry* ce) {
  auto* self = static_cast<php_driver_default_cluster*>(
      zend_object_alloc(sizeof(php_driver_default_cluster), ce));
  self->cluster = nullptr;
  self->default_consistency = CASS_CONSISTENCY_LOCAL_ONE;
  self->default_page_size = 5000;
  // IS_UNDEF means no default was set. It also lets cluster_free destroy the zval without a check.
  ZVAL_UNDEF(&self->default_timeout);
  ZVAL_UNDEF(&self->graph_options);
  self->persist = 0;
  self->hash_key = nullptr;
  self->hash_key_len = 0;
  zend_object_std_init(&self->std, ce);
  object_properties_init(&self->std, ce);
  self->std.handlers = &cluster_handlers;
  // The engine sees only the embedded zend_object; php_driver_fetch gets back from it to the whole
  // record.
  return &self->std;
}

// Releases what the object owns, which depends on persist: the key copy when set, the driver
// cluster itself when not.
void cluster_free(zend_object* object) {
  auto* self = php_driver_fetch<php_driver_default_cluster>(object);
  if (self->persist) {
    // The persistent list owns the driver cluster.
    if (self->hash_key != nullptr) efree(self->hash_key);
  } else {
    cass_cluster_free(self->cluster);
  }
  self->cluster = nullptr;
  self->hash_key = nullptr;
  zval_ptr_dtor(&self->default_timeout);
  zval_ptr_dtor(&self->graph_options);
  ZVAL_UNDEF(&self->graph_options);
  zend_object_std_dtor(object);
}

// Returns null with an exception pending when no cluster is set, so callers must return at once.
php_driver_default_cluster* cluster_of(zval* object) {
  auto* self = php_driver_fetch<php_driver_default_cluster>(object);
  if (self->cluster == nullptr) {
    // A Qor\DefaultCluster made without the builder.
    zend_throw_exception_ex(php_driver_logic_exception_ce, 0,
                            "The cluster is not configured; use Qor::cluster()->build()");
    return nullptr;
  }
  return self;
}

// Builds the list key of a session: cluster key "abc" with keyspace "ks" gives "abc:session:ks",
// and without a keyspace "abc:session:". The caller releases the string.
zend_string* session_key(php_driver_default_cluster* self, zend_string* keyspace) {
  return zend_strpprintf(0, "%s:session:%s", self->hash_key,
                         keyspace != nullptr ? ZSTR_VAL(keyspace) : "");
}

php_driver_psession* find_psession(zend_string* key) {
  auto* entry = static_cast<zend_resource*>(zend_hash_find_ptr(&EG(persistent_list), key));
  // The persistent list is shared with other kinds of resource, so the type is checked before the
  // pointer is cast.
  if (entry == nullptr || entry->type != php_driver_get_session_resource_type()) return nullptr;
  return static_cast<php_driver_psession*>(entry->ptr);
}

// Starts connecting and returns without waiting. The new session goes into a box written to *box,
// and the caller becomes responsible for both the box and the returned future.
CassFuture* start_connect(php_driver_default_cluster* self, zend_string* keyspace,
                          php_driver_ref_box** box) {
  CassSession* session = cass_session_new();
  *box = php_driver_ref_box_new(session, php_driver_cluster_free_session, true);
  if (keyspace != nullptr) {
    return cass_session_connect_keyspace_n(session, self->cluster, ZSTR_VAL(keyspace),
                                           ZSTR_LEN(keyspace));
  }
  return cass_session_connect(session, self->cluster);
}

void store_psession(zend_string* key, CassFuture* future, php_driver_ref_box* box) {
  auto* psession = static_cast<php_driver_psession*>(pemalloc(sizeof(php_driver_psession), 1));
  psession->future = future;
  psession->session = box;
  // The entry's own count, beside that of the object which started the connection, so the session
  // survives the end of that object.
  box->count += 1;
  // The list outlives the request: its key is a process-memory copy (the request's string goes
  // with the request's memory).
  zend_register_persistent_resource(ZSTR_VAL(key), ZSTR_LEN(key), psession,
                                    php_driver_get_session_resource_type());
  PHP_DRIVER_G(persistent_sessions) += 1;
}

} // namespace

// Waits for the session and returns it. The result is built first and returned only on success;
// each failure path destroys it and leaves the return value unset.
ZEND_METHOD(Qor_DefaultCluster, connect) {
  zend_string* keyspace = nullptr;
  zval* timeout = nullptr;
  PHP_DRIVER_PARSE_ARGS("|S!z", &keyspace, &timeout);
  php_driver_default_cluster* self = cluster_of(ZEND_THIS);
  if (self == nullptr) return;

  zval result;
  object_init_ex(&result, php_driver_default_session_ce);
  auto* session = php_driver_fetch<php_driver_default_session>(&result);
  session->default_consistency = self->default_consistency;
  session->default_page_size = self->default_page_size;
  session->persist = self->persist;
  if (Z_TYPE(self->default_timeout) != IS_UNDEF) {
    // ZVAL_COPY takes a reference of its own, so the session may outlive this cluster object.
    ZVAL_COPY(&session->default_timeout, &self->default_timeout);
  }
  if (Z_TYPE(self->graph_options) == IS_OBJECT) {
    ZVAL_COPY(&session->graph_options, &self->graph_options);
  }

  zend_string* key = nullptr;
  CassFuture* future = nullptr;
  if (self->persist) {
    key = session_key(self, keyspace);
    php_driver_psession* psession = find_psession(key);
    if (psession != nullptr) {
      session->session = psession->session;
      // Joins a connection that an earlier connect or connectAsync stored, which may still be
      // pending. The future stays the entry's, so it is not freed below.
      session->session->count += 1;
      future = psession->future;
    }
  }
  if (future == nullptr) {
    future = start_connect(self, keyspace, &session->session);
    if (self->persist) store_psession(key, future, session->session);
  }

  // The timed wait comes before the error check, so that the check looks at a future that has
  // finished.
  if (php_driver_future_wait_timed(future, timeout) != 0) {
    // A persistent connection goes on; the next connect with this key waits on it again.
    if (!self->persist) cass_future_free(future);
    if (key != nullptr) zend_string_release(key);
    zval_ptr_dtor(&result);
    return;
  }
  if (php_driver_future_is_error(future) != 0) {
    if (self->persist) {
      // Forget the failed connection, so that the next connect of the process dials again. The
      // entry's destructor frees the future and drops the entry's reference to the box.
      if (zend_hash_del(&EG(persistent_list), key) == SUCCESS) {
        // Gives up the session object's count by hand and clears the pointer before the object is
        // destroyed below.
        php_driver_ref_box_release(&session->session, true);
        session->session = nullptr;
      }
      zend_string_release(key);
    } else {
      cass_future_free(future);
    }
    zval_ptr_dtor(&result);
    return;
  }
  if (self->persist) {
    zend_string_release(key);
  } else {
    cass_future_free(future);
  }
  RETURN_COPY_VALUE(&result);
}

// Uses the same key as connect, so a later connect can wait on the connection started here.
// Connection errors are not examined in this method.
ZEND_METHOD(Qor_DefaultCluster, connectAsync) {
  zend_string* keyspace = nullptr;
  PHP_DRIVER_PARSE_ARGS("|S!", &keyspace);
  php_driver_default_cluster* self = cluster_of(ZEND_THIS);
  if (self == nullptr) return;

  object_init_ex(return_value, php_driver_future_session_ce);
  auto* future = php_driver_fetch<php_driver_future_session>(return_value);
  future->persist = self->persist;
  // The session that get makes starts with the cluster's defaults, as one made by connect.
  future->default_consistency = self->default_consistency;
  future->default_page_size = self->default_page_size;
  if (Z_TYPE(self->default_timeout) != IS_UNDEF) {
    ZVAL_COPY(&future->default_timeout, &self->default_timeout);
  }
  if (Z_TYPE(self->graph_options) == IS_OBJECT) {
    ZVAL_COPY(&future->graph_options, &self->graph_options);
  }

  if (self->persist) {
    zend_string* key = session_key(self, keyspace);
    // The future object keeps its own copy, because the key string is released before returning.
    future->hash_key = estrndup(ZSTR_VAL(key), ZSTR_LEN(key));
    future->hash_key_len = static_cast<int32_t>(ZSTR_LEN(key));
    php_driver_psession* psession = find_psession(key);
    if (psession != nullptr) {
      future->session = psession->session;
      future->session->count += 1;
      future->future = psession->future;
    } else {
      future->future = start_connect(self, keyspace, &future->session);
      store_psession(key, future->future, future->session);
    }
    zend_string_release(key);
    return;
  }
  // Without persist, the future object holds both the driver future and the session box, so
  // nothing is freed here.
  future->future = start_connect(self, keyspace, &future->session);
}

void php_driver_define_default_cluster() {
  php_driver_default_cluster_ce = register_class_Qor_DefaultCluster(php_driver_cluster_ce);
  php_driver_default_cluster_ce->create_object = cluster_create;
  php_driver_init_handlers<php_driver_default_cluster>(&cluster_handlers);
  // Set after php_driver_init_handlers, so that filling the table cannot overwrite these two
  // entries.
  cluster_handlers.free_obj = cluster_free;
  cluster_handlers.compare = php_driver_compare_same_class;
}
