// Driver values into PHP values: one value of a known data type, a whole result page as rows of
// PHP values keyed by column name, and single schema metadata fields. Native PHP scalars where
// they carry the value without loss (text, int, double, boolean), value objects otherwise, and
// composite values converted part by part.
//
// The driver values are borrowed: the result or schema snapshot that holds them must stay alive
// for the call. Every function returns 0 on success and -1 with an exception pending and nothing
// left in the out value.
#ifndef QOR_PHP_UTIL_CONVERT_HPP
#define QOR_PHP_UTIL_CONVERT_HPP

#include "php_driver.hpp"

// A null value gives PHP null whatever the type. Content that does not fit the type (a 3-byte
// int, a 15-byte uuid, a collection whose count runs past its data, a tuple or user type value
// whose last item is cut short) throws the exception mapped for the driver's error code; a set or
// map element that the value class refuses fails the conversion too, it is never dropped.
int php_driver_zval_from_cass_value(const CassValue* value, const CassDataType* data_type,
                                    zval* out);

// An array of the result's rows (indexed 0, 1 ...), each an array from column name to value in
// column order; a repeated column name keeps the later column's value.
int php_driver_rows_from_result(const CassResult* result, zval* out);

// The named schema field converted with its own data type; PHP null when the object has no such
// field or the field is null.
int php_driver_keyspace_field_to_zval(const CassKeyspaceMeta* metadata, const char* name,
                                      zval* out);
int php_driver_table_field_to_zval(const CassTableMeta* metadata, const char* name, zval* out);
int php_driver_column_field_to_zval(const CassColumnMeta* metadata, const char* name, zval* out);

#endif
