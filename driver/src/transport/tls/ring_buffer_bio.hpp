// An OpenSSL BIO over a RingBuffer, so that TLS sessions read ciphertext from and write it to the
// driver's own segmented buffers instead of a socket. The BIO does not own the ring buffer.
#ifndef QOR_SSL_RING_BUFFER_BIO_HPP
#define QOR_SSL_RING_BUFFER_BIO_HPP

#include "core/ring_buffer.hpp"

#include <openssl/bio.h>

namespace cass {

class RingBufferBio {
public:
  // A new BIO over `ring`, or null when the library cannot make one. Reading an empty buffer
  // returns -1 and asks the caller to retry (unless the empty-read result is changed with
  // BIO_set_mem_eof_return).
  static BIO* create(RingBuffer* ring);

private:
  static BIO_METHOD* method();
  static void init_method();
  static int on_create(BIO* bio);
  static int on_destroy(BIO* bio);
  static int on_read(BIO* bio, char* out, int size);
  static int on_write(BIO* bio, const char* data, int size);
  static int on_puts(BIO* bio, const char* text);
  static int on_gets(BIO* bio, char* out, int size);
  static long on_ctrl(BIO* bio, int cmd, long num, void* ptr);
};

} // namespace cass

#endif
