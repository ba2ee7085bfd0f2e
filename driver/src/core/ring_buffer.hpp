// A growable byte queue made of a circular chain of fixed-size segments. TLS sessions keep their
// ciphertext in two of them: the connection reads socket data straight into the free space of the
// incoming one (reserve, then commit), and writes from segment views of the outgoing one.
//
// Bytes never move once written: reads only advance positions, so views of unread bytes stay
// valid until those bytes are read or the buffer is reset. Emptied segments are reused before
// new ones are allocated; one spare segment is kept after the write head.
#ifndef QOR_RING_BUFFER_HPP
#define QOR_RING_BUFFER_HPP

#include <uv.h>

#include <cstddef>
#include <vector>

namespace cass {

class RingBuffer {
public:
  // One TLS record (16 KiB) plus its 5-byte header.
  static constexpr size_t SEGMENT_SIZE = 16 * 1024 + 5;

  RingBuffer();
  ~RingBuffer();

  RingBuffer(const RingBuffer&) = delete;
  RingBuffer& operator=(const RingBuffer&) = delete;

  // Readable bytes.
  size_t length() const { return length_; }

  void write(const char* data, size_t size);

  // Copies up to `size` bytes into `out` (a null `out` discards them) and returns their count.
  size_t read(char* out, size_t size);

  // Free space at the write head for direct writes: its address, and its size in `*size` (the
  // whole free space when `requested` is 0 or larger than it). commit(n) accounts for n bytes
  // written there, n at most the size reserve gave.
  char* reserve(size_t requested, size_t* size);
  void commit(size_t size);

  // The offset of the first `byte` within the first `limit` readable bytes, or the number of
  // bytes searched when it is not there.
  size_t find(char byte, size_t limit) const;

  // Appends views of the readable bytes from `offset` on, segment by segment; returns their
  // total size. The views stay valid until those bytes are read or the buffer is reset.
  size_t peek_views(size_t offset, std::vector<uv_buf_t>* views) const;

  // Discards every readable byte.
  void reset();

  // Segments in the chain, for tests of the reuse rules.
  size_t segment_count() const;

private:
  struct Segment {
    Segment() : read_pos(0), write_pos(0), next(nullptr) {}
    size_t read_pos;
    size_t write_pos;
    Segment* next;
    char data[SEGMENT_SIZE];
  };

  // Makes room at the write head: when it is full, moves on to the next segment, inserting a new
  // one when the next is still in use.
  void ensure_write_space();
  // After a read: passes fully read segments and frees surplus empty ones.
  void release_read_segments();
  void free_surplus_segments();

  size_t length_;
  Segment* read_head_;
  Segment* write_head_;
  Segment embedded_;
};

} // namespace cass

#endif
