/*
 * Runs a small blocking HTTP server around one simulated cluster. start() has the factory build
 * the cluster, then opens the wake pipe and the listening socket, and has to succeed before run()
 * is called. run() waits on both descriptors, reads one request per connection, passes it to
 * handle() and sends the JSON reply before closing. stop() ends that wait through the pipe, and
 * replace_cluster() swaps cluster_ while the listening socket stays open.
 */
#include "control_server.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "control_bodies.hpp"
#include "values.hpp"

namespace qorsim {

namespace {

const char* status_text(int code) {
  switch (code) {
  case 200: return "OK";
  case 400: return "Bad Request";
  case 404: return "Not Found";
  case 405: return "Method Not Allowed";
  case 409: return "Conflict";
  case 413: return "Payload Too Large";
  default: return "Internal Server Error";
  }
}

// send() may take only part of the data, so off counts what has gone out and the loop sends the
// rest.
bool write_all(int fd, const std::string& data) {
  size_t off = 0;
  while (off < data.size()) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error return; SIGPIPE would
    // otherwise end the process by default.
    ssize_t n = ::send(fd, data.data() + off, data.size() - off, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    off += static_cast<size_t>(n);
  }
  return true;
}

constexpr size_t kMaxRequest = 1 << 20;

struct HttpRequest {
  std::string method, path, body;
};

// The Content-Length of a request's header lines (0 when there is none); false when it is not a
// decimal number. Header names are matched whole and in any case.
bool body_length(const std::string& headers, size_t* length) {
  *length = 0;
  size_t at = headers.find("\r\n"); // past the request line
  while (at != std::string::npos) {
    size_t begin = at + 2;
    // The caller cuts the text before the blank line, so the last header has no line end after it;
    // npos then ends the loop.
    at = headers.find("\r\n", begin);
    std::string line =
        headers.substr(begin, at == std::string::npos ? std::string::npos : at - begin);
    size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string name = line.substr(0, colon);
    for (auto& ch : name)
      ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (name != "content-length") continue;
    size_t v = line.find_first_not_of(" \t", colon + 1);
    size_t e = line.find_last_not_of(" \t");
    // At most nine digits, so strtoul cannot overflow; an empty value is refused too.
    if (v == std::string::npos || e - v + 1 > 9) return false;
    std::string digits = line.substr(v, e - v + 1);
    if (digits.find_first_not_of("0123456789") != std::string::npos) return false;
    *length = std::strtoul(digits.c_str(), nullptr, 10);
  }
  return true;
}

// Reads one request from `fd`: 200 with `request` filled, 400 for a malformed request line or
// Content-Length, 413 when it is too large or ends early.
int read_request(int fd, HttpRequest* request) {
  std::string req;
  char buf[8192];
  size_t header_end = std::string::npos;
  size_t content_length = 0;
  for (;;) {
    if (header_end == std::string::npos) {
      header_end = req.find("\r\n\r\n");
      if (header_end != std::string::npos) {
        if (!body_length(req.substr(0, header_end), &content_length)) return 400;
      }
    }
    // With the blank line at offset 40 and a Content-Length of 5, the request is complete at 49
    // bytes: 40 + 4 + 5.
    if (header_end != std::string::npos && req.size() >= header_end + 4 + content_length) break;
    if (req.size() > kMaxRequest || content_length > kMaxRequest) return 413;
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n < 0 && errno == EINTR) continue;
    // Zero means the client closed its side; a negative result includes the receive timeout set in
    // run().
    if (n <= 0) {
      if (header_end != std::string::npos && req.size() >= header_end + 4 + content_length) break;
      return 413;
    }
    req.append(buf, static_cast<size_t>(n));
  }
  size_t sp1 = req.find(' ');
  size_t sp2 = sp1 == std::string::npos ? std::string::npos : req.find(' ', sp1 + 1);
  // Both spaces have to come before the blank line, or a space in the body could pass for the end
  // of the path.
  if (sp2 == std::string::npos || sp2 > header_end) return 400;
  request->method = req.substr(0, sp1);
  request->path = req.substr(sp1 + 1, sp2 - sp1 - 1);
  request->body = req.substr(header_end + 4, content_length);
  return 200;
}

} // namespace

ControlServer::ControlServer(Factory factory) : factory_(std::move(factory)) {}

ControlServer::~ControlServer() {
  if (listen_fd_ >= 0) ::close(listen_fd_);
  if (wake_pipe_[0] >= 0) ::close(wake_pipe_[0]);
  if (wake_pipe_[1] >= 0) ::close(wake_pipe_[1]);
  if (cluster_) cluster_->shutdown();
}

bool ControlServer::start(int nodes, int cluster_port, int port, std::string* error) {
  cluster_ = factory_(nodes, cluster_port, error);
  if (!cluster_) return false;
  // Non-blocking, so that the write in stop() cannot hang on a full pipe.
  if (::pipe2(wake_pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
    *error = std::string("pipe: ") + std::strerror(errno);
    return false;
  }
  listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int one = 1;
  ::setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listen_fd_, 16) != 0) {
    *error = "cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + std::strerror(errno);
    return false;
  }
  // Reads the bound address back, because with port 0 the kernel picks the port and addr still
  // holds 0.
  socklen_t len = sizeof addr;
  ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  return true;
}

// run() leaves the byte in the pipe, so a stop() that falls between its test of stopping_ and its
// poll() still makes that poll() return at once.
void ControlServer::stop() {
  stopping_ = true;
  if (wake_pipe_[1] >= 0) {
    char c = 1;
    ssize_t ignored = ::write(wake_pipe_[1], &c, 1);
    (void)ignored;
  }
}

void ControlServer::run() {
  while (!stopping_) {
    pollfd fds[2] = {{listen_fd_, POLLIN, 0}, {wake_pipe_[0], POLLIN, 0}};
    int rc = ::poll(fds, 2, -1);
    if (rc < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (fds[1].revents) break;
    if (!(fds[0].revents & POLLIN)) continue;
    int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    // Connections are served one after another, so a silent client would hold up the rest; after
    // five seconds without data recv() fails and the answer is 413.
    timeval tv{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    HttpRequest request;
    std::string response;
    int code = read_request(fd, &request);
    if (code == 200)
      code = handle(request.method, request.path, request.body, &response);
    else if (code == 400)
      response = "{\"error\":\"malformed request line or Content-Length\"}";
    else
      response = "{\"error\":\"request too large or incomplete\"}";
    std::string out =
        "HTTP/1.1 " + std::to_string(code) + " " + status_text(code) +
        "\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
        std::to_string(response.size()) + "\r\n\r\n" + response;
    write_all(fd, out);
    ::close(fd);
  }
  if (cluster_) cluster_->shutdown();
}

// The port is read while the old cluster exists, and that cluster is shut down and destroyed
// before the factory is given the same port. When the factory fails, cluster_ stays null.
bool ControlServer::replace_cluster(int nodes, std::string* error) {
  int port = cluster_->port();
  cluster_->shutdown();
  cluster_.reset();
  cluster_ = factory_(nodes, port, error);
  return cluster_ != nullptr;
}

} // namespace qorsim
