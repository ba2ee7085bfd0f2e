/*
 * Stores encoded bytes and writes protocol values into them in big-endian order. The stored size
 * also selects the storage: up to 16 bytes sit inside the object, anything larger in a
 * reference-counted pool block, so constructors, assignments and release all branch on it. A
 * caller adds up the encoded sizes, creates a buffer of that total, then chains the writers,
 * passing each returned offset to the next. Copies of a large buffer share one block, so writing
 * has to be finished before the first copy is taken.
 */
#include "core/buffer.hpp"

#include "core/block_pool.hpp"

#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace cass {

RefBuffer* RefBuffer::create(size_t size) {
  RefBuffer* buffer = try_create(size);
  if (buffer == nullptr) throw std::bad_alloc();
  return buffer;
}

RefBuffer* RefBuffer::try_create(size_t size) {
  // Keeps the sum below from wrapping: SIZE_MAX - 3 plus the 4-byte header would come to 0 and
  // yield a tiny block.
  if (size > SIZE_MAX - sizeof(RefBuffer)) return nullptr;
  void* block = BlockPool::allocate(sizeof(RefBuffer) + size);
  if (block == nullptr) return nullptr;
  return new (block) RefBuffer();
}

// Uses the slack of the pool's size class before moving. A block made for 100 bytes takes 104 with
// its header and lands in the 128 class, so it can grow to 124 in place, while 125 needs a new
// block. After a move the old pointer is dead and only the result may be used.
RefBuffer* RefBuffer::try_resize(RefBuffer* buffer, size_t used, size_t size) {
  if (size > SIZE_MAX - sizeof(RefBuffer)) return nullptr;
  if (sizeof(RefBuffer) + size <= BlockPool::capacity(buffer)) {
    BlockPool::fit(buffer, sizeof(RefBuffer) + size);
    return buffer;
  }
  RefBuffer* resized = try_create(size);
  if (resized == nullptr) return nullptr;
  if (used > 0) std::memcpy(resized->data(), buffer->data(), used < size ? used : size);
  buffer->~RefBuffer();
  BlockPool::deallocate(buffer);
  return resized;
}

void RefBuffer::dec_ref() {
  // fetch_sub returns the count before the decrement, so 1 means the last holder. The
  // acquire-release order makes the other holders' accesses happen before the block is destroyed.
  // It was built by placement new in pool memory, hence the explicit destructor call and no
  // delete.
  if (ref_count_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    this->~RefBuffer();
    BlockPool::deallocate(this);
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
  // The block's reference now belongs to this buffer; a size of 0 keeps the other's destructor
  // from dropping it a second time.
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
  // The size must be tested before it is cleared, since it alone tells whether the union holds a
  // pointer.
  if (size_ > FIXED_BUFFER_SIZE) data_.ref->dec_ref();
  size_ = 0;
}

size_t Buffer::encode_byte(size_t offset, uint8_t value) {
  assert(fits(offset, 1));
  data()[offset] = static_cast<char>(value);
  return offset + 1;
}

size_t Buffer::encode_int16(size_t offset, int16_t value) {
  return encode_uint16(offset, static_cast<uint16_t>(value));
}

size_t Buffer::encode_uint16(size_t offset, uint16_t value) {
  assert(fits(offset, 2));
  encode_uint16_be(data() + offset, value);
  return offset + 2;
}

size_t Buffer::encode_int32(size_t offset, int32_t value) {
  assert(fits(offset, 4));
  encode_uint32_be(data() + offset, static_cast<uint32_t>(value));
  return offset + 4;
}

size_t Buffer::encode_int64(size_t offset, int64_t value) {
  assert(fits(offset, 8));
  encode_uint64_be(data() + offset, static_cast<uint64_t>(value));
  return offset + 8;
}

size_t Buffer::encode_float(size_t offset, float value) {
  assert(fits(offset, 4));
  uint32_t bits;
  // Copies the bit pattern without converting the value: 1.0f becomes 0x3F800000, written as 3F 80
  // 00 00.
  std::memcpy(&bits, &value, sizeof(bits));
  encode_uint32_be(data() + offset, bits);
  return offset + 4;
}

size_t Buffer::encode_double(size_t offset, double value) {
  assert(fits(offset, 8));
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof(bits));
  encode_uint64_be(data() + offset, bits);
  return offset + 8;
}

size_t Buffer::copy(size_t offset, const char* source, size_t size) {
  assert(fits(offset, size));
  if (size > 0) std::memcpy(data() + offset, source, size);
  return offset + size;
}

size_t Buffer::encode_string(size_t offset, StringRef value) {
  // Prefix and bytes are checked together before anything is written. In a 10-byte buffer a 5-byte
  // string fits at offset 3 and ends at 10; at offset 4 it is refused.
  if (value.size() > MAX_SHORT_LENGTH || !fits(offset, 2 + value.size())) return 0;
  offset = encode_uint16(offset, static_cast<uint16_t>(value.size()));
  return copy(offset, value.data(), value.size());
}

size_t Buffer::encode_long_string(size_t offset, StringRef value) {
  if (value.size() > MAX_INT_LENGTH || !fits(offset, 4 + value.size())) return 0;
  offset = encode_int32(offset, static_cast<int32_t>(value.size()));
  return copy(offset, value.data(), value.size());
}

size_t Buffer::encode_bytes(size_t offset, const char* value, int64_t size) {
  size_t encoded = encoded_bytes_size(size);
  if (encoded == 0 || !fits(offset, encoded)) return 0;
  offset = encode_int32(offset, static_cast<int32_t>(size));
  if (size > 0) offset = copy(offset, value, static_cast<size_t>(size));
  return offset;
}

size_t Buffer::encode_string_list(size_t offset, const std::vector<std::string>& values) {
  // Sizing the whole list first means no string can be refused halfway, where the 0 returned would
  // send the next one to the buffer's start. {"a", "bc"} needs 2 + 3 + 4 = 9 bytes.
  size_t encoded = encoded_string_list_size(values);
  if (encoded == 0 || !fits(offset, encoded)) return 0;
  offset = encode_uint16(offset, static_cast<uint16_t>(values.size()));
  for (const std::string& value : values)
    offset = encode_string(offset, value);
  return offset;
}

size_t Buffer::encode_string_map(size_t offset, const std::map<std::string, std::string>& values) {
  size_t encoded = encoded_string_map_size(values);
  if (encoded == 0 || !fits(offset, encoded)) return 0;
  offset = encode_uint16(offset, static_cast<uint16_t>(values.size()));
  for (const auto& entry : values) {
    offset = encode_string(offset, entry.first);
    offset = encode_string(offset, entry.second);
  }
  return offset;
}

size_t encoded_string_size(StringRef value) {
  return value.size() > MAX_SHORT_LENGTH ? 0 : 2 + value.size();
}

size_t encoded_long_string_size(StringRef value) {
  return value.size() > MAX_INT_LENGTH ? 0 : 4 + value.size();
}

size_t encoded_bytes_size(int64_t size) {
  if (size < INT32_MIN || size > static_cast<int64_t>(MAX_INT_LENGTH)) return 0;
  // 10 gives 14, while 0, -1 and -2 each give 4.
  return size > 0 ? 4 + static_cast<size_t>(size) : 4;
}

size_t encoded_string_list_size(const std::vector<std::string>& values) {
  if (values.size() > MAX_SHORT_LENGTH) return 0;
  // Starts with the count's own two bytes, so an empty list has size 2 and stays distinct from a
  // refusal.
  size_t total = 2;
  for (const std::string& value : values) {
    size_t size = encoded_string_size(value);
    if (size == 0) return 0;
    total += size;
  }
  return total;
}

size_t encoded_string_map_size(const std::map<std::string, std::string>& values) {
  if (values.size() > MAX_SHORT_LENGTH) return 0;
  size_t total = 2;
  for (const auto& entry : values) {
    size_t key = encoded_string_size(entry.first);
    size_t value = encoded_string_size(entry.second);
    // One key or value that is too long refuses the whole map; adding its 0 would give a total
    // that looks valid but is too small.
    if (key == 0 || value == 0) return 0;
    total += key + value;
  }
  return total;
}

} // namespace cass
