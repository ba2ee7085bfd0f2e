// The round trip of values through the driver's own encoder and decoder, for the tests of the
// value classes: encodeValue writes a PHP value as the driver encodes a bound value, decodeValue
// reads bytes as a server's one-row RESULT of one column and converts it back as a session does.
// Together they stand in for a session against the simulator's echo mode, and decodeValue alone
// feeds malformed values to the readers.
//
// Test builds only: this reaches into the driver's internals (the tuple encoder and the RESULT
// decoder), which the module itself never does.
#include "php_driver.hpp"

#include "Qor/Exception.hpp"
#include "util/convert.hpp"
#include "util/marshal.hpp"
#include "util/object.hpp"
#include "util/types.hpp"

#include "protocol/responses/result_response.hpp"
#include "values/tuple.hpp"

#include <Zend/zend_exceptions.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

void put_u16(std::string* out, uint16_t value) {
  out->push_back(static_cast<char>(value >> 8));
  out->push_back(static_cast<char>(value & 0xFF));
}

void put_i32(std::string* out, int32_t value) {
  uint32_t bits = static_cast<uint32_t>(value);
  for (int shift = 24; shift >= 0; shift -= 8)
    out->push_back(static_cast<char>(bits >> shift));
}

void put_string(std::string* out, const char* text, size_t length) {
  put_u16(out, static_cast<uint16_t>(length));
  out->append(text, length);
}

// The [option] of a driver data type, as a server writes a column's type.
void put_option(std::string* out, const CassDataType* type) {
  CassValueType code = cass_data_type_type(type);
  put_u16(out, static_cast<uint16_t>(code));
  size_t count = cass_data_sub_type_count(type);
  switch (code) {
  case CASS_VALUE_TYPE_CUSTOM: {
    const char* name = "";
    size_t length = 0;
    cass_data_type_class_name(type, &name, &length);
    put_string(out, name, length);
    break;
  }
  case CASS_VALUE_TYPE_LIST:
  case CASS_VALUE_TYPE_SET:
  case CASS_VALUE_TYPE_MAP:
    for (size_t i = 0; i < count; ++i)
      put_option(out, cass_data_type_sub_data_type(type, i));
    break;
  case CASS_VALUE_TYPE_TUPLE:
    put_u16(out, static_cast<uint16_t>(count));
    for (size_t i = 0; i < count; ++i)
      put_option(out, cass_data_type_sub_data_type(type, i));
    break;
  case CASS_VALUE_TYPE_UDT: {
    const char* text = "";
    size_t length = 0;
    cass_data_type_keyspace(type, &text, &length);
    put_string(out, text, length);
    text = "";
    length = 0;
    cass_data_type_type_name(type, &text, &length);
    put_string(out, text, length);
    put_u16(out, static_cast<uint16_t>(count));
    for (size_t i = 0; i < count; ++i) {
      cass_data_type_sub_type_name(type, i, &text, &length);
      put_string(out, text, length);
      put_option(out, cass_data_type_sub_data_type(type, i));
    }
    break;
  }
  default: break;
  }
}

// A Type's data type; a bare user type Type has none, and then the harness has nothing to do.
const CassDataType* data_type_of(zval* type) {
  const CassDataType* data_type = php_driver_type_from_zval(type)->data_type;
  if (data_type == nullptr) {
    zend_throw_exception_ex(php_driver_invalid_argument_exception_ce, 0,
                            "The Type has no data type");
  }
  return data_type;
}

} // namespace

ZEND_FUNCTION(Qor_Testing_encodeValue) {
  zval* type;
  zval* value;
  PHP_DRIVER_PARSE_ARGS("Oz", &type, php_driver_type_ce, &value);
  if (!php_driver_check_value_for_type(value, type)) {
    if (!EG(exception)) {
      zend_throw_exception_ex(php_driver_invalid_argument_exception_ce, 0,
                              "The value's Type is not the Type given");
    }
    return;
  }
  const CassDataType* member = data_type_of(type);
  if (member == nullptr) return;
  php_driver_guard([&] {
    // The value as the one item of a tuple of its Type: the item is what a bound value of that
    // Type carries, and the tuple writer takes every kind, null included.
    CassDataType* wrapper = cass_data_type_new(CASS_VALUE_TYPE_TUPLE);
    cass_data_type_add_sub_type(wrapper, member);
    CassTuple* tuple = cass_tuple_new_from_data_type(wrapper);
    cass_data_type_free(wrapper);
    if (php_driver_set_cass_tuple_element(tuple, 0, value, php_driver_type_from_zval(type)->type)) {
      cass::Buffer encoded = reinterpret_cast<const cass::Tuple*>(tuple)->encode();
      const char* data = encoded.data();
      int32_t length =
          static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint8_t>(data[0])) << 24) |
                               (static_cast<uint32_t>(static_cast<uint8_t>(data[1])) << 16) |
                               (static_cast<uint32_t>(static_cast<uint8_t>(data[2])) << 8) |
                               static_cast<uint32_t>(static_cast<uint8_t>(data[3])));
      if (length < 0) {
        RETVAL_NULL();
      } else {
        RETVAL_STRINGL(data + 4, static_cast<size_t>(length));
      }
    }
    cass_tuple_free(tuple);
  });
}

namespace {

struct column {
  std::string name;
  const CassDataType* type;
};

// A RESULT Rows body with one table spec for every column, decoded by the driver and converted
// by the module into out (an array of rows). False with an exception pending on failure.
bool decode_rows(int version, const std::vector<column>& columns,
                 const std::vector<std::vector<zend_string*>>& rows, zval* out) {
  std::string body;
  put_i32(&body, cass::CASS_RESULT_KIND_ROWS);
  put_i32(&body, 0x0001);
  put_i32(&body, static_cast<int32_t>(columns.size()));
  put_string(&body, "ks", 2);
  put_string(&body, "t", 1);
  for (const column& c : columns) {
    put_string(&body, c.name.data(), c.name.size());
    put_option(&body, c.type);
  }
  put_i32(&body, static_cast<int32_t>(rows.size()));
  for (const std::vector<zend_string*>& row : rows) {
    for (zend_string* bytes : row) {
      if (bytes == nullptr) {
        put_i32(&body, -1);
      } else {
        put_i32(&body, static_cast<int32_t>(ZSTR_LEN(bytes)));
        body.append(ZSTR_VAL(bytes), ZSTR_LEN(bytes));
      }
    }
  }
  cass::SharedRefPtr<cass::ResultResponse> response(new cass::ResultResponse());
  if (!response->decode(version, body.data(), body.size())) {
    php_driver_throw_error(CASS_ERROR_LIB_INVALID_DATA);
    return false;
  }
  const CassResult* result =
      reinterpret_cast<const CassResult*>(static_cast<const cass::ResultResponse*>(response.get()));
  return php_driver_rows_from_result(result, out) == 0;
}

bool check_version(zend_execute_data* execute_data, zend_long version, uint32_t argument) {
  if (version >= 1 && version <= 4) return true;
  php_driver_throw_bad_argument(ZEND_CALL_ARG(execute_data, argument), "protocolVersion",
                                "an integer between 1 and 4");
  return false;
}

} // namespace

ZEND_FUNCTION(Qor_Testing_decodeValue) {
  zval* type;
  zend_string* bytes = nullptr;
  zend_long version;
  PHP_DRIVER_PARSE_ARGS("OS!l", &type, php_driver_type_ce, &bytes, &version);
  if (!check_version(execute_data, version, 3)) return;
  const CassDataType* data_type = data_type_of(type);
  if (data_type == nullptr) return;
  php_driver_guard([&] {
    zval rows;
    if (!decode_rows(static_cast<int>(version), {{"v", data_type}}, {{bytes}}, &rows)) return;
    zval* row = zend_hash_index_find(Z_ARRVAL(rows), 0);
    zval* cell = row != nullptr ? zend_hash_str_find(Z_ARRVAL_P(row), "v", 1) : nullptr;
    if (cell != nullptr) RETVAL_COPY(cell);
    zval_ptr_dtor(&rows);
  });
}

ZEND_FUNCTION(Qor_Testing_decodeRows) {
  HashTable* column_list;
  HashTable* row_list;
  zend_long version;
  PHP_DRIVER_PARSE_ARGS("hhl", &column_list, &row_list, &version);
  if (!check_version(execute_data, version, 3)) return;
  std::vector<column> columns;
  zval* entry;
  ZEND_HASH_FOREACH_VAL(column_list, entry) {
    zval* name = Z_TYPE_P(entry) == IS_ARRAY ? zend_hash_index_find(Z_ARRVAL_P(entry), 0) : nullptr;
    zval* type = Z_TYPE_P(entry) == IS_ARRAY ? zend_hash_index_find(Z_ARRVAL_P(entry), 1) : nullptr;
    if (name == nullptr || Z_TYPE_P(name) != IS_STRING || type == nullptr ||
        Z_TYPE_P(type) != IS_OBJECT || !instanceof_function(Z_OBJCE_P(type), php_driver_type_ce)) {
      php_driver_throw_bad_argument(entry, "columns", "a list of [name, Qor\\Type] pairs");
      return;
    }
    const CassDataType* data_type = data_type_of(type);
    if (data_type == nullptr) return;
    columns.push_back({std::string(Z_STRVAL_P(name), Z_STRLEN_P(name)), data_type});
  }
  ZEND_HASH_FOREACH_END();
  std::vector<std::vector<zend_string*>> rows;
  ZEND_HASH_FOREACH_VAL(row_list, entry) {
    if (Z_TYPE_P(entry) != IS_ARRAY ||
        zend_hash_num_elements(Z_ARRVAL_P(entry)) != columns.size()) {
      php_driver_throw_bad_argument(entry, "rows",
                                    "a list of rows of one string or null per column");
      return;
    }
    std::vector<zend_string*> row;
    zval* cell;
    ZEND_HASH_FOREACH_VAL(Z_ARRVAL_P(entry), cell) {
      if (Z_TYPE_P(cell) != IS_STRING && Z_TYPE_P(cell) != IS_NULL) {
        php_driver_throw_bad_argument(cell, "rows", "a string or null");
        return;
      }
      row.push_back(Z_TYPE_P(cell) == IS_STRING ? Z_STR_P(cell) : nullptr);
    }
    ZEND_HASH_FOREACH_END();
    rows.push_back(std::move(row));
  }
  ZEND_HASH_FOREACH_END();
  php_driver_guard([&] {
    zval out;
    if (decode_rows(static_cast<int>(version), columns, rows, &out)) RETVAL_COPY_VALUE(&out);
  });
}
