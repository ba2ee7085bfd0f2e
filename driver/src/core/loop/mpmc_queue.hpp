// A bounded multi-producer, multi-consumer queue without locks: every cell carries a sequence
// number that tells producers and consumers whose turn the cell is. Producers never block; a full
// queue is reported to the caller, who still owns the item.
//
// The cells are allocated in segments as the positions reach them (see QueueSegments), so a
// queue of a large capacity that only ever holds a few items costs a few segments.
#ifndef QOR_MPMC_QUEUE_HPP
#define QOR_MPMC_QUEUE_HPP

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

namespace cass {

// Each position sits on a cache line of its own so that producers and consumers do not bounce
// one line between them.
static const size_t QUEUE_CACHE_LINE_SIZE = 64;

// The capacity of a queue asked to hold `size` items: the next power of two at or above it, at
// least 2. Requests that cannot be rounded within size_t are clamped to the largest power of two.
inline size_t queue_capacity(size_t size) {
  size_t capacity = 2;
  const size_t largest = (static_cast<size_t>(1) << (sizeof(size_t) * 8 - 1));
  while (capacity < size) {
    if (capacity >= largest) break;
    capacity <<= 1;
  }
  return capacity;
}

// The storage of a ring of `capacity` cells, in segments of up to SEGMENT_CELLS cells that are
// allocated the first time a producer reaches one of their cells and kept until the queue goes.
// `init(cell, index)` prepares each new cell. Lookups are lock-free: a segment pointer is
// published once with a compare-and-swap, and the loser of a race frees its own copy.
template <class Cell> class QueueSegments {
public:
  static constexpr size_t SEGMENT_CELLS = 64;

  explicit QueueSegments(size_t capacity)
      : segment_cells_(capacity < SEGMENT_CELLS ? capacity : SEGMENT_CELLS),
        segment_count_(capacity / segment_cells_),
        segments_(new std::atomic<Cell*>[segment_count_]) {
    for (size_t i = 0; i < segment_count_; ++i)
      segments_[i].store(nullptr, std::memory_order_relaxed);
  }

  // Cells still allocated are destroyed with their items.
  ~QueueSegments() {
    for (size_t i = 0; i < segment_count_; ++i)
      delete[] segments_[i].load(std::memory_order_relaxed);
    delete[] segments_;
  }

  QueueSegments(const QueueSegments&) = delete;
  QueueSegments& operator=(const QueueSegments&) = delete;

  // The cell at index, or null when its segment is not there yet.
  Cell* find(size_t index) const {
    Cell* segment = segments_[index / segment_cells_].load(std::memory_order_acquire);
    return segment == nullptr ? nullptr : &segment[index % segment_cells_];
  }

  // The cell at index, allocating its segment first if need be; null only when out of memory.
  template <class Init> Cell* get(size_t index, Init init) {
    Cell* cell = find(index);
    if (cell != nullptr) return cell;
    size_t first = index - index % segment_cells_;
    Cell* fresh = new (std::nothrow) Cell[segment_cells_]();
    if (fresh == nullptr) return nullptr;
    for (size_t i = 0; i < segment_cells_; ++i)
      init(fresh[i], first + i);
    Cell* expected = nullptr;
    if (!segments_[index / segment_cells_].compare_exchange_strong(
            expected, fresh, std::memory_order_acq_rel, std::memory_order_acquire)) {
      delete[] fresh;
      return &expected[index % segment_cells_];
    }
    return &fresh[index % segment_cells_];
  }

  size_t allocated_segments() const {
    size_t allocated = 0;
    for (size_t i = 0; i < segment_count_; ++i) {
      if (segments_[i].load(std::memory_order_acquire) != nullptr) ++allocated;
    }
    return allocated;
  }
  size_t segment_count() const { return segment_count_; }

private:
  const size_t segment_cells_;
  const size_t segment_count_;
  std::atomic<Cell*>* const segments_;
};

template <class T> class MPMCQueue {
public:
  typedef T EntryType;

  explicit MPMCQueue(size_t size)
      : size_(queue_capacity(size)), mask_(size_ - 1), cells_(size_), tail_(0), head_(0) {}

  // Items still queued are destroyed with their cells (an item that owns a reference drops it).
  ~MPMCQueue() = default;

  MPMCQueue(const MPMCQueue&) = delete;
  MPMCQueue& operator=(const MPMCQueue&) = delete;

  size_t capacity() const { return size_; }
  // How much of the storage is there so far, in segments.
  size_t allocated_segments() const { return cells_.allocated_segments(); }
  size_t segment_count() const { return cells_.segment_count(); }

  // False when the queue is full; the item is then left untouched.
  bool enqueue(const T& item) {
    return enqueue_with([&](T& slot) { slot = item; });
  }
  bool enqueue(T&& item) {
    return enqueue_with([&](T& slot) { slot = std::move(item); });
  }

  // False when the queue is empty.
  bool dequeue(T& out) {
    uint64_t pos = head_.value.load(std::memory_order_relaxed);
    for (;;) {
      // A cell whose segment is not there yet has never been written: the queue is empty.
      Cell* cell = cells_.find(pos & mask_);
      if (cell == nullptr) return false;
      int64_t seq = cell->sequence.load(std::memory_order_acquire);
      int64_t dif = seq - static_cast<int64_t>(pos + 1);
      if (dif == 0) {
        if (head_.value.compare_exchange_weak(pos, pos + 1, std::memory_order_seq_cst,
                                              std::memory_order_relaxed)) {
          out = std::move(cell->item);
          cell->item = T();
          // The cell becomes a producer's again one lap later.
          cell->sequence.store(static_cast<int64_t>(pos + mask_ + 1), std::memory_order_release);
          return true;
        }
        // pos now holds the value found; try again with it.
      } else if (dif < 0) {
        return false;
      } else {
        pos = head_.value.load(std::memory_order_relaxed);
      }
    }
  }

  // Only a hint when other threads are active.
  bool is_empty() const {
    uint64_t pos = head_.value.load(std::memory_order_acquire);
    const Cell* cell = cells_.find(pos & mask_);
    return cell == nullptr ||
           cell->sequence.load(std::memory_order_acquire) - static_cast<int64_t>(pos + 1) < 0;
  }

private:
  struct Cell {
    Cell() : sequence(0), item() {}
    std::atomic<int64_t> sequence;
    T item;
  };

  struct alignas(QUEUE_CACHE_LINE_SIZE) Position {
    explicit Position(uint64_t v) : value(v) {}
    std::atomic<uint64_t> value;
  };

  template <class Store> bool enqueue_with(Store store) {
    uint64_t pos = tail_.value.load(std::memory_order_relaxed);
    for (;;) {
      // A new segment's cells start at their own index, the sequence of their first lap.
      Cell* cell = cells_.get(pos & mask_, [](Cell& fresh, size_t index) {
        fresh.sequence.store(static_cast<int64_t>(index), std::memory_order_relaxed);
      });
      // Out of memory for a new segment: reported like a full queue.
      if (cell == nullptr) return false;
      int64_t seq = cell->sequence.load(std::memory_order_acquire);
      int64_t dif = seq - static_cast<int64_t>(pos);
      if (dif == 0) {
        if (tail_.value.compare_exchange_weak(pos, pos + 1, std::memory_order_seq_cst,
                                              std::memory_order_relaxed)) {
          store(cell->item);
          // Publishes the item: a consumer's acquire load of the sequence sees it complete.
          cell->sequence.store(static_cast<int64_t>(pos + 1), std::memory_order_release);
          return true;
        }
      } else if (dif < 0) {
        return false;
      } else {
        pos = tail_.value.load(std::memory_order_relaxed);
      }
    }
  }

  const size_t size_;
  const size_t mask_;
  QueueSegments<Cell> cells_;
  Position tail_;
  Position head_;
};

} // namespace cass

#endif
