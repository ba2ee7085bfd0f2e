/*
 * Stores byte strings inline or in a reference-counted heap block, and writes big-endian values
 * into them. size_ alone tells which member of the union is live, so it is tested against
 * FIXED_BUFFER_SIZE before data_ is used. Copies of a large buffer share one block, while a move
 * takes the block over and leaves the source at size 0.
 */
#include "buffer.hpp"

#include <cstdlib>
#include <new>

namespace cass {

RefBuffer* RefBuffer::create(size_t size) {
  // One allocation holds the count and the bytes: a size of 20 asks for 24, with data() starting
  // at byte 4.
  void* block = ::malloc(sizeof(RefBuffer) + size);
  if (block == nullptr) throw std::bad_alloc();
  return new (block) RefBuffer();
}

void RefBuffer::dec_ref() {
  // fetch_sub returns the count before the decrement, so 1 means this was the last holder.
  if (ref_count_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    this->~RefBuffer();
    ::free(this);
  }
}

Buffer::Buffer(size_t size) : size_(size) {
  if (size > FIXED_BUFFER_SIZE) data_.ref = RefBuffer::create(size);
}

Buffer::Buffer(const char* data, size_t size) : Buffer(size) {
  if (size > 0) std::memcpy(this->data(), data, size);
}

Buffer::Buffer(const Buffer& other) : size_(other.size_) {
  if (size_ > FIXED_BUFFER_SIZE) {
    data_.ref = other.data_.ref;
    data_.ref->inc_ref();
  } else if (size_ > 0) {
    std::memcpy(data_.fixed, other.data_.fixed, size_);
  }
}

Buffer::Buffer(Buffer&& other) noexcept : size_(other.size_) {
  if (size_ > FIXED_BUFFER_SIZE) {
    data_.ref = other.data_.ref;
  } else if (size_ > 0) {
    std::memcpy(data_.fixed, other.data_.fixed, size_);
  }
  // Size 0 makes the source inline, so its destructor will not drop the reference taken over here.
  other.size_ = 0;
}

Buffer& Buffer::operator=(const Buffer& other) {
  if (this == &other) return *this;
  // Take the new contents before letting go of the old block.
  if (other.size_ > FIXED_BUFFER_SIZE) other.data_.ref->inc_ref();
  release();
  size_ = other.size_;
  if (size_ > FIXED_BUFFER_SIZE) {
    data_.ref = other.data_.ref;
  } else if (size_ > 0) {
    std::memcpy(data_.fixed, other.data_.fixed, size_);
  }
  return *this;
}

Buffer& Buffer::operator=(Buffer&& other) noexcept {
  // Without this check release() would zero size_ and a self-move would lose the contents.
  if (this == &other) return *this;
  release();
  size_ = other.size_;
  if (size_ > FIXED_BUFFER_SIZE) {
    data_.ref = other.data_.ref;
  } else if (size_ > 0) {
    std::memcpy(data_.fixed, other.data_.fixed, size_);
  }
  other.size_ = 0;
  return *this;
}

void Buffer::release() {
  if (size_ > FIXED_BUFFER_SIZE) data_.ref->dec_ref();
  size_ = 0;
}

size_t Buffer::encode_byte(size_t offset, uint8_t value) {
  data()[offset] = static_cast<char>(value);
  return offset + 1;
}

size_t Buffer::encode_int16(size_t offset, int16_t value) {
  return encode_uint16(offset, static_cast<uint16_t>(value));
}

size_t Buffer::encode_uint16(size_t offset, uint16_t value) {
  encode_uint16_be(data() + offset, value);
  return offset + 2;
}

size_t Buffer::encode_int32(size_t offset, int32_t value) {
  encode_uint32_be(data() + offset, static_cast<uint32_t>(value));
  return offset + 4;
}

size_t Buffer::encode_int64(size_t offset, int64_t value) {
  encode_uint64_be(data() + offset, static_cast<uint64_t>(value));
  return offset + 8;
}

size_t Buffer::encode_float(size_t offset, float value) {
  uint32_t bits;
  // memcpy takes the bit pattern without breaking aliasing rules; 1.0f is written as 3F 80 00 00.
  std::memcpy(&bits, &value, sizeof(bits));
  encode_uint32_be(data() + offset, bits);
  return offset + 4;
}

size_t Buffer::encode_double(size_t offset, double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof(bits));
  encode_uint64_be(data() + offset, bits);
  return offset + 8;
}

size_t Buffer::copy(size_t offset, const char* source, size_t size) {
  if (size > 0) std::memcpy(data() + offset, source, size);
  return offset + size;
}

} // namespace cass
