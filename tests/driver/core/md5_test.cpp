/*
 * Hashes known inputs with cass::Md5 and compares the digests as text. Each table row is hashed
 * whole and again in several piece sizes, each time by a fresh hasher that md5_of fills and
 * finalises. The same digest must come out each time, so update has to carry a partly filled block
 * over to the next call.
 */
#include "core/md5.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string hex(const uint8_t* digest) {
  std::string out;
  // Two digits and the NUL that snprintf adds; the zero padding turns byte 0x0c into "0c", not
  // "c".
  char pair[3];
  for (size_t i = 0; i < cass::Md5::DIGEST_SIZE; ++i) {
    std::snprintf(pair, sizeof(pair), "%02x", digest[i]);
    out += pair;
  }
  return out;
}

// Feeds the input in pieces of the given size (0: all at once).
std::string md5_of(const std::string& input, size_t piece) {
  cass::Md5 md5;
  if (piece == 0) {
    md5.update(input.data(), input.size());
  } else {
    for (size_t pos = 0; pos < input.size(); pos += piece) {
      // The last piece is cut to what is left: 80 bytes in pieces of 63 go in as 63 and 17.
      md5.update(input.data() + pos, std::min(piece, input.size() - pos));
    }
  }
  uint8_t digest[cass::Md5::DIGEST_SIZE];
  md5.final(digest);
  return hex(digest);
}

struct Md5Case {
  std::string input;
  const char* digest;
};

// The test suite of RFC 1321, then lengths around the padding boundaries.
const Md5Case kCases[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
    {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
    {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
    {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
    {std::string(1000, 'a'), "cabe45dcc9ae5b66ba86600cca6b8ba8"},
};

TEST(Md5Test, MatchesTheReferenceDigestsWhateverThePieceSize) {
  for (const Md5Case& c : kCases) {
    // MD5 works on 64-byte blocks, so 63, 64 and 65 end just before, on and just after a block
    // boundary.
    for (size_t piece : {0, 1, 7, 63, 64, 65, 130}) {
      EXPECT_EQ(c.digest, md5_of(c.input, piece))
          << "length " << c.input.size() << " piece " << piece;
    }
  }
}

} // namespace
