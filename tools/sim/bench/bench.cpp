// qor-sim-bench: request throughput of a running qor-sim on loopback, the simulator's own limit
// beside which bench/run.sh puts the driver's figures. Each connection keeps `depth` requests in
// flight (pipelined on distinct stream ids, a stream id is reused once its response arrived) for a
// fixed time; the figures are completed requests (and result rows) per second over all
// connections. It has its own tiny frame writer and reader so that it measures the simulator, not
// a shared codec.
//
//   qor-sim --port 0 --ready-file /tmp/ready.json &
//   qor-sim-bench --port <port> [--host 127.0.0.1] [--connections 4] [--depth 128] [--seconds 5]
//                 [--query "SELECT key FROM system.local WHERE key='local'"]
//                 [--prepare CQL [--bind int:N | int:A..B | text:S]... [--page-size N]]
//
// With --prepare each connection prepares CQL once and then sends EXECUTE with the bound values
// (an int range A..B takes the next value of the range for every request), asking for metadata to
// be skipped as a driver holding the prepared result metadata does.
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
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr uint8_t kOpError = 0x00, kOpStartup = 0x01, kOpQuery = 0x07, kOpResult = 0x08,
                  kOpPrepare = 0x09, kOpExecute = 0x0A;
constexpr uint32_t kMaxBody = 256u << 20; // the protocol's own frame limit

void put16(std::string& b, uint16_t v) {
  b.push_back(static_cast<char>(v >> 8));
  b.push_back(static_cast<char>(v));
}

void put32(std::string& b, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8)
    b.push_back(static_cast<char>(v >> s));
}

void put_frame(std::string& out, uint16_t stream, uint8_t opcode, const std::string& body) {
  out.push_back(4); // protocol v4 request
  out.push_back(0);
  put16(out, stream);
  out.push_back(static_cast<char>(opcode));
  put32(out, static_cast<uint32_t>(body.size()));
  out += body;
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

// One bound value: a fixed int, an int range walked one step per request, or a text.
struct Bind {
  bool is_text = false;
  std::string text;
  int64_t low = 0, high = 0;
};

Bind parse_bind(const std::string& arg) {
  Bind b;
  if (arg.rfind("text:", 0) == 0) {
    b.is_text = true;
    b.text = arg.substr(5);
    return b;
  }
  if (arg.rfind("int:", 0) != 0) throw std::invalid_argument("bad --bind " + arg);
  std::string range = arg.substr(4);
  size_t dots = range.find("..");
  b.low = std::stoll(range.substr(0, dots));
  b.high = dots == std::string::npos ? b.low : std::stoll(range.substr(dots + 2));
  if (b.high < b.low || b.low < INT32_MIN || b.high > INT32_MAX)
    throw std::invalid_argument("bad --bind " + arg);
  return b;
}

struct Options {
  std::string host = "127.0.0.1", query = "SELECT key FROM system.local WHERE key='local'";
  std::string prepare;
  std::vector<Bind> binds;
  int port = 9042, connections = 4, depth = 128, page_size = 0;
  double seconds = 5;
};

// The body of request number `n` (QUERY without values, or EXECUTE of the prepared id).
void request_body(std::string& b, const Options& o, const std::string& id, uint64_t n) {
  b.clear();
  if (id.empty()) {
    put32(b, static_cast<uint32_t>(o.query.size()));
    b += o.query;
    put16(b, 1); // consistency ONE
    b.push_back(0);
    return;
  }
  put16(b, static_cast<uint16_t>(id.size()));
  b += id;
  put16(b, 1);          // consistency ONE
  uint8_t flags = 0x02; // skip metadata
  if (!o.binds.empty()) flags |= 0x01;
  if (o.page_size > 0) flags |= 0x04;
  b.push_back(static_cast<char>(flags));
  if (!o.binds.empty()) {
    put16(b, static_cast<uint16_t>(o.binds.size()));
    for (const Bind& v : o.binds) {
      if (v.is_text) {
        put32(b, static_cast<uint32_t>(v.text.size()));
        b += v.text;
      } else {
        uint64_t span = static_cast<uint64_t>(v.high - v.low) + 1;
        put32(b, 4);
        put32(b,
              static_cast<uint32_t>(static_cast<int32_t>(v.low + static_cast<int64_t>(n % span))));
      }
    }
  }
  if (o.page_size > 0) put32(b, static_cast<uint32_t>(o.page_size));
}

// A bounds-checked reader over one response body.
struct Reader {
  const uint8_t* p;
  size_t left;
  bool ok = true;
  uint64_t take(size_t n) {
    if (!ok || left < n) {
      ok = false;
      return 0;
    }
    uint64_t v = 0;
    for (size_t i = 0; i < n; ++i)
      v = (v << 8) | p[i];
    p += n;
    left -= n;
    return v;
  }
  void skip(size_t n) {
    if (!ok || left < n) {
      ok = false;
      return;
    }
    p += n;
    left -= n;
  }
  void skip_string() { skip(static_cast<size_t>(take(2))); }
  void skip_option(int nesting = 0) {
    uint64_t type = take(2);
    if (!ok || nesting > 16) {
      ok = false;
      return;
    }
    if (type == 0x0000) {
      skip_string();
    } else if (type == 0x0020 || type == 0x0022) {
      skip_option(nesting + 1);
    } else if (type == 0x0021) {
      skip_option(nesting + 1);
      skip_option(nesting + 1);
    } else if (type == 0x0030) {
      skip_string();
      skip_string();
      for (uint64_t n = take(2); ok && n > 0; --n) {
        skip_string();
        skip_option(nesting + 1);
      }
    } else if (type == 0x0031) {
      for (uint64_t n = take(2); ok && n > 0; --n)
        skip_option(nesting + 1);
    }
  }
};

// Rows in a RESULT body of kind Rows, 0 for any other result.
uint64_t result_rows(const uint8_t* body, size_t length) {
  Reader r{body, length};
  if (r.take(4) != 2) return 0;
  uint64_t flags = r.take(4), columns = r.take(4);
  if (flags & 0x0002) { // has more pages: the paging state
    auto n = static_cast<int32_t>(r.take(4));
    if (n > 0) r.skip(static_cast<size_t>(n));
  }
  if (!(flags & 0x0004)) { // metadata present
    bool global = flags & 0x0001;
    if (global) {
      r.skip_string();
      r.skip_string();
    }
    for (uint64_t c = 0; r.ok && c < columns; ++c) {
      if (!global) {
        r.skip_string();
        r.skip_string();
      }
      r.skip_string();
      r.skip_option();
    }
  }
  uint64_t rows = r.take(4);
  return r.ok ? rows : 0;
}

// What a connection has seen come back.
struct Tally {
  uint64_t responses = 0, rows = 0, errors = 0;
  std::string last_error;
};

// Consumes the whole frames at the front of `buf`, appending their stream ids to `streams`.
// Returns false on a frame that is not a response of protocol v4 or is longer than kMaxBody.
bool consume(std::string& buf, std::vector<uint16_t>& streams, Tally& t, std::string* body_out) {
  size_t pos = 0;
  bool good = true;
  while (buf.size() - pos >= 9) {
    const auto* h = reinterpret_cast<const uint8_t*>(buf.data() + pos);
    uint32_t len = (uint32_t{h[5]} << 24) | (uint32_t{h[6]} << 16) | (uint32_t{h[7]} << 8) | h[8];
    if (h[0] != 0x84 || len > kMaxBody) {
      good = false;
      break;
    }
    if (buf.size() - pos - 9 < len) break;
    const uint8_t* body = h + 9;
    ++t.responses;
    if (h[4] == kOpError) {
      if (t.errors++ == 0) {
        Reader r{body, len};
        r.take(4);
        size_t n = static_cast<size_t>(r.take(2));
        if (r.ok && n <= r.left) t.last_error.assign(reinterpret_cast<const char*>(r.p), n);
      }
    } else if (h[4] == kOpResult) {
      t.rows += result_rows(body, len);
    }
    if (body_out) body_out->assign(reinterpret_cast<const char*>(body), len);
    streams.push_back(static_cast<uint16_t>((h[2] << 8) | h[3]));
    pos += 9 + len;
  }
  buf.erase(0, pos);
  return good;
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

// One connection of the load: its socket, its read buffer and what it has counted.
class Connection {
public:
  Connection(const Options& o, int index) : o_(o), index_(index) {}
  ~Connection() {
    if (fd_ >= 0) ::close(fd_);
  }

  // Connects, starts up and prepares; false (with `error`) on any failure.
  bool open(std::string& error) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(o_.port));
    if (fd_ < 0 || inet_pton(AF_INET, o_.host.c_str(), &addr.sin_addr) != 1) {
      error = "bad host " + o_.host;
      return false;
    }
    int one = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
      error =
          "cannot connect (is qor-sim running on " + o_.host + ":" + std::to_string(o_.port) + "?)";
      return false;
    }
    std::string out, body;
    put_frame(out, 0, kOpStartup, startup_body());
    if (!round_trip(out, body, error)) return false;
    if (o_.prepare.empty()) return true;
    std::string prepare;
    put32(prepare, static_cast<uint32_t>(o_.prepare.size()));
    prepare += o_.prepare;
    out.clear();
    put_frame(out, 0, kOpPrepare, prepare);
    if (!round_trip(out, body, error)) return false;
    Reader r{reinterpret_cast<const uint8_t*>(body.data()), body.size()};
    size_t n = r.take(4) == 4 ? static_cast<size_t>(r.take(2)) : 0;
    if (!r.ok || n == 0 || n > r.left) {
      error = "PREPARE gave no prepared id";
      return false;
    }
    id_.assign(reinterpret_cast<const char*>(r.p), n);
    return true;
  }

  // Keeps `depth` requests in flight until `deadline`, then collects what is still out.
  bool run(std::chrono::steady_clock::time_point deadline, std::string& error) {
    std::string out, body;
    std::vector<uint16_t> free_streams;
    for (int s = 0; s < o_.depth; ++s)
      free_streams.push_back(static_cast<uint16_t>(s));
    uint64_t outstanding = 0;
    bool sending = true;
    for (;;) {
      out.clear();
      for (uint16_t stream : free_streams) {
        request_body(body, o_, id_,
                     sent_++ * static_cast<uint64_t>(o_.connections) +
                         static_cast<uint64_t>(index_));
        put_frame(out, stream, id_.empty() ? kOpQuery : kOpExecute, body);
      }
      outstanding += free_streams.size();
      free_streams.clear();
      if (!out.empty() && !write_all(fd_, out)) {
        error = "send failed";
        return false;
      }
      if (outstanding == 0) return true;
      if (!read_some(free_streams, nullptr, error)) return false;
      outstanding -= free_streams.size();
      if (sending && std::chrono::steady_clock::now() >= deadline) sending = false;
      if (!sending) free_streams.clear();
    }
  }

  const Tally& tally() const { return tally_; }

private:
  bool read_some(std::vector<uint16_t>& streams, std::string* body, std::string& error) {
    char tmp[65536];
    ssize_t n = ::recv(fd_, tmp, sizeof tmp, 0);
    if (n <= 0) {
      error = "connection closed by the node";
      return false;
    }
    buf_.append(tmp, static_cast<size_t>(n));
    if (!consume(buf_, streams, tally_, body)) {
      error = "not a protocol v4 response of at most 256 MB";
      return false;
    }
    return true;
  }

  // Sends one set-up request and waits for its answer, which must not be an error.
  bool round_trip(const std::string& out, std::string& body, std::string& error) {
    if (!write_all(fd_, out)) {
      error = "send failed";
      return false;
    }
    std::vector<uint16_t> streams;
    while (streams.empty())
      if (!read_some(streams, &body, error)) return false;
    if (tally_.errors > 0) {
      error = "set-up request failed: " + tally_.last_error;
      return false;
    }
    tally_ = Tally{};
    return true;
  }

  const Options& o_;
  int index_;
  int fd_ = -1;
  std::string buf_, id_;
  uint64_t sent_ = 0;
  Tally tally_;
};

bool parse_options(int argc, char** argv, Options& o) {
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i], v = argv[i + 1];
    if (a == "--port")
      o.port = std::atoi(v.c_str());
    else if (a == "--host")
      o.host = v;
    else if (a == "--connections")
      o.connections = std::atoi(v.c_str());
    else if (a == "--depth")
      o.depth = std::atoi(v.c_str());
    else if (a == "--seconds")
      o.seconds = std::atof(v.c_str());
    else if (a == "--query")
      o.query = v;
    else if (a == "--prepare")
      o.prepare = v;
    else if (a == "--bind")
      o.binds.push_back(parse_bind(v));
    else if (a == "--page-size")
      o.page_size = std::atoi(v.c_str());
    else
      return false;
  }
  return argc % 2 == 1 && o.connections >= 1 && o.connections <= 1024 && o.depth >= 1 &&
         o.depth <= 32768 && o.seconds > 0 && o.seconds <= 600 && o.page_size >= 0 &&
         (o.binds.empty() || !o.prepare.empty());
}

} // namespace

int main(int argc, char** argv) {
  Options o;
  try {
    if (!parse_options(argc, argv, o)) throw std::invalid_argument("invalid arguments");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 2;
  }
  std::vector<std::unique_ptr<Connection>> connections;
  std::string error;
  for (int c = 0; c < o.connections; ++c) {
    connections.push_back(std::make_unique<Connection>(o, c));
    if (!connections.back()->open(error)) {
      std::fprintf(stderr, "qor-sim-bench: %s\n", error.c_str());
      return 1;
    }
  }
  std::atomic<bool> failed{false};
  auto t0 = std::chrono::steady_clock::now();
  auto deadline = t0 + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                           std::chrono::duration<double>(o.seconds));
  std::vector<std::thread> threads;
  std::vector<std::string> errors(connections.size());
  for (size_t c = 0; c < connections.size(); ++c)
    threads.emplace_back([&, c] {
      if (!connections[c]->run(deadline, errors[c])) failed = true;
    });
  for (auto& t : threads)
    t.join();
  double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  Tally total;
  for (auto& c : connections) {
    total.responses += c->tally().responses;
    total.rows += c->tally().rows;
    total.errors += c->tally().errors;
    if (total.last_error.empty()) total.last_error = c->tally().last_error;
  }
  for (const std::string& e : errors)
    if (!e.empty()) std::fprintf(stderr, "qor-sim-bench: %s\n", e.c_str());
  if (failed) return 1;
  std::printf("%llu requests in %.2f s on %d connection(s), depth %d: %.0f requests/s, %.0f "
              "rows/s (%llu errors)\n",
              static_cast<unsigned long long>(total.responses), elapsed, o.connections, o.depth,
              static_cast<double>(total.responses) / elapsed,
              static_cast<double>(total.rows) / elapsed,
              static_cast<unsigned long long>(total.errors));
  if (total.errors > 0) std::fprintf(stderr, "first error: %s\n", total.last_error.c_str());
  return total.errors ? 1 : 0;
}
