/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 45a5c6bf2a61cd008ad22ce557575c0cccbc16fa */




static const zend_function_entry class_Qor_Exception_RuntimeException_methods[] = {
	ZEND_FE_END
};

static zend_class_entry *register_class_Qor_Exception_RuntimeException(zend_class_entry *class_entry_RuntimeException, zend_class_entry *class_entry_Qor_Exception)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor\\Exception", "RuntimeException", class_Qor_Exception_RuntimeException_methods);
	class_entry = zend_register_internal_class_ex(&ce, class_entry_RuntimeException);
	zend_class_implements(class_entry, 1, class_entry_Qor_Exception);

	return class_entry;
}
