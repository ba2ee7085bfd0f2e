/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: bb2bdcd20b50d415f32502e9b3676fd9835e6d53 */




static const zend_function_entry class_Qor_Exception_ReadTimeoutException_methods[] = {
	ZEND_FE_END
};

static zend_class_entry *register_class_Qor_Exception_ReadTimeoutException(zend_class_entry *class_entry_Qor_Exception_ExecutionException)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor\\Exception", "ReadTimeoutException", class_Qor_Exception_ReadTimeoutException_methods);
	class_entry = zend_register_internal_class_ex(&ce, class_entry_Qor_Exception_ExecutionException);

	return class_entry;
}
