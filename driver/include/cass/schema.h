/*
 * qor: schema metadata.
 *
 * One part of the C interface; include cass.h, which includes every part in order inside
 * its extern "C" block.
 */
#ifndef QOR_CASS_SCHEMA_H
#define QOR_CASS_SCHEMA_H

#ifndef QOR_CASS_H
#error "include cass.h, not its parts"
#endif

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

#endif /* QOR_CASS_SCHEMA_H */
