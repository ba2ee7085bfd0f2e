// The two persistent resource types: the entries that persistent clusters and sessions keep in
// the engine's persistent list, so that they outlive the request that made them.
#ifndef QOR_PHP_UTIL_PERSISTENT_HPP
#define QOR_PHP_UTIL_PERSISTENT_HPP

#include "php_driver.hpp"
#include "util/ref_box.hpp"

// The data of a "Qor Session" entry, in process memory (pemalloc(..., 1)).
struct php_driver_psession {
  CassFuture* future;          // the session's connect future, owned by the entry
  php_driver_ref_box* session; // one reference to the persistent box holding the CassSession
};

// Registers "Qor Cluster" (data: a CassCluster) and then "Qor Session" (data: a
// php_driver_psession), each with a destructor for persistent entries only. Module start-up.
void php_driver_register_resource_types(int module_number);

int php_driver_get_cluster_resource_type();
int php_driver_get_session_resource_type();

// Run by the engine when an entry leaves the persistent list (deleted, replaced, or destroyed at
// process end); each frees what the entry holds and takes it off the counts of the info page.
void php_driver_cluster_resource_dtor(zend_resource* resource);
void php_driver_session_resource_dtor(zend_resource* resource);

#endif
