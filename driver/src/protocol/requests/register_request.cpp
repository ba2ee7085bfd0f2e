/*
 * Turns the event bit mask into a list of names that forms the whole body. Each bit is tested
 * separately, so a mask of 0x05 gives TOPOLOGY_CHANGE and SCHEMA_CHANGE, and 0 gives an empty
 * list.
 */
#include "protocol/requests/register_request.hpp"

#include <string>
#include <vector>

namespace cass {

EncodeResult RegisterRequest::encode(int, const EncodeContext&, BufferVec* bufs) const {
  std::vector<std::string> events;
  if (event_types_ & CASS_EVENT_TOPOLOGY_CHANGE) events.push_back("TOPOLOGY_CHANGE");
  if (event_types_ & CASS_EVENT_STATUS_CHANGE) events.push_back("STATUS_CHANGE");
  if (event_types_ & CASS_EVENT_SCHEMA_CHANGE) events.push_back("SCHEMA_CHANGE");

  size_t size = encoded_string_list_size(events);
  Buffer buffer(size);
  buffer.encode_string_list(0, events);
  bufs->push_back(std::move(buffer));
  return EncodeResult::of_size(size);
}

} // namespace cass
