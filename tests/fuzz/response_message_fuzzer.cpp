// Frame bytes in, decoded responses out: the input is read as a stream of response frames, once
// whole, once in small pieces and once with the bodies written in place (as the connection reads
// large bodies straight into their buffers) between small decoded pieces. Every decoded response
// is read through in full (fields, column definitions, every row and every value), and the
// passes must agree frame by frame.
#include "../support/response_walker.hpp"
#include "protocol/response_message.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct Outcome {
  int64_t consumed;
  int opcode;
  int stream;
  bool ready;
};

// Reads frames from data until one fails or the bytes run out, feeding each frame in pieces of
// at most piece bytes to decode; with in_place above 0, each piece is followed by up to in_place
// bytes written at body_tail and committed, as the connection reads large bodies.
std::vector<Outcome> read_frames(const char* data, size_t size, size_t piece,
                                 size_t in_place = 0) {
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
      size_t room = 0;
      char* tail = in_place > 0 ? message.body_tail(&room) : nullptr;
      if (tail == nullptr || pos == size) continue;
      size_t n = room < in_place ? room : in_place;
      if (n > size - pos) n = size - pos;
      std::memcpy(tail, data + pos, n);
      result = message.commit_body(n);
      if (result < 0) break;
      if (result != static_cast<int64_t>(n)) std::abort();
      pos += n;
      frame_bytes += result;
    }
    Outcome outcome{result < 0 ? -1 : frame_bytes, message.opcode(), message.stream(),
                    message.is_body_ready()};
    outcomes.push_back(outcome);
    if (!message.is_body_ready()) break;
    qor_test::walk_response(message.response().get());
  }
  return outcomes;
}

bool same(const std::vector<Outcome>& a, const std::vector<Outcome>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].ready != b[i].ready) return false;
    if (a[i].ready && (a[i].consumed != b[i].consumed || a[i].opcode != b[i].opcode ||
                       a[i].stream != b[i].stream)) {
      return false;
    }
  }
  return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* bytes = reinterpret_cast<const char*>(data);
  std::vector<Outcome> whole = read_frames(bytes, size, size > 0 ? size : 1);
  std::vector<Outcome> pieces = read_frames(bytes, size, 3);
  if (!same(whole, pieces)) std::abort();
  if (!same(whole, read_frames(bytes, size, 5, 7))) std::abort();
  return 0;
}
