/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: d189c53e362832ffdfea27575e8aabaec0d303bb */




static const zend_function_entry class_Qor_Exception_UnauthorizedException_methods[] = {
	ZEND_FE_END
};

static zend_class_entry *register_class_Qor_Exception_UnauthorizedException(zend_class_entry *class_entry_Qor_Exception_ValidationException)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor\\Exception", "UnauthorizedException", class_Qor_Exception_UnauthorizedException_methods);
	class_entry = zend_register_internal_class_ex(&ce, class_entry_Qor_Exception_ValidationException);

	return class_entry;
}
