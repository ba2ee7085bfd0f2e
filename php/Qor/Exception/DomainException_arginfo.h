/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 5d01cb6ad4a94a2f09b0eda00d6647b35d7cbb88 */




static const zend_function_entry class_Qor_Exception_DomainException_methods[] = {
	ZEND_FE_END
};

static zend_class_entry *register_class_Qor_Exception_DomainException(zend_class_entry *class_entry_DomainException, zend_class_entry *class_entry_Qor_Exception)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor\\Exception", "DomainException", class_Qor_Exception_DomainException_methods);
	class_entry = zend_register_internal_class_ex(&ce, class_entry_DomainException);
	zend_class_implements(class_entry, 1, class_entry_Qor_Exception);

	return class_entry;
}
