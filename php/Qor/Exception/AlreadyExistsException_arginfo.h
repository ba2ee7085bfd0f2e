/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: fde6a774ce8da220a799e9ec5bb2b1a92d41119e */




static const zend_function_entry class_Qor_Exception_AlreadyExistsException_methods[] = {
	ZEND_FE_END
};

static zend_class_entry *register_class_Qor_Exception_AlreadyExistsException(zend_class_entry *class_entry_Qor_Exception_ConfigurationException)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor\\Exception", "AlreadyExistsException", class_Qor_Exception_AlreadyExistsException_methods);
	class_entry = zend_register_internal_class_ex(&ce, class_entry_Qor_Exception_ConfigurationException);

	return class_entry;
}
