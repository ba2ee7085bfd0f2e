// qor-sim: a simulated Cassandra-protocol cluster on 127.0.0.1 ... 127.0.0.N for tests and demos.
// Run `qor-sim --help` for the options; the control channel is described in control_server.hpp.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <sys/stat.h>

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
         "  --max-protocol V      highest protocol version the nodes accept (1-4, default 4;\n"
         "                        with --release-version: that release's own range)\n"
         "  --min-protocol V      lowest protocol version the nodes accept (1-4, default 3 as\n"
         "                        3.x serves; 2.x releases accept v1)\n"
         "  --partitioner CLASS   Murmur3Partitioner (default), RandomPartitioner or\n"
         "                        ByteOrderedPartitioner (short names are completed)\n"
         "  --auth MODE           none (default), password (PasswordAuthenticator) or qor\n"
         "                        (QorAuthenticator: PLAIN negotiation, then SASL PLAIN)\n"
         "  --username U          the one account of --auth (default cassandra)\n"
         "  --password P          its password (default cassandra)\n"
         "  --gssapi-keytab FILE  with --auth qor: also offer GSSAPI, accepting Kerberos logins\n"
         "                        with the service keys of that key table\n"
         "  --tls DIR             TLS on every node: a test CA, node certificates (SAN IP of the\n"
         "                        node and DNS localhost) and a client certificate are made at\n"
         "                        start and written to DIR as ca.pem, client.pem, client-key.pem\n"
         "  --tls-client-auth     nodes require a client certificate issued by that CA\n"
         "  --tls-key-password P  client-key.pem is AES-256 encrypted under P\n"
         "  --cluster-name NAME   cluster name (default qor-sim)\n"
         "  --log-limit N         request log entries kept per node (default 100000)\n"
         "  --ready-file PATH     write {\"port\":P,\"control_port\":C} to PATH once listening\n"
         "  --echo                answer EXECUTE and QUERY with values by one row of the values\n";
}

} // namespace

int main(int argc, char** argv) {
  int nodes = 1, port = 9042, control_port = 0, tokens = 1, max_protocol = 0, min_protocol = 0;
  bool demo = false, release_given = false, tls_client_auth = false;
  std::string auth = "none", username = "cassandra", password = "cassandra", tls_dir,
              tls_key_password, partitioner = "Murmur3Partitioner", gssapi_keytab;
  size_t log_limit = 100000;
  bool echo = false;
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
    else if (a == "--release-version") {
      release = value();
      release_given = true;
    } else if (a == "--max-protocol")
      max_protocol = std::atoi(value().c_str());
    else if (a == "--min-protocol")
      min_protocol = std::atoi(value().c_str());
    else if (a == "--partitioner")
      partitioner = value();
    else if (a == "--auth")
      auth = value();
    else if (a == "--username")
      username = value();
    else if (a == "--password")
      password = value();
    else if (a == "--gssapi-keytab")
      gssapi_keytab = value();
    else if (a == "--tls")
      tls_dir = value();
    else if (a == "--tls-client-auth")
      tls_client_auth = true;
    else if (a == "--tls-key-password")
      tls_key_password = value();
    else if (a == "--cluster-name")
      cluster_name = value();
    else if (a == "--log-limit")
      log_limit = std::strtoul(value().c_str(), nullptr, 10);
    else if (a == "--ready-file")
      ready_file = value();
    else if (a == "--echo")
      echo = true;
    else if (a == "--help" || a == "-h") {
      usage();
      return 0;
    } else {
      std::cerr << "qor-sim: unknown option " << a << "\n";
      usage();
      return 2;
    }
  }
  if (nodes < 1 || nodes > 9 || max_protocol < 0 || max_protocol > 4 || min_protocol < 0 ||
      min_protocol > 4 || tokens < 1 || port < 0 || port > 65535 ||
      (auth != "none" && auth != "password" && auth != "qor")) {
    std::cerr << "qor-sim: invalid option value\n";
    return 2;
  }
  if (partitioner.find('.') == std::string::npos)
    partitioner = "org.apache.cassandra.dht." + partitioner;
  qorsim::NodeConfig base =
      release_given ? qorsim::NodeConfig::for_release(release) : qorsim::NodeConfig{};
  base.release_version = release;
  if (max_protocol) base.max_protocol_version = max_protocol;
  if (min_protocol) base.min_protocol_version = min_protocol;
  if (base.min_protocol_version > base.max_protocol_version) {
    std::cerr << "qor-sim: no protocol version between --min-protocol " << base.min_protocol_version
              << " and --max-protocol " << base.max_protocol_version << " (release " << release
              << "; v1 and v2 need --release-version 2.x)\n";
    return 2;
  }
  base.data_center = dc;
  base.rack = rack;
  base.partitioner = partitioner;
  base.auth.mode = auth == "password" ? qorsim::AuthConfig::kPassword
                   : auth == "qor"    ? qorsim::AuthConfig::kQor
                                      : qorsim::AuthConfig::kNone;
  base.auth.username = username;
  base.auth.password = password;
  base.auth.gssapi.keytab = gssapi_keytab;
  base.echo_values = echo;

  // TLS material is made once; each node gets a certificate naming its own address.
  std::unique_ptr<qorsim::TestCa> ca;
  std::vector<std::shared_ptr<const qorsim::TlsConfig>> node_tls;
  if (!tls_dir.empty()) {
    try {
      ca = std::make_unique<qorsim::TestCa>();
      for (int i = 1; i <= 9; ++i) {
        qorsim::CertRequest req;
        req.common_name = "127.0.0." + std::to_string(i);
        req.ip_addresses = {req.common_name};
        req.dns_names = {"localhost"};
        qorsim::CertAndKey ck = ca->issue(req);
        auto tls = std::make_shared<qorsim::TlsConfig>();
        tls->cert_pem = ck.cert_pem;
        tls->key_pem = ck.key_pem;
        if (tls_client_auth) tls->client_ca_pem = ca->cert_pem();
        node_tls.push_back(tls);
      }
      qorsim::CertRequest client_req;
      client_req.common_name = "qor-sim client";
      qorsim::CertAndKey client = ca->issue(client_req, tls_key_password);
      ::mkdir(tls_dir.c_str(), 0700);
      auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream f(tls_dir + "/" + name, std::ios::trunc);
        f << text;
        return static_cast<bool>(f);
      };
      if (!write("ca.pem", ca->cert_pem()) || !write("client.pem", client.cert_pem) ||
          !write("client-key.pem", client.key_pem)) {
        std::cerr << "qor-sim: cannot write the TLS files into " << tls_dir << "\n";
        return 1;
      }
      ::chmod((tls_dir + "/client-key.pem").c_str(), 0600);
    } catch (const std::exception& e) {
      std::cerr << "qor-sim: TLS set-up failed: " << e.what() << "\n";
      return 1;
    }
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
        config.node_configs.assign(static_cast<size_t>(n), base);
        for (size_t i = 0; i < node_tls.size() && i < config.node_configs.size(); ++i)
          config.node_configs[i].tls = node_tls[i];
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
  std::cout << " port " << cport << ", control http://127.0.0.1:" << server.port() << "/status";
  if (base.auth.mode != qorsim::AuthConfig::kNone)
    std::cout << ", authenticator " << base.auth.class_name();
  if (!tls_dir.empty()) std::cout << ", TLS (CA in " << tls_dir << "/ca.pem)";
  std::cout << std::endl;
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
