// Cluster handles prepared for the extended server.
#include "config/cluster.hpp"
#include "core/c_boundary.hpp"
#include "qor.h"

extern "C" {

CASS_EXPORT CassCluster* cass_cluster_new_qor(void) {
  QOR_C_BEGIN
  CassCluster* cluster = cass_cluster_new();
  // A request's preferred host is tried first (graph queries prefer the analytics master).
  if (cluster != nullptr) cass::to_cluster(cluster)->config().set_host_targeting(true);
  return cluster;
  QOR_C_END(nullptr)
}

} // extern "C"
