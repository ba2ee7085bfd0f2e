/*
 * Collects connection settings through chainable setters and turns them into a driver cluster in
 * build(). Each setter checks its argument, writes to the one record behind the PHP object and
 * returns that same object. build() copies the settings meant for sessions to a new cluster
 * object; the connection settings go through configure() into a CassCluster. With persistence on,
 * cluster_key() writes settings into a text key, and a cluster already stored under that key in
 * the process-wide persistent list is reused without configuring a new one. A refused argument
 * throws from its setter, while a setting the driver itself refuses throws from build().
 */
#include "Qor/Cluster/Builder.hpp"

#include "Qor/DefaultCluster.hpp"
#include "Qor/Exception.hpp"
#include "Qor/RetryPolicy.hpp"
#include "Qor/SSLOptions.hpp"
#include "Qor/TimestampGenerator.hpp"
#include "util/graph.hpp"
#include "util/keyed_digest.hpp"
#include "util/object.hpp"
#include "util/persistent.hpp"
// clang-format off
#include "util/arginfo_cpp.hpp"
#include "Qor/Cluster/Builder_arginfo.h"
#undef zend_hash_str_find_ptr
// clang-format on

#include <Zend/zend_smart_str.h>

#include "qor.h"

#include <cmath>
#include <cstdint>

zend_class_entry* php_driver_cluster_builder_ce = nullptr;

namespace {

// The numbers are visible outside this enum: they go into the persistent key and into the
// loadBalancingPolicy property that scripts can dump. For the default value configure() sets no
// policy and leaves the driver's own choice in place.
enum load_balancing_choice : int32_t {
  LOAD_BALANCING_DEFAULT = 0,
  LOAD_BALANCING_ROUND_ROBIN = 1,
  LOAD_BALANCING_DC_AWARE_ROUND_ROBIN = 2,
};

// Texts are request-memory copies owned by the record (null: not set); object fields hold one
// counted reference or are IS_UNDEF.
struct php_driver_cluster_builder {
  // Comma-separated hosts. Never null after creation, which configure() relies on when it reads
  // the text without a check.
  zend_string* contact_points;
  int32_t port;
  int32_t load_balancing_policy;
  // Set together with the datacenter-aware policy and dropped by the round-robin setter, so it is
  // non-null whenever that policy is selected.
  zend_string* local_dc;
  uint32_t used_hosts_per_remote_dc;
  int32_t allow_remote_dcs_for_local_cl;
  int32_t use_token_aware_routing;
  zend_string* username;
  zend_string* password; // wiped when dropped
  // Both timeouts are in milliseconds, though scripts give and see seconds.
  int32_t connect_timeout;
  int32_t request_timeout;
  zval ssl_options;
  int32_t default_consistency;
  int32_t default_page_size;
  // The script's own integer or float, kept in seconds and not converted; IS_UNDEF when there is
  // none.
  zval default_timeout;
  zval graph_options; // a Qor\Graph\Options, or IS_UNDEF
  // Non-zero makes build() look up and store the driver cluster in the persistent list.
  int32_t persist;
  int32_t protocol_version;
  int32_t io_threads;
  int32_t core_connections_per_host;
  int32_t max_connections_per_host;
  // Milliseconds, like tcp_keepalive_delay below; the driver takes this one as it is but wants the
  // keepalive delay in whole seconds.
  int32_t reconnect_interval;
  int32_t enable_latency_aware_routing;
  int32_t enable_tcp_nodelay;
  int32_t enable_tcp_keepalive;
  int32_t tcp_keepalive_delay;
  zval retry_policy;
  zval timestamp_gen;
  int32_t enable_schema;
  zend_string* blacklist_hosts;
  zend_string* whitelist_hosts;
  zend_string* blacklist_dcs;
  zend_string* whitelist_dcs;
  int32_t enable_hostname_resolution;
  int32_t enable_randomized_contact_points;
  // Whole seconds, unlike the millisecond fields; 0 turns the heartbeat off.
  int32_t connection_heartbeat_interval;
  zend_string* plaintext_username; // the extended server's SASL PLAIN login
  zend_string* plaintext_password; // wiped when dropped
  zend_string* gssapi_service;     // the extended server's GSSAPI login
  zend_string* gssapi_principal;
  // Embedded in the record, so php_driver_fetch can get from the engine's object pointer back to
  // the record around it.
  zend_object std;
};

// Shared by all builders and filled in php_driver_define_cluster_builder, which must run before
// the first builder is created.
zend_object_handlers builder_handlers;

php_driver_cluster_builder* this_builder(zval* object) {
  return php_driver_fetch<php_driver_cluster_builder>(object);
}

// Gives up the record's reference and clears the field, so a second drop does nothing. The
// characters may live on in a script variable that shares the string.
void drop_text(zend_string** text) {
  if (*text != nullptr) {
    zend_string_release(*text);
    *text = nullptr;
  }
}

// Overwrites the characters before releasing them. This requires a string that nobody else holds,
// because a shared one would be zeroed for its other holders too; the setters therefore store a
// fresh copy of each password.
void drop_secret(zend_string** text) {
  if (*text != nullptr) {
    // ZEND_SECURE_ZERO is used because a plain memset just before a free may be optimized away.
    ZEND_SECURE_ZERO(ZSTR_VAL(*text), ZSTR_LEN(*text));
    zend_string_release(*text);
    *text = nullptr;
  }
}

zend_object* builder_create(zend_class_entry* ce) {
  auto* self = static_cast<php_driver_cluster_builder*>(
      zend_object_alloc(sizeof(php_driver_cluster_builder), ce));
  // An owned copy, so that withContactPoints can release it like any later text.
  self->contact_points = zend_string_init("127.0.0.1", sizeof("127.0.0.1") - 1, 0);
  self->port = 9042;
  self->load_balancing_policy = LOAD_BALANCING_DEFAULT;
  self->local_dc = nullptr;
  self->used_hosts_per_remote_dc = 0;
  self->allow_remote_dcs_for_local_cl = 0;
  self->use_token_aware_routing = 1;
  self->username = nullptr;
  self->password = nullptr;
  // 5 seconds to connect and, on the next line, 12 seconds for a request.
  self->connect_timeout = 5000;
  self->request_timeout = 12000;
  // IS_UNDEF marks an object field as not set; zval_ptr_dtor accepts it, so neither setters nor
  // builder_free need to test for it first.
  ZVAL_UNDEF(&self->ssl_options);
  self->default_consistency = CASS_CONSISTENCY_LOCAL_ONE;
  self->default_page_size = 5000;
  ZVAL_UNDEF(&self->default_timeout);
  ZVAL_UNDEF(&self->graph_options);
  self->persist = 1;
  self->protocol_version = 4;
  self->io_threads = 1;
  self->core_connections_per_host = 1;
  self->max_connections_per_host = 2;
  self->reconnect_interval = 2000;
  self->enable_latency_aware_routing = 1;
  self->enable_tcp_nodelay = 1;
  self->enable_tcp_keepalive = 0;
  self->tcp_keepalive_delay = 0;
  ZVAL_UNDEF(&self->retry_policy);
  ZVAL_UNDEF(&self->timestamp_gen);
  self->enable_schema = 1;
  self->blacklist_hosts = nullptr;
  self->whitelist_hosts = nullptr;
  self->blacklist_dcs = nullptr;
  self->whitelist_dcs = nullptr;
  self->enable_hostname_resolution = 0;
  self->enable_randomized_contact_points = 1;
  self->connection_heartbeat_interval = 30;
  self->plaintext_username = nullptr;
  self->plaintext_password = nullptr;
  self->gssapi_service = nullptr;
  self->gssapi_principal = nullptr;
  zend_object_std_init(&self->std, ce);
  object_properties_init(&self->std, ce);
  self->std.handlers = &builder_handlers;
  return &self->std;
}

// Releases what the record owns, then the standard part of the object. The engine frees the memory
// block itself afterwards, so it must not be freed here.
void builder_free(zend_object* object) {
  auto* self = php_driver_fetch<php_driver_cluster_builder>(object);
  drop_text(&self->contact_points);
  drop_text(&self->local_dc);
  drop_text(&self->username);
  drop_secret(&self->password);
  drop_text(&self->plaintext_username);
  drop_secret(&self->plaintext_password);
  drop_text(&self->gssapi_service);
  drop_text(&self->gssapi_principal);
  zval_ptr_dtor(&self->ssl_options);
  zval_ptr_dtor(&self->default_timeout);
  zval_ptr_dtor(&self->graph_options);
  zval_ptr_dtor(&self->retry_policy);
  zval_ptr_dtor(&self->timestamp_gen);
  drop_text(&self->blacklist_hosts);
  drop_text(&self->whitelist_hosts);
  drop_text(&self->blacklist_dcs);
  drop_text(&self->whitelist_dcs);
  zend_object_std_dtor(object);
}

// Settings are not looked at: two builders of this class compare as equal whatever they hold.
int builder_compare(zval* a, zval* b) {
  // Hands the comparison to the standard handler when an operand is not an object or uses another
  // compare handler.
  ZEND_COMPARE_OBJECTS_FALLBACK(a, b);
  return Z_OBJCE_P(a) == Z_OBJCE_P(b) ? 0 : 1;
}

// Reports no separate zvals and returns the standard property table. It calls the standard
// function and not builder_properties, so a garbage collection run does not rebuild the dump.
HashTable* builder_gc(zend_object* object, zval** table, int* n) {
  *table = nullptr;
  *n = 0;
  return zend_std_get_properties(object);
}

// Adds a reference to the text for the table, because zend_hash_str_update takes over the value it
// is given and releases the one it replaces.
void set_text_or_null(HashTable* props, const char* key, zend_string* text) {
  zval value;
  if (text != nullptr) {
    ZVAL_STR_COPY(&value, text);
  } else {
    ZVAL_NULL(&value);
  }
  zend_hash_str_update(props, key, strlen(key), &value);
}

void set_long(HashTable* props, const char* key, zend_long number) {
  zval value;
  ZVAL_LONG(&value, number);
  zend_hash_str_update(props, key, strlen(key), &value);
}

void set_bool(HashTable* props, const char* key, int32_t flag) {
  zval value;
  ZVAL_BOOL(&value, flag != 0);
  zend_hash_str_update(props, key, strlen(key), &value);
}

// Turns stored milliseconds back into the seconds a script works with: 12000 is shown as 12.0 and
// 1500 as 1.5.
void set_seconds(HashTable* props, const char* key, int32_t milliseconds) {
  zval value;
  ZVAL_DOUBLE(&value, static_cast<double>(static_cast<uint32_t>(milliseconds)) / 1000.0);
  zend_hash_str_update(props, key, strlen(key), &value);
}

// The table gets its own reference to the object. IS_UNDEF is turned into a real null, since an
// undefined value in a hash table counts as a deleted slot.
void set_value_or_null(HashTable* props, const char* key, zval* field) {
  zval value;
  if (Z_TYPE_P(field) == IS_UNDEF) {
    ZVAL_NULL(&value);
  } else {
    ZVAL_COPY(&value, field);
  }
  zend_hash_str_update(props, key, strlen(key), &value);
}

// Writes the current settings into the object's property table for var_dump and similar readers.
// The keys are overwritten on each call, so the dump follows later setter calls. It is a one-way
// view: changing the table does not change the record.
HashTable* builder_properties(zend_object* object) {
  auto* self = php_driver_fetch<php_driver_cluster_builder>(object);
  HashTable* props = zend_std_get_properties(object);
  // The three datacenter settings are shown as null under other policies, even if the record still
  // holds numbers from an earlier call.
  bool dc_aware = self->load_balancing_policy == LOAD_BALANCING_DC_AWARE_ROUND_ROBIN;
  zval null_value;
  // One null zval can be inserted under many keys because null is not reference counted.
  ZVAL_NULL(&null_value);

  set_text_or_null(props, "contactPoints", self->contact_points);
  set_long(props, "loadBalancingPolicy", self->load_balancing_policy);
  if (dc_aware) {
    set_text_or_null(props, "localDatacenter", self->local_dc);
    set_long(props, "hostPerRemoteDatacenter", self->used_hosts_per_remote_dc);
    set_bool(props, "useRemoteDatacenterForLocalConsistencies",
             self->allow_remote_dcs_for_local_cl);
  } else {
    zend_hash_str_update(props, ZEND_STRL("localDatacenter"), &null_value);
    zend_hash_str_update(props, ZEND_STRL("hostPerRemoteDatacenter"), &null_value);
    zend_hash_str_update(props, ZEND_STRL("useRemoteDatacenterForLocalConsistencies"), &null_value);
  }
  set_bool(props, "useTokenAwareRouting", self->use_token_aware_routing);
  set_text_or_null(props, "username", self->username);
  // A password is stored together with a username, so the username decides whether the mask
  // appears. The mask has a fixed length of 8.
  if (self->username != nullptr) {
    // Never the password itself, nor its length.
    zval masked;
    ZVAL_STRINGL(&masked, "********", 8);
    zend_hash_str_update(props, ZEND_STRL("password"), &masked);
  } else {
    zend_hash_str_update(props, ZEND_STRL("password"), &null_value);
  }
  set_seconds(props, "connectTimeout", self->connect_timeout);
  set_seconds(props, "requestTimeout", self->request_timeout);
  set_value_or_null(props, "sslOptions", &self->ssl_options);
  set_long(props, "defaultConsistency", self->default_consistency);
  set_long(props, "defaultPageSize", self->default_page_size);
  set_value_or_null(props, "defaultTimeout", &self->default_timeout);
  set_bool(props, "usePersistentSessions", self->persist);
  set_long(props, "protocolVersion", self->protocol_version);
  set_long(props, "ioThreads", self->io_threads);
  set_long(props, "coreConnectionPerHost", self->core_connections_per_host);
  set_long(props, "maxConnectionsPerHost", self->max_connections_per_host);
  set_seconds(props, "reconnectInterval", self->reconnect_interval);
  set_bool(props, "latencyAwareRouting", self->enable_latency_aware_routing);
  set_bool(props, "tcpNodelay", self->enable_tcp_nodelay);
  // Null means keepalive is off; otherwise the delay is shown in seconds.
  if (self->enable_tcp_keepalive) {
    set_seconds(props, "tcpKeepalive", self->tcp_keepalive_delay);
  } else {
    zend_hash_str_update(props, ZEND_STRL("tcpKeepalive"), &null_value);
  }
  set_value_or_null(props, "retryPolicy", &self->retry_policy);
  set_value_or_null(props, "timestampGenerator", &self->timestamp_gen);
  set_bool(props, "schemaMetadata", self->enable_schema);
  set_text_or_null(props, "blacklist_hosts", self->blacklist_hosts);
  set_text_or_null(props, "whitelist_hosts", self->whitelist_hosts);
  set_text_or_null(props, "blacklist_dcs", self->blacklist_dcs);
  set_text_or_null(props, "whitelist_dcs", self->whitelist_dcs);
  set_bool(props, "hostnameResolution", self->enable_hostname_resolution);
  set_bool(props, "randomizedContactPoints", self->enable_randomized_contact_points);
  set_long(props, "connectionHeartbeatInterval", self->connection_heartbeat_interval);
  return props;
}

// Seconds as given by a script (an integer or float greater than zero) in milliseconds, which the
// record keeps in signed 32 bits. Values past that range are refused rather than wrapped.
enum class seconds_check { ok, not_positive, too_large };

// The largest signed 32-bit value, 2147483647, read as milliseconds and expressed in seconds.
constexpr double max_seconds = 2147483.647;

// Writes the result only when it returns ok, so on refusal the caller's variable stays untouched.
// Integers multiply exactly; floats round up, so 1.5 gives 1500 and 0.0001 gives 1 and not 0.
// Other types, numeric strings included, count as not positive.
seconds_check seconds_to_milliseconds(zval* value, bool allow_zero, int32_t* milliseconds) {
  if (Z_TYPE_P(value) == IS_LONG) {
    zend_long seconds = Z_LVAL_P(value);
    if (seconds < 0 || (seconds == 0 && !allow_zero)) return seconds_check::not_positive;
    // 2147483 * 1000 = 2147483000 still fits in 32 bits, while 2147484 * 1000 = 2147484000 does
    // not. The test comes before the multiplication for that reason.
    if (seconds > 2147483) return seconds_check::too_large;
    *milliseconds = static_cast<int32_t>(seconds * 1000);
    return seconds_check::ok;
  }
  if (Z_TYPE_P(value) == IS_DOUBLE) {
    double seconds = Z_DVAL_P(value);
    // NaN needs its own test, since every ordered comparison with it is false and it would pass
    // the range checks.
    if (std::isnan(seconds) || seconds < 0 || (seconds == 0 && !allow_zero)) {
      return seconds_check::not_positive;
    }
    // Infinity is refused here as well, before the conversion to an integer, which is undefined
    // for values out of range.
    if (seconds > max_seconds) return seconds_check::too_large;
    *milliseconds = static_cast<int32_t>(std::ceil(seconds * 1000));
    return seconds_check::ok;
  }
  return seconds_check::not_positive;
}

// Converts a timeout argument; throws the argument error and returns false when it is refused.
bool read_milliseconds(zval* value, const char* name, const char* expected, bool allow_zero,
                       int32_t* milliseconds) {
  // Both refusals leave the switch with an exception pending and reach the false below; the caller
  // then has to return without touching its record.
  switch (seconds_to_milliseconds(value, allow_zero, milliseconds)) {
  case seconds_check::ok: return true;
  case seconds_check::not_positive: php_driver_throw_bad_argument(value, name, expected); break;
  case seconds_check::too_large:
    // Replaces the caller's wording, because "a positive number" would not explain why a large
    // positive value was refused.
    php_driver_throw_bad_argument(value, name, "a number of seconds no greater than 2147483");
    break;
  }
  return false;
}

// Joins the string arguments of a list setter with ","; throws for the first non-string.
zend_string* join_strings(zval* args, int count, const char* name, const char* expected) {
  // All arguments are checked before anything is joined, so a refusal has no buffer to free.
  for (int i = 0; i < count; ++i) {
    if (Z_TYPE(args[i]) != IS_STRING) {
      php_driver_throw_bad_argument(&args[i], name, expected);
      return nullptr;
    }
  }
  // "a" and "b" become "a,b". Commas inside an argument are not escaped, so the single argument
  // "a,b" gives the same text.
  smart_str joined = {};
  for (int i = 0; i < count; ++i) {
    if (i > 0) smart_str_appendc(&joined, ',');
    smart_str_append(&joined, Z_STR(args[i]));
  }
  // With nothing appended there is no buffer. The empty string is returned, because null tells the
  // callers that an exception is pending.
  if (joined.s == nullptr) return ZSTR_EMPTY_ALLOC();
  return smart_str_extract(&joined);
}

// Accepts integers from CASS_CONSISTENCY_ANY to CASS_CONSISTENCY_LOCAL_ONE, both included, and
// writes level only on success. The range test on the wide integer comes before the narrowing
// cast.
bool read_consistency(zval* value, int32_t* level) {
  if (Z_TYPE_P(value) != IS_LONG || Z_LVAL_P(value) < CASS_CONSISTENCY_ANY ||
      Z_LVAL_P(value) > CASS_CONSISTENCY_LOCAL_ONE) {
    php_driver_throw_bad_argument(value, "consistency", "one of Qor::CONSISTENCY_*");
    return false;
  }
  *level = static_cast<int32_t>(Z_LVAL_P(value));
  return true;
}

// One key field: ":" and "\" inside it are escaped, so that no two different settings write the
// same key.
void append_field(smart_str* key, const char* text, size_t length) {
  // The separator comes first, so every field adds one unescaped colon, even an empty one. The
  // text a:b is written as :a\:b and cannot be mistaken for two fields.
  smart_str_appendc(key, ':');
  for (size_t i = 0; i < length; ++i) {
    if (text[i] == ':' || text[i] == '\\') smart_str_appendc(key, '\\');
    smart_str_appendc(key, text[i]);
  }
}

// A text that is not set still writes its colon, which keeps the fields after it in their places.
void append_text(smart_str* key, zend_string* text) {
  if (text != nullptr) {
    append_field(key, ZSTR_VAL(text), ZSTR_LEN(text));
  } else {
    smart_str_appendc(key, ':');
  }
}

// Decimal digits and a minus sign need no escaping.
void append_long(smart_str* key, zend_long number) {
  smart_str_appendc(key, ':');
  smart_str_append_long(key, number);
}

// Puts a digest in the key in place of the secret, because the key outlives the request in the
// persistent list and is also copied into the cluster object.
void append_secret(smart_str* key, zend_string* secret) {
  char digest[PHP_DRIVER_DIGEST_HEX_SIZE];
  if (secret != nullptr) {
    php_driver_digest_secret(ZSTR_VAL(secret), ZSTR_LEN(secret), digest);
  } else {
    // Ends the buffer at once, so the append below, which reads up to the NUL, adds nothing for a
    // secret that is not set.
    digest[0] = '\0';
  }
  smart_str_appendc(key, ':');
  smart_str_appends(key, digest);
}

// The persistent list key of a builder's driver cluster. Fields that are not set are empty;
// secrets appear only as keyed digests, and the TLS settings as the digest of what configured
// the Qor\SSLOptions, so builders that differ in credentials or TLS never share a cluster.
zend_string* cluster_key(php_driver_cluster_builder* self) {
  smart_str key = {};
  smart_str_appends(&key, "qor");
  append_text(&key, self->contact_points);
  append_long(&key, self->port);
  append_long(&key, self->load_balancing_policy);
  append_text(&key, self->local_dc);
  append_long(&key, self->used_hosts_per_remote_dc);
  append_long(&key, self->allow_remote_dcs_for_local_cl);
  append_long(&key, self->use_token_aware_routing);
  append_text(&key, self->username);
  append_secret(&key, self->password);
  append_long(&key, self->connect_timeout);
  append_long(&key, self->request_timeout);
  append_long(&key, self->protocol_version);
  append_long(&key, self->io_threads);
  append_long(&key, self->core_connections_per_host);
  append_long(&key, self->max_connections_per_host);
  append_long(&key, self->reconnect_interval);
  append_long(&key, self->enable_latency_aware_routing);
  append_long(&key, self->enable_tcp_nodelay);
  append_long(&key, self->enable_tcp_keepalive);
  append_long(&key, self->tcp_keepalive_delay);
  append_long(&key, self->enable_schema);
  append_long(&key, self->enable_hostname_resolution);
  append_long(&key, self->enable_randomized_contact_points);
  append_long(&key, self->connection_heartbeat_interval);
  append_text(&key, self->blacklist_hosts);
  append_text(&key, self->whitelist_hosts);
  append_text(&key, self->blacklist_dcs);
  append_text(&key, self->whitelist_dcs);
  // The extended authenticators' username, password, service and principal.
  append_text(&key, self->plaintext_username);
  append_secret(&key, self->plaintext_password);
  append_text(&key, self->gssapi_service);
  append_text(&key, self->gssapi_principal);
  // Both branches write the colon, so the graph field that follows keeps its place whether or not
  // TLS is used.
  if (Z_TYPE(self->ssl_options) == IS_OBJECT) {
    smart_str_appendc(&key, ':');
    smart_str_appends(&key, php_driver_fetch<php_driver_ssl>(&self->ssl_options)->digest);
  } else {
    smart_str_appendc(&key, ':');
  }
  smart_str_appendc(&key, ':');
  // Stays null both when no graph options were given and when the options object has no fragment;
  // the two cases then share the default text below.
  const zend_string* fragment = nullptr;
  if (Z_TYPE(self->graph_options) == IS_OBJECT) {
    fragment = php_driver_fetch<php_driver_graph_options>(&self->graph_options)->key_fragment;
  }
  if (fragment != nullptr) {
    smart_str_append(&key, fragment);
  } else {
    // Options made with new hold the defaults.
    smart_str_appends(&key, ":graph_options");
  }
  return smart_str_extract(&key);
}

// Applies the settings to a new driver cluster; returns the first error of a checked setter.
CassError configure(php_driver_cluster_builder* self, CassCluster* cluster) {
  CassError rc = CASS_OK;
  // The default policy matches neither branch and makes no call to the driver.
  if (self->load_balancing_policy == LOAD_BALANCING_ROUND_ROBIN) {
    cass_cluster_set_load_balance_round_robin(cluster);
  } else if (self->load_balancing_policy == LOAD_BALANCING_DC_AWARE_ROUND_ROBIN) {
    // local_dc is read without a null test: the setter that selects this policy stores the name in
    // the same call.
    rc = cass_cluster_set_load_balance_dc_aware_n(
        cluster, ZSTR_VAL(self->local_dc), ZSTR_LEN(self->local_dc), self->used_hosts_per_remote_dc,
        self->allow_remote_dcs_for_local_cl ? cass_true : cass_false);
    if (rc != CASS_OK) return rc;
  }
  // Each of the four filters is passed on only if its setter was called; a null field leaves the
  // driver without that filter.
  if (self->blacklist_hosts != nullptr) {
    cass_cluster_set_blacklist_filtering_n(cluster, ZSTR_VAL(self->blacklist_hosts),
                                           ZSTR_LEN(self->blacklist_hosts));
  }
  if (self->whitelist_hosts != nullptr) {
    cass_cluster_set_whitelist_filtering_n(cluster, ZSTR_VAL(self->whitelist_hosts),
                                           ZSTR_LEN(self->whitelist_hosts));
  }
  if (self->blacklist_dcs != nullptr) {
    cass_cluster_set_blacklist_dc_filtering_n(cluster, ZSTR_VAL(self->blacklist_dcs),
                                              ZSTR_LEN(self->blacklist_dcs));
  }
  if (self->whitelist_dcs != nullptr) {
    cass_cluster_set_whitelist_dc_filtering_n(cluster, ZSTR_VAL(self->whitelist_dcs),
                                              ZSTR_LEN(self->whitelist_dcs));
  }
  cass_cluster_set_token_aware_routing(cluster,
                                       self->use_token_aware_routing ? cass_true : cass_false);
  // The password needs no null test here because withCredentials stores both or, when it refuses
  // an argument, neither.
  if (self->username != nullptr) {
    cass_cluster_set_credentials_n(cluster, ZSTR_VAL(self->username), ZSTR_LEN(self->username),
                                   ZSTR_VAL(self->password), ZSTR_LEN(self->password));
  }
  // The extended authenticators come after plain credentials and win over them.
  if (self->plaintext_username != nullptr) {
    zend_string* password = self->plaintext_password;
    rc = cass_cluster_set_qor_plaintext_authenticator_n(
        cluster, ZSTR_VAL(self->plaintext_username), ZSTR_LEN(self->plaintext_username),
        password != nullptr ? ZSTR_VAL(password) : "",
        password != nullptr ? ZSTR_LEN(password) : 0);
    if (rc != CASS_OK) return rc;
  }
  // Set last of the three logins, after the plaintext authenticator.
  if (self->gssapi_service != nullptr) {
    zend_string* principal = self->gssapi_principal;
    rc = cass_cluster_set_qor_gssapi_authenticator_n(
        cluster, ZSTR_VAL(self->gssapi_service), ZSTR_LEN(self->gssapi_service),
        principal != nullptr ? ZSTR_VAL(principal) : "",
        principal != nullptr ? ZSTR_LEN(principal) : 0);
    if (rc != CASS_OK) return rc;
  }
  // The casts keep the value, since the setters let no negative timeout into the record.
  cass_cluster_set_connect_timeout(cluster, static_cast<unsigned>(self->connect_timeout));
  cass_cluster_set_request_timeout(cluster, static_cast<unsigned>(self->request_timeout));
  if (Z_TYPE(self->ssl_options) == IS_OBJECT) {
    cass_cluster_set_ssl(cluster, php_driver_fetch<php_driver_ssl>(&self->ssl_options)->ssl);
  }
  // The chain stops at the first call that fails, with its error in rc. The calls after it are
  // skipped, which does no harm because build() then frees the whole cluster.
  if ((rc = cass_cluster_set_contact_points_n(cluster, ZSTR_VAL(self->contact_points),
                                              ZSTR_LEN(self->contact_points))) != CASS_OK ||
      (rc = cass_cluster_set_port(cluster, self->port)) != CASS_OK ||
      (rc = cass_cluster_set_protocol_version(cluster, self->protocol_version)) != CASS_OK ||
      (rc = cass_cluster_set_num_threads_io(cluster, static_cast<unsigned>(self->io_threads))) !=
          CASS_OK ||
      (rc = cass_cluster_set_core_connections_per_host(
           cluster, static_cast<unsigned>(self->core_connections_per_host))) != CASS_OK ||
      (rc = cass_cluster_set_max_connections_per_host(
           cluster, static_cast<unsigned>(self->max_connections_per_host))) != CASS_OK) {
    return rc;
  }
  cass_cluster_set_reconnect_wait_time(cluster, static_cast<unsigned>(self->reconnect_interval));
  cass_cluster_set_latency_aware_routing(cluster, self->enable_latency_aware_routing ? cass_true
                                                                                     : cass_false);
  cass_cluster_set_tcp_nodelay(cluster, self->enable_tcp_nodelay ? cass_true : cass_false);
  // The record holds milliseconds and the driver takes seconds, so the division rounds up: 1500
  // gives (1500 + 999) / 1000 = 2, and 1 gives 1 and not 0.
  cass_cluster_set_tcp_keepalive(cluster, self->enable_tcp_keepalive ? cass_true : cass_false,
                                 static_cast<unsigned>((self->tcp_keepalive_delay + 999) / 1000));
  cass_cluster_set_use_schema(cluster, self->enable_schema ? cass_true : cass_false);
  if ((rc = cass_cluster_set_use_hostname_resolution(
           cluster, self->enable_hostname_resolution ? cass_true : cass_false)) != CASS_OK ||
      (rc = cass_cluster_set_use_randomized_contact_points(
           cluster, self->enable_randomized_contact_points ? cass_true : cass_false)) != CASS_OK) {
    return rc;
  }
  // Already in seconds, so it is passed on without conversion.
  cass_cluster_set_connection_heartbeat_interval(
      cluster, static_cast<unsigned>(self->connection_heartbeat_interval));
  // The setters took only the module's own classes, which hold a driver object (a Logging policy
  // whose constructor never completed holds none and is left out).
  if (Z_TYPE(self->timestamp_gen) == IS_OBJECT) {
    cass_cluster_set_timestamp_gen(cluster, php_driver_timestamp_gen_of(&self->timestamp_gen));
  }
  if (Z_TYPE(self->retry_policy) == IS_OBJECT) {
    CassRetryPolicy* policy = php_driver_retry_policy_of(&self->retry_policy);
    // Without a policy object the call is skipped and the driver's own retry policy stays in
    // force.
    if (policy != nullptr) cass_cluster_set_retry_policy(cluster, policy);
  }
  return CASS_OK;
}

// Returns the builder itself with one more reference, so calls can be chained. Setters change this
// object in place and do not make a copy. The macro contains a return, so nothing after it runs.
#define RETURN_THIS() RETURN_OBJ_COPY(Z_OBJ_P(ZEND_THIS))

} // namespace

// Makes the cluster object first, then attaches a driver cluster that is either found in the
// persistent list or newly configured. The builder is not changed, so build() can be called again.
ZEND_METHOD(Qor_Cluster_Builder, build) {
  PHP_DRIVER_PARSE_NO_ARGS();
  auto* self = this_builder(ZEND_THIS);
  zval result;
  // Creates the object without running a PHP constructor; the fields are filled directly below.
  object_init_ex(&result, php_driver_default_cluster_ce);
  auto* cluster = php_driver_fetch<php_driver_default_cluster>(&result);
  // These settings stay on the cluster object and are not part of the key's own fields. Builders
  // that differ only in consistency, page size or default timeout can therefore share one driver
  // cluster and still keep their own values.
  cluster->persist = self->persist;
  cluster->default_consistency = self->default_consistency;
  cluster->default_page_size = self->default_page_size;
  if (Z_TYPE(self->default_timeout) != IS_UNDEF) {
    // Copies with a new reference, so the cluster object does not depend on the builder staying
    // alive or keeping its settings.
    ZVAL_COPY(&cluster->default_timeout, &self->default_timeout);
  }
  if (Z_TYPE(self->graph_options) == IS_OBJECT) {
    ZVAL_COPY(&cluster->graph_options, &self->graph_options);
  }

  // Stays null without persistence, which the error path tests before releasing it.
  zend_string* key = nullptr;
  if (self->persist) {
    key = cluster_key(self);
    // The cluster object gets its own request-memory copy, because key itself is released before
    // this method returns.
    cluster->hash_key = estrndup(ZSTR_VAL(key), ZSTR_LEN(key));
    cluster->hash_key_len = static_cast<int32_t>(ZSTR_LEN(key));
    // This list belongs to the PHP process and survives the end of a request, which is how a later
    // request finds the cluster again.
    zend_resource* entry =
        static_cast<zend_resource*>(zend_hash_find_ptr(&EG(persistent_list), key));
    // Other code in the process stores entries in the same list, so the pointer is cast only after
    // the resource type has matched.
    if (entry != nullptr && entry->type == php_driver_get_cluster_resource_type() &&
        entry->ptr != nullptr) {
      // The stored cluster is used as it was configured when first built; configure() does not run
      // on it again.
      cluster->cluster = static_cast<CassCluster*>(entry->ptr);
      zend_string_release(key);
      RETURN_COPY_VALUE(&result);
    }
  }

  // Reached when persistence is off or when no usable entry exists under the key.
  CassCluster* driver_cluster = cass_cluster_new_qor();
  CassError rc = configure(self, driver_cluster);
  if (rc != CASS_OK) {
    // Nothing is stored; the cluster made here goes with this call.
    cass_cluster_free(driver_cluster);
    if (key != nullptr) zend_string_release(key);
    // The new driver cluster was not yet assigned to this object, so destroying the object cannot
    // free it a second time.
    zval_ptr_dtor(&result);
    php_driver_throw_error(rc);
    return;
  }
  cluster->cluster = driver_cluster;
  if (self->persist) {
    // The list owns the cluster from here on (an entry of the same key is replaced and freed),
    // under a process-memory copy of the key: the request's string goes with the request.
    zend_register_persistent_resource(ZSTR_VAL(key), ZSTR_LEN(key), driver_cluster,
                                      php_driver_get_cluster_resource_type());
    // Counts registrations in the list; a build that finds an existing entry returns earlier and
    // does not add to it.
    PHP_DRIVER_G(persistent_clusters) += 1;
    zend_string_release(key);
  }
  // Hands the only reference over to the return value, so result must not be destroyed here.
  RETURN_COPY_VALUE(&result);
}

ZEND_METHOD(Qor_Cluster_Builder, withDefaultConsistency) {
  zval* consistency;
  PHP_DRIVER_PARSE_ARGS("z", &consistency);
  int32_t level;
  if (!read_consistency(consistency, &level)) return;
  this_builder(ZEND_THIS)->default_consistency = level;
  RETURN_THIS();
}

ZEND_METHOD(Qor_Cluster_Builder, withDefaultPageSize) {
  zval* page_size;
  PHP_DRIVER_PARSE_ARGS("z", &page_size);
  auto* self = this_builder(ZEND_THIS);
  if (Z_TYPE_P(page_size) == IS_NULL) {
    // Null is stored as -1, a value that a script cannot pass itself since integers must be above
    // 0.
    self->default_page_size = -1;
  } else if (Z_TYPE_P(page_size) == IS_LONG && Z_LVAL_P(page_size) > 0 &&
             Z_LVAL_P(page_size) <= INT32_MAX) {
    self->default_page_size = static_cast<int32_t>(Z_LVAL_P(page_size));
  } else {
    php_driver_throw_bad_argument(page_size, "pageSize", "a positive integer or null");
    return;
  }
  RETURN_THIS();
}

ZEND_METHOD(Qor_Cluster_Builder, withDefaultTimeout) {
  zval* timeout;
  PHP_DRIVER_PARSE_ARGS("z", &timeout);
  auto* self = this_builder(ZEND_THIS);
  if (Z_TYPE_P(timeout) == IS_NULL) {
    // Null removes an earlier timeout and brings the field back to the state of a new builder, in
    // which build() copies no timeout.
    zval_ptr_dtor(&self->default_timeout);
    ZVAL_UNDEF(&self->default_timeout);
    RETURN_THIS();
  }
  // isfinite refuses both NaN and infinity. A numeric string is refused too, since only integers
  // and floats are accepted.
  bool good =
      (Z_TYPE_P(timeout) == IS_LONG && Z_LVAL_P(timeout) > 0) ||
      (Z_TYPE_P(timeout) == IS_DOUBLE && std::isfinite(Z_DVAL_P(timeout)) && Z_DVAL_P(timeout) > 0);
  if (!good) {
    php_driver_throw_bad_argument(timeout, "timeout",
                                  "a number of seconds greater than zero or null");
    return;
  }
  zval_ptr_dtor(&self->default_timeout);
  ZVAL_COPY(&self->default_timeout, timeout);
  RETURN_THIS();
}

// Takes one or more hosts and replaces the whole list, so a second call does not add to the first.
ZEND_METHOD(Qor_Cluster_Builder, withContactPoints) {
  zval* args;
  int count;
  PHP_DRIVER_PARSE_ARGS("+", &args, &count);
  zend_string* joined = join_strings(args, count, "host", "a string ip address or hostname");
  // An exception is already pending and the earlier list is still in place, because the old text
  // is dropped only after a successful join.
  if (joined == nullptr) return;
  auto* self = this_builder(ZEND_THIS);
  drop_text(&self->contact_points);
  self->contact_points = joined;
  RETURN_THIS();
}

ZEND_METHOD(Qor_Cluster_Builder, withPort) {
  zval* port;
  PHP_DRIVER_PARSE_ARGS("z", &port);
  if (Z_TYPE_P(port) != IS_LONG || Z_LVAL_P(port) < 1 || Z_LVAL_P(port) > 65535) {
    php_driver_throw_bad_argument(port, "port", "an integer between 1 and 65535");
    return;
  }
  this_builder(ZEND_THIS)->port = static_cast<int32_t>(Z_LVAL_P(port));
  RETURN_THIS();
}

ZEND_METHOD(Qor_Cluster_Builder, withRoundRobinLoadBalancingPolicy) {
  PHP_DRIVER_PARSE_NO_ARGS();
  auto* self = this_builder(ZEND_THIS);
  self->load_balancing_policy = LOAD_BALANCING_ROUND_ROBIN;
  // The name has meaning only for the datacenter-aware policy and is also part of the persistent
  // key.
  drop_text(&self->local_dc);
  RETURN_THIS();
}

ZEND_METHOD(Qor_Cluster_Builder, withDatacenterAwareRoundRobinLoadBalancingPolicy) {
  zend_string* local_dc;
  zval* hosts;
  bool allow_remote;
  PHP_DRIVER_PARSE_ARGS("Szb", &local_dc, &hosts, &allow_remote);
  // The argument is taken as a plain zval so that a wrong type gets this error. Zero is accepted,
  // and the upper bound is what the unsigned 32-bit field can hold.
  if (Z_TYPE_P(hosts) != IS_LONG || Z_LVAL_P(hosts) < 0 || Z_LVAL_P(hosts) > UINT32_MAX) {
    php_driver_throw_bad_argument(hosts, "hostPerRemoteDatacenter", "a positive integer");
    return;
  }
  auto* self = this_builder(ZEND_THIS);
  self->load_balancing_policy = LOAD_BALANCING_DC_AWARE_ROUND_ROBIN;
  drop_text(&self->local_dc);
  // Shares the script's string by adding a reference. The argument holds its own reference, so
  // dropping the old text first works even if both are the same string.
  self->local_dc = zend_string_copy(local_dc);
  self->used_hosts_per_remote_dc = static_cast<uint32_t>(Z_LVAL_P(hosts));
  self->allow_remote_dcs_for_local_cl = allow_remote ? 1 : 0;
  RETURN_THIS();
}

namespace {

// Common body of the host and datacenter list setters. The member pointer selects the field to
// replace, and name and expected go into the error for the first argument that is not a string. It
// also sets the return value, so callers have nothing left to do.
void set_list(INTERNAL_FUNCTION_PARAMETERS, zend_string* php_driver_cluster_builder::*field,
              const char* name, const char* expected) {
  zval* args;
  int count;
  PHP_DRIVER_PARSE_ARGS("+", &args, &count);
  zend_string* joined = join_strings(args, count, name, expected);
  if (joined == nullptr) return;
  auto* self = this_builder(ZEND_THIS);
  drop_text(&(self->*field));
  self->*field = joined;
  RETURN_THIS();
}

// Common body of the on/off setters; field selects which switch is written.
void set_flag(INTERNAL_FUNCTION_PARAMETERS, int32_t php_driver_cluster_builder::*field) {
  // Parsing leaves this alone when the argument is missing, so calling a setter without arguments
  // turns its option on.
  bool enabled = true;
  PHP_DRIVER_PARSE_ARGS("|b", &enabled);
  this_builder(ZEND_THIS)->*field = enabled ? 1 : 0;
  RETURN_THIS();
}

} // namespace

ZEND_METHOD(Qor_Cluster_Builder, withBlackListHosts) {
  set_list(INTERNAL_FUNCTION_PARAM_PASSTHRU, &php_driver_cluster_builder::blacklist_hosts, "hosts",
           "a string ip address or hostname");
}

ZEND_METHOD(Qor_Cluster_Builder, withWhiteListHosts) {
  set_list(INTERNAL_FUNCTION_PARAM_PASSTHRU, &php_driver_cluster_builder::whitelist_hosts, "hosts",
           "a string ip address or hostname");
}

ZEND_METHOD(Qor_Cluster_Builder, withBlackListDCs) {
  set_list(INTERNAL_FUNCTION_PARAM_PASSTHRU, &php_driver_cluster_builder::blacklist_dcs, "dcs",
           "a string");
}

ZEND_METHOD(Qor_Cluster_Builder, withWhiteListDCs) {
  set_list(INTERNAL_FUNCTION_PARAM_PASSTHRU, &php_driver_cluster_builder::whitelist_dcs, "dcs",
           "a string");
}

ZEND_METHOD(Qor_Cluster_Builder, withTokenAwareRouting) {
  set_flag(INTERNAL_FUNCTION_PARAM_PASSTHRU, &php_driver_cluster_builder::use_token_aware_routing);
}

ZEND_METHOD(Qor_Cluster_Builder, withCredentials) {
  zval* username;
  zval* password;
  PHP_DRIVER_PARSE_ARGS("zz", &username, &password);
  // Both arguments are checked before either field changes, so a refused call keeps the earlier
  // pair whole.
  if (Z_TYPE_P(username) != IS_STRING) {
    php_driver_throw_bad_argument(username, "username", "a string");
    return;
  }
  if (Z_TYPE_P(password) != IS_STRING) {
    php_driver_throw_bad_argument(password, "password", "a string");
    return;
  }
  auto* self = this_builder(ZEND_THIS);
  drop_text(&self->username);
  drop_secret(&self->password);
  self->username = zend_string_copy(Z_STR_P(username));
  // An own copy, so that wiping it never touches the script's string.
  self->password = zend_string_init(Z_STRVAL_P(password), Z_STRLEN_P(password), 0);
  RETURN_THIS();
}

ZEND_METHOD(Qor_Cluster_Builder, withPlaintextAuthenticator) {
  zval* username;
  zval* password;
  PHP_DRIVER_PARSE_ARGS("zz", &username, &password);
  if (Z_TYPE_P(username) != IS_STRING) {
    php_driver_throw_bad_argument(username, "username", "a string");
    return;
  }
  // Checked before the old login is dropped, as in withCredentials.
  if (Z_TYPE_P(password) != IS_STRING) {
    php_driver_throw_bad_argument(password, "password", "a string");
    return;
  }
  auto* self = this_builder(ZEND_THIS);
  drop_text(&self->plaintext_username);
  drop_secret(&self->plaintext_password);
  self->plaintext_username = zend_string_copy(Z_STR_P(username));
  // An own copy, so that wiping it never touches the script's string.
  self->plaintext_password = zend_string_init(Z_STRVAL_P(password), Z_STRLEN_P(password), 0);
  RETURN_THIS();
}

// The principal is optional, but if it is given it must be a string; an explicit null is refused.
ZEND_METHOD(Qor_Cluster_Builder, withGssapiAuthenticator) {
  zval* service;
  zval* principal = nullptr;
  PHP_DRIVER_PARSE_ARGS("z|z", &service, &principal);
  if (Z_TYPE_P(service) != IS_STRING) {
    php_driver_throw_bad_argument(service, "service", "a string");
    return;
  }
  if (principal != nullptr && Z_TYPE_P(principal) != IS_STRING) {
    php_driver_throw_bad_argument(principal, "principal", "a string");
    return;
  }
  auto* self = this_builder(ZEND_THIS);
  drop_text(&self->gssapi_service);
  drop_text(&self->gssapi_principal);
  self->gssapi_service = zend_string_copy(Z_STR_P(service));
  self->gssapi_principal =
      principal != nullptr ? zend_string_copy(Z_STR_P(principal)) : zend_string_init("", 0, 0);
  RETURN_THIS();
}

ZEND_METHOD(Qor_Cluster_Builder, withConnectTimeout) {
  zval* timeout;
  PHP_DRIVER_PARSE_ARGS("z", &timeout);
  int32_t milliseconds;
  // false refuses zero, so a connect timeout cannot be switched off this way.
  if (!read_milliseconds(timeout, "timeout", "a positive number", false, &milliseconds)) return;
  this_builder(ZEND_THIS)->connect_timeout = milliseconds;
  RETURN_THIS();
}

ZEND_METHOD(Qor_Cluster_Builder, withRequestTimeout) {
  double timeout;
  PHP_DRIVER_PARSE_ARGS("d", &timeout);
  // 0 turns the driver's request timeout off.
  if (!(timeout >= 0 && timeout <= max_seconds)) {
    // The error helper takes a zval, while parsing with "d" has already turned the argument into a
    // C double.
    zval given;
    ZVAL_DOUBLE(&given, timeout);
    php_driver_throw_bad_argument(&given, "timeout", "a number of seconds between 0 and 2147483");
    return;
  }
  // Rounding up matters near zero: 0.0005 seconds becomes 1 millisecond, where cutting off would
  // give 0 and turn the timeout off.
  this_builder(ZEND_THIS)->request_timeout = static_cast<int32_t>(std::ceil(timeout * 1000));
  RETURN_THIS();
}

ZEND_METHOD(Qor_Cluster_Builder, withSSL) {
  zval* options;
  // "O" lets through objects of this class only, so configure() and cluster_key() can read the
  // record behind the object without checking again.
  PHP_DRIVER_PARSE_ARGS("O", &options, php_driver_ssl_ce);
  auto* self = this_builder(ZEND_THIS);
  zval_ptr_dtor(&self->ssl_options);
  ZVAL_COPY(&self->ssl_options, options);
  RETURN_THIS();
}

ZEND_METHOD(Qor_Cluster_Builder, withGraphOptions) {
  zval* options;
  PHP_DRIVER_PARSE_ARGS("O", &options, php_driver_graph_options_ce);
  auto* self = this_builder(ZEND_THIS);
  zval_ptr_dtor(&self->graph_options);
  // Kept by reference, not copied; build() uses its key fragment and passes the same object on to
  // the cluster.
  ZVAL_COPY(&self->graph_options, options);
  RETURN_THIS();
}

// When turned off, build() writes no key and makes a new driver cluster on each call.
ZEND_METHOD(Qor_Cluster_Builder, withPersistentSessions) {
  set_flag(INTERNAL_FUNCTION_PARAM_PASSTHRU, &php_driver_cluster_builder::persist);
}

ZEND_METHOD(Qor_Cluster_Builder, withProtocolVersion) {
  zval* version;
  PHP_DRIVER_PARSE_ARGS("z", &version);
  // The upper limit just makes the cast fit. Whether the driver supports the version is decided in
  // build(), which throws if it is refused.
  if (Z_TYPE_P(version) != IS_LONG || Z_LVAL_P(version) < 1 || Z_LVAL_P(version) > INT32_MAX) {
    php_driver_throw_bad_argument(version, "version", "must be >= 1");
    return;
  }
  this_builder(ZEND_THIS)->protocol_version = static_cast<int32_t>(Z_LVAL_P(version));
  RETURN_THIS();
}

ZEND_METHOD(Qor_Cluster_Builder, withIOThreads) {
  zval* count;
  PHP_DRIVER_PARSE_ARGS("z", &count);
  if (Z_TYPE_P(count) != IS_LONG || Z_LVAL_P(count) < 1 || Z_LVAL_P(count) > 128) {
    php_driver_throw_bad_argument(count, "count", "a number between 1 and 128");
    return;
  }
  this_builder(ZEND_THIS)->io_threads = static_cast<int32_t>(Z_LVAL_P(count));
  RETURN_THIS();
}

ZEND_METHOD(Qor_Cluster_Builder, withConnectionsPerHost) {
  zval* core;
  zval* max = nullptr;
  PHP_DRIVER_PARSE_ARGS("z|z", &core, &max);
  if (Z_TYPE_P(core) != IS_LONG || Z_LVAL_P(core) < 1 || Z_LVAL_P(core) > 128) {
    php_driver_throw_bad_argument(core, "core", "a number between 1 and 128");
    return;
  }
  auto* self = this_builder(ZEND_THIS);
  // The new core stays even when max is refused below.
  self->core_connections_per_host = static_cast<int32_t>(Z_LVAL_P(core));
  // Without a max the pool has a fixed size: a core of 4 gives 4 and 4. This also replaces a max
  // set by an earlier call.
  if (max == nullptr || Z_TYPE_P(max) == IS_NULL) {
    self->max_connections_per_host = self->core_connections_per_host;
    RETURN_THIS();
  }
  if (Z_TYPE_P(max) != IS_LONG) {
    php_driver_throw_bad_argument(max, "max", "a number between 1 and 128");
    return;
  }
  // Compared with the core from this same call, so core 4 with max 2 is refused while equal values
  // pass.
  if (Z_LVAL_P(max) < Z_LVAL_P(core)) {
    php_driver_throw_bad_argument(max, "max", "greater than core");
    return;
  }
  if (Z_LVAL_P(max) > 128) {
    php_driver_throw_bad_argument(max, "max", "less than 128");
    return;
  }
  self->max_connections_per_host = static_cast<int32_t>(Z_LVAL_P(max));
  RETURN_THIS();
}

ZEND_METHOD(Qor_Cluster_Builder, withReconnectInterval) {
  zval* interval;
  PHP_DRIVER_PARSE_ARGS("z", &interval);
  int32_t milliseconds;
  if (!read_milliseconds(interval, "interval", "a positive number", false, &milliseconds)) return;
  this_builder(ZEND_THIS)->reconnect_interval = milliseconds;
  RETURN_THIS();
}

ZEND_METHOD(Qor_Cluster_Builder, withLatencyAwareRouting) {
  set_flag(INTERNAL_FUNCTION_PARAM_PASSTHRU,
           &php_driver_cluster_builder::enable_latency_aware_routing);
}

ZEND_METHOD(Qor_Cluster_Builder, withTCPNodelay) {
  set_flag(INTERNAL_FUNCTION_PARAM_PASSTHRU, &php_driver_cluster_builder::enable_tcp_nodelay);
}

ZEND_METHOD(Qor_Cluster_Builder, withTCPKeepalive) {
  zval* delay;
  PHP_DRIVER_PARSE_ARGS("z", &delay);
  auto* self = this_builder(ZEND_THIS);
  if (Z_TYPE_P(delay) == IS_NULL) {
    // The delay is reset along with the switch, so the persistent key is the same as for a builder
    // that never had keepalive.
    self->enable_tcp_keepalive = 0;
    self->tcp_keepalive_delay = 0;
    RETURN_THIS();
  }
  int32_t milliseconds;
  if (!read_milliseconds(delay, "delay", "a positive number or null", false, &milliseconds)) {
    return;
  }
  self->enable_tcp_keepalive = 1;
  self->tcp_keepalive_delay = milliseconds;
  RETURN_THIS();
}

namespace {

// Options that take module objects accept only the module's own classes: a script's class that
// implements the interface holds no driver object to hand on.
void set_module_object(INTERNAL_FUNCTION_PARAMETERS, zval php_driver_cluster_builder::*field,
                       zend_class_entry* interface, bool (*is_own)(const zval*), const char* name,
                       const char* expected) {
  zval* object;
  PHP_DRIVER_PARSE_ARGS("O", &object, interface);
  // The "O" check above proves only that the object implements the interface. This test proves the
  // class is one of the module's own, which configure() needs when it asks the object for its
  // driver pointer.
  if (!is_own(object)) {
    php_driver_throw_bad_argument(object, name, expected);
    return;
  }
  auto* self = this_builder(ZEND_THIS);
  zval_ptr_dtor(&(self->*field));
  ZVAL_COPY(&(self->*field), object);
  RETURN_THIS();
}

} // namespace

// An accepted policy object is held by reference and handed to the driver in configure().
ZEND_METHOD(Qor_Cluster_Builder, withRetryPolicy) {
  set_module_object(INTERNAL_FUNCTION_PARAM_PASSTHRU, &php_driver_cluster_builder::retry_policy,
                    php_driver_retry_policy_ce, php_driver_is_retry_policy, "policy",
                    "an instance of one of the Qor\\RetryPolicy classes");
}

ZEND_METHOD(Qor_Cluster_Builder, withTimestampGenerator) {
  set_module_object(INTERNAL_FUNCTION_PARAM_PASSTHRU, &php_driver_cluster_builder::timestamp_gen,
                    php_driver_timestamp_gen_ce, php_driver_is_timestamp_gen, "generator",
                    "an instance of one of the Qor\\TimestampGenerator classes");
}

ZEND_METHOD(Qor_Cluster_Builder, withSchemaMetadata) {
  set_flag(INTERNAL_FUNCTION_PARAM_PASSTHRU, &php_driver_cluster_builder::enable_schema);
}

ZEND_METHOD(Qor_Cluster_Builder, withHostnameResolution) {
  set_flag(INTERNAL_FUNCTION_PARAM_PASSTHRU,
           &php_driver_cluster_builder::enable_hostname_resolution);
}

ZEND_METHOD(Qor_Cluster_Builder, withRandomizedContactPoints) {
  set_flag(INTERNAL_FUNCTION_PARAM_PASSTHRU,
           &php_driver_cluster_builder::enable_randomized_contact_points);
}

ZEND_METHOD(Qor_Cluster_Builder, withConnectionHeartbeatInterval) {
  zval* interval;
  PHP_DRIVER_PARSE_ARGS("z", &interval);
  const char* expected = "a positive number (or 0 to disable)";
  // Unlike the timeouts this is stored in seconds, and 0 is allowed. NaN fails the comparisons in
  // both branches and ends in the error.
  if (Z_TYPE_P(interval) == IS_LONG && Z_LVAL_P(interval) >= 0 && Z_LVAL_P(interval) <= INT32_MAX) {
    this_builder(ZEND_THIS)->connection_heartbeat_interval =
        static_cast<int32_t>(Z_LVAL_P(interval));
  } else if (Z_TYPE_P(interval) == IS_DOUBLE && Z_DVAL_P(interval) >= 0 &&
             Z_DVAL_P(interval) <= INT32_MAX) {
    // Rounds up, so 0.5 becomes 1 second and not 0, which would disable the heartbeat.
    this_builder(ZEND_THIS)->connection_heartbeat_interval =
        static_cast<int32_t>(std::ceil(Z_DVAL_P(interval)));
  } else {
    php_driver_throw_bad_argument(interval, "interval", expected);
    return;
  }
  RETURN_THIS();
}

// Runs once at startup. The handler table is initialized first and then gets the functions of this
// class, since the later assignments replace entries that the initialization has set.
void php_driver_define_cluster_builder() {
  php_driver_cluster_builder_ce = register_class_Qor_Cluster_Builder();
  php_driver_cluster_builder_ce->create_object = builder_create;
  php_driver_init_handlers<php_driver_cluster_builder>(&builder_handlers);
  builder_handlers.free_obj = builder_free;
  builder_handlers.compare = builder_compare;
  builder_handlers.get_properties = builder_properties;
  builder_handlers.get_gc = builder_gc;
}
