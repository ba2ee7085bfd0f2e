/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 347294fc0b301126a3156a759dd43cf538eb9719 */




static const zend_function_entry class_Qor_SSLOptions_methods[] = {
	ZEND_FE_END
};

static zend_class_entry *register_class_Qor_SSLOptions(void)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor", "SSLOptions", class_Qor_SSLOptions_methods);
	class_entry = zend_register_internal_class_ex(&ce, NULL);
	class_entry->ce_flags |= ZEND_ACC_FINAL|ZEND_ACC_NO_DYNAMIC_PROPERTIES|ZEND_ACC_NOT_SERIALIZABLE;

	return class_entry;
}
