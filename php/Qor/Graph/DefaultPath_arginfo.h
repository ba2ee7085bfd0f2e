/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: b2ce7b3f9918dee0150659ebbf42dcf67d2549de */

ZEND_BEGIN_ARG_INFO_EX(arginfo_class_Qor_Graph_DefaultPath___construct, 0, 0, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Graph_DefaultPath_labels, 0, 0, IS_ARRAY, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Graph_DefaultPath_objects arginfo_class_Qor_Graph_DefaultPath_labels

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Graph_DefaultPath_hasLabel, 0, 0, _IS_BOOL, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Graph_DefaultPath_object, 0, 1, IS_MIXED, 0)
	ZEND_ARG_TYPE_INFO(0, key, IS_STRING, 0)
ZEND_END_ARG_INFO()


ZEND_METHOD(Qor_Graph_DefaultPath, __construct);
ZEND_METHOD(Qor_Graph_DefaultPath, labels);
/* Has the same signature as labels, an array without arguments, and reuses its argument info. */
ZEND_METHOD(Qor_Graph_DefaultPath, objects);
ZEND_METHOD(Qor_Graph_DefaultPath, hasLabel);
/* The key is required and typed as string. The return is mixed, as the method gives either the
   stored object or false. */
ZEND_METHOD(Qor_Graph_DefaultPath, object);


/* Entries pair PHP names with C handlers up to the ZEND_FE_END marker. With a private constructor,
   outside code cannot build a path with new. */
static const zend_function_entry class_Qor_Graph_DefaultPath_methods[] = {
	ZEND_ME(Qor_Graph_DefaultPath, __construct, arginfo_class_Qor_Graph_DefaultPath___construct, ZEND_ACC_PRIVATE)
	ZEND_ME(Qor_Graph_DefaultPath, labels, arginfo_class_Qor_Graph_DefaultPath_labels, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_DefaultPath, objects, arginfo_class_Qor_Graph_DefaultPath_objects, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_DefaultPath, hasLabel, arginfo_class_Qor_Graph_DefaultPath_hasLabel, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_DefaultPath, object, arginfo_class_Qor_Graph_DefaultPath_object, ZEND_ACC_PUBLIC)
	ZEND_FE_END
};

static zend_class_entry *register_class_Qor_Graph_DefaultPath(zend_class_entry *class_entry_Qor_Graph_Path)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor\\Graph", "DefaultPath", class_Qor_Graph_DefaultPath_methods);
	/* The path type is passed as the parent class, so it must be registered before this runs and
	   its methods are inherited. */
	class_entry = zend_register_internal_class_ex(&ce, class_entry_Qor_Graph_Path);
	/* OR keeps the flags already set by registration. No subclasses, undeclared properties or
	   serialization are allowed. */
	class_entry->ce_flags |= ZEND_ACC_FINAL|ZEND_ACC_NO_DYNAMIC_PROPERTIES|ZEND_ACC_NOT_SERIALIZABLE;

	return class_entry;
}
