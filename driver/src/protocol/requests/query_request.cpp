/*
 * Encodes a CQL text and its values, either as a request of its own or as one entry of a batch,
 * and keeps the table that gives value names their positions. Binding by name goes through
 * get_indices, which adds unseen names and switches the statement to named mode; encode later
 * reads that mode to choose between name and value pairs and plain values. The flags byte is
 * computed once and decides both whether a value count is written and what the trailer holds, so
 * the parts agree.
 */
#include "protocol/requests/query_request.hpp"

#include "core/logger.hpp"

#include <vector>

namespace cass {

size_t QueryRequest::get_indices(StringRef name, IndexVec* indices) {
  add_flags(FLAG_VALUES_HAVE_NAMES);
  // The lookup gets the name with its quotes still on, because they select exact matching.
  if (value_names_.get_indices(name, indices) > 0) return indices->size();
  // Each name stands for one value: with two values and the names a and b bound, a third name c
  // finds no position.
  if (value_names_.size() >= elements_count()) return 0;

  // Quotes are not part of the name that is stored and sent: "Age" with its quotes is 5
  // characters, and substr(1, 3) leaves Age. A lone quote character is both front and back, so it
  // becomes the empty name.
  if (!name.empty() && name.front() == '"' && name.back() == '"') {
    name = name.size() >= 2 ? name.substr(1, name.size() - 2) : StringRef();
  }
  size_t string_size = encoded_string_size(name);
  if (string_size == 0) return 0;

  ValueName entry;
  entry.name.assign(name.data(), name.size());
  // The wire form is built once here and reused by each later encode.
  entry.string_form = Buffer(string_size);
  entry.string_form.encode_string(0, name);
  indices->clear();
  indices->push_back(value_names_.add(entry));
  return 1;
}

// The index is ignored: with no metadata there is no type to report for a position.
const DataType::ConstPtr& QueryRequest::get_type(size_t) const {
  return DataType::NIL;
}

void QueryRequest::reset_parameters(size_t count) {
  Statement::reset_parameters(count);
  // A larger or equal count leaves the names' positions valid. Going from 3 values to 2 with a, b
  // and c bound keeps a and b.
  if (value_names_.size() <= count) return;
  // Name i names value i, so the names that stay are the first count ones.
  std::vector<ValueName> kept(value_names_.begin(), value_names_.begin() + count);
  value_names_.set_entries(kept);
}

EncodeResult QueryRequest::encode(int protocol_version, const EncodeContext& context,
                                  BufferVec* bufs) const {
  size_t query_size = encoded_long_string_size(query_);
  if (query_size == 0) return EncodeResult::unable_to_encode("Query text is too long");

  if (protocol_version == 1) {
    Buffer buffer(query_size + 2);
    size_t pos = buffer.encode_long_string(0, query_);
    buffer.encode_uint16(pos, static_cast<uint16_t>(context.consistency));
    bufs->push_back(std::move(buffer));
    return EncodeResult::of_size(query_size + 2);
  }

  // Checked before the first buffer is appended, so a refused request leaves bufs as it was.
  if (has_names() && protocol_version < 3) {
    LOG_ERROR("Protocol version %d does not support named values", protocol_version);
    return EncodeResult::unsupported_protocol();
  }

  // The false keeps a page size of 0 out of the request.
  uint8_t flags = query_flags(protocol_version, context, false);
  bool has_values = (flags & FLAG_VALUES) != 0;
  // In named mode only the named values are sent, so 3 parameters with 2 names give a count of 2.
  // The count must equal the number of pairs encode_named_values writes.
  size_t value_count = has_names() ? value_names_.size() : elements_count();
  if (has_values && value_count > MAX_SHORT_LENGTH) {
    return EncodeResult::unable_to_encode("Too many query parameters: " +
                                          std::to_string(value_count));
  }

  // Text, 2 bytes of consistency, 1 of flags and, with values, 2 for their count. For "SELECT 1"
  // that is 12 + 2 + 1 + 2 = 17 bytes.
  size_t first_size = query_size + 2 + 1 + (has_values ? 2 : 0);
  Buffer first(first_size);
  size_t pos = first.encode_long_string(0, query_);
  pos = first.encode_uint16(pos, static_cast<uint16_t>(context.consistency));
  pos = first.encode_byte(pos, flags);
  if (has_values) first.encode_uint16(pos, static_cast<uint16_t>(value_count));
  bufs->push_back(std::move(first));

  size_t total = first_size;
  if (has_values) {
    EncodeResult values = has_names() ? encode_named_values(protocol_version, context, bufs)
                                      : encode_values(protocol_version, context, bufs);
    // The first buffer and perhaps some values are already in bufs at this point, so after an
    // error its content is not a usable request.
    if (!values.ok()) return values;
    total += static_cast<size_t>(values.size());
  }
  EncodeResult trailer = encode_trailer(protocol_version, context, flags, bufs);
  if (!trailer.ok()) return trailer;
  total += static_cast<size_t>(trailer.size());
  if (total > MAX_INT_LENGTH) return EncodeResult::unable_to_encode("Query request is too large");
  return EncodeResult::of_size(total);
}

EncodeResult QueryRequest::encode_named_values(int protocol_version, const EncodeContext& context,
                                               BufferVec* bufs) const {
  size_t total = 0;
  // Writes each value right after its name; entry.index picks the element that belongs to the
  // name.
  for (const ValueName& entry : value_names_) {
    bufs->push_back(entry.string_form);
    size_t size = 0;
    EncodeResult value = encode_value(protocol_version, entry.index, context, bufs, &size);
    if (!value.ok()) return value;
    total += entry.string_form.size() + size;
    if (total > MAX_INT_LENGTH)
      return EncodeResult::unable_to_encode("Query parameters are too large");
  }
  return EncodeResult::of_size(total);
}

EncodeResult QueryRequest::encode_batch(int protocol_version, const EncodeContext& context,
                                        BufferVec* bufs) const {
  size_t query_size = encoded_long_string_size(query_);
  if (query_size == 0) return EncodeResult::unable_to_encode("Query text is too long");
  size_t value_count = elements_count();
  if (value_count > MAX_SHORT_LENGTH) {
    return EncodeResult::unable_to_encode("Too many query parameters: " +
                                          std::to_string(value_count));
  }

  // Kind byte, text and count: 1 + 12 + 2 = 15 bytes for "SELECT 1". The count is written even
  // when it is 0, unlike in encode, because a batch entry has no flags byte to say that values are
  // absent.
  size_t first_size = 1 + query_size + 2;
  Buffer first(first_size);
  size_t pos = first.encode_byte(0, 0);
  pos = first.encode_long_string(pos, query_);
  first.encode_uint16(pos, static_cast<uint16_t>(value_count));
  bufs->push_back(std::move(first));

  size_t total = first_size;
  if (value_count > 0) {
    EncodeResult values = encode_values(protocol_version, context, bufs);
    if (!values.ok()) return values;
    total += static_cast<size_t>(values.size());
  }
  if (total > MAX_INT_LENGTH) return EncodeResult::unable_to_encode("Batch entry is too large");
  return EncodeResult::of_size(total);
}

} // namespace cass
