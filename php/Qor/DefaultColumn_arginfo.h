/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 4c330ad129bdd677a20372133ca2c310ffedac30 */

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_DefaultColumn_name, 0, 0, IS_STRING, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_DefaultColumn_type, 0, 0, Qor\\Type, 1)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_DefaultColumn_isReversed, 0, 0, _IS_BOOL, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_DefaultColumn_isStatic arginfo_class_Qor_DefaultColumn_isReversed

#define arginfo_class_Qor_DefaultColumn_isFrozen arginfo_class_Qor_DefaultColumn_isReversed

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_DefaultColumn_indexName, 0, 0, IS_MIXED, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_DefaultColumn_indexOptions arginfo_class_Qor_DefaultColumn_indexName


ZEND_METHOD(Qor_DefaultColumn, name);
ZEND_METHOD(Qor_DefaultColumn, type);
/* Its bool arginfo also serves isStatic and isFrozen. */
ZEND_METHOD(Qor_DefaultColumn, isReversed);
ZEND_METHOD(Qor_DefaultColumn, isStatic);
ZEND_METHOD(Qor_DefaultColumn, isFrozen);
/* Declared mixed, as is indexOptions through the same arginfo, because the value comes from a
   metadata field converted as it stands. */
ZEND_METHOD(Qor_DefaultColumn, indexName);
ZEND_METHOD(Qor_DefaultColumn, indexOptions);


/* isReversed, indexName and indexOptions carry ZEND_ACC_DEPRECATED: they still run, but the engine
   raises a deprecation message on a call. New rows go before ZEND_FE_END. */
static const zend_function_entry class_Qor_DefaultColumn_methods[] = {
	ZEND_ME(Qor_DefaultColumn, name, arginfo_class_Qor_DefaultColumn_name, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultColumn, type, arginfo_class_Qor_DefaultColumn_type, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultColumn, isReversed, arginfo_class_Qor_DefaultColumn_isReversed, ZEND_ACC_PUBLIC|ZEND_ACC_DEPRECATED)
	ZEND_ME(Qor_DefaultColumn, isStatic, arginfo_class_Qor_DefaultColumn_isStatic, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultColumn, isFrozen, arginfo_class_Qor_DefaultColumn_isFrozen, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultColumn, indexName, arginfo_class_Qor_DefaultColumn_indexName, ZEND_ACC_PUBLIC|ZEND_ACC_DEPRECATED)
	ZEND_ME(Qor_DefaultColumn, indexOptions, arginfo_class_Qor_DefaultColumn_indexOptions, ZEND_ACC_PUBLIC|ZEND_ACC_DEPRECATED)
	ZEND_FE_END
};

/* Takes the interface as a parameter, so the caller decides the order of registration: Qor\Column
   first, then this class. */
static zend_class_entry *register_class_Qor_DefaultColumn(zend_class_entry *class_entry_Qor_Column)
{
	zend_class_entry ce, *class_entry;

	/* The two name parts are joined with a backslash into Qor\DefaultColumn. */
	INIT_NS_CLASS_ENTRY(ce, "Qor", "DefaultColumn", class_Qor_DefaultColumn_methods);
	/* The returned entry is the engine's copy of ce, so flags and interface are set on it and not
	   on ce. */
	class_entry = zend_register_internal_class_ex(&ce, NULL);
	class_entry->ce_flags |= ZEND_ACC_FINAL|ZEND_ACC_NO_DYNAMIC_PROPERTIES|ZEND_ACC_NOT_SERIALIZABLE;
	/* The 1 counts the interface entries that follow and must change together with them. */
	zend_class_implements(class_entry, 1, class_entry_Qor_Column);

	return class_entry;
}
