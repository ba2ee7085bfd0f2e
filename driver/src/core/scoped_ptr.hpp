// Single-owner pointers and a lock guard that can be released early.
#ifndef QOR_SCOPED_PTR_HPP
#define QOR_SCOPED_PTR_HPP

#include <uv.h>

namespace cass {

template <class T>
class ScopedPtr {
public:
  explicit ScopedPtr(T* ptr = nullptr) : ptr_(ptr) {}
  ~ScopedPtr() { delete ptr_; }
  ScopedPtr(const ScopedPtr&) = delete;
  ScopedPtr& operator=(const ScopedPtr&) = delete;

  void reset(T* ptr = nullptr) {
    if (ptr == ptr_) return;
    T* old = ptr_;
    ptr_ = ptr;
    delete old;
  }
  T* release() {
    T* ptr = ptr_;
    ptr_ = nullptr;
    return ptr;
  }
  T* get() const { return ptr_; }
  T& operator*() const { return *ptr_; }
  T* operator->() const { return ptr_; }
  explicit operator bool() const { return ptr_ != nullptr; }

private:
  T* ptr_;
};

// The array form, for storage made with new[].
template <class T>
class ScopedArray {
public:
  explicit ScopedArray(T* ptr = nullptr) : ptr_(ptr) {}
  ~ScopedArray() { delete[] ptr_; }
  ScopedArray(const ScopedArray&) = delete;
  ScopedArray& operator=(const ScopedArray&) = delete;

  void reset(T* ptr = nullptr) {
    if (ptr == ptr_) return;
    T* old = ptr_;
    ptr_ = ptr;
    delete[] old;
  }
  T* get() const { return ptr_; }
  T& operator[](size_t i) const { return ptr_[i]; }

private:
  T* ptr_;
};

// Locks a libuv mutex for its scope; unlock() lets callers leave the critical section early
// (futures run their callbacks outside the lock).
class ScopedMutex {
public:
  explicit ScopedMutex(uv_mutex_t* mutex) : mutex_(mutex), locked_(true) { uv_mutex_lock(mutex_); }
  ~ScopedMutex() { unlock(); }
  ScopedMutex(const ScopedMutex&) = delete;
  ScopedMutex& operator=(const ScopedMutex&) = delete;

  void lock() {
    if (!locked_) {
      uv_mutex_lock(mutex_);
      locked_ = true;
    }
  }
  void unlock() {
    if (locked_) {
      uv_mutex_unlock(mutex_);
      locked_ = false;
    }
  }
  uv_mutex_t* get() const { return mutex_; }

private:
  uv_mutex_t* mutex_;
  bool locked_;
};

} // namespace cass

#endif
