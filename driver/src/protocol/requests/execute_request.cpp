#include "protocol/requests/execute_request.hpp"

#include "transport/request_callback.hpp"

namespace cass {

ExecuteRequest::ExecuteRequest(const Prepared* prepared)
    : Statement(CQL_OPCODE_EXECUTE, KIND_BOUND,
                prepared->parameters() != nullptr ? prepared->parameters()->column_count() : 0),
      prepared_(prepared), parameters_(prepared->parameters()) {
  for (size_t index : prepared->key_indices())
    add_key_index(index);
  StringRef keyspace = prepared->result()->keyspace();
  set_keyspace(std::string(keyspace.data(), keyspace.size()));
  if (prepared->result()->result_metadata()) add_flags(FLAG_SKIP_METADATA);
}

size_t ExecuteRequest::get_indices(StringRef name, IndexVec* indices) {
  if (!parameters_) {
    indices->clear();
    return 0;
  }
  return parameters_->get_indices(name, indices);
}

const DataType::ConstPtr& ExecuteRequest::get_type(size_t index) const {
  if (!parameters_ || index >= parameters_->column_count()) return DataType::NIL;
  return parameters_->get_column_definition(index).data_type;
}

Buffer ExecuteRequest::encode_id(size_t extra, size_t* pos) const {
  const std::string& id = prepared_->id();
  Buffer buffer(2 + id.size() + extra);
  *pos = buffer.encode_uint16(0, static_cast<uint16_t>(id.size()));
  *pos = buffer.copy(*pos, id.data(), id.size());
  return buffer;
}

int32_t ExecuteRequest::encode(int protocol_version, RequestCallback* callback,
                               BufferVec* bufs) const {
  // The id came as [short bytes], so it always fits one.
  size_t id_size = 2 + prepared_->id().size();
  size_t value_count = elements_count();
  if (value_count > MAX_SHORT_LENGTH) {
    return fail_encoding(callback, "Too many query parameters: " + std::to_string(value_count));
  }

  if (protocol_version == 1) {
    size_t pos = 0;
    Buffer first = encode_id(2, &pos);
    first.encode_uint16(pos, static_cast<uint16_t>(value_count));
    bufs->push_back(std::move(first));
    int32_t values_size = encode_values(protocol_version, callback, bufs);
    if (values_size < 0) return values_size;
    Buffer consistency(2);
    consistency.encode_uint16(0, static_cast<uint16_t>(callback->consistency()));
    bufs->push_back(std::move(consistency));
    size_t total = id_size + 2 + static_cast<size_t>(values_size) + 2;
    if (total > MAX_INT_LENGTH) return fail_encoding(callback, "Execute request is too large");
    return static_cast<int32_t>(total);
  }

  uint8_t flags = query_flags(protocol_version, callback, true);
  bool has_values = (flags & FLAG_VALUES) != 0;
  size_t pos = 0;
  Buffer first = encode_id(2 + 1 + (has_values ? 2 : 0), &pos);
  pos = first.encode_uint16(pos, static_cast<uint16_t>(callback->consistency()));
  pos = first.encode_byte(pos, flags);
  if (has_values) first.encode_uint16(pos, static_cast<uint16_t>(value_count));
  size_t total = first.size();
  bufs->push_back(std::move(first));

  if (has_values) {
    int32_t values_size = encode_values(protocol_version, callback, bufs);
    if (values_size < 0) return values_size;
    total += static_cast<size_t>(values_size);
  }
  int32_t trailer_size = encode_trailer(protocol_version, callback, flags, bufs);
  if (trailer_size < 0) return trailer_size;
  total += static_cast<size_t>(trailer_size);
  if (total > MAX_INT_LENGTH) return fail_encoding(callback, "Execute request is too large");
  return static_cast<int32_t>(total);
}

int32_t ExecuteRequest::encode_batch(int protocol_version, RequestCallback* callback,
                                     BufferVec* bufs) const {
  size_t value_count = elements_count();
  if (value_count > MAX_SHORT_LENGTH) {
    return fail_encoding(callback, "Too many query parameters: " + std::to_string(value_count));
  }
  const std::string& id = prepared_->id();
  Buffer first(1 + 2 + id.size() + 2);
  size_t pos = first.encode_byte(0, 1);
  pos = first.encode_uint16(pos, static_cast<uint16_t>(id.size()));
  pos = first.copy(pos, id.data(), id.size());
  first.encode_uint16(pos, static_cast<uint16_t>(value_count));
  size_t total = first.size();
  bufs->push_back(std::move(first));

  if (value_count > 0) {
    int32_t values_size = encode_values(protocol_version, callback, bufs);
    if (values_size < 0) return values_size;
    total += static_cast<size_t>(values_size);
  }
  if (total > MAX_INT_LENGTH) return fail_encoding(callback, "Batch entry is too large");
  return static_cast<int32_t>(total);
}

} // namespace cass
