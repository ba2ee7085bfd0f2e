/*
 * qor: futures, statements, batches and prepared statements.
 *
 * One part of the C interface; include cass.h, which includes every part in order inside
 * its extern "C" block.
 */
#ifndef QOR_CASS_REQUESTS_H
#define QOR_CASS_REQUESTS_H

#ifndef QOR_CASS_H
#error "include cass.h, not its parts"
#endif

/* ---------------------------------------------------------------------------------------------
 * Futures
 *
 * The result of an asynchronous operation: a session's connect or close, or a request (query,
 * execute, batch, prepare). A future is set once, with a result or an error, by the thread that
 * finishes the work: a driver thread or, for a request, an application thread that waits for it
 * while its IO thread has nothing else in flight. Such a thread runs the IO thread's event loop
 * itself until its request is answered, so whatever else that loop has to do meanwhile (other
 * threads' requests and their callbacks) happens on it too. Every call that returns a future
 * gives the caller one reference, dropped by cass_future_free. The functions that read a result
 * first wait until the future is set.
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

#endif /* QOR_CASS_REQUESTS_H */
