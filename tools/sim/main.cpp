// qor-sim: a simulated Cassandra-protocol cluster on 127.0.0.1 ... 127.0.0.N for tests and demos.
// Run `qor-sim --help` for the options; the control channel is described in control_server.hpp.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "cluster.hpp"
#include "control_server.hpp"

namespace {

qorsim::ControlServer* g_server = nullptr;

void on_signal(int) {
  if (g_server) g_server->stop();
}

void usage() {
  std::cout
      << "usage: qor-sim [options]\n"
         "  --nodes N             nodes 127.0.0.1..127.0.0.N (1-9, default 1)\n"
         "  --port P              native protocol port of every node (default 9042; 0 = any free "
         "port)\n"
         "  --control-port C      HTTP control port on 127.0.0.1 (default 0 = any free port)\n"
         "  --demo                create the demo keyspace qor_demo\n"
         "  --tokens T            tokens per node (default 1)\n"
         "  --dc NAME             data center of every node (default dc1)\n"
         "  --rack NAME           rack of every node (default rack1)\n"
         "  --release-version V   release version the nodes report (default 3.11.4)\n"
         "  --max-protocol V      highest protocol version the nodes accept (1-4, default 4)\n"
         "  --cluster-name NAME   cluster name (default qor-sim)\n"
         "  --log-limit N         request log entries kept per node (default 100000)\n"
         "  --ready-file PATH     write {\"port\":P,\"control_port\":C} to PATH once listening\n";
}

} // namespace

int main(int argc, char** argv) {
  int nodes = 1, port = 9042, control_port = 0, tokens = 1, max_protocol = 4;
  bool demo = false;
  size_t log_limit = 100000;
  std::string dc = "dc1", rack = "rack1", release = "3.11.4", cluster_name = "qor-sim", ready_file;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::cerr << "qor-sim: " << a << " needs a value\n";
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--nodes")
      nodes = std::atoi(value().c_str());
    else if (a == "--port")
      port = std::atoi(value().c_str());
    else if (a == "--control-port")
      control_port = std::atoi(value().c_str());
    else if (a == "--demo")
      demo = true;
    else if (a == "--tokens")
      tokens = std::atoi(value().c_str());
    else if (a == "--dc")
      dc = value();
    else if (a == "--rack")
      rack = value();
    else if (a == "--release-version")
      release = value();
    else if (a == "--max-protocol")
      max_protocol = std::atoi(value().c_str());
    else if (a == "--cluster-name")
      cluster_name = value();
    else if (a == "--log-limit")
      log_limit = std::strtoul(value().c_str(), nullptr, 10);
    else if (a == "--ready-file")
      ready_file = value();
    else if (a == "--help" || a == "-h") {
      usage();
      return 0;
    } else {
      std::cerr << "qor-sim: unknown option " << a << "\n";
      usage();
      return 2;
    }
  }
  if (nodes < 1 || nodes > 9 || max_protocol < 1 || max_protocol > 4 || tokens < 1 || port < 0 ||
      port > 65535) {
    std::cerr << "qor-sim: invalid option value\n";
    return 2;
  }

  qorsim::ControlServer server(
      [&](int n, int p, std::string* error) -> std::unique_ptr<qorsim::Cluster> {
        qorsim::ClusterConfig config;
        config.nodes = n;
        config.port = p;
        config.tokens_per_node = tokens;
        config.cluster_name = cluster_name;
        config.log_limit = log_limit;
        config.demo_keyspace = demo;
        qorsim::NodeConfig node;
        node.data_center = dc;
        node.rack = rack;
        node.release_version = release;
        node.max_protocol_version = max_protocol;
        config.node_configs.assign(static_cast<size_t>(n), node);
        auto cluster = std::make_unique<qorsim::Cluster>(config);
        if (!cluster->start(error)) return nullptr;
        return cluster;
      });
  std::string error;
  if (!server.start(nodes, port, control_port, &error)) {
    std::cerr << "qor-sim: " << error << "\n";
    return 1;
  }
  g_server = &server;
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = on_signal;
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
  std::signal(SIGPIPE, SIG_IGN);

  int cport = server.cluster()->port();
  std::cout << "qor-sim: " << nodes << " node(s) on 127.0.0.1";
  if (nodes > 1) std::cout << "-127.0.0." << nodes;
  std::cout << " port " << cport << ", control http://127.0.0.1:" << server.port() << "/status"
            << std::endl;
  if (!ready_file.empty()) {
    std::string tmp = ready_file + ".tmp";
    {
      std::ofstream f(tmp);
      f << "{\"port\":" << cport << ",\"control_port\":" << server.port() << "}\n";
    }
    std::rename(tmp.c_str(), ready_file.c_str());
  }
  server.run();
  g_server = nullptr;
  std::cout << "qor-sim: stopped" << std::endl;
  return 0;
}
