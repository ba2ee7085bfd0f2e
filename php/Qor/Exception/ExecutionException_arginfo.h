/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: db05e2013c9b9f85a341421445da57b27ab7acba */




static const zend_function_entry class_Qor_Exception_ExecutionException_methods[] = {
	ZEND_FE_END
};

static zend_class_entry *register_class_Qor_Exception_ExecutionException(zend_class_entry *class_entry_Qor_Exception_RuntimeException)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor\\Exception", "ExecutionException", class_Qor_Exception_ExecutionException_methods);
	class_entry = zend_register_internal_class_ex(&ce, class_entry_Qor_Exception_RuntimeException);

	return class_entry;
}
