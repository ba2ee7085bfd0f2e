/*
 * Encodes the execution of a prepared statement, either as a request of its own or as an entry in
 * a batch. The prepared object supplies the id, parameter types, key columns and keyspace, while
 * the Statement base holds the values and encodes them. Both encoders write the id and the value
 * count first, append the values behind them, and add up the sizes they get back. The standalone
 * form also carries consistency and options, which a batch entry leaves to the batch.
 */
#include "protocol/requests/execute_request.hpp"

namespace cass {

// The base is constructed before the members, so the value count comes from the argument and not
// from parameters_. Without parameter metadata the statement has no values. The prepared pointer
// must not be null.
ExecuteRequest::ExecuteRequest(const Prepared* prepared)
    : Statement(CQL_OPCODE_EXECUTE, KIND_BOUND,
                prepared->parameters() != nullptr ? prepared->parameters()->column_count() : 0),
      prepared_(prepared), parameters_(prepared->parameters()) {
  reserve_key_indices(prepared->key_indices().size());
  for (size_t index : prepared->key_indices())
    add_key_index(index);
  StringRef keyspace = prepared->result()->keyspace();
  // The StringRef only points at the name, so the statement is given a string of its own.
  set_keyspace(std::string(keyspace.data(), keyspace.size()));
  // Rows sent without metadata can be read only with metadata already at hand, so it is skipped
  // only if the prepared result has some.
  if (prepared->result()->result_metadata()) add_flags(FLAG_SKIP_METADATA);
}

size_t ExecuteRequest::get_indices(StringRef name, IndexVec* indices) {
  if (!parameters_) {
    // Clearing keeps indices from an earlier lookup from being taken for matches.
    indices->clear();
    return 0;
  }
  return parameters_->get_indices(name, indices);
}

const DataType::ConstPtr& ExecuteRequest::get_type(size_t index) const {
  // The function returns a reference, so a missing type has to be an object that outlives the
  // call.
  if (!parameters_ || index >= parameters_->column_count()) return DataType::NIL;
  return parameters_->get_column_definition(index).data_type;
}

// Leaves extra bytes free after the id and sets *pos to where they start. A 16-byte id with extra
// 2 gives a 20-byte buffer and *pos 18.
Buffer ExecuteRequest::encode_id(size_t extra, size_t* pos) const {
  const std::string& id = prepared_->id();
  Buffer buffer(2 + id.size() + extra);
  *pos = buffer.encode_uint16(0, static_cast<uint16_t>(id.size()));
  *pos = buffer.copy(*pos, id.data(), id.size());
  return buffer;
}

EncodeResult ExecuteRequest::encode(int protocol_version, const EncodeContext& context,
                                    BufferVec* bufs) const {
  // The id came as [short bytes], so it always fits one.
  size_t id_size = 2 + prepared_->id().size();
  size_t value_count = elements_count();
  // The count is written as 16 bits, so a larger one would wrap and no longer match the values
  // that follow.
  if (value_count > MAX_SHORT_LENGTH) {
    return EncodeResult::unable_to_encode("Too many query parameters: " +
                                          std::to_string(value_count));
  }

  // Protocol 1 has no flags: the count is written even when it is 0, and the consistency comes
  // after the values instead of before them.
  if (protocol_version == 1) {
    size_t pos = 0;
    Buffer first = encode_id(2, &pos);
    first.encode_uint16(pos, static_cast<uint16_t>(value_count));
    bufs->push_back(std::move(first));
    EncodeResult values = encode_values(protocol_version, context, bufs);
    if (!values.ok()) return values;
    Buffer consistency(2);
    consistency.encode_uint16(0, static_cast<uint16_t>(context.consistency));
    bufs->push_back(std::move(consistency));
    size_t total = id_size + 2 + static_cast<size_t>(values.size()) + 2;
    if (total > MAX_INT_LENGTH)
      return EncodeResult::unable_to_encode("Execute request is too large");
    return EncodeResult::of_size(total);
  }

  uint8_t flags = query_flags(protocol_version, context, true);
  bool has_values = (flags & FLAG_VALUES) != 0;
  size_t pos = 0;
  // Room for consistency, flags and, if there are values, their count: a 16-byte id with values
  // makes 18 + 5 = 23 bytes.
  Buffer first = encode_id(2 + 1 + (has_values ? 2 : 0), &pos);
  pos = first.encode_uint16(pos, static_cast<uint16_t>(context.consistency));
  pos = first.encode_byte(pos, flags);
  if (has_values) first.encode_uint16(pos, static_cast<uint16_t>(value_count));
  // Read before the move, after which the buffer's size can no longer be relied on.
  size_t total = first.size();
  bufs->push_back(std::move(first));

  if (has_values) {
    EncodeResult values = encode_values(protocol_version, context, bufs);
    if (!values.ok()) return values;
    total += static_cast<size_t>(values.size());
  }
  // The trailer gets the same flags that were written above, so the fields it appends agree with
  // what the node was told to expect.
  EncodeResult trailer = encode_trailer(protocol_version, context, flags, bufs);
  if (!trailer.ok()) return trailer;
  total += static_cast<size_t>(trailer.size());
  if (total > MAX_INT_LENGTH) return EncodeResult::unable_to_encode("Execute request is too large");
  return EncodeResult::of_size(total);
}

EncodeResult ExecuteRequest::encode_batch(int protocol_version, const EncodeContext& context,
                                          BufferVec* bufs) const {
  size_t value_count = elements_count();
  if (value_count > MAX_SHORT_LENGTH) {
    return EncodeResult::unable_to_encode("Too many query parameters: " +
                                          std::to_string(value_count));
  }
  const std::string& id = prepared_->id();
  Buffer first(1 + 2 + id.size() + 2);
  // Kind 1 marks an entry that names a prepared id rather than carrying query text.
  size_t pos = first.encode_byte(0, 1);
  pos = first.encode_uint16(pos, static_cast<uint16_t>(id.size()));
  pos = first.copy(pos, id.data(), id.size());
  // Entries have no flags byte, so the count is sent even when it is 0. With a 16-byte id this
  // buffer is 1 + 2 + 16 + 2 = 21 bytes.
  first.encode_uint16(pos, static_cast<uint16_t>(value_count));
  size_t total = first.size();
  bufs->push_back(std::move(first));

  if (value_count > 0) {
    EncodeResult values = encode_values(protocol_version, context, bufs);
    if (!values.ok()) return values;
    total += static_cast<size_t>(values.size());
  }
  if (total > MAX_INT_LENGTH) return EncodeResult::unable_to_encode("Batch entry is too large");
  return EncodeResult::of_size(total);
}

} // namespace cass
