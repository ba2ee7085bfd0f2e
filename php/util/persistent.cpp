/*
 * Registers the engine's two persistent resource types and frees what their entries hold when
 * these leave the persistent list. The getters return the ids set at registration, so registration
 * must come first; until then both are 0.
 */
#include "util/persistent.hpp"

namespace {

int cluster_resource_type = 0;
int session_resource_type = 0;

} // namespace

void php_driver_register_resource_types(int module_number) {
  // The null is the destructor slot for ordinary request resources; only persistent entries get
  // one.
  cluster_resource_type = zend_register_list_destructors_ex(
      nullptr, php_driver_cluster_resource_dtor, "Qor Cluster", module_number);
  session_resource_type = zend_register_list_destructors_ex(
      nullptr, php_driver_session_resource_dtor, "Qor Session", module_number);
}

int php_driver_get_cluster_resource_type() {
  return cluster_resource_type;
}

int php_driver_get_session_resource_type() {
  return session_resource_type;
}

void php_driver_cluster_resource_dtor(zend_resource* resource) {
  auto* cluster = static_cast<CassCluster*>(resource->ptr);
  if (cluster == nullptr) return;
  cass_cluster_free(cluster);
  PHP_DRIVER_G(persistent_clusters) -= 1;
  // With the pointer cleared, a second run on this entry returns at the null check above.
  resource->ptr = nullptr;
}

void php_driver_session_resource_dtor(zend_resource* resource) {
  auto* psession = static_cast<php_driver_psession*>(resource->ptr);
  if (psession == nullptr) return;
  cass_future_free(psession->future);
  // The session itself goes when no PHP object holds the box any more.
  php_driver_ref_box_release(&psession->session, true);
  pefree(psession, 1);
  PHP_DRIVER_G(persistent_sessions) -= 1;
  resource->ptr = nullptr;
}
