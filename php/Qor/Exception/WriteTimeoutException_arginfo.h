/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 61ca9f613ced17d1a3ae1140c39f3750bf9e356a */




static const zend_function_entry class_Qor_Exception_WriteTimeoutException_methods[] = {
	ZEND_FE_END
};

static zend_class_entry *register_class_Qor_Exception_WriteTimeoutException(zend_class_entry *class_entry_Qor_Exception_ExecutionException)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor\\Exception", "WriteTimeoutException", class_Qor_Exception_WriteTimeoutException_methods);
	class_entry = zend_register_internal_class_ex(&ce, class_entry_Qor_Exception_ExecutionException);

	return class_entry;
}
