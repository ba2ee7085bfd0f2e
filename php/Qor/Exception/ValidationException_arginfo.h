/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 5f418ac3b2585264fd27c5a363afa5a23c07c32a */




static const zend_function_entry class_Qor_Exception_ValidationException_methods[] = {
	ZEND_FE_END
};

static zend_class_entry *register_class_Qor_Exception_ValidationException(zend_class_entry *class_entry_Qor_Exception_RuntimeException)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor\\Exception", "ValidationException", class_Qor_Exception_ValidationException_methods);
	class_entry = zend_register_internal_class_ex(&ce, class_entry_Qor_Exception_RuntimeException);

	return class_entry;
}
