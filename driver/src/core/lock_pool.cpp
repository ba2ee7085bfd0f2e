/*
 * Defines the single lock array that lock_for indexes by record address.
 */
#include "core/lock_pool.hpp"

#include "core/process_static.hpp"

namespace cass {

QOR_CONSTINIT SpinLock lock_pool[LOCK_POOL_SIZE];

} // namespace cass
