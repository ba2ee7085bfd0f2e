#include "core/scoped_lock.hpp"

#include <gtest/gtest.h>
#include <uv.h>

namespace {

// Readers share the lock, a writer excludes everyone, and an early unlock releases exactly once
// (the destructor then leaves the lock alone).
TEST(ScopedLockTest, HoldsAndReleasesOnce) {
  uv_rwlock_t lock;
  ASSERT_EQ(0, uv_rwlock_init(&lock));
  {
    cass::ScopedReadLock read(&lock);
    EXPECT_TRUE(read.is_held());
    EXPECT_NE(0, uv_rwlock_trywrlock(&lock));
    ASSERT_EQ(0, uv_rwlock_tryrdlock(&lock));
    uv_rwlock_rdunlock(&lock);
    read.unlock();
    EXPECT_FALSE(read.is_held());
    ASSERT_EQ(0, uv_rwlock_trywrlock(&lock));
    uv_rwlock_wrunlock(&lock);
  }
  {
    cass::ScopedWriteLock write(&lock);
    EXPECT_NE(0, uv_rwlock_tryrdlock(&lock));
    write.unlock();
    write.unlock();
    ASSERT_EQ(0, uv_rwlock_tryrdlock(&lock));
    uv_rwlock_rdunlock(&lock);
  }
  ASSERT_EQ(0, uv_rwlock_trywrlock(&lock));
  uv_rwlock_wrunlock(&lock);
  uv_rwlock_destroy(&lock);
}

} // namespace
