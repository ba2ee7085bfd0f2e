/*
 * qor: TLS contexts, clusters, authentication, retry policies and timestamp generators.
 *
 * One part of the C interface; include cass.h, which includes every part in order inside
 * its extern "C" block.
 */
#ifndef QOR_CASS_CLUSTER_H
#define QOR_CASS_CLUSTER_H

#ifndef QOR_CASS_H
#error "include cass.h, not its parts"
#endif

/* ---------------------------------------------------------------------------------------------
 * TLS contexts
 *
 * A CassSsl holds the trusted certificates, the client's certificate chain and private key, and
 * the peer verification flags; a cluster shares it with every connection of its sessions. TLS 1.2
 * is the lowest version negotiated. Certificates and keys are PEM text; a failed load returns its
 * code and leaves the context as it was.
 * ------------------------------------------------------------------------------------------- */

typedef struct CassSsl_ CassSsl;

/* Bits of cass_ssl_set_verify_flags. Either identity check also verifies the certificate chain;
 * with both set only the address is checked. */
typedef enum {
  CASS_SSL_VERIFY_NONE = 0x00,
  CASS_SSL_VERIFY_PEER_CERT = 0x01,        /* the chain against the trusted certificates */
  CASS_SSL_VERIFY_PEER_IDENTITY = 0x02,    /* the node's IP address against the certificate */
  CASS_SSL_VERIFY_PEER_IDENTITY_DNS = 0x04 /* the node's resolved host name */
} CassSslVerifyFlags;

CASS_EXPORT CassSsl* cass_ssl_new(void);
CASS_EXPORT CassSsl* cass_ssl_new_no_lib_init(void);
CASS_EXPORT void cass_ssl_free(CassSsl* ssl);
CASS_EXPORT CassError cass_ssl_add_trusted_cert(CassSsl* ssl, const char* cert);
CASS_EXPORT CassError cass_ssl_add_trusted_cert_n(CassSsl* ssl, const char* cert,
                                                  size_t cert_length);
CASS_EXPORT void cass_ssl_set_verify_flags(CassSsl* ssl, int flags);
CASS_EXPORT CassError cass_ssl_set_cert(CassSsl* ssl, const char* cert);
CASS_EXPORT CassError cass_ssl_set_cert_n(CassSsl* ssl, const char* cert, size_t cert_length);
CASS_EXPORT CassError cass_ssl_set_private_key(CassSsl* ssl, const char* key,
                                               const char* password);
CASS_EXPORT CassError cass_ssl_set_private_key_n(CassSsl* ssl, const char* key,
                                                 size_t key_length, const char* password,
                                                 size_t password_length);

/* ---------------------------------------------------------------------------------------------
 * Clusters
 *
 * A CassCluster holds every setting of a cluster and the policies its sessions use. A session
 * copies the configuration when it connects, so later changes reach only sessions connected
 * later; the retry policy, timestamp generator, TLS context and authentication share themselves
 * by reference between the cluster and its sessions, and the caller keeps its own reference to
 * any object it passes in (release it with that object's _free function).
 *
 * Setters that return a CassError refuse bad values with CASS_ERROR_LIB_BAD_PARAMETERS and leave
 * the cluster as it was. Boolean arguments count as true only when they are exactly cass_true,
 * except for cass_cluster_set_use_randomized_contact_points (any non-zero value). Defaults are
 * given with each setter.
 * ------------------------------------------------------------------------------------------- */

typedef struct CassCluster_ CassCluster;
typedef struct CassRetryPolicy_ CassRetryPolicy;
typedef struct CassTimestampGen_ CassTimestampGen;
typedef struct CassAuthenticator_ CassAuthenticator;

CASS_EXPORT CassCluster* cass_cluster_new(void);
/* Null is allowed. */
CASS_EXPORT void cass_cluster_free(CassCluster* cluster);

/* Comma-separated host names or addresses, each trimmed of white space; empty pieces are
 * skipped. Each call appends; an empty or null text empties the list (default: empty). A null
 * text with a non-zero length is refused. */
CASS_EXPORT CassError cass_cluster_set_contact_points(CassCluster* cluster,
                                                      const char* contact_points);
CASS_EXPORT CassError cass_cluster_set_contact_points_n(CassCluster* cluster,
                                                        const char* contact_points,
                                                        size_t contact_points_length);
/* 1 to 65535 (default 9042). */
CASS_EXPORT CassError cass_cluster_set_port(CassCluster* cluster, int port);
/* The native protocol version tried first, 1 to 4 (default 4); a node that refuses it makes the
 * driver try lower versions. */
CASS_EXPORT CassError cass_cluster_set_protocol_version(CassCluster* cluster,
                                                        int protocol_version);
/* Null turns TLS off (default). */
CASS_EXPORT void cass_cluster_set_ssl(CassCluster* cluster, CassSsl* ssl);

/* The counts below must be at least 1. Queue sizes above 1048576 are stored as 1048576. */
CASS_EXPORT CassError cass_cluster_set_num_threads_io(CassCluster* cluster,
                                                      unsigned num_threads); /* 1 */
CASS_EXPORT CassError cass_cluster_set_queue_size_io(CassCluster* cluster,
                                                     unsigned queue_size); /* 8192 */
CASS_EXPORT CassError cass_cluster_set_queue_size_event(CassCluster* cluster,
                                                        unsigned queue_size); /* 8192 */
/* Not compared with each other. */
CASS_EXPORT CassError cass_cluster_set_core_connections_per_host(CassCluster* cluster,
                                                                 unsigned num_connections); /* 1 */
CASS_EXPORT CassError cass_cluster_set_max_connections_per_host(CassCluster* cluster,
                                                                unsigned num_connections); /* 2 */
CASS_EXPORT CassError cass_cluster_set_max_concurrent_creation(CassCluster* cluster,
                                                               unsigned num_connections); /* 1 */
/* Requests in flight on a connection at which the pool opens another one. */
CASS_EXPORT CassError cass_cluster_set_max_concurrent_requests_threshold(
    CassCluster* cluster, unsigned num_requests); /* 100 */
CASS_EXPORT CassError cass_cluster_set_max_requests_per_flush(CassCluster* cluster,
                                                              unsigned num_requests); /* 128 */

/* Water marks: a high mark below the current low mark, or a low mark above the current high
 * mark, is refused, as is 0. */
CASS_EXPORT CassError cass_cluster_set_write_bytes_high_water_mark(CassCluster* cluster,
                                                                   unsigned num_bytes); /* 65536 */
CASS_EXPORT CassError cass_cluster_set_write_bytes_low_water_mark(CassCluster* cluster,
                                                                  unsigned num_bytes); /* 32768 */
CASS_EXPORT CassError cass_cluster_set_pending_requests_high_water_mark(
    CassCluster* cluster, unsigned num_requests); /* 256 */
CASS_EXPORT CassError cass_cluster_set_pending_requests_low_water_mark(
    CassCluster* cluster, unsigned num_requests); /* 128 */

/* Times, stored as given. */
CASS_EXPORT void cass_cluster_set_reconnect_wait_time(CassCluster* cluster,
                                                      unsigned wait_time); /* 2000 ms */
CASS_EXPORT void cass_cluster_set_connect_timeout(CassCluster* cluster,
                                                  unsigned timeout_ms); /* 5000 ms */
/* 0: no request timeout. */
CASS_EXPORT void cass_cluster_set_request_timeout(CassCluster* cluster,
                                                  unsigned timeout_ms); /* 12000 ms */
CASS_EXPORT void cass_cluster_set_resolve_timeout(CassCluster* cluster,
                                                  unsigned timeout_ms); /* 2000 ms */
CASS_EXPORT void cass_cluster_set_connection_heartbeat_interval(CassCluster* cluster,
                                                                unsigned interval_secs); /* 30 s */
CASS_EXPORT void cass_cluster_set_connection_idle_timeout(CassCluster* cluster,
                                                          unsigned timeout_secs); /* 60 s */

CASS_EXPORT void cass_cluster_set_tcp_nodelay(CassCluster* cluster, cass_bool_t enabled); /* on */
/* Off, delay 0 s. */
CASS_EXPORT void cass_cluster_set_tcp_keepalive(CassCluster* cluster, cass_bool_t enabled,
                                                unsigned delay_secs);
/* Schema metadata kept up to date (on). */
CASS_EXPORT void cass_cluster_set_use_schema(CassCluster* cluster, cass_bool_t enabled);
/* Reverse lookups of the nodes' addresses (off). */
CASS_EXPORT CassError cass_cluster_set_use_hostname_resolution(CassCluster* cluster,
                                                               cass_bool_t enabled);
/* Contact points tried in random order (on). */
CASS_EXPORT CassError cass_cluster_set_use_randomized_contact_points(CassCluster* cluster,
                                                                     cass_bool_t enabled);

/* Routing. The base policy defaults to data-center aware with the local data center taken
 * from the first host that names one, no remote hosts, and remote data centers skipped for
 * local consistency levels. */
CASS_EXPORT void cass_cluster_set_load_balance_round_robin(CassCluster* cluster);
/* A null or empty data center is refused and the current policy kept. */
CASS_EXPORT CassError cass_cluster_set_load_balance_dc_aware(
    CassCluster* cluster, const char* local_dc, unsigned used_hosts_per_remote_dc,
    cass_bool_t allow_remote_dcs_for_local_cl);
CASS_EXPORT CassError cass_cluster_set_load_balance_dc_aware_n(
    CassCluster* cluster, const char* local_dc, size_t local_dc_length,
    unsigned used_hosts_per_remote_dc, cass_bool_t allow_remote_dcs_for_local_cl);
CASS_EXPORT void cass_cluster_set_token_aware_routing(CassCluster* cluster,
                                                      cass_bool_t enabled); /* on */
CASS_EXPORT void cass_cluster_set_latency_aware_routing(CassCluster* cluster,
                                                        cass_bool_t enabled); /* off */
/* Defaults: threshold 2.0, scale 100 ms, retry period 10000 ms, update rate 100 ms, 50
 * measurements. */
CASS_EXPORT void cass_cluster_set_latency_aware_routing_settings(
    CassCluster* cluster, cass_double_t exclusion_threshold, cass_uint64_t scale_ms,
    cass_uint64_t retry_period_ms, cass_uint64_t update_rate_ms, cass_uint64_t min_measured);
/* Host filters: comma-separated addresses (exact text) or data-center names; an empty text
 * clears the list. */
CASS_EXPORT void cass_cluster_set_whitelist_filtering(CassCluster* cluster, const char* hosts);
CASS_EXPORT void cass_cluster_set_whitelist_filtering_n(CassCluster* cluster, const char* hosts,
                                                        size_t hosts_length);
CASS_EXPORT void cass_cluster_set_blacklist_filtering(CassCluster* cluster, const char* hosts);
CASS_EXPORT void cass_cluster_set_blacklist_filtering_n(CassCluster* cluster, const char* hosts,
                                                        size_t hosts_length);
CASS_EXPORT void cass_cluster_set_whitelist_dc_filtering(CassCluster* cluster, const char* dcs);
CASS_EXPORT void cass_cluster_set_whitelist_dc_filtering_n(CassCluster* cluster, const char* dcs,
                                                           size_t dcs_length);
CASS_EXPORT void cass_cluster_set_blacklist_dc_filtering(CassCluster* cluster, const char* dcs);
CASS_EXPORT void cass_cluster_set_blacklist_dc_filtering_n(CassCluster* cluster, const char* dcs,
                                                           size_t dcs_length);

/* Speculative executions of idempotent requests (default: none). Up to
 * max_speculative_executions further attempts, each constant_delay_ms after the previous one
 * started; negative values are refused. */
CASS_EXPORT CassError cass_cluster_set_constant_speculative_execution_policy(
    CassCluster* cluster, cass_int64_t constant_delay_ms, int max_speculative_executions);
CASS_EXPORT CassError cass_cluster_set_no_speculative_execution_policy(CassCluster* cluster);

/* Default: the default retry policy and server-side timestamps. Null keeps the current one. */
CASS_EXPORT void cass_cluster_set_retry_policy(CassCluster* cluster,
                                               CassRetryPolicy* retry_policy);
CASS_EXPORT void cass_cluster_set_timestamp_gen(CassCluster* cluster,
                                                CassTimestampGen* timestamp_gen);

/* ---------------------------------------------------------------------------------------------
 * Authentication
 *
 * Plain-text credentials, or an exchange run by application callbacks. The callbacks run on the
 * driver's threads, possibly on several at once for different connections (each with its own
 * CassAuthenticator, all with the same data pointer), and use the cass_authenticator_*
 * functions. A callback that calls cass_authenticator_set_error fails its step and the
 * connection. The driver never logs credentials or tokens.
 * ------------------------------------------------------------------------------------------- */

/* Every callback may be null. initial: the first response token; challenge: the answer to a
 * server challenge; success: the server's final token; cleanup: the exchange is over (the
 * CassAuthenticator is about to be freed). */
typedef void (*CassAuthenticatorInitialCallback)(CassAuthenticator* auth, void* data);
typedef void (*CassAuthenticatorChallengeCallback)(CassAuthenticator* auth, void* data,
                                                   const char* token, size_t token_size);
typedef void (*CassAuthenticatorSuccessCallback)(CassAuthenticator* auth, void* data,
                                                 const char* token, size_t token_size);
typedef void (*CassAuthenticatorCleanupCallback)(CassAuthenticator* auth, void* data);
/* Called with the data pointer once the cluster and every session have let go of it. */
typedef void (*CassAuthenticatorDataCleanupCallback)(void* data);

typedef struct CassAuthenticatorCallbacks_ {
  CassAuthenticatorInitialCallback initial_callback;
  CassAuthenticatorChallengeCallback challenge_callback;
  CassAuthenticatorSuccessCallback success_callback;
  CassAuthenticatorCleanupCallback cleanup_callback;
} CassAuthenticatorCallbacks;

/* SASL PLAIN (CREDENTIALS on protocol version 1). Null texts count as empty. */
CASS_EXPORT void cass_cluster_set_credentials(CassCluster* cluster, const char* username,
                                              const char* password);
CASS_EXPORT void cass_cluster_set_credentials_n(CassCluster* cluster, const char* username,
                                                size_t username_length, const char* password,
                                                size_t password_length);
/* The callbacks record is copied; a null record is refused. Needs protocol version 2 or later. */
CASS_EXPORT CassError cass_cluster_set_authenticator_callbacks(
    CassCluster* cluster, const CassAuthenticatorCallbacks* exchange_callbacks,
    CassAuthenticatorDataCleanupCallback cleanup_callback, void* data);

/* For use inside the callbacks. */
CASS_EXPORT void cass_authenticator_address(const CassAuthenticator* auth, CassInet* address);
/* Empty when the node's name was not resolved. */
CASS_EXPORT const char* cass_authenticator_hostname(const CassAuthenticator* auth,
                                                    size_t* length);
/* The server's authenticator class. */
CASS_EXPORT const char* cass_authenticator_class_name(const CassAuthenticator* auth,
                                                      size_t* length);
/* A pointer of the application's kept for the rest of the exchange (null at first). */
CASS_EXPORT void* cass_authenticator_exchange_data(CassAuthenticator* auth);
CASS_EXPORT void cass_authenticator_set_exchange_data(CassAuthenticator* auth,
                                                      void* exchange_data);
/* Initial and challenge callbacks: the response token resized to exactly size zero bytes, to be
 * written by the caller. Null in the success and cleanup callbacks. */
CASS_EXPORT char* cass_authenticator_response(CassAuthenticator* auth, size_t size);
/* Initial and challenge callbacks: the response token becomes a copy of the bytes. Ignored in
 * the other callbacks. */
CASS_EXPORT void cass_authenticator_set_response(CassAuthenticator* auth, const char* response,
                                                 size_t response_size);
/* Fails the running step with this message. */
CASS_EXPORT void cass_authenticator_set_error(CassAuthenticator* auth, const char* message);
CASS_EXPORT void cass_authenticator_set_error_n(CassAuthenticator* auth, const char* message,
                                                size_t message_length);

/* ---------------------------------------------------------------------------------------------
 * Retry policies
 *
 * What a request does with a read or write time-out, an unavailable error or another request
 * error. Counted: each _new gives the caller one reference; clusters, statements and logging
 * policies that hold a policy add their own.
 *
 * default: retries once at the same consistency a read whose replicas answered without the data
 *   (same node), a batch-log write (same node) and an unavailable error (next node); other
 *   request errors go to the next node.
 * downgrading consistency: retries once at THREE, TWO or ONE, whatever the answering or alive
 *   replicas can still satisfy; ignores time-outs of simple and batch writes that reached a
 *   replica; never downgrades serial reads.
 * fallthrough: never retries.
 * logging: its child's decisions, each retry or ignore logged at INFO.
 * ------------------------------------------------------------------------------------------- */

CASS_EXPORT CassRetryPolicy* cass_retry_policy_default_new(void);
CASS_EXPORT CassRetryPolicy* cass_retry_policy_downgrading_consistency_new(void);
CASS_EXPORT CassRetryPolicy* cass_retry_policy_fallthrough_new(void);
/* Null for a null child or a child that is itself a logging policy. */
CASS_EXPORT CassRetryPolicy* cass_retry_policy_logging_new(CassRetryPolicy* child_retry_policy);
/* Null is allowed. */
CASS_EXPORT void cass_retry_policy_free(CassRetryPolicy* policy);

/* ---------------------------------------------------------------------------------------------
 * Timestamp generators
 *
 * Where the write timestamps of requests without their own come from. server side: the node
 * assigns them. monotonic: microseconds since 1970 from the wall clock, never decreasing and
 * distinct for up to 1000 requests per millisecond (further ones repeat the last value and a WARN
 * is logged); it may be shared by several clusters. Counted like retry policies.
 * ------------------------------------------------------------------------------------------- */

CASS_EXPORT CassTimestampGen* cass_timestamp_gen_server_side_new(void);
CASS_EXPORT CassTimestampGen* cass_timestamp_gen_monotonic_new(void);
/* Null is allowed. */
CASS_EXPORT void cass_timestamp_gen_free(CassTimestampGen* timestamp_gen);

#endif /* QOR_CASS_CLUSTER_H */
