/*
 * Lays out a list of bound elements as consecutive [bytes] in two passes: get_buffers_size adds up
 * the total or answers NOT_ENCODABLE, then encode_buffers fills a buffer of that size. The two
 * walks must agree element by element: both take collections in the protocol-3 form and give an
 * unset element four bytes.
 */
#include "values/abstract_data.hpp"

namespace cass {

namespace {

const size_t LENGTH_SIZE = 4;

} // namespace

size_t AbstractData::Element::get_size(int protocol_version) const {
  if (kind_ == COLLECTION) return collection_->get_size(protocol_version);
  return buffer_.size();
}

size_t AbstractData::Element::copy_buffer(int protocol_version, Buffer* buffer,
                                          size_t offset) const {
  // Encoded into a temporary first, then copied. An unset element has no stored bytes to copy, so
  // encode_buffers handles it before calling here.
  if (kind_ == COLLECTION) {
    Buffer encoded = collection_->encode_with_length(protocol_version);
    return buffer->copy(offset, encoded.data(), encoded.size());
  }
  return buffer->copy(offset, buffer_.data(), buffer_.size());
}

Buffer AbstractData::Element::get_buffer_cached(int protocol_version, EncodingCache* cache,
                                                bool add) const {
  if (kind_ != COLLECTION) return buffer_;
  if (cache != nullptr) {
    EncodingCache::const_iterator found = cache->find(collection_.get());
    if (found != cache->end()) return found->second;
  }
  Buffer encoded = collection_->encode_with_length(protocol_version);
  // An empty result means the collection cannot be encoded; it is returned but not cached.
  if (cache != nullptr && add && encoded.size() > 0) {
    (*cache)[collection_.get()] = encoded;
  }
  return encoded;
}

size_t AbstractData::get_buffers_size() const {
  size_t size = 0;
  for (const Element& element : elements_) {
    size_t element_size;
    if (element.is_unset()) {
      element_size = LENGTH_SIZE;
    } else if (element.kind() == Element::COLLECTION) {
      element_size = element.collection()->get_size(3);
      if (element_size == 0) return NOT_ENCODABLE;
    } else {
      element_size = element.buffer().size();
    }
    size += element_size;
    if (size > MAX_INT_LENGTH) return NOT_ENCODABLE;
  }
  return size;
}

size_t AbstractData::encode_buffers(size_t offset, Buffer* buffer) const {
  for (const Element& element : elements_) {
    if (element.is_unset()) {
      // A length of -1 is null with no content after it, which fills the LENGTH_SIZE bytes counted
      // for it.
      offset = buffer->encode_int32(offset, -1);
    } else {
      offset = element.copy_buffer(3, buffer, offset);
    }
  }
  return offset;
}

Buffer AbstractData::encode() const {
  size_t size = get_buffers_size();
  if (size == NOT_ENCODABLE) return Buffer();
  Buffer buffer(size);
  encode_buffers(0, &buffer);
  return buffer;
}

Buffer AbstractData::encode_with_length() const {
  size_t size = get_buffers_size();
  if (size == NOT_ENCODABLE) return Buffer();
  // An unset element and one of 8 stored bytes give size 12: the buffer takes 16 bytes and its
  // first four hold 12.
  Buffer buffer(LENGTH_SIZE + size);
  size_t offset = buffer.encode_int32(0, static_cast<int32_t>(size));
  encode_buffers(offset, &buffer);
  return buffer;
}

} // namespace cass
