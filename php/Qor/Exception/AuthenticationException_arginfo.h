/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: ff1253f6a902d6238aee728386d1e27c9c40afa6 */




static const zend_function_entry class_Qor_Exception_AuthenticationException_methods[] = {
	ZEND_FE_END
};

static zend_class_entry *register_class_Qor_Exception_AuthenticationException(zend_class_entry *class_entry_Qor_Exception_RuntimeException)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor\\Exception", "AuthenticationException", class_Qor_Exception_AuthenticationException_methods);
	class_entry = zend_register_internal_class_ex(&ce, class_entry_Qor_Exception_RuntimeException);

	return class_entry;
}
