// Reads everything a decoded response offers through the same paths applications take: every
// field of an error or event, every column definition of a result, every row through a result
// iterator and every value through the value getters and nested iterators. Used by the
// robustness tests and the fuzz targets, so any read past a body shows up under the sanitizers.
// Returns a checksum of what it read so that nothing is optimised away.
#ifndef QOR_TESTS_RESPONSE_WALKER_HPP
#define QOR_TESTS_RESPONSE_WALKER_HPP

#include "protocol/responses/auth_responses.hpp"
#include "cass.h"
#include "protocol/responses/error_response.hpp"
#include "protocol/responses/event_response.hpp"
#include "protocol/response.hpp"
#include "protocol/responses/result_response.hpp"
#include "protocol/responses/supported_response.hpp"

#include <cstddef>
#include <cstdint>

namespace qor_test {

// The running sum starts at the length and takes in each byte in order, wrapping modulo 2^64. For
// "AB" it goes 2, then 2 * 31 + 65 = 127, then 127 * 31 + 66 = 4003. With size 0 the pointer is
// not dereferenced, so it may be null.
inline uint64_t sum_bytes(const char* data, size_t size) {
  uint64_t sum = size;
  for (size_t i = 0; i < size; ++i)
    sum = sum * 31 + static_cast<uint8_t>(data[i]);
  return sum;
}

inline uint64_t sum_ref(cass::StringRef text) {
  return sum_bytes(text.data(), text.size());
}

// Tries each getter below whatever the value's type is, and reads an output variable only after
// its getter returned CASS_OK. A null pointer counts as 1, so callers can pass an iterator's
// result straight in. Nested values come back through this function with depth raised by one.
inline uint64_t walk_value(const CassValue* value, int depth = 0) {
  if (value == nullptr) return 1;
  uint64_t sum = static_cast<uint64_t>(cass_value_type(value));
  sum += cass_value_item_count(value) + cass_value_is_null(value);
  const char* text;
  size_t size;
  if (cass_value_get_string(value, &text, &size) == CASS_OK) sum += sum_bytes(text, size);
  cass_int32_t i32;
  cass_int64_t i64;
  cass_double_t d;
  CassInet inet;
  CassUuid uuid;
  // The cast to uint32_t keeps a negative number from being sign-extended into the 64-bit sum: -1
  // adds 4294967295.
  if (cass_value_get_int32(value, &i32) == CASS_OK) sum += static_cast<uint32_t>(i32);
  if (cass_value_get_int64(value, &i64) == CASS_OK) sum += static_cast<uint64_t>(i64);
  // Only NaN differs from itself, so NaN adds 1 and other doubles add 2. The double is not
  // converted to an integer, which would be undefined for values out of range.
  if (cass_value_get_double(value, &d) == CASS_OK) sum += d != d ? 1 : 2;
  if (cass_value_get_inet(value, &inet) == CASS_OK) sum += inet.address_length;
  if (cass_value_get_uuid(value, &uuid) == CASS_OK) sum += uuid.time_and_version;
  // Bounds the recursion, and with it the stack, on deeply nested types. Values at depths 0 to 80
  // are opened; one at depth 81 still has its scalar getters tried above, but its items are not
  // visited.
  if (depth > 80) return sum;
  // The tuple iterator is asked for only when the collection iterator was refused, so one loop and
  // one free serve both. The map and user type attempts below do not depend on this outcome.
  CassIterator* items = cass_iterator_from_collection(value);
  if (items == nullptr) items = cass_iterator_from_tuple(value);
  if (items != nullptr) {
    while (cass_iterator_next(items))
      sum += walk_value(cass_iterator_get_value(items), depth + 1);
    cass_iterator_free(items);
  }
  // Key and value are both read before the iterator moves on. A null iterator just means that the
  // value is not a map, and adds nothing.
  CassIterator* pairs = cass_iterator_from_map(value);
  if (pairs != nullptr) {
    while (cass_iterator_next(pairs)) {
      sum += walk_value(cass_iterator_get_map_key(pairs), depth + 1);
      sum += walk_value(cass_iterator_get_map_value(pairs), depth + 1);
    }
    cass_iterator_free(pairs);
  }
  CassIterator* fields = cass_iterator_fields_from_user_type(value);
  if (fields != nullptr) {
    while (cass_iterator_next(fields)) {
      // Reuses text and size from the string getter above. A field whose name cannot be read still
      // has its value walked.
      if (cass_iterator_get_user_type_field_name(fields, &text, &size) == CASS_OK) {
        sum += sum_bytes(text, size);
      }
      sum += walk_value(cass_iterator_get_user_type_field_value(fields), depth + 1);
    }
    cass_iterator_free(fields);
  }
  return sum;
}

// Goes from metadata to paging state to rows, using only the public C functions, and hands each
// column value to walk_value.
inline uint64_t walk_result(const CassResult* result) {
  uint64_t sum = cass_result_row_count(result) + cass_result_has_more_pages(result);
  size_t columns = cass_result_column_count(result);
  // The bound is <= on purpose: the last pass asks for an index one past the end, so the range
  // checks of the column functions are exercised too. With 3 columns i runs from 0 to 3, and with
  // none index 0 is still asked for.
  for (size_t i = 0; i <= columns; ++i) {
    const char* name;
    size_t length;
    if (cass_result_column_name(result, i, &name, &length) == CASS_OK)
      sum += sum_bytes(name, length);
    sum += static_cast<uint64_t>(cass_result_column_type(result, i));
    sum += cass_result_column_data_type(result, i) != nullptr;
  }
  const char* paging;
  size_t paging_size;
  if (cass_result_paging_state_token(result, &paging, &paging_size) == CASS_OK) {
    sum += sum_bytes(paging, paging_size);
  }
  CassIterator* rows = cass_iterator_from_result(result);
  while (cass_iterator_next(rows)) {
    const CassRow* row = cass_iterator_get_row(rows);
    // Each row gets its own value iterator, which is freed before the row iterator advances.
    CassIterator* values = cass_iterator_from_row(row);
    while (cass_iterator_next(values))
      sum += walk_value(cass_iterator_get_column(values));
    cass_iterator_free(values);
  }
  cass_iterator_free(rows);
  return sum;
}

// The opcode alone decides which class the response is cast to. The static_casts are unchecked, so
// the object must really be of the class that belongs to its opcode. The custom payload is read
// first, for every opcode.
inline uint64_t walk_response(const cass::Response* response) {
  uint64_t sum = response->opcode();
  for (const cass::CustomPayloadItem& item : response->custom_payload()) {
    sum += sum_ref(item.name) + sum_ref(item.value) + item.is_null;
  }
  switch (response->opcode()) {
  case cass::CQL_OPCODE_ERROR: {
    const cass::ErrorResponse* error = static_cast<const cass::ErrorResponse*>(response);
    // All the error fields are read whatever the error code, so fields that this error did not set
    // are touched as well.
    sum += error->error_message().size() + sum_ref(error->prepared_id());
    sum += sum_ref(error->keyspace()) + sum_ref(error->table()) + sum_ref(error->function());
    for (cass::StringRef arg : error->arg_types())
      sum += sum_ref(arg);
    break;
  }
  case cass::CQL_OPCODE_AUTHENTICATE:
    sum += sum_ref(static_cast<const cass::AuthenticateResponse*>(response)->class_name());
    break;
  case cass::CQL_OPCODE_AUTH_CHALLENGE:
  case cass::CQL_OPCODE_AUTH_SUCCESS:
    sum += sum_ref(static_cast<const cass::AuthTokenResponse*>(response)->token());
    break;
  case cass::CQL_OPCODE_SUPPORTED: {
    const cass::SupportedResponse* supported =
        static_cast<const cass::SupportedResponse*>(response);
    for (cass::StringRef text : supported->compression())
      sum += sum_ref(text);
    for (cass::StringRef text : supported->cql_versions())
      sum += sum_ref(text);
    break;
  }
  case cass::CQL_OPCODE_EVENT: {
    const cass::EventResponse* event = static_cast<const cass::EventResponse*>(response);
    sum += event->affected_node().to_string(true).size();
    sum += sum_ref(event->keyspace()) + sum_ref(event->target());
    for (cass::StringRef arg : event->arg_types())
      sum += sum_ref(arg);
    break;
  }
  case cass::CQL_OPCODE_RESULT: {
    const cass::ResultResponse* result = static_cast<const cass::ResultResponse*>(response);
    // Casts to the opaque handle of the C API, so that the rows are read as an application reads
    // them. The lines after it use the C++ accessors for the prepared id, keyspace and key
    // indices.
    sum += walk_result(reinterpret_cast<const CassResult*>(result));
    sum +=
        sum_ref(result->prepared_id()) + sum_ref(result->keyspace()) + result->pk_indices().size();
    // The metadata pointer can be null, so it is tested before the column count is read.
    if (result->result_metadata()) sum += result->result_metadata()->column_count();
    break;
  }
  // Other opcodes contribute just their number and the custom payload.
  default: break;
  }
  return sum;
}

} // namespace qor_test

#endif
