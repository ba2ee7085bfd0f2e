// The C handle CassCluster: a configuration that sessions copy when they connect.
#ifndef QOR_CLUSTER_HPP
#define QOR_CLUSTER_HPP

#include "cass.h"
#include "config/config.hpp"

namespace cass {

class Cluster {
public:
  Config& config() { return config_; }
  const Config& config() const { return config_; }

private:
  Config config_;
};

inline Cluster* to_cluster(CassCluster* cluster) {
  return reinterpret_cast<Cluster*>(cluster);
}
inline const Cluster* to_cluster(const CassCluster* cluster) {
  return reinterpret_cast<const Cluster*>(cluster);
}
inline CassCluster* to_cass_cluster(Cluster* cluster) {
  return reinterpret_cast<CassCluster*>(cluster);
}

} // namespace cass

#endif
