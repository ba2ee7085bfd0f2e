// The record behind every Qor\Type object and the functions that build, order and print Types.
//
// Ownership: every maker returns a new reference in the zval it fills, owned by the caller. A
// sub-Type handed to a maker is taken over: the new Type keeps the caller's reference, so the
// caller must not release it afterwards (add a reference first to keep using it). Types never
// change once their maker has returned.
#ifndef QOR_PHP_UTIL_TYPES_HPP
#define QOR_PHP_UTIL_TYPES_HPP

#include "php_driver.hpp"

#include "util/object.hpp"

#include <Zend/zend_smart_str.h>

#include <cstddef>

extern "C" {
extern PHP_DRIVER_API zend_class_entry* php_driver_type_ce;
extern PHP_DRIVER_API zend_class_entry* php_driver_type_scalar_ce;
extern PHP_DRIVER_API zend_class_entry* php_driver_type_collection_ce;
extern PHP_DRIVER_API zend_class_entry* php_driver_type_set_ce;
extern PHP_DRIVER_API zend_class_entry* php_driver_type_map_ce;
extern PHP_DRIVER_API zend_class_entry* php_driver_type_tuple_ce;
extern PHP_DRIVER_API zend_class_entry* php_driver_type_user_type_ce;
extern PHP_DRIVER_API zend_class_entry* php_driver_type_custom_ce;
}

// A Type\Scalar made by the engine rather than by a maker has no code yet.
constexpr CassValueType PHP_DRIVER_TYPE_NONE = CASS_VALUE_TYPE_UNKNOWN;

// The record in front of every Type object. Which fields are in use depends on `type`:
//   list, set: value_type (the element Type);
//   map:       key_type, value_type;
//   tuple:     types, indexed 0, 1, 2 ... in member order;
//   user type: keyspace, type_name (both may be null) and types, keyed by field name in order;
//   custom:    class_name.
// Unused zvals are IS_UNDEF and unused strings null; `types` is always initialised (empty unless
// the Type is a tuple or user type), so any field may be read safely.
struct php_driver_type {
  CassValueType type;      // the value type code; PHP_DRIVER_TYPE_NONE until a maker sets it
  CassDataType* data_type; // owned reference; mirrors the sub-Types; null for a bare UserType
  zval key_type;           // map: the key Type
  zval value_type;         // list, set: the element Type; map: the value Type
  HashTable types;         // tuple, user type: the member Types (each one reference)
  zend_string* keyspace;   // user type, or null
  zend_string* type_name;  // user type, or null
  zend_string* class_name; // custom, or null
  zend_object std;
};

inline php_driver_type* php_driver_type_from_object(zend_object* object) {
  return php_driver_fetch<php_driver_type>(object);
}

inline php_driver_type* php_driver_type_from_zval(zval* value) {
  return php_driver_fetch<php_driver_type>(Z_OBJ_P(value));
}

// Registration (module start-up calls them in this order) and the handlers every Type class
// shares: create, free, property view, gc and compare.
void php_driver_define_type();
void php_driver_define_type_scalar();
void php_driver_define_type_collection();
void php_driver_define_type_set();
void php_driver_define_type_map();
void php_driver_define_type_tuple();
void php_driver_define_type_user_type();
void php_driver_define_type_custom();
// Sets up the one handler table of the Type classes; php_driver_define_type calls it.
void php_driver_type_init_handlers();
zend_object* php_driver_type_create_object(zend_class_entry* ce);

// The CQL name of a scalar code ("int", "text" ...); "invalid" for every other code.
const char* php_driver_scalar_type_name(int type);

// True for the twenty scalar codes (ascii 1 ... tinyint 20).
inline bool php_driver_is_scalar_type(int type) {
  return type >= CASS_VALUE_TYPE_ASCII && type <= CASS_VALUE_TYPE_TINY_INT;
}

// Fills `result` with the request's cached Type\Scalar of the code, one reference added. A code
// that is not a scalar throws Qor\Exception\InvalidArgumentException "Invalid type" and leaves
// `result` IS_UNDEF.
void php_driver_scalar_type_cached(int type, zval* result);

// A new, uncached Type\Scalar (the cache's maker).
void php_driver_scalar_type_new(int type, zval* result);

// New composite Types. The sub-Types are taken over (see the top of this file).
void php_driver_collection_type_new(zval* element_type, zval* result);
void php_driver_collection_type_new_scalar(int type, zval* result);
void php_driver_set_type_new(zval* element_type, zval* result);
void php_driver_set_type_new_scalar(int type, zval* result);
void php_driver_map_type_new(zval* key_type, zval* value_type, zval* result);
void php_driver_tuple_type_new(zval* result);
void php_driver_user_type_type_new(zval* result);
void php_driver_custom_type_new(const char* class_name, size_t class_name_length, zval* result);

// Appends a member to a tuple Type under construction. On success the member's reference is
// taken over and the result is true; when the driver refuses the member, nothing is stored, the
// caller keeps its reference and the result is false.
bool php_driver_type_tuple_add_type(php_driver_type* tuple, zval* member_type);

// Adds a field to a user type Type under construction, with the same ownership rule as
// php_driver_type_tuple_add_type. A name the Type already has is refused (false, nothing stored),
// so the driver data type always mirrors the member table.
bool php_driver_type_user_type_add_field(php_driver_type* user_type, const char* name,
                                         size_t name_length, zval* field_type);

// The Type that describes a driver data type; it shares nothing with data_type. Leaves `result`
// IS_UNDEF (and an exception thrown) when the data type cannot be described.
void php_driver_type_from_cass_type(const CassDataType* data_type, zval* result);

// True when value is a Type object usable as a sub-Type (Scalar, Collection, Map, Set, Tuple or
// UserType). Otherwise throws the bad-argument report naming `name` and "a valid Qor\Type" and
// returns false; Qor\Type\Custom is refused too.
bool php_driver_check_type_object(zval* value, const char* name);

// The total order of Types: negative, 0 or positive.
int php_driver_compare_types(php_driver_type* a, php_driver_type* b);

// A new PHP array of a tuple's or user type's member Types, one reference added to each: indexed
// from 0, or keyed by field name in field order (a numeric name such as "1" becomes the integer
// key 1, as PHP arrays require).
void php_driver_type_member_array(php_driver_type* type, zval* result);

// Appends the CQL text of the Type ("map<int, list<text>>") to the buffer.
void php_driver_type_to_text(php_driver_type* type, smart_str* text);

#endif
