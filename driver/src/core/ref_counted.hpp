// Intrusive reference counting: the count lives in the object, no separate control block.
#ifndef QOR_REF_COUNTED_HPP
#define QOR_REF_COUNTED_HPP

#include <atomic>
#include <cstddef>
#include <type_traits>
#include <utility>

namespace cass {

// Marks the family of counted classes.
class RefCountedBase {};

// A count of 0 at construction; the first SharedRefPtr takes it to 1. The object is deleted by
// whichever holder drops the count to zero, on whatever thread that happens.
template <class T>
class RefCounted : public RefCountedBase {
public:
  RefCounted() : ref_count_(0) {}
  RefCounted(const RefCounted&) : RefCountedBase(), ref_count_(0) {}
  RefCounted& operator=(const RefCounted&) { return *this; }

  int ref_count() const { return ref_count_.load(std::memory_order_acquire); }

  void inc_ref() const { ref_count_.fetch_add(1, std::memory_order_seq_cst); }

  void dec_ref() const {
    int previous = ref_count_.fetch_sub(1, std::memory_order_acq_rel);
    if (previous == 1) {
      delete static_cast<const T*>(this);
    }
  }

private:
  mutable std::atomic<int> ref_count_;
};

template <class T>
class SharedRefPtr {
public:
  // The null forms are constexpr, so a null SharedRefPtr with static storage is constant-initialised
  // and valid before any static constructor runs (see process_static.hpp).
  constexpr SharedRefPtr() noexcept : ptr_(nullptr) {}
  constexpr SharedRefPtr(std::nullptr_t) noexcept : ptr_(nullptr) {}
  SharedRefPtr(T* ptr) : ptr_(ptr) {
    if (ptr_ != nullptr) ptr_->inc_ref();
  }
  SharedRefPtr(const SharedRefPtr& other) : ptr_(other.ptr_) {
    if (ptr_ != nullptr) ptr_->inc_ref();
  }
  SharedRefPtr(SharedRefPtr&& other) noexcept : ptr_(other.ptr_) { other.ptr_ = nullptr; }
  template <class S>
  SharedRefPtr(const SharedRefPtr<S>& other) : ptr_(other.get()) {
    if (ptr_ != nullptr) ptr_->inc_ref();
  }
  ~SharedRefPtr() {
    if (ptr_ != nullptr) ptr_->dec_ref();
  }

  SharedRefPtr& operator=(T* ptr) {
    reset(ptr);
    return *this;
  }
  SharedRefPtr& operator=(const SharedRefPtr& other) {
    reset(other.ptr_);
    return *this;
  }
  SharedRefPtr& operator=(SharedRefPtr&& other) noexcept {
    if (this != &other) {
      T* old = ptr_;
      ptr_ = other.ptr_;
      other.ptr_ = nullptr;
      if (old != nullptr) old->dec_ref();
    }
    return *this;
  }
  template <class S>
  SharedRefPtr& operator=(const SharedRefPtr<S>& other) {
    reset(other.get());
    return *this;
  }

  // The new object gains its reference before the old one is released, so assigning an object
  // that is only kept alive by the old one is safe.
  template <class S>
  void reset(S* ptr) {
    if (static_cast<T*>(ptr) == ptr_) return;
    if (ptr != nullptr) ptr->inc_ref();
    T* old = ptr_;
    ptr_ = ptr;
    if (old != nullptr) old->dec_ref();
  }
  void reset() { reset(static_cast<T*>(nullptr)); }

  template <class S>
  SharedRefPtr<S> static_cast_to() const {
    return SharedRefPtr<S>(static_cast<S*>(ptr_));
  }

  T* get() const { return ptr_; }
  T& operator*() const { return *ptr_; }
  T* operator->() const { return ptr_; }
  explicit operator bool() const { return ptr_ != nullptr; }

  template <class S>
  bool operator==(const SharedRefPtr<S>& other) const {
    return ptr_ == other.get();
  }
  template <class S>
  bool operator!=(const SharedRefPtr<S>& other) const {
    return ptr_ != other.get();
  }
  bool operator==(std::nullptr_t) const { return ptr_ == nullptr; }
  bool operator!=(std::nullptr_t) const { return ptr_ != nullptr; }

private:
  T* ptr_;
};

} // namespace cass

#endif
