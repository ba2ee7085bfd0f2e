#include "lock_pool.hpp"

namespace cass {

SpinLock lock_pool[LOCK_POOL_SIZE];

} // namespace cass
