/*
 * Holds what simple and bound statements share when they are sent, and the C functions that
 * create, configure and fill them. The C functions check their arguments and store settings and
 * values on the statement. When a request is encoded, query_flags turns those settings and the
 * encode context into a flags byte, encode_values writes the elements, and encode_trailer writes
 * the optional fields that the same flags announce. get_routing_key builds the partition key from
 * the same elements, sharing an encoding cache with encode_value.
 */
#include "protocol/requests/statement.hpp"

#include "core/c_boundary.hpp"
#include "protocol/requests/execute_request.hpp"
#include "protocol/requests/query_request.hpp"
#include "protocol/responses/result_response.hpp"
#include "values/value_kinds.hpp"

#include <cstring>
#include <new>

namespace cass {

namespace {

// Bytes taken by the [int] length in front of a [bytes] value. Routing keys leave this prefix out,
// and an unset value consists of nothing else.
const size_t LENGTH_SIZE = 4;

// The whole [bytes] of a routing-key value in the protocol-3 form, in *bytes. False when the
// value cannot be part of a key.
bool key_component(const AbstractData::ElementVec& elements, size_t index, EncodingCache* cache,
                   Buffer* bytes) {
  // An index past the elements means no key, not a read out of bounds.
  if (index >= elements.size()) return false;
  const AbstractData::Element& element = elements[index];
  // Neither state has any content that could go into a key.
  if (element.is_unset() || element.is_null()) return false;
  *bytes = element.get_buffer_cached(3, cache, true);
  // Callers subtract LENGTH_SIZE from this size, which would wrap around for a shorter buffer.
  return bytes->size() >= LENGTH_SIZE;
}

} // namespace

// Builds the key from the elements at key_indices_, in the order of that list rather than the
// order of the elements. It returns false when there are no key positions or when one component is
// unusable. *routing_key is written only after the components have passed their checks, so on
// false it keeps its earlier content.
bool Statement::get_routing_key(RoutingKey* routing_key, EncodingCache* cache) const {
  if (key_indices_.empty()) return false;

  // A key of one component is its bare content, without length or terminator: the int 1 is encoded
  // as 00 00 00 04 00 00 00 01, and the key is the last four bytes.
  if (key_indices_.size() == 1) {
    Buffer bytes;
    if (!key_component(elements_, key_indices_[0], cache, &bytes)) return false;
    routing_key->assign(bytes.data() + LENGTH_SIZE, bytes.size() - LENGTH_SIZE);
    return true;
  }

  // Inline for the usual handful of components.
  FixedVector<Buffer, 8> components(key_indices_.size());
  // The first pass encodes and checks the components and adds up the size; the second only copies.
  size_t size = 0;
  for (size_t i = 0; i < key_indices_.size(); ++i) {
    if (!key_component(elements_, key_indices_[i], cache, &components[i])) return false;
    size_t content_size = components[i].size() - LENGTH_SIZE;
    // A component the [short] length cannot describe gives no key rather than a wrong one.
    if (content_size > MAX_SHORT_LENGTH) return false;
    // A 2-byte length, the content and a closing zero byte. Two int components take 7 bytes each,
    // 14 in all.
    size += 2 + content_size + 1;
  }

  routing_key->clear();
  routing_key->reserve(size);
  // Each component, the last one included, ends in a zero byte: the int 1 becomes 00 04 00 00 00
  // 01 00. Leaving out the final zero would give a different key and so a different token.
  for (const Buffer& component : components) {
    size_t content_size = component.size() - LENGTH_SIZE;
    char length[2];
    encode_uint16_be(length, static_cast<uint16_t>(content_size));
    routing_key->append(length, 2);
    routing_key->append(component.data() + LENGTH_SIZE, content_size);
    routing_key->push_back('\0');
  }
  return true;
}

// Appends exactly one buffer on success and none on failure, and gives its size both in *size and
// in the result. The index is not checked here, so it must be below the number of elements.
EncodeResult Statement::encode_value(int protocol_version, size_t index,
                                     const EncodeContext& context, BufferVec* bufs,
                                     size_t* size) const {
  const Element& element = elements_[index];
  // Protocol 4 introduced a way to say that a value is not set. Before that the gap has to be
  // reported to the caller, since sending null instead would overwrite the column.
  if (element.is_unset()) {
    if (protocol_version < 4) {
      return EncodeResult::error(CASS_ERROR_LIB_PARAMETER_UNSET, "Query parameter at index " +
                                                                     std::to_string(index) +
                                                                     " was not set");
    }
    Buffer unset(LENGTH_SIZE);
    // A length of -2 with no content after it marks the value as unset, which differs from null,
    // whose length is -1.
    unset.encode_int32(0, -2);
    bufs->push_back(std::move(unset));
    *size = LENGTH_SIZE;
    return EncodeResult::of_size(LENGTH_SIZE);
  }

  // The cache holds collections in the protocol-3 form (the routing key's); protocol 4 writes
  // them the same way, but protocols 1 and 2 use 2-byte counts and sizes, so they encode anew.
  Buffer bytes = element.get_buffer_cached(
      protocol_version, protocol_version >= 3 ? context.encoding_cache : nullptr, false);
  // A valid encoding has at least its 4-byte length, even for null or an empty text, so size 0 can
  // only mean failure.
  if (bytes.size() == 0) {
    return EncodeResult::unable_to_encode("Query parameter at index " + std::to_string(index) +
                                          " cannot be encoded in protocol version " +
                                          std::to_string(protocol_version));
  }
  *size = bytes.size();
  // The size is read before the move, after which bytes may no longer hold the buffer.
  bufs->push_back(std::move(bytes));
  return EncodeResult::of_size(*size);
}

// Writes the elements in position order and stops at the first failure, with the buffers of
// earlier values left in bufs.
EncodeResult Statement::encode_values(int protocol_version, const EncodeContext& context,
                                      BufferVec* bufs) const {
  size_t total = 0;
  for (size_t i = 0; i < elements_.size(); ++i) {
    size_t size = 0;
    EncodeResult value = encode_value(protocol_version, i, context, bufs, &size);
    if (!value.ok()) return value;
    total += size;
    // Checked after each value, so an oversized list stops early and the total fits the signed
    // sizes used for results.
    if (total > MAX_INT_LENGTH)
      return EncodeResult::unable_to_encode("Query parameters are too large");
  }
  return EncodeResult::of_size(total);
}

// Starts from the bits stored on the statement and adds one for each optional part present. The
// caller must write this byte and pass the same one to encode_trailer, or the announced fields and
// the written ones would differ.
uint8_t Statement::query_flags(int protocol_version, const EncodeContext& context,
                               bool page_size_zero_sent) const {
  uint8_t flags = flags_;
  if (!elements_.empty()) flags |= FLAG_VALUES;
  // A positive page size is announced in any case, 0 only when the caller asks for it, and a
  // negative one not at all.
  if (page_size_ > 0 || (page_size_zero_sent && page_size_ == 0)) flags |= FLAG_PAGE_SIZE;
  if (!paging_state_.empty()) flags |= FLAG_PAGING_STATE;
  // A serial consistency of 0 in the context stands for none.
  if (context.serial_consistency != 0) flags |= FLAG_SERIAL_CONSISTENCY;
  // INT64_MIN in the context stands for no timestamp. Protocol 2 has no such field, so there a
  // timestamp is left out without an error.
  if (protocol_version >= 3 && context.timestamp != INT64_MIN) flags |= FLAG_DEFAULT_TIMESTAMP;
  return flags;
}

// Writes the optional fields into one buffer, going by the flags alone. Their order is fixed by
// the protocol: page size, paging state, serial consistency, timestamp. The sizes added up first
// must match the writes below field by field.
EncodeResult Statement::encode_trailer(int, const EncodeContext& context, uint8_t flags,
                                       BufferVec* bufs) const {
  size_t size = 0;
  if (flags & FLAG_PAGE_SIZE) size += 4;
  if (flags & FLAG_PAGING_STATE) {
    // The state is a [bytes] value, so 10 bytes of state take 14. A size of 0 reports that it does
    // not fit.
    size_t paging_size = encoded_bytes_size(static_cast<int64_t>(paging_state_.size()));
    if (paging_size == 0) return EncodeResult::unable_to_encode("Paging state is too large");
    size += paging_size;
  }
  if (flags & FLAG_SERIAL_CONSISTENCY) size += 2;
  if (flags & FLAG_DEFAULT_TIMESTAMP) size += 8;
  // With no optional field no buffer is appended. Page size, serial consistency and timestamp
  // together would give 4 + 2 + 8 = 14 bytes.
  if (size == 0) return EncodeResult::of_size(0);

  Buffer buffer(size);
  size_t pos = 0;
  if (flags & FLAG_PAGE_SIZE) pos = buffer.encode_int32(pos, page_size_);
  if (flags & FLAG_PAGING_STATE) {
    pos =
        buffer.encode_bytes(pos, paging_state_.data(), static_cast<int64_t>(paging_state_.size()));
  }
  if (flags & FLAG_SERIAL_CONSISTENCY) {
    pos = buffer.encode_uint16(pos, static_cast<uint16_t>(context.serial_consistency));
  }
  if (flags & FLAG_DEFAULT_TIMESTAMP) buffer.encode_int64(pos, context.timestamp);
  bufs->push_back(std::move(buffer));
  return EncodeResult::of_size(size);
}

} // namespace cass

namespace {

using cass::Statement;
using cass::to_statement;

// A null name counts as the empty name.
inline cass::StringRef name_ref(const char* name, size_t name_length) {
  return name != nullptr ? cass::StringRef(name, name_length) : cass::StringRef();
}

} // namespace

extern "C" {

// A null query is measured as length 0, since strlen must not be given null; it then makes a
// statement with an empty text.
CassStatement* cass_statement_new(const char* query, size_t parameter_count) {
  QOR_C_BEGIN
  return cass_statement_new_n(query, query != nullptr ? strlen(query) : 0, parameter_count);
  QOR_C_END(nullptr)
}

CassStatement* cass_statement_new_n(const char* query, size_t query_length,
                                    size_t parameter_count) {
  QOR_C_BEGIN
  // The protocol counts values in a [short]; a larger list could never be sent.
  if (parameter_count > cass::MAX_SHORT_LENGTH) return nullptr;
  // Null is accepted only together with length 0; otherwise the string constructor would read
  // through it.
  if (query == nullptr && query_length > 0) return nullptr;
  cass::QueryRequest* statement = new (std::nothrow)
      cass::QueryRequest(std::string(query != nullptr ? query : "", query_length), parameter_count);
  if (statement == nullptr) return nullptr;
  // This reference belongs to the returned handle, and cass_statement_free gives it back.
  statement->inc_ref();
  return cass::to_cass_statement(statement);
  QOR_C_END(nullptr)
}

// Drops the handle's reference only, so a request that holds its own reference keeps the statement
// alive. Null is ignored.
void cass_statement_free(CassStatement* statement) {
  QOR_C_BEGIN
  if (statement != nullptr) static_cast<cass::Request*>(to_statement(statement))->dec_ref();
  QOR_C_END()
}

// Calls add components in key order, so for a key (a, b) the index of a is added first. Bound
// statements are refused because their key positions come from the prepared statement. The index
// must lie below the current parameter count.
CassError cass_statement_add_key_index(CassStatement* statement, size_t index) {
  QOR_C_BEGIN
  if (statement == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  Statement* impl = to_statement(statement);
  if (impl->kind() != Statement::KIND_SIMPLE || index >= impl->elements_count()) {
    return CASS_ERROR_LIB_BAD_PARAMETERS;
  }
  impl->add_key_index(index);
  return CASS_OK;
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CassError cass_statement_reset_parameters(CassStatement* statement, size_t count) {
  QOR_C_BEGIN
  if (statement == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  if (count > cass::MAX_SHORT_LENGTH) return CASS_ERROR_LIB_BAD_PARAMETERS;
  // A virtual call: for a simple statement it also drops the names beyond the new count.
  to_statement(statement)->reset_parameters(count);
  return CASS_OK;
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CassError cass_statement_set_keyspace(CassStatement* statement, const char* keyspace) {
  QOR_C_BEGIN
  return cass_statement_set_keyspace_n(statement, keyspace,
                                       keyspace != nullptr ? strlen(keyspace) : 0);
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CassError cass_statement_set_keyspace_n(CassStatement* statement, const char* keyspace,
                                        size_t keyspace_length) {
  QOR_C_BEGIN
  if (statement == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  Statement* impl = to_statement(statement);
  // A bound statement takes its keyspace from the prepared statement, so setting one here is
  // refused.
  if (impl->kind() != Statement::KIND_SIMPLE) return CASS_ERROR_LIB_BAD_PARAMETERS;
  if (keyspace == nullptr && keyspace_length > 0) return CASS_ERROR_LIB_BAD_PARAMETERS;
  impl->set_keyspace(std::string(keyspace != nullptr ? keyspace : "", keyspace_length));
  return CASS_OK;
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CassError cass_statement_set_consistency(CassStatement* statement, CassConsistency consistency) {
  QOR_C_BEGIN
  if (statement == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  to_statement(statement)->set_consistency(consistency);
  return CASS_OK;
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CassError cass_statement_set_serial_consistency(CassStatement* statement,
                                                CassConsistency serial_consistency) {
  QOR_C_BEGIN
  if (statement == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  to_statement(statement)->set_serial_consistency(serial_consistency);
  return CASS_OK;
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

// The size is stored unchecked, and its sign matters only at encoding: query_flags leaves a
// negative one out.
CassError cass_statement_set_paging_size(CassStatement* statement, int page_size) {
  QOR_C_BEGIN
  if (statement == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  to_statement(statement)->set_page_size(page_size);
  return CASS_OK;
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CassError cass_statement_set_paging_state(CassStatement* statement, const CassResult* result) {
  QOR_C_BEGIN
  if (statement == nullptr || result == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  // The state is a view into the result. The string built from it is a copy, so the result can be
  // freed after this call.
  cass::StringRef state = reinterpret_cast<const cass::ResultResponse*>(result)->paging_state();
  to_statement(statement)->set_paging_state(std::string(state.data(), state.size()));
  return CASS_OK;
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

// Takes a state the application kept as bytes, which may contain zeros, hence the explicit size.
// Size 0 stores an empty state, and the request then carries none.
CassError cass_statement_set_paging_state_token(CassStatement* statement, const char* paging_state,
                                                size_t paging_state_size) {
  QOR_C_BEGIN
  if (statement == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  if (paging_state == nullptr && paging_state_size > 0) return CASS_ERROR_LIB_BAD_PARAMETERS;
  to_statement(statement)->set_paging_state(
      std::string(paging_state != nullptr ? paging_state : "", paging_state_size));
  return CASS_OK;
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CassError cass_statement_set_timestamp(CassStatement* statement, cass_int64_t timestamp) {
  QOR_C_BEGIN
  if (statement == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  to_statement(statement)->set_timestamp(timestamp);
  return CASS_OK;
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CassError cass_statement_set_request_timeout(CassStatement* statement, cass_uint64_t timeout_ms) {
  QOR_C_BEGIN
  if (statement == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  to_statement(statement)->set_request_timeout_ms(timeout_ms);
  return CASS_OK;
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CassError cass_statement_set_is_idempotent(CassStatement* statement, cass_bool_t is_idempotent) {
  QOR_C_BEGIN
  if (statement == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  // Only cass_true counts as true; any other number passed from C is stored as false.
  to_statement(statement)->set_is_idempotent(is_idempotent == cass_true);
  return CASS_OK;
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CassError cass_statement_set_custom_payload(CassStatement* statement,
                                            const CassCustomPayload* payload) {
  QOR_C_BEGIN
  if (statement == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  to_statement(statement)->set_custom_payload(
      reinterpret_cast<const cass::CustomPayload*>(payload));
  return CASS_OK;
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

// Binders by index (bind_<kind>, and bind_<kind>_n for counted text), by NUL-terminated name
// and by counted name, generated from the table of value kinds.
#define QOR_STATEMENT_BIND(kind, Type, accepted, params, value)                                    \
  CassError cass_statement_bind_##kind(CassStatement* statement, size_t index QOR_EXPAND params) { \
    QOR_C_BEGIN                                                                                    \
    if (statement == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;                                \
    return to_statement(statement)->set(index, value);                                             \
    QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)                                                       \
  }
// The body matches the macro above; only the _n in the function name differs, and params then
// brings the text's length along. It is a separate macro because both variants exist for one kind.
#define QOR_STATEMENT_BIND_N(kind, Type, accepted, params, value)                                  \
  CassError cass_statement_bind_##kind##_n(CassStatement* statement,                               \
                                           size_t index QOR_EXPAND params) {                       \
    QOR_C_BEGIN                                                                                    \
    if (statement == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;                                \
    return to_statement(statement)->set(index, value);                                             \
    QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)                                                       \
  }
#define QOR_STATEMENT_BIND_BY_NAME(kind, Type, accepted, params, value)                            \
  CassError cass_statement_bind_##kind##_by_name(CassStatement* statement,                         \
                                                 const char* name QOR_EXPAND params) {             \
    QOR_C_BEGIN                                                                                    \
    if (statement == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;                                \
    return to_statement(statement)->set_by_name(cass::StringRef(name), value);                     \
    QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)                                                       \
  }
// The name's length comes before the value's parameters, and name_ref turns a null name into the
// empty one whatever the length.
#define QOR_STATEMENT_BIND_BY_NAME_N(kind, Type, accepted, params, value)                          \
  CassError cass_statement_bind_##kind##_by_name_n(CassStatement* statement, const char* name,     \
                                                   size_t name_length QOR_EXPAND params) {         \
    QOR_C_BEGIN                                                                                    \
    if (statement == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;                                \
    return to_statement(statement)->set_by_name(name_ref(name, name_length), value);               \
    QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)                                                       \
  }

// Each line expands one macro for a group of kinds, so the string kind gives
// cass_statement_bind_string, then its _n, _by_name and _by_name_n forms. A kind listed twice for
// the same macro would define a function twice.
QOR_KIND_NULL(QOR_STATEMENT_BIND)
QOR_VALUE_KINDS(QOR_STATEMENT_BIND)
QOR_COUNTED_TEXT_KINDS(QOR_STATEMENT_BIND_N)
QOR_KIND_NULL(QOR_STATEMENT_BIND_BY_NAME)
QOR_VALUE_KINDS(QOR_STATEMENT_BIND_BY_NAME)
// Statements take a counted name with a NUL-terminated string value and a counted class name.
QOR_KIND_NULL(QOR_STATEMENT_BIND_BY_NAME_N)
QOR_UNTEXTED_KINDS(QOR_STATEMENT_BIND_BY_NAME_N)
QOR_KIND_STRING(QOR_STATEMENT_BIND_BY_NAME_N)
QOR_KIND_CUSTOM_N(QOR_STATEMENT_BIND_BY_NAME_N)

#undef QOR_STATEMENT_BIND
#undef QOR_STATEMENT_BIND_N
#undef QOR_STATEMENT_BIND_BY_NAME
#undef QOR_STATEMENT_BIND_BY_NAME_N

} // extern "C"
