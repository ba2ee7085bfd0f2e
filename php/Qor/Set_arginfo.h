/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 1da42a092e28354c9c0ee180db1d8659748ee45a */

ZEND_BEGIN_ARG_INFO_EX(arginfo_class_Qor_Set___construct, 0, 0, 1)
	ZEND_ARG_TYPE_INFO(0, type, IS_MIXED, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Set_type, 0, 0, Qor\\Type, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Set_values, 0, 0, IS_ARRAY, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Set_add, 0, 1, _IS_BOOL, 0)
	ZEND_ARG_TYPE_INFO(0, value, IS_MIXED, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Set_has arginfo_class_Qor_Set_add

#define arginfo_class_Qor_Set_remove arginfo_class_Qor_Set_add

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Set_count, 0, 0, IS_LONG, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Set_current, 0, 0, IS_MIXED, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Set_key arginfo_class_Qor_Set_current

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Set_next, 0, 0, IS_VOID, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Set_valid, 0, 0, _IS_BOOL, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Set_rewind arginfo_class_Qor_Set_next


ZEND_METHOD(Qor_Set, __construct);
ZEND_METHOD(Qor_Set, type);
ZEND_METHOD(Qor_Set, values);
ZEND_METHOD(Qor_Set, add);
ZEND_METHOD(Qor_Set, has);
ZEND_METHOD(Qor_Set, remove);
ZEND_METHOD(Qor_Set, count);
ZEND_METHOD(Qor_Set, current);
ZEND_METHOD(Qor_Set, key);
ZEND_METHOD(Qor_Set, next);
ZEND_METHOD(Qor_Set, valid);
ZEND_METHOD(Qor_Set, rewind);


static const zend_function_entry class_Qor_Set_methods[] = {
	ZEND_ME(Qor_Set, __construct, arginfo_class_Qor_Set___construct, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Set, type, arginfo_class_Qor_Set_type, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Set, values, arginfo_class_Qor_Set_values, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Set, add, arginfo_class_Qor_Set_add, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Set, has, arginfo_class_Qor_Set_has, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Set, remove, arginfo_class_Qor_Set_remove, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Set, count, arginfo_class_Qor_Set_count, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Set, current, arginfo_class_Qor_Set_current, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Set, key, arginfo_class_Qor_Set_key, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Set, next, arginfo_class_Qor_Set_next, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Set, valid, arginfo_class_Qor_Set_valid, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Set, rewind, arginfo_class_Qor_Set_rewind, ZEND_ACC_PUBLIC)
	ZEND_FE_END
};

static zend_class_entry *register_class_Qor_Set(zend_class_entry *class_entry_Qor_Value, zend_class_entry *class_entry_Countable, zend_class_entry *class_entry_Iterator)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor", "Set", class_Qor_Set_methods);
	class_entry = zend_register_internal_class_ex(&ce, NULL);
	class_entry->ce_flags |= ZEND_ACC_FINAL|ZEND_ACC_NO_DYNAMIC_PROPERTIES|ZEND_ACC_NOT_SERIALIZABLE;
	zend_class_implements(class_entry, 3, class_entry_Qor_Value, class_entry_Countable, class_entry_Iterator);

	return class_entry;
}
