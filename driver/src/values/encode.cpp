/*
 * Turns C values into their wire bytes in two passes: the content size is computed and checked
 * first, then a writer fills a Buffer of exactly that size. Scalars, collections and element lists
 * all go through with_length or content_only, which differ only in whether a 4-byte length comes
 * before the content. The size functions and the write functions must therefore agree byte for
 * byte on what is written. A size of 0 from the collection and element helpers signals refusal,
 * except for an empty element list.
 */
#include "values/encode.hpp"

#include "values/uuids.hpp"

#include <cstring>

namespace cass {

namespace {

const size_t LENGTH_SIZE = 4;

// Writes a [bytes] of content_size through write(buffer, offset); an empty Buffer when the
// content is too large for the 4-byte length.
template <class Write> Buffer with_length(size_t content_size, Write write) {
  // Tested before LENGTH_SIZE is added and before the cast to int32_t, so the length written is
  // never negative and cannot be mistaken for null or unset.
  if (content_size > MAX_INT_LENGTH) return Buffer();
  Buffer buffer(content_size + LENGTH_SIZE);
  size_t pos = buffer.encode_int32(0, static_cast<int32_t>(content_size));
  write(buffer, pos);
  return buffer;
}

// Same contract as with_length, but the writer starts at offset 0. A content of zero bytes is
// valid here and also gives a Buffer of size 0.
template <class Write> Buffer content_only(size_t content_size, Write write) {
  if (content_size > MAX_INT_LENGTH) return Buffer();
  Buffer buffer(content_size);
  write(buffer, 0);
  return buffer;
}

// Any non-zero storage is true, whatever its low byte holds.
uint8_t bool_byte(const cass_bool_t& value) {
  // A value of 256 has a low byte of 0 and another byte of 1, so the loop answers 1 where
  // narrowing to one byte would give 0.
  unsigned char raw[sizeof(cass_bool_t)];
  std::memcpy(raw, &value, sizeof(raw));
  for (unsigned char byte : raw) {
    if (byte != 0) return 1;
  }
  return 0;
}

// Saturates instead of wrapping, so a huge varint is refused rather than under-allocated.
size_t decimal_size(const Decimal& value) {
  // A varint_size of SIZE_MAX plus 4 would wrap to 3 and pass the limit test. Sizes just under the
  // limit may still exceed it once the 4 scale bytes are added, and the callers' own test refuses
  // those.
  return value.varint_size > MAX_INT_LENGTH ? MAX_INT_LENGTH + 1 : value.varint_size + 4;
}

size_t inet_size(const CassInet& value) {
  return value.address_length == CASS_INET_V4_LENGTH ? CASS_INET_V4_LENGTH : CASS_INET_V6_LENGTH;
}

// The encoders of each kind, as (content size, writer) pairs shared by both forms.
#define QOR_ENCODE_BOTH(Type, size_expr, write_body)                                               \
  Buffer encode_with_length(Type value) {                                                          \
    return with_length((size_expr), [&](Buffer& buffer, size_t pos) { write_body; });              \
  }                                                                                                \
  Buffer encode(Type value) {                                                                      \
    return content_only((size_expr), [&](Buffer& buffer, size_t pos) { write_body; });             \
  }

} // namespace

// The length field is the whole value: FF FF FF FF, with no content after it.
Buffer encode_null() {
  Buffer buffer(LENGTH_SIZE);
  buffer.encode_int32(0, -1);
  return buffer;
}

Buffer encode_unset() {
  Buffer buffer(LENGTH_SIZE);
  buffer.encode_int32(0, -2);
  return buffer;
}

// Each use defines both forms from one size and one writer, and the writer must fill exactly that
// size from pos on. The int32 value 7 gives 00 00 00 04 00 00 00 07 with its length (pos is 4) and
// 00 00 00 07 without (pos is 0). For a decimal, the inner encode_int32 returns the offset after
// the scale, which is where the varint goes.
QOR_ENCODE_BOTH(cass_int8_t, 1, buffer.encode_byte(pos, static_cast<uint8_t>(value)))
QOR_ENCODE_BOTH(const cass_bool_t&, 1, buffer.encode_byte(pos, bool_byte(value)))
QOR_ENCODE_BOTH(cass_int16_t, 2, buffer.encode_int16(pos, value))
QOR_ENCODE_BOTH(cass_int32_t, 4, buffer.encode_int32(pos, value))
QOR_ENCODE_BOTH(cass_uint32_t, 4, buffer.encode_int32(pos, static_cast<int32_t>(value)))
QOR_ENCODE_BOTH(cass_int64_t, 8, buffer.encode_int64(pos, value))
QOR_ENCODE_BOTH(cass_float_t, 4, buffer.encode_float(pos, value))
QOR_ENCODE_BOTH(cass_double_t, 8, buffer.encode_double(pos, value))
QOR_ENCODE_BOTH(StringRef, value.size(), buffer.copy(pos, value.data(), value.size()))
QOR_ENCODE_BOTH(Bytes, value.size, buffer.copy(pos, value.data, value.size))
QOR_ENCODE_BOTH(const Custom&, value.size, buffer.copy(pos, value.data, value.size))
QOR_ENCODE_BOTH(const Decimal&, decimal_size(value),
                buffer.copy(buffer.encode_int32(pos, value.scale), value.varint, value.varint_size))
QOR_ENCODE_BOTH(const CassInet&, inet_size(value),
                buffer.copy(pos, value.address, inet_size(value)))
QOR_ENCODE_BOTH(const CassUuid&, 16,
                encode_uuid(value, reinterpret_cast<uint8_t*>(buffer.data() + pos)))

#undef QOR_ENCODE_BOTH

namespace {

// Sizes of the count and item-size fields for a protocol version.
size_t field_size(int protocol_version) {
  return protocol_version >= 3 ? 4 : 2;
}

// Five buffers in a map make 2 pairs.
size_t item_count(CassValueType type, const BufferVec& items) {
  return type == CASS_VALUE_TYPE_MAP ? items.size() / 2 : items.size();
}

// Content size (without the outer length) or 0 when it cannot be encoded. A map with an odd
// item count writes its pairs only; the item left over is not written.
size_t collection_content_size(int protocol_version, CassValueType type, const BufferVec& items) {
  const size_t field = field_size(protocol_version);
  const size_t limit = protocol_version >= 3 ? MAX_INT_LENGTH : MAX_SHORT_LENGTH;
  size_t count = item_count(type, items);
  if (count > limit) return 0;
  size_t written = type == CASS_VALUE_TYPE_MAP ? count * 2 : count;
  // Starting from the count field keeps every encodable content above 0, even an empty collection,
  // so 0 is free to mean refusal. Two int32 items take 4 + 8 + 8 = 20 bytes at protocol 3 and 2 +
  // 6 + 6 = 14 below it.
  size_t size = field;
  for (size_t i = 0; i < written; ++i) {
    if (items[i].size() > limit) return 0;
    size += field + items[i].size();
    if (size > MAX_INT_LENGTH) return 0;
  }
  return size;
}

// Call only after collection_content_size has accepted the same items and version: the casts to
// the count and size fields rely on its limits, and the Buffer on its total. An empty item is
// written with length 0, not as null, unlike in write_elements.
size_t write_collection(Buffer& buffer, size_t pos, int protocol_version, CassValueType type,
                        const BufferVec& items) {
  size_t count = item_count(type, items);
  size_t written = type == CASS_VALUE_TYPE_MAP ? count * 2 : count;
  if (protocol_version >= 3) {
    pos = buffer.encode_int32(pos, static_cast<int32_t>(count));
  } else {
    pos = buffer.encode_uint16(pos, static_cast<uint16_t>(count));
  }
  for (size_t i = 0; i < written; ++i) {
    const Buffer& item = items[i];
    if (protocol_version >= 3) {
      pos = buffer.encode_int32(pos, static_cast<int32_t>(item.size()));
    } else {
      pos = buffer.encode_uint16(pos, static_cast<uint16_t>(item.size()));
    }
    pos = buffer.copy(pos, item.data(), item.size());
  }
  return pos;
}

} // namespace

size_t collection_size(int protocol_version, CassValueType type, const BufferVec& items) {
  size_t content = collection_content_size(protocol_version, type, items);
  // A refusal must stay 0; adding the length to it would make it look like a valid size of 4.
  return content == 0 ? 0 : content + LENGTH_SIZE;
}

Buffer encode_collection_with_length(int protocol_version, CassValueType type,
                                     const BufferVec& items) {
  size_t content = collection_content_size(protocol_version, type, items);
  if (content == 0) return Buffer();
  return with_length(content, [&](Buffer& buffer, size_t pos) {
    write_collection(buffer, pos, protocol_version, type, items);
  });
}

Buffer encode_collection(CassValueType type, const BufferVec& items) {
  size_t content = collection_content_size(3, type, items);
  if (content == 0) return Buffer();
  return content_only(
      content, [&](Buffer& buffer, size_t pos) { write_collection(buffer, pos, 3, type, items); });
}

// Elements already include their own lengths, so their sizes are summed as they stand. An int32
// element (8 bytes) and one never set (4 bytes for the null) give 12.
size_t elements_content_size(const BufferVec& elements) {
  size_t size = 0;
  for (const Buffer& element : elements) {
    size += element.size() == 0 ? LENGTH_SIZE : element.size();
    if (size > MAX_INT_LENGTH) return 0;
  }
  return size;
}

namespace {

void write_elements(Buffer& buffer, size_t pos, const BufferVec& elements) {
  for (const Buffer& element : elements) {
    if (element.size() == 0) {
      pos = buffer.encode_int32(pos, -1);
    } else {
      pos = buffer.copy(pos, element.data(), element.size());
    }
  }
}

} // namespace

Buffer encode_elements(const BufferVec& elements) {
  size_t content = elements_content_size(elements);
  // Every element adds at least one byte, so a total of 0 with elements present can only be a
  // refusal. With no elements, 0 is the true size.
  if (content == 0 && !elements.empty()) return Buffer();
  return content_only(content,
                      [&](Buffer& buffer, size_t pos) { write_elements(buffer, pos, elements); });
}

Buffer encode_elements_with_length(const BufferVec& elements) {
  size_t content = elements_content_size(elements);
  // An empty list passes this test and becomes 00 00 00 00, a value of length zero rather than
  // null.
  if (content == 0 && !elements.empty()) return Buffer();
  return with_length(content,
                     [&](Buffer& buffer, size_t pos) { write_elements(buffer, pos, elements); });
}

} // namespace cass
