/*
 * Encodes a request without content, so protocol version and context go unused.
 */
#include "protocol/requests/options_request.hpp"

namespace cass {

EncodeResult OptionsRequest::encode(int, const EncodeContext&, BufferVec* bufs) const {
  bufs->push_back(Buffer());
  return EncodeResult::of_size(0);
}

} // namespace cass
