// Holders of a libuv read/write lock for a scope. Like ScopedMutex, each can release early and
// releases at most once.
#ifndef QOR_SCOPED_LOCK_HPP
#define QOR_SCOPED_LOCK_HPP

#include <uv.h>

namespace cass {

class ScopedReadLock {
public:
  explicit ScopedReadLock(uv_rwlock_t* lock) : lock_(lock), is_held_(true) {
    uv_rwlock_rdlock(lock_);
  }
  ~ScopedReadLock() { unlock(); }
  ScopedReadLock(const ScopedReadLock&) = delete;
  ScopedReadLock& operator=(const ScopedReadLock&) = delete;

  void unlock() {
    if (is_held_) {
      uv_rwlock_rdunlock(lock_);
      is_held_ = false;
    }
  }
  bool is_held() const { return is_held_; }

private:
  uv_rwlock_t* lock_;
  bool is_held_;
};

class ScopedWriteLock {
public:
  explicit ScopedWriteLock(uv_rwlock_t* lock) : lock_(lock), is_held_(true) {
    uv_rwlock_wrlock(lock_);
  }
  ~ScopedWriteLock() { unlock(); }
  ScopedWriteLock(const ScopedWriteLock&) = delete;
  ScopedWriteLock& operator=(const ScopedWriteLock&) = delete;

  void unlock() {
    if (is_held_) {
      uv_rwlock_wrunlock(lock_);
      is_held_ = false;
    }
  }
  bool is_held() const { return is_held_; }

private:
  uv_rwlock_t* lock_;
  bool is_held_;
};

} // namespace cass

#endif
