// The options array of a graph query as what the driver sends: per-query graph options, the
// client timestamp and the named arguments written as one JSON object.
#include "util/graph_arguments.hpp"
#include "Qor/Bigint.hpp"
#include "Qor/Blob.hpp"
#include "Qor/Collection.hpp"
#include "Qor/Date.hpp"
#include "Qor/Decimal.hpp"
#include "Qor/DefaultSession.hpp"
#include "Qor/Exception.hpp"
#include "Qor/ExecutionOptions.hpp"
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
#include "Qor/Tinyint.hpp"
#include "Qor/Tuple.hpp"
#include "Qor/UserTypeValue.hpp"
#include "Qor/Uuid.hpp"
#include "Qor/UuidInterface.hpp"
#include "Qor/Varint.hpp"
#include "util/graph.hpp"
#include "util/marshal.hpp"
#include "util/math.hpp"
#include "util/types.hpp"

#include <Zend/zend_exceptions.h>
extern "C" {
#include <ext/standard/base64.h>
}

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace {

// Arrays and composite values nested deeper than this are refused: a PHP array that holds a
// reference to itself would otherwise recurse without end.
constexpr int max_depth = 1000;

// Where the next value goes: a member of an object writer (with its name) or the next element
// of an array writer.
struct sink {
  // At most one of object and array is set, and the add functions test object first. The name is
  // borrowed, not copied, so its bytes must outlive the sink. It goes to the driver with its
  // length, so it needs no terminating NUL.
  QorGraphObject* object;
  QorGraphArray* array;
  const char* name;
  size_t name_length;
};

sink member_of(QorGraphObject* object, const char* name, size_t length) {
  return sink{object, nullptr, name, length};
}

sink element_of(QorGraphArray* array) {
  return sink{nullptr, array, nullptr, 0};
}

// Turns a driver return code into the convention used by the int functions here: 0 for success, -1
// once an exception has been raised. Callers that get -1 only release what they own and return,
// without throwing again.
int check(CassError rc) {
  if (rc == CASS_OK) return 0;
  php_driver_throw_error(rc);
  return -1;
}

int add_null(const sink& s) {
  return check(s.object ? qor_graph_object_add_null_n(s.object, s.name, s.name_length)
                        : qor_graph_array_add_null(s.array));
}

int add_bool(const sink& s, bool value) {
  cass_bool_t b = value ? cass_true : cass_false;
  return check(s.object ? qor_graph_object_add_bool_n(s.object, s.name, s.name_length, b)
                        : qor_graph_array_add_bool(s.array, b));
}

int add_int32(const sink& s, int32_t value) {
  return check(s.object ? qor_graph_object_add_int32_n(s.object, s.name, s.name_length, value)
                        : qor_graph_array_add_int32(s.array, value));
}

// Used for plain PHP integers as well as bigints, timestamps, dates and times, which go out as
// bare JSON numbers with no unit or type beside them.
int add_int64(const sink& s, int64_t value) {
  return check(s.object ? qor_graph_object_add_int64_n(s.object, s.name, s.name_length, value)
                        : qor_graph_array_add_int64(s.array, value));
}

int add_double(const sink& s, double value) {
  return check(s.object ? qor_graph_object_add_double_n(s.object, s.name, s.name_length, value)
                        : qor_graph_array_add_double(s.array, value));
}

int add_string(const sink& s, const char* text, size_t length) {
  return check(s.object
                   ? qor_graph_object_add_string_n(s.object, s.name, s.name_length, text, length)
                   : qor_graph_array_add_string_n(s.array, text, length));
}

// Adds a finished nested writer and releases it.
int add_nested_object(const sink& s, QorGraphObject* nested) {
  CassError rc = s.object ? qor_graph_object_add_object_n(s.object, s.name, s.name_length, nested)
                          : qor_graph_array_add_object(s.array, nested);
  qor_graph_object_free(nested);
  return check(rc);
}

// The array counterpart of add_nested_object, with the same ownership: nested is released whether
// or not adding it succeeds.
int add_nested_array(const sink& s, QorGraphArray* nested) {
  CassError rc = s.object ? qor_graph_object_add_array_n(s.object, s.name, s.name_length, nested)
                          : qor_graph_array_add_array(s.array, nested);
  qor_graph_array_free(nested);
  return check(rc);
}

// JSON has no binary type, so the bytes travel as base64 text: the three bytes "abc" become
// "YWJj". The receiver gets an ordinary string and has to know that it must decode it.
int add_base64(const sink& s, const unsigned char* bytes, size_t size) {
  zend_string* text = php_base64_encode(bytes, size);
  int rc = add_string(s, ZSTR_VAL(text), ZSTR_LEN(text));
  zend_string_release(text);
  return rc;
}

// Takes over text, which must come from PHP's request allocator because it is released with efree.
// It is freed on failure too, so callers have nothing left to clean up.
int add_owned_text(const sink& s, char* text, size_t length) {
  int rc = add_string(s, text, length);
  efree(text);
  return rc;
}

int too_deep() {
  zend_throw_exception_ex(php_driver_invalid_argument_exception_ce, 0,
                          "Graph arguments nest too deeply");
  return -1;
}

// Declared ahead because values nest: the array and composite builders below call these two, and
// they in turn call the builders. add_value goes by the PHP type alone, while add_typed_value goes
// by a declared Type.
int add_value(const sink& s, zval* value, int depth);
int add_typed_value(const sink& s, zval* value, zval* type, int depth);

// Decides between a JSON array and a JSON object. Only keys 0, 1, 2 and so on, in that order, make
// a list. An empty array counts as one and becomes []. After unset of the middle entry of three,
// the keys are 0 and 2: the second key meets expected 1, so the array is written as an object.
bool is_list(HashTable* array) {
  zend_ulong expected = 0;
  zend_string* key = nullptr;
  zend_ulong index = 0;
  ZEND_HASH_FOREACH_KEY(array, index, key) {
    if (key != nullptr || index != expected) return false;
    ++expected;
  }
  ZEND_HASH_FOREACH_END();
  return true;
}

// Sets out only on success, and the caller then owns the finished writer. On failure the
// half-filled writer is freed here and out is left as it was. Entries are added one level deeper
// than the array itself, which is what lets add_value stop endless nesting.
int array_from_array(HashTable* values, int depth, QorGraphArray** out) {
  QorGraphArray* array = qor_graph_array_new();
  zval* entry = nullptr;
  ZEND_HASH_FOREACH_VAL(values, entry) {
    if (add_value(element_of(array), entry, depth + 1) != 0) {
      qor_graph_array_free(array);
      return -1;
    }
  }
  ZEND_HASH_FOREACH_END();
  // The writer has to be closed before it can be added to another one, so this comes after the
  // last element and before the caller sees it.
  qor_graph_array_finish(array);
  *out = array;
  return 0;
}

// Follows the same contract as array_from_array: a finished writer owned by the caller on success,
// nothing left behind on failure. Members keep the order of the PHP array.
int object_from_array(HashTable* values, int depth, QorGraphObject** out) {
  QorGraphObject* object = qor_graph_object_new();
  zend_string* key = nullptr;
  zend_ulong index = 0;
  zval* entry = nullptr;
  ZEND_HASH_FOREACH_KEY_VAL(values, index, key, entry) {
    int rc;
    if (key != nullptr) {
      rc = add_value(member_of(object, ZSTR_VAL(key), ZSTR_LEN(key)), entry, depth + 1);
    } else {
      char name[24];
      int length = snprintf(name, sizeof name, "%u", static_cast<unsigned>(index));
      rc = add_value(member_of(object, name, static_cast<size_t>(length)), entry, depth + 1);
    }
    if (rc != 0) {
      qor_graph_object_free(object);
      return -1;
    }
  }
  ZEND_HASH_FOREACH_END();
  qor_graph_object_finish(object);
  *out = object;
  return 0;
}

// A new array or object writer, filled by fill (which returns false after throwing), finished.
int composite_array(const sink& s, bool (*fill)(QorGraphArray*, zval*, int), zval* value,
                    int depth) {
  // The fill callback writes the elements only; creating, finishing and freeing the writer stay
  // here. If fill fails, the unfinished writer is dropped and nothing reaches s, so the enclosing
  // writer never receives a partial value.
  QorGraphArray* array = qor_graph_array_new();
  if (!fill(array, value, depth)) {
    qor_graph_array_free(array);
    return -1;
  }
  qor_graph_array_finish(array);
  return add_nested_array(s, array);
}

// Does for JSON objects what composite_array does for arrays. Maps and user type values come this
// way because their members have names.
int composite_object(const sink& s, bool (*fill)(QorGraphObject*, zval*, int), zval* value,
                     int depth) {
  QorGraphObject* object = qor_graph_object_new();
  if (!fill(object, value, depth)) {
    qor_graph_object_free(object);
    return -1;
  }
  qor_graph_object_finish(object);
  return add_nested_object(s, object);
}

// The element Type of a list or set Type, the value Type of a map Type; null when unset.
zval* sub_type(zval* type) {
  if (Z_TYPE_P(type) != IS_OBJECT) return nullptr;
  zval* sub = &php_driver_type_from_zval(type)->value_type;
  return Z_TYPE_P(sub) == IS_OBJECT ? sub : nullptr;
}

// Walks the set's own linked entries rather than a PHP array. Each member is added with the set's
// element Type, so an int member is written as a 32-bit integer, where the same PHP integer in a
// plain array would go out as 64 bits.
bool fill_set(QorGraphArray* array, zval* value, int depth) {
  auto* set = php_driver_fetch<php_driver_set>(value);
  zval* type = sub_type(&set->type);
  for (php_driver_set_member* m = set->members; m != nullptr;
       m = static_cast<php_driver_set_member*>(m->hh.next)) {
    if (type == nullptr || add_typed_value(element_of(array), &m->value, type, depth + 1) != 0) {
      if (type == nullptr) too_deep();
      return false;
    }
  }
  return true;
}

// Works like fill_set, but over the collection's PHP hash table, so elements come out in stored
// order and duplicates are kept.
bool fill_collection(QorGraphArray* array, zval* value, int depth) {
  auto* list = php_driver_fetch<php_driver_collection>(value);
  zval* type = sub_type(&list->type);
  zval* entry = nullptr;
  ZEND_HASH_FOREACH_VAL(&list->values, entry) {
    if (type == nullptr || add_typed_value(element_of(array), entry, type, depth + 1) != 0) {
      if (type == nullptr) too_deep();
      return false;
    }
  }
  ZEND_HASH_FOREACH_END();
  return true;
}

// Writes each pair as a member named by its key. Keys are checked entry by entry, not through the
// map's Type, so an empty map passes whatever its key type is and becomes an empty object.
bool fill_map(QorGraphObject* object, zval* value, int depth) {
  auto* map = php_driver_fetch<php_driver_map>(value);
  zval* type = sub_type(&map->type);
  for (php_driver_map_pair* p = map->entries; p != nullptr;
       p = static_cast<php_driver_map_pair*>(p->hh.next)) {
    // Member names are texts: a map whose keys are not strings has none.
    if (Z_TYPE(p->key) != IS_STRING) {
      zend_throw_exception_ex(php_driver_invalid_argument_exception_ce, 0,
                              "A map graph argument needs text keys");
      return false;
    }
    if (type == nullptr || add_typed_value(member_of(object, Z_STRVAL(p->key), Z_STRLEN(p->key)),
                                           &p->value, type, depth + 1) != 0) {
      if (type == nullptr) too_deep();
      return false;
    }
  }
  return true;
}

// A tuple member or user type field: checked against its Type, then added with it.
bool add_member(const sink& s, zval* entry, zval* member_type, int depth) {
  if (member_type == nullptr) {
    zend_throw_exception_ex(php_driver_invalid_argument_exception_ce, 0,
                            "Graph argument value does not fit its type");
    return false;
  }
  if (!php_driver_check_value_for_type(entry, member_type)) {
    // The type check may already have thrown a more exact exception. The general message is raised
    // only when nothing is pending, so that the first one is kept.
    if (EG(exception) == nullptr) {
      zend_throw_exception_ex(php_driver_invalid_argument_exception_ce, 0,
                              "Graph argument value does not fit its type");
    }
    return false;
  }
  return add_typed_value(s, entry, member_type, depth + 1) == 0;
}

// A tuple without a Type adds nothing and gives an empty array. Otherwise each value is matched to
// the member Type stored under the same index, since tuple members may all differ in type, unlike
// those of a list.
bool fill_tuple(QorGraphArray* array, zval* value, int depth) {
  auto* tuple = php_driver_fetch<php_driver_tuple>(value);
  if (Z_TYPE(tuple->type) != IS_OBJECT) return true;
  HashTable* types = &php_driver_type_from_zval(&tuple->type)->types;
  zend_ulong index = 0;
  zval* entry = nullptr;
  ZEND_HASH_FOREACH_NUM_KEY_VAL(&tuple->values, index, entry) {
    if (!add_member(element_of(array), entry, zend_hash_index_find(types, index), depth)) {
      return false;
    }
  }
  ZEND_HASH_FOREACH_END();
  return true;
}

// Fields are matched to their Types by name, so the order in which values were set does not matter
// for the lookup. A value without a Type gives an empty object.
bool fill_user_type(QorGraphObject* object, zval* value, int depth) {
  auto* udt = php_driver_fetch<php_driver_user_type_value>(value);
  if (Z_TYPE(udt->type) != IS_OBJECT) return true;
  HashTable* types = &php_driver_type_from_zval(&udt->type)->types;
  zend_string* name = nullptr;
  zval* entry = nullptr;
  ZEND_HASH_FOREACH_STR_KEY_VAL(&udt->values, name, entry) {
    if (name == nullptr || !add_member(member_of(object, ZSTR_VAL(name), ZSTR_LEN(name)), entry,
                                       zend_hash_find(types, name), depth)) {
      if (name == nullptr && EG(exception) == nullptr) too_deep();
      return false;
    }
  }
  ZEND_HASH_FOREACH_END();
  return true;
}

// The buffer size counts the terminating NUL that the driver writes, so the length to send is
// taken with strlen rather than from the constant.
int add_uuid(const sink& s, zval* value) {
  char text[CASS_UUID_STRING_LENGTH];
  cass_uuid_string(php_driver_fetch<php_driver_uuid>(value)->uuid, text);
  return add_string(s, text, strlen(text));
}

int add_inet(const sink& s, zval* value) {
  char text[CASS_INET_STRING_LENGTH];
  cass_inet_string(php_driver_fetch<php_driver_inet>(value)->inet, text);
  return add_string(s, text, strlen(text));
}

int unsupported(zval* value) {
  zend_throw_exception_ex(php_driver_invalid_argument_exception_ce, 0,
                          "Unsupported graph argument of type %s", zend_zval_type_name(value));
  return -1;
}

// Picks the form by exact class, except for UUIDs, which are matched by interface so that every
// class implementing it is covered. Leaf values are handled before the depth check, so a bigint at
// depth 1000 is still written, while a set there is refused.
int add_object_value(const sink& s, zval* value, int depth) {
  zend_class_entry* ce = Z_OBJCE_P(value);
  php_driver_numeric* number = nullptr;
  if (ce == php_driver_float_ce || ce == php_driver_bigint_ce || ce == php_driver_smallint_ce ||
      ce == php_driver_tinyint_ce || ce == php_driver_varint_ce || ce == php_driver_decimal_ce) {
    number = php_driver_fetch<php_driver_numeric>(value);
  }
  if (ce == php_driver_float_ce) return add_double(s, number->floating);
  if (ce == php_driver_bigint_ce) return add_int64(s, number->bigint);
  if (ce == php_driver_smallint_ce) return add_int32(s, number->smallint);
  if (ce == php_driver_tinyint_ce) return add_int32(s, number->tinyint);
  if (ce == php_driver_timestamp_ce) {
    return add_int64(s, php_driver_fetch<php_driver_timestamp>(value)->timestamp);
  }
  if (ce == php_driver_date_ce) return add_int64(s, php_driver_fetch<php_driver_date>(value)->date);
  if (ce == php_driver_time_ce) return add_int64(s, php_driver_fetch<php_driver_time>(value)->time);
  if (ce == php_driver_blob_ce) {
    auto* blob = php_driver_fetch<php_driver_blob>(value);
    return add_base64(s, blob->data, blob->size);
  }
  // Sent as text, not as a number: a varint can exceed 64 bits, and a reader that parses JSON
  // numbers as doubles would lose digits. Decimals below are sent as text too.
  if (ce == php_driver_varint_ce) {
    char* text = nullptr;
    size_t length = 0;
    php_driver_varint_to_text(number->varint, &text, &length);
    return add_owned_text(s, text, length);
  }
  if (ce == php_driver_decimal_ce) {
    char* text = nullptr;
    size_t length = 0;
    php_driver_decimal_to_text(number->decimal.unscaled, number->decimal.scale, &text, &length);
    return add_owned_text(s, text, length);
  }
  if (instanceof_function(ce, php_driver_uuid_interface_ce)) return add_uuid(s, value);
  if (ce == php_driver_inet_ce) return add_inet(s, value);
  // Stays null unless the value is one of the three geometry classes, so a non-null wkt doubles as
  // the sign that the value was handled. The new string is released once the driver call has
  // returned.
  zend_string* wkt = nullptr;
  if (ce == php_driver_point_ce) {
    wkt = php_driver_point_to_wkt(php_driver_fetch<php_driver_point>(value));
  } else if (ce == php_driver_line_string_ce) {
    wkt = php_driver_line_string_to_wkt(php_driver_fetch<php_driver_line_string>(value));
  } else if (ce == php_driver_polygon_ce) {
    wkt = php_driver_polygon_to_wkt(php_driver_fetch<php_driver_polygon>(value));
  }
  if (wkt != nullptr) {
    int rc = add_string(s, ZSTR_VAL(wkt), ZSTR_LEN(wkt));
    zend_string_release(wkt);
    return rc;
  }
  // Only values that can hold others are left at this point, along with unsupported classes.
  // Members are added at depth + 1, so this check ends the recursion before the C stack runs out.
  if (depth >= max_depth) return too_deep();
  if (ce == php_driver_set_ce) return composite_array(s, fill_set, value, depth);
  if (ce == php_driver_collection_ce) return composite_array(s, fill_collection, value, depth);
  if (ce == php_driver_tuple_ce) return composite_array(s, fill_tuple, value, depth);
  if (ce == php_driver_map_ce) return composite_object(s, fill_map, value, depth);
  if (ce == php_driver_user_type_value_ce) return composite_object(s, fill_user_type, value, depth);
  return unsupported(value);
}

// Entry point for values without a declared Type. References are followed first, because an array
// slot bound by reference would otherwise match no case. Depth starts at 0 for a named argument,
// so arrays are accepted at depths 0 to 999 and refused at 1000.
int add_value(const sink& s, zval* value, int depth) {
  ZVAL_DEREF(value);
  switch (Z_TYPE_P(value)) {
  case IS_NULL: return add_null(s);
  case IS_FALSE: return add_bool(s, false);
  case IS_TRUE: return add_bool(s, true);
  // All 64 bits: JSON has no 32-bit limit, and the low half alone would be a different number.
  case IS_LONG: return add_int64(s, Z_LVAL_P(value));
  case IS_DOUBLE: return add_double(s, Z_DVAL_P(value));
  // The whole string with its length, NUL bytes included.
  case IS_STRING: return add_string(s, Z_STRVAL_P(value), Z_STRLEN_P(value));
  case IS_ARRAY: {
    if (depth >= max_depth) return too_deep();
    if (is_list(Z_ARRVAL_P(value))) {
      QorGraphArray* array = nullptr;
      if (array_from_array(Z_ARRVAL_P(value), depth, &array) != 0) return -1;
      return add_nested_array(s, array);
    }
    QorGraphObject* object = nullptr;
    if (object_from_array(Z_ARRVAL_P(value), depth, &object) != 0) return -1;
    return add_nested_object(s, object);
  }
  case IS_OBJECT: return add_object_value(s, value, depth);
  default: return unsupported(value);
  }
}

// Null is accepted for any Type and written as JSON null before the Type is looked at. After that
// the PHP type must agree with the declared one: a string under an int Type leaves the switch by
// break and ends in unsupported, with no conversion tried.
int add_typed_value(const sink& s, zval* value, zval* type, int depth) {
  ZVAL_DEREF(value);
  if (Z_TYPE_P(value) == IS_NULL) return add_null(s);
  switch (php_driver_type_from_zval(type)->type) {
  case CASS_VALUE_TYPE_ASCII:
  case CASS_VALUE_TYPE_TEXT:
  case CASS_VALUE_TYPE_VARCHAR:
    if (Z_TYPE_P(value) != IS_STRING) break;
    return add_string(s, Z_STRVAL_P(value), Z_STRLEN_P(value));
  case CASS_VALUE_TYPE_INT:
    if (Z_TYPE_P(value) != IS_LONG) break;
    return add_int32(s, static_cast<int32_t>(Z_LVAL_P(value)));
  case CASS_VALUE_TYPE_BOOLEAN:
    if (Z_TYPE_P(value) != IS_TRUE && Z_TYPE_P(value) != IS_FALSE) break;
    return add_bool(s, Z_TYPE_P(value) == IS_TRUE);
  case CASS_VALUE_TYPE_DOUBLE:
    if (Z_TYPE_P(value) != IS_DOUBLE) break;
    return add_double(s, Z_DVAL_P(value));
  case CASS_VALUE_TYPE_BIGINT:
  case CASS_VALUE_TYPE_COUNTER:
  case CASS_VALUE_TYPE_BLOB:
  case CASS_VALUE_TYPE_DECIMAL:
  case CASS_VALUE_TYPE_VARINT:
  case CASS_VALUE_TYPE_FLOAT:
  case CASS_VALUE_TYPE_TIMESTAMP:
  case CASS_VALUE_TYPE_TIME:
  case CASS_VALUE_TYPE_UUID:
  case CASS_VALUE_TYPE_TIMEUUID:
  case CASS_VALUE_TYPE_INET:
  case CASS_VALUE_TYPE_DATE:
  case CASS_VALUE_TYPE_SMALL_INT:
  case CASS_VALUE_TYPE_TINY_INT:
  case CASS_VALUE_TYPE_LIST:
  case CASS_VALUE_TYPE_SET:
  case CASS_VALUE_TYPE_TUPLE:
  case CASS_VALUE_TYPE_MAP:
  case CASS_VALUE_TYPE_UDT:
    // The module's value objects carry their own form; they fit their declared type.
    if (Z_TYPE_P(value) != IS_OBJECT) break;
    return add_object_value(s, value, depth);
  default:
    zend_throw_exception_ex(php_driver_runtime_exception_ce, 0, "Unsupported collection type");
    return -1;
  }
  return unsupported(value);
}

int bad_request_timeout(zval* value) {
  php_driver_throw_bad_argument(value, "request_timeout",
                                "a number of seconds greater than zero or null");
  return -1;
}

// Returns null when options is null, is not an array or lacks the key. A key that is present with
// a PHP null still returns its entry, so callers decide: request_timeout accepts it, while
// arguments, timestamp and the text settings refuse it.
zval* entry_of(zval* options, const char* name) {
  if (options == nullptr || Z_TYPE_P(options) != IS_ARRAY) return nullptr;
  zval* entry = zend_hash_str_find(Z_ARRVAL_P(options), name, strlen(name));
  if (entry != nullptr) ZVAL_DEREF(entry);
  return entry;
}

// The largest request timeout in milliseconds the driver counts.
constexpr double max_request_timeout_ms = 9.2e18;

} // namespace

// The caller must have checked that arguments is an array, and owns the returned object. Top-level
// keys must be strings because they name the query's parameters. This is stricter than for nested
// arrays, where integer keys are allowed. An empty array gives a finished, empty object.
QorGraphObject* php_driver_graph_arguments_to_object(zval* arguments) {
  QorGraphObject* object = qor_graph_object_new();
  zend_string* key = nullptr;
  zval* entry = nullptr;
  ZEND_HASH_FOREACH_STR_KEY_VAL(Z_ARRVAL_P(arguments), key, entry) {
    if (key == nullptr) {
      zend_throw_exception_ex(php_driver_invalid_argument_exception_ce, 0,
                              "arguments must be an array of key/value pairs");
      qor_graph_object_free(object);
      return nullptr;
    }
    if (add_value(member_of(object, ZSTR_VAL(key), ZSTR_LEN(key)), entry, 0) != 0) {
      qor_graph_object_free(object);
      return nullptr;
    }
  }
  ZEND_HASH_FOREACH_END();
  qor_graph_object_finish(object);
  return object;
}

// Starts from the session's graph options when it has them, else from the driver's defaults, and
// then applies the entries of this query on top. The result belongs to the caller. Null is
// returned after a bad entry, with the partly changed result already freed.
QorGraphOptions* php_driver_graph_options_from_array(php_driver_default_session* session,
                                                     zval* options) {
  QorGraphOptions* result =
      Z_TYPE(session->graph_options) == IS_OBJECT
          ? qor_graph_options_new_from_existing(
                php_driver_fetch<php_driver_graph_options>(&session->graph_options)->options)
          : qor_graph_options_new();
  if (options == nullptr) return result;
  using text_setter = CassError (*)(QorGraphOptions*, const char*, size_t);
  const struct {
    const char* name;
    text_setter set;
  } texts[] = {{"graph_language", qor_graph_options_set_graph_language_n},
               {"graph_source", qor_graph_options_set_graph_source_n},
               {"graph_name", qor_graph_options_set_graph_name_n}};
  for (const auto& text : texts) {
    zval* entry = entry_of(options, text.name);
    if (entry == nullptr) continue;
    if (Z_TYPE_P(entry) != IS_STRING) {
      php_driver_throw_bad_argument(entry, text.name, "a string");
      qor_graph_options_free(result);
      return nullptr;
    }
    text.set(result, Z_STRVAL_P(entry), Z_STRLEN_P(entry));
  }
  for (const char* name : {"read_consistency", "write_consistency"}) {
    zval* entry = entry_of(options, name);
    if (entry == nullptr) continue;
    int32_t level = 0;
    // No exception is raised here on failure, unlike for the text settings; reporting a bad level
    // is left to the helper.
    if (php_driver_get_consistency(entry, &level) == FAILURE) {
      qor_graph_options_free(result);
      return nullptr;
    }
    CassConsistency consistency = static_cast<CassConsistency>(level);
    // The first letter is enough to tell the two names in the loop apart. Another name added to
    // the list would need a different test.
    if (name[0] == 'r') {
      qor_graph_options_set_read_consistency(result, consistency);
    } else {
      qor_graph_options_set_write_consistency(result, consistency);
    }
  }
  if (zval* entry = entry_of(options, "request_timeout")) {
    // Null keeps the timeout the session's options give.
    if (Z_TYPE_P(entry) != IS_NULL) {
      // Left at 0 for entries of other types and for numbers that are not positive, so the single
      // range check below rejects them all. Integers are multiplied as doubles, which cannot
      // overflow as a 64-bit product could.
      double ms = 0;
      if (Z_TYPE_P(entry) == IS_LONG && Z_LVAL_P(entry) > 0) {
        ms = static_cast<double>(Z_LVAL_P(entry)) * 1000.0;
      } else if (Z_TYPE_P(entry) == IS_DOUBLE && Z_DVAL_P(entry) > 0) {
        // Rounding up keeps a tiny positive timeout from becoming 0: 0.0004 seconds is 0.4 ms and
        // becomes 1 ms, while 1.5 seconds becomes 1500 ms.
        ms = std::ceil(Z_DVAL_P(entry) * 1000.0);
      }
      // Zero, negatives, NaN, infinities and values past what 64 bits count are all refused.
      if (!(ms > 0 && ms <= max_request_timeout_ms)) {
        bad_request_timeout(entry);
        qor_graph_options_free(result);
        return nullptr;
      }
      qor_graph_options_set_request_timeout(result, static_cast<cass_int64_t>(ms));
    }
  }
  return result;
}

// Builds the arguments first, then the options, then the statement, so each later failure has to
// free what came before. On success the caller owns only the statement; on failure null is
// returned and nothing is left allocated.
QorGraphStatement* php_driver_create_graph_statement(php_driver_default_session* session,
                                                     const char* query, size_t length,
                                                     zval* options) {
  QorGraphObject* arguments = nullptr;
  if (zval* entry = entry_of(options, "arguments")) {
    if (Z_TYPE_P(entry) != IS_ARRAY) {
      php_driver_throw_bad_argument(entry, "arguments", "an array");
      return nullptr;
    }
    arguments = php_driver_graph_arguments_to_object(entry);
    if (arguments == nullptr) return nullptr;
  }
  QorGraphOptions* graph_options = php_driver_graph_options_from_array(session, options);
  if (graph_options == nullptr) {
    qor_graph_object_free(arguments);
    return nullptr;
  }
  QorGraphStatement* statement = qor_graph_statement_new_n(query, length, graph_options);
  // The options are only needed to create the statement, so they are released at once and the
  // error paths below need not handle them.
  qor_graph_options_free(graph_options);
  if (zval* entry = entry_of(options, "timestamp")) {
    int64_t timestamp = 0;
    bool ok = true;
    if (Z_TYPE_P(entry) == IS_LONG) {
      timestamp = Z_LVAL_P(entry);
    } else if (Z_TYPE_P(entry) == IS_STRING) {
      if (!php_driver_text_to_bigint(Z_STRVAL_P(entry), Z_STRLEN_P(entry), &timestamp)) {
        php_driver_throw_bad_argument(entry, "timestamp", "unable to convert string to integer");
        ok = false;
      }
    } else {
      php_driver_throw_bad_argument(entry, "timestamp", "an integer or integer string");
      ok = false;
    }
    if (!ok) {
      qor_graph_object_free(arguments);
      qor_graph_statement_free(statement);
      return nullptr;
    }
    qor_graph_statement_set_timestamp(statement, timestamp);
  }
  if (arguments != nullptr) {
    // Binding is the last step that can fail. The arguments are freed straight after it, before rc
    // is examined, so both outcomes release them exactly once.
    CassError rc = qor_graph_statement_bind_values(statement, arguments);
    qor_graph_object_free(arguments);
    if (rc != CASS_OK) {
      php_driver_throw_error(rc);
      qor_graph_statement_free(statement);
      return nullptr;
    }
  }
  return statement;
}
