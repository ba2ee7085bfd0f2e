/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: a20186f3742b5f14553e9ed1dbada74df973c00b */




static const zend_function_entry class_Qor_Exception_InvalidSyntaxException_methods[] = {
	ZEND_FE_END
};

static zend_class_entry *register_class_Qor_Exception_InvalidSyntaxException(zend_class_entry *class_entry_Qor_Exception_ValidationException)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor\\Exception", "InvalidSyntaxException", class_Qor_Exception_InvalidSyntaxException_methods);
	class_entry = zend_register_internal_class_ex(&ce, class_entry_Qor_Exception_ValidationException);

	return class_entry;
}
