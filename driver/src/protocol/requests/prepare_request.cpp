/*
 * Encodes the query text as the whole body. A text whose encoded size comes back as 0 is refused
 * before any buffer is appended.
 */
#include "protocol/requests/prepare_request.hpp"

namespace cass {

EncodeResult PrepareRequest::encode(int, const EncodeContext&, BufferVec* bufs) const {
  size_t size = encoded_long_string_size(query_);
  if (size == 0) return EncodeResult::unable_to_encode("Query text is too long");
  Buffer buffer(size);
  buffer.encode_long_string(0, query_);
  bufs->push_back(std::move(buffer));
  return EncodeResult::of_size(size);
}

} // namespace cass
