#include "core/block_pool.hpp"

#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <mutex>

#if defined(__SANITIZE_ADDRESS__)
#define QOR_ASAN_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QOR_ASAN_BUILD 1
#endif
#endif

#if defined(QOR_ASAN_BUILD)
#include <sanitizer/asan_interface.h>
#define QOR_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define QOR_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define QOR_POISON(address, size) ((void)(address), (void)(size))
#define QOR_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

namespace cass {

namespace {

constexpr size_t CLASS_SIZES[] = {64, 128, 192, 256, 384, 512, 768, 1024};
constexpr unsigned CLASS_COUNT = sizeof(CLASS_SIZES) / sizeof(CLASS_SIZES[0]);
// The class of a plain heap block (larger than the largest class, or made without a cache).
// Its header keeps no owner.
const unsigned HEAP_CLASS = 15;
// The free bytes a thread keeps per class (at least 64 blocks); further blocks go back to the
// system allocator. Enough for the swing of 256 requests in flight on one IO thread, whose
// attempts and write batches are made and freed in bursts (about 110 KB of one class).
const size_t MAX_CACHED_BYTES_PER_CLASS = 128 * 1024;

static_assert(CLASS_SIZES[CLASS_COUNT - 1] == BlockPool::MAX_POOLED_SIZE,
              "the largest class is the largest pooled size");

struct ThreadCache;

// In front of every block; 16 bytes keep the block aligned as the system allocator's are.
struct alignas(16) BlockHeader {
  // The owning cache, with the class in the low four bits (a cache is aligned to 64); no cache
  // for heap blocks.
  uintptr_t owner_and_class;
  union {
    // The next free block while this one is free.
    BlockHeader* next;
    // A plain heap block's size.
    size_t heap_size;
  };
};
static_assert(sizeof(BlockHeader) == 16, "the header keeps 16-byte alignment");

struct alignas(64) ThreadCache {
  BlockHeader* own[CLASS_COUNT] = {};
  uint32_t own_count[CLASS_COUNT] = {};
  // Blocks of this cache freed on other threads.
  std::atomic<BlockHeader*> returned[CLASS_COUNT] = {};
  ThreadCache* next_registered = nullptr;
  bool has_thread = false; // under the registry's mutex
};

// Every cache ever made, never freed (blocks may still be returned to a cache whose thread has
// ended).
struct Registry {
  std::mutex mutex;
  ThreadCache* caches = nullptr;
  pthread_key_t key;
  std::atomic<bool> has_key{false};
};

std::atomic<Registry*> made_registry{nullptr};

void release_cache(void* cache);

// In static storage and never destroyed: no allocation that could fail, nothing torn down at exit.
Registry* registry() {
  alignas(Registry) static unsigned char storage[sizeof(Registry)];
  static Registry* instance = [] {
    Registry* r = new (storage) Registry();
    r->has_key = pthread_key_create(&r->key, release_cache) == 0;
    made_registry = r;
    return r;
  }();
  return instance;
}

// The library may be unloaded (a PHP module is, at the engine's shutdown) while threads that used
// the pool live on: their exit must not call into code that is gone, so the exit hook goes first
// (their caches are then simply left behind). This also runs at the process's exit.
__attribute__((destructor)) void forget_thread_exit_hook() {
  Registry* r = made_registry.load();
  if (r != nullptr && r->has_key.exchange(false)) pthread_key_delete(r->key);
}

// A plain pointer: nothing for the thread's exit to destroy; the key's destructor hands the cache
// back instead.
thread_local ThreadCache* current_cache = nullptr;

// The system allocator, through the global operator new (which a program, or a test that makes
// allocations fail, may replace).
void* system_allocate(size_t size) {
  return ::operator new(size, std::nothrow);
}

void system_free(void* block) {
  ::operator delete(block);
}

size_t body_size(unsigned size_class) {
  return CLASS_SIZES[size_class];
}

// Worked out once: every free on the owning thread compares against it.
constexpr uint32_t cached_blocks_for(size_t body) {
  return MAX_CACHED_BYTES_PER_CLASS / (sizeof(BlockHeader) + body) < 64
             ? 64
             : static_cast<uint32_t>(MAX_CACHED_BYTES_PER_CLASS / (sizeof(BlockHeader) + body));
}

constexpr uint32_t MAX_CACHED[CLASS_COUNT] = {
    cached_blocks_for(CLASS_SIZES[0]), cached_blocks_for(CLASS_SIZES[1]),
    cached_blocks_for(CLASS_SIZES[2]), cached_blocks_for(CLASS_SIZES[3]),
    cached_blocks_for(CLASS_SIZES[4]), cached_blocks_for(CLASS_SIZES[5]),
    cached_blocks_for(CLASS_SIZES[6]), cached_blocks_for(CLASS_SIZES[7])};
static_assert(CLASS_COUNT == 8, "one bound per class");

unsigned class_of(size_t size) {
  for (unsigned i = 0; i < CLASS_COUNT; ++i) {
    if (size <= CLASS_SIZES[i]) return i;
  }
  return HEAP_CLASS;
}

ThreadCache* owner_of(const BlockHeader* header) {
  return reinterpret_cast<ThreadCache*>(header->owner_and_class & ~uintptr_t(15));
}

unsigned class_of(const BlockHeader* header) {
  return static_cast<unsigned>(header->owner_and_class & 15);
}

void* body_of(BlockHeader* header) {
  return header + 1;
}

BlockHeader* header_of(const void* block) {
  return const_cast<BlockHeader*>(static_cast<const BlockHeader*>(block) - 1);
}

void free_list(BlockHeader* head, unsigned size_class) {
  while (head != nullptr) {
    BlockHeader* next = head->next;
    QOR_UNPOISON(body_of(head), body_size(size_class));
    system_free(head);
    head = next;
  }
}

// The calling thread's cache: its own, an adopted one or a new one; null when none can be had.
ThreadCache* thread_cache() {
  ThreadCache* cache = current_cache;
  if (cache != nullptr) return cache;
  Registry* r = registry();
  if (!r->has_key) return nullptr;
  {
    std::lock_guard<std::mutex> lock(r->mutex);
    for (ThreadCache* c = r->caches; c != nullptr; c = c->next_registered) {
      if (!c->has_thread) {
        cache = c;
        break;
      }
    }
    if (cache == nullptr) {
      cache = new (std::nothrow) ThreadCache();
      if (cache == nullptr) return nullptr;
      cache->next_registered = r->caches;
      r->caches = cache;
    }
    cache->has_thread = true;
  }
  if (pthread_setspecific(r->key, cache) != 0) {
    std::lock_guard<std::mutex> lock(r->mutex);
    cache->has_thread = false;
    return nullptr;
  }
  current_cache = cache;
  return cache;
}

// The thread's exit: its free blocks go back to the system allocator and the cache waits for
// another thread. Blocks returned to it later wait there too.
void release_cache(void* value) {
  ThreadCache* cache = static_cast<ThreadCache*>(value);
  for (unsigned i = 0; i < CLASS_COUNT; ++i) {
    free_list(cache->own[i], i);
    cache->own[i] = nullptr;
    cache->own_count[i] = 0;
  }
  if (current_cache == cache) current_cache = nullptr;
  Registry* r = registry();
  std::lock_guard<std::mutex> lock(r->mutex);
  cache->has_thread = false;
}

void* allocate_heap(size_t size) {
  if (size > SIZE_MAX - sizeof(BlockHeader)) return nullptr;
  BlockHeader* header = static_cast<BlockHeader*>(system_allocate(sizeof(BlockHeader) + size));
  if (header == nullptr) return nullptr;
  header->owner_and_class = HEAP_CLASS;
  header->heap_size = size;
  return body_of(header);
}

} // namespace

void* BlockPool::allocate(size_t size) noexcept {
  unsigned size_class = class_of(size);
  if (size_class == HEAP_CLASS) return allocate_heap(size);
  ThreadCache* cache = thread_cache();
  if (cache == nullptr) return allocate_heap(CLASS_SIZES[size_class]);

  BlockHeader* header = cache->own[size_class];
  if (header == nullptr) {
    // Take over every block the other threads returned, in one exchange.
    header = cache->returned[size_class].exchange(nullptr, std::memory_order_acquire);
    uint32_t count = 0;
    for (BlockHeader* h = header; h != nullptr; h = h->next)
      ++count;
    cache->own_count[size_class] = count;
  }
  if (header != nullptr) {
    cache->own[size_class] = header->next;
    --cache->own_count[size_class];
    header->next = nullptr;
    QOR_UNPOISON(body_of(header), size);
    return body_of(header);
  }

  header = static_cast<BlockHeader*>(system_allocate(sizeof(BlockHeader) + body_size(size_class)));
  if (header == nullptr) return nullptr;
  header->owner_and_class = reinterpret_cast<uintptr_t>(cache) | size_class;
  header->next = nullptr;
  // The class's slack past the size asked for stays unaddressable under the address sanitizer,
  // as the bytes past a heap block are.
  QOR_POISON(body_of(header), body_size(size_class));
  QOR_UNPOISON(body_of(header), size);
  return body_of(header);
}

void BlockPool::fit(void* block, size_t size) noexcept {
  const BlockHeader* header = header_of(block);
  unsigned size_class = class_of(header);
  if (size_class == HEAP_CLASS) return;
  QOR_POISON(block, body_size(size_class));
  QOR_UNPOISON(block, size);
}

void BlockPool::deallocate(void* block) noexcept {
  if (block == nullptr) return;
  BlockHeader* header = header_of(block);
  unsigned size_class = class_of(header);
  ThreadCache* owner = owner_of(header);
  if (owner == nullptr) {
    system_free(header);
    return;
  }
  if (owner == current_cache) {
    if (owner->own_count[size_class] >= MAX_CACHED[size_class]) {
      system_free(header);
      return;
    }
    QOR_POISON(block, body_size(size_class));
    header->next = owner->own[size_class];
    owner->own[size_class] = header;
    ++owner->own_count[size_class];
    return;
  }
  QOR_POISON(block, body_size(size_class));
  std::atomic<BlockHeader*>& returned = owner->returned[size_class];
  BlockHeader* head = returned.load(std::memory_order_relaxed);
  do {
    header->next = head;
  } while (!returned.compare_exchange_weak(head, header, std::memory_order_release,
                                           std::memory_order_relaxed));
}

size_t BlockPool::capacity(const void* block) noexcept {
  const BlockHeader* header = header_of(block);
  unsigned size_class = class_of(header);
  if (size_class != HEAP_CLASS) return body_size(size_class);
  return header->heap_size;
}

size_t BlockPool::cached_blocks(size_t size) noexcept {
  unsigned size_class = class_of(size);
  ThreadCache* cache = current_cache;
  if (size_class == HEAP_CLASS || cache == nullptr) return 0;
  return cache->own_count[size_class];
}

} // namespace cass
