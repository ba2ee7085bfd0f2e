// Containers shared by many readers and changed by one writer: the writer copies the container
// before its first change while anyone else still holds it.
#ifndef QOR_COPY_ON_WRITE_PTR_HPP
#define QOR_COPY_ON_WRITE_PTR_HPP

#include "core/ref_counted.hpp"

#include <memory>

namespace cass {

template <class T>
class CopyOnWritePtr {
public:
  class Referenced : public RefCounted<Referenced> {
  public:
    explicit Referenced(T* ptr) : ptr_(ptr) {}
    ~Referenced() { delete ptr_; }
    Referenced(const Referenced&) = delete;
    Referenced& operator=(const Referenced&) = delete;
    T* ptr_;
  };

  explicit CopyOnWritePtr(T* ptr = nullptr) : ref_(adopt(ptr)) {}

  const T* get() const { return ref_->ptr_; }
  const T& operator*() const { return *ref_->ptr_; }
  const T* operator->() const { return ref_->ptr_; }

  // Write access: detaches first, so the writer gets a private copy while others share the
  // container. Only one thread may write through a given variable. Reads (get, * and ->) never
  // copy, even through a non-const variable; writes must go through here.
  T* mutable_get() {
    detach();
    return ref_->ptr_;
  }

  void detach() {
    if (ref_->ptr_ != nullptr && ref_->ref_count() > 1) {
      ref_ = adopt(new T(*ref_->ptr_));
    }
  }

  void swap(CopyOnWritePtr& other) {
    SharedRefPtr<Referenced> held(ref_);
    ref_ = other.ref_;
    other.ref_ = held;
  }

  // Number of holders sharing the container (for tests and assertions).
  int holders() const { return ref_->ref_count(); }

private:
  // Takes ownership of ptr even when making its holder fails.
  static Referenced* adopt(T* ptr) {
    std::unique_ptr<T> owned(ptr);
    Referenced* referenced = new Referenced(owned.get());
    owned.release();
    return referenced;
  }

  SharedRefPtr<Referenced> ref_;
};

} // namespace cass

#endif
