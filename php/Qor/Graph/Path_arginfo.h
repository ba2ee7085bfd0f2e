/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 62d25ef57cd85982ccd3f36e8595fdbdf24c4f9a */

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Graph_Path_labels, 0, 0, IS_ARRAY, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Graph_Path_objects arginfo_class_Qor_Graph_Path_labels

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Graph_Path_hasLabel, 0, 0, _IS_BOOL, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Graph_Path_object, 0, 1, IS_MIXED, 0)
	ZEND_ARG_TYPE_INFO(0, key, IS_STRING, 0)
ZEND_END_ARG_INFO()




static const zend_function_entry class_Qor_Graph_Path_methods[] = {
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Graph_Path, labels, arginfo_class_Qor_Graph_Path_labels, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Graph_Path, objects, arginfo_class_Qor_Graph_Path_objects, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Graph_Path, hasLabel, arginfo_class_Qor_Graph_Path_hasLabel, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Graph_Path, object, arginfo_class_Qor_Graph_Path_object, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_FE_END
};

/* Registers a base class that stands alone, so no other entry has to exist first. */
static zend_class_entry *register_class_Qor_Graph_Path(void)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor\\Graph", "Path", class_Qor_Graph_Path_methods);
	/* A class and not an interface, unlike the element and property types. Concrete paths must
	   therefore extend it, which uses up their single parent. */
	class_entry = zend_register_internal_class_ex(&ce, NULL);
	/* None of the listed methods has a body here, so new on this class fails. A subclass must
	   supply labels, objects, hasLabel and object before it can be instantiated. */
	class_entry->ce_flags |= ZEND_ACC_ABSTRACT;

	return class_entry;
}
