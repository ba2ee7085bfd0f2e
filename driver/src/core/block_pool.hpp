// Memory for the objects of the request path, kept per thread. A request is built on the
// application's thread and freed on an IO thread, and its response the other way round; with the
// system allocator every such free takes the lock of the other thread's arena, which the owner is
// using at the same moment. Here a block always goes back to the thread that allocated it: freed
// on that thread it joins the thread's own list, freed elsewhere it is pushed (lock-free) onto
// the owner's list of returned blocks, which the owner takes over whole when its own list runs
// dry.
//
// Blocks come in a few size classes up to MAX_POOLED_SIZE; larger ones are plain heap blocks. A
// thread keeps at most about 128 KB of free blocks per class and gives the rest back to the
// system allocator, on its own thread. A thread's cache outlives the thread: at its exit the
// cache frees its own free blocks and waits, registered, for the next thread to adopt it (with
// whatever other threads returned to it meanwhile); a process that starts and ends threads keeps
// no more caches than it ever had threads at once.
//
// Free blocks, and the slack of a block past the size asked for, are poisoned for the address
// sanitizer, so a use after free of a pooled object and a read past a pooled buffer are still
// reported.
#ifndef QOR_BLOCK_POOL_HPP
#define QOR_BLOCK_POOL_HPP

#include <cstddef>
#include <new>

namespace cass {

class BlockPool {
public:
  static const size_t MAX_POOLED_SIZE = 1024;

  // A block of at least size bytes, aligned for any object; null when there is no memory.
  static void* allocate(size_t size) noexcept;
  // Any thread; block may be null.
  static void deallocate(void* block) noexcept;
  // How many bytes the block can hold (at least what was asked for).
  static size_t capacity(const void* block) noexcept;
  // The block now holds size bytes (at most its capacity). Under the address sanitizer only
  // those are addressable, as only the size asked for is after allocate.
  static void fit(void* block, size_t size) noexcept;

  // The free blocks the calling thread keeps for the class that holds `size` bytes (tests).
  static size_t cached_blocks(size_t size) noexcept;
};

// Gives a class, and the classes derived from it, memory from the block pool.
class PooledObject {
public:
  static void* operator new(size_t size) {
    void* block = BlockPool::allocate(size);
    if (block == nullptr) throw std::bad_alloc();
    return block;
  }
  static void* operator new(size_t size, const std::nothrow_t&) noexcept {
    return BlockPool::allocate(size);
  }
  static void operator delete(void* block) noexcept { BlockPool::deallocate(block); }
  static void operator delete(void* block, const std::nothrow_t&) noexcept {
    BlockPool::deallocate(block);
  }
};

// A standard allocator over the block pool, for the containers of objects that cross threads
// (a statement's values, a result's decoded values).
template <class T> class PoolAllocator {
public:
  using value_type = T;

  PoolAllocator() noexcept = default;
  template <class U> PoolAllocator(const PoolAllocator<U>&) noexcept {}

  T* allocate(size_t n) {
    if (n > static_cast<size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    void* block = BlockPool::allocate(n * sizeof(T));
    if (block == nullptr) throw std::bad_alloc();
    return static_cast<T*>(block);
  }
  void deallocate(T* block, size_t) noexcept { BlockPool::deallocate(block); }

  template <class U> bool operator==(const PoolAllocator<U>&) const noexcept { return true; }
  template <class U> bool operator!=(const PoolAllocator<U>&) const noexcept { return false; }
};

} // namespace cass

#endif
