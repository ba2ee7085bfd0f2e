// PHP values into driver values: whether a PHP value fits a Qor\Type, the scalar type names that
// the composite constructors accept, and the writers that put one PHP value into a driver
// collection, tuple or user type value. The composite classes add their own rows (a Qor\Collection
// fits a list Type of its own Type, and so on) through the builders declared with them.
//
// Every function that can fail returns 1 on success and 0 with an exception pending (except
// where said otherwise); the caller returns at once. Nothing is converted between PHP kinds: an int
// never fits a bigint, a numeric string never fits an int.
#ifndef QOR_PHP_UTIL_MARSHAL_HPP
#define QOR_PHP_UTIL_MARSHAL_HPP

#include "php_driver.hpp"

#include <cstddef>

// 1 when value fits the Type object in type; a PHP null fits every Type. 0 otherwise, with
// Qor\Exception\InvalidArgumentException thrown ("argument must be an int, ..."), except for a
// composite value of the right class whose own Type differs: then 0 without an exception, and the
// caller's own rule applies. A PHP int outside -2147483648 to 2147483647 offered for an int throws
// Qor\Exception\RangeException rather than being cut to its low 32 bits.
int php_driver_check_value_for_type(zval* value, zval* type);

// The value type of a scalar CQL type name ("int", "text" ...; exact and case-sensitive). 0 with
// Qor\Exception\InvalidArgumentException "Unsupported type '%s'" for any other name.
int php_driver_value_type_from_name(const char* name, size_t length, CassValueType* type);

// The Type a composite constructor takes for a scalar type name or a Type object, with one
// reference, into out: the cached scalar Type of a name, or the object itself when it passes
// php_driver_check_type_object under `name`. Anything else throws the bad-argument report with
// `name` and "a string or an instance of Qor\Type". 0 (out left undefined) on failure.
int php_driver_type_from_argument(zval* argument, const char* name, zval* out);

// Writers of one PHP value, of the kind that the value type expects (checked before with
// php_driver_check_value_for_type), into a driver value. A driver refusal throws the exception
// mapped for its code; a value type without a writer (custom) throws
// Qor\Exception\RuntimeException "Unsupported collection type". A nested composite is built,
// written and released again.
int php_driver_append_to_cass_collection(CassCollection* collection, zval* value,
                                         CassValueType type);
// A PHP null sets the item to null.
int php_driver_set_cass_tuple_element(CassTuple* tuple, size_t index, zval* value,
                                      CassValueType type);
// A PHP null sets the field to null. The field is named by its position in the Type (the Type's
// fields and its driver data type's are in one order), so exactly that field is set, and string
// values are sent with their length, never cut at a NUL byte.
int php_driver_set_cass_user_type_field(CassUserType* user_type, size_t index, zval* value,
                                        CassValueType type);

// What the composite value classes (Collection, Set, Map, Tuple, UserTypeValue) share.
//
// An object of theirs that never got its Type (the engine made it without the constructor)
// refuses every use that needs the Type: Qor\Exception\LogicException "<class> has no type".
void php_driver_throw_untyped(zend_class_entry* ce);
// The constructor runs once: a second call on the same object would change the Type under the
// values stored already. Qor\Exception\LogicException "<class> is already constructed".
void php_driver_throw_constructed(zend_class_entry* ce);
// The order of two composite values' Types; an object without a Type orders first.
int php_driver_compare_composite_types(zval* a, zval* b);
// Drops a value half made by a method that then throws: the script never receives it.
inline void php_driver_discard(zval* return_value) {
  zval_ptr_dtor(return_value);
  ZVAL_NULL(return_value);
}
// php_driver_compare_zvals of two array entries, for sorting the property views.
int php_driver_compare_buckets(Bucket* a, Bucket* b);

#endif
