/*
 * Queues bytes in a ring of segments: write, or reserve followed by commit, fills the segment at
 * the write head, while read, find and peek_views walk from the read head. Both sides keep length_
 * equal to the unread bytes of all segments, and the walking loops rely on it to stop in time.
 * After copying, read empties the segments it has passed and frees the surplus. Nothing here
 * locks, so callers must serialize access.
 */
#include "core/ring_buffer.hpp"

#include <algorithm>
#include <cstring>

namespace cass {

RingBuffer::RingBuffer() : length_(0), read_head_(&embedded_), write_head_(&embedded_) {
  // The ring starts as one segment linked to itself, so following next never meets null.
  embedded_.next = &embedded_;
}

RingBuffer::~RingBuffer() {
  Segment* segment = embedded_.next;
  while (segment != &embedded_) {
    Segment* next = segment->next;
    delete segment;
    segment = next;
  }
}

void RingBuffer::ensure_write_space() {
  if (write_head_->write_pos < SEGMENT_SIZE) return;
  Segment* next = write_head_->next;
  // Entering the read head's segment would wrap writes onto unread data. With a single segment,
  // next is that segment itself, so a full one always gets a new neighbour here.
  if (next == read_head_ || next->write_pos != 0) {
    Segment* inserted = new Segment;
    inserted->next = next;
    write_head_->next = inserted;
  }
  write_head_ = write_head_->next;
}

void RingBuffer::write(const char* data, size_t size) {
  size_t remaining = size;
  while (remaining > 0) {
    ensure_write_space();
    // Writing 20000 bytes to an empty buffer puts 16389 in the first segment and 3611 in the
    // second.
    size_t n = std::min(SEGMENT_SIZE - write_head_->write_pos, remaining);
    memcpy(write_head_->data + write_head_->write_pos, data, n);
    write_head_->write_pos += n;
    data += n;
    remaining -= n;
  }
  length_ += size;
}

char* RingBuffer::reserve(size_t requested, size_t* size) {
  ensure_write_space();
  size_t free_space = SEGMENT_SIZE - write_head_->write_pos;
  *size = (requested == 0 || requested > free_space) ? free_space : requested;
  return write_head_->data + write_head_->write_pos;
}

void RingBuffer::commit(size_t size) {
  size_t free_space = SEGMENT_SIZE - write_head_->write_pos;
  // Cutting size keeps write_pos within the segment and length_ in step with it.
  if (size > free_space) size = free_space;
  write_head_->write_pos += size;
  length_ += size;
}

size_t RingBuffer::read(char* out, size_t size) {
  // The cap guarantees that each pass below finds unread bytes, since drained segments are passed
  // before the next one.
  size_t total = std::min(size, length_);
  size_t remaining = total;
  while (remaining > 0) {
    Segment* segment = read_head_;
    size_t n = std::min(segment->write_pos - segment->read_pos, remaining);
    if (out != nullptr) {
      memcpy(out, segment->data + segment->read_pos, n);
      out += n;
    }
    segment->read_pos += n;
    remaining -= n;
    release_read_segments();
  }
  length_ -= total;
  free_surplus_segments();
  return total;
}

void RingBuffer::release_read_segments() {
  // A segment read up to its write position is empty again; the read head moves on, but never
  // past the write head, which restarts at the beginning of its segment instead.
  while (read_head_->read_pos == read_head_->write_pos) {
    bool at_write_head = (read_head_ == write_head_);
    read_head_->read_pos = 0;
    read_head_->write_pos = 0;
    // In an empty ring every segment has equal positions, so without this stop the loop would
    // never end.
    if (at_write_head) break;
    read_head_ = read_head_->next;
  }
}

void RingBuffer::free_surplus_segments() {
  // Free segments lie between the write head and the read head. Keep one spare after the write
  // head and the embedded segment (which is not heap memory); free the rest.
  Segment* spare = write_head_->next;
  if (spare == read_head_) return;
  Segment* kept = spare;
  Segment* segment = spare->next;
  while (segment != read_head_) {
    Segment* next = segment->next;
    if (segment == &embedded_) {
      kept->next = segment;
      kept = segment;
    } else {
      delete segment;
    }
    segment = next;
  }
  // Closes the ring over the deleted segments. Up to two free ones can remain: the spare and
  // embedded_.
  kept->next = read_head_;
}

size_t RingBuffer::find(char byte, size_t limit) const {
  size_t searched = 0;
  size_t wanted = std::min(limit, length_);
  const Segment* segment = read_head_;
  while (searched < wanted) {
    size_t n = std::min(segment->write_pos - segment->read_pos, wanted - searched);
    const char* start = segment->data + segment->read_pos;
    const void* found = memchr(start, byte, n);
    if (found != nullptr) {
      return searched + static_cast<size_t>(static_cast<const char*>(found) - start);
    }
    searched += n;
    segment = segment->next;
  }
  return searched;
}

size_t RingBuffer::peek_views(size_t offset, std::vector<uv_buf_t>* views) const {
  if (offset >= length_) return 0;
  size_t total = 0;
  size_t remaining = length_;
  const Segment* segment = read_head_;
  while (remaining > 0) {
    size_t available = std::min(segment->write_pos - segment->read_pos, remaining);
    remaining -= available;
    size_t start = segment->read_pos;
    // With 100 unread bytes in one segment and 50 in the next, offset 120 skips the first, becomes
    // 20, and yields one view of 30 bytes.
    if (offset >= available) {
      offset -= available;
    } else {
      start += offset;
      size_t n = available - offset;
      offset = 0;
      views->push_back(
          uv_buf_init(const_cast<char*>(segment->data + start), static_cast<unsigned int>(n)));
      total += n;
    }
    segment = segment->next;
  }
  return total;
}

void RingBuffer::reset() {
  read(nullptr, length_);
}

size_t RingBuffer::segment_count() const {
  // Starts at 1 for embedded_, which the loop leaves out.
  size_t count = 1;
  for (const Segment* segment = embedded_.next; segment != &embedded_; segment = segment->next) {
    ++count;
  }
  return count;
}

} // namespace cass
