// qor-sim-bench: QUERY throughput of a running qor-sim on loopback. Each connection keeps
// `depth` requests in flight (pipelined on distinct stream ids) for a fixed time; the figure is
// completed requests per second over all connections. It has its own tiny frame writer so that
// it measures the simulator, not a shared codec.
//
//   qor-sim --port 0 --ready-file /tmp/ready.json &
//   qor-sim-bench --port <port> [--host 127.0.0.1] [--connections 4] [--depth 128] [--seconds 5]
//                 [--query "SELECT key FROM system.local WHERE key='local'"]
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

void put16(std::string& b, uint16_t v) {
  b.push_back(static_cast<char>(v >> 8));
  b.push_back(static_cast<char>(v));
}

void put32(std::string& b, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8)
    b.push_back(static_cast<char>(v >> s));
}

std::string frame(uint16_t stream, uint8_t opcode, const std::string& body) {
  std::string f;
  f.push_back(4); // protocol v4 request
  f.push_back(0);
  put16(f, stream);
  f.push_back(static_cast<char>(opcode));
  put32(f, static_cast<uint32_t>(body.size()));
  return f + body;
}

std::string startup_body() {
  std::string b;
  put16(b, 1);
  put16(b, 11);
  b += "CQL_VERSION";
  put16(b, 5);
  b += "3.0.0";
  return b;
}

std::string query_body(const std::string& q) {
  std::string b;
  put32(b, static_cast<uint32_t>(q.size()));
  b += q;
  put16(b, 1); // consistency ONE
  b.push_back(0);
  return b;
}

bool write_all(int fd, const std::string& d) {
  size_t off = 0;
  while (off < d.size()) {
    ssize_t n = ::send(fd, d.data() + off, d.size() - off, MSG_NOSIGNAL);
    if (n <= 0) return false;
    off += static_cast<size_t>(n);
  }
  return true;
}

// Reads whole frames; returns the number of complete frames consumed from `buf`.
size_t consume(std::string& buf, uint64_t* errors) {
  size_t pos = 0, frames = 0;
  while (buf.size() - pos >= 9) {
    uint32_t len = 0;
    for (int i = 5; i < 9; ++i)
      len = (len << 8) | static_cast<uint8_t>(buf[pos + i]);
    if (buf.size() - pos < 9 + len) break;
    if (buf[pos + 4] == 0x00) ++*errors;
    pos += 9 + len;
    ++frames;
  }
  buf.erase(0, pos);
  return frames;
}

} // namespace

int main(int argc, char** argv) {
  std::string host = "127.0.0.1", query = "SELECT key FROM system.local WHERE key='local'";
  int port = 9042, connections = 4, depth = 128;
  double seconds = 5;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--port")
      port = std::atoi(argv[i + 1]);
    else if (a == "--host")
      host = argv[i + 1];
    else if (a == "--connections")
      connections = std::atoi(argv[i + 1]);
    else if (a == "--depth")
      depth = std::atoi(argv[i + 1]);
    else if (a == "--seconds")
      seconds = std::atof(argv[i + 1]);
    else if (a == "--query")
      query = argv[i + 1];
  }
  if (connections < 1 || depth < 1 || depth > 32768 || seconds <= 0 || seconds > 600) {
    std::fprintf(stderr, "invalid arguments\n");
    return 2;
  }
  std::atomic<uint64_t> done{0}, errors{0};
  std::atomic<bool> failed{false};
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  std::vector<std::thread> threads;
  auto t0 = std::chrono::steady_clock::now();
  for (int c = 0; c < connections; ++c) {
    threads.emplace_back([&] {
      int fd = ::socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in addr{};
      addr.sin_family = AF_INET;
      addr.sin_port = htons(static_cast<uint16_t>(port));
      inet_pton(AF_INET, host.c_str(), &addr.sin_addr);
      int one = 1;
      ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        failed = true;
        ::close(fd);
        return;
      }
      std::string buf;
      char tmp[65536];
      uint64_t errs = 0;
      write_all(fd, frame(0, 0x01, startup_body()));
      while (consume(buf, &errs) == 0) {
        ssize_t n = ::recv(fd, tmp, sizeof tmp, 0);
        if (n <= 0) {
          failed = true;
          ::close(fd);
          return;
        }
        buf.append(tmp, static_cast<size_t>(n));
      }
      std::string body = query_body(query);
      std::string batch;
      for (int s = 0; s < depth; ++s)
        batch += frame(static_cast<uint16_t>(s), 0x07, body);
      if (!write_all(fd, batch)) failed = true;
      uint64_t local = 0, outstanding = static_cast<uint64_t>(depth);
      bool sending = true;
      while (outstanding > 0 && !failed) {
        ssize_t n = ::recv(fd, tmp, sizeof tmp, 0);
        if (n <= 0) {
          failed = true;
          break;
        }
        buf.append(tmp, static_cast<size_t>(n));
        size_t got = consume(buf, &errs);
        local += got;
        outstanding -= got;
        if (sending && std::chrono::steady_clock::now() >= deadline) sending = false;
        if (sending && got > 0) {
          // refill as many as completed (stream ids are reused freely: responses are not matched)
          std::string more;
          for (size_t i = 0; i < got; ++i)
            more += frame(static_cast<uint16_t>(i % static_cast<size_t>(depth)), 0x07, body);
          if (!write_all(fd, more)) failed = true;
          outstanding += got;
        }
      }
      done += local;
      errors += errs;
      ::close(fd);
    });
  }
  for (auto& t : threads)
    t.join();
  double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  if (failed) {
    std::fprintf(stderr, "a connection failed (is qor-sim running on %s:%d?)\n", host.c_str(),
                 port);
    return 1;
  }
  std::printf(
      "%llu requests in %.2f s on %d connection(s), depth %d: %.0f requests/s (%llu errors)\n",
      static_cast<unsigned long long>(done.load()), elapsed, connections, depth,
      done.load() / elapsed, static_cast<unsigned long long>(errors.load()));
  return errors.load() ? 1 : 0;
}
