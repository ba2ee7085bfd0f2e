/*
 * qor: the exported C interface of the extended edition (the qor_* family): graph statements
 * and results, geometry values and the extended authenticators. It builds on cass.h.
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

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* QOR_QOR_H */
