/*
 * Moves bytes between OpenSSL and a RingBuffer through a table of BIO callbacks. The table is
 * built once per process and shared, while each BIO carries its own BioState pointing at its ring.
 * create() makes the BIO, then attaches the ring, and from there the library drives the callbacks.
 * An empty ring is reported as a retry by default, so a handshake can pause until more ciphertext
 * arrives.
 */
#include "transport/tls/ring_buffer_bio.hpp"

#include <uv.h>

#include <cstring>

namespace cass {

namespace {

struct BioState {
  RingBuffer* ring;
  // What on_read returns for an empty ring: 0 reads as end of data, any other value goes out with
  // the retry flag set.
  int empty_read_result;
};

BioState* state_of(BIO* bio) {
  return static_cast<BioState*>(BIO_get_data(bio));
}

uv_once_t method_once = UV_ONCE_INIT;
BIO_METHOD* ring_buffer_method = nullptr;

} // namespace

BIO_METHOD* RingBufferBio::method() {
  uv_once(&method_once, init_method);
  return ring_buffer_method;
}

// The method lives until process end.
void RingBufferBio::init_method() {
  // A failure here is permanent: uv_once does not run this again, so ring_buffer_method stays null
  // and each later create() returns null.
  BIO_METHOD* m = BIO_meth_new(BIO_TYPE_MEM, "ring buffer");
  if (m == nullptr) return;
  if (BIO_meth_set_create(m, on_create) != 1 || BIO_meth_set_destroy(m, on_destroy) != 1 ||
      BIO_meth_set_read(m, on_read) != 1 || BIO_meth_set_write(m, on_write) != 1 ||
      BIO_meth_set_puts(m, on_puts) != 1 || BIO_meth_set_gets(m, on_gets) != 1 ||
      BIO_meth_set_ctrl(m, on_ctrl) != 1) {
    BIO_meth_free(m);
    return;
  }
  ring_buffer_method = m;
}

BIO* RingBufferBio::create(RingBuffer* ring) {
  BIO_METHOD* m = method();
  if (m == nullptr) return nullptr;
  BIO* bio = BIO_new(m);
  if (bio == nullptr) return nullptr;
  state_of(bio)->ring = ring;
  return bio;
}

int RingBufferBio::on_create(BIO* bio) {
  BioState* state = new BioState;
  state->ring = nullptr;
  state->empty_read_result = -1;
  BIO_set_data(bio, state);
  BIO_set_shutdown(bio, 1);
  // OpenSSL refuses to read or write through a BIO that is not marked initialised.
  BIO_set_init(bio, 1);
  return 1;
}

int RingBufferBio::on_destroy(BIO* bio) {
  if (bio == nullptr) return 0;
  delete state_of(bio);
  BIO_set_data(bio, nullptr);
  return 1;
}

int RingBufferBio::on_read(BIO* bio, char* out, int size) {
  BIO_clear_retry_flags(bio);
  BioState* state = state_of(bio);
  if (out == nullptr || size <= 0) return 0;
  int n = static_cast<int>(state->ring->read(out, static_cast<size_t>(size)));
  if (n == 0) {
    n = state->empty_read_result;
    // With this flag SSL_get_error reports SSL_ERROR_WANT_READ, which the session's check_error
    // does not count as a failure.
    if (n != 0) BIO_set_retry_read(bio);
  }
  return n;
}

int RingBufferBio::on_write(BIO* bio, const char* data, int size) {
  BIO_clear_retry_flags(bio);
  if (data == nullptr || size <= 0) return 0;
  state_of(bio)->ring->write(data, static_cast<size_t>(size));
  return size;
}

int RingBufferBio::on_puts(BIO* bio, const char* text) {
  return on_write(bio, text, static_cast<int>(strlen(text)));
}

int RingBufferBio::on_gets(BIO* bio, char* out, int size) {
  if (out == nullptr || size <= 0) return 0;
  RingBuffer* ring = state_of(bio)->ring;
  size_t limit = static_cast<size_t>(size - 1);
  // One byte is kept back for the terminator. With size 8 and "ab\ncd" buffered, limit is 7,
  // offset 2 and n 3, so out gets "ab\n" and 3 is returned.
  size_t offset = ring->find('\n', limit);
  // Up to and including the newline, when it is within the limit.
  size_t n = (offset < limit && offset < ring->length()) ? offset + 1 : offset;
  n = ring->read(out, n);
  out[n] = '\0';
  return static_cast<int>(n);
}

long RingBufferBio::on_ctrl(BIO* bio, int cmd, long num, void* ptr) {
  BioState* state = state_of(bio);
  switch (cmd) {
  case BIO_CTRL_RESET: state->ring->reset(); return 1;
  case BIO_CTRL_EOF: return state->ring->length() == 0 ? 1 : 0;
  case BIO_C_SET_BUF_MEM_EOF_RETURN: state->empty_read_result = static_cast<int>(num); return 1;
  case BIO_CTRL_INFO:
    if (ptr != nullptr) *static_cast<char**>(ptr) = nullptr;
    return static_cast<long>(state->ring->length());
  case BIO_CTRL_PENDING: return static_cast<long>(state->ring->length());
  case BIO_CTRL_GET_CLOSE: return BIO_get_shutdown(bio);
  case BIO_CTRL_SET_CLOSE: BIO_set_shutdown(bio, static_cast<int>(num)); return 1;
  // There is nothing to flush, but the answer must be 1: OpenSSL flushes during the handshake and
  // takes 0 as a failure.
  case BIO_CTRL_FLUSH:
  case BIO_CTRL_DUP: return 1;
  default: return 0;
  }
}

} // namespace cass
