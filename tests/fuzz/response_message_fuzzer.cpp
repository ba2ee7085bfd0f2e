// Frame bytes in, decoded responses out: the input is read as a stream of response frames, once
// whole and once in small pieces. Every decoded response is read through in full (fields, column
// definitions, every row and every value), and both passes must agree frame by frame.
#include "../support/response_walker.hpp"
#include "protocol/response_message.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

struct Outcome {
  int64_t consumed;
  int opcode;
  int stream;
  bool ready;
};

// Reads frames from data until one fails or the bytes run out, feeding each frame in pieces of
// at most piece bytes.
std::vector<Outcome> read_frames(const char* data, size_t size, size_t piece) {
  std::vector<Outcome> outcomes;
  size_t pos = 0;
  while (pos < size) {
    cass::ResponseMessage message;
    int64_t frame_bytes = 0;
    int64_t result = 0;
    while (pos < size && !message.is_body_ready()) {
      size_t chunk = size - pos < piece ? size - pos : piece;
      result = message.decode(data + pos, chunk);
      if (result < 0) break;
      if (result > static_cast<int64_t>(chunk)) std::abort(); // never more than it was given
      pos += static_cast<size_t>(result);
      frame_bytes += result;
      if (static_cast<size_t>(result) < chunk && !message.is_body_ready()) std::abort();
    }
    Outcome outcome{result < 0 ? -1 : frame_bytes, message.opcode(), message.stream(),
                    message.is_body_ready()};
    outcomes.push_back(outcome);
    if (!message.is_body_ready()) break;
    qor_test::walk_response(message.response().get());
  }
  return outcomes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* bytes = reinterpret_cast<const char*>(data);
  std::vector<Outcome> whole = read_frames(bytes, size, size > 0 ? size : 1);
  std::vector<Outcome> pieces = read_frames(bytes, size, 3);
  if (whole.size() != pieces.size()) std::abort();
  for (size_t i = 0; i < whole.size(); ++i) {
    if (whole[i].ready != pieces[i].ready) std::abort();
    if (whole[i].ready &&
        (whole[i].consumed != pieces[i].consumed || whole[i].opcode != pieces[i].opcode ||
         whole[i].stream != pieces[i].stream)) {
      std::abort();
    }
  }
  return 0;
}
