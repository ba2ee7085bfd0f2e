/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: ddf6a4aa7e9400450dc4d2e51c6ce4167c66e6e5 */




static const zend_function_entry class_Qor_Exception_ProtocolException_methods[] = {
	ZEND_FE_END
};

static zend_class_entry *register_class_Qor_Exception_ProtocolException(zend_class_entry *class_entry_Qor_Exception_RuntimeException)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor\\Exception", "ProtocolException", class_Qor_Exception_ProtocolException_methods);
	class_entry = zend_register_internal_class_ex(&ce, class_entry_Qor_Exception_RuntimeException);

	return class_entry;
}
