// Qor\UserTypeValue: the PHP value of a CQL user type.
#ifndef QOR_PHP_QOR_USER_TYPE_VALUE_HPP
#define QOR_PHP_QOR_USER_TYPE_VALUE_HPP

#include "Qor/Tuple.hpp"

// The Tuple's record, with values keyed by field name.
using php_driver_user_type_value = php_driver_tuple;

extern "C" {
extern PHP_DRIVER_API zend_class_entry* php_driver_user_type_value_ce;
}

void php_driver_define_user_type_value();

// Stores the value under the field name with no check (one reference added); 1, or 0 when the
// table refuses.
int php_driver_user_type_value_set_field(php_driver_user_type_value* value, const char* name,
                                         size_t name_length, zval* field_value);
// Field name => value, or null when unset, in the Type's field order.
void php_driver_user_type_value_to_array(php_driver_user_type_value* value, zval* out);
// A new driver user type value of the set fields, owned by the caller (cass_user_type_free); 1, or
// 0 with an exception pending and nothing allocated.
int php_driver_user_type_value_to_cass_user_type(php_driver_user_type_value* value,
                                                 CassUserType** out);
// A new Qor\UserTypeValue of the Type (one reference added to it) with no field set, into out.
void php_driver_user_type_value_new(zval* type, zval* out);

#endif
