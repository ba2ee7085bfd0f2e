// A vector whose first N elements live inside the object, so small lists (lookup results, name
// indexes of small tables) never touch the heap.
#ifndef QOR_FIXED_VECTOR_HPP
#define QOR_FIXED_VECTOR_HPP

#include <cstddef>
#include <initializer_list>
#include <new>
#include <type_traits>
#include <utility>

namespace cass {

// Slots from 0 up to size_ hold live objects and the rest is raw memory. data_ points either at
// inline_, with capacity_ equal to N, or at a heap block, whose capacity is larger than N.
template <class T, size_t N>
class FixedVector {
public:
  using value_type = T;
  using iterator = T*;
  using const_iterator = const T*;
  using size_type = size_t;

  FixedVector() : data_(inline_data()), size_(0), capacity_(N) {}
  explicit FixedVector(size_t count, const T& value = T()) : FixedVector() { resize(count, value); }
  // Delegating first makes the object count as constructed, so if copying a value throws, the
  // destructor still runs and releases what was built.
  FixedVector(std::initializer_list<T> values) : FixedVector() {
    reserve(values.size());
    for (const T& value : values) push_back(value);
  }
  FixedVector(const FixedVector& other) : FixedVector() {
    reserve(other.size_);
    for (size_t i = 0; i < other.size_; ++i) new (data_ + i) T(other.data_[i]);
    size_ = other.size_;
  }
  FixedVector(FixedVector&& other) noexcept(std::is_nothrow_move_constructible<T>::value)
      : FixedVector() {
    take(other);
  }
  ~FixedVector() {
    clear();
    free_storage();
  }

  // The copy is made before clear(), so a failure while copying leaves this vector's elements in
  // place. take() then needs an empty target.
  FixedVector& operator=(const FixedVector& other) {
    if (this != &other) {
      FixedVector copy(other);
      clear();
      take(copy);
    }
    return *this;
  }
  FixedVector& operator=(FixedVector&& other) noexcept(std::is_nothrow_move_constructible<T>::value) {
    // Without this check, self-assignment would destroy the elements it is about to take.
    if (this != &other) {
      clear();
      take(other);
    }
    return *this;
  }

  size_t size() const { return size_; }
  size_t capacity() const { return capacity_; }
  bool empty() const { return size_ == 0; }
  // True while the elements live in the inline area.
  bool is_inline() const { return data_ == inline_data(); }

  T* data() { return data_; }
  const T* data() const { return data_; }
  iterator begin() { return data_; }
  iterator end() { return data_ + size_; }
  const_iterator begin() const { return data_; }
  const_iterator end() const { return data_ + size_; }
  T& operator[](size_t index) { return data_[index]; }
  const T& operator[](size_t index) const { return data_[index]; }
  T& front() { return data_[0]; }
  const T& front() const { return data_[0]; }
  T& back() { return data_[size_ - 1]; }
  const T& back() const { return data_[size_ - 1]; }

  // Grows the storage to hold at least n elements; never shrinks. Pointers into the vector stay
  // valid only while no reservation moves it.
  void reserve(size_t n) {
    if (n <= capacity_) return;
    // Beyond this limit n * sizeof(T) would wrap and allocate too small a block.
    if (n > static_cast<size_t>(-1) / sizeof(T)) throw std::bad_alloc();
    T* storage = static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t(alignof(T))));
    for (size_t i = 0; i < size_; ++i) {
      new (storage + i) T(std::move_if_noexcept(data_[i]));
      data_[i].~T();
    }
    // free_storage() points data_ and capacity_ back at the inline area, so it must run before the
    // new values are stored.
    free_storage();
    data_ = storage;
    capacity_ = n;
  }

  void push_back(const T& value) {
    if (size_ == capacity_) {
      T copy(value); // value may live inside this vector
      grow();
      new (data_ + size_) T(std::move(copy));
    } else {
      new (data_ + size_) T(value);
    }
    ++size_;
  }
  // The value is moved out before grow(), which relocates the elements and would leave a reference
  // into this vector dangling.
  void push_back(T&& value) {
    if (size_ == capacity_) {
      T moved(std::move(value));
      grow();
      new (data_ + size_) T(std::move(moved));
    } else {
      new (data_ + size_) T(std::move(value));
    }
    ++size_;
  }
  template <class... Args>
  T& emplace_back(Args&&... args) {
    // When full, the element is built before growing because args may refer to elements of this
    // vector.
    if (size_ == capacity_) {
      T made(std::forward<Args>(args)...);
      grow();
      new (data_ + size_) T(std::move(made));
    } else {
      new (data_ + size_) T(std::forward<Args>(args)...);
    }
    return data_[size_++];
  }
  // The vector must not be empty: size_ is unsigned and would wrap below zero.
  void pop_back() { data_[--size_].~T(); }

  void resize(size_t n, const T& value = T()) {
    if (n < size_) {
      while (size_ > n) pop_back();
      return;
    }
    reserve(n);
    while (size_ < n) new (data_ + size_++) T(value);
  }

  // Destroys the elements; the storage is kept.
  void clear() {
    while (size_ > 0) pop_back();
  }

private:
  T* inline_data() { return reinterpret_cast<T*>(inline_); }
  const T* inline_data() const { return reinterpret_cast<const T*>(inline_); }

  // Doubling keeps the cost of appending constant on average. With N of 0 the capacity runs 0, 1,
  // 2, 4.
  void grow() { reserve(capacity_ > 0 ? capacity_ * 2 : 1); }

  // Runs no destructors and leaves size_ alone, so the elements must already be destroyed or moved
  // away. The aligned delete matches the aligned new in reserve().
  void free_storage() {
    if (!is_inline()) ::operator delete(data_, std::align_val_t(alignof(T)));
    data_ = inline_data();
    capacity_ = N;
  }

  // Takes other's elements (this vector is empty); other is left empty on its inline area.
  void take(FixedVector& other) {
    // Inline elements are part of other itself and must be moved one by one. They fit, as an
    // inline vector holds at most N.
    if (other.is_inline()) {
      free_storage();
      for (size_t i = 0; i < other.size_; ++i) {
        new (data_ + i) T(std::move(other.data_[i]));
      }
      size_ = other.size_;
      other.clear();
    } else {
      free_storage();
      data_ = other.data_;
      size_ = other.size_;
      capacity_ = other.capacity_;
      // The heap block has changed owner without touching its elements. Unless other lets go of
      // it, both destructors would free it.
      other.data_ = other.inline_data();
      other.size_ = 0;
      other.capacity_ = N;
    }
  }

  // Raw bytes rather than an array of T, so no T is constructed until it is added. The size is at
  // least 1 because a zero-length array is not standard C++.
  alignas(T) unsigned char inline_[N > 0 ? N * sizeof(T) : 1];
  T* data_;
  size_t size_;
  size_t capacity_;
};

} // namespace cass

#endif
