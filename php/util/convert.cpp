#include "util/convert.hpp"

#include "Qor/Bigint.hpp"
#include "Qor/Blob.hpp"
#include "Qor/Collection.hpp"
#include "Qor/Date.hpp"
#include "Qor/Decimal.hpp"
#include "Qor/Exception.hpp"
#include "Qor/Float.hpp"
#include "Qor/Inet.hpp"
#include "Qor/LineString.hpp"
#include "Qor/Map.hpp"
#include "Qor/Numeric.hpp"
#include "Qor/Point.hpp"
#include "Qor/Polygon.hpp"
#include "Qor/Set.hpp"
#include "Qor/Smallint.hpp"
#include "Qor/Time.hpp"
#include "Qor/Timestamp.hpp"
#include "Qor/Timeuuid.hpp"
#include "Qor/Tinyint.hpp"
#include "Qor/Tuple.hpp"
#include "Qor/UserTypeValue.hpp"
#include "Qor/Uuid.hpp"
#include "Qor/Varint.hpp"
#include "util/geometry.hpp"
#include "util/math.hpp"
#include "util/object.hpp"
#include "util/types.hpp"

#include <Zend/zend_exceptions.h>

#include <climits>
#include <cstring>
#include <vector>

namespace {

// Fails the conversion with the exception mapped for the driver's code; out holds nothing.
int fail(CassError rc, zval* out) {
  php_driver_throw_error(rc);
  zval_ptr_dtor(out);
  ZVAL_UNDEF(out);
  return -1;
}

// Drops a partly built value after a failure whose exception is pending.
int abandon(zval* out) {
  zval_ptr_dtor(out);
  ZVAL_UNDEF(out);
  return -1;
}

// A new object of a number class, its record ready to be filled.
php_driver_numeric* new_number(zend_class_entry* ce, zval* out) {
  object_init_ex(out, ce);
  return php_driver_fetch<php_driver_numeric>(out);
}

// The Type object of a composite data type, made anew; -1 with the exception pending when it
// cannot be described.
int composite_type(const CassDataType* data_type, zval* type) {
  php_driver_type_from_cass_type(data_type, type);
  return Z_TYPE_P(type) == IS_OBJECT ? 0 : -1;
}

// The iterator of a composite value; freed when the reader leaves.
struct iterator_guard {
  explicit iterator_guard(CassIterator* iterator) : it(iterator) {}
  ~iterator_guard() { cass_iterator_free(it); }
  iterator_guard(const iterator_guard&) = delete;
  iterator_guard& operator=(const iterator_guard&) = delete;
  CassIterator* it;
};

// The driver's collection, tuple and user type iterators stop at the end of the content even
// when the count or the type promised more, so the readers compare what they got with what was
// announced. A list, set or map whose items stop short of its count is cut: "Not enough data".
// A tuple or user type value may end after any whole item (the later members stay unset, as a
// server sends values written before fields were added), but its items must then cover its
// content exactly.
struct content_count {
  size_t consumed = 0; // item size fields and contents read so far

  void add(const CassValue* item) {
    consumed += 4;
    const cass_byte_t* bytes;
    size_t size;
    if (!cass_value_is_null(item) && cass_value_get_bytes(item, &bytes, &size) == CASS_OK) {
      // A collection's bytes start after its item count, which is 4 bytes inside tuples and
      // user types (they exist from protocol v3 on, where counts are 4 bytes).
      consumed += size + (cass_value_is_collection(item) ? 4 : 0);
    }
  }

  // CASS_OK, or the error for content that the items do not cover exactly.
  CassError check(const CassValue* value, size_t items, size_t announced) const {
    const cass_byte_t* bytes;
    size_t size = 0;
    if (cass_value_get_bytes(value, &bytes, &size) != CASS_OK) return CASS_OK;
    if (consumed == size) return CASS_OK;
    return items < announced ? CASS_ERROR_LIB_NOT_ENOUGH_DATA : CASS_ERROR_LIB_INVALID_DATA;
  }
};

// The items of a list or set, read into the new object `out` that `make` creates; `add` stores one
// element and answers the code to fail with when it refuses it (CASS_OK when it took it).
template <class Make, class Add>
int read_items(const CassValue* value, const CassDataType* data_type, zval* out, Make make,
               Add add) {
  zval type;
  if (composite_type(data_type, &type) != 0) return -1;
  make(&type, out);
  zval_ptr_dtor(&type);
  iterator_guard items(cass_iterator_from_collection(value));
  if (items.it == nullptr) return fail(CASS_ERROR_LIB_INVALID_VALUE_TYPE, out);
  const CassDataType* element_type = cass_data_type_sub_data_type(data_type, 0);
  size_t count = 0;
  while (cass_iterator_next(items.it)) {
    zval element;
    if (php_driver_zval_from_cass_value(cass_iterator_get_value(items.it), element_type,
                                        &element) != 0) {
      return abandon(out);
    }
    CassError refused = add(out, &element);
    zval_ptr_dtor(&element);
    if (refused != CASS_OK) return EG(exception) != nullptr ? abandon(out) : fail(refused, out);
    ++count;
  }
  if (count < cass_value_item_count(value)) return fail(CASS_ERROR_LIB_NOT_ENOUGH_DATA, out);
  return 0;
}

int read_list(const CassValue* value, const CassDataType* data_type, zval* out) {
  return read_items(value, data_type, out, php_driver_collection_new, [](zval* list, zval* item) {
    return php_driver_collection_push(php_driver_fetch<php_driver_collection>(list), item)
               ? CASS_OK
               : CASS_ERROR_LIB_INVALID_DATA;
  });
}

// A refused element (null, or one the set's Type does not take) fails the conversion: dropping it
// would hand the script a set that is not the server's.
int read_set(const CassValue* value, const CassDataType* data_type, zval* out) {
  return read_items(value, data_type, out, php_driver_set_new, [](zval* set, zval* item) {
    return php_driver_set_insert(php_driver_fetch<php_driver_set>(set), item)
               ? CASS_OK
               : CASS_ERROR_LIB_INVALID_VALUE_TYPE;
  });
}

int read_map(const CassValue* value, const CassDataType* data_type, zval* out) {
  zval type;
  if (composite_type(data_type, &type) != 0) return -1;
  php_driver_map_new(&type, out);
  zval_ptr_dtor(&type);
  iterator_guard entries(cass_iterator_from_map(value));
  if (entries.it == nullptr) return fail(CASS_ERROR_LIB_INVALID_VALUE_TYPE, out);
  const CassDataType* key_type = cass_data_type_sub_data_type(data_type, 0);
  const CassDataType* value_type = cass_data_type_sub_data_type(data_type, 1);
  php_driver_map* map = php_driver_fetch<php_driver_map>(out);
  size_t count = 0;
  while (cass_iterator_next(entries.it)) {
    zval key;
    zval mapped;
    if (php_driver_zval_from_cass_value(cass_iterator_get_map_key(entries.it), key_type, &key) !=
        0) {
      return abandon(out);
    }
    if (php_driver_zval_from_cass_value(cass_iterator_get_map_value(entries.it), value_type,
                                        &mapped) != 0) {
      zval_ptr_dtor(&key);
      return abandon(out);
    }
    int stored = php_driver_map_put(map, &key, &mapped);
    zval_ptr_dtor(&key);
    zval_ptr_dtor(&mapped);
    if (!stored) {
      return EG(exception) != nullptr ? abandon(out) : fail(CASS_ERROR_LIB_INVALID_VALUE_TYPE, out);
    }
    ++count;
  }
  if (count < cass_value_item_count(value)) return fail(CASS_ERROR_LIB_NOT_ENOUGH_DATA, out);
  return 0;
}

int read_tuple(const CassValue* value, const CassDataType* data_type, zval* out) {
  zval type;
  if (composite_type(data_type, &type) != 0) return -1;
  php_driver_tuple_new(&type, out);
  zval_ptr_dtor(&type);
  iterator_guard items(cass_iterator_from_tuple(value));
  if (items.it == nullptr) return fail(CASS_ERROR_LIB_INVALID_VALUE_TYPE, out);
  php_driver_tuple* tuple = php_driver_fetch<php_driver_tuple>(out);
  content_count content;
  size_t position = 0;
  while (cass_iterator_next(items.it)) {
    const CassValue* item = cass_iterator_get_value(items.it);
    content.add(item);
    if (!cass_value_is_null(item)) {
      zval member;
      if (php_driver_zval_from_cass_value(item, cass_data_type_sub_data_type(data_type, position),
                                          &member) != 0) {
        return abandon(out);
      }
      int stored = php_driver_tuple_set_at(tuple, position, &member);
      zval_ptr_dtor(&member);
      if (!stored) return fail(CASS_ERROR_LIB_INVALID_DATA, out);
    }
    ++position;
  }
  CassError rc = content.check(value, position, cass_data_sub_type_count(data_type));
  return rc == CASS_OK ? 0 : fail(rc, out);
}

int read_user_type(const CassValue* value, const CassDataType* data_type, zval* out) {
  zval type;
  if (composite_type(data_type, &type) != 0) return -1;
  php_driver_user_type_value_new(&type, out);
  zval_ptr_dtor(&type);
  iterator_guard fields(cass_iterator_fields_from_user_type(value));
  if (fields.it == nullptr) return fail(CASS_ERROR_LIB_INVALID_VALUE_TYPE, out);
  php_driver_user_type_value* user_type = php_driver_fetch<php_driver_user_type_value>(out);
  content_count content;
  size_t index = 0;
  while (cass_iterator_next(fields.it)) {
    const CassValue* field = cass_iterator_get_user_type_field_value(fields.it);
    content.add(field);
    if (!cass_value_is_null(field)) {
      const char* name;
      size_t name_length;
      CassError rc = cass_iterator_get_user_type_field_name(fields.it, &name, &name_length);
      if (rc != CASS_OK) return fail(rc, out);
      zval member;
      if (php_driver_zval_from_cass_value(field, cass_data_type_sub_data_type(data_type, index),
                                          &member) != 0) {
        return abandon(out);
      }
      int stored = php_driver_user_type_value_set_field(user_type, name, name_length, &member);
      zval_ptr_dtor(&member);
      if (!stored) return fail(CASS_ERROR_LIB_INVALID_DATA, out);
    }
    ++index;
  }
  CassError rc = content.check(value, index, cass_data_sub_type_count(data_type));
  return rc == CASS_OK ? 0 : fail(rc, out);
}

// The extended server's geometry types become Qor\LineString, Qor\Point and Qor\Polygon; any
// other custom class is refused. Class names are matched whole: a name that is only a leading
// part of a geometry class (the empty name among them) is another class.
int read_custom(const CassValue* value, const CassDataType* data_type, zval* out) {
  const CassDataType* own = cass_value_data_type(value);
  const char* name = "";
  size_t length = 0;
  cass_data_type_class_name(own != nullptr ? own : data_type, &name, &length);
  auto is = [&](const char* geometry, size_t geometry_length) {
    return length == geometry_length && memcmp(name, geometry, length) == 0;
  };
  if (is(PHP_DRIVER_LINE_STRING_CLASS, sizeof(PHP_DRIVER_LINE_STRING_CLASS) - 1)) {
    return php_driver_line_string_from_cass_value(value, out);
  }
  if (is(PHP_DRIVER_POINT_CLASS, sizeof(PHP_DRIVER_POINT_CLASS) - 1)) {
    return php_driver_point_from_cass_value(value, out);
  }
  if (is(PHP_DRIVER_POLYGON_CLASS, sizeof(PHP_DRIVER_POLYGON_CLASS) - 1)) {
    return php_driver_polygon_from_cass_value(value, out);
  }
  int precision = length > INT_MAX ? INT_MAX : static_cast<int>(length);
  zend_throw_exception_ex(php_driver_runtime_exception_ce, 0,
                          "Unable to to construct unsupported custom type %.*s", precision, name);
  return -1;
}

} // namespace

int php_driver_zval_from_cass_value(const CassValue* value, const CassDataType* data_type,
                                    zval* out) {
  ZVAL_UNDEF(out);
  if (data_type == nullptr) data_type = cass_value_data_type(value);
  if (value == nullptr || cass_value_is_null(value) || data_type == nullptr) {
    ZVAL_NULL(out);
    return 0;
  }
  CassError rc = CASS_OK;
  switch (cass_data_type_type(data_type)) {
  case CASS_VALUE_TYPE_ASCII:
  case CASS_VALUE_TYPE_TEXT:
  case CASS_VALUE_TYPE_VARCHAR: {
    const char* text;
    size_t length;
    rc = cass_value_get_string(value, &text, &length);
    if (rc == CASS_OK) ZVAL_STRINGL(out, text, length);
    break;
  }
  case CASS_VALUE_TYPE_BIGINT:
  case CASS_VALUE_TYPE_COUNTER: {
    cass_int64_t number;
    rc = cass_value_get_int64(value, &number);
    if (rc == CASS_OK) new_number(php_driver_bigint_ce, out)->bigint = number;
    break;
  }
  case CASS_VALUE_TYPE_SMALL_INT: {
    cass_int16_t number;
    rc = cass_value_get_int16(value, &number);
    if (rc == CASS_OK) new_number(php_driver_smallint_ce, out)->smallint = number;
    break;
  }
  case CASS_VALUE_TYPE_TINY_INT: {
    cass_int8_t number;
    rc = cass_value_get_int8(value, &number);
    if (rc == CASS_OK) new_number(php_driver_tinyint_ce, out)->tinyint = number;
    break;
  }
  case CASS_VALUE_TYPE_BLOB: {
    const cass_byte_t* bytes;
    size_t size;
    rc = cass_value_get_bytes(value, &bytes, &size);
    if (rc == CASS_OK) php_driver_blob_new(bytes, size, out);
    break;
  }
  case CASS_VALUE_TYPE_BOOLEAN: {
    cass_bool_t flag;
    rc = cass_value_get_bool(value, &flag);
    if (rc == CASS_OK) ZVAL_BOOL(out, flag != cass_false);
    break;
  }
  case CASS_VALUE_TYPE_DECIMAL: {
    const cass_byte_t* unscaled;
    size_t size;
    cass_int32_t scale;
    rc = cass_value_get_decimal(value, &unscaled, &size, &scale);
    if (rc == CASS_OK) {
      php_driver_numeric* decimal = new_number(php_driver_decimal_ce, out);
      php_driver_mpz_from_twos_complement(unscaled, size, decimal->decimal.unscaled);
      decimal->decimal.scale = scale;
    }
    break;
  }
  case CASS_VALUE_TYPE_DOUBLE: {
    cass_double_t number;
    rc = cass_value_get_double(value, &number);
    if (rc == CASS_OK) ZVAL_DOUBLE(out, number);
    break;
  }
  case CASS_VALUE_TYPE_FLOAT: {
    cass_float_t number;
    rc = cass_value_get_float(value, &number);
    if (rc == CASS_OK) new_number(php_driver_float_ce, out)->floating = number;
    break;
  }
  case CASS_VALUE_TYPE_INT: {
    cass_int32_t number;
    rc = cass_value_get_int32(value, &number);
    if (rc == CASS_OK) ZVAL_LONG(out, number);
    break;
  }
  case CASS_VALUE_TYPE_TIMESTAMP: {
    cass_int64_t milliseconds;
    rc = cass_value_get_int64(value, &milliseconds);
    if (rc == CASS_OK) php_driver_timestamp_new(milliseconds, out);
    break;
  }
  case CASS_VALUE_TYPE_UUID:
  case CASS_VALUE_TYPE_TIMEUUID: {
    CassUuid uuid;
    rc = cass_value_get_uuid(value, &uuid);
    if (rc != CASS_OK) break;
    if (cass_data_type_type(data_type) == CASS_VALUE_TYPE_UUID) {
      php_driver_uuid_new(uuid, out);
    } else {
      php_driver_timeuuid_new(uuid, out);
    }
    break;
  }
  case CASS_VALUE_TYPE_VARINT: {
    const cass_byte_t* bytes;
    size_t size;
    rc = cass_value_get_bytes(value, &bytes, &size);
    if (rc == CASS_OK) {
      php_driver_mpz_from_twos_complement(bytes, size,
                                          new_number(php_driver_varint_ce, out)->varint);
    }
    break;
  }
  case CASS_VALUE_TYPE_INET: {
    CassInet inet;
    rc = cass_value_get_inet(value, &inet);
    if (rc == CASS_OK) php_driver_inet_new(inet, out);
    break;
  }
  case CASS_VALUE_TYPE_DATE: {
    cass_uint32_t date;
    rc = cass_value_get_uint32(value, &date);
    if (rc == CASS_OK) php_driver_date_new(date, out);
    break;
  }
  case CASS_VALUE_TYPE_TIME: {
    cass_int64_t nanoseconds;
    rc = cass_value_get_int64(value, &nanoseconds);
    if (rc == CASS_OK && !php_driver_time_new(nanoseconds, out)) return abandon(out);
    break;
  }
  case CASS_VALUE_TYPE_LIST: return read_list(value, data_type, out);
  case CASS_VALUE_TYPE_SET: return read_set(value, data_type, out);
  case CASS_VALUE_TYPE_MAP: return read_map(value, data_type, out);
  case CASS_VALUE_TYPE_TUPLE: return read_tuple(value, data_type, out);
  case CASS_VALUE_TYPE_UDT: return read_user_type(value, data_type, out);
  case CASS_VALUE_TYPE_CUSTOM: return read_custom(value, data_type, out);
  default: ZVAL_NULL(out); return 0;
  }
  if (rc != CASS_OK) return fail(rc, out);
  return 0;
}

int php_driver_rows_from_result(const CassResult* result, zval* out) {
  ZVAL_UNDEF(out);
  size_t columns = cass_result_column_count(result);
  // Names are read once, on the first row.
  std::vector<zend_string*> names(columns, nullptr);
  auto release_names = [&names] {
    for (zend_string* name : names) {
      if (name != nullptr) zend_string_release(name);
    }
  };
  zval rows;
  array_init(&rows);
  iterator_guard iterator(cass_iterator_from_result(result));
  while (cass_iterator_next(iterator.it)) {
    const CassRow* row = cass_iterator_get_row(iterator.it);
    zval fields;
    array_init_size(&fields, static_cast<uint32_t>(columns));
    for (size_t i = 0; i < columns; ++i) {
      if (names[i] == nullptr) {
        const char* name = "";
        size_t length = 0;
        cass_result_column_name(result, i, &name, &length);
        names[i] = zend_string_init(name, length, 0);
      }
      zval value;
      if (php_driver_zval_from_cass_value(cass_row_get_column(row, i),
                                          cass_result_column_data_type(result, i), &value) != 0) {
        zval_ptr_dtor(&fields);
        zval_ptr_dtor(&rows);
        release_names();
        return -1;
      }
      zend_symtable_update(Z_ARRVAL(fields), names[i], &value);
    }
    add_next_index_zval(&rows, &fields);
  }
  release_names();
  ZVAL_COPY_VALUE(out, &rows);
  return 0;
}

namespace {

int field_to_zval(const CassValue* field, zval* out) {
  if (field == nullptr) {
    ZVAL_NULL(out);
    return 0;
  }
  return php_driver_zval_from_cass_value(field, cass_value_data_type(field), out);
}

} // namespace

int php_driver_keyspace_field_to_zval(const CassKeyspaceMeta* metadata, const char* name,
                                      zval* out) {
  return field_to_zval(cass_keyspace_meta_field_by_name(metadata, name), out);
}

int php_driver_table_field_to_zval(const CassTableMeta* metadata, const char* name, zval* out) {
  return field_to_zval(cass_table_meta_field_by_name(metadata, name), out);
}

int php_driver_column_field_to_zval(const CassColumnMeta* metadata, const char* name, zval* out) {
  return field_to_zval(cass_column_meta_field_by_name(metadata, name), out);
}
