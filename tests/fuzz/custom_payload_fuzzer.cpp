// Custom payloads: random bytes are read as an incoming [bytes map], and every item that was read
// is set on an outgoing payload, encoded and read back, which must give the same items in name
// order (later duplicates replacing earlier ones).
#include "protocol/custom_payload.hpp"
#include "protocol/responses/ready_response.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {

// Decodes a [bytes map] from size bytes at data into a fresh response.
cass::SharedRefPtr<cass::ReadyResponse> decode_payload(const char* data, size_t size, bool* ok) {
  cass::SharedRefPtr<cass::ReadyResponse> response(new cass::ReadyResponse());
  char* body = response->allocate_body(size);
  if (size > 0) std::memcpy(body, data, size);
  cass::BodyReader reader(body, size);
  *ok = response->decode_custom_payload(&reader);
  if (*ok && reader.position() > body + size) std::abort();
  return response;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bool ok = false;
  cass::SharedRefPtr<cass::ReadyResponse> incoming =
      decode_payload(reinterpret_cast<const char*>(data), size, &ok);
  if (!ok) {
    if (!incoming->custom_payload().empty()) std::abort(); // nothing kept from a failed read
    return 0;
  }

  cass::SharedRefPtr<cass::CustomPayload> outgoing(new cass::CustomPayload());
  std::map<std::string, std::string> expected;
  for (const cass::CustomPayloadItem& item : incoming->custom_payload()) {
    outgoing->set(item.name, item.value.data(), item.value.size());
    expected[item.name.to_string()] = item.value.to_string();
  }

  cass::BufferVec bufs;
  size_t encoded_size = outgoing->encode(&bufs);
  std::string encoded;
  for (const cass::Buffer& buf : bufs)
    encoded.append(buf.data(), buf.size());
  if (encoded.size() != encoded_size) std::abort();

  cass::SharedRefPtr<cass::ReadyResponse> round_trip =
      decode_payload(encoded.data(), encoded.size(), &ok);
  if (!ok || round_trip->custom_payload().size() != expected.size()) std::abort();
  size_t i = 0;
  for (const auto& entry : expected) {
    const cass::CustomPayloadItem& item = round_trip->custom_payload()[i++];
    if (item.name.to_string() != entry.first || item.value.to_string() != entry.second) {
      std::abort();
    }
  }
  return 0;
}
