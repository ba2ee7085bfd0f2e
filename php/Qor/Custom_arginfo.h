/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 1bca71808a01a96a0392cbc4d13eea18d5eedf7b */




static const zend_function_entry class_Qor_Custom_methods[] = {
	ZEND_FE_END
};

static zend_class_entry *register_class_Qor_Custom(zend_class_entry *class_entry_Qor_Value)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor", "Custom", class_Qor_Custom_methods);
	class_entry = zend_register_internal_class_ex(&ce, NULL);
	class_entry->ce_flags |= ZEND_ACC_ABSTRACT;
	zend_class_implements(class_entry, 1, class_entry_Qor_Value);

	return class_entry;
}
