/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 064ce7db866bea19a26a385b65a140471e38a0dd */




static const zend_function_entry class_Qor_Exception_ConfigurationException_methods[] = {
	ZEND_FE_END
};

static zend_class_entry *register_class_Qor_Exception_ConfigurationException(zend_class_entry *class_entry_Qor_Exception_ValidationException)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor\\Exception", "ConfigurationException", class_Qor_Exception_ConfigurationException_methods);
	class_entry = zend_register_internal_class_ex(&ce, class_entry_Qor_Exception_ValidationException);

	return class_entry;
}
