/*
 * qor: session metrics, custom payloads, error results, results and rows.
 *
 * One part of the C interface; include cass.h, which includes every part in order inside
 * its extern "C" block.
 */
#ifndef QOR_CASS_RESULTS_H
#define QOR_CASS_RESULTS_H

#ifndef QOR_CASS_H
#error "include cass.h, not its parts"
#endif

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

#endif /* QOR_CASS_RESULTS_H */
