/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: e46c9e90eb75e3f5ff0ccf1a455f0a9ed3fe5d45 */

ZEND_BEGIN_ARG_INFO_EX(arginfo_class_Qor_UserTypeValue___construct, 0, 0, 1)
	ZEND_ARG_TYPE_INFO(0, types, IS_ARRAY, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_UserTypeValue_type, 0, 0, Qor\\Type, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_UserTypeValue_values, 0, 0, IS_ARRAY, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_UserTypeValue_set, 0, 2, IS_VOID, 0)
	ZEND_ARG_TYPE_INFO(0, name, IS_STRING, 0)
	ZEND_ARG_TYPE_INFO(0, value, IS_MIXED, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_UserTypeValue_get, 0, 1, IS_MIXED, 0)
	ZEND_ARG_TYPE_INFO(0, name, IS_STRING, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_UserTypeValue_count, 0, 0, IS_LONG, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_UserTypeValue_current, 0, 0, IS_MIXED, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_UserTypeValue_key arginfo_class_Qor_UserTypeValue_current

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_UserTypeValue_next, 0, 0, IS_VOID, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_UserTypeValue_valid, 0, 0, _IS_BOOL, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_UserTypeValue_rewind arginfo_class_Qor_UserTypeValue_next


ZEND_METHOD(Qor_UserTypeValue, __construct);
/* Declared as the base Qor\Type, so the signature does not promise a user type more exactly. */
ZEND_METHOD(Qor_UserTypeValue, type);
/* Returns an array with an entry for each field of the Type, so its size agrees with count and not
   with the number of set fields. */
ZEND_METHOD(Qor_UserTypeValue, values);
/* Both arguments are required. The return type is void, so failure is reported by an exception and
   never by a result. */
ZEND_METHOD(Qor_UserTypeValue, set);
/* Declared mixed, because a field can hold any PHP kind and an unset one gives null. */
ZEND_METHOD(Qor_UserTypeValue, get);
ZEND_METHOD(Qor_UserTypeValue, count);
/* From here to rewind are the five Iterator methods; foreach calls rewind, then valid, current and
   key, then next and valid again. */
ZEND_METHOD(Qor_UserTypeValue, current);
/* Shares the mixed arginfo of current, which also covers the null returned when there is no Type. */
ZEND_METHOD(Qor_UserTypeValue, key);
ZEND_METHOD(Qor_UserTypeValue, next);
ZEND_METHOD(Qor_UserTypeValue, valid);
/* Shares the void arginfo of next. */
ZEND_METHOD(Qor_UserTypeValue, rewind);


/* The constructor is public here, unlike those of the type classes, so scripts can build a value
   directly from an array of names and Types. */
static const zend_function_entry class_Qor_UserTypeValue_methods[] = {
	ZEND_ME(Qor_UserTypeValue, __construct, arginfo_class_Qor_UserTypeValue___construct, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_UserTypeValue, type, arginfo_class_Qor_UserTypeValue_type, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_UserTypeValue, values, arginfo_class_Qor_UserTypeValue_values, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_UserTypeValue, set, arginfo_class_Qor_UserTypeValue_set, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_UserTypeValue, get, arginfo_class_Qor_UserTypeValue_get, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_UserTypeValue, count, arginfo_class_Qor_UserTypeValue_count, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_UserTypeValue, current, arginfo_class_Qor_UserTypeValue_current, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_UserTypeValue, key, arginfo_class_Qor_UserTypeValue_key, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_UserTypeValue, next, arginfo_class_Qor_UserTypeValue_next, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_UserTypeValue, valid, arginfo_class_Qor_UserTypeValue_valid, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_UserTypeValue, rewind, arginfo_class_Qor_UserTypeValue_rewind, ZEND_ACC_PUBLIC)
	ZEND_FE_END
};

static zend_class_entry *register_class_Qor_UserTypeValue(zend_class_entry *class_entry_Qor_Value, zend_class_entry *class_entry_Countable, zend_class_entry *class_entry_Iterator)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor", "UserTypeValue", class_Qor_UserTypeValue_methods);
	/* There is no parent class; the link to Qor\Value is made through an interface below. */
	class_entry = zend_register_internal_class_ex(&ce, NULL);
	class_entry->ce_flags |= ZEND_ACC_FINAL|ZEND_ACC_NO_DYNAMIC_PROPERTIES|ZEND_ACC_NOT_SERIALIZABLE;
	/* The 3 must equal the number of entries that follow, because a variadic call cannot count
	   them. It runs after registration so that the interface methods are already in the class when
	   they are checked. */
	zend_class_implements(class_entry, 3, class_entry_Qor_Value, class_entry_Countable, class_entry_Iterator);

	return class_entry;
}
