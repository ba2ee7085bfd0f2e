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

namespace qorsim {

namespace {

std::string json_str(const std::string& s) {
  std::string o = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      o.push_back('\\');
      o.push_back(static_cast<char>(c));
    } else if (c < 0x20) {
      char buf[8];
      snprintf(buf, sizeof buf, "\\u%04x", c);
      o += buf;
    } else {
      o.push_back(static_cast<char>(c));
    }
  }
  return o + "\"";
}

const char* status_text(int code) {
  switch (code) {
  case 200: return "OK";
  case 400: return "Bad Request";
  case 404: return "Not Found";
  case 405: return "Method Not Allowed";
  case 413: return "Payload Too Large";
  default: return "Internal Server Error";
  }
}

bool write_all(int fd, const std::string& data) {
  size_t off = 0;
  while (off < data.size()) {
    ssize_t n = ::send(fd, data.data() + off, data.size() - off, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    off += static_cast<size_t>(n);
  }
  return true;
}

constexpr size_t kMaxRequest = 1 << 20;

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
  socklen_t len = sizeof addr;
  ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  return true;
}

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
    timeval tv{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    std::string req;
    char buf[8192];
    size_t header_end = std::string::npos;
    size_t content_length = 0;
    bool ok = true;
    for (;;) {
      if (header_end == std::string::npos) {
        header_end = req.find("\r\n\r\n");
        if (header_end != std::string::npos) {
          std::string headers = req.substr(0, header_end);
          for (auto& ch : headers)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
          size_t cl = headers.find("content-length:");
          if (cl != std::string::npos)
            content_length = std::strtoul(headers.c_str() + cl + 15, nullptr, 10);
        }
      }
      if (header_end != std::string::npos && req.size() >= header_end + 4 + content_length) break;
      if (req.size() > kMaxRequest || content_length > kMaxRequest) {
        ok = false;
        break;
      }
      ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        ok = header_end != std::string::npos && req.size() >= header_end + 4 + content_length;
        break;
      }
      req.append(buf, static_cast<size_t>(n));
    }
    std::string body, response;
    int code = 400;
    if (ok) {
      size_t sp1 = req.find(' ');
      size_t sp2 = sp1 == std::string::npos ? std::string::npos : req.find(' ', sp1 + 1);
      if (sp2 != std::string::npos) {
        std::string method = req.substr(0, sp1);
        std::string path = req.substr(sp1 + 1, sp2 - sp1 - 1);
        body = req.substr(header_end + 4, content_length);
        code = handle(method, path, body, &response);
      } else {
        response = "{\"error\":\"malformed request line\"}";
      }
    } else {
      code = 413;
      response = "{\"error\":\"request too large or incomplete\"}";
    }
    std::string out =
        "HTTP/1.1 " + std::to_string(code) + " " + status_text(code) +
        "\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
        std::to_string(response.size()) + "\r\n\r\n" + response;
    write_all(fd, out);
    ::close(fd);
  }
  if (cluster_) cluster_->shutdown();
}

int ControlServer::handle(const std::string& method, const std::string& path,
                          const std::string& body, std::string* response) {
  auto err = [&](int code, const std::string& msg) {
    *response = "{\"error\":" + json_str(msg) + "}";
    return code;
  };
  if (path == "/status" && method == "GET") {
    std::string o = "{\"port\":" + std::to_string(cluster_->port()) + ",\"nodes\":[";
    for (int i = 1; i <= cluster_->size(); ++i) {
      o += (i > 1 ? "," : "") + std::string("{\"node\":") + std::to_string(i) +
           ",\"address\":" + json_str(cluster_->address(i)) +
           ",\"running\":" + (cluster_->is_running(i) ? "true" : "false") +
           ",\"connections\":" + std::to_string(cluster_->connection_count(i)) +
           ",\"accepted\":" + std::to_string(cluster_->accepted_count(i)) + "}";
    }
    *response = o + "]}";
    return 200;
  }
  if (path == "/shutdown" && method == "POST") {
    stop();
    *response = "{\"ok\":true}";
    return 200;
  }
  if (path == "/cluster" && method == "POST") {
    size_t at = body.find("\"nodes\"");
    int nodes = 0;
    if (at != std::string::npos) {
      size_t colon = body.find(':', at);
      if (colon != std::string::npos) nodes = std::atoi(body.c_str() + colon + 1);
    }
    if (nodes < 1 || nodes > 9) return err(400, "body must be {\"nodes\": N} with N from 1 to 9");
    int port = cluster_->port();
    cluster_->shutdown();
    cluster_.reset();
    std::string e;
    cluster_ = factory_(nodes, port, &e);
    if (!cluster_) {
      stop();
      return err(500, "cannot start the new cluster: " + e);
    }
    return handle("GET", "/status", "", response);
  }
  if (path == "/query" && method == "POST") {
    try {
      Result r = cluster_->execute(body);
      static const char* kinds[] = {"",         "void",         "rows", "set_keyspace",
                                    "prepared", "schema_change"};
      *response = std::string("{\"kind\":\"") + kinds[r.kind] +
                  "\",\"rows\":" + std::to_string(r.rows.size()) + "}";
      return 200;
    } catch (const CqlError& e) {
      *response = "{\"error\":" + json_str(e.message) + ",\"code\":" + std::to_string(e.code) + "}";
      return 400;
    }
  }
  if (path.compare(0, 7, "/nodes/") == 0) {
    char* end = nullptr;
    long n = std::strtol(path.c_str() + 7, &end, 10);
    std::string rest = end ? end : "";
    if (n < 1 || n > cluster_->size()) return err(404, "no such node");
    int node = static_cast<int>(n);
    if (rest == "/stop" && method == "POST") {
      cluster_->stop_node(node);
      return handle("GET", "/status", "", response);
    }
    if (rest == "/start" && method == "POST") {
      std::string e;
      if (!cluster_->start_node(node, &e)) return err(500, e);
      return handle("GET", "/status", "", response);
    }
    if ((rest == "/log" || rest.compare(0, 16, "/log?connection=") == 0) && method == "GET") {
      std::string o = "[";
      bool first = true;
      auto entries = rest == "/log"
                         ? cluster_->log(node)
                         : cluster_->log(node, std::strtoull(rest.c_str() + 16, nullptr, 10));
      for (const auto& entry : entries) {
        o += (first ? "" : ",") + log_entry_json(entry);
        first = false;
      }
      *response = o + "]";
      return 200;
    }
    if (rest == "/log" && method == "DELETE") {
      cluster_->clear_log(node);
      *response = "{\"ok\":true}";
      return 200;
    }
  }
  return err(404, "unknown endpoint " + method + " " + path);
}

} // namespace qorsim
