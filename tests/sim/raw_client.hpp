// A blocking test client that writes request frames by hand and reads whole response frames.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <chrono>
#include <string>

#include "protocol.hpp"

namespace qorsim_test {

// Speaks the CQL native protocol over one blocking IPv4 socket, plain or through TLS. The order is
// connect, optionally start_tls, then startup, after which call, or send and read, exchange
// frames. Received bytes collect in buf_, where read and read_raw both take from the front, so a
// frame may arrive in pieces or several at once. Responses are not matched to requests by stream:
// call returns whichever frame comes next. The free functions build a query body and decode error
// frames.
struct Frame {
  qorsim::FrameHeader header;
  qorsim::Bytes body;
  bool ok = false; // false: timed out or the connection closed
};

// Owns the socket and the TLS session and releases both on destruction. Copying is disabled
// because two owners would close the same descriptor.
class RawClient {
public:
  explicit RawClient(int version = 4) : version_(version) {}
  ~RawClient() { close(); }
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  // The host must be a numeric IPv4 address, since inet_pton does no name lookup. The socket stays
  // open after a failed connect until close is called.
  bool connect(const std::string& host, int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, host.c_str(), &a.sin_addr);
    int one = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  }

  void close() {
    // The session goes before the descriptor it uses. Both members are reset, so the destructor
    // can call this again after a test has closed the client.
    if (ssl_) SSL_free(ssl_);
    ssl_ = nullptr;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  // Runs a TLS handshake on the connected socket; afterwards every frame goes through TLS.
  bool start_tls(SSL_CTX* ctx, std::string* error = nullptr) {
    ssl_ = SSL_new(ctx);
    SSL_set_fd(ssl_, fd_);
    // Limits each blocking receive during the handshake to 5 seconds. The setting stays on the
    // socket afterwards.
    timeval tv{5, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    int rc = SSL_connect(ssl_);
    if (rc != 1) {
      if (error) {
        char buf[256] = "";
        unsigned long e = ERR_get_error();
        if (e) ERR_error_string_n(e, buf, sizeof buf);
        *error = buf;
      }
      // Clears what is left in the thread's OpenSSL error queue, then drops the session, so ssl_
      // stays null unless a handshake succeeded.
      ERR_clear_error();
      SSL_free(ssl_);
      ssl_ = nullptr;
      return false;
    }
    return true;
  }

  // Takes the version as an argument, so a test can build a frame for a version other than the
  // client's. From version 3 the stream id has two bytes, which makes the header 9 bytes instead
  // of 8.
  static qorsim::Bytes request(int version, uint8_t opcode, const qorsim::Bytes& body,
                               int16_t stream, uint8_t flags = 0) {
    qorsim::Bytes f;
    qorsim::Writer w(&f);
    w.byte(static_cast<uint8_t>(version));
    w.byte(flags);
    if (version >= 3)
      w.u16(static_cast<uint16_t>(stream));
    else
      w.byte(static_cast<uint8_t>(stream));
    w.byte(opcode);
    w.i32(static_cast<int32_t>(body.size()));
    w.raw(body);
    return f;
  }

  bool send_raw(const qorsim::Bytes& data) {
    size_t off = 0;
    while (off < data.size()) {
      // A write may take just part of the data, so the loop continues from off. MSG_NOSIGNAL makes
      // a closed peer an error return instead of a SIGPIPE that would end the test process.
      ssize_t n = ssl_ ? SSL_write(ssl_, data.data() + off, static_cast<int>(data.size() - off))
                       : ::send(fd_, data.data() + off, data.size() - off, MSG_NOSIGNAL);
      if (n <= 0) return false;
      off += static_cast<size_t>(n);
    }
    return true;
  }

  bool send(uint8_t opcode, const qorsim::Bytes& body, int16_t stream = 0, uint8_t flags = 0) {
    return send_raw(request(version_, opcode, body, stream, flags));
  }

  Frame read(int timeout_ms = 5000) {
    Frame f;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
      if (qorsim::read_header(buf_.data(), buf_.size(), &f.header)) {
        size_t hs = qorsim::header_size(f.header.version);
        // The header alone is not enough: a version 4 frame with a 20-byte body needs 29 bytes in
        // the buffer. Until then nothing is removed, so a later read can finish a frame that timed
        // out halfway.
        if (buf_.size() >= hs + f.header.length) {
          f.body = buf_.substr(hs, f.header.length);
          buf_.erase(0, hs + f.header.length);
          f.ok = true;
          return f;
        }
      }
      int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                      deadline - std::chrono::steady_clock::now())
                                      .count());
      if (left <= 0) return f;
      pollfd p{fd_, POLLIN, 0};
      // OpenSSL may hold decrypted bytes that poll cannot see on the socket. Waiting then could
      // time out although data is ready.
      if (!(ssl_ && SSL_pending(ssl_) > 0) && ::poll(&p, 1, left) <= 0) return f;
      char tmp[65536];
      ssize_t n = receive(tmp, sizeof tmp);
      if (n <= 0) {
        closed_ = true;
        return f;
      }
      buf_.append(tmp, static_cast<size_t>(n));
    }
  }

  // Up to `n` bytes as they come (buffered ones first), fewer when the connection closes or the
  // wait ends.
  qorsim::Bytes read_raw(size_t n, int timeout_ms = 5000) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (buf_.size() < n && !closed_) {
      int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                      deadline - std::chrono::steady_clock::now())
                                      .count());
      if (left <= 0) break;
      pollfd p{fd_, POLLIN, 0};
      if (!(ssl_ && SSL_pending(ssl_) > 0) && ::poll(&p, 1, left) <= 0) break;
      char tmp[65536];
      ssize_t got = receive(tmp, sizeof tmp);
      if (got <= 0) {
        closed_ = true;
        break;
      }
      buf_.append(tmp, static_cast<size_t>(got));
    }
    // substr returns fewer than n bytes when the buffer is short, so the erase uses the size
    // actually taken.
    qorsim::Bytes out = buf_.substr(0, n);
    buf_.erase(0, out.size());
    return out;
  }

  bool closed() const { return closed_; }
  SSL* ssl() const { return ssl_; }
  int fd() const { return fd_; }

  // Sends one request and reads the next frame.
  Frame call(uint8_t opcode, const qorsim::Bytes& body, int16_t stream = 0) {
    send(opcode, body, stream);
    return read();
  }

  // Succeeds on READY alone; a server that answers with an authentication request or an error
  // gives false.
  bool startup() {
    qorsim::Bytes body;
    qorsim::Writer(&body).string_map({{"CQL_VERSION", "3.0.0"}});
    Frame f = call(qorsim::kOpStartup, body);
    return f.ok && f.header.opcode == qorsim::kOpReady;
  }

  // Waits until the server closes the connection.
  bool wait_closed(int timeout_ms = 5000) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!closed_ && std::chrono::steady_clock::now() < deadline) {
      // Short reads let the deadline be checked often. Frames that arrive in the meantime are
      // discarded.
      Frame f = read(50);
      (void)f;
    }
    return closed_;
  }

  int version() const { return version_; }

private:
  ssize_t receive(char* buf, size_t n) {
    if (!ssl_) return ::recv(fd_, buf, n, 0);
    int r = SSL_read(ssl_, buf, static_cast<int>(n));
    // Empties the error queue so that an old entry does not affect how a later OpenSSL call is
    // judged.
    if (r <= 0) ERR_clear_error();
    return r;
  }

  SSL* ssl_ = nullptr;
  int version_;
  int fd_ = -1;
  // Set when a receive returns zero or less, and not by the client's own close.
  bool closed_ = false;
  // Received bytes not yet handed out: part of a frame, or several frames.
  qorsim::Bytes buf_;
};

// Body of a QUERY: the query, a consistency and flags (v2+); `extra` follows the flags.
inline qorsim::Bytes query_body(const std::string& q, int version, uint8_t flags = 0,
                                const qorsim::Bytes& extra = "") {
  qorsim::Bytes b;
  qorsim::Writer w(&b);
  w.long_string(q);
  // Consistency ONE. Version 1 ends here, without a flags byte.
  w.u16(1);
  if (version >= 2) w.byte(flags);
  w.raw(extra);
  return b;
}

// Returns -1 for a frame that is not an error or is too short to hold a code.
inline int32_t error_code(const Frame& f) {
  if (f.header.opcode != qorsim::kOpError || f.body.size() < 4) return -1;
  qorsim::Reader r(f.body);
  return r.i32();
}

inline std::string error_message(const Frame& f) {
  if (f.header.opcode != qorsim::kOpError) return "";
  qorsim::Reader r(f.body);
  // The code comes before the message and has to be read past first.
  r.i32();
  return r.string();
}

} // namespace qorsim_test
