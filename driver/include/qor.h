/*
 * qor: the exported C interface of the extended edition (the qor_* family): graph statements
 * and results, geometry values and the extended authenticators. It builds on cass.h, and the
 * rule written at the top of cass.h (null arguments, no exception, allocation failure) holds for
 * every function here too.
 */
#ifndef QOR_QOR_H
#define QOR_QOR_H

#include "cass.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---------------------------------------------------------------------------------------------
 * Clusters of the extended server and its authenticators
 * ------------------------------------------------------------------------------------------- */

/* A cluster as cass_cluster_new makes it, whose routing tries a request's preferred host first
 * (graph analytics queries name the analytics master). Freed with cass_cluster_free. */
CASS_EXPORT CassCluster* cass_cluster_new_qor(void);

/* SASL PLAIN. Against the extended server's authenticator class the client names the mechanism
 * ("PLAIN") and sends the credentials after the node's "PLAIN-START"; against any other class
 * the credentials go in the first answer. Replaces the cluster's authenticator; the copies of
 * the credentials are wiped when the last session and the cluster let go of them. */
CASS_EXPORT CassError cass_cluster_set_qor_plaintext_authenticator(CassCluster* cluster,
                                                                   const char* username,
                                                                   const char* password);
CASS_EXPORT CassError cass_cluster_set_qor_plaintext_authenticator_n(CassCluster* cluster,
                                                                     const char* username,
                                                                     size_t username_length,
                                                                     const char* password,
                                                                     size_t password_length);

/* SASL GSSAPI (Kerberos): the target is "service@host", host being the node's resolved name or
 * else its address; with an empty principal the library's default credential is used. The
 * server must authenticate itself too (mutual authentication), or the login fails. */
CASS_EXPORT CassError cass_cluster_set_qor_gssapi_authenticator(CassCluster* cluster,
                                                                const char* service,
                                                                const char* principal);
CASS_EXPORT CassError cass_cluster_set_qor_gssapi_authenticator_n(CassCluster* cluster,
                                                                  const char* service,
                                                                  size_t service_length,
                                                                  const char* principal,
                                                                  size_t principal_length);

/* Every GSSAPI library call runs between lock(data) and unlock(data), on whichever driver
 * thread authenticates a connection. Set before any cluster connects. A null argument restores
 * the default no-op pair and returns CASS_ERROR_LIB_BAD_PARAMETERS. */
typedef void (*QorGssapiAuthenticatorLockCallback)(void* data);
typedef void (*QorGssapiAuthenticatorUnlockCallback)(void* data);
CASS_EXPORT CassError qor_gssapi_authenticator_set_lock_callbacks(
    QorGssapiAuthenticatorLockCallback lock_callback,
    QorGssapiAuthenticatorUnlockCallback unlock_callback, void* data);

/* ---------------------------------------------------------------------------------------------
 * Geometry values of the extended server
 *
 * Points, line strings and polygons are custom-typed columns whose values are well-known binary
 * (WKB): a byte-order flag (0 big-endian, 1 little-endian; the builders write 1), a 32-bit type
 * code (1 point, 2 line string, 3 polygon), then the counts and IEEE-754 coordinates. Builders
 * and iterators belong to the caller (the matching _free; a null handle is ignored there and
 * gives CASS_ERROR_LIB_BAD_PARAMETERS elsewhere) and are used by one thread at a time. Readers
 * write their outputs only on success. Text (well-known text) is read and written in the C
 * locale's number form whatever the process locale is, and nothing but blanks and tabs may
 * follow a geometry's text.
 * ------------------------------------------------------------------------------------------- */

typedef struct QorLineString_ QorLineString;
typedef struct QorPolygon_ QorPolygon;
typedef struct QorLineStringIterator_ QorLineStringIterator;
typedef struct QorPolygonIterator_ QorPolygonIterator;

/* Line strings: add the points, then finish (exactly one point gives
 * CASS_ERROR_LIB_INVALID_STATE; zero points is an empty line string). Adding a point after
 * finish needs another finish. A reserve beyond what one value can hold (2^31 - 1 bytes) gives
 * CASS_ERROR_LIB_BAD_PARAMETERS, as does a point that would grow it past that. */
CASS_EXPORT QorLineString* qor_line_string_new(void);
CASS_EXPORT void qor_line_string_free(QorLineString* line_string);
CASS_EXPORT CassError qor_line_string_reserve(QorLineString* line_string, cass_uint32_t num_points);
CASS_EXPORT void qor_line_string_reset(QorLineString* line_string);
CASS_EXPORT CassError qor_line_string_add_point(QorLineString* line_string, cass_double_t x,
                                                cass_double_t y);
CASS_EXPORT CassError qor_line_string_finish(QorLineString* line_string);

/* Polygons: start a ring, add its points, start the next ring or finish. A ring of 1 or 2 points
 * is refused by start_ring and finish with CASS_ERROR_LIB_INVALID_STATE and stays open; a point
 * without an open ring gives CASS_ERROR_LIB_INVALID_STATE. */
CASS_EXPORT QorPolygon* qor_polygon_new(void);
CASS_EXPORT void qor_polygon_free(QorPolygon* polygon);
CASS_EXPORT CassError qor_polygon_reserve(QorPolygon* polygon, cass_uint32_t num_rings,
                                          cass_uint32_t total_num_points);
CASS_EXPORT void qor_polygon_reset(QorPolygon* polygon);
CASS_EXPORT CassError qor_polygon_start_ring(QorPolygon* polygon);
CASS_EXPORT CassError qor_polygon_add_point(QorPolygon* polygon, cass_double_t x, cass_double_t y);
CASS_EXPORT CassError qor_polygon_finish(QorPolygon* polygon);

/* Binding copies the bytes. A builder changed since its last successful finish (or never
 * finished) gives CASS_ERROR_LIB_INVALID_STATE; a prepared parameter of another type gives
 * CASS_ERROR_LIB_INVALID_VALUE_TYPE. */
CASS_EXPORT CassError cass_statement_bind_qor_point(CassStatement* statement, size_t index,
                                                    cass_double_t x, cass_double_t y);
CASS_EXPORT CassError cass_statement_bind_qor_point_by_name(CassStatement* statement,
                                                            const char* name, cass_double_t x,
                                                            cass_double_t y);
CASS_EXPORT CassError cass_statement_bind_qor_point_by_name_n(CassStatement* statement,
                                                              const char* name, size_t name_length,
                                                              cass_double_t x, cass_double_t y);
CASS_EXPORT CassError cass_statement_bind_qor_line_string(CassStatement* statement, size_t index,
                                                          const QorLineString* line_string);
CASS_EXPORT CassError cass_statement_bind_qor_line_string_by_name(CassStatement* statement,
                                                                  const char* name,
                                                                  const QorLineString* line_string);
CASS_EXPORT CassError
cass_statement_bind_qor_line_string_by_name_n(CassStatement* statement, const char* name,
                                              size_t name_length, const QorLineString* line_string);
CASS_EXPORT CassError cass_statement_bind_qor_polygon(CassStatement* statement, size_t index,
                                                      const QorPolygon* polygon);
CASS_EXPORT CassError cass_statement_bind_qor_polygon_by_name(CassStatement* statement,
                                                              const char* name,
                                                              const QorPolygon* polygon);
CASS_EXPORT CassError cass_statement_bind_qor_polygon_by_name_n(CassStatement* statement,
                                                                const char* name,
                                                                size_t name_length,
                                                                const QorPolygon* polygon);

/* Reading values: CASS_ERROR_LIB_INTERNAL_ERROR for a value without a type,
 * CASS_ERROR_LIB_INVALID_VALUE_TYPE for a type other than custom,
 * CASS_ERROR_LIB_INVALID_CUSTOM_TYPE for another custom class, CASS_ERROR_LIB_NULL_VALUE_SPECIFIED,
 * CASS_ERROR_LIB_NOT_ENOUGH_DATA for counts the bytes do not hold, CASS_ERROR_LIB_INVALID_DATA
 * for another type code or byte-order flag. Bytes after the geometry are ignored. */
CASS_EXPORT CassError cass_value_get_qor_point(const CassValue* value, cass_double_t* x,
                                               cass_double_t* y);

/* Iterators read from a value (valid while its result lives) or from text (which must stay
 * unchanged while points are read). A failed reset leaves the iterator as it was; text that is
 * no geometry of the kind gives CASS_ERROR_LIB_BAD_PARAMETERS. "LINESTRING EMPTY" and
 * "POLYGON EMPTY" count 0 and select nothing. Reading past the data, or out of turn (a polygon
 * reads each ring's count, then its points), gives CASS_ERROR_LIB_INVALID_STATE. */
CASS_EXPORT QorLineStringIterator* qor_line_string_iterator_new(void);
CASS_EXPORT void qor_line_string_iterator_free(QorLineStringIterator* iterator);
CASS_EXPORT CassError qor_line_string_iterator_reset(QorLineStringIterator* iterator,
                                                     const CassValue* value);
CASS_EXPORT CassError qor_line_string_iterator_reset_with_wkt(QorLineStringIterator* iterator,
                                                              const char* wkt);
CASS_EXPORT CassError qor_line_string_iterator_reset_with_wkt_n(QorLineStringIterator* iterator,
                                                                const char* wkt, size_t wkt_length);
CASS_EXPORT cass_uint32_t
qor_line_string_iterator_num_points(const QorLineStringIterator* iterator);
CASS_EXPORT CassError qor_line_string_iterator_next_point(QorLineStringIterator* iterator,
                                                          cass_double_t* x, cass_double_t* y);

CASS_EXPORT QorPolygonIterator* qor_polygon_iterator_new(void);
CASS_EXPORT void qor_polygon_iterator_free(QorPolygonIterator* iterator);
CASS_EXPORT CassError qor_polygon_iterator_reset(QorPolygonIterator* iterator,
                                                 const CassValue* value);
CASS_EXPORT CassError qor_polygon_iterator_reset_with_wkt(QorPolygonIterator* iterator,
                                                          const char* wkt);
CASS_EXPORT CassError qor_polygon_iterator_reset_with_wkt_n(QorPolygonIterator* iterator,
                                                            const char* wkt, size_t wkt_length);
CASS_EXPORT cass_uint32_t qor_polygon_iterator_num_rings(const QorPolygonIterator* iterator);
CASS_EXPORT CassError qor_polygon_iterator_next_num_points(QorPolygonIterator* iterator,
                                                           cass_uint32_t* num_points);
CASS_EXPORT CassError qor_polygon_iterator_next_point(QorPolygonIterator* iterator,
                                                      cass_double_t* x, cass_double_t* y);

/* "POINT (x y)"; CASS_ERROR_LIB_BAD_PARAMETERS for any other text. */
CASS_EXPORT CassError qor_point_from_wkt(const char* wkt, cass_double_t* x, cass_double_t* y);
CASS_EXPORT CassError qor_point_from_wkt_n(const char* wkt, size_t wkt_length, cass_double_t* x,
                                           cass_double_t* y);

/* ---------------------------------------------------------------------------------------------
 * Graph queries
 *
 * A graph query is a QUERY whose graph settings travel as custom payload items ("graph-language",
 * "graph-source", "graph-name", "graph-read-consistency", "graph-write-consistency",
 * "request-timeout") and whose named arguments are one JSON object text, bound as the single
 * value. Every handle belongs to its creator (the matching _free ignores null) and is used by
 * one thread at a time. Functions given a null handle return CASS_ERROR_LIB_BAD_PARAMETERS, null,
 * false or 0.
 * ------------------------------------------------------------------------------------------- */

typedef struct QorGraphOptions_ QorGraphOptions;
typedef struct QorGraphStatement_ QorGraphStatement;
typedef struct QorGraphObject_ QorGraphObject;
typedef struct QorGraphArray_ QorGraphArray;
typedef struct QorGraphResultSet_ QorGraphResultSet;
typedef struct QorGraphResult_ QorGraphResult;

/* Options: language "gremlin-groovy" and source "g" (payload items from the start), no graph
 * name, read and write consistency CASS_CONSISTENCY_UNKNOWN (unset), request timeout 0 (unset).
 * Each setter stores the setting and writes its payload item; texts and levels are not checked
 * (a level is sent by its name, an unknown one as an empty value). A copy has a payload of its
 * own and keeps the defaults for empty texts. A source of "a" routes the query to the analytics
 * master first. */
CASS_EXPORT QorGraphOptions* qor_graph_options_new(void);
CASS_EXPORT QorGraphOptions* qor_graph_options_new_from_existing(const QorGraphOptions* options);
CASS_EXPORT void qor_graph_options_free(QorGraphOptions* options);
CASS_EXPORT CassError qor_graph_options_set_graph_language(QorGraphOptions* options,
                                                           const char* language);
CASS_EXPORT CassError qor_graph_options_set_graph_language_n(QorGraphOptions* options,
                                                             const char* language,
                                                             size_t language_length);
CASS_EXPORT CassError qor_graph_options_set_graph_source(QorGraphOptions* options,
                                                         const char* source);
CASS_EXPORT CassError qor_graph_options_set_graph_source_n(QorGraphOptions* options,
                                                           const char* source,
                                                           size_t source_length);
CASS_EXPORT CassError qor_graph_options_set_graph_name(QorGraphOptions* options,
                                                       const char* name);
CASS_EXPORT CassError qor_graph_options_set_graph_name_n(QorGraphOptions* options,
                                                         const char* name, size_t name_length);
CASS_EXPORT CassError qor_graph_options_set_read_consistency(QorGraphOptions* options,
                                                             CassConsistency consistency);
CASS_EXPORT CassError qor_graph_options_set_write_consistency(QorGraphOptions* options,
                                                              CassConsistency consistency);
/* Milliseconds, sent as 8 bytes big-endian; 0 removes the item, a negative value is refused
 * (CASS_ERROR_LIB_BAD_PARAMETERS, nothing changes). */
CASS_EXPORT CassError qor_graph_options_set_request_timeout(QorGraphOptions* options,
                                                            cass_int64_t timeout_ms);

/* A statement shares the payload of its options (null: the defaults), so later changes of the
 * options reach it; it copies their request timeout (0: no client-side timer) and graph source.
 * The options may be freed at once. */
CASS_EXPORT QorGraphStatement* qor_graph_statement_new(const char* query,
                                                       const QorGraphOptions* options);
CASS_EXPORT QorGraphStatement* qor_graph_statement_new_n(const char* query, size_t query_length,
                                                         const QorGraphOptions* options);
CASS_EXPORT void qor_graph_statement_free(QorGraphStatement* statement);
/* A finished object's JSON text becomes the one bound value (binding again replaces it); null
 * removes the values; an unfinished object gives CASS_ERROR_LIB_BAD_PARAMETERS. */
CASS_EXPORT CassError qor_graph_statement_bind_values(QorGraphStatement* statement,
                                                      const QorGraphObject* values);
CASS_EXPORT CassError qor_graph_statement_set_timestamp(QorGraphStatement* statement,
                                                        cass_int64_t timestamp);

/* Runs the statement; the statement may be freed at once. With the graph source "a" the
 * cluster is first asked for the analytics master, which the query then tries first (with a
 * cluster from cass_cluster_new_qor); when the master cannot be determined the load-balancing
 * policy chooses as usual. The future completes with the graph query's result or error. Null
 * only when memory runs out. */
CASS_EXPORT CassFuture* cass_session_execute_qor_graph(CassSession* session,
                                                       const QorGraphStatement* statement);

/* JSON writers. A writer holds one object or array, opened when it is made; finish closes it.
 * Nested objects and arrays are built in writers of their own, finished, then added (their text
 * is copied). Adders return CASS_ERROR_LIB_BAD_PARAMETERS and write nothing when the writer is
 * finished, a nested writer or a geometry builder is not, a double or coordinate is NaN or
 * infinite, or a text is null or longer than 2^32 - 1 bytes. Names and strings are written with
 * their length (a NUL is escaped); numbers do not depend on the locale; a zero double of either
 * sign is 0.0. Geometries are strings of their well-known text. One free serves both kinds. */
CASS_EXPORT QorGraphObject* qor_graph_object_new(void);
CASS_EXPORT void qor_graph_object_free(QorGraphObject* object);
CASS_EXPORT void qor_graph_object_reset(QorGraphObject* object);
CASS_EXPORT void qor_graph_object_finish(QorGraphObject* object);
CASS_EXPORT CassError qor_graph_object_add_null(QorGraphObject* object, const char* name);
CASS_EXPORT CassError qor_graph_object_add_null_n(QorGraphObject* object, const char* name,
                                                  size_t name_length);
CASS_EXPORT CassError qor_graph_object_add_bool(QorGraphObject* object, const char* name,
                                                cass_bool_t value);
CASS_EXPORT CassError qor_graph_object_add_bool_n(QorGraphObject* object, const char* name,
                                                  size_t name_length, cass_bool_t value);
CASS_EXPORT CassError qor_graph_object_add_int32(QorGraphObject* object, const char* name,
                                                 cass_int32_t value);
CASS_EXPORT CassError qor_graph_object_add_int32_n(QorGraphObject* object, const char* name,
                                                   size_t name_length, cass_int32_t value);
CASS_EXPORT CassError qor_graph_object_add_int64(QorGraphObject* object, const char* name,
                                                 cass_int64_t value);
CASS_EXPORT CassError qor_graph_object_add_int64_n(QorGraphObject* object, const char* name,
                                                   size_t name_length, cass_int64_t value);
CASS_EXPORT CassError qor_graph_object_add_double(QorGraphObject* object, const char* name,
                                                  cass_double_t value);
CASS_EXPORT CassError qor_graph_object_add_double_n(QorGraphObject* object, const char* name,
                                                    size_t name_length, cass_double_t value);
CASS_EXPORT CassError qor_graph_object_add_string(QorGraphObject* object, const char* name,
                                                  const char* value);
CASS_EXPORT CassError qor_graph_object_add_string_n(QorGraphObject* object, const char* name,
                                                    size_t name_length, const char* value,
                                                    size_t value_length);
CASS_EXPORT CassError qor_graph_object_add_object(QorGraphObject* object, const char* name,
                                                  const QorGraphObject* value);
CASS_EXPORT CassError qor_graph_object_add_object_n(QorGraphObject* object, const char* name,
                                                    size_t name_length,
                                                    const QorGraphObject* value);
CASS_EXPORT CassError qor_graph_object_add_array(QorGraphObject* object, const char* name,
                                                 const QorGraphArray* value);
CASS_EXPORT CassError qor_graph_object_add_array_n(QorGraphObject* object, const char* name,
                                                   size_t name_length, const QorGraphArray* value);
CASS_EXPORT CassError qor_graph_object_add_point(QorGraphObject* object, const char* name,
                                                 cass_double_t x, cass_double_t y);
CASS_EXPORT CassError qor_graph_object_add_point_n(QorGraphObject* object, const char* name,
                                                   size_t name_length, cass_double_t x,
                                                   cass_double_t y);
CASS_EXPORT CassError qor_graph_object_add_line_string(QorGraphObject* object, const char* name,
                                                       const QorLineString* value);
CASS_EXPORT CassError qor_graph_object_add_line_string_n(QorGraphObject* object, const char* name,
                                                         size_t name_length,
                                                         const QorLineString* value);
CASS_EXPORT CassError qor_graph_object_add_polygon(QorGraphObject* object, const char* name,
                                                   const QorPolygon* value);
CASS_EXPORT CassError qor_graph_object_add_polygon_n(QorGraphObject* object, const char* name,
                                                     size_t name_length, const QorPolygon* value);

CASS_EXPORT QorGraphArray* qor_graph_array_new(void);
CASS_EXPORT void qor_graph_array_free(QorGraphArray* array);
CASS_EXPORT void qor_graph_array_reset(QorGraphArray* array);
CASS_EXPORT void qor_graph_array_finish(QorGraphArray* array);
CASS_EXPORT CassError qor_graph_array_add_null(QorGraphArray* array);
CASS_EXPORT CassError qor_graph_array_add_bool(QorGraphArray* array, cass_bool_t value);
CASS_EXPORT CassError qor_graph_array_add_int32(QorGraphArray* array, cass_int32_t value);
CASS_EXPORT CassError qor_graph_array_add_int64(QorGraphArray* array, cass_int64_t value);
CASS_EXPORT CassError qor_graph_array_add_double(QorGraphArray* array, cass_double_t value);
CASS_EXPORT CassError qor_graph_array_add_string(QorGraphArray* array, const char* value);
CASS_EXPORT CassError qor_graph_array_add_string_n(QorGraphArray* array, const char* value,
                                                   size_t value_length);
CASS_EXPORT CassError qor_graph_array_add_object(QorGraphArray* array,
                                                 const QorGraphObject* value);
CASS_EXPORT CassError qor_graph_array_add_array(QorGraphArray* array, const QorGraphArray* value);
CASS_EXPORT CassError qor_graph_array_add_point(QorGraphArray* array, cass_double_t x,
                                                cass_double_t y);
CASS_EXPORT CassError qor_graph_array_add_line_string(QorGraphArray* array,
                                                      const QorLineString* value);
CASS_EXPORT CassError qor_graph_array_add_polygon(QorGraphArray* array, const QorPolygon* value);

/* Results. Every row of a graph query's answer holds one JSON text in its column "gremlin";
 * the text's member "result" is the row's result. A result is borrowed: it lives until the next
 * qor_graph_resultset_next of its result set or until the set is freed. A row without a result
 * (no or a null "gremlin" value, text that is not JSON or nests more than 1000 arrays and
 * objects, a root that is not an object or lacks "result") gives null, and the next call moves
 * on. Accessors used on another kind, or with an index at or past the count, give null, false or
 * 0. Members and elements keep the order of the text. */
typedef enum {
  QOR_GRAPH_RESULT_TYPE_NULL = 0,
  QOR_GRAPH_RESULT_TYPE_BOOL = 1,
  QOR_GRAPH_RESULT_TYPE_NUMBER = 2,
  QOR_GRAPH_RESULT_TYPE_STRING = 3,
  QOR_GRAPH_RESULT_TYPE_OBJECT = 4,
  QOR_GRAPH_RESULT_TYPE_ARRAY = 5
} QorGraphResultType;

/* The members of a vertex, an edge and a path, each taken from the object member of that name. */
typedef struct {
  const QorGraphResult* id;
  const QorGraphResult* label;
  const QorGraphResult* type;
  const QorGraphResult* properties;
} QorGraphVertex;

typedef struct {
  const QorGraphResult* id;
  const QorGraphResult* label;
  const QorGraphResult* type;
  const QorGraphResult* properties;
  const QorGraphResult* in_vertex;        /* "inV" */
  const QorGraphResult* in_vertex_label;  /* "inVLabel" */
  const QorGraphResult* out_vertex;       /* "outV" */
  const QorGraphResult* out_vertex_label; /* "outVLabel" */
} QorGraphEdge;

typedef struct {
  const QorGraphResult* labels;
  const QorGraphResult* objects;
} QorGraphPath;

/* Waits for the future; null when it holds no RESULT (an error). */
CASS_EXPORT QorGraphResultSet* cass_future_get_qor_graph_resultset(CassFuture* future);
CASS_EXPORT void qor_graph_resultset_free(QorGraphResultSet* resultset);
CASS_EXPORT size_t qor_graph_resultset_count(const QorGraphResultSet* resultset);
CASS_EXPORT const QorGraphResult* qor_graph_resultset_next(QorGraphResultSet* resultset);

CASS_EXPORT QorGraphResultType qor_graph_result_type(const QorGraphResult* result);
CASS_EXPORT cass_bool_t qor_graph_result_is_null(const QorGraphResult* result);
CASS_EXPORT cass_bool_t qor_graph_result_is_bool(const QorGraphResult* result);
/* A number without fraction or exponent that fits 32 bits is both int32 and int64; one that fits
 * only 64 bits is int64; one that fits only an unsigned 64-bit integer is neither; any other
 * number is held as a double. */
CASS_EXPORT cass_bool_t qor_graph_result_is_int32(const QorGraphResult* result);
CASS_EXPORT cass_bool_t qor_graph_result_is_int64(const QorGraphResult* result);
CASS_EXPORT cass_bool_t qor_graph_result_is_double(const QorGraphResult* result);
CASS_EXPORT cass_bool_t qor_graph_result_is_string(const QorGraphResult* result);
CASS_EXPORT cass_bool_t qor_graph_result_is_object(const QorGraphResult* result);
CASS_EXPORT cass_bool_t qor_graph_result_is_array(const QorGraphResult* result);
/* True only for the literal true. */
CASS_EXPORT cass_bool_t qor_graph_result_get_bool(const QorGraphResult* result);
CASS_EXPORT cass_int32_t qor_graph_result_get_int32(const QorGraphResult* result);
CASS_EXPORT cass_int64_t qor_graph_result_get_int64(const QorGraphResult* result);
/* Any number, converted. */
CASS_EXPORT cass_double_t qor_graph_result_get_double(const QorGraphResult* result);
/* Borrowed bytes; the length counts (a string may hold a NUL). */
CASS_EXPORT const char* qor_graph_result_get_string(const QorGraphResult* result, size_t* length);
CASS_EXPORT size_t qor_graph_result_element_count(const QorGraphResult* result);
CASS_EXPORT const QorGraphResult* qor_graph_result_element(const QorGraphResult* result,
                                                           size_t index);
CASS_EXPORT size_t qor_graph_result_member_count(const QorGraphResult* result);
CASS_EXPORT const char* qor_graph_result_member_key(const QorGraphResult* result, size_t index,
                                                    size_t* length);
CASS_EXPORT const QorGraphResult* qor_graph_result_member_value(const QorGraphResult* result,
                                                                size_t index);
/* Shapes: an object with the members named (in any order; the types of their values are not
 * checked). CASS_ERROR_LIB_BAD_PARAMETERS for any other kind and at the first missing member,
 * with the fields before it filled. */
CASS_EXPORT CassError qor_graph_result_as_vertex(const QorGraphResult* result,
                                                 QorGraphVertex* vertex);
CASS_EXPORT CassError qor_graph_result_as_edge(const QorGraphResult* result, QorGraphEdge* edge);
CASS_EXPORT CassError qor_graph_result_as_path(const QorGraphResult* result, QorGraphPath* path);
/* Strings of a geometry's well-known text; CASS_ERROR_LIB_BAD_PARAMETERS for other kinds, else
 * the code of the text reader (qor_point_from_wkt_n, qor_line_string_iterator_reset_with_wkt_n,
 * qor_polygon_iterator_reset_with_wkt_n). An iterator reads from the result's text. */
CASS_EXPORT CassError qor_graph_result_as_point(const QorGraphResult* result, cass_double_t* x,
                                                cass_double_t* y);
CASS_EXPORT CassError qor_graph_result_as_line_string(const QorGraphResult* result,
                                                      QorLineStringIterator* line_string);
CASS_EXPORT CassError qor_graph_result_as_polygon(const QorGraphResult* result,
                                                  QorPolygonIterator* polygon);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* QOR_QOR_H */
