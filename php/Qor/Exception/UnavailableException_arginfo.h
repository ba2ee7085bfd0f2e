/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 04e14baed1c515e828d85d530dfc633b9dbf18b7 */




static const zend_function_entry class_Qor_Exception_UnavailableException_methods[] = {
	ZEND_FE_END
};

static zend_class_entry *register_class_Qor_Exception_UnavailableException(zend_class_entry *class_entry_Qor_Exception_ExecutionException)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor\\Exception", "UnavailableException", class_Qor_Exception_UnavailableException_methods);
	class_entry = zend_register_internal_class_ex(&ce, class_entry_Qor_Exception_ExecutionException);

	return class_entry;
}
