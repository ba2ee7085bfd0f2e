/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 13bb7e7f391d81fe1a01fee7c73bbd46b10a0a00 */




static const zend_function_entry class_Qor_Exception_LogicException_methods[] = {
	ZEND_FE_END
};

static zend_class_entry *register_class_Qor_Exception_LogicException(zend_class_entry *class_entry_LogicException, zend_class_entry *class_entry_Qor_Exception)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor\\Exception", "LogicException", class_Qor_Exception_LogicException_methods);
	class_entry = zend_register_internal_class_ex(&ce, class_entry_LogicException);
	zend_class_implements(class_entry, 1, class_entry_Qor_Exception);

	return class_entry;
}
