/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 1f85b18dc4f6a2d34f2f7fabeea4b707ce404300 */




static const zend_function_entry class_Qor_Exception_InvalidQueryException_methods[] = {
	ZEND_FE_END
};

static zend_class_entry *register_class_Qor_Exception_InvalidQueryException(zend_class_entry *class_entry_Qor_Exception_ValidationException)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor\\Exception", "InvalidQueryException", class_Qor_Exception_InvalidQueryException_methods);
	class_entry = zend_register_internal_class_ex(&ce, class_entry_Qor_Exception_ValidationException);

	return class_entry;
}
