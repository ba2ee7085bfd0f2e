/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 11cb5238d08d69a1a8b42985d266abdf74407f17 */

ZEND_BEGIN_ARG_INFO_EX(arginfo_class_Qor_Type_UserType___construct, 0, 0, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Type_UserType_withName, 0, 1, Qor\\Type\\\125serType, 0)
	ZEND_ARG_TYPE_INFO(0, name, IS_STRING, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Type_UserType_name, 0, 0, IS_STRING, 1)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Type_UserType_withKeyspace, 0, 1, Qor\\Type\\\125serType, 0)
	ZEND_ARG_TYPE_INFO(0, keyspace, IS_STRING, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Type_UserType_keyspace arginfo_class_Qor_Type_UserType_name

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Type_UserType___toString, 0, 0, IS_STRING, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Type_UserType_types, 0, 0, IS_ARRAY, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Type_UserType_create, 0, 0, Qor\\\125serTypeValue, 0)
	ZEND_ARG_VARIADIC_TYPE_INFO(0, value, IS_MIXED, 0)
ZEND_END_ARG_INFO()


ZEND_METHOD(Qor_Type_UserType, __construct);
/* The return type is written with \125 in the arginfo: octal 125 is 85, the letter U, so the
   string reads Qor\Type\UserType. A plain backslash followed by U could be taken as the start of a
   universal character name. */
ZEND_METHOD(Qor_Type_UserType, withName);
/* Nullable, as the parent declares it, because a user type may have no name yet. */
ZEND_METHOD(Qor_Type_UserType, name);
ZEND_METHOD(Qor_Type_UserType, withKeyspace);
/* Shares the nullable string arginfo of name, so both getters must keep the same signature. */
ZEND_METHOD(Qor_Type_UserType, keyspace);
/* Has its own arginfo and cannot share that of name, because a string conversion may not return
   null. */
ZEND_METHOD(Qor_Type_UserType, __toString);
ZEND_METHOD(Qor_Type_UserType, types);
ZEND_METHOD(Qor_Type_UserType, create);


/* Each row ties a PHP method name to its C++ function, its arginfo and its visibility; a method
   added to the class needs a declaration above and a row here. */
static const zend_function_entry class_Qor_Type_UserType_methods[] = {
	ZEND_ME(Qor_Type_UserType, __construct, arginfo_class_Qor_Type_UserType___construct, ZEND_ACC_PRIVATE)
	ZEND_ME(Qor_Type_UserType, withName, arginfo_class_Qor_Type_UserType_withName, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Type_UserType, name, arginfo_class_Qor_Type_UserType_name, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Type_UserType, withKeyspace, arginfo_class_Qor_Type_UserType_withKeyspace, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Type_UserType, keyspace, arginfo_class_Qor_Type_UserType_keyspace, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Type_UserType, __toString, arginfo_class_Qor_Type_UserType___toString, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Type_UserType, types, arginfo_class_Qor_Type_UserType_types, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Type_UserType, create, arginfo_class_Qor_Type_UserType_create, ZEND_ACC_PUBLIC)
	ZEND_FE_END
};

static zend_class_entry *register_class_Qor_Type_UserType(zend_class_entry *class_entry_Qor_Type)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor\\Type", "UserType", class_Qor_Type_UserType_methods);
	/* The parent's abstract name, __toString and create are matched with the rows of the table
	   during this call, so all three must be present. */
	class_entry = zend_register_internal_class_ex(&ce, class_entry_Qor_Type);
	/* With FINAL set, code that compares an object's class with this entry need not think of
	   subclasses. */
	class_entry->ce_flags |= ZEND_ACC_FINAL|ZEND_ACC_NO_DYNAMIC_PROPERTIES|ZEND_ACC_NOT_SERIALIZABLE;

	return class_entry;
}
