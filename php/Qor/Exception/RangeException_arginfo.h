/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 1c37049c6c77bc614545e365b07b5cd41928062f */




static const zend_function_entry class_Qor_Exception_RangeException_methods[] = {
	ZEND_FE_END
};

static zend_class_entry *register_class_Qor_Exception_RangeException(zend_class_entry *class_entry_RangeException, zend_class_entry *class_entry_Qor_Exception)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor\\Exception", "RangeException", class_Qor_Exception_RangeException_methods);
	class_entry = zend_register_internal_class_ex(&ce, class_entry_RangeException);
	zend_class_implements(class_entry, 1, class_entry_Qor_Exception);

	return class_entry;
}
