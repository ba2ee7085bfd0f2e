// The byte form of every CQL value the driver writes: bound parameters, collection items, tuple
// items, user-type fields and routing-key parts.
//
// Every value on the wire is a [bytes]: a 4-byte signed big-endian length, then the content
// (length -1 is null, -2 unset). encode_with_length gives the whole [bytes] in one exactly sized
// Buffer (one allocation at most; 16 bytes or fewer stay inline); encode gives the content
// alone, as collections hold their items.
//
// An encoder that is handed more content than a [bytes] can carry (2^31 - 1 bytes) answers an
// empty Buffer. No valid [bytes] is empty, so callers test size() == 0 and fail the setter;
// they must not store the empty Buffer, which element lists read as "never set".
#ifndef QOR_ENCODE_HPP
#define QOR_ENCODE_HPP

#include "cass.h"
#include "core/buffer.hpp"
#include "core/string_ref.hpp"

#include <cstddef>
#include <cstdint>

namespace cass {

// Inputs that plain C types cannot tell apart from each other.
struct Bytes {
  const cass_byte_t* data;
  size_t size;
};

struct Decimal {
  const cass_byte_t* varint; // two's complement, big-endian, as given
  size_t varint_size;
  cass_int32_t scale;
};

// The class name only serves the bind-time type check; the content is written as given.
struct Custom {
  StringRef class_name;
  const cass_byte_t* data;
  size_t size;
};

// [bytes] of length -1 and -2.
Buffer encode_null();
Buffer encode_unset();

// Whole [bytes], length included. int64 serves bigint, counter, timestamp and time; date is a
// uint32; the time types are written as given, neither converted nor range-checked.
Buffer encode_with_length(cass_int8_t value);
// 1 for any non-zero value. Taken by reference and read as raw storage: a C caller may pass any
// int, which is outside the enum's range, and must not be loaded as a cass_bool_t.
Buffer encode_with_length(const cass_bool_t& value);
Buffer encode_with_length(cass_int16_t value);
Buffer encode_with_length(cass_int32_t value);
Buffer encode_with_length(cass_uint32_t value);
Buffer encode_with_length(cass_int64_t value);
Buffer encode_with_length(cass_float_t value);
Buffer encode_with_length(cass_double_t value);
Buffer encode_with_length(StringRef value); // text, ascii, varchar: bytes as given
Buffer encode_with_length(Bytes value);     // blob, varint
Buffer encode_with_length(const Custom& value);
Buffer encode_with_length(const Decimal& value);
// 4 bytes for an IPv4 length, else the 16 address bytes: never beyond the record.
Buffer encode_with_length(const CassInet& value);
Buffer encode_with_length(const CassUuid& value);

// Content alone (no length): the form of collection items.
Buffer encode(cass_int8_t value);
Buffer encode(const cass_bool_t& value);
Buffer encode(cass_int16_t value);
Buffer encode(cass_int32_t value);
Buffer encode(cass_uint32_t value);
Buffer encode(cass_int64_t value);
Buffer encode(cass_float_t value);
Buffer encode(cass_double_t value);
Buffer encode(StringRef value);
Buffer encode(Bytes value);
Buffer encode(const Custom& value);
Buffer encode(const Decimal& value);
Buffer encode(const CassInet& value);
Buffer encode(const CassUuid& value);

// Collections. items hold contents without lengths, in order; a map's items alternate key and
// value and it counts pairs (items / 2, rounded down). Below protocol 3 the count and item sizes
// are 2 bytes, from protocol 3 on 4 bytes. Collections nested anywhere (in a collection, tuple,
// user type or routing key) always use the protocol-3 form, whatever the request's version.
//
// Full [bytes] size, length included; 0 when the items cannot be encoded: below protocol 3 a
// count or item size above 65535 (the 2-byte fields would silently wrap), or a total beyond
// [bytes].
size_t collection_size(int protocol_version, CassValueType type, const BufferVec& items);
Buffer encode_collection_with_length(int protocol_version, CassValueType type,
                                     const BufferVec& items);
// The protocol-3 content without a length: the form of a collection that is an item itself.
Buffer encode_collection(CassValueType type, const BufferVec& items);

// Tuples and user types: each element is a whole [bytes] (4-byte length whatever the protocol
// version); an empty Buffer (never set) is written as null. The content is the elements in
// order; the sizes include the lengths. 0 / an empty Buffer when the total does not fit.
size_t elements_content_size(const BufferVec& elements);
Buffer encode_elements(const BufferVec& elements);
Buffer encode_elements_with_length(const BufferVec& elements);

} // namespace cass

#endif
