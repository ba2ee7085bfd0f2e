/*
 * Checks PHP values against a driver type and writes them into driver collections, tuples and user
 * type values. The check looks the expected type up in two tables, one for scalars and one for
 * composites. Writing goes through one template, write_element, which picks the driver call by
 * value type and leaves the destination to a small sink object; nested containers are first built
 * by their own conversion functions. The writer reads a value as the type it is told and tests
 * only for null, so the check has to come before it. The check, lookup and write functions return
 * 1 for success and 0 for failure, whereas the comparisons at the end return an ordering.
 */
#include "util/marshal.hpp"

#include "Qor/Bigint.hpp"
#include "Qor/Blob.hpp"
#include "Qor/Collection.hpp"
#include "Qor/Date.hpp"
#include "Qor/Decimal.hpp"
#include "Qor/Exception.hpp"
#include "Qor/Float.hpp"
#include "Qor/Inet.hpp"
#include "Qor/Map.hpp"
#include "Qor/Numeric.hpp"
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
#include "util/hash.hpp"
#include "util/math.hpp"
#include "util/types.hpp"

#include <Zend/zend_exceptions.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace {

// What the value check expects of a PHP value for one scalar value type.
struct scalar_row {
  // The search key; each type has one row, and the search stops at the first match.
  CassValueType type;
  zend_class_entry** ce; // the class that fits, or null for a native PHP kind
  // Completes the bad-argument message, so it reads as a noun phrase with its article.
  const char* expected;
};

// The native kinds: text, boolean, double and int rows test the PHP type instead of a class.
const scalar_row scalar_rows[] = {
    {CASS_VALUE_TYPE_ASCII, nullptr, "a string"},
    {CASS_VALUE_TYPE_TEXT, nullptr, "a string"},
    {CASS_VALUE_TYPE_VARCHAR, nullptr, "a string"},
    {CASS_VALUE_TYPE_BIGINT, &php_driver_bigint_ce, "an instance of Qor\\Bigint"},
    {CASS_VALUE_TYPE_COUNTER, &php_driver_bigint_ce, "an instance of Qor\\Bigint"},
    {CASS_VALUE_TYPE_BLOB, &php_driver_blob_ce, "an instance of Qor\\Blob"},
    {CASS_VALUE_TYPE_BOOLEAN, nullptr, "a boolean"},
    {CASS_VALUE_TYPE_DECIMAL, &php_driver_decimal_ce, "an instance of Qor\\Decimal"},
    {CASS_VALUE_TYPE_DOUBLE, nullptr, "a float"},
    {CASS_VALUE_TYPE_FLOAT, &php_driver_float_ce, "an instance of Qor\\Float"},
    {CASS_VALUE_TYPE_INT, nullptr, "an int"},
    {CASS_VALUE_TYPE_TIMESTAMP, &php_driver_timestamp_ce, "an instance of Qor\\Timestamp"},
    {CASS_VALUE_TYPE_UUID, &php_driver_uuid_ce, "an instance of Qor\\Uuid"},
    {CASS_VALUE_TYPE_VARINT, &php_driver_varint_ce, "an instance of Qor\\Varint"},
    {CASS_VALUE_TYPE_TIMEUUID, &php_driver_timeuuid_ce, "an instance of Qor\\Timeuuid"},
    {CASS_VALUE_TYPE_INET, &php_driver_inet_ce, "an instance of Qor\\Inet"},
    {CASS_VALUE_TYPE_DATE, &php_driver_date_ce, "an instance of Qor\\Date"},
    {CASS_VALUE_TYPE_TIME, &php_driver_time_ce, "an instance of Qor\\Time"},
    {CASS_VALUE_TYPE_SMALL_INT, &php_driver_smallint_ce, "an instance of Qor\\Smallint"},
    {CASS_VALUE_TYPE_TINY_INT, &php_driver_tinyint_ce, "an instance of Qor\\Tinyint"},
};

// Null means that the type is no scalar of the table, which sends the value check on to the
// composite rows.
const scalar_row* find_scalar_row(CassValueType type) {
  for (const scalar_row& row : scalar_rows) {
    if (row.type == type) return &row;
  }
  return nullptr;
}

// Tests the exact PHP type and converts nothing: the int 1 fits neither a double nor a boolean,
// and the string "1" does not fit an int. The types listed here must match the rows without a
// class; such a row without a case here would refuse every value.
bool native_kind_fits(CassValueType type, zval* value) {
  switch (type) {
  case CASS_VALUE_TYPE_ASCII:
  case CASS_VALUE_TYPE_TEXT:
  case CASS_VALUE_TYPE_VARCHAR: return Z_TYPE_P(value) == IS_STRING;
  // The engine has no single boolean type tag; true and false are two separate ones.
  case CASS_VALUE_TYPE_BOOLEAN: return Z_TYPE_P(value) == IS_TRUE || Z_TYPE_P(value) == IS_FALSE;
  case CASS_VALUE_TYPE_DOUBLE: return Z_TYPE_P(value) == IS_DOUBLE;
  case CASS_VALUE_TYPE_INT: return Z_TYPE_P(value) == IS_LONG;
  default: return false;
  }
}

// The composite rows: a value object of the class whose own Type equals the expected one.
struct composite_row {
  CassValueType type;
  // A pointer to the class variable rather than its value, because the class entries are filled in
  // when the module registers its classes, after this table has been laid out.
  zend_class_entry** ce;
  const char* expected;
};

// A class match alone is not enough for these rows: a Qor\Collection of the wrong element type
// passes the class test and is then refused by the comparison of types.
const composite_row composite_rows[] = {
    {CASS_VALUE_TYPE_LIST, &php_driver_collection_ce, "an instance of Qor\\Collection"},
    {CASS_VALUE_TYPE_MAP, &php_driver_map_ce, "an instance of Qor\\Map"},
    {CASS_VALUE_TYPE_SET, &php_driver_set_ce, "an instance of Qor\\Set"},
    {CASS_VALUE_TYPE_UDT, &php_driver_user_type_value_ce, "an instance of Qor\\UserTypeValue"},
    {CASS_VALUE_TYPE_TUPLE, &php_driver_tuple_ce, "an instance of Qor\\Tuple"},
};

// The Type object that a composite value object holds, or null when it has none (an object the
// engine made without its constructor).
zval* composite_value_type(CassValueType type, zval* value) {
  // The caller must have matched the class already, since each case casts the object to its own
  // struct. The result points into the object and adds no reference, so it is good only while the
  // value lives.
  zval* held = nullptr;
  switch (type) {
  case CASS_VALUE_TYPE_LIST: held = &php_driver_fetch<php_driver_collection>(value)->type; break;
  case CASS_VALUE_TYPE_MAP: held = &php_driver_fetch<php_driver_map>(value)->type; break;
  case CASS_VALUE_TYPE_SET: held = &php_driver_fetch<php_driver_set>(value)->type; break;
  case CASS_VALUE_TYPE_UDT:
    held = &php_driver_fetch<php_driver_user_type_value>(value)->type;
    break;
  case CASS_VALUE_TYPE_TUPLE: held = &php_driver_fetch<php_driver_tuple>(value)->type; break;
  default: break;
  }
  // One test covers both a type without a case and an object whose type slot was not filled.
  return held != nullptr && Z_TYPE_P(held) == IS_OBJECT ? held : nullptr;
}

} // namespace

// Returns 1 if the value may be stored as the type, else 0. A wrong PHP kind or class and an int
// out of range raise an exception here; a composite of the right class whose own type is absent or
// different gives 0 with none raised by this function itself.
int php_driver_check_value_for_type(zval* value, zval* type) {
  // Null fits every type at this point, even before the type is read. Whether a place can really
  // hold null is decided later, in write_element.
  if (Z_TYPE_P(value) == IS_NULL) return 1;
  php_driver_type* expected = php_driver_type_from_zval(type);
  if (const scalar_row* row = find_scalar_row(expected->type)) {
    // Rows with a class accept its subclasses too. The object test comes first because Z_OBJCE_P
    // may be read only from an object.
    bool fits = row->ce == nullptr ? native_kind_fits(row->type, value)
                                   : Z_TYPE_P(value) == IS_OBJECT &&
                                         instanceof_function(Z_OBJCE_P(value), *row->ce);
    if (!fits) {
      php_driver_throw_bad_argument(value, "argument", row->expected);
      return 0;
    }
    // A PHP int can have 64 bits while the driver's int has 32: 2147483647 passes and 2147483648
    // is refused. write_element relies on this when it narrows the value with a plain cast.
    if (row->type == CASS_VALUE_TYPE_INT &&
        (Z_LVAL_P(value) < INT32_MIN || Z_LVAL_P(value) > INT32_MAX)) {
      zend_throw_exception_ex(php_driver_range_exception_ce, 0,
                              "Value is too small or too big for int: '" ZEND_LONG_FMT "'",
                              Z_LVAL_P(value));
      return 0;
    }
    return 1;
  }
  for (const composite_row& row : composite_rows) {
    if (row.type != expected->type) continue;
    if (Z_TYPE_P(value) != IS_OBJECT || !instanceof_function(Z_OBJCE_P(value), *row.ce)) {
      php_driver_throw_bad_argument(value, "argument", row.expected);
      return 0;
    }
    // The class is right, so the composite's full type now has to equal the expected one. An
    // object without a type is refused rather than taken as a match for anything.
    zval* own = composite_value_type(row.type, value);
    return own != nullptr && php_driver_compare_types(php_driver_type_from_zval(own), expected) == 0
               ? 1
               : 0;
  }
  // Reached only when neither table knows the expected type.
  php_driver_throw_bad_argument(value, "argument", "a simple Qor value");
  return 0;
}

// Matches the whole name and is case-sensitive, so "Int" is refused. On failure it throws, returns
// 0 and leaves *type untouched. Names of composites such as "list" are not in the table, because
// they say nothing about their element types.
int php_driver_value_type_from_name(const char* name, size_t length, CassValueType* type) {
  static const struct {
    const char* name;
    CassValueType type;
  } names[] = {
      {"ascii", CASS_VALUE_TYPE_ASCII},
      {"bigint", CASS_VALUE_TYPE_BIGINT},
      {"smallint", CASS_VALUE_TYPE_SMALL_INT},
      {"tinyint", CASS_VALUE_TYPE_TINY_INT},
      {"blob", CASS_VALUE_TYPE_BLOB},
      {"boolean", CASS_VALUE_TYPE_BOOLEAN},
      {"counter", CASS_VALUE_TYPE_COUNTER},
      {"decimal", CASS_VALUE_TYPE_DECIMAL},
      {"double", CASS_VALUE_TYPE_DOUBLE},
      {"float", CASS_VALUE_TYPE_FLOAT},
      {"int", CASS_VALUE_TYPE_INT},
      {"text", CASS_VALUE_TYPE_TEXT},
      {"timestamp", CASS_VALUE_TYPE_TIMESTAMP},
      {"date", CASS_VALUE_TYPE_DATE},
      {"time", CASS_VALUE_TYPE_TIME},
      {"uuid", CASS_VALUE_TYPE_UUID},
      {"varchar", CASS_VALUE_TYPE_VARCHAR},
      {"varint", CASS_VALUE_TYPE_VARINT},
      {"timeuuid", CASS_VALUE_TYPE_TIMEUUID},
      {"inet", CASS_VALUE_TYPE_INET},
  };
  for (const auto& entry : names) {
    // The lengths are compared first so that memcmp never reads past the end of either text, and
    // so that "time" does not match the start of "timestamp".
    if (strlen(entry.name) == length && memcmp(entry.name, name, length) == 0) {
      *type = entry.type;
      return 1;
    }
  }
  // The precision of "%.*s" is an int, so a size_t length has to be narrowed; the cap keeps the
  // conversion in range and the message short. A name of 5000 bytes is shown with at most its
  // first 1024.
  int precision = length > 1024 ? 1024 : static_cast<int>(length);
  zend_throw_exception_ex(php_driver_invalid_argument_exception_ce, 0, "Unsupported type '%.*s'",
                          precision, name);
  return 0;
}

// Accepts a type either by scalar name or as a Qor\Type object. On success out holds the Type
// object; name is the argument's name for the error messages.
int php_driver_type_from_argument(zval* argument, const char* name, zval* out) {
  // Gives out a defined state before anything can fail, so a caller may inspect it after a 0 as
  // well.
  ZVAL_UNDEF(out);
  if (Z_TYPE_P(argument) == IS_STRING) {
    CassValueType type;
    if (!php_driver_value_type_from_name(Z_STRVAL_P(argument), Z_STRLEN_P(argument), &type)) {
      return 0;
    }
    php_driver_scalar_type_cached(type, out);
    // The lookup returns no status, so success is read from what it left in out.
    return Z_TYPE_P(out) == IS_OBJECT ? 1 : 0;
  }
  if (Z_TYPE_P(argument) == IS_OBJECT &&
      instanceof_function(Z_OBJCE_P(argument), php_driver_type_ce)) {
    // Being an instance of the class does not make a Type usable; this further check can still
    // refuse it, and out then stays undefined.
    if (!php_driver_check_type_object(argument, name)) return 0;
    // Takes a reference of its own, so out outlives the argument and the caller has to release it.
    ZVAL_COPY(out, argument);
    return 1;
  }
  php_driver_throw_bad_argument(argument, name, "a string or an instance of Qor\\Type");
  return 0;
}

namespace {

// The three places one element can go, with one call per driver kind each. The element writers
// below are written once over them.
struct collection_sink {
  // Borrowed: the sink neither creates nor frees it. Appending has no index, so the order of the
  // calls is the order of the items.
  CassCollection* collection;

  // Needed for write_element to compile, since its null branch is an ordinary if and both sides
  // are instantiated for every sink. It is not called from there, because null is refused first.
  CassError null() const { return CASS_ERROR_LIB_NULL_VALUE_SPECIFIED; }
  CassError int8(int8_t v) const { return cass_collection_append_int8(collection, v); }
  CassError int16(int16_t v) const { return cass_collection_append_int16(collection, v); }
  CassError int32(int32_t v) const { return cass_collection_append_int32(collection, v); }
  CassError uint32(uint32_t v) const { return cass_collection_append_uint32(collection, v); }
  CassError int64(int64_t v) const { return cass_collection_append_int64(collection, v); }
  CassError float32(float v) const { return cass_collection_append_float(collection, v); }
  CassError float64(double v) const { return cass_collection_append_double(collection, v); }
  // The driver has its own boolean type, hence the explicit choice of constants here and in the
  // other sinks.
  CassError boolean(bool v) const {
    return cass_collection_append_bool(collection, v ? cass_true : cass_false);
  }
  // The length is passed along, so a string with NUL bytes inside is stored whole.
  CassError string(const char* v, size_t n) const {
    return cass_collection_append_string_n(collection, v, n);
  }
  CassError bytes(const cass_byte_t* v, size_t n) const {
    return cass_collection_append_bytes(collection, v, n);
  }
  // The bytes hold the unscaled integer and scale the number of decimal places: 1.23 goes in as
  // 123 with scale 2.
  CassError decimal(const cass_byte_t* v, size_t n, int32_t scale) const {
    return cass_collection_append_decimal(collection, v, n, scale);
  }
  CassError inet(CassInet v) const { return cass_collection_append_inet(collection, v); }
  CassError uuid(CassUuid v) const { return cass_collection_append_uuid(collection, v); }
  // The three overloads share one name so that write_element can make the same call for each kind
  // of nested value; the pointer's type selects the driver function.
  CassError nested(const CassCollection* v) const {
    return cass_collection_append_collection(collection, v);
  }
  CassError nested(const CassTuple* v) const { return cass_collection_append_tuple(collection, v); }
  CassError nested(const CassUserType* v) const {
    return cass_collection_append_user_type(collection, v);
  }
};

// One sink stands for one position of the tuple. Unlike a collection, a tuple can hold null at a
// position, so null() is a real driver call here.
struct tuple_sink {
  CassTuple* tuple;
  size_t i;

  CassError null() const { return cass_tuple_set_null(tuple, i); }
  CassError int8(int8_t v) const { return cass_tuple_set_int8(tuple, i, v); }
  CassError int16(int16_t v) const { return cass_tuple_set_int16(tuple, i, v); }
  CassError int32(int32_t v) const { return cass_tuple_set_int32(tuple, i, v); }
  CassError uint32(uint32_t v) const { return cass_tuple_set_uint32(tuple, i, v); }
  CassError int64(int64_t v) const { return cass_tuple_set_int64(tuple, i, v); }
  CassError float32(float v) const { return cass_tuple_set_float(tuple, i, v); }
  CassError float64(double v) const { return cass_tuple_set_double(tuple, i, v); }
  CassError boolean(bool v) const {
    return cass_tuple_set_bool(tuple, i, v ? cass_true : cass_false);
  }
  CassError string(const char* v, size_t n) const {
    return cass_tuple_set_string_n(tuple, i, v, n);
  }
  CassError bytes(const cass_byte_t* v, size_t n) const {
    return cass_tuple_set_bytes(tuple, i, v, n);
  }
  CassError decimal(const cass_byte_t* v, size_t n, int32_t scale) const {
    return cass_tuple_set_decimal(tuple, i, v, n, scale);
  }
  CassError inet(CassInet v) const { return cass_tuple_set_inet(tuple, i, v); }
  CassError uuid(CassUuid v) const { return cass_tuple_set_uuid(tuple, i, v); }
  CassError nested(const CassCollection* v) const { return cass_tuple_set_collection(tuple, i, v); }
  CassError nested(const CassTuple* v) const { return cass_tuple_set_tuple(tuple, i, v); }
  CassError nested(const CassUserType* v) const { return cass_tuple_set_user_type(tuple, i, v); }
};

// By field position: the Type's fields and its driver data type's fields are in one order, and a
// position names exactly one field (a name would match every field that differs only in case).
struct user_type_sink {
  // Borrowed, as in the other sinks; the index must be the field's place in the type, not its
  // place in some PHP array.
  CassUserType* user_type;
  size_t i;

  CassError null() const { return cass_user_type_set_null(user_type, i); }
  CassError int8(int8_t v) const { return cass_user_type_set_int8(user_type, i, v); }
  CassError int16(int16_t v) const { return cass_user_type_set_int16(user_type, i, v); }
  CassError int32(int32_t v) const { return cass_user_type_set_int32(user_type, i, v); }
  CassError uint32(uint32_t v) const { return cass_user_type_set_uint32(user_type, i, v); }
  CassError int64(int64_t v) const { return cass_user_type_set_int64(user_type, i, v); }
  CassError float32(float v) const { return cass_user_type_set_float(user_type, i, v); }
  CassError float64(double v) const { return cass_user_type_set_double(user_type, i, v); }
  CassError boolean(bool v) const {
    return cass_user_type_set_bool(user_type, i, v ? cass_true : cass_false);
  }
  CassError string(const char* v, size_t n) const {
    return cass_user_type_set_string_n(user_type, i, v, n);
  }
  CassError bytes(const cass_byte_t* v, size_t n) const {
    return cass_user_type_set_bytes(user_type, i, v, n);
  }
  CassError decimal(const cass_byte_t* v, size_t n, int32_t scale) const {
    return cass_user_type_set_decimal(user_type, i, v, n, scale);
  }
  CassError inet(CassInet v) const { return cass_user_type_set_inet(user_type, i, v); }
  CassError uuid(CassUuid v) const { return cass_user_type_set_uuid(user_type, i, v); }
  CassError nested(const CassCollection* v) const {
    return cass_user_type_set_collection(user_type, i, v);
  }
  CassError nested(const CassTuple* v) const { return cass_user_type_set_tuple(user_type, i, v); }
  CassError nested(const CassUserType* v) const {
    return cass_user_type_set_user_type(user_type, i, v);
  }
};

// Turns a driver result into this file's 1 or 0 and throws for anything but CASS_OK, so callers
// need only pass the 0 on.
int report(CassError rc) {
  if (rc == CASS_OK) return 1;
  php_driver_throw_error(rc);
  return 0;
}

// A two's complement buffer that is released whatever happens to the call that uses it.
struct twos_complement {
  explicit twos_complement(const mpz_t value) {
    // The member initialisers below run before this body, so the size stored through the pointer
    // is not reset to zero afterwards.
    bytes = php_driver_mpz_to_twos_complement(value, &size);
  }
  // free() matches a malloc buffer, so the conversion must not hand back request memory. Copying
  // is deleted because two owners would free the same buffer twice.
  ~twos_complement() { free(bytes); }
  twos_complement(const twos_complement&) = delete;
  twos_complement& operator=(const twos_complement&) = delete;

  size_t size = 0;
  unsigned char* bytes = nullptr;
};

// Stores one value through the sink. The type must be the one the value was checked against: the
// cases read the zval's payload or cast its object without looking at its PHP type, so a mismatch
// would read the wrong memory.
template <typename Sink> int write_element(const Sink& sink, zval* value, CassValueType type) {
  if (Z_TYPE_P(value) == IS_NULL) {
    // Collections have no null item: their writers refuse null before anything is stored, and a
    // null read from the server cannot be sent back as an item.
    if (std::is_same<Sink, collection_sink>::value) {
      zend_throw_exception_ex(php_driver_invalid_argument_exception_ce, 0,
                              "Invalid value: null is not supported inside collections");
      return 0;
    }
    return report(sink.null());
  }
  switch (type) {
  case CASS_VALUE_TYPE_ASCII:
  case CASS_VALUE_TYPE_TEXT:
  case CASS_VALUE_TYPE_VARCHAR: return report(sink.string(Z_STRVAL_P(value), Z_STRLEN_P(value)));
  case CASS_VALUE_TYPE_BIGINT:
  case CASS_VALUE_TYPE_COUNTER:
    // The numeric classes share one struct, and nothing but the value type tells which member is
    // read: bigint here, and smallint, tinyint, decimal, floating or varint in the cases below.
    return report(sink.int64(php_driver_fetch<php_driver_numeric>(value)->bigint));
  case CASS_VALUE_TYPE_SMALL_INT:
    return report(sink.int16(php_driver_fetch<php_driver_numeric>(value)->smallint));
  case CASS_VALUE_TYPE_TINY_INT:
    return report(sink.int8(php_driver_fetch<php_driver_numeric>(value)->tinyint));
  case CASS_VALUE_TYPE_BLOB: {
    php_driver_blob* blob = php_driver_fetch<php_driver_blob>(value);
    return report(sink.bytes(blob->data, blob->size));
  }
  case CASS_VALUE_TYPE_BOOLEAN: return report(sink.boolean(Z_TYPE_P(value) == IS_TRUE));
  case CASS_VALUE_TYPE_DECIMAL: {
    php_driver_numeric* decimal = php_driver_fetch<php_driver_numeric>(value);
    // A named local keeps the buffer alive until the sink has returned; it is freed on leaving the
    // block, also when the driver reports an error.
    twos_complement unscaled(decimal->decimal.unscaled);
    return report(sink.decimal(unscaled.bytes, unscaled.size, decimal->decimal.scale));
  }
  case CASS_VALUE_TYPE_DOUBLE: return report(sink.float64(Z_DVAL_P(value)));
  case CASS_VALUE_TYPE_FLOAT:
    return report(sink.float32(php_driver_fetch<php_driver_numeric>(value)->floating));
  case CASS_VALUE_TYPE_INT:
    // The value check refused ints outside 32 bits.
    return report(sink.int32(static_cast<int32_t>(Z_LVAL_P(value))));
  case CASS_VALUE_TYPE_TIMESTAMP:
    return report(sink.int64(php_driver_fetch<php_driver_timestamp>(value)->timestamp));
  case CASS_VALUE_TYPE_UUID:
  case CASS_VALUE_TYPE_TIMEUUID:
    // Both classes use the same struct, so one case serves them.
    return report(sink.uuid(php_driver_fetch<php_driver_uuid>(value)->uuid));
  case CASS_VALUE_TYPE_VARINT: {
    twos_complement bytes(php_driver_fetch<php_driver_numeric>(value)->varint);
    // The driver has no call for arbitrary-size integers among the sinks; a varint travels as its
    // raw two's complement bytes.
    return report(sink.bytes(bytes.bytes, bytes.size));
  }
  case CASS_VALUE_TYPE_INET:
    return report(sink.inet(php_driver_fetch<php_driver_inet>(value)->inet));
  case CASS_VALUE_TYPE_DATE:
    // The one unsigned case: a date is sent as a 32-bit unsigned number, and int32 would be the
    // wrong driver call for it.
    return report(sink.uint32(php_driver_fetch<php_driver_date>(value)->date));
  case CASS_VALUE_TYPE_TIME:
    return report(sink.int64(php_driver_fetch<php_driver_time>(value)->time));
  case CASS_VALUE_TYPE_LIST:
  case CASS_VALUE_TYPE_SET:
  case CASS_VALUE_TYPE_MAP: {
    CassCollection* nested = nullptr;
    // Each container kind has its own conversion, but all three yield a CassCollection, a map
    // included, so the rest of the case is shared.
    int built =
        type == CASS_VALUE_TYPE_LIST ? php_driver_collection_to_cass_collection(
                                           php_driver_fetch<php_driver_collection>(value), &nested)
        : type == CASS_VALUE_TYPE_SET
            ? php_driver_set_to_cass_collection(php_driver_fetch<php_driver_set>(value), &nested)
            : php_driver_map_to_cass_collection(php_driver_fetch<php_driver_map>(value), &nested);
    // The conversion has failed and nothing is reported again here; the 0 simply travels up
    // through each enclosing container.
    if (!built) return 0;
    CassError rc = sink.nested(nested);
    // Freed before the result is examined, so our handle is released whether or not the sink
    // accepted it. The tuple and user type cases keep the same order.
    cass_collection_free(nested);
    return report(rc);
  }
  case CASS_VALUE_TYPE_TUPLE: {
    CassTuple* nested = nullptr;
    if (!php_driver_tuple_to_cass_tuple(php_driver_fetch<php_driver_tuple>(value), &nested))
      return 0;
    CassError rc = sink.nested(nested);
    cass_tuple_free(nested);
    return report(rc);
  }
  case CASS_VALUE_TYPE_UDT: {
    CassUserType* nested = nullptr;
    if (!php_driver_user_type_value_to_cass_user_type(
            php_driver_fetch<php_driver_user_type_value>(value), &nested)) {
      return 0;
    }
    CassError rc = sink.nested(nested);
    cass_user_type_free(nested);
    return report(rc);
  }
  // Catches any value type without a case above, so that it ends in an exception and not in a
  // silently skipped element.
  default:
    zend_throw_exception_ex(php_driver_runtime_exception_ce, 0, "Unsupported collection type");
    return 0;
  }
}

} // namespace

// The public entry points differ only in the sink they build; the sink is a temporary that lives
// for this one call.
int php_driver_append_to_cass_collection(CassCollection* collection, zval* value,
                                         CassValueType type) {
  return write_element(collection_sink{collection}, value, type);
}

// Sets only the given position; the index goes to the driver as it is, and a refusal by the driver
// becomes an exception through report.
int php_driver_set_cass_tuple_element(CassTuple* tuple, size_t index, zval* value,
                                      CassValueType type) {
  return write_element(tuple_sink{tuple, index}, value, type);
}

int php_driver_set_cass_user_type_field(CassUserType* user_type, size_t index, zval* value,
                                        CassValueType type) {
  return write_element(user_type_sink{user_type, index}, value, type);
}

// Only raises the exception, under the class's own name; the caller still has to return by itself.
void php_driver_throw_untyped(zend_class_entry* ce) {
  zend_throw_exception_ex(php_driver_logic_exception_ce, 0, "%s has no type", ZSTR_VAL(ce->name));
}

void php_driver_throw_constructed(zend_class_entry* ce) {
  zend_throw_exception_ex(php_driver_logic_exception_ce, 0, "%s is already constructed",
                          ZSTR_VAL(ce->name));
}

// Orders two type slots that may be empty. Two empty slots are equal, and an empty one sorts
// before a filled one: filled against empty gives 1, empty against filled gives -1. Only two
// objects reach the real comparison, since reading a Type from anything else would not be valid.
int php_driver_compare_composite_types(zval* a, zval* b) {
  bool has_a = Z_TYPE_P(a) == IS_OBJECT;
  bool has_b = Z_TYPE_P(b) == IS_OBJECT;
  if (!has_a || !has_b) return has_a == has_b ? 0 : (has_a ? 1 : -1);
  return php_driver_compare_types(php_driver_type_from_zval(a), php_driver_type_from_zval(b));
}

// Has the shape of a hash table comparison callback; it looks at the values alone, so buckets with
// different keys but equal values count as equal.
int php_driver_compare_buckets(Bucket* a, Bucket* b) {
  return php_driver_compare_zvals(&a->val, &b->val);
}
