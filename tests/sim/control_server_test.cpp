// The control channel of the qor-sim binary, through its request handler and over HTTP.
#include <gtest/gtest.h>

#include <thread>

#include "control_server.hpp"
#include "raw_client.hpp"

using namespace qorsim;

namespace {

std::unique_ptr<Cluster> make_cluster(int nodes, int port, std::string* error) {
  ClusterConfig config;
  config.nodes = nodes;
  config.port = port;
  config.demo_keyspace = true;
  auto c = std::make_unique<Cluster>(config);
  if (!c->start(error)) return nullptr;
  return c;
}

std::string http(int port, const std::string& method, const std::string& path,
                 const std::string& body = "") {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return "";
  }
  std::string req = method + " " + path +
                    " HTTP/1.1\r\nHost: x\r\nContent-Length: " + std::to_string(body.size()) +
                    "\r\n\r\n" + body;
  ::send(fd, req.data(), req.size(), MSG_NOSIGNAL);
  std::string out;
  char buf[4096];
  ssize_t n;
  while ((n = ::recv(fd, buf, sizeof buf, 0)) > 0)
    out.append(buf, static_cast<size_t>(n));
  ::close(fd);
  return out;
}

TEST(ControlServer, DrivesTheClusterAndShutsDown) {
  ControlServer server(make_cluster);
  std::string error;
  ASSERT_TRUE(server.start(2, 0, 0, &error)) << error;
  std::thread serving([&] { server.run(); });

  std::string status = http(server.port(), "GET", "/status");
  EXPECT_NE(status.find("200 OK"), std::string::npos);
  EXPECT_NE(status.find("\"address\":\"127.0.0.2\""), std::string::npos);

  std::string r;
  EXPECT_EQ(server.handle("POST", "/nodes/2/stop", "", &r), 200);
  EXPECT_NE(r.find("\"node\":2,\"address\":\"127.0.0.2\",\"running\":false"), std::string::npos)
      << r;
  EXPECT_EQ(server.handle("POST", "/nodes/2/start", "", &r), 200);
  EXPECT_NE(r.find("\"node\":2,\"address\":\"127.0.0.2\",\"running\":true"), std::string::npos)
      << r;
  EXPECT_EQ(server.handle("POST", "/nodes/7/stop", "", &r), 404);
  EXPECT_EQ(server.handle("GET", "/nope", "", &r), 404);

  EXPECT_EQ(server.handle("POST", "/query", "SELECT * FROM qor_demo.users", &r), 200)
      << "the demo keyspace is served";
  EXPECT_NE(r.find("\"rows\":3"), std::string::npos) << r;
  EXPECT_EQ(server.handle("POST", "/query", "SELECT * FROM nope.t", &r), 400);
  EXPECT_NE(r.find("\"code\":8704"), std::string::npos) << r;

  {
    qorsim_test::RawClient c;
    ASSERT_TRUE(c.connect("127.0.0.1", server.cluster()->port()));
    ASSERT_TRUE(c.startup());
  }
  EXPECT_EQ(server.handle("GET", "/nodes/1/log", "", &r), 200);
  EXPECT_NE(r.find("\"opcode\":\"STARTUP\""), std::string::npos) << r;
  EXPECT_EQ(server.handle("GET", "/nodes/1/log?connection=999", "", &r), 200);
  EXPECT_EQ(r, "[]");
  EXPECT_EQ(server.handle("DELETE", "/nodes/1/log", "", &r), 200);
  EXPECT_EQ(server.handle("GET", "/nodes/1/log", "", &r), 200);
  EXPECT_EQ(r, "[]");

  int port = server.cluster()->port();
  std::string replaced = http(server.port(), "POST", "/cluster", "{\"nodes\": 3}");
  EXPECT_NE(replaced.find("127.0.0.3"), std::string::npos) << replaced;
  EXPECT_EQ(server.cluster()->port(), port) << "a new cluster keeps the port";
  EXPECT_EQ(server.handle("POST", "/cluster", "{}", &r), 400);

  EXPECT_NE(http(server.port(), "POST", "/shutdown").find("200 OK"), std::string::npos);
  serving.join();
}

} // namespace
