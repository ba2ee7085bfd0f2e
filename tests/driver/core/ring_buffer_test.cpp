#include "core/ring_buffer.hpp"
#include "transport/tls/ring_buffer_bio.hpp"

#include <gtest/gtest.h>
#include <openssl/bio.h>

#include <string>
#include <vector>

namespace {

std::string pattern(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i)
    bytes[i] = static_cast<char>(i * 31 + 7);
  return bytes;
}

std::string read_all(cass::RingBuffer& ring) {
  std::string out(ring.length(), '\0');
  EXPECT_EQ(out.size(), ring.read(&out[0], out.size()));
  return out;
}

TEST(RingBufferTest, SpreadsOverSegmentsAndReadsInOrder) {
  cass::RingBuffer ring;
  std::string data = pattern(40000);
  ring.write(data.data(), data.size());
  EXPECT_EQ(40000u, ring.length());
  EXPECT_EQ(3u, ring.segment_count());

  std::vector<uv_buf_t> views;
  EXPECT_EQ(40000u - 100, ring.peek_views(100, &views));
  ASSERT_EQ(3u, views.size());
  std::string viewed;
  for (const uv_buf_t& v : views)
    viewed.append(v.base, v.len);
  EXPECT_EQ(data.substr(100), viewed);

  // Small reads across segment boundaries.
  std::string out;
  char chunk[1000];
  size_t n;
  while ((n = ring.read(chunk, sizeof(chunk))) > 0)
    out.append(chunk, n);
  EXPECT_EQ(data, out);
  EXPECT_EQ(0u, ring.length());
  EXPECT_EQ(0u, ring.read(chunk, sizeof(chunk)));
}

// Emptied segments are reused: writing and reading the same amount over and over does not grow
// the chain, and surplus segments are freed once read (one spare is kept).
TEST(RingBufferTest, ReusesAndFreesSegments) {
  cass::RingBuffer ring;
  std::string data = pattern(3 * cass::RingBuffer::SEGMENT_SIZE + 17);
  for (int i = 0; i < 10; ++i) {
    ring.write(data.data(), data.size());
    ASSERT_EQ(data, read_all(ring));
  }
  // The write head, its spare and the embedded segment at most.
  EXPECT_LE(ring.segment_count(), 3u);

  // Interleaved writes and partial reads keep the byte order.
  std::string expected;
  std::string got;
  for (int i = 0; i < 50; ++i) {
    std::string piece = pattern(5000 + i * 97);
    ring.write(piece.data(), piece.size());
    expected += piece;
    std::string part(7000, '\0');
    part.resize(ring.read(&part[0], part.size()));
    got += part;
  }
  got += read_all(ring);
  EXPECT_EQ(expected, got);
}

TEST(RingBufferTest, ReserveCommitFindAndReset) {
  cass::RingBuffer ring;
  size_t size = 0;
  char* space = ring.reserve(0, &size);
  EXPECT_EQ(cass::RingBuffer::SEGMENT_SIZE, size);
  space = ring.reserve(10, &size);
  EXPECT_EQ(10u, size);
  memcpy(space, "abc\ndef", 7);
  ring.commit(7);
  EXPECT_EQ(7u, ring.length());
  EXPECT_EQ(3u, ring.find('\n', 100));
  EXPECT_EQ(2u, ring.find('\n', 2)); // not within the limit: bytes searched
  EXPECT_EQ(7u, ring.find('x', 100));

  // A full write head hands out the next segment's space.
  std::string fill(cass::RingBuffer::SEGMENT_SIZE - 7, 'a');
  ring.write(fill.data(), fill.size());
  space = ring.reserve(0, &size);
  EXPECT_EQ(cass::RingBuffer::SEGMENT_SIZE, size);
  space[0] = 'z';
  ring.commit(1);
  EXPECT_EQ(cass::RingBuffer::SEGMENT_SIZE + 1, ring.length());
  EXPECT_EQ(cass::RingBuffer::SEGMENT_SIZE, ring.find('z', ring.length()));

  ring.reset();
  EXPECT_EQ(0u, ring.length());
  ring.write("x", 1);
  EXPECT_EQ("x", read_all(ring));
}

// The BIO as OpenSSL and PEM readers use it.
TEST(RingBufferBioTest, ReadWriteGetsAndControls) {
  cass::RingBuffer ring;
  BIO* bio = cass::RingBufferBio::create(&ring);
  ASSERT_NE(nullptr, bio);

  char buf[64];
  EXPECT_EQ(-1, BIO_read(bio, buf, sizeof(buf)));
  EXPECT_TRUE(BIO_should_retry(bio));
  EXPECT_TRUE(BIO_should_read(bio));
  EXPECT_EQ(1, BIO_eof(bio));

  EXPECT_EQ(5, BIO_write(bio, "line1", 5));
  EXPECT_EQ(1, BIO_puts(bio, "\n"));
  EXPECT_EQ(6, BIO_puts(bio, "line2\n"));
  EXPECT_EQ(12u, BIO_pending(bio));
  EXPECT_EQ(12u, BIO_ctrl_pending(bio));
  EXPECT_EQ(0, BIO_eof(bio));

  EXPECT_EQ(6, BIO_gets(bio, buf, sizeof(buf)));
  EXPECT_STREQ("line1\n", buf);
  EXPECT_EQ(3, BIO_gets(bio, buf, 4)); // limited by the buffer size
  EXPECT_STREQ("lin", buf);
  EXPECT_EQ(3, BIO_read(bio, buf, sizeof(buf)));
  EXPECT_EQ(0, memcmp(buf, "e2\n", 3));
  EXPECT_EQ(0, BIO_gets(bio, buf, sizeof(buf)));

  BIO_set_mem_eof_return(bio, 0);
  EXPECT_EQ(0, BIO_read(bio, buf, sizeof(buf)));
  EXPECT_FALSE(BIO_should_retry(bio));

  BIO_write(bio, "junk", 4);
  EXPECT_EQ(1, BIO_reset(bio));
  EXPECT_EQ(0u, ring.length());
  EXPECT_EQ(1, BIO_flush(bio));
  EXPECT_EQ(1, BIO_get_close(bio));
  BIO_set_close(bio, BIO_NOCLOSE);
  EXPECT_EQ(0, BIO_get_close(bio));
  BIO_free(bio);
}

} // namespace
