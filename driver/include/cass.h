/*
 * qor: the exported C interface of the driver (the cass_* family).
 *
 * Every object is an opaque handle released by its matching _free function. Functions that can
 * fail return a CassError; operations that complete later report through a CassFuture. The
 * header compiles as C99 and as C++ and pulls in nothing but the C standard headers and its own
 * parts (the headers under cass/, included below; they are not included on their own).
 *
 * One rule holds for every function declared here, in those parts and in qor.h:
 * - A null handle or a null out-pointer is refused: CASS_ERROR_LIB_BAD_PARAMETERS where the
 *   function returns a CassError, null or 0 (cass_false) where it returns a handle or a value,
 *   nothing done where it returns nothing; a function that hands out a future hands out one
 *   already failed.
 * - No C++ exception leaves a function. An allocation failure (or any other internal failure)
 *   gives the result the function's family already uses for failure:
 *   CASS_ERROR_LIB_INTERNAL_ERROR for a CassError, null for a handle, 0 or cass_false for a value,
 *   an already failed future for a future; a function returning nothing just returns.
 */
#ifndef QOR_CASS_H
#define QOR_CASS_H

#include <stddef.h>
#include <stdint.h>

#if defined(QOR_BUILDING)
#define CASS_EXPORT __attribute__((visibility("default")))
#else
#define CASS_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef enum { cass_false = 0, cass_true = 1 } cass_bool_t;

typedef float cass_float_t;
typedef double cass_double_t;
typedef int8_t cass_int8_t;
typedef uint8_t cass_uint8_t;
typedef int16_t cass_int16_t;
typedef uint16_t cass_uint16_t;
typedef int32_t cass_int32_t;
typedef uint32_t cass_uint32_t;
typedef int64_t cass_int64_t;
typedef uint64_t cass_uint64_t;
typedef cass_uint64_t cass_duration_t;
typedef uint8_t cass_byte_t;

/* ---------------------------------------------------------------------------------------------
 * Errors, consistency levels, write types
 * ------------------------------------------------------------------------------------------- */

typedef enum {
  CASS_ERROR_SOURCE_NONE = 0,
  CASS_ERROR_SOURCE_LIB = 1,
  CASS_ERROR_SOURCE_SERVER = 2,
  CASS_ERROR_SOURCE_SSL = 3,
  CASS_ERROR_SOURCE_COMPRESSION = 4
} CassErrorSource;

#define CASS_ERROR(source, code) (((source) << 24) | (code))

/* One row per error: name, source, code, text. cass_error_desc is generated from this table. */
#define CASS_ERROR_MAPPING(XX)                                                                  \
  XX(CASS_ERROR_SOURCE_LIB, CASS_ERROR_LIB_BAD_PARAMETERS, 1, "Bad parameters")                 \
  XX(CASS_ERROR_SOURCE_LIB, CASS_ERROR_LIB_NO_STREAMS_AVAILABLE, 2, "No streams available")     \
  XX(CASS_ERROR_SOURCE_LIB, CASS_ERROR_LIB_UNABLE_TO_INITIALIZE, 3, "Unable to initialize")     \
  XX(CASS_ERROR_SOURCE_LIB, CASS_ERROR_LIB_UNABLE_TO_ENCODE_MESSAGE, 4,                         \
     "Unable to encode message")                                                                \
  XX(CASS_ERROR_SOURCE_LIB, CASS_ERROR_LIB_UNABLE_TO_RESOLVE_HOST, 5, "Unable to resolve host") \
  XX(CASS_ERROR_SOURCE_LIB, CASS_ERROR_LIB_UNEXPECTED_RESPONSE_FROM_SERVER, 6,                  \
     "Unexpected response from server")                                                         \
  XX(CASS_ERROR_SOURCE_LIB, CASS_ERROR_LIB_REQUEST_QUEUE_IS_FULL, 7, "The request queue is full") \
  XX(CASS_ERROR_SOURCE_LIB, CASS_ERROR_LIB_NO_AVAILABLE_IO_THREADS, 8, "No available IO threads") \
  XX(CASS_ERROR_SOURCE_LIB, CASS_ERROR_LIB_WRITE_ERROR, 9, "Write error")                       \
  XX(CASS_ERROR_SOURCE_LIB, CASS_ERROR_LIB_NO_HOSTS_AVAILABLE, 10, "No hosts available")        \
  XX(CASS_ERROR_SOURCE_LIB, CASS_ERROR_LIB_INDEX_OUT_OF_BOUNDS, 11, "Index out of bounds")      \
  XX(CASS_ERROR_SOURCE_LIB, CASS_ERROR_LIB_INVALID_ITEM_COUNT, 12, "Invalid item count")        \
  XX(CASS_ERROR_SOURCE_LIB, CASS_ERROR_LIB_INVALID_VALUE_TYPE, 13, "Invalid value type")        \
  XX(CASS_ERROR_SOURCE_LIB, CASS_ERROR_LIB_REQUEST_TIMED_OUT, 14, "Request timed out")          \
  XX(CASS_ERROR_SOURCE_LIB, CASS_ERROR_LIB_UNABLE_TO_SET_KEYSPACE, 15, "Unable to set keyspace") \
  XX(CASS_ERROR_SOURCE_LIB, CASS_ERROR_LIB_CALLBACK_ALREADY_SET, 16, "Callback already set")    \
  XX(CASS_ERROR_SOURCE_LIB, CASS_ERROR_LIB_INVALID_STATEMENT_TYPE, 17, "Invalid statement type") \
  XX(CASS_ERROR_SOURCE_LIB, CASS_ERROR_LIB_NO_VALUE_OR_COLUMN_FOR_NAME, 18,                     \
     "No value or column for name")                                                             \
  XX(CASS_ERROR_SOURCE_LIB, CASS_ERROR_LIB_UNABLE_TO_FIND_SUPPORTED_PROTOCOL_VERSION, 19,       \
     "Unable to find supported protocol version")                                               \
  XX(CASS_ERROR_SOURCE_LIB, CASS_ERROR_LIB_NULL_VALUE_SPECIFIED, 20, "NULL value specified")    \
  XX(CASS_ERROR_SOURCE_LIB, CASS_ERROR_LIB_NOT_IMPLEMENTED, 21, "Not implemented")              \
  XX(CASS_ERROR_SOURCE_LIB, CASS_ERROR_LIB_UNABLE_TO_CONNECT, 22, "Unable to connect")          \
  XX(CASS_ERROR_SOURCE_LIB, CASS_ERROR_LIB_UNABLE_TO_CLOSE, 23, "Unable to close")              \
  XX(CASS_ERROR_SOURCE_LIB, CASS_ERROR_LIB_NO_PAGING_STATE, 24, "No paging state")              \
  XX(CASS_ERROR_SOURCE_LIB, CASS_ERROR_LIB_PARAMETER_UNSET, 25, "Parameter unset")              \
  XX(CASS_ERROR_SOURCE_LIB, CASS_ERROR_LIB_INVALID_ERROR_RESULT_TYPE, 26,                       \
     "Invalid error result type")                                                               \
  XX(CASS_ERROR_SOURCE_LIB, CASS_ERROR_LIB_INVALID_FUTURE_TYPE, 27, "Invalid future type")      \
  XX(CASS_ERROR_SOURCE_LIB, CASS_ERROR_LIB_INTERNAL_ERROR, 28, "Internal error")                \
  XX(CASS_ERROR_SOURCE_LIB, CASS_ERROR_LIB_INVALID_CUSTOM_TYPE, 29, "Invalid custom type")      \
  XX(CASS_ERROR_SOURCE_LIB, CASS_ERROR_LIB_INVALID_DATA, 30, "Invalid data")                    \
  XX(CASS_ERROR_SOURCE_LIB, CASS_ERROR_LIB_NOT_ENOUGH_DATA, 31, "Not enough data")              \
  XX(CASS_ERROR_SOURCE_LIB, CASS_ERROR_LIB_INVALID_STATE, 32, "Invalid state")                  \
  XX(CASS_ERROR_SOURCE_LIB, CASS_ERROR_LIB_NO_CUSTOM_PAYLOAD, 33, "No custom payload")          \
  XX(CASS_ERROR_SOURCE_SERVER, CASS_ERROR_SERVER_SERVER_ERROR, 0x0000, "Server error")          \
  XX(CASS_ERROR_SOURCE_SERVER, CASS_ERROR_SERVER_PROTOCOL_ERROR, 0x000A, "Protocol error")      \
  XX(CASS_ERROR_SOURCE_SERVER, CASS_ERROR_SERVER_BAD_CREDENTIALS, 0x0100, "Bad credentials")    \
  XX(CASS_ERROR_SOURCE_SERVER, CASS_ERROR_SERVER_UNAVAILABLE, 0x1000, "Unavailable")            \
  XX(CASS_ERROR_SOURCE_SERVER, CASS_ERROR_SERVER_OVERLOADED, 0x1001, "Overloaded")              \
  XX(CASS_ERROR_SOURCE_SERVER, CASS_ERROR_SERVER_IS_BOOTSTRAPPING, 0x1002, "Is bootstrapping")  \
  XX(CASS_ERROR_SOURCE_SERVER, CASS_ERROR_SERVER_TRUNCATE_ERROR, 0x1003, "Truncate error")      \
  XX(CASS_ERROR_SOURCE_SERVER, CASS_ERROR_SERVER_WRITE_TIMEOUT, 0x1100, "Write timeout")        \
  XX(CASS_ERROR_SOURCE_SERVER, CASS_ERROR_SERVER_READ_TIMEOUT, 0x1200, "Read timeout")          \
  XX(CASS_ERROR_SOURCE_SERVER, CASS_ERROR_SERVER_READ_FAILURE, 0x1300, "Read failure")          \
  XX(CASS_ERROR_SOURCE_SERVER, CASS_ERROR_SERVER_FUNCTION_FAILURE, 0x1400, "Function failure")  \
  XX(CASS_ERROR_SOURCE_SERVER, CASS_ERROR_SERVER_WRITE_FAILURE, 0x1500, "Write failure")        \
  XX(CASS_ERROR_SOURCE_SERVER, CASS_ERROR_SERVER_SYNTAX_ERROR, 0x2000, "Syntax error")          \
  XX(CASS_ERROR_SOURCE_SERVER, CASS_ERROR_SERVER_UNAUTHORIZED, 0x2100, "Unauthorized")          \
  XX(CASS_ERROR_SOURCE_SERVER, CASS_ERROR_SERVER_INVALID_QUERY, 0x2200, "Invalid query")        \
  XX(CASS_ERROR_SOURCE_SERVER, CASS_ERROR_SERVER_CONFIGURATION_ERROR, 0x2300,                   \
     "Configuration error")                                                                     \
  XX(CASS_ERROR_SOURCE_SERVER, CASS_ERROR_SERVER_ALREADY_EXISTS, 0x2400, "Already exists")      \
  XX(CASS_ERROR_SOURCE_SERVER, CASS_ERROR_SERVER_UNPREPARED, 0x2500, "Unprepared")              \
  XX(CASS_ERROR_SOURCE_SSL, CASS_ERROR_SSL_UNABLE_TO_LOAD_CERTIFICATE, 1,                       \
     "Unable to load certificate")                                                              \
  XX(CASS_ERROR_SOURCE_SSL, CASS_ERROR_SSL_UNABLE_TO_LOAD_PRIVATE_KEY, 2,                       \
     "Unable to load private key")                                                              \
  XX(CASS_ERROR_SOURCE_SSL, CASS_ERROR_SSL_NO_PEER_CERTIFICATE, 3, "No peer certificate")       \
  XX(CASS_ERROR_SOURCE_SSL, CASS_ERROR_SSL_INVALID_PEER_CERTIFICATE, 4,                         \
     "Invalid peer certificate")                                                                \
  XX(CASS_ERROR_SOURCE_SSL, CASS_ERROR_SSL_CERTIFICATE_DOES_NOT_MATCH_HOST_OR_IP_ADDRESS, 5,    \
     "Certificate does not match host or IP address")                                           \
  XX(CASS_ERROR_SOURCE_SSL, CASS_ERROR_SSL_PROTOCOL_ERROR, 6, "Protocol error")

#define CASS_ERROR_ENUM_ROW(source, name, code, desc) name = CASS_ERROR(source, code),
typedef enum {
  CASS_OK = 0,
  CASS_ERROR_MAPPING(CASS_ERROR_ENUM_ROW)
  CASS_ERROR_LAST_ENTRY
} CassError;
#undef CASS_ERROR_ENUM_ROW

typedef enum {
  CASS_CONSISTENCY_UNKNOWN = 0xFFFF,
  CASS_CONSISTENCY_ANY = 0x0000,
  CASS_CONSISTENCY_ONE = 0x0001,
  CASS_CONSISTENCY_TWO = 0x0002,
  CASS_CONSISTENCY_THREE = 0x0003,
  CASS_CONSISTENCY_QUORUM = 0x0004,
  CASS_CONSISTENCY_ALL = 0x0005,
  CASS_CONSISTENCY_LOCAL_QUORUM = 0x0006,
  CASS_CONSISTENCY_EACH_QUORUM = 0x0007,
  CASS_CONSISTENCY_SERIAL = 0x0008,
  CASS_CONSISTENCY_LOCAL_SERIAL = 0x0009,
  CASS_CONSISTENCY_LOCAL_ONE = 0x000A
} CassConsistency;

typedef enum {
  CASS_WRITE_TYPE_UNKNOWN = 0,
  CASS_WRITE_TYPE_SIMPLE = 1,
  CASS_WRITE_TYPE_BATCH = 2,
  CASS_WRITE_TYPE_UNLOGGED_BATCH = 3,
  CASS_WRITE_TYPE_COUNTER = 4,
  CASS_WRITE_TYPE_BATCH_LOG = 5,
  CASS_WRITE_TYPE_CAS = 6
} CassWriteType;

CASS_EXPORT const char* cass_error_desc(CassError error);
CASS_EXPORT const char* cass_consistency_string(CassConsistency consistency);
CASS_EXPORT const char* cass_write_type_string(CassWriteType write_type);

/* ---------------------------------------------------------------------------------------------
 * Logging
 * ------------------------------------------------------------------------------------------- */

typedef enum {
  CASS_LOG_DISABLED = 0,
  CASS_LOG_CRITICAL = 1,
  CASS_LOG_ERROR = 2,
  CASS_LOG_WARN = 3,
  CASS_LOG_INFO = 4,
  CASS_LOG_DEBUG = 5,
  CASS_LOG_TRACE = 6,
  CASS_LOG_LAST_ENTRY
} CassLogLevel;

#define CASS_LOG_MAX_MESSAGE_SIZE 1024

typedef struct CassLogMessage_ {
  cass_uint64_t time_ms;
  CassLogLevel severity;
  const char* file;
  int line;
  const char* function;
  char message[CASS_LOG_MAX_MESSAGE_SIZE];
} CassLogMessage;

typedef void (*CassLogCallback)(const CassLogMessage* message, void* data);

CASS_EXPORT void cass_log_set_level(CassLogLevel log_level);
CASS_EXPORT void cass_log_set_callback(CassLogCallback callback, void* data);
CASS_EXPORT void cass_log_cleanup(void);
CASS_EXPORT void cass_log_set_queue_size(size_t queue_size);
CASS_EXPORT const char* cass_log_level_string(CassLogLevel log_level);

/* ---------------------------------------------------------------------------------------------
 * Inet addresses
 * ------------------------------------------------------------------------------------------- */

#define CASS_INET_V4_LENGTH 4
#define CASS_INET_V6_LENGTH 16
/* Room for the longest IPv6 text and its NUL. */
#define CASS_INET_STRING_LENGTH 46

/* 16 address bytes (IPv4 in the first 4) and the length in use: 4 or 16. */
typedef struct CassInet_ {
  cass_uint8_t address[CASS_INET_V6_LENGTH];
  cass_uint8_t address_length;
} CassInet;

CASS_EXPORT CassInet cass_inet_init_v4(const cass_uint8_t* address);
CASS_EXPORT CassInet cass_inet_init_v6(const cass_uint8_t* address);
/* output holds at least CASS_INET_STRING_LENGTH bytes. */
CASS_EXPORT void cass_inet_string(CassInet inet, char* output);
CASS_EXPORT CassError cass_inet_from_string(const char* str, CassInet* output);
CASS_EXPORT CassError cass_inet_from_string_n(const char* str, size_t str_length,
                                              CassInet* output);

/* ---------------------------------------------------------------------------------------------
 * UUIDs, dates and times
 * ------------------------------------------------------------------------------------------- */

/* Room for the 36-character text form and its NUL. */
#define CASS_UUID_STRING_LENGTH 37

/* time_and_version: 60-bit timestamp (or random bits) under a 4-bit version.
 * clock_seq_and_node: 2-bit variant, 14-bit clock sequence, 48-bit node. */
typedef struct CassUuid_ {
  cass_uint64_t time_and_version;
  cass_uint64_t clock_seq_and_node;
} CassUuid;

/* A generator may be shared by threads. */
typedef struct CassUuidGen_ CassUuidGen;

CASS_EXPORT CassUuidGen* cass_uuid_gen_new(void);
CASS_EXPORT CassUuidGen* cass_uuid_gen_new_with_node(cass_uint64_t node);
CASS_EXPORT void cass_uuid_gen_free(CassUuidGen* uuid_gen);
CASS_EXPORT void cass_uuid_gen_time(CassUuidGen* uuid_gen, CassUuid* output);
CASS_EXPORT void cass_uuid_gen_random(CassUuidGen* uuid_gen, CassUuid* output);
CASS_EXPORT void cass_uuid_gen_from_time(CassUuidGen* uuid_gen, cass_uint64_t timestamp,
                                         CassUuid* output);
CASS_EXPORT void cass_uuid_min_from_time(cass_uint64_t time, CassUuid* output);
CASS_EXPORT void cass_uuid_max_from_time(cass_uint64_t time, CassUuid* output);
CASS_EXPORT cass_uint64_t cass_uuid_timestamp(CassUuid uuid);
CASS_EXPORT cass_uint8_t cass_uuid_version(CassUuid uuid);
/* output holds at least CASS_UUID_STRING_LENGTH bytes. */
CASS_EXPORT void cass_uuid_string(CassUuid uuid, char* output);
CASS_EXPORT CassError cass_uuid_from_string(const char* str, CassUuid* output);
CASS_EXPORT CassError cass_uuid_from_string_n(const char* str, size_t str_length,
                                              CassUuid* output);

/* CQL date: day number with 1970-01-01 at 2^31. CQL time: nanoseconds since midnight. */
CASS_EXPORT cass_uint32_t cass_date_from_epoch(cass_int64_t epoch_secs);
CASS_EXPORT cass_int64_t cass_time_from_epoch(cass_int64_t epoch_secs);
CASS_EXPORT cass_int64_t cass_date_time_to_epoch(cass_uint32_t date, cass_int64_t time);

/* The parts, in this order (each relies on the ones before it). */
#include "cass/values.h"
#include "cass/results.h"
#include "cass/cluster.h"
#include "cass/requests.h"
#include "cass/schema.h"

/* ---------------------------------------------------------------------------------------------
 * Sessions
 *
 * A CassSession connects to a cluster with a copy of the cluster's configuration and runs its
 * own threads (one session loop and the configured number of IO threads). Connect, close and
 * every request complete through futures; each returned future is the caller's to free.
 * Requests on a session that is not connected fail with CASS_ERROR_LIB_NO_HOSTS_AVAILABLE
 * "Session is not connected"; a full request queue fails them with
 * CASS_ERROR_LIB_REQUEST_QUEUE_IS_FULL "The request queue has reached capacity".
 * A closed session may be connected again. cass_session_free closes the session (waiting for a
 * connect in progress to end first) and waits for its threads before it frees it.
 * ------------------------------------------------------------------------------------------- */

typedef struct CassSession_ CassSession;

CASS_EXPORT CassSession* cass_session_new(void);
CASS_EXPORT void cass_session_free(CassSession* session);
/* CASS_ERROR_LIB_UNABLE_TO_CONNECT "Already connecting, connected or closed" on a session that
 * is not closed. */
CASS_EXPORT CassFuture* cass_session_connect(CassSession* session, const CassCluster* cluster);
CASS_EXPORT CassFuture* cass_session_connect_keyspace(CassSession* session,
                                                      const CassCluster* cluster,
                                                      const char* keyspace);
CASS_EXPORT CassFuture* cass_session_connect_keyspace_n(CassSession* session,
                                                        const CassCluster* cluster,
                                                        const char* keyspace,
                                                        size_t keyspace_length);
/* CASS_ERROR_LIB_UNABLE_TO_CLOSE "Already closing or closed" unless the session is connected. */
CASS_EXPORT CassFuture* cass_session_close(CassSession* session);
CASS_EXPORT CassFuture* cass_session_prepare(CassSession* session, const char* query);
CASS_EXPORT CassFuture* cass_session_prepare_n(CassSession* session, const char* query,
                                               size_t query_length);
CASS_EXPORT CassFuture* cass_session_execute(CassSession* session,
                                             const CassStatement* statement);
CASS_EXPORT CassFuture* cass_session_execute_batch(CassSession* session, const CassBatch* batch);
/* A snapshot owned by the caller (cass_schema_meta_free). */
CASS_EXPORT const CassSchemaMeta* cass_session_get_schema_meta(const CassSession* session);
/* Zeroes for a session that has never connected. */
CASS_EXPORT void cass_session_get_metrics(const CassSession* session, CassMetrics* output);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* QOR_CASS_H */
