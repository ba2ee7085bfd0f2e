#include "protocol/requests/options_request.hpp"

namespace cass {

int32_t OptionsRequest::encode(int, RequestCallback*, BufferVec* bufs) const {
  bufs->push_back(Buffer());
  return 0;
}

} // namespace cass
