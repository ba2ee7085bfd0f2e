/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 28b9959bded8b7047daf5050f4a59987d34751d0 */




static const zend_function_entry class_Qor_Graph_Options_methods[] = {
	ZEND_FE_END
};

static zend_class_entry *register_class_Qor_Graph_Options(void)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor\\Graph", "Options", class_Qor_Graph_Options_methods);
	class_entry = zend_register_internal_class_ex(&ce, NULL);
	class_entry->ce_flags |= ZEND_ACC_FINAL|ZEND_ACC_NO_DYNAMIC_PROPERTIES|ZEND_ACC_NOT_SERIALIZABLE;

	return class_entry;
}
