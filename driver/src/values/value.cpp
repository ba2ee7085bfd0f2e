/*
 * Interprets the encoded bytes of one CQL value and hands them to C callers. For a collection,
 * tuple or user type the constructor calls count_components, which fixes the count and moves a
 * collection's view past its count field; as_stringlist walks the items from there. A typed C
 * getter casts its handle back, lets check reject null and wrongly typed values, then decodes into
 * a local and stores the result only on success. Strings, bytes and decimal varints are lent, not
 * copied, so they must not outlive the response.
 */
#include "values/value.hpp"

#include "core/buffer.hpp"
#include "core/c_boundary.hpp"
#include "values/decode.hpp"

#include <cstring>

namespace cass {

bool read_item(const char** pos, const char* end, size_t field_size, const char** item,
               int32_t* item_size) {
  // The caller must pass *pos at or before end; a position past it would wrap to a huge size here
  // and defeat both checks below.
  size_t left = static_cast<size_t>(end - *pos);
  if (left < field_size) return false;
  // A 2-byte size is unsigned, so 0xFFFF means 65535 bytes and the null branch is reached only
  // with 4-byte sizes, where 0xFFFFFFFF becomes -1.
  int32_t length = field_size == 2 ? static_cast<int32_t>(decode_uint16_be(*pos))
                                   : static_cast<int32_t>(decode_uint32_be(*pos));
  if (length < 0) {
    *item = nullptr;
    *item_size = -1;
    *pos += field_size;
    return true;
  }
  // The subtraction cannot underflow after the first check, and no pointer is formed beyond the
  // buffer. With 10 bytes left and a 4-byte field, a length of 6 fits and 7 fails, leaving *item
  // and *item_size unset.
  if (static_cast<size_t>(length) > left - field_size) return false;
  *item = *pos + field_size;
  *item_size = length;
  *pos += field_size + static_cast<size_t>(length);
  return true;
}

// Called only from the constructor, which has already checked data_type_ for null and set count_
// to 0. A second call would skip item bytes as if they were another count.
void Value::count_components() {
  if (data_type_->is_collection()) {
    if (size_ <= 0) return;
    ItemReader reader;
    if (!reader.init_collection(protocol_version(), data_, static_cast<size_t>(size_))) {
      // A count cut short or negative: no items, and nothing left to read.
      data_ += size_;
      size_ = 0;
      return;
    }
    size_t field = collection_field_size(protocol_version());
    data_ += field;
    size_ -= static_cast<int32_t>(field);
    // The smallest entry is a bare size field, or two for a map pair. With 8 bytes left after a
    // protocol 4 count, a list can hold 8 / 4 = 2 items and a map 8 / 8 = 1 pair, so a claimed
    // count of 1000 becomes 2 or 1.
    size_t per_count = data_type_->is_map() ? 2 * field : field;
    size_t possible = static_cast<size_t>(size_) / per_count;
    count_ = static_cast<size_t>(reader.count()) > possible ? static_cast<uint32_t>(possible)
                                                            : static_cast<uint32_t>(reader.count());
  } else if (data_type_->is_tuple() || data_type_->is_user_type()) {
    // Comes from the type alone, so it may exceed the items present in the content, and a tuple
    // constructed with a negative size still reports its components.
    count_ = static_cast<uint32_t>(data_type_->sub_type_count());
  }
}

const DataType* Value::primary_data_type() const {
  if (!is_collection()) return nullptr;
  return data_type_->sub_type(0);
}

const DataType* Value::secondary_data_type() const {
  if (!is_map()) return nullptr;
  return data_type_->sub_type(1);
}

bool Value::as_bool() const {
  return size_ > 0 && data_[0] != 0;
}

// The size test keeps a null's -1 from becoming a huge size_t. The decoder's verdict is ignored,
// so the zero set beforehand serves as the fallback.
int32_t Value::as_int32() const {
  cass_int32_t result = 0;
  if (size_ >= 0) decode_int32(data_, static_cast<size_t>(size_), &result);
  return result;
}

std::vector<std::string> Value::as_stringlist() const {
  std::vector<std::string> result;
  if (!is_collection() || is_null()) return result;
  size_t items = static_cast<size_t>(count()) * (is_map() ? 2 : 1);
  size_t field = collection_field_size(protocol_version());
  const char* pos = data_;
  const char* end = data_ + size_;
  for (size_t i = 0; i < items; ++i) {
    const char* item;
    int32_t item_size;
    // The capped count can still be too high, since items with content take more than a size
    // field; stopping here keeps what was read so far.
    if (!read_item(&pos, end, field, &item, &item_size)) break;
    result.push_back(item_size < 0 ? std::string() : std::string(item, item_size));
  }
  return result;
}

} // namespace cass

// ---------------------------------------------------------------------------------------------
// C interface
// ---------------------------------------------------------------------------------------------

namespace {

using cass::DataType;
using cass::Value;

inline const Value* to_impl(const CassValue* value) {
  return reinterpret_cast<const Value*>(value);
}

// The checks every typed getter makes first, in this order: a missing or null value, then a
// value without a type or of a type outside the accepted ones.
template <size_t N> CassError check(const Value* value, const CassValueType (&accepted)[N]) {
  // Null is tested before the type, so a null value of the wrong type reports null. Callers rely
  // on the size being non-negative once this returns CASS_OK.
  if (value == nullptr || value->is_null()) return CASS_ERROR_LIB_NULL_VALUE_SPECIFIED;
  CassValueType type = value->value_type();
  for (CassValueType candidate : accepted) {
    if (type == candidate) return CASS_OK;
  }
  return CASS_ERROR_LIB_INVALID_VALUE_TYPE;
}

// A fixed-width value of another size: shorter than the type needs is "Not enough data", longer
// is "Invalid data". Nothing past the content is read either way.
CassError width_error(const Value* value, size_t width) {
  // The size is not negative here because check has passed. For a 4-byte int, 3 bytes or empty
  // content is not enough data, while 5 bytes is invalid.
  return static_cast<size_t>(value->size()) < width ? CASS_ERROR_LIB_NOT_ENOUGH_DATA
                                                    : CASS_ERROR_LIB_INVALID_DATA;
}

// Shared path of the fixed-width getters. The decoder decides whether the size is right; width
// only picks the error afterwards, so the two must agree. A null output is allowed and the value
// is still checked in full.
template <class T, size_t N>
CassError get_fixed(const CassValue* handle, const CassValueType (&accepted)[N],
                    bool (*decode)(const char*, size_t, T*), size_t width, T* output) {
  const Value* value = to_impl(handle);
  CassError rc = check(value, accepted);
  if (rc != CASS_OK) return rc;
  T result;
  if (!decode(value->data(), static_cast<size_t>(value->size()), &result)) {
    return width_error(value, width);
  }
  if (output != nullptr) *output = result;
  return CASS_OK;
}

const CassValueType TINY_INT[] = {CASS_VALUE_TYPE_TINY_INT};
const CassValueType SMALL_INT[] = {CASS_VALUE_TYPE_SMALL_INT};
const CassValueType INT[] = {CASS_VALUE_TYPE_INT};
const CassValueType DATE[] = {CASS_VALUE_TYPE_DATE};
// These four types are read through one 8-byte signed getter, so a caller must look at the value
// type to tell them apart.
const CassValueType INT64[] = {CASS_VALUE_TYPE_BIGINT, CASS_VALUE_TYPE_COUNTER,
                               CASS_VALUE_TYPE_TIMESTAMP, CASS_VALUE_TYPE_TIME};
const CassValueType FLOAT[] = {CASS_VALUE_TYPE_FLOAT};
const CassValueType DOUBLE[] = {CASS_VALUE_TYPE_DOUBLE};
const CassValueType BOOLEAN[] = {CASS_VALUE_TYPE_BOOLEAN};
const CassValueType UUID[] = {CASS_VALUE_TYPE_UUID, CASS_VALUE_TYPE_TIMEUUID};
const CassValueType INET[] = {CASS_VALUE_TYPE_INET};
const CassValueType DECIMAL[] = {CASS_VALUE_TYPE_DECIMAL};

// cass_value_get_bool copies an unsigned int over the caller's cass_bool_t, which stays in bounds
// only while the sizes match.
static_assert(sizeof(cass_bool_t) == sizeof(unsigned int), "cass_bool_t is an int-sized enum");

} // namespace

extern "C" {

CASS_EXPORT const CassDataType* cass_value_data_type(const CassValue* value) {
  QOR_C_BEGIN
  if (value == nullptr) return nullptr;
  return reinterpret_cast<const CassDataType*>(to_impl(value)->data_type());
  QOR_C_END(nullptr)
}

CASS_EXPORT CassValueType cass_value_type(const CassValue* value) {
  QOR_C_BEGIN
  if (value == nullptr) return CASS_VALUE_TYPE_UNKNOWN;
  return to_impl(value)->value_type();
  QOR_C_END(CASS_VALUE_TYPE_UNKNOWN)
}

CASS_EXPORT cass_bool_t cass_value_is_null(const CassValue* value) {
  QOR_C_BEGIN
  return value == nullptr || to_impl(value)->is_null() ? cass_true : cass_false;
  QOR_C_END(cass_false)
}

CASS_EXPORT cass_bool_t cass_value_is_collection(const CassValue* value) {
  QOR_C_BEGIN
  return value != nullptr && to_impl(value)->is_collection() ? cass_true : cass_false;
  QOR_C_END(cass_false)
}

CASS_EXPORT size_t cass_value_item_count(const CassValue* value) {
  QOR_C_BEGIN
  if (value == nullptr) return 0;
  return static_cast<size_t>(to_impl(value)->count());
  QOR_C_END(0)
}

CASS_EXPORT CassValueType cass_value_primary_sub_type(const CassValue* value) {
  QOR_C_BEGIN
  if (value == nullptr) return CASS_VALUE_TYPE_UNKNOWN;
  const DataType* sub = to_impl(value)->primary_data_type();
  return sub != nullptr ? sub->value_type() : CASS_VALUE_TYPE_UNKNOWN;
  QOR_C_END(CASS_VALUE_TYPE_UNKNOWN)
}

CASS_EXPORT CassValueType cass_value_secondary_sub_type(const CassValue* value) {
  QOR_C_BEGIN
  if (value == nullptr) return CASS_VALUE_TYPE_UNKNOWN;
  const DataType* sub = to_impl(value)->secondary_data_type();
  return sub != nullptr ? sub->value_type() : CASS_VALUE_TYPE_UNKNOWN;
  QOR_C_END(CASS_VALUE_TYPE_UNKNOWN)
}

CASS_EXPORT CassError cass_value_get_int8(const CassValue* value, cass_int8_t* output) {
  QOR_C_BEGIN
  return get_fixed(value, TINY_INT, &cass::decode_int8, 1, output);
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError cass_value_get_int16(const CassValue* value, cass_int16_t* output) {
  QOR_C_BEGIN
  return get_fixed(value, SMALL_INT, &cass::decode_int16, 2, output);
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError cass_value_get_int32(const CassValue* value, cass_int32_t* output) {
  QOR_C_BEGIN
  return get_fixed(value, INT, &cass::decode_int32, 4, output);
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError cass_value_get_uint32(const CassValue* value, cass_uint32_t* output) {
  QOR_C_BEGIN
  return get_fixed(value, DATE, &cass::decode_uint32, 4, output);
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError cass_value_get_int64(const CassValue* value, cass_int64_t* output) {
  QOR_C_BEGIN
  return get_fixed(value, INT64, &cass::decode_int64, 8, output);
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError cass_value_get_float(const CassValue* value, cass_float_t* output) {
  QOR_C_BEGIN
  return get_fixed(value, FLOAT, &cass::decode_float, 4, output);
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError cass_value_get_double(const CassValue* value, cass_double_t* output) {
  QOR_C_BEGIN
  return get_fixed(value, DOUBLE, &cass::decode_double, 8, output);
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

// The content byte is given back as it stands (2 stays 2). It is stored through the enum's raw
// storage: forming an enum value outside 0..1 in C++ would be undefined.
CASS_EXPORT CassError cass_value_get_bool(const CassValue* value, cass_bool_t* output) {
  QOR_C_BEGIN
  cass_uint8_t byte = 0;
  CassError rc = get_fixed(value, BOOLEAN, &cass::decode_bool, 1, &byte);
  if (rc == CASS_OK && output != nullptr) {
    // Widening first gives every byte of the enum's storage a defined value, whatever the byte
    // order; copying the single byte would leave the rest unset.
    unsigned int raw = byte;
    std::memcpy(output, &raw, sizeof(raw));
  }
  return rc;
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CASS_EXPORT CassError cass_value_get_uuid(const CassValue* value, CassUuid* output) {
  QOR_C_BEGIN
  return get_fixed(value, UUID, &cass::decode_uuid, 16, output);
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

// 4 or 16 bytes; any other size is "Invalid data", never a read or write past the record.
CASS_EXPORT CassError cass_value_get_inet(const CassValue* handle, CassInet* output) {
  QOR_C_BEGIN
  const Value* value = to_impl(handle);
  CassError rc = check(value, INET);
  if (rc != CASS_OK) return rc;
  CassInet result;
  // Two widths are valid, so width_error has no single width to compare with, and short content
  // gets the same error as long content.
  if (!cass::decode_inet(value->data(), static_cast<size_t>(value->size()), &result)) {
    return CASS_ERROR_LIB_INVALID_DATA;
  }
  if (output != nullptr) *output = result;
  return CASS_OK;
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

// The scale and a pointer to the varint inside the response; under 4 bytes is "Invalid data".
CASS_EXPORT CassError cass_value_get_decimal(const CassValue* handle, const cass_byte_t** varint,
                                             size_t* varint_size, cass_int32_t* scale) {
  QOR_C_BEGIN
  const Value* value = to_impl(handle);
  CassError rc = check(value, DECIMAL);
  if (rc != CASS_OK) return rc;
  const cass_byte_t* bytes;
  size_t bytes_size;
  cass_int32_t result_scale;
  if (!cass::decode_decimal(value->data(), static_cast<size_t>(value->size()), &bytes, &bytes_size,
                            &result_scale)) {
    return CASS_ERROR_LIB_INVALID_DATA;
  }
  // Each output is optional, and none is written until decoding has succeeded.
  if (varint != nullptr) *varint = bytes;
  if (varint_size != nullptr) *varint_size = bytes_size;
  if (scale != nullptr) *scale = result_scale;
  return CASS_OK;
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

// Any type: the content as it stands.
CASS_EXPORT CassError cass_value_get_string(const CassValue* handle, const char** output,
                                            size_t* output_size) {
  QOR_C_BEGIN
  const Value* value = to_impl(handle);
  if (value == nullptr || value->is_null()) return CASS_ERROR_LIB_NULL_VALUE_SPECIFIED;
  // No terminator is added, so the caller must go by the size. Empty content still gives a
  // non-null pointer, and a collection's content starts after its count.
  if (output != nullptr) *output = value->size() > 0 ? value->data() : "";
  if (output_size != nullptr) *output_size = static_cast<size_t>(value->size());
  return CASS_OK;
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

// Same checks and result as the string getter; only the pointer type differs, and a null output
// stays null through the cast.
CASS_EXPORT CassError cass_value_get_bytes(const CassValue* value, const cass_byte_t** output,
                                           size_t* output_size) {
  QOR_C_BEGIN
  return cass_value_get_string(value, reinterpret_cast<const char**>(output), output_size);
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

} // extern "C"
