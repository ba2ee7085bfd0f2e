/*
 * qor: data types, values, iterators, collections, tuples and user type values.
 *
 * One part of the C interface; include cass.h, which includes every part in order inside
 * its extern "C" block.
 */
#ifndef QOR_CASS_VALUES_H
#define QOR_CASS_VALUES_H

#ifndef QOR_CASS_H
#error "include cass.h, not its parts"
#endif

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

#endif /* QOR_CASS_VALUES_H */
