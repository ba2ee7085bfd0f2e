#include "protocol/requests/prepare_request.hpp"

#include "transport/request_callback.hpp"

namespace cass {

int32_t PrepareRequest::encode(int, RequestCallback* callback, BufferVec* bufs) const {
  size_t size = encoded_long_string_size(query_);
  if (size == 0) {
    callback->on_error(CASS_ERROR_LIB_UNABLE_TO_ENCODE_MESSAGE, "Query text is too long");
    return ENCODE_ERROR_REPORTED;
  }
  Buffer buffer(size);
  buffer.encode_long_string(0, query_);
  bufs->push_back(std::move(buffer));
  return static_cast<int32_t>(size);
}

} // namespace cass
