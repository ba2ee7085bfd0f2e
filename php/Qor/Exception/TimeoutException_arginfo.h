/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 0bd57dd9e456663a99e8779fbdafc1b47aac303b */




static const zend_function_entry class_Qor_Exception_TimeoutException_methods[] = {
	ZEND_FE_END
};

static zend_class_entry *register_class_Qor_Exception_TimeoutException(zend_class_entry *class_entry_Qor_Exception_RuntimeException)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor\\Exception", "TimeoutException", class_Qor_Exception_TimeoutException_methods);
	class_entry = zend_register_internal_class_ex(&ce, class_entry_Qor_Exception_RuntimeException);

	return class_entry;
}
