/*
 * Collects statements and writes them as one BATCH body: a type and count, one entry per
 * statement, then a trailer with the batch's own settings. Each statement encodes its own entry
 * and returns its size, which is added to a running total checked against the frame limit. The
 * index of bound statements lets a prepared id be traced back to its query text. The C functions
 * store settings on the batch, and nothing is encoded until encode() runs.
 */
#include "protocol/requests/batch_request.hpp"

#include "core/c_boundary.hpp"
#include "protocol/requests/execute_request.hpp"

#include <new>

namespace cass {

void BatchRequest::add_statement(Statement* statement) {
  // Taken first, this reference keeps the statement alive for the plain pointer stored in the
  // index below.
  statements_.push_back(Statement::Ptr(statement));
  if (statement->kind() == Statement::KIND_BOUND) {
    // The cast relies on the kind: ExecuteRequest's constructor passes KIND_BOUND to its base.
    const ExecuteRequest* execute = static_cast<const ExecuteRequest*>(statement);
    prepared_statements_[execute->prepared()->id()] = execute;
  }
}

// On false, *query is left untouched.
bool BatchRequest::find_prepared_query(const std::string& prepared_id, std::string* query) const {
  auto found = prepared_statements_.find(prepared_id);
  if (found == prepared_statements_.end()) return false;
  *query = found->second->prepared()->query();
  return true;
}

// Statements that give no key are passed over, so a single one with a key is enough to route the
// batch. An empty batch returns false.
bool BatchRequest::get_routing_key(RoutingKey* routing_key, EncodingCache* cache) const {
  for (const Statement::Ptr& statement : statements_) {
    if (statement->get_routing_key(routing_key, cache)) return true;
  }
  return false;
}

EncodeResult BatchRequest::encode(int protocol_version, const EncodeContext& context,
                                  BufferVec* bufs) const {
  if (protocol_version == 1) return EncodeResult::unsupported_protocol();
  // The count is sent in 16 bits; without this check the cast below would wrap, 65536 statements
  // becoming 0.
  if (statements_.size() > MAX_SHORT_LENGTH) {
    return EncodeResult::unable_to_encode("Too many statements in a batch: " +
                                          std::to_string(statements_.size()));
  }

  Buffer first(3);
  size_t pos = first.encode_byte(0, static_cast<uint8_t>(type_));
  first.encode_uint16(pos, static_cast<uint16_t>(statements_.size()));
  bufs->push_back(std::move(first));
  size_t total = 3;

  for (const Statement::Ptr& statement : statements_) {
    // Entries have no place for value names. By now the buffers of earlier statements may already
    // be in bufs, so the caller has to discard them on this error.
    if (statement->has_names()) {
      return EncodeResult::error(CASS_ERROR_LIB_BAD_PARAMETERS,
                                 "Batches cannot contain queries with named values");
    }
    EncodeResult entry = statement->encode_batch(protocol_version, context, bufs);
    if (!entry.ok()) return entry;
    total += static_cast<size_t>(entry.size());
    // Testing after each entry stops at the first one that passes the limit, before the total
    // grows further.
    if (total > MAX_INT_LENGTH) return EncodeResult::unable_to_encode("Batch request is too large");
  }

  // Protocol 2 has no flags byte in its trailer: there only the consistency is sent, and a serial
  // consistency or timestamp is left out.
  uint8_t flags = 0;
  if (context.serial_consistency != 0) flags |= Statement::FLAG_SERIAL_CONSISTENCY;
  if (context.timestamp != INT64_MIN) flags |= Statement::FLAG_DEFAULT_TIMESTAMP;

  // The size must match the writes below exactly. On protocol 4 with both options set it is 2 + 1
  // + 2 + 8 = 13 bytes.
  size_t trailer_size = 2;
  if (protocol_version >= 3) {
    trailer_size += 1;
    if (flags & Statement::FLAG_SERIAL_CONSISTENCY) trailer_size += 2;
    if (flags & Statement::FLAG_DEFAULT_TIMESTAMP) trailer_size += 8;
  }
  Buffer trailer(trailer_size);
  pos = trailer.encode_uint16(0, static_cast<uint16_t>(context.consistency));
  if (protocol_version >= 3) {
    pos = trailer.encode_byte(pos, flags);
    // The optional fields carry no tags, so the node tells them apart by the flags and this order:
    // serial consistency, then timestamp.
    if (flags & Statement::FLAG_SERIAL_CONSISTENCY) {
      pos = trailer.encode_uint16(pos, static_cast<uint16_t>(context.serial_consistency));
    }
    if (flags & Statement::FLAG_DEFAULT_TIMESTAMP) trailer.encode_int64(pos, context.timestamp);
  }
  bufs->push_back(std::move(trailer));
  total += trailer_size;
  // The check in the loop did not count the trailer, so the limit is tested once more.
  if (total > MAX_INT_LENGTH) return EncodeResult::unable_to_encode("Batch request is too large");
  return EncodeResult::of_size(total);
}

} // namespace cass

extern "C" {

CassBatch* cass_batch_new(CassBatchType type) {
  QOR_C_BEGIN
  cass::BatchRequest* batch = new (std::nothrow) cass::BatchRequest(type);
  if (batch == nullptr) return nullptr;
  // The handle's own reference, dropped by cass_batch_free; a request path still holding the batch
  // keeps it alive.
  batch->inc_ref();
  return reinterpret_cast<CassBatch*>(batch);
  QOR_C_END(nullptr)
}

void cass_batch_free(CassBatch* batch) {
  QOR_C_BEGIN
  if (batch != nullptr) cass::to_batch(batch)->dec_ref();
  QOR_C_END()
}

CassError cass_batch_add_statement(CassBatch* batch, CassStatement* statement) {
  QOR_C_BEGIN
  if (statement == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  // The batch takes its own reference, so the caller may free its statement handle right after
  // this.
  cass::to_batch(batch)->add_statement(cass::to_statement(statement));
  return CASS_OK;
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CassError cass_batch_set_consistency(CassBatch* batch, CassConsistency consistency) {
  QOR_C_BEGIN
  if (batch == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  cass::to_batch(batch)->set_consistency(consistency);
  return CASS_OK;
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CassError cass_batch_set_serial_consistency(CassBatch* batch, CassConsistency serial_consistency) {
  QOR_C_BEGIN
  if (batch == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  cass::to_batch(batch)->set_serial_consistency(serial_consistency);
  return CASS_OK;
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

// INT64_MIN is the "not set" value, so passing it removes a timestamp set earlier.
CassError cass_batch_set_timestamp(CassBatch* batch, cass_int64_t timestamp) {
  QOR_C_BEGIN
  if (batch == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  cass::to_batch(batch)->set_timestamp(timestamp);
  return CASS_OK;
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

// UINT64_MAX returns the batch to the configured timeout, while 0 is stored as a timeout of its
// own.
CassError cass_batch_set_request_timeout(CassBatch* batch, cass_uint64_t timeout_ms) {
  QOR_C_BEGIN
  if (batch == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  cass::to_batch(batch)->set_request_timeout_ms(timeout_ms);
  return CASS_OK;
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CassError cass_batch_set_is_idempotent(CassBatch* batch, cass_bool_t is_idempotent) {
  QOR_C_BEGIN
  if (batch == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  // Only cass_true counts as true; another nonzero value is stored as false.
  cass::to_batch(batch)->set_is_idempotent(is_idempotent == cass_true);
  return CASS_OK;
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CassError cass_batch_set_custom_payload(CassBatch* batch, const CassCustomPayload* payload) {
  QOR_C_BEGIN
  if (batch == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  cass::to_batch(batch)->set_custom_payload(reinterpret_cast<const cass::CustomPayload*>(payload));
  return CASS_OK;
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

} // extern "C"
