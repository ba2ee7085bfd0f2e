// What the transport layer reads of a cluster's configuration: ConnectionSettings for one
// connection and PoolSettings for the pool of one IO worker to one host. Config holds one
// PoolSettings (with the ConnectionSettings inside it) and its setters write into it, so a
// connection or a pool never sees the policies and lists that only the session needs.
//
// Ownership: the settings share the TLS context and the authentication provider with the
// configuration they were copied from. A connection and a pool keep a reference to the settings
// they were made with; the owner of those settings (the session's copy of the configuration, or
// a test) outlives them.
//
// The defaults here are the configuration's defaults.
#ifndef QOR_SETTINGS_HPP
#define QOR_SETTINGS_HPP

#include "transport/auth.hpp"
#include "transport/tls/ssl.hpp"

namespace cass {

struct ConnectionSettings {
  // The version the control connection tries first; the pools use the one it settled.
  int protocol_version = 4;
  // Bounds the TCP connect and the start-up exchange; a pool's queued request waits as long.
  unsigned connect_timeout_ms = 5000;
  // The default for requests that set none; 0 = no request timeout.
  unsigned request_timeout_ms = 12000;
  bool tcp_nodelay_enable = true;
  bool tcp_keepalive_enable = false;
  unsigned tcp_keepalive_delay_secs = 0;
  // 0 = no heartbeats, and then no idle timeout either.
  unsigned connection_heartbeat_interval_secs = 30;
  unsigned connection_idle_timeout_secs = 60;
  // Pending writes above the high mark make the connection unavailable until they fall below
  // the low mark.
  unsigned write_bytes_high_water_mark = 64 * 1024;
  unsigned write_bytes_low_water_mark = 32 * 1024;
  // Null: no TLS.
  SharedRefPtr<SslContext> ssl_context;
  // Never null: the plain provider (no authentication) stands in for none.
  AuthProvider::Ptr auth_provider{new AuthProvider()};
};

struct PoolSettings {
  ConnectionSettings connection;
  unsigned core_connections_per_host = 1;
  unsigned max_connections_per_host = 2;
  unsigned reconnect_wait_time_ms = 2000;
  // Connections being opened at once.
  unsigned max_concurrent_creation = 1;
  // Requests in flight on each connection above which the pool opens another one.
  unsigned max_concurrent_requests_threshold = 100;
  // Queued requests above the high mark make the pool unavailable until they fall below the
  // low mark.
  unsigned pending_requests_high_water_mark = 256;
  unsigned pending_requests_low_water_mark = 128;
};

} // namespace cass

#endif
