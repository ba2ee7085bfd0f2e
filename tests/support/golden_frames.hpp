// Response bodies built by hand from the protocol documents, one or more for every response
// kind, every RESULT kind and every error code, with what a correct decoder must make of them.
// Shared by the response reader's tests and the writer of the fuzz corpus.
#ifndef QOR_TESTS_GOLDEN_FRAMES_HPP
#define QOR_TESTS_GOLDEN_FRAMES_HPP

#include "frame_builder.hpp"
#include "protocol/response.hpp"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace qor_test {

struct GoldenResponse {
  std::string label;
  int version;
  int flags;
  int16_t stream;
  int opcode;
  BodyBuilder body;
  // How many leading body bytes the decoder needs; every shorter body must fail. Bodies whose
  // tail is not decoded (schema-change results, READY) need fewer than their size.
  size_t needed;
  std::function<void(const cass::Response*)> check;

  Bytes frame() const { return response_frame(version, flags, stream, opcode, body.bytes()); }
};

const std::vector<GoldenResponse>& golden_responses();

} // namespace qor_test

#endif
