/*
 * Feeds server frames to ResponseMessage, the incremental decoder that turns bytes into a typed
 * response. Golden frames arrive whole, split, cut short and with corrupted lengths; hand-made
 * ones cover bad headers, flags, rejected bodies and body bytes written in place. decode returns
 * how many bytes it took, or -1 for a failed frame, and a message holds a single frame, so the
 * next one needs a new message. The body can also be filled through body_tail and commit_body, but
 * not before the header is in. Warnings are caught through the global g_logged and the
 * process-wide log callback.
 */
#include "golden_frames.hpp"
#include "protocol/response_message.hpp"
#include "response_walker.hpp"

#include "cass.h"
#include "core/logger.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using qor_test::BodyBuilder;
using qor_test::Bytes;
using qor_test::golden_responses;
using qor_test::GoldenResponse;
using qor_test::response_frame;

// The pointer is borrowed from the vector and goes stale when the vector grows or dies.
const char* as_chars(const Bytes& bytes) {
  return reinterpret_cast<const char*>(bytes.data());
}

// Feeds frame in chunks of the given sizes; every call must take its whole chunk.
std::unique_ptr<cass::ResponseMessage> feed(const Bytes& frame, const std::vector<size_t>& chunks) {
  std::unique_ptr<cass::ResponseMessage> message(new cass::ResponseMessage());
  size_t pos = 0;
  for (size_t chunk : chunks) {
    int64_t consumed = message->decode(as_chars(frame) + pos, chunk);
    EXPECT_EQ(static_cast<int64_t>(chunk), consumed) << "at offset " << pos;
    // After a mismatch pos no longer fits the decoder's position, so feeding stops here. The
    // caller sees it as a body that never became ready.
    if (consumed != static_cast<int64_t>(chunk)) break;
    pos += chunk;
  }
  return message;
}

// The order matters twice: split_name uses the value as an array index, and the RANDOM entries use
// theirs, 2 to 4, as the seed.
enum Split { WHOLE, BYTE_BY_BYTE, RANDOM_1, RANDOM_2, RANDOM_3 };

std::vector<size_t> chunks_for(Split split, size_t size) {
  std::vector<size_t> chunks;
  if (split == WHOLE) {
    chunks.push_back(size);
  } else if (split == BYTE_BY_BYTE) {
    chunks.assign(size, 1);
  } else {
    // A fixed seed makes a failing split come back on the next run with the same standard library.
    std::mt19937 random(static_cast<unsigned>(split));
    std::uniform_int_distribution<size_t> sizes(1, 11);
    for (size_t left = size; left > 0;) {
      // Sizes start at 1, so the loop always advances, and the last chunk is cut to what is left:
      // with 3 bytes left and a draw of 8 the chunk is 3. The chunks therefore add up to exactly
      // size.
      size_t chunk = std::min(left, sizes(random));
      chunks.push_back(chunk);
      left -= chunk;
    }
  }
  return chunks;
}

const char* split_name(Split split) {
  // Must stay in the order of Split, with one name for each entry.
  static const char* names[] = {"whole", "byte_by_byte", "random_1", "random_2", "random_3"};
  return names[split];
}

// Decodes one frame whole; the result of the single call.
int64_t decode_whole(const Bytes& frame, cass::ResponseMessage* message) {
  return message->decode(as_chars(frame), frame.size());
}

// The test parameter is an index into the golden table and not a copy of its entry; golden and
// golden_name look the entry up again.
std::vector<size_t> golden_indices() {
  std::vector<size_t> indices;
  for (size_t i = 0; i < golden_responses().size(); ++i)
    indices.push_back(i);
  return indices;
}

// The label becomes part of the test name, so googletest needs it to be unique and made of
// letters, digits and underscores. It also serves as a file name for the fuzz corpus.
std::string golden_name(const testing::TestParamInfo<size_t>& info) {
  return golden_responses()[info.param].label;
}

class GoldenFrameTest : public testing::TestWithParam<size_t> {
protected:
  // Returns a reference into the table, which therefore has to outlive the test.
  const GoldenResponse& golden() const { return golden_responses()[GetParam()]; }
};

TEST_P(GoldenFrameTest, DecodesTheSameHoweverTheBytesArrive) {
  const GoldenResponse& g = golden();
  Bytes frame = g.frame();
  for (Split split : {WHOLE, BYTE_BY_BYTE, RANDOM_1, RANDOM_2, RANDOM_3}) {
    SCOPED_TRACE(split_name(split));
    // Each way of splitting gets a new message, as a finished one takes no more bytes.
    std::unique_ptr<cass::ResponseMessage> message = feed(frame, chunks_for(split, frame.size()));
    // Stops the test on failure, because the checks below read through the response.
    ASSERT_TRUE(message->is_body_ready());
    ASSERT_FALSE(message->is_body_error());
    EXPECT_EQ(g.version, message->version());
    EXPECT_EQ(g.stream, message->stream());
    EXPECT_EQ(g.opcode, message->opcode());
    EXPECT_EQ(static_cast<int32_t>(g.body.size()), message->length());
    ASSERT_TRUE(message->response());
    EXPECT_EQ(g.opcode, message->response()->opcode());
    g.check(message->response().get());
    // Reads the decoded response through once more, beyond the values that g.check looks at.
    qor_test::walk_response(message->response().get());
  }
}

TEST_P(GoldenFrameTest, TwoFramesInOneBufferStopAtTheFirstFramesEnd) {
  const GoldenResponse& g = golden();
  Bytes first = g.frame();
  Bytes both = first;
  // Stream 9 marks the second frame, so the checks at the end can tell that it was decoded from
  // its own first byte.
  Bytes second = response_frame(g.version, 0, 9, cass::CQL_OPCODE_READY, Bytes());
  both.insert(both.end(), second.begin(), second.end());

  cass::ResponseMessage message;
  // The count must be the size of the first frame and not of the buffer: the caller uses it to
  // find where the next frame starts.
  EXPECT_EQ(static_cast<int64_t>(first.size()), decode_whole(both, &message));
  ASSERT_TRUE(message.is_body_ready());
  g.check(message.response().get());

  cass::ResponseMessage next;
  EXPECT_EQ(static_cast<int64_t>(second.size()),
            next.decode(as_chars(both) + first.size(), both.size() - first.size()));
  ASSERT_TRUE(next.is_body_ready());
  EXPECT_EQ(9, next.stream());
  EXPECT_EQ(cass::CQL_OPCODE_READY, next.response()->opcode());
}

// Every body cut short of what the decoder needs fails the frame cleanly.
TEST_P(GoldenFrameTest, EveryTruncatedBodyFails) {
  const GoldenResponse& g = golden();
  const Bytes& body = g.body.bytes();
  // Stops before g.needed, the number of body bytes the decoder has to see; a body cut at that
  // point or later may still decode.
  for (size_t length = 0; length < g.needed; ++length) {
    Bytes cut(body.begin(), body.begin() + static_cast<std::ptrdiff_t>(length));
    // The frame is built around the cut body, so its header announces the shorter length. The
    // decoder sees a complete frame with too little in it, and not one that waits for more bytes.
    Bytes frame = response_frame(g.version, g.flags, g.stream, g.opcode, cut);
    cass::ResponseMessage message;
    EXPECT_EQ(-1, decode_whole(frame, &message)) << "body cut to " << length << " bytes";
    EXPECT_TRUE(message.is_body_error());
    EXPECT_FALSE(message.is_body_ready());
  }
}

// Each length or count field set to -1, 0x7FFFFFFF (the widest positive value of its width) and
// one past what the body has left: the frame fails, except that a -1 [bytes] size is a legal
// null and that fields past what the decoder needs are not read; whatever decodes is then read
// through in full.
TEST_P(GoldenFrameTest, EveryCorruptLengthOrCountFails) {
  const GoldenResponse& g = golden();
  for (const BodyBuilder::Field& field : g.body.fields()) {
    // A field that starts at or after g.needed is not read by the decoder, so corrupting it need
    // not fail the frame.
    bool is_read = field.offset < g.needed;
    // Bytes that follow the field. In a body of 10 bytes a two-byte field at offset 2 has 10 - 2 -
    // 2 = 6 after it, so past_the_end sets it to 7.
    size_t after = g.body.size() - field.offset - static_cast<size_t>(field.width);
    const uint32_t widest = field.width == 4 ? 0x7FFFFFFFu : field.width == 2 ? 0x7FFFu : 0x7Fu;
    const uint32_t all_ones = field.width == 4 ? 0xFFFFFFFFu : field.width == 2 ? 0xFFFFu : 0xFFu;
    struct Corruption {
      const char* name;
      uint32_t value;
      // Lifts the demand for failure without demanding success: such a frame may go either way.
      bool may_decode;
    } corruptions[] = {{"minus_one", all_ones, field.negative_is_null || !is_read},
                       {"widest", widest, !is_read},
                       {"past_the_end", static_cast<uint32_t>(after + 1), !is_read}};
    for (const Corruption& c : corruptions) {
      SCOPED_TRACE(testing::Message() << "field at " << field.offset << " set to " << c.name);
      Bytes body = g.body.bytes();
      for (int i = 0; i < field.width; ++i) {
        // Written with the high byte first: for a width of 2 and the value 0x7FFF, i = 0 shifts by
        // 8 and stores 7F, and i = 1 shifts by 0 and stores FF.
        body[field.offset + static_cast<size_t>(i)] =
            static_cast<uint8_t>(c.value >> (8 * (field.width - 1 - i)));
      }
      Bytes frame = response_frame(g.version, g.flags, g.stream, g.opcode, body);
      cass::ResponseMessage message;
      int64_t result = decode_whole(frame, &message);
      if (!c.may_decode) {
        EXPECT_EQ(-1, result);
        EXPECT_TRUE(message.is_body_error());
      }
      // If a corrupted frame was accepted, reading it through must still stay within its body.
      if (message.is_body_ready()) qor_test::walk_response(message.response().get());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Responses, GoldenFrameTest, testing::ValuesIn(golden_indices()),
                         golden_name);

// Headers that fail before any body is read.
struct HeaderCase {
  const char* label;
  // Eight bytes for versions 1 and 2, whose stream id takes one byte, and nine from version 3.
  Bytes header;
};

class BadHeaderTest : public testing::TestWithParam<HeaderCase> {};

TEST_P(BadHeaderTest, FailsRightAfterTheHeader) {
  const Bytes& header = GetParam().header;
  // Whole, then byte by byte: the failure comes with the last header byte either way.
  cass::ResponseMessage whole;
  EXPECT_EQ(-1, whole.decode(as_chars(header), header.size()));
  EXPECT_FALSE(whole.is_body_ready());

  // A second message, because the first has already failed and would answer -1 to anything.
  cass::ResponseMessage bytes;
  int64_t result = 0;
  // Stops at the first negative result, so the -1 is still in result after the loop.
  for (size_t i = 0; i < header.size() && result >= 0; ++i) {
    result = bytes.decode(as_chars(header) + i, 1);
  }
  EXPECT_EQ(-1, result);
  // Once failed it stays failed.
  EXPECT_EQ(-1, bytes.decode(as_chars(header), 1));
}

// The first byte is the response bit 0x80 plus the version, so 0x84 is a version 4 response. The
// last four bytes are the body length, and the byte before them is the opcode. Cases about the
// version or the opcode keep the length at 0, so the length cannot be what fails them. 0x10000001
// is 256 MiB plus one byte, the smallest length over the limit.
const HeaderCase kBadHeaders[] = {
    {"version_0", {0x80, 0, 0, 0, 0x02, 0, 0, 0, 0}},
    {"version_0_without_response_bit", {0x00, 0, 0, 2, 0, 0, 0, 0}},
    {"version_5", {0x85, 0, 0, 0, 0x02, 0, 0, 0, 0}},
    {"version_127", {0xFF, 0, 0, 0, 0x02, 0, 0, 0, 0}},
    {"length_negative", {0x84, 0, 0, 0, 0x02, 0xFF, 0xFF, 0xFF, 0xFF}},
    {"length_int_min", {0x83, 0, 0, 0, 0x02, 0x80, 0, 0, 0}},
    {"length_over_256_mib", {0x84, 0, 0, 0, 0x02, 0x10, 0x00, 0x00, 0x01}},
    {"length_int_max_v2", {0x82, 0, 0, 0x02, 0x7F, 0xFF, 0xFF, 0xFF}},
    {"request_opcode_startup", {0x84, 0, 0, 0, 0x01, 0, 0, 0, 0}},
    {"request_opcode_query_v1", {0x81, 0, 0, 0x07, 0, 0, 0, 0}},
    {"unknown_opcode", {0x84, 0, 0, 0, 0x20, 0, 0, 0, 0}},
};

INSTANTIATE_TEST_SUITE_P(Frames, BadHeaderTest, testing::ValuesIn(kBadHeaders),
                         [](const testing::TestParamInfo<HeaderCase>& info) {
                           return std::string(info.param.label);
                         });

TEST(ResponseMessageTest, StreamIdsAreSignedAndTheResponseBitIsIgnored) {
  // The one-byte stream 0xFF has to be sign-extended to -1, just as the two-byte 0xFFFF is, while
  // 0x7F stays 127. The last two frames start with 0x04 and 0x01, without the response bit, and
  // still decode.
  struct Case {
    Bytes frame;
    int version;
    int16_t stream;
  } cases[] = {
      {{0x82, 0, 0xFF, 0x02, 0, 0, 0, 0}, 2, -1},
      {{0x83, 0, 0xFF, 0xFF, 0x02, 0, 0, 0, 0}, 3, -1},
      {{0x04, 0, 0x12, 0x34, 0x02, 0, 0, 0, 0}, 4, 0x1234},
      {{0x01, 0, 0x7F, 0x02, 0, 0, 0, 0}, 1, 127},
  };
  for (const Case& c : cases) {
    cass::ResponseMessage message;
    // A body length of 0 completes the frame with its header.
    EXPECT_EQ(static_cast<int64_t>(c.frame.size()), decode_whole(c.frame, &message));
    ASSERT_TRUE(message.is_body_ready());
    EXPECT_EQ(c.version, message.version());
    EXPECT_EQ(c.stream, message.stream());
  }
}

TEST(ResponseMessageTest, ACompleteMessageConsumesNothingMore) {
  Bytes frame = response_frame(4, 0, 1, cass::CQL_OPCODE_READY, Bytes());
  cass::ResponseMessage message;
  ASSERT_EQ(9, decode_whole(frame, &message));
  // A finished message answers 0 and not -1, so a caller can tell "nothing taken" from a failure.
  EXPECT_EQ(0, decode_whole(frame, &message));
  EXPECT_EQ(0, message.decode(as_chars(frame), 0));
}

TEST(ResponseMessageTest, TracingIdPrecedesWarningsAndCompressedBodiesFail) {
  // With both flags set the body holds the 16-byte tracing id, then the warnings, then the
  // response itself. If the warnings were read first, AB AB would be taken for a count of 43947
  // strings.
  Bytes body(16, 0xAB); // the tracing id
  BodyBuilder rest;
  rest.string_list({"w"}).string("Authenticator");
  body.insert(body.end(), rest.bytes().begin(), rest.bytes().end());
  Bytes frame = response_frame(4, cass::CASS_FLAG_TRACING | cass::CASS_FLAG_WARNING, 1,
                               cass::CQL_OPCODE_AUTHENTICATE, body);
  cass::ResponseMessage traced;
  ASSERT_EQ(static_cast<int64_t>(frame.size()), decode_whole(frame, &traced));
  // The static_cast relies on the opcode being AUTHENTICATE, which fixes the type of the response.
  EXPECT_EQ("Authenticator", static_cast<const cass::AuthenticateResponse*>(traced.response().get())
                                 ->class_name()
                                 .to_string());

  // The body is plain and would decode by itself, so the compression flag alone has to cause the
  // failure.
  Bytes compressed =
      response_frame(4, cass::CASS_FLAG_COMPRESSION, 1, cass::CQL_OPCODE_AUTHENTICATE,
                     BodyBuilder().string("Authenticator").bytes());
  cass::ResponseMessage message;
  EXPECT_EQ(-1, decode_whole(compressed, &message));
  EXPECT_TRUE(message.is_body_error());
}

// A header alone reserves no more than a small first piece of the body it announces; the body
// grows as its bytes arrive and ends at exactly the announced length.
TEST(ResponseMessageTest, BodyGrowsAsItsBytesArrive) {
  // Exactly the largest length the decoder accepts; one byte more is among the bad headers above.
  const int32_t announced = 256 * 1024 * 1024;
  Bytes header = {0x84, 0x00, 0x00, 0x01, 0x08};
  // Appends the length from the high byte down, with shifts of 24, 16, 8 and 0, which gives 10 00
  // 00 00.
  for (int shift = 24; shift >= 0; shift -= 8) {
    header.push_back(static_cast<uint8_t>((announced >> shift) & 0xFF));
  }
  cass::ResponseMessage stuck;
  // The nine header bytes are taken without an error, and the message then waits for its body.
  EXPECT_EQ(9, decode_whole(header, &stuck));
  ASSERT_TRUE(stuck.is_header_received());
  // The response object exists as soon as the header is in, since it owns the body buffer that the
  // rest of the frame fills.
  ASSERT_TRUE(stuck.response());
  EXPECT_LE(stuck.response()->body_size(), 1024u * 1024u);

  // A body several times the first piece, in uneven chunks, decodes as a whole one does.
  BodyBuilder body;
  body.count_short(5); // a SUPPORTED multimap of five long options
  for (int i = 0; i < 5; ++i) {
    body.string("OPTION_" + std::to_string(i));
    body.count_short(1);
    body.string(std::string(60000, static_cast<char>('a' + i)));
  }
  Bytes frame = response_frame(4, 0, 2, cass::CQL_OPCODE_SUPPORTED, body.bytes());
  std::vector<size_t> chunks;
  for (size_t left = frame.size(); left > 0;) {
    // The frame is 9 + 2 + 5 * 60014 = 300081 bytes, so four chunks of 70001 are followed by one
    // of 20077, and the chunk borders fall inside the long strings.
    size_t chunk = std::min(left, static_cast<size_t>(70001));
    chunks.push_back(chunk);
    left -= chunk;
  }
  std::unique_ptr<cass::ResponseMessage> message = feed(frame, chunks);
  ASSERT_TRUE(message->is_body_ready());
  EXPECT_EQ(frame.size() - 9, message->response()->body_size());
}

// The connection reads the rest of a large body straight into the body buffer (body_tail and
// commit_body) and everything else through decode; any mix of the two, across the buffer's
// growth, gives the body a single copy would.
TEST(ResponseMessageTest, BodyWrittenInPlaceMatchesACopiedOne) {
  BodyBuilder body;
  body.count_short(20); // SUPPORTED options of 60000 bytes: past the first piece of the body
  // Twenty options come to about 1.2 million bytes, more than the 1 MiB that bounds the first
  // piece in the test above, so the buffer has to grow while it is being filled.
  for (int i = 0; i < 20; ++i) {
    body.string("OPTION_" + std::to_string(i));
    body.count_short(1);
    body.string(std::string(60000, static_cast<char>('a' + i)));
  }
  Bytes frame = response_frame(4, 0, 2, cass::CQL_OPCODE_SUPPORTED, body.bytes());
  struct Mix {
    size_t copied; // bytes given to decode before each write in place
    size_t in_place; // most bytes written in place each time (0: all the room given)
  };
  // Copying 9 bytes ends exactly at the header, and 20 puts 11 body bytes through decode first.
  // The capped mixes take turns between the two ways, and the last one moves a single byte at a
  // time, so it also splits the header.
  for (Mix mix : {Mix{9, 0}, Mix{20, 0}, Mix{9, 65536}, Mix{70001, 100000}, Mix{1, 1}}) {
    SCOPED_TRACE("copied " + std::to_string(mix.copied) + ", in place " +
                 std::to_string(mix.in_place));
    cass::ResponseMessage message;
    // Starts at 1 so that the 0 checked below must have been written by body_tail.
    size_t room = 1;
    EXPECT_EQ(nullptr, message.body_tail(&room)); // no header yet
    EXPECT_EQ(0u, room);
    size_t pos = 0;
    while (pos < frame.size() && !message.is_body_error()) {
      size_t copied = std::min(mix.copied, frame.size() - pos);
      ASSERT_EQ(static_cast<int64_t>(copied), message.decode(as_chars(frame) + pos, copied));
      pos += copied;
      // Asked for anew each round, since the buffer grows between rounds and both the address and
      // the room can change.
      char* tail = message.body_tail(&room);
      if (tail == nullptr) {
        // A null tail has two meanings: with the header in, the body is complete; without it, more
        // bytes must go through decode first, as in the first rounds of the mix that copies one
        // byte at a time.
        if (message.is_header_received()) break; // the frame is complete
        continue;
      }
      // The room never reaches past this frame, so a read that fills it cannot take in bytes of
      // the next one.
      ASSERT_LE(room, frame.size() - pos);
      size_t n = mix.in_place == 0 ? room : std::min(room, mix.in_place);
      std::memcpy(tail, as_chars(frame) + pos, n);
      // The bytes copied into the tail count only once they are committed, and committing the last
      // of them decodes the body.
      ASSERT_EQ(static_cast<int64_t>(n), message.commit_body(n));
      pos += n;
    }
    ASSERT_TRUE(message.is_body_ready());
    EXPECT_EQ(frame.size(), pos);
    ASSERT_EQ(frame.size() - 9, message.response()->body_size());
    EXPECT_EQ(0, std::memcmp(as_chars(frame) + 9, message.response()->body_data(),
                             frame.size() - 9));
    EXPECT_EQ(nullptr, message.body_tail(&room));
    // Unlike decode, which answers 0 on a finished message, commit_body fails when no room was
    // handed out.
    EXPECT_EQ(-1, message.commit_body(0));
  }

  // Claiming more than the room given refuses the frame.
  cass::ResponseMessage message;
  ASSERT_EQ(9, message.decode(as_chars(frame), 9));
  size_t room = 0;
  char* tail = message.body_tail(&room);
  ASSERT_NE(nullptr, tail);
  // One byte more than offered is refused before it can count as body data, and the failure is
  // final: there is no more room and decode answers -1.
  EXPECT_EQ(-1, message.commit_body(room + 1));
  EXPECT_TRUE(message.is_body_error());
  EXPECT_EQ(nullptr, message.body_tail(&room));
  EXPECT_EQ(-1, message.decode(as_chars(frame) + 9, 1));
}

// Points at the vector of the running test and is null otherwise, in which case capture drops the
// message.
std::vector<std::string>* g_logged = nullptr;

void capture(const CassLogMessage* message, void*) {
  // Stores a copy of the text as a string, so it can be compared after the log call has returned.
  if (g_logged != nullptr) g_logged->push_back(message->message);
}

TEST(ResponseMessageTest, WarningsAreLogged) {
  std::vector<std::string> logged;
  g_logged = &logged;
  // The level has to let warnings through, or the callback would not be called for them.
  cass_log_set_level(CASS_LOG_WARN);
  cass_log_set_callback(capture, nullptr);
  Bytes frame = response_frame(4, cass::CASS_FLAG_WARNING, 1, cass::CQL_OPCODE_READY,
                               BodyBuilder().string_list({"first", "second"}).bytes());
  cass::ResponseMessage message;
  EXPECT_EQ(static_cast<int64_t>(frame.size()), decode_whole(frame, &message));
  // The default callback goes back in before g_logged is cleared and before the local vector dies,
  // so no later message can reach the dead vector.
  cass_log_set_callback(cass::Logger::default_callback, nullptr);
  g_logged = nullptr;
  EXPECT_EQ((std::vector<std::string>{"Server-side warning: first", "Server-side warning: second"}),
            logged);
}

struct BodyCase {
  const char* label;
  int version;
  int opcode;
  Bytes body;
};

// The headers are valid here, unlike in BadHeaderTest, so each failure has to come from decoding
// the body.
class RejectedBodyTest : public testing::TestWithParam<BodyCase> {};

TEST_P(RejectedBodyTest, FailsTheFrame) {
  const BodyCase& c = GetParam();
  Bytes frame = response_frame(c.version, 0, 1, c.opcode, c.body);
  cass::ResponseMessage message;
  EXPECT_EQ(-1, decode_whole(frame, &message));
  EXPECT_TRUE(message.is_body_error());
}

// Returns the bytes by value, so they outlive the temporary builder of the table entries below.
Bytes body_of(const BodyBuilder& builder) {
  return builder.bytes();
}

// Most entries are well formed except for one detail. An inet address must have 4 or 16 bytes, so
// 5 fails; the result kinds 0 and 6 lie just outside the valid 1 to 5. The two auth bodies could
// be read, but their opcodes do not exist in protocol 1. The two error bodies stop before a field
// that their error code requires.
const BodyCase kRejectedBodies[] = {
    {"event_unknown_type", 4, cass::CQL_OPCODE_EVENT,
     body_of(BodyBuilder().string("CLUSTER_CHANGE").string("UP").inet({127, 0, 0, 1}, 9042))},
    {"event_topology_updated", 4, cass::CQL_OPCODE_EVENT,
     body_of(BodyBuilder().string("TOPOLOGY_CHANGE").string("UPDATED").inet({127, 0, 0, 1}, 9042))},
    {"event_status_unknown", 4, cass::CQL_OPCODE_EVENT,
     body_of(BodyBuilder().string("STATUS_CHANGE").string("SIDEWAYS").inet({127, 0, 0, 1}, 9042))},
    {"event_inet_of_5_bytes", 4, cass::CQL_OPCODE_EVENT,
     body_of(BodyBuilder().string("STATUS_CHANGE").string("UP").inet({127, 0, 0, 1, 1}, 9042))},
    {"event_schema_unknown_change", 4, cass::CQL_OPCODE_EVENT,
     body_of(
         BodyBuilder().string("SCHEMA_CHANGE").string("RENAMED").string("KEYSPACE").string("ks"))},
    {"event_schema_unknown_target", 4, cass::CQL_OPCODE_EVENT,
     body_of(BodyBuilder().string("SCHEMA_CHANGE").string("CREATED").string("INDEX").string("ks"))},
    {"auth_challenge_v1", 1, cass::CQL_OPCODE_AUTH_CHALLENGE, body_of(BodyBuilder().bytes("t"))},
    {"auth_success_v1", 1, cass::CQL_OPCODE_AUTH_SUCCESS, body_of(BodyBuilder().bytes("t"))},
    {"result_kind_0", 4, cass::CQL_OPCODE_RESULT, body_of(BodyBuilder().int_(0))},
    {"result_kind_6", 4, cass::CQL_OPCODE_RESULT, body_of(BodyBuilder().int_(6))},
    {"error_unavailable_without_alive", 4, cass::CQL_OPCODE_ERROR,
     body_of(BodyBuilder().int_(0x1000).string("m").short_(1).int_(3))},
    {"error_unprepared_without_id", 4, cass::CQL_OPCODE_ERROR,
     body_of(BodyBuilder().int_(0x2500).string("m"))},
};

INSTANTIATE_TEST_SUITE_P(Bodies, RejectedBodyTest, testing::ValuesIn(kRejectedBodies),
                         [](const testing::TestParamInfo<BodyCase>& info) {
                           return std::string(info.param.label);
                         });

// Writes every golden frame into the fuzz corpus directory named by QOR_WRITE_FRAME_CORPUS;
// does nothing otherwise. Run once by hand when the golden table grows.
TEST(ResponseMessageTest, WritesFuzzCorpusWhenAsked) {
  const char* dir = std::getenv("QOR_WRITE_FRAME_CORPUS");
  // Without the variable the test passes and writes nothing.
  if (dir == nullptr) return;
  for (const GoldenResponse& g : golden_responses()) {
    Bytes frame = g.frame();
    // Binary mode keeps newline bytes in a frame unchanged on every platform. The directory must
    // already exist, as ofstream does not create it, and a file of the same label is overwritten.
    std::ofstream out(std::string(dir) + "/" + g.label, std::ios::binary);
    out.write(as_chars(frame), static_cast<std::streamsize>(frame.size()));
  }
}

} // namespace
