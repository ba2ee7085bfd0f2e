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
#include <vector>

#include "cluster.hpp"
#include "control_server.hpp"

namespace {

// Set by main from just after a successful start until run() returns, because a signal handler has
// no other way to reach the server. Null means there is nothing to stop.
qorsim::ControlServer* g_server = nullptr;

void on_signal(int) {
  // The null test covers a signal that arrives after main has cleared the pointer on its way out.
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

// The defaults are repeated in the text of usage(), so the two have to change together. Zero in
// max_protocol and min_protocol stands for not given and leaves the limit of the release in force.
struct Options {
  int nodes = 1, port = 9042, control_port = 0, tokens = 1, max_protocol = 0, min_protocol = 0;
  bool demo = false, release_given = false, tls_client_auth = false, echo = false;
  std::string auth = "none", username = "cassandra", password = "cassandra", tls_dir,
              tls_key_password, partitioner = "Murmur3Partitioner", gssapi_keytab;
  size_t log_limit = 100000;
  std::string dc = "dc1", rack = "rack1", release = "3.11.4", cluster_name = "qor-sim", ready_file;
};

// Text that does not begin with a number gives 0, which the range check in parse_options refuses
// for --nodes and --tokens. Reading stops at the first character that is no digit, so 12abc gives
// 12.
int number(const std::string& v) {
  return std::atoi(v.c_str());
}

// Every option: its name, and how it sets Options (from its value, when it takes one).
struct OptionSpec {
  const char* name;
  bool takes_value;
  // A plain function pointer is enough because the lambdas in kOptions capture nothing and convert
  // to it.
  void (*set)(Options& o, const std::string& value);
};

// parse_options looks the names up here, so a new option needs an entry in this table and its text
// in usage(). The setters only store what they are given; ranges are checked once the whole
// command line has been read.
const OptionSpec kOptions[] = {
    {"--nodes", true, [](Options& o, const std::string& v) { o.nodes = number(v); }},
    {"--port", true, [](Options& o, const std::string& v) { o.port = number(v); }},
    {"--control-port", true, [](Options& o, const std::string& v) { o.control_port = number(v); }},
    {"--demo", false, [](Options& o, const std::string&) { o.demo = true; }},
    {"--tokens", true, [](Options& o, const std::string& v) { o.tokens = number(v); }},
    {"--dc", true, [](Options& o, const std::string& v) { o.dc = v; }},
    {"--rack", true, [](Options& o, const std::string& v) { o.rack = v; }},
    {"--release-version", true,
     [](Options& o, const std::string& v) {
       o.release = v;
       // Remembered apart from the text, since typing the default release is not the same as
       // leaving it out: only a release that was given makes base_node_config take the protocol
       // range from for_release.
       o.release_given = true;
     }},
    {"--max-protocol", true, [](Options& o, const std::string& v) { o.max_protocol = number(v); }},
    {"--min-protocol", true, [](Options& o, const std::string& v) { o.min_protocol = number(v); }},
    {"--partitioner", true, [](Options& o, const std::string& v) { o.partitioner = v; }},
    {"--auth", true, [](Options& o, const std::string& v) { o.auth = v; }},
    {"--username", true, [](Options& o, const std::string& v) { o.username = v; }},
    {"--password", true, [](Options& o, const std::string& v) { o.password = v; }},
    {"--gssapi-keytab", true, [](Options& o, const std::string& v) { o.gssapi_keytab = v; }},
    {"--tls", true, [](Options& o, const std::string& v) { o.tls_dir = v; }},
    {"--tls-client-auth", false, [](Options& o, const std::string&) { o.tls_client_auth = true; }},
    {"--tls-key-password", true, [](Options& o, const std::string& v) { o.tls_key_password = v; }},
    {"--cluster-name", true, [](Options& o, const std::string& v) { o.cluster_name = v; }},
    {"--log-limit", true,
     [](Options& o, const std::string& v) { o.log_limit = std::strtoul(v.c_str(), nullptr, 10); }},
    {"--ready-file", true, [](Options& o, const std::string& v) { o.ready_file = v; }},
    {"--echo", false, [](Options& o, const std::string&) { o.echo = true; }},
};

// Reads the command line into `o`; returns the exit code when the program is to stop at once
// (--help, an unknown option, a missing or invalid value), -1 otherwise.
int parse_options(int argc, char** argv, Options* o) {
  // Options are applied from left to right, so a repeated one replaces its earlier value. An error
  // or --help returns at once, before the range check below.
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      usage();
      return 0;
    }
    const OptionSpec* spec = nullptr;
    for (const auto& s : kOptions) {
      if (a == s.name) spec = &s;
    }
    if (!spec) {
      std::cerr << "qor-sim: unknown option " << a << "\n";
      usage();
      return 2;
    }
    // Only the presence of a further argument is tested, not its form: after --dc, the next
    // argument becomes the name even if it starts with two dashes.
    if (spec->takes_value && i + 1 >= argc) {
      std::cerr << "qor-sim: " << a << " needs a value\n";
      return 2;
    }
    // The ++i steps over the value so that the loop does not read it as an option. With --nodes 3
    // --demo, i goes from 1 to 2 here and the loop continues with --demo at 3.
    spec->set(*o, spec->takes_value ? argv[++i] : "");
  }
  // Checked after the loop so that the order of the options does not matter. Zero passes for both
  // protocol limits because it means not given, and for the port because it asks for any free one.
  // The control port is not among the values tested here.
  if (o->nodes < 1 || o->nodes > 9 || o->max_protocol < 0 || o->max_protocol > 4 ||
      o->min_protocol < 0 || o->min_protocol > 4 || o->tokens < 1 || o->port < 0 ||
      o->port > 65535 || (o->auth != "none" && o->auth != "password" && o->auth != "qor")) {
    std::cerr << "qor-sim: invalid option value\n";
    return 2;
  }
  return -1;
}

// The configuration every node starts with; false when the protocol range is empty.
bool base_node_config(const Options& o, qorsim::NodeConfig* out) {
  // Three layers set the protocol range: the defaults of NodeConfig, then the range of a release
  // that was given, then the explicit limits. For a release whose own range is 1 to 2,
  // --max-protocol 3 widens it to 1 to 3.
  qorsim::NodeConfig base =
      o.release_given ? qorsim::NodeConfig::for_release(o.release) : qorsim::NodeConfig{};
  base.release_version = o.release;
  if (o.max_protocol) base.max_protocol_version = o.max_protocol;
  if (o.min_protocol) base.min_protocol_version = o.min_protocol;
  // Tested on the merged values, since one explicit limit can collide with a limit that came from
  // the release: --min-protocol 3 with a release that ends at 2 leaves nothing. `out` is not
  // written in that case.
  if (base.min_protocol_version > base.max_protocol_version) {
    std::cerr << "qor-sim: no protocol version between --min-protocol " << base.min_protocol_version
              << " and --max-protocol " << base.max_protocol_version << " (release " << o.release
              << "; v1 and v2 need --release-version 2.x)\n";
    return false;
  }
  // From here on nothing can fail, and these values are the same for all nodes; main adds the TLS
  // material per node later.
  base.data_center = o.dc;
  base.rack = o.rack;
  // A name with a dot counts as a full class name and is kept. RandomPartitioner has none and
  // becomes org.apache.cassandra.dht.RandomPartitioner.
  base.partitioner = o.partitioner.find('.') == std::string::npos
                         ? "org.apache.cassandra.dht." + o.partitioner
                         : o.partitioner;
  // The last branch stands for none alone, because parse_options has already refused any other
  // word.
  base.auth.mode = o.auth == "password" ? qorsim::AuthConfig::kPassword
                   : o.auth == "qor"    ? qorsim::AuthConfig::kQor
                                        : qorsim::AuthConfig::kNone;
  base.auth.username = o.username;
  base.auth.password = o.password;
  base.auth.gssapi.keytab = o.gssapi_keytab;
  base.echo_values = o.echo;
  *out = base;
  return true;
}

using NodeTls = std::vector<std::shared_ptr<const qorsim::TlsConfig>>;

// TLS material is made once; each node gets a certificate naming its own address, and the CA and
// a client certificate go to `o.tls_dir`. False (reported) on failure.
bool make_tls(const Options& o, NodeTls* node_tls) {
  // Certificate work reports failure by exception; the handler below turns that into a message and
  // false, so main can leave with exit code 1.
  try {
    qorsim::TestCa ca;
    // Nine certificates are made whatever --nodes says. The cluster factory in main receives its
    // node count as an argument, so a cluster of another size still finds a certificate for each
    // address up to 127.0.0.9.
    for (int i = 1; i <= 9; ++i) {
      qorsim::CertRequest req;
      req.common_name = "127.0.0." + std::to_string(i);
      // Clients that check the host compare it with these alternative names, so the address has to
      // appear here and not just as the common name.
      req.ip_addresses = {req.common_name};
      req.dns_names = {"localhost"};
      qorsim::CertAndKey ck = ca.issue(req);
      auto tls = std::make_shared<qorsim::TlsConfig>();
      tls->cert_pem = ck.cert_pem;
      tls->key_pem = ck.key_pem;
      // The same CA signs the client certificate made below, so the files written to the directory
      // are what a client needs to be accepted.
      if (o.tls_client_auth) tls->client_ca_pem = ca.cert_pem();
      node_tls->push_back(tls);
    }
    qorsim::CertRequest client_req;
    client_req.common_name = "qor-sim client";
    qorsim::CertAndKey client = ca.issue(client_req, o.tls_key_password);
    ::mkdir(o.tls_dir.c_str(), 0700);
    // Opening fails when the directory does not exist or cannot be written, so the result of mkdir
    // needs no check of its own; a directory left from an earlier run is reused and its files are
    // truncated.
    auto write = [&](const std::string& name, const std::string& text) {
      std::ofstream f(o.tls_dir + "/" + name, std::ios::trunc);
      f << text;
      return static_cast<bool>(f);
    };
    if (!write("ca.pem", ca.cert_pem()) || !write("client.pem", client.cert_pem) ||
        !write("client-key.pem", client.key_pem)) {
      std::cerr << "qor-sim: cannot write the TLS files into " << o.tls_dir << "\n";
      return false;
    }
    ::chmod((o.tls_dir + "/client-key.pem").c_str(), 0600);
    return true;
  } catch (const std::exception& e) {
    std::cerr << "qor-sim: TLS set-up failed: " << e.what() << "\n";
    return false;
  }
}

void install_signal_handlers() {
  struct sigaction sa;
  // Zeroing leaves sa_flags without SA_RESTART, so a blocking system call interrupted by SIGINT or
  // SIGTERM returns with EINTR instead of being resumed.
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = on_signal;
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
  // Without this, writing to a socket whose peer has gone would end the process; now the write
  // fails with an error that the caller can handle.
  std::signal(SIGPIPE, SIG_IGN);
}

// The start-up line, and the ready file (written whole under a temporary name, then renamed).
void announce(const Options& o, const qorsim::NodeConfig& base, qorsim::ControlServer& server) {
  // Asked from the cluster and not taken from the options: with --port 0 the real number is known
  // only after the nodes have been bound.
  int cport = server.cluster()->port();
  std::cout << "qor-sim: " << o.nodes << " node(s) on 127.0.0.1";
  if (o.nodes > 1) std::cout << "-127.0.0." << o.nodes;
  std::cout << " port " << cport << ", control http://127.0.0.1:" << server.port() << "/status";
  if (base.auth.mode != qorsim::AuthConfig::kNone)
    std::cout << ", authenticator " << base.auth.class_name();
  if (!o.tls_dir.empty()) std::cout << ", TLS (CA in " << o.tls_dir << "/ca.pem)";
  // endl flushes, so a parent process reading through a pipe sees the line while the simulator is
  // still running.
  std::cout << std::endl;
  if (!o.ready_file.empty()) {
    // The temporary name is in the same directory as the final one, which keeps the rename within
    // one file system. A reader that waits for the file to appear therefore does not find it half
    // written.
    std::string tmp = o.ready_file + ".tmp";
    {
      // The inner block ends the stream's life, and with it flushes and closes the file, before
      // the rename makes it visible.
      std::ofstream f(tmp);
      f << "{\"port\":" << cport << ",\"control_port\":" << server.port() << "}\n";
    }
    std::rename(tmp.c_str(), o.ready_file.c_str());
  }
}

} // namespace

int main(int argc, char** argv) {
  Options o;
  int exit_code = parse_options(argc, argv, &o);
  // Zero is a result too (--help), so the test is for anything that is not -1. Usage errors leave
  // with 2, failures to set up or listen with 1.
  if (exit_code >= 0) return exit_code;
  qorsim::NodeConfig base;
  if (!base_node_config(o, &base)) return 2;
  NodeTls node_tls;
  if (!o.tls_dir.empty() && !make_tls(o, &node_tls)) return 1;

  // The factory captures the options, base and node_tls by reference. They are declared before the
  // server and so outlive it, which keeps the factory usable as long as the server may call it.
  qorsim::ControlServer server(
      [&](int n, int p, std::string* error) -> std::unique_ptr<qorsim::Cluster> {
        qorsim::ClusterConfig config;
        config.nodes = n;
        config.port = p;
        config.tokens_per_node = o.tokens;
        config.cluster_name = o.cluster_name;
        config.log_limit = o.log_limit;
        config.demo_keyspace = o.demo;
        config.node_configs.assign(static_cast<size_t>(n), base);
        // Bounded by both sizes: node_tls is empty without --tls, and holds nine entries with it
        // while n may be smaller.
        for (size_t i = 0; i < node_tls.size() && i < config.node_configs.size(); ++i)
          config.node_configs[i].tls = node_tls[i];
        auto cluster = std::make_unique<qorsim::Cluster>(config);
        // A failed start drops the cluster and returns null, with the reason left in `error`.
        if (!cluster->start(error)) return nullptr;
        return cluster;
      });
  std::string error;
  if (!server.start(o.nodes, o.port, o.control_port, &error)) {
    std::cerr << "qor-sim: " << error << "\n";
    return 1;
  }
  // Set before the handlers are installed, so the first signal they catch already finds the
  // server.
  g_server = &server;
  install_signal_handlers();
  announce(o, base, server);
  server.run();
  // Cleared before the server is destroyed at the end of main, so a late signal does not reach a
  // dead object.
  g_server = nullptr;
  std::cout << "qor-sim: stopped" << std::endl;
  return 0;
}
