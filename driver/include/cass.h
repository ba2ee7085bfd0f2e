/*
 * qor: the exported C interface of the driver (the cass_* family).
 *
 * Every object is an opaque handle released by its matching _free function. Functions that can
 * fail return a CassError; operations that complete later report through a CassFuture. The
 * header compiles as C99 and as C++ and pulls in nothing but the C standard headers.
 *
 * One rule holds for every function declared here and in qor.h:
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

/* ---------------------------------------------------------------------------------------------
 * Data types
 * ------------------------------------------------------------------------------------------- */

/* The native protocol's option ids. */
typedef enum {
  CASS_VALUE_TYPE_UNKNOWN = 0xFFFF,
  CASS_VALUE_TYPE_CUSTOM = 0x0000,
  CASS_VALUE_TYPE_ASCII = 0x0001,
  CASS_VALUE_TYPE_BIGINT = 0x0002,
  CASS_VALUE_TYPE_BLOB = 0x0003,
  CASS_VALUE_TYPE_BOOLEAN = 0x0004,
  CASS_VALUE_TYPE_COUNTER = 0x0005,
  CASS_VALUE_TYPE_DECIMAL = 0x0006,
  CASS_VALUE_TYPE_DOUBLE = 0x0007,
  CASS_VALUE_TYPE_FLOAT = 0x0008,
  CASS_VALUE_TYPE_INT = 0x0009,
  CASS_VALUE_TYPE_TEXT = 0x000A,
  CASS_VALUE_TYPE_TIMESTAMP = 0x000B,
  CASS_VALUE_TYPE_UUID = 0x000C,
  CASS_VALUE_TYPE_VARCHAR = 0x000D,
  CASS_VALUE_TYPE_VARINT = 0x000E,
  CASS_VALUE_TYPE_TIMEUUID = 0x000F,
  CASS_VALUE_TYPE_INET = 0x0010,
  CASS_VALUE_TYPE_DATE = 0x0011,
  CASS_VALUE_TYPE_TIME = 0x0012,
  CASS_VALUE_TYPE_SMALL_INT = 0x0013,
  CASS_VALUE_TYPE_TINY_INT = 0x0014,
  CASS_VALUE_TYPE_LIST = 0x0020,
  CASS_VALUE_TYPE_MAP = 0x0021,
  CASS_VALUE_TYPE_SET = 0x0022,
  CASS_VALUE_TYPE_UDT = 0x0030,
  CASS_VALUE_TYPE_TUPLE = 0x0031,
  CASS_VALUE_TYPE_LAST_ENTRY
} CassValueType;

/* Counted: every creating call returns one reference, dropped by cass_data_type_free. Types
 * handed out by lookups (sub_data_type and friends) are borrowed. A type may be changed only
 * while the caller has not shared it. */
typedef struct CassDataType_ CassDataType;

CASS_EXPORT CassDataType* cass_data_type_new(CassValueType type);
CASS_EXPORT CassDataType* cass_data_type_new_from_existing(const CassDataType* data_type);
/* item_count and field_count are size hints only; a non-zero one makes the type frozen. */
CASS_EXPORT CassDataType* cass_data_type_new_tuple(size_t item_count);
CASS_EXPORT CassDataType* cass_data_type_new_udt(size_t field_count);
CASS_EXPORT void cass_data_type_free(CassDataType* data_type);
CASS_EXPORT CassValueType cass_data_type_type(const CassDataType* data_type);
CASS_EXPORT cass_bool_t cass_data_type_is_frozen(const CassDataType* data_type);
CASS_EXPORT CassError cass_data_type_type_name(const CassDataType* data_type,
                                               const char** type_name, size_t* type_name_length);
CASS_EXPORT CassError cass_data_type_set_type_name(CassDataType* data_type,
                                                   const char* type_name);
CASS_EXPORT CassError cass_data_type_set_type_name_n(CassDataType* data_type,
                                                     const char* type_name,
                                                     size_t type_name_length);
CASS_EXPORT CassError cass_data_type_keyspace(const CassDataType* data_type,
                                              const char** keyspace, size_t* keyspace_length);
CASS_EXPORT CassError cass_data_type_set_keyspace(CassDataType* data_type, const char* keyspace);
CASS_EXPORT CassError cass_data_type_set_keyspace_n(CassDataType* data_type,
                                                    const char* keyspace,
                                                    size_t keyspace_length);
CASS_EXPORT CassError cass_data_type_class_name(const CassDataType* data_type,
                                                const char** class_name,
                                                size_t* class_name_length);
CASS_EXPORT CassError cass_data_type_set_class_name(CassDataType* data_type,
                                                    const char* class_name);
CASS_EXPORT CassError cass_data_type_set_class_name_n(CassDataType* data_type,
                                                      const char* class_name,
                                                      size_t class_name_length);
CASS_EXPORT size_t cass_data_type_sub_type_count(const CassDataType* data_type);
CASS_EXPORT size_t cass_data_sub_type_count(const CassDataType* data_type);
CASS_EXPORT const CassDataType* cass_data_type_sub_data_type(const CassDataType* data_type,
                                                             size_t index);
CASS_EXPORT const CassDataType* cass_data_type_sub_data_type_by_name(
    const CassDataType* data_type, const char* name);
CASS_EXPORT const CassDataType* cass_data_type_sub_data_type_by_name_n(
    const CassDataType* data_type, const char* name, size_t name_length);
CASS_EXPORT CassError cass_data_type_sub_type_name(const CassDataType* data_type, size_t index,
                                                   const char** name, size_t* name_length);
CASS_EXPORT CassError cass_data_type_add_sub_type(CassDataType* data_type,
                                                  const CassDataType* sub_data_type);
CASS_EXPORT CassError cass_data_type_add_sub_type_by_name(CassDataType* data_type,
                                                          const char* name,
                                                          const CassDataType* sub_data_type);
CASS_EXPORT CassError cass_data_type_add_sub_type_by_name_n(CassDataType* data_type,
                                                            const char* name, size_t name_length,
                                                            const CassDataType* sub_data_type);
CASS_EXPORT CassError cass_data_type_add_sub_value_type(CassDataType* data_type,
                                                        CassValueType sub_value_type);
CASS_EXPORT CassError cass_data_type_add_sub_value_type_by_name(CassDataType* data_type,
                                                                const char* name,
                                                                CassValueType sub_value_type);
CASS_EXPORT CassError cass_data_type_add_sub_value_type_by_name_n(CassDataType* data_type,
                                                                  const char* name,
                                                                  size_t name_length,
                                                                  CassValueType sub_value_type);

/* ---------------------------------------------------------------------------------------------
 * Values and iterators
 *
 * A CassValue is a borrowed view of one value inside a result: a row column, a collection or
 * tuple item, a user-type field. It is valid while its result lives. Getters write their outputs
 * only on success: CASS_ERROR_LIB_NULL_VALUE_SPECIFIED for a missing or null value,
 * CASS_ERROR_LIB_INVALID_VALUE_TYPE for a value of another type (the string and bytes getters
 * take any type), CASS_ERROR_LIB_NOT_ENOUGH_DATA for content shorter than the type needs and
 * CASS_ERROR_LIB_INVALID_DATA for content of another impossible size (a longer fixed-width
 * value, an inet of other than 4 or 16 bytes, a decimal under 4 bytes). Nothing is ever read
 * past a value's content.
 *
 * Iterators are owned by the caller and freed with cass_iterator_free. Values they hand out are
 * borrowed and change at the next cass_iterator_next. Collection, tuple and user-type iterators
 * stop at the end of the value's content, even when the count or the type promised more.
 * ------------------------------------------------------------------------------------------- */

typedef struct CassValue_ CassValue;
typedef struct CassIterator_ CassIterator;

typedef enum {
  CASS_ITERATOR_TYPE_RESULT = 0,
  CASS_ITERATOR_TYPE_ROW = 1,
  CASS_ITERATOR_TYPE_COLLECTION = 2,
  CASS_ITERATOR_TYPE_MAP = 3,
  CASS_ITERATOR_TYPE_TUPLE = 4,
  CASS_ITERATOR_TYPE_USER_TYPE_FIELD = 5,
  CASS_ITERATOR_TYPE_META_FIELD = 6,
  CASS_ITERATOR_TYPE_KEYSPACE_META = 7,
  CASS_ITERATOR_TYPE_TABLE_META = 8,
  CASS_ITERATOR_TYPE_TYPE_META = 9,
  CASS_ITERATOR_TYPE_FUNCTION_META = 10,
  CASS_ITERATOR_TYPE_AGGREGATE_META = 11,
  CASS_ITERATOR_TYPE_COLUMN_META = 12,
  CASS_ITERATOR_TYPE_INDEX_META = 13,
  CASS_ITERATOR_TYPE_MATERIALIZED_VIEW_META = 14
} CassIteratorType;

/* Borrowed; null for a value without a type. */
CASS_EXPORT const CassDataType* cass_value_data_type(const CassValue* value);
/* CASS_VALUE_TYPE_UNKNOWN for a value without a type. */
CASS_EXPORT CassValueType cass_value_type(const CassValue* value);
CASS_EXPORT cass_bool_t cass_value_is_null(const CassValue* value);
CASS_EXPORT cass_bool_t cass_value_is_collection(const CassValue* value);
/* Lists and sets: items; maps: pairs; tuples: component types; user types: fields. */
CASS_EXPORT size_t cass_value_item_count(const CassValue* value);
/* The element (key) and the value type of a collection; CASS_VALUE_TYPE_UNKNOWN otherwise. */
CASS_EXPORT CassValueType cass_value_primary_sub_type(const CassValue* value);
CASS_EXPORT CassValueType cass_value_secondary_sub_type(const CassValue* value);

CASS_EXPORT CassError cass_value_get_int8(const CassValue* value, cass_int8_t* output);
CASS_EXPORT CassError cass_value_get_int16(const CassValue* value, cass_int16_t* output);
CASS_EXPORT CassError cass_value_get_int32(const CassValue* value, cass_int32_t* output);
/* date */
CASS_EXPORT CassError cass_value_get_uint32(const CassValue* value, cass_uint32_t* output);
/* bigint, counter, timestamp, time */
CASS_EXPORT CassError cass_value_get_int64(const CassValue* value, cass_int64_t* output);
CASS_EXPORT CassError cass_value_get_float(const CassValue* value, cass_float_t* output);
CASS_EXPORT CassError cass_value_get_double(const CassValue* value, cass_double_t* output);
/* The content byte as it stands: a byte of 2 gives 2. */
CASS_EXPORT CassError cass_value_get_bool(const CassValue* value, cass_bool_t* output);
/* uuid, timeuuid */
CASS_EXPORT CassError cass_value_get_uuid(const CassValue* value, CassUuid* output);
CASS_EXPORT CassError cass_value_get_inet(const CassValue* value, CassInet* output);
/* varint points into the result. */
CASS_EXPORT CassError cass_value_get_decimal(const CassValue* value, const cass_byte_t** varint,
                                             size_t* varint_size, cass_int32_t* scale);
/* Any type: the content as it stands (not NUL-terminated). */
CASS_EXPORT CassError cass_value_get_string(const CassValue* value, const char** output,
                                            size_t* output_size);
CASS_EXPORT CassError cass_value_get_bytes(const CassValue* value, const cass_byte_t** output,
                                           size_t* output_size);

/* Null for a null value or a value of another kind. */
CASS_EXPORT CassIterator* cass_iterator_from_collection(const CassValue* value);
CASS_EXPORT CassIterator* cass_iterator_from_map(const CassValue* value);
CASS_EXPORT CassIterator* cass_iterator_from_tuple(const CassValue* value);
CASS_EXPORT CassIterator* cass_iterator_fields_from_user_type(const CassValue* value);
/* Null is allowed. */
CASS_EXPORT void cass_iterator_free(CassIterator* iterator);
CASS_EXPORT CassIteratorType cass_iterator_type(CassIterator* iterator);
CASS_EXPORT cass_bool_t cass_iterator_next(CassIterator* iterator);
/* Collection (every item, a map's keys and values in turn) and tuple iterators; else null. */
CASS_EXPORT const CassValue* cass_iterator_get_value(const CassIterator* iterator);
/* Map iterators; else null. */
CASS_EXPORT const CassValue* cass_iterator_get_map_key(const CassIterator* iterator);
CASS_EXPORT const CassValue* cass_iterator_get_map_value(const CassIterator* iterator);
/* User-type field iterators with a current field; else CASS_ERROR_LIB_BAD_PARAMETERS. */
CASS_EXPORT CassError cass_iterator_get_user_type_field_name(const CassIterator* iterator,
                                                             const char** name,
                                                             size_t* name_length);
CASS_EXPORT const CassValue* cass_iterator_get_user_type_field_value(
    const CassIterator* iterator);

/* ---------------------------------------------------------------------------------------------
 * Collections, tuples and user type values
 *
 * Values built by the application, to bind to statements, set on user type fields or tuple
 * items, or append to collections. Every setter checks the value against the type expected where
 * it goes, when that type is known, and changes nothing on failure:
 * CASS_ERROR_LIB_INDEX_OUT_OF_BOUNDS, CASS_ERROR_LIB_INVALID_VALUE_TYPE,
 * CASS_ERROR_LIB_INVALID_ITEM_COUNT (a map holding an odd number of items),
 * CASS_ERROR_LIB_NO_VALUE_OR_COLUMN_FOR_NAME (by name: no field carries the name),
 * CASS_ERROR_LIB_BAD_PARAMETERS (a missing handle, or a value too large to encode).
 * A value fits: int8 tinyint; int16 smallint; int32 int; uint32 date; int64 bigint, counter,
 * timestamp, time; float; double; bool boolean; string ascii, text, varchar, custom, blob, varint;
 * bytes custom, blob, varint; custom a custom type of the same class name; decimal; inet;
 * uuid uuid, timeuuid; collection, tuple, user_type a type equal to the value's own type.
 *
 * A collection is counted (cass_collection_free drops the caller's reference). Bound to a
 * statement or set on a user type field it is held by reference and written as it is when the
 * statement or value is encoded; appended to a collection or set on a tuple item it is copied as
 * it is at that moment. Tuples and user type values are copied wherever they are put. Names in
 * double quotes match exactly; any other name ignores case and sets every field that carries it.
 * ------------------------------------------------------------------------------------------- */

typedef struct CassCollection_ CassCollection;
typedef struct CassTuple_ CassTuple;
typedef struct CassUserType_ CassUserType;

typedef enum {
  CASS_COLLECTION_TYPE_LIST = CASS_VALUE_TYPE_LIST,
  CASS_COLLECTION_TYPE_MAP = CASS_VALUE_TYPE_MAP,
  CASS_COLLECTION_TYPE_SET = CASS_VALUE_TYPE_SET
} CassCollectionType;

/* A collection of any items (no item types); item_count is a size hint. */
CASS_EXPORT CassCollection* cass_collection_new(CassCollectionType type, size_t item_count);
/* Items checked against the list, map or set type; null for any other type. */
CASS_EXPORT CassCollection* cass_collection_new_from_data_type(const CassDataType* data_type,
                                                               size_t item_count);
CASS_EXPORT void cass_collection_free(CassCollection* collection);
/* Borrowed. */
CASS_EXPORT const CassDataType* cass_collection_data_type(const CassCollection* collection);
/* Appends; CASS_ERROR_LIB_INVALID_VALUE_TYPE when the collection's type expects another. */
CASS_EXPORT CassError cass_collection_append_int8(CassCollection* collection, cass_int8_t value);
CASS_EXPORT CassError cass_collection_append_int16(CassCollection* collection, cass_int16_t value);
CASS_EXPORT CassError cass_collection_append_int32(CassCollection* collection, cass_int32_t value);
CASS_EXPORT CassError cass_collection_append_uint32(CassCollection* collection,
                                                    cass_uint32_t value);
CASS_EXPORT CassError cass_collection_append_int64(CassCollection* collection, cass_int64_t value);
CASS_EXPORT CassError cass_collection_append_float(CassCollection* collection, cass_float_t value);
CASS_EXPORT CassError cass_collection_append_double(CassCollection* collection,
                                                    cass_double_t value);
CASS_EXPORT CassError cass_collection_append_bool(CassCollection* collection, cass_bool_t value);
CASS_EXPORT CassError cass_collection_append_string(CassCollection* collection, const char* value);
CASS_EXPORT CassError cass_collection_append_bytes(CassCollection* collection,
                                                   const cass_byte_t* value, size_t value_size);
CASS_EXPORT CassError cass_collection_append_custom(CassCollection* collection,
                                                    const char* class_name,
                                                    const cass_byte_t* value, size_t value_size);
CASS_EXPORT CassError cass_collection_append_decimal(CassCollection* collection,
                                                     const cass_byte_t* varint, size_t varint_size,
                                                     cass_int32_t scale);
CASS_EXPORT CassError cass_collection_append_inet(CassCollection* collection, CassInet value);
CASS_EXPORT CassError cass_collection_append_uuid(CassCollection* collection, CassUuid value);
CASS_EXPORT CassError cass_collection_append_collection(CassCollection* collection,
                                                        const CassCollection* value);
CASS_EXPORT CassError cass_collection_append_tuple(CassCollection* collection,
                                                   const CassTuple* value);
CASS_EXPORT CassError cass_collection_append_user_type(CassCollection* collection,
                                                       const CassUserType* value);
CASS_EXPORT CassError cass_collection_append_string_n(CassCollection* collection, const char* value,
                                                      size_t value_length);
CASS_EXPORT CassError cass_collection_append_custom_n(CassCollection* collection,
                                                      const char* class_name,
                                                      size_t class_name_length,
                                                      const cass_byte_t* value, size_t value_size);

/* A tuple of item_count items of any type. */
CASS_EXPORT CassTuple* cass_tuple_new(size_t item_count);
/* One item per component type, checked against it; null for a type other than a tuple. */
CASS_EXPORT CassTuple* cass_tuple_new_from_data_type(const CassDataType* data_type);
/* Null is allowed. */
CASS_EXPORT void cass_tuple_free(CassTuple* tuple);
/* Borrowed. */
CASS_EXPORT const CassDataType* cass_tuple_data_type(const CassTuple* tuple);
CASS_EXPORT CassError cass_tuple_set_null(CassTuple* tuple, size_t index);
CASS_EXPORT CassError cass_tuple_set_int8(CassTuple* tuple, size_t index, cass_int8_t value);
CASS_EXPORT CassError cass_tuple_set_int16(CassTuple* tuple, size_t index, cass_int16_t value);
CASS_EXPORT CassError cass_tuple_set_int32(CassTuple* tuple, size_t index, cass_int32_t value);
CASS_EXPORT CassError cass_tuple_set_uint32(CassTuple* tuple, size_t index, cass_uint32_t value);
CASS_EXPORT CassError cass_tuple_set_int64(CassTuple* tuple, size_t index, cass_int64_t value);
CASS_EXPORT CassError cass_tuple_set_float(CassTuple* tuple, size_t index, cass_float_t value);
CASS_EXPORT CassError cass_tuple_set_double(CassTuple* tuple, size_t index, cass_double_t value);
CASS_EXPORT CassError cass_tuple_set_bool(CassTuple* tuple, size_t index, cass_bool_t value);
CASS_EXPORT CassError cass_tuple_set_string(CassTuple* tuple, size_t index, const char* value);
CASS_EXPORT CassError cass_tuple_set_bytes(CassTuple* tuple, size_t index, const cass_byte_t* value,
                                           size_t value_size);
CASS_EXPORT CassError cass_tuple_set_custom(CassTuple* tuple, size_t index, const char* class_name,
                                            const cass_byte_t* value, size_t value_size);
CASS_EXPORT CassError cass_tuple_set_decimal(CassTuple* tuple, size_t index,
                                             const cass_byte_t* varint, size_t varint_size,
                                             cass_int32_t scale);
CASS_EXPORT CassError cass_tuple_set_inet(CassTuple* tuple, size_t index, CassInet value);
CASS_EXPORT CassError cass_tuple_set_uuid(CassTuple* tuple, size_t index, CassUuid value);
CASS_EXPORT CassError cass_tuple_set_collection(CassTuple* tuple, size_t index,
                                                const CassCollection* value);
CASS_EXPORT CassError cass_tuple_set_tuple(CassTuple* tuple, size_t index, const CassTuple* value);
CASS_EXPORT CassError cass_tuple_set_user_type(CassTuple* tuple, size_t index,
                                               const CassUserType* value);
CASS_EXPORT CassError cass_tuple_set_string_n(CassTuple* tuple, size_t index, const char* value,
                                              size_t value_length);
CASS_EXPORT CassError cass_tuple_set_custom_n(CassTuple* tuple, size_t index,
                                              const char* class_name, size_t class_name_length,
                                              const cass_byte_t* value, size_t value_size);

/* One field per field of the user type; null for a type other than a user type. */
CASS_EXPORT CassUserType* cass_user_type_new_from_data_type(const CassDataType* data_type);
/* Null is allowed. */
CASS_EXPORT void cass_user_type_free(CassUserType* user_type);
/* Borrowed. */
CASS_EXPORT const CassDataType* cass_user_type_data_type(const CassUserType* user_type);
CASS_EXPORT CassError cass_user_type_set_null(CassUserType* user_type, size_t index);
CASS_EXPORT CassError cass_user_type_set_int8(CassUserType* user_type, size_t index,
                                              cass_int8_t value);
CASS_EXPORT CassError cass_user_type_set_int16(CassUserType* user_type, size_t index,
                                               cass_int16_t value);
CASS_EXPORT CassError cass_user_type_set_int32(CassUserType* user_type, size_t index,
                                               cass_int32_t value);
CASS_EXPORT CassError cass_user_type_set_uint32(CassUserType* user_type, size_t index,
                                                cass_uint32_t value);
CASS_EXPORT CassError cass_user_type_set_int64(CassUserType* user_type, size_t index,
                                               cass_int64_t value);
CASS_EXPORT CassError cass_user_type_set_float(CassUserType* user_type, size_t index,
                                               cass_float_t value);
CASS_EXPORT CassError cass_user_type_set_double(CassUserType* user_type, size_t index,
                                                cass_double_t value);
CASS_EXPORT CassError cass_user_type_set_bool(CassUserType* user_type, size_t index,
                                              cass_bool_t value);
CASS_EXPORT CassError cass_user_type_set_string(CassUserType* user_type, size_t index,
                                                const char* value);
CASS_EXPORT CassError cass_user_type_set_bytes(CassUserType* user_type, size_t index,
                                               const cass_byte_t* value, size_t value_size);
CASS_EXPORT CassError cass_user_type_set_custom(CassUserType* user_type, size_t index,
                                                const char* class_name, const cass_byte_t* value,
                                                size_t value_size);
CASS_EXPORT CassError cass_user_type_set_decimal(CassUserType* user_type, size_t index,
                                                 const cass_byte_t* varint, size_t varint_size,
                                                 cass_int32_t scale);
CASS_EXPORT CassError cass_user_type_set_inet(CassUserType* user_type, size_t index,
                                              CassInet value);
CASS_EXPORT CassError cass_user_type_set_uuid(CassUserType* user_type, size_t index,
                                              CassUuid value);
CASS_EXPORT CassError cass_user_type_set_collection(CassUserType* user_type, size_t index,
                                                    const CassCollection* value);
CASS_EXPORT CassError cass_user_type_set_tuple(CassUserType* user_type, size_t index,
                                               const CassTuple* value);
CASS_EXPORT CassError cass_user_type_set_user_type(CassUserType* user_type, size_t index,
                                                   const CassUserType* value);
CASS_EXPORT CassError cass_user_type_set_string_n(CassUserType* user_type, size_t index,
                                                  const char* value, size_t value_length);
CASS_EXPORT CassError cass_user_type_set_custom_n(CassUserType* user_type, size_t index,
                                                  const char* class_name, size_t class_name_length,
                                                  const cass_byte_t* value, size_t value_size);
/* By name: every field of that name, in order (a null name counts as empty). */
CASS_EXPORT CassError cass_user_type_set_null_by_name(CassUserType* user_type, const char* name);
CASS_EXPORT CassError cass_user_type_set_int8_by_name(CassUserType* user_type, const char* name,
                                                      cass_int8_t value);
CASS_EXPORT CassError cass_user_type_set_int16_by_name(CassUserType* user_type, const char* name,
                                                       cass_int16_t value);
CASS_EXPORT CassError cass_user_type_set_int32_by_name(CassUserType* user_type, const char* name,
                                                       cass_int32_t value);
CASS_EXPORT CassError cass_user_type_set_uint32_by_name(CassUserType* user_type, const char* name,
                                                        cass_uint32_t value);
CASS_EXPORT CassError cass_user_type_set_int64_by_name(CassUserType* user_type, const char* name,
                                                       cass_int64_t value);
CASS_EXPORT CassError cass_user_type_set_float_by_name(CassUserType* user_type, const char* name,
                                                       cass_float_t value);
CASS_EXPORT CassError cass_user_type_set_double_by_name(CassUserType* user_type, const char* name,
                                                        cass_double_t value);
CASS_EXPORT CassError cass_user_type_set_bool_by_name(CassUserType* user_type, const char* name,
                                                      cass_bool_t value);
CASS_EXPORT CassError cass_user_type_set_string_by_name(CassUserType* user_type, const char* name,
                                                        const char* value);
CASS_EXPORT CassError cass_user_type_set_bytes_by_name(CassUserType* user_type, const char* name,
                                                       const cass_byte_t* value, size_t value_size);
CASS_EXPORT CassError cass_user_type_set_custom_by_name(CassUserType* user_type, const char* name,
                                                        const char* class_name,
                                                        const cass_byte_t* value,
                                                        size_t value_size);
CASS_EXPORT CassError cass_user_type_set_decimal_by_name(CassUserType* user_type, const char* name,
                                                         const cass_byte_t* varint,
                                                         size_t varint_size, cass_int32_t scale);
CASS_EXPORT CassError cass_user_type_set_inet_by_name(CassUserType* user_type, const char* name,
                                                      CassInet value);
CASS_EXPORT CassError cass_user_type_set_uuid_by_name(CassUserType* user_type, const char* name,
                                                      CassUuid value);
CASS_EXPORT CassError cass_user_type_set_collection_by_name(CassUserType* user_type,
                                                            const char* name,
                                                            const CassCollection* value);
CASS_EXPORT CassError cass_user_type_set_tuple_by_name(CassUserType* user_type, const char* name,
                                                       const CassTuple* value);
CASS_EXPORT CassError cass_user_type_set_user_type_by_name(CassUserType* user_type,
                                                           const char* name,
                                                           const CassUserType* value);
/* By counted name; the string value and the class name are counted too. */
CASS_EXPORT CassError cass_user_type_set_null_by_name_n(CassUserType* user_type, const char* name,
                                                        size_t name_length);
CASS_EXPORT CassError cass_user_type_set_int8_by_name_n(CassUserType* user_type, const char* name,
                                                        size_t name_length, cass_int8_t value);
CASS_EXPORT CassError cass_user_type_set_int16_by_name_n(CassUserType* user_type, const char* name,
                                                         size_t name_length, cass_int16_t value);
CASS_EXPORT CassError cass_user_type_set_int32_by_name_n(CassUserType* user_type, const char* name,
                                                         size_t name_length, cass_int32_t value);
CASS_EXPORT CassError cass_user_type_set_uint32_by_name_n(CassUserType* user_type, const char* name,
                                                          size_t name_length, cass_uint32_t value);
CASS_EXPORT CassError cass_user_type_set_int64_by_name_n(CassUserType* user_type, const char* name,
                                                         size_t name_length, cass_int64_t value);
CASS_EXPORT CassError cass_user_type_set_float_by_name_n(CassUserType* user_type, const char* name,
                                                         size_t name_length, cass_float_t value);
CASS_EXPORT CassError cass_user_type_set_double_by_name_n(CassUserType* user_type, const char* name,
                                                          size_t name_length, cass_double_t value);
CASS_EXPORT CassError cass_user_type_set_bool_by_name_n(CassUserType* user_type, const char* name,
                                                        size_t name_length, cass_bool_t value);
CASS_EXPORT CassError cass_user_type_set_string_by_name_n(CassUserType* user_type, const char* name,
                                                          size_t name_length, const char* value,
                                                          size_t value_length);
CASS_EXPORT CassError cass_user_type_set_bytes_by_name_n(CassUserType* user_type, const char* name,
                                                         size_t name_length,
                                                         const cass_byte_t* value,
                                                         size_t value_size);
CASS_EXPORT CassError cass_user_type_set_custom_by_name_n(CassUserType* user_type, const char* name,
                                                          size_t name_length,
                                                          const char* class_name,
                                                          size_t class_name_length,
                                                          const cass_byte_t* value,
                                                          size_t value_size);
CASS_EXPORT CassError cass_user_type_set_decimal_by_name_n(CassUserType* user_type,
                                                           const char* name, size_t name_length,
                                                           const cass_byte_t* varint,
                                                           size_t varint_size, cass_int32_t scale);
CASS_EXPORT CassError cass_user_type_set_inet_by_name_n(CassUserType* user_type, const char* name,
                                                        size_t name_length, CassInet value);
CASS_EXPORT CassError cass_user_type_set_uuid_by_name_n(CassUserType* user_type, const char* name,
                                                        size_t name_length, CassUuid value);
CASS_EXPORT CassError cass_user_type_set_collection_by_name_n(
    CassUserType* user_type, const char* name, size_t name_length, const CassCollection* value);
CASS_EXPORT CassError cass_user_type_set_tuple_by_name_n(CassUserType* user_type, const char* name,
                                                         size_t name_length,
                                                         const CassTuple* value);
CASS_EXPORT CassError cass_user_type_set_user_type_by_name_n(
    CassUserType* user_type, const char* name, size_t name_length, const CassUserType* value);

/* ---------------------------------------------------------------------------------------------
 * Session metrics
 *
 * Filled by cass_session_get_metrics: request latencies in microseconds (mean and standard
 * deviation truncated to integers), request rates in requests per second, and connection and
 * time-out counters.
 * ------------------------------------------------------------------------------------------- */

typedef struct CassMetrics_ {
  struct {
    cass_uint64_t min;
    cass_uint64_t max;
    cass_uint64_t mean;
    cass_uint64_t stddev;
    cass_uint64_t median;
    cass_uint64_t percentile_75th;
    cass_uint64_t percentile_95th;
    cass_uint64_t percentile_98th;
    cass_uint64_t percentile_99th;
    cass_uint64_t percentile_999th;
    cass_double_t mean_rate;
    cass_double_t one_minute_rate;
    cass_double_t five_minute_rate;
    cass_double_t fifteen_minute_rate;
  } requests;

  struct {
    cass_uint64_t total_connections;
    cass_uint64_t available_connections;
    cass_uint64_t exceeded_pending_requests_water_mark;
    cass_uint64_t exceeded_write_bytes_water_mark;
  } stats;

  struct {
    cass_uint64_t connection_timeouts;
    cass_uint64_t pending_request_timeouts;
    cass_uint64_t request_timeouts;
  } errors;
} CassMetrics;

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
 * Custom payloads
 *
 * A map of item names to byte strings sent with a request in protocol 4 (frame flag 0x04).
 * Statements and batches share the payload they are given rather than copy it, so later changes
 * reach every request encoded afterwards. Items are sent in ascending name order. The setters
 * report no error: an item whose name is longer than 65535 bytes, whose value is larger than
 * 2147483647 bytes, or that would be a 65536th item is not stored, and an ERROR is logged.
 * ------------------------------------------------------------------------------------------- */

typedef struct CassCustomPayload_ CassCustomPayload;

CASS_EXPORT CassCustomPayload* cass_custom_payload_new(void);
CASS_EXPORT void cass_custom_payload_free(CassCustomPayload* payload);
CASS_EXPORT void cass_custom_payload_set(CassCustomPayload* payload, const char* name,
                                         const cass_byte_t* value, size_t value_size);
CASS_EXPORT void cass_custom_payload_set_n(CassCustomPayload* payload, const char* name,
                                           size_t name_length, const cass_byte_t* value,
                                           size_t value_size);
CASS_EXPORT void cass_custom_payload_remove(CassCustomPayload* payload, const char* name);
CASS_EXPORT void cass_custom_payload_remove_n(CassCustomPayload* payload, const char* name,
                                              size_t name_length);

/* ---------------------------------------------------------------------------------------------
 * Error results
 *
 * The server's ERROR answer to a request, taken from a failed future. Texts are borrowed views
 * that live as long as the error result. Fields an error does not carry read as: consistency
 * CASS_CONSISTENCY_UNKNOWN, data present false, failures -1, write type
 * CASS_WRITE_TYPE_UNKNOWN, no argument types.
 * ------------------------------------------------------------------------------------------- */

typedef struct CassErrorResult_ CassErrorResult;

CASS_EXPORT void cass_error_result_free(const CassErrorResult* error_result);
/* The server code with the server source: CASS_ERROR_SERVER_*. */
CASS_EXPORT CassError cass_error_result_code(const CassErrorResult* error_result);
CASS_EXPORT CassConsistency cass_error_result_consistency(const CassErrorResult* error_result);
CASS_EXPORT cass_bool_t cass_error_result_data_present(const CassErrorResult* error_result);
CASS_EXPORT cass_int32_t cass_error_result_num_failures(const CassErrorResult* error_result);
CASS_EXPORT CassWriteType cass_error_result_write_type(const CassErrorResult* error_result);
/* Already exists and function failure errors; CASS_ERROR_LIB_INVALID_ERROR_RESULT_TYPE else. */
CASS_EXPORT CassError cass_error_result_keyspace(const CassErrorResult* error_result,
                                                 const char** keyspace, size_t* keyspace_length);
/* Already exists errors (empty for a keyspace). */
CASS_EXPORT CassError cass_error_result_table(const CassErrorResult* error_result,
                                              const char** table, size_t* table_length);
/* Function failure errors: the function's name and its argument type texts. */
CASS_EXPORT CassError cass_error_result_function(const CassErrorResult* error_result,
                                                 const char** function, size_t* function_length);
CASS_EXPORT size_t cass_error_num_arg_types(const CassErrorResult* error_result);
CASS_EXPORT CassError cass_error_result_arg_type(const CassErrorResult* error_result,
                                                 size_t index, const char** arg_type,
                                                 size_t* arg_type_length);

/* ---------------------------------------------------------------------------------------------
 * Results and rows
 *
 * A CassResult is one page of a result; its rows, column names, values and paging state are
 * borrowed views valid while the result lives. Rows other than the first are reached through a
 * result iterator.
 * ------------------------------------------------------------------------------------------- */

typedef struct CassResult_ CassResult;
typedef struct CassRow_ CassRow;

CASS_EXPORT void cass_result_free(const CassResult* result);
/* Rows results: the row count; 0 for any other kind. */
CASS_EXPORT size_t cass_result_row_count(const CassResult* result);
/* Rows results with metadata: the column count; 0 otherwise. */
CASS_EXPORT size_t cass_result_column_count(const CassResult* result);
/* CASS_ERROR_LIB_INDEX_OUT_OF_BOUNDS for an index at or past the column count,
 * CASS_ERROR_LIB_BAD_PARAMETERS for a result that is not a rows result. */
CASS_EXPORT CassError cass_result_column_name(const CassResult* result, size_t index,
                                              const char** name, size_t* name_length);
/* CASS_VALUE_TYPE_UNKNOWN and null when there is no such column. */
CASS_EXPORT CassValueType cass_result_column_type(const CassResult* result, size_t index);
CASS_EXPORT const CassDataType* cass_result_column_data_type(const CassResult* result,
                                                             size_t index);
/* Null unless the result holds at least one row. */
CASS_EXPORT const CassRow* cass_result_first_row(const CassResult* result);
CASS_EXPORT cass_bool_t cass_result_has_more_pages(const CassResult* result);
/* CASS_ERROR_LIB_NO_PAGING_STATE when no more pages follow. */
CASS_EXPORT CassError cass_result_paging_state_token(const CassResult* result,
                                                     const char** paging_state,
                                                     size_t* paging_state_size);

/* Null at or past the row's column count. */
CASS_EXPORT const CassValue* cass_row_get_column(const CassRow* row, size_t index);
/* The first column of that name: case-insensitive, exact inside double quotes; null if none. */
CASS_EXPORT const CassValue* cass_row_get_column_by_name(const CassRow* row, const char* name);
CASS_EXPORT const CassValue* cass_row_get_column_by_name_n(const CassRow* row, const char* name,
                                                           size_t name_length);

/* Result iterators walk the rows and row iterators the column values; the result (row) must
 * outlive the iterator. */
CASS_EXPORT CassIterator* cass_iterator_from_result(const CassResult* result);
CASS_EXPORT CassIterator* cass_iterator_from_row(const CassRow* row);
/* Result iterators: the current row; other iterators: null. */
CASS_EXPORT const CassRow* cass_iterator_get_row(const CassIterator* iterator);
/* Row iterators: the current column value; other iterators: null. */
CASS_EXPORT const CassValue* cass_iterator_get_column(const CassIterator* iterator);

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

/* ---------------------------------------------------------------------------------------------
 * Futures
 *
 * The result of an asynchronous operation: a session's connect or close, or a request (query,
 * execute, batch, prepare). A future is set once, with a result or an error, by the driver
 * thread that finishes the work. Every call that returns a future gives the caller one
 * reference, dropped by cass_future_free. The functions that read a result first wait until the
 * future is set.
 *
 * A callback installed before the future is set runs once, on the thread that sets it; one
 * installed afterwards runs at once, on the calling thread, before cass_future_set_callback
 * returns. Either way it runs outside the future's lock and may call any cass_future_* function
 * on the same future. A second callback gives CASS_ERROR_LIB_CALLBACK_ALREADY_SET.
 * ------------------------------------------------------------------------------------------- */

typedef struct CassFuture_ CassFuture;
typedef struct CassPrepared_ CassPrepared;
typedef struct CassStatement_ CassStatement;
typedef struct CassBatch_ CassBatch;

typedef void (*CassFutureCallback)(CassFuture* future, void* data);

/* Null is allowed. */
CASS_EXPORT void cass_future_free(CassFuture* future);
/* CASS_ERROR_LIB_BAD_PARAMETERS for a null callback. */
CASS_EXPORT CassError cass_future_set_callback(CassFuture* future, CassFutureCallback callback,
                                               void* data);
/* Never waits. */
CASS_EXPORT cass_bool_t cass_future_ready(CassFuture* future);
CASS_EXPORT void cass_future_wait(CassFuture* future);
/* True when the future is set within timeout_us microseconds; false only once that whole time
 * has passed. */
CASS_EXPORT cass_bool_t cass_future_wait_timed(CassFuture* future, cass_duration_t timeout_us);
/* CASS_OK when the future holds no error. */
CASS_EXPORT CassError cass_future_error_code(CassFuture* future);
/* The empty text and 0 when the future holds no error; valid while the future lives. */
CASS_EXPORT void cass_future_error_message(CassFuture* future, const char** message,
                                           size_t* message_length);
/* Request futures answered with a RESULT; null otherwise. Freed with cass_result_free. */
CASS_EXPORT const CassResult* cass_future_get_result(CassFuture* future);
/* Request futures answered with a server ERROR; null otherwise. Freed with
 * cass_error_result_free. */
CASS_EXPORT const CassErrorResult* cass_future_get_error_result(CassFuture* future);
/* Prepare futures answered with a PREPARED result: a new prepared statement, freed with
 * cass_prepared_free; null otherwise. */
CASS_EXPORT const CassPrepared* cass_future_get_prepared(CassFuture* future);
/* The custom payload items of the answer (protocol 4); 0 without one. */
CASS_EXPORT size_t cass_future_custom_payload_item_count(CassFuture* future);
/* CASS_ERROR_LIB_INVALID_FUTURE_TYPE for a session future, CASS_ERROR_LIB_NO_CUSTOM_PAYLOAD when
 * no answer arrived, CASS_ERROR_LIB_INDEX_OUT_OF_BOUNDS past the item count. Name and value point
 * into the answer and are valid while the future lives. */
CASS_EXPORT CassError cass_future_custom_payload_item(CassFuture* future, size_t index,
                                                      const char** name, size_t* name_length,
                                                      const cass_byte_t** value,
                                                      size_t* value_size);

/* ---------------------------------------------------------------------------------------------
 * Statements
 *
 * A simple statement (cass_statement_new) carries a CQL text with parameter_count bind markers;
 * a bound statement (cass_prepared_bind) a prepared statement. Statements are counted: the
 * creating call gives the caller one reference, dropped by cass_statement_free, and every
 * pending execution or batch that holds the statement keeps its own. A statement must not be
 * changed while an execution of it is in flight.
 *
 * Defaults: consistency LOCAL_ONE, no serial consistency, no client timestamp (the session's
 * timestamp generator applies), page size -1 (no paging), the configured request timeout and
 * retry policy, not idempotent, no custom payload. Every setter returns CASS_OK unless noted.
 *
 * Values of a simple statement are not type-checked. Bound by name they get positions in the
 * order the names are first bound (a name in double quotes matches exactly, any other ignores
 * case); such a statement needs protocol 3 or later and cannot join a batch. Values of a bound
 * statement are checked against the parameter types (see "Collections, tuples and user type
 * values" for which value fits which type); by name they set every parameter of that name. A
 * value left unset fails the request with CASS_ERROR_LIB_PARAMETER_UNSET below protocol 4 and
 * is sent as unset from protocol 4.
 * ------------------------------------------------------------------------------------------- */

CASS_EXPORT CassStatement* cass_statement_new(const char* query, size_t parameter_count);
CASS_EXPORT CassStatement* cass_statement_new_n(const char* query, size_t query_length,
                                                size_t parameter_count);
/* Null is allowed. */
CASS_EXPORT void cass_statement_free(CassStatement* statement);
/* Simple statements: a value position that makes up the routing key, in key order;
 * CASS_ERROR_LIB_BAD_PARAMETERS for a bound statement or an index past the parameter count. */
CASS_EXPORT CassError cass_statement_add_key_index(CassStatement* statement, size_t index);
/* Every value unset again, count of them; names bound at positions past the count are dropped. */
CASS_EXPORT CassError cass_statement_reset_parameters(CassStatement* statement, size_t count);
/* Simple statements only (CASS_ERROR_LIB_BAD_PARAMETERS for a bound one): the keyspace used to
 * route the statement. */
CASS_EXPORT CassError cass_statement_set_keyspace(CassStatement* statement, const char* keyspace);
CASS_EXPORT CassError cass_statement_set_keyspace_n(CassStatement* statement,
                                                    const char* keyspace, size_t keyspace_length);
CASS_EXPORT CassError cass_statement_set_consistency(CassStatement* statement,
                                                     CassConsistency consistency);
CASS_EXPORT CassError cass_statement_set_serial_consistency(CassStatement* statement,
                                                            CassConsistency serial_consistency);
/* -1: no paging. */
CASS_EXPORT CassError cass_statement_set_paging_size(CassStatement* statement, int page_size);
/* The next page after result (the first page when result has no paging state). */
CASS_EXPORT CassError cass_statement_set_paging_state(CassStatement* statement,
                                                      const CassResult* result);
CASS_EXPORT CassError cass_statement_set_paging_state_token(CassStatement* statement,
                                                            const char* paging_state,
                                                            size_t paging_state_size);
/* Microseconds since the epoch. */
CASS_EXPORT CassError cass_statement_set_timestamp(CassStatement* statement,
                                                   cass_int64_t timestamp);
/* 0: no timeout. */
CASS_EXPORT CassError cass_statement_set_request_timeout(CassStatement* statement,
                                                         cass_uint64_t timeout_ms);
/* Only cass_true (1) makes the statement idempotent. */
CASS_EXPORT CassError cass_statement_set_is_idempotent(CassStatement* statement,
                                                       cass_bool_t is_idempotent);
/* The policy is shared; null restores the configured one. */
CASS_EXPORT CassError cass_statement_set_retry_policy(CassStatement* statement,
                                                      CassRetryPolicy* retry_policy);
/* The payload is shared, not copied; null removes it. */
CASS_EXPORT CassError cass_statement_set_custom_payload(CassStatement* statement,
                                                        const CassCustomPayload* payload);

/* Binding by position: CASS_ERROR_LIB_INDEX_OUT_OF_BOUNDS at or past the parameter count. */
CASS_EXPORT CassError cass_statement_bind_null(CassStatement* statement, size_t index);
CASS_EXPORT CassError cass_statement_bind_int8(CassStatement* statement, size_t index,
                                               cass_int8_t value);
CASS_EXPORT CassError cass_statement_bind_int16(CassStatement* statement, size_t index,
                                                cass_int16_t value);
CASS_EXPORT CassError cass_statement_bind_int32(CassStatement* statement, size_t index,
                                                cass_int32_t value);
CASS_EXPORT CassError cass_statement_bind_uint32(CassStatement* statement, size_t index,
                                                 cass_uint32_t value);
CASS_EXPORT CassError cass_statement_bind_int64(CassStatement* statement, size_t index,
                                                cass_int64_t value);
CASS_EXPORT CassError cass_statement_bind_float(CassStatement* statement, size_t index,
                                                cass_float_t value);
CASS_EXPORT CassError cass_statement_bind_double(CassStatement* statement, size_t index,
                                                 cass_double_t value);
CASS_EXPORT CassError cass_statement_bind_bool(CassStatement* statement, size_t index,
                                               cass_bool_t value);
CASS_EXPORT CassError cass_statement_bind_string(CassStatement* statement, size_t index,
                                                 const char* value);
CASS_EXPORT CassError cass_statement_bind_bytes(CassStatement* statement, size_t index,
                                                const cass_byte_t* value, size_t value_size);
CASS_EXPORT CassError cass_statement_bind_custom(CassStatement* statement, size_t index,
                                                 const char* class_name, const cass_byte_t* value,
                                                 size_t value_size);
CASS_EXPORT CassError cass_statement_bind_decimal(CassStatement* statement, size_t index,
                                                  const cass_byte_t* varint, size_t varint_size,
                                                  cass_int32_t scale);
CASS_EXPORT CassError cass_statement_bind_inet(CassStatement* statement, size_t index,
                                               CassInet value);
CASS_EXPORT CassError cass_statement_bind_uuid(CassStatement* statement, size_t index,
                                               CassUuid value);
CASS_EXPORT CassError cass_statement_bind_collection(CassStatement* statement, size_t index,
                                                     const CassCollection* value);
CASS_EXPORT CassError cass_statement_bind_tuple(CassStatement* statement, size_t index,
                                                const CassTuple* value);
CASS_EXPORT CassError cass_statement_bind_user_type(CassStatement* statement, size_t index,
                                                    const CassUserType* value);
CASS_EXPORT CassError cass_statement_bind_string_n(CassStatement* statement, size_t index,
                                                   const char* value, size_t value_length);
CASS_EXPORT CassError cass_statement_bind_custom_n(CassStatement* statement, size_t index,
                                                   const char* class_name, size_t class_name_length,
                                                   const cass_byte_t* value, size_t value_size);
/* By name: every value that carries the name (a null name counts as the empty name). */
CASS_EXPORT CassError cass_statement_bind_null_by_name(CassStatement* statement, const char* name);
CASS_EXPORT CassError cass_statement_bind_int8_by_name(CassStatement* statement, const char* name,
                                                       cass_int8_t value);
CASS_EXPORT CassError cass_statement_bind_int16_by_name(CassStatement* statement, const char* name,
                                                        cass_int16_t value);
CASS_EXPORT CassError cass_statement_bind_int32_by_name(CassStatement* statement, const char* name,
                                                        cass_int32_t value);
CASS_EXPORT CassError cass_statement_bind_uint32_by_name(CassStatement* statement, const char* name,
                                                         cass_uint32_t value);
CASS_EXPORT CassError cass_statement_bind_int64_by_name(CassStatement* statement, const char* name,
                                                        cass_int64_t value);
CASS_EXPORT CassError cass_statement_bind_float_by_name(CassStatement* statement, const char* name,
                                                        cass_float_t value);
CASS_EXPORT CassError cass_statement_bind_double_by_name(CassStatement* statement, const char* name,
                                                         cass_double_t value);
CASS_EXPORT CassError cass_statement_bind_bool_by_name(CassStatement* statement, const char* name,
                                                       cass_bool_t value);
CASS_EXPORT CassError cass_statement_bind_string_by_name(CassStatement* statement, const char* name,
                                                         const char* value);
CASS_EXPORT CassError cass_statement_bind_bytes_by_name(CassStatement* statement, const char* name,
                                                        const cass_byte_t* value,
                                                        size_t value_size);
CASS_EXPORT CassError cass_statement_bind_custom_by_name(CassStatement* statement, const char* name,
                                                         const char* class_name,
                                                         const cass_byte_t* value,
                                                         size_t value_size);
CASS_EXPORT CassError cass_statement_bind_decimal_by_name(CassStatement* statement,
                                                          const char* name,
                                                          const cass_byte_t* varint,
                                                          size_t varint_size, cass_int32_t scale);
CASS_EXPORT CassError cass_statement_bind_inet_by_name(CassStatement* statement, const char* name,
                                                       CassInet value);
CASS_EXPORT CassError cass_statement_bind_uuid_by_name(CassStatement* statement, const char* name,
                                                       CassUuid value);
CASS_EXPORT CassError cass_statement_bind_collection_by_name(CassStatement* statement,
                                                             const char* name,
                                                             const CassCollection* value);
CASS_EXPORT CassError cass_statement_bind_tuple_by_name(CassStatement* statement, const char* name,
                                                        const CassTuple* value);
CASS_EXPORT CassError cass_statement_bind_user_type_by_name(CassStatement* statement,
                                                            const char* name,
                                                            const CassUserType* value);
/* The string value stays NUL-terminated; the class name of custom is counted. */
CASS_EXPORT CassError cass_statement_bind_null_by_name_n(CassStatement* statement, const char* name,
                                                         size_t name_length);
CASS_EXPORT CassError cass_statement_bind_int8_by_name_n(CassStatement* statement, const char* name,
                                                         size_t name_length, cass_int8_t value);
CASS_EXPORT CassError cass_statement_bind_int16_by_name_n(CassStatement* statement,
                                                          const char* name, size_t name_length,
                                                          cass_int16_t value);
CASS_EXPORT CassError cass_statement_bind_int32_by_name_n(CassStatement* statement,
                                                          const char* name, size_t name_length,
                                                          cass_int32_t value);
CASS_EXPORT CassError cass_statement_bind_uint32_by_name_n(CassStatement* statement,
                                                           const char* name, size_t name_length,
                                                           cass_uint32_t value);
CASS_EXPORT CassError cass_statement_bind_int64_by_name_n(CassStatement* statement,
                                                          const char* name, size_t name_length,
                                                          cass_int64_t value);
CASS_EXPORT CassError cass_statement_bind_float_by_name_n(CassStatement* statement,
                                                          const char* name, size_t name_length,
                                                          cass_float_t value);
CASS_EXPORT CassError cass_statement_bind_double_by_name_n(CassStatement* statement,
                                                           const char* name, size_t name_length,
                                                           cass_double_t value);
CASS_EXPORT CassError cass_statement_bind_bool_by_name_n(CassStatement* statement, const char* name,
                                                         size_t name_length, cass_bool_t value);
CASS_EXPORT CassError cass_statement_bind_string_by_name_n(CassStatement* statement,
                                                           const char* name, size_t name_length,
                                                           const char* value);
CASS_EXPORT CassError cass_statement_bind_bytes_by_name_n(CassStatement* statement,
                                                          const char* name, size_t name_length,
                                                          const cass_byte_t* value,
                                                          size_t value_size);
CASS_EXPORT CassError cass_statement_bind_custom_by_name_n(CassStatement* statement,
                                                           const char* name, size_t name_length,
                                                           const char* class_name,
                                                           size_t class_name_length,
                                                           const cass_byte_t* value,
                                                           size_t value_size);
CASS_EXPORT CassError cass_statement_bind_decimal_by_name_n(CassStatement* statement,
                                                            const char* name, size_t name_length,
                                                            const cass_byte_t* varint,
                                                            size_t varint_size, cass_int32_t scale);
CASS_EXPORT CassError cass_statement_bind_inet_by_name_n(CassStatement* statement, const char* name,
                                                         size_t name_length, CassInet value);
CASS_EXPORT CassError cass_statement_bind_uuid_by_name_n(CassStatement* statement, const char* name,
                                                         size_t name_length, CassUuid value);
CASS_EXPORT CassError cass_statement_bind_collection_by_name_n(CassStatement* statement,
                                                               const char* name, size_t name_length,
                                                               const CassCollection* value);
CASS_EXPORT CassError cass_statement_bind_tuple_by_name_n(CassStatement* statement,
                                                          const char* name, size_t name_length,
                                                          const CassTuple* value);
CASS_EXPORT CassError cass_statement_bind_user_type_by_name_n(CassStatement* statement,
                                                              const char* name, size_t name_length,
                                                              const CassUserType* value);


/* ---------------------------------------------------------------------------------------------
 * Batches
 *
 * Simple and bound statements sent together (protocol 2 and later). A batch is counted like a
 * statement and holds a reference to every statement added. Only the batch's own settings are
 * sent: the statements' consistencies, timestamps, payloads, timeouts and retry policies are not.
 * A statement with values bound by name makes the batch fail with CASS_ERROR_LIB_BAD_PARAMETERS.
 * Every function returns CASS_OK unless noted.
 * ------------------------------------------------------------------------------------------- */

typedef enum {
  CASS_BATCH_TYPE_LOGGED = 0x00,
  CASS_BATCH_TYPE_UNLOGGED = 0x01,
  CASS_BATCH_TYPE_COUNTER = 0x02
} CassBatchType;

CASS_EXPORT CassBatch* cass_batch_new(CassBatchType type);
/* Null is allowed. */
CASS_EXPORT void cass_batch_free(CassBatch* batch);
/* CASS_ERROR_LIB_BAD_PARAMETERS for a null statement. */
CASS_EXPORT CassError cass_batch_add_statement(CassBatch* batch, CassStatement* statement);
CASS_EXPORT CassError cass_batch_set_consistency(CassBatch* batch, CassConsistency consistency);
CASS_EXPORT CassError cass_batch_set_serial_consistency(CassBatch* batch,
                                                        CassConsistency serial_consistency);
CASS_EXPORT CassError cass_batch_set_timestamp(CassBatch* batch, cass_int64_t timestamp);
CASS_EXPORT CassError cass_batch_set_request_timeout(CassBatch* batch, cass_uint64_t timeout_ms);
CASS_EXPORT CassError cass_batch_set_is_idempotent(CassBatch* batch, cass_bool_t is_idempotent);
CASS_EXPORT CassError cass_batch_set_retry_policy(CassBatch* batch,
                                                  CassRetryPolicy* retry_policy);
CASS_EXPORT CassError cass_batch_set_custom_payload(CassBatch* batch,
                                                    const CassCustomPayload* payload);

/* ---------------------------------------------------------------------------------------------
 * Prepared statements
 *
 * Taken from a prepare future (cass_future_get_prepared); counted, immutable and shareable by
 * threads. Names and data types handed out are borrowed and valid while the prepared statement
 * lives.
 * ------------------------------------------------------------------------------------------- */

/* Null is allowed. */
CASS_EXPORT void cass_prepared_free(const CassPrepared* prepared);
/* A new bound statement, freed with cass_statement_free. */
CASS_EXPORT CassStatement* cass_prepared_bind(const CassPrepared* prepared);
/* CASS_ERROR_LIB_INDEX_OUT_OF_BOUNDS at or past the parameter count. */
CASS_EXPORT CassError cass_prepared_parameter_name(const CassPrepared* prepared, size_t index,
                                                   const char** name, size_t* name_length);
/* Null at or past the parameter count. */
CASS_EXPORT const CassDataType* cass_prepared_parameter_data_type(const CassPrepared* prepared,
                                                                  size_t index);
/* The first parameter of that name (exact inside double quotes, else ignoring case); null if
 * none. */
CASS_EXPORT const CassDataType* cass_prepared_parameter_data_type_by_name(
    const CassPrepared* prepared, const char* name);
CASS_EXPORT const CassDataType* cass_prepared_parameter_data_type_by_name_n(
    const CassPrepared* prepared, const char* name, size_t name_length);

/* ---------------------------------------------------------------------------------------------
 * Schema metadata
 *
 * A CassSchemaMeta is an immutable snapshot of the cluster schema as the session knew it when the
 * snapshot was taken (cass_session_get_schema_meta); later schema changes never alter it, with one
 * exception: a user type is one object shared by every snapshot and every column that names it,
 * so a change of its fields shows through all of them. It is owned by the caller and freed with
 * cass_schema_meta_free. Every other handle, name, text, value and data type reached from it is
 * borrowed: valid until the snapshot is freed, never freed by the caller. Iterators made from it
 * are owned by the caller and must be freed before it. Snapshots may be read from any thread
 * without locks.
 *
 * Names are compared byte by byte, exactly (no case folding). Names and texts are returned as a
 * pointer and a length (not NUL-terminated). A null handle gives null, 0 or an empty text; a null
 * name counts as empty. Positional accessors return null at or past the count.
 * ------------------------------------------------------------------------------------------- */

typedef struct CassSchemaMeta_ CassSchemaMeta;
typedef struct CassKeyspaceMeta_ CassKeyspaceMeta;
typedef struct CassTableMeta_ CassTableMeta;
typedef struct CassMaterializedViewMeta_ CassMaterializedViewMeta;
typedef struct CassColumnMeta_ CassColumnMeta;
typedef struct CassIndexMeta_ CassIndexMeta;
typedef struct CassFunctionMeta_ CassFunctionMeta;
typedef struct CassAggregateMeta_ CassAggregateMeta;

typedef struct CassVersion_ {
  cass_int32_t major_version;
  cass_int32_t minor_version;
  cass_int32_t patch_version;
} CassVersion;

typedef enum {
  CASS_COLUMN_TYPE_REGULAR = 0,
  CASS_COLUMN_TYPE_PARTITION_KEY = 1,
  CASS_COLUMN_TYPE_CLUSTERING_KEY = 2,
  CASS_COLUMN_TYPE_STATIC = 3,
  CASS_COLUMN_TYPE_COMPACT_VALUE = 4
} CassColumnType;

typedef enum {
  CASS_INDEX_TYPE_UNKNOWN = 0,
  CASS_INDEX_TYPE_KEYS = 1,
  CASS_INDEX_TYPE_CUSTOM = 2,
  CASS_INDEX_TYPE_COMPOSITES = 3
} CassIndexType;

typedef enum {
  CASS_CLUSTERING_ORDER_NONE = 0,
  CASS_CLUSTERING_ORDER_ASC = 1,
  CASS_CLUSTERING_ORDER_DESC = 2
} CassClusteringOrder;

/* Null is allowed. */
CASS_EXPORT void cass_schema_meta_free(const CassSchemaMeta* schema_meta);
/* Rises with every schema change the session has seen. */
CASS_EXPORT cass_uint32_t cass_schema_meta_snapshot_version(const CassSchemaMeta* schema_meta);
/* The release of the server the schema was read from. */
CASS_EXPORT CassVersion cass_schema_meta_version(const CassSchemaMeta* schema_meta);
CASS_EXPORT const CassKeyspaceMeta* cass_schema_meta_keyspace_by_name(
    const CassSchemaMeta* schema_meta, const char* keyspace);
CASS_EXPORT const CassKeyspaceMeta* cass_schema_meta_keyspace_by_name_n(
    const CassSchemaMeta* schema_meta, const char* keyspace, size_t keyspace_length);
/* Keyspaces in name order. */
CASS_EXPORT CassIterator* cass_iterator_keyspaces_from_schema_meta(
    const CassSchemaMeta* schema_meta);

/* Keyspaces. Functions and aggregates are found by name and argument types: "int, text" and
 * "int,text" name the same overload. */
CASS_EXPORT void cass_keyspace_meta_name(const CassKeyspaceMeta* keyspace_meta, const char** name,
                                         size_t* name_length);
/* The raw value of a column of the keyspace's schema row; null when there is none. */
CASS_EXPORT const CassValue* cass_keyspace_meta_field_by_name(
    const CassKeyspaceMeta* keyspace_meta, const char* name);
CASS_EXPORT const CassValue* cass_keyspace_meta_field_by_name_n(
    const CassKeyspaceMeta* keyspace_meta, const char* name, size_t name_length);
CASS_EXPORT const CassTableMeta* cass_keyspace_meta_table_by_name(
    const CassKeyspaceMeta* keyspace_meta, const char* table);
CASS_EXPORT const CassTableMeta* cass_keyspace_meta_table_by_name_n(
    const CassKeyspaceMeta* keyspace_meta, const char* table, size_t table_length);
CASS_EXPORT const CassMaterializedViewMeta* cass_keyspace_meta_materialized_view_by_name(
    const CassKeyspaceMeta* keyspace_meta, const char* view);
CASS_EXPORT const CassMaterializedViewMeta* cass_keyspace_meta_materialized_view_by_name_n(
    const CassKeyspaceMeta* keyspace_meta, const char* view, size_t view_length);
CASS_EXPORT const CassDataType* cass_keyspace_meta_user_type_by_name(
    const CassKeyspaceMeta* keyspace_meta, const char* type);
CASS_EXPORT const CassDataType* cass_keyspace_meta_user_type_by_name_n(
    const CassKeyspaceMeta* keyspace_meta, const char* type, size_t type_length);
CASS_EXPORT const CassFunctionMeta* cass_keyspace_meta_function_by_name(
    const CassKeyspaceMeta* keyspace_meta, const char* name, const char* arguments);
CASS_EXPORT const CassFunctionMeta* cass_keyspace_meta_function_by_name_n(
    const CassKeyspaceMeta* keyspace_meta, const char* name, size_t name_length,
    const char* arguments, size_t arguments_length);
CASS_EXPORT const CassAggregateMeta* cass_keyspace_meta_aggregate_by_name(
    const CassKeyspaceMeta* keyspace_meta, const char* name, const char* arguments);
CASS_EXPORT const CassAggregateMeta* cass_keyspace_meta_aggregate_by_name_n(
    const CassKeyspaceMeta* keyspace_meta, const char* name, size_t name_length,
    const char* arguments, size_t arguments_length);
/* In name order (functions and aggregates by name and argument types). */
CASS_EXPORT CassIterator* cass_iterator_tables_from_keyspace_meta(
    const CassKeyspaceMeta* keyspace_meta);
CASS_EXPORT CassIterator* cass_iterator_materialized_views_from_keyspace_meta(
    const CassKeyspaceMeta* keyspace_meta);
CASS_EXPORT CassIterator* cass_iterator_user_types_from_keyspace_meta(
    const CassKeyspaceMeta* keyspace_meta);
CASS_EXPORT CassIterator* cass_iterator_functions_from_keyspace_meta(
    const CassKeyspaceMeta* keyspace_meta);
CASS_EXPORT CassIterator* cass_iterator_aggregates_from_keyspace_meta(
    const CassKeyspaceMeta* keyspace_meta);
CASS_EXPORT CassIterator* cass_iterator_fields_from_keyspace_meta(
    const CassKeyspaceMeta* keyspace_meta);

/* Tables. Columns come partition key first, then clustering key, then the others. Key accessors
 * count only the key columns the schema names (a position the server left unfilled is skipped);
 * the clustering order at an index belongs to the clustering column at that index, and is
 * CASS_CLUSTERING_ORDER_NONE out of range. */
CASS_EXPORT void cass_table_meta_name(const CassTableMeta* table_meta, const char** name,
                                      size_t* name_length);
CASS_EXPORT size_t cass_table_meta_column_count(const CassTableMeta* table_meta);
CASS_EXPORT const CassColumnMeta* cass_table_meta_column(const CassTableMeta* table_meta,
                                                         size_t index);
CASS_EXPORT const CassColumnMeta* cass_table_meta_column_by_name(const CassTableMeta* table_meta,
                                                                 const char* column);
CASS_EXPORT const CassColumnMeta* cass_table_meta_column_by_name_n(
    const CassTableMeta* table_meta, const char* column, size_t column_length);
CASS_EXPORT size_t cass_table_meta_partition_key_count(const CassTableMeta* table_meta);
CASS_EXPORT const CassColumnMeta* cass_table_meta_partition_key(const CassTableMeta* table_meta,
                                                                size_t index);
CASS_EXPORT size_t cass_table_meta_clustering_key_count(const CassTableMeta* table_meta);
CASS_EXPORT const CassColumnMeta* cass_table_meta_clustering_key(const CassTableMeta* table_meta,
                                                                 size_t index);
CASS_EXPORT CassClusteringOrder cass_table_meta_clustering_key_order(
    const CassTableMeta* table_meta, size_t index);
CASS_EXPORT const CassValue* cass_table_meta_field_by_name(const CassTableMeta* table_meta,
                                                           const char* name);
CASS_EXPORT const CassValue* cass_table_meta_field_by_name_n(const CassTableMeta* table_meta,
                                                             const char* name,
                                                             size_t name_length);
CASS_EXPORT CassIterator* cass_iterator_columns_from_table_meta(const CassTableMeta* table_meta);
CASS_EXPORT CassIterator* cass_iterator_fields_from_table_meta(const CassTableMeta* table_meta);
/* Indexes in the order the schema lists them. */
CASS_EXPORT size_t cass_table_meta_index_count(const CassTableMeta* table_meta);
CASS_EXPORT const CassIndexMeta* cass_table_meta_index(const CassTableMeta* table_meta,
                                                       size_t index);
CASS_EXPORT const CassIndexMeta* cass_table_meta_index_by_name(const CassTableMeta* table_meta,
                                                               const char* index);
CASS_EXPORT const CassIndexMeta* cass_table_meta_index_by_name_n(const CassTableMeta* table_meta,
                                                                 const char* index,
                                                                 size_t index_length);
CASS_EXPORT CassIterator* cass_iterator_indexes_from_table_meta(const CassTableMeta* table_meta);
/* The table's materialized views, in name order. */
CASS_EXPORT size_t cass_table_meta_materialized_view_count(const CassTableMeta* table_meta);
CASS_EXPORT const CassMaterializedViewMeta* cass_table_meta_materialized_view(
    const CassTableMeta* table_meta, size_t index);
CASS_EXPORT const CassMaterializedViewMeta* cass_table_meta_materialized_view_by_name(
    const CassTableMeta* table_meta, const char* view);
CASS_EXPORT const CassMaterializedViewMeta* cass_table_meta_materialized_view_by_name_n(
    const CassTableMeta* table_meta, const char* view, size_t view_length);
CASS_EXPORT CassIterator* cass_iterator_materialized_views_from_table_meta(
    const CassTableMeta* table_meta);

/* Materialized views: as for tables. */
CASS_EXPORT void cass_materialized_view_meta_name(const CassMaterializedViewMeta* view_meta,
                                                  const char** name, size_t* name_length);
CASS_EXPORT const CassTableMeta* cass_materialized_view_meta_base_table(
    const CassMaterializedViewMeta* view_meta);
CASS_EXPORT size_t cass_materialized_view_meta_column_count(
    const CassMaterializedViewMeta* view_meta);
CASS_EXPORT const CassColumnMeta* cass_materialized_view_meta_column(
    const CassMaterializedViewMeta* view_meta, size_t index);
CASS_EXPORT const CassColumnMeta* cass_materialized_view_meta_column_by_name(
    const CassMaterializedViewMeta* view_meta, const char* column);
CASS_EXPORT const CassColumnMeta* cass_materialized_view_meta_column_by_name_n(
    const CassMaterializedViewMeta* view_meta, const char* column, size_t column_length);
CASS_EXPORT size_t cass_materialized_view_meta_partition_key_count(
    const CassMaterializedViewMeta* view_meta);
CASS_EXPORT const CassColumnMeta* cass_materialized_view_meta_partition_key(
    const CassMaterializedViewMeta* view_meta, size_t index);
CASS_EXPORT size_t cass_materialized_view_meta_clustering_key_count(
    const CassMaterializedViewMeta* view_meta);
CASS_EXPORT const CassColumnMeta* cass_materialized_view_meta_clustering_key(
    const CassMaterializedViewMeta* view_meta, size_t index);
CASS_EXPORT CassClusteringOrder cass_materialized_view_meta_clustering_key_order(
    const CassMaterializedViewMeta* view_meta, size_t index);
CASS_EXPORT const CassValue* cass_materialized_view_meta_field_by_name(
    const CassMaterializedViewMeta* view_meta, const char* name);
CASS_EXPORT const CassValue* cass_materialized_view_meta_field_by_name_n(
    const CassMaterializedViewMeta* view_meta, const char* name, size_t name_length);
CASS_EXPORT CassIterator* cass_iterator_columns_from_materialized_view_meta(
    const CassMaterializedViewMeta* view_meta);
CASS_EXPORT CassIterator* cass_iterator_fields_from_materialized_view_meta(
    const CassMaterializedViewMeta* view_meta);

/* Columns. The data type is null when the server's type text could not be read. */
CASS_EXPORT void cass_column_meta_name(const CassColumnMeta* column_meta, const char** name,
                                       size_t* name_length);
CASS_EXPORT CassColumnType cass_column_meta_type(const CassColumnMeta* column_meta);
CASS_EXPORT const CassDataType* cass_column_meta_data_type(const CassColumnMeta* column_meta);
CASS_EXPORT const CassValue* cass_column_meta_field_by_name(const CassColumnMeta* column_meta,
                                                            const char* name);
CASS_EXPORT const CassValue* cass_column_meta_field_by_name_n(const CassColumnMeta* column_meta,
                                                              const char* name,
                                                              size_t name_length);
CASS_EXPORT CassIterator* cass_iterator_fields_from_column_meta(const CassColumnMeta* column_meta);

/* Indexes. The options are a map of text to text, or a null value. */
CASS_EXPORT void cass_index_meta_name(const CassIndexMeta* index_meta, const char** name,
                                      size_t* name_length);
CASS_EXPORT CassIndexType cass_index_meta_type(const CassIndexMeta* index_meta);
CASS_EXPORT void cass_index_meta_target(const CassIndexMeta* index_meta, const char** target,
                                        size_t* target_length);
CASS_EXPORT const CassValue* cass_index_meta_options(const CassIndexMeta* index_meta);
CASS_EXPORT const CassValue* cass_index_meta_field_by_name(const CassIndexMeta* index_meta,
                                                           const char* name);
CASS_EXPORT const CassValue* cass_index_meta_field_by_name_n(const CassIndexMeta* index_meta,
                                                             const char* name,
                                                             size_t name_length);
CASS_EXPORT CassIterator* cass_iterator_fields_from_index_meta(const CassIndexMeta* index_meta);

/* Functions. The full name is the name with its argument types: "name(int,text)". Types are null
 * when the server's type text could not be read. */
CASS_EXPORT void cass_function_meta_name(const CassFunctionMeta* function_meta, const char** name,
                                         size_t* name_length);
CASS_EXPORT void cass_function_meta_full_name(const CassFunctionMeta* function_meta,
                                              const char** full_name, size_t* full_name_length);
CASS_EXPORT void cass_function_meta_body(const CassFunctionMeta* function_meta, const char** body,
                                         size_t* body_length);
CASS_EXPORT void cass_function_meta_language(const CassFunctionMeta* function_meta,
                                             const char** language, size_t* language_length);
CASS_EXPORT cass_bool_t cass_function_meta_called_on_null_input(
    const CassFunctionMeta* function_meta);
CASS_EXPORT size_t cass_function_meta_argument_count(const CassFunctionMeta* function_meta);
/* CASS_ERROR_LIB_INDEX_OUT_OF_BOUNDS at or past the count, CASS_ERROR_LIB_BAD_PARAMETERS for a
 * null function; the outputs are written only on CASS_OK. */
CASS_EXPORT CassError cass_function_meta_argument(const CassFunctionMeta* function_meta,
                                                  size_t index, const char** name,
                                                  size_t* name_length,
                                                  const CassDataType** type);
/* The type of the first argument of exactly that name; null when there is none. */
CASS_EXPORT const CassDataType* cass_function_meta_argument_type_by_name(
    const CassFunctionMeta* function_meta, const char* name);
CASS_EXPORT const CassDataType* cass_function_meta_argument_type_by_name_n(
    const CassFunctionMeta* function_meta, const char* name, size_t name_length);
CASS_EXPORT const CassDataType* cass_function_meta_return_type(
    const CassFunctionMeta* function_meta);
CASS_EXPORT const CassValue* cass_function_meta_field_by_name(
    const CassFunctionMeta* function_meta, const char* name);
CASS_EXPORT const CassValue* cass_function_meta_field_by_name_n(
    const CassFunctionMeta* function_meta, const char* name, size_t name_length);
CASS_EXPORT CassIterator* cass_iterator_fields_from_function_meta(
    const CassFunctionMeta* function_meta);

/* Aggregates. The state and final functions are null when the keyspace had no such function
 * when the aggregate was read; the initial condition is a value of the state type, or a null
 * value. */
CASS_EXPORT void cass_aggregate_meta_name(const CassAggregateMeta* aggregate_meta,
                                          const char** name, size_t* name_length);
CASS_EXPORT void cass_aggregate_meta_full_name(const CassAggregateMeta* aggregate_meta,
                                               const char** full_name, size_t* full_name_length);
CASS_EXPORT size_t cass_aggregate_meta_argument_count(const CassAggregateMeta* aggregate_meta);
CASS_EXPORT const CassDataType* cass_aggregate_meta_argument_type(
    const CassAggregateMeta* aggregate_meta, size_t index);
CASS_EXPORT const CassDataType* cass_aggregate_meta_return_type(
    const CassAggregateMeta* aggregate_meta);
CASS_EXPORT const CassDataType* cass_aggregate_meta_state_type(
    const CassAggregateMeta* aggregate_meta);
CASS_EXPORT const CassFunctionMeta* cass_aggregate_meta_state_func(
    const CassAggregateMeta* aggregate_meta);
CASS_EXPORT const CassFunctionMeta* cass_aggregate_meta_final_func(
    const CassAggregateMeta* aggregate_meta);
CASS_EXPORT const CassValue* cass_aggregate_meta_init_cond(
    const CassAggregateMeta* aggregate_meta);
CASS_EXPORT const CassValue* cass_aggregate_meta_field_by_name(
    const CassAggregateMeta* aggregate_meta, const char* name);
CASS_EXPORT const CassValue* cass_aggregate_meta_field_by_name_n(
    const CassAggregateMeta* aggregate_meta, const char* name, size_t name_length);
CASS_EXPORT CassIterator* cass_iterator_fields_from_aggregate_meta(
    const CassAggregateMeta* aggregate_meta);

/* The current item of a schema iterator; null before the first cass_iterator_next and for an
 * iterator of another type. */
CASS_EXPORT const CassKeyspaceMeta* cass_iterator_get_keyspace_meta(const CassIterator* iterator);
CASS_EXPORT const CassTableMeta* cass_iterator_get_table_meta(const CassIterator* iterator);
CASS_EXPORT const CassMaterializedViewMeta* cass_iterator_get_materialized_view_meta(
    const CassIterator* iterator);
CASS_EXPORT const CassDataType* cass_iterator_get_user_type(const CassIterator* iterator);
CASS_EXPORT const CassFunctionMeta* cass_iterator_get_function_meta(const CassIterator* iterator);
CASS_EXPORT const CassAggregateMeta* cass_iterator_get_aggregate_meta(
    const CassIterator* iterator);
CASS_EXPORT const CassColumnMeta* cass_iterator_get_column_meta(const CassIterator* iterator);
CASS_EXPORT const CassIndexMeta* cass_iterator_get_index_meta(const CassIterator* iterator);
/* Field iterators with a current field; else CASS_ERROR_LIB_BAD_PARAMETERS. */
CASS_EXPORT CassError cass_iterator_get_meta_field_name(const CassIterator* iterator,
                                                        const char** name, size_t* name_length);
CASS_EXPORT const CassValue* cass_iterator_get_meta_field_value(const CassIterator* iterator);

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
